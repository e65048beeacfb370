#pragma once
// The wheels, mudguards and small motion effects of a side-view vehicle:
// four wheel sequences posed and played by the vehicle's motion state
// (idle, dive, hover, wall, boost, spin), the hover dust with its sound, the
// boosters, the wall-jump flash, the dive jet with its sound, the spin of
// the wheels and, for the main tank, the palette sequence that follows the
// tank's palette state. The driven vehicle and the parked one both own one;
// the parked vehicle always feeds it the idle state.
#include <cstdint>

#include "engine/core/object/QelObject.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"

class cWork;

class cMATireControl : public QelObject {
  QEL_DECLARE_DTI(cMATireControl)
 public:
  using SPtr = QelTSharedPointer<cMATireControl>;

  enum Motion : int32_t { kIdle = 0, kDive = 1, kHover = 2, kWall = 3, kBoost = 4, kSpin = 5 };
  enum Wheel : int32_t { kFrontA = 0, kFrontB = 1, kMudguard = 2, kMudguardRear = 3, kWheelCount = 4 };
  static constexpr uint32_t kDiveSound = 0xE713DF6Cu;
  static constexpr uint32_t kDustSound = 0x9BDABF61u;
  static constexpr uint32_t kBoostSound = 0x5D993FB6u;
  static constexpr float kDustPeriod = 10.0f;
  static constexpr float kMaxSpinSpeed = 20.0f;

  // What the control reads of its vehicle each frame.
  struct cState {
    int32_t facing = 0;
    int32_t layer = 0;
    int32_t motion = kIdle;
    uint8_t spinInput = 0;  // 0, 1 or 255
    uint8_t suspension = 0;
    float wheelDistance = 0.0f;
    float spread = 0.0f;
    float lift = 0.0f;
    bool visible = true;
    bool airborne = false;
  };
  // Where one wheel sequence is drawn and what it plays.
  struct cPose {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t track = 0;
    int32_t layer = 20;
    bool visible = true;
  };

  cMATireControl();
  ~cMATireControl() override;

  // The vehicle type (0 main tank, 1 and 2 the others) when it is one, else
  // 0 with one report for the whole program.
  static int32_t checkedType(int32_t type);

  // Loads the wheels of the vehicle type (0 to 2; any other counts as 0) for
  // the owner on the draw layer, their palette and their tracks.
  void setup(cWork* owner, int32_t type, int32_t layer);
  // One frame; nothing unless the owner is a driven or a parked vehicle.
  void update(cWork* owner);
  // The state record of the owner; false when it is neither vehicle.
  bool readState(cWork* owner, cState& out) const;

  int32_t mType = 0;
  cObjSeq mWheels[kWheelCount];
  int32_t mPrevState = kIdle;
  cObjSeq mDust[2];
  cObjSeq mBoosters[2];
  cObjSeq mWallJump;
  cObjSeq mDiveJet;
  cWorkSoundControl::SPtr mSound;
  float mDustCountdown = 0.0f;
  float mSpinTarget = 0.0f;
  float mSpinAngle = 0.0f;
  float mSpinSpeed = 0.0f;
  cObjSeq mPalette;
  uint32_t mPaletteGroup = 0;
  int32_t mPaletteState = 0;
  int32_t mLayer = 20;

 private:
  void chooseTracks(const cState& s, cPose poses[kWheelCount]);
  void updateSpin(const cState& s, float dt, cPose poses[kWheelCount], QelVec3 scales[2], float angles[2]);
  void updateDust(cWork* owner, const cState& s, float dt);
  void updateBoosters(cWork* owner, const cState& s);
  void updateWallAndDive(cWork* owner, const cState& s);
  void updatePalette(cWork* owner);
};
