#pragma once
// The warp-hole panel of the planet map: a window titled with the warp
// hole's name that shows the area the hole leads to, or a locked window
// with a dim title while the hole is closed. Whether the hole is open is
// asked of the scene anew for each window track and each showing of the
// destination. The scene makes one per opening; it ends itself once closed.
#include <cstdint>

#include "game/menus/cHudStageSelectInfo.h"

class cHudStageSelectWarpInfo : public cHudStageSelectInfoBase {
  QEL_DECLARE_DTI(cHudStageSelectWarpInfo)
 public:
  using SPtr = QelTSharedPointer<cHudStageSelectWarpInfo>;
  using WPtr = QelTWeakPointer<cHudStageSelectWarpInfo>;
  static constexpr int32_t kDrawLayer = 27;
  // The opening lasts this long whatever the in-track's length.
  static constexpr float kOpeningFrames = 7.0f;

  cHudStageSelectWarpInfo() : cHudStageSelectWarpInfo(0, 0, 0, 0) {}
  cHudStageSelectWarpInfo(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudStageSelectWarpInfo() override;

  // The destination's area track of a warp hole (0 to 13); null without a row.
  static const char* destinationTrack(int32_t warpIndex);

  uint32_t getTrackHash(uint8_t kind) override;
  void onClose() override;
  bool coInitialize(QEL_CO_PARAMS) override;

  QelObjSeq* areaSeq() const { return mAreaSeq.get(); }

  cObjSeq mAreaSeq;

 protected:
  void onOpened() override;
};
