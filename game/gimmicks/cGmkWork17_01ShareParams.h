#pragma once
// The summon pads' record of one scene (key 6): the pad whose call is
// possible now, the pad 01 a vehicle stands on and would escape onto, and
// whether a pad has been stepped on in this scene. The vehicle's escape
// asks the landing pad to take it in and, once sunk, to show the landing.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/flow/cScene.h"

class cGmkWork17Base;
class cGmkWork17_01;

class cGmkWork17_01ShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cGmkWork17_01ShareParams)
 public:
  using SPtr = QelTSharedPointer<cGmkWork17_01ShareParams>;
  static constexpr int32_t kShareKey = 6;

  static cGmkWork17_01ShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The current scene's, made on first use; null without a scene.
  static cGmkWork17_01ShareParams* get();
  // The current scene's when something has made them; null otherwise.
  static cGmkWork17_01ShareParams* find();

  // An active pad becomes the summon pad; an inactive one clears the link
  // unless the pad it holds is still active.
  void registerPoint(cGmkWork17Base* pad);
  // The landing pad takes the escaping vehicle in.
  void requestEscape();
  // The vehicle has sunk into the landing pad.
  void requestLanding();
  // The landing pad's position; zero without one.
  QelVec3 getEscapePointPos() const;
  bool hasLandingPad() const;

  QelTWeakPointer<cGmkWork17Base> mSummonPad;
  QelTWeakPointer<cGmkWork17_01> mLandingPad;
  uint8_t mSummoned = 0;
};
