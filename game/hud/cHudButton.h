#pragma once
// A controller-button glyph shown as a prompt, optionally following a work
// at an offset. Its owner asks for a glyph by number, hides it and ends
// it by writing the members. Kind 12 plays a fixed entry, loop and exit
// animation instead.
#include <cstdint>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

class cHudButton : public cHudWork {
  QEL_DECLARE_DTI(cHudButton)
 public:
  using SPtr = QelTSharedPointer<cHudButton>;

  // Button numbers: directions, the lettered buttons, then the kind-12
  // entry animation; any other number shows "Up".
  enum Button : int32_t {
    kNone = -1, kUp = 0, kDown, kLeft, kRight, kA, kB, kX, kY, kL, kR, kZL, kZR, kHobbIn, kButtonCount
  };
  static constexpr int32_t kKindHobb = 12;
  static constexpr int32_t kSceneLayer = 18;
  static constexpr int32_t kDrawLayer = 27;

  cHudButton() : cHudButton(0, 0, 0, 0) {}
  // The first spawn value is the kind.
  cHudButton(int32_t a, int32_t b, int32_t c, int32_t d);

  static void addResources(std::vector<QelString>& list);
  // A new prompt of the kind on HUD layer 18 of the current scene.
  static SPtr create(int32_t kind);
  // The track of a button number.
  static uint32_t buttonTrack(int32_t button);

  void setFollowTarget(cWork* target);
  int32_t kind() const { return mCreateArgs[0]; }
  QelObjSeq* glyph() const { return mGlyph.get(); }

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionHobb(QEL_CO_PARAMS);

  QelObjSeq::SPtr mGlyph;
  QelTWeakPointer<cWork> mFollowTarget;
  QelVec3 mOffset;
  int32_t mRequestedButton = kNone;
  int32_t mShownButton = kNone;
  uint8_t mShow = 1;
  uint8_t mEndRequest = 0;
};
