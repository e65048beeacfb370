#pragma once
// The planet data panel of the planet map: the planet's name and one icon
// frame per item to be found there, with the filled icon over the frame
// once the item has been picked up, and consecutive items of one kind
// under one bracket. Variant 0 (the first spawn int) is a large planet, any
// other a medium one. The scene makes one per opening; it ends itself once
// closed.
#include <cstdint>

#include "game/menus/cHudStageSelectIconInfo.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/menus/cHudWorkParts.h"

class cHudStageSelectDataInfo : public cHudStageSelectInfoBase {
  QEL_DECLARE_DTI(cHudStageSelectDataInfo)
 public:
  using SPtr = QelTSharedPointer<cHudStageSelectDataInfo>;
  using WPtr = QelTWeakPointer<cHudStageSelectDataInfo>;
  static constexpr int32_t kWindowLayer = 27, kTextLayer = 28, kBracketLayer = 28, kIconLayer = 31;

  cHudStageSelectDataInfo() : cHudStageSelectDataInfo(0, 0, 0, 0) {}
  cHudStageSelectDataInfo(int32_t variant, int32_t b, int32_t c, int32_t d);
  ~cHudStageSelectDataInfo() override;

  uint32_t getTrackHash(uint8_t kind) override;
  // The icons and brackets of the scene's selected planet.
  void setupContent() override;
  // Hides the name and releases every icon and bracket.
  void onClose() override;
  bool coInitialize(QEL_CO_PARAMS) override;

  bool isLarge() const { return mCreateArgs[0] == 0; }
  const cHudStageSelectIconInfo* iconInfo() const { return mIconInfo.get(); }

  HudPartsMap mGotIcons;
  HudPartsMap mBaseIcons;
  HudPartsMap mBrackets;
  cHudStageSelectIconInfo::SPtr mIconInfo;

 protected:
  void onOpened() override;
  void onFrame() override;

 private:
  // Lays out one group of slots: icon nodes "I_0<group>_0<n>", bracket
  // nodes "B_0<group>_0<n>", slot numbers from `firstSlot`.
  void layoutGroup(int32_t layout, int32_t planet, int32_t group, int32_t slots, int32_t firstSlot,
                   int32_t& previousKind, uint32_t& bracket);
  cHudWorkParts::SPtr makePart(const char* nodePrefix, int32_t group, int32_t number, const char* package,
                               uint32_t track, int32_t layer);
};
