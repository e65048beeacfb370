#pragma once
// The top-view half of the guest's support unit. The urn hovers behind the
// pilot and turns with it at most 6 degrees an update; it and the bits are
// drawn in five directions, the other three mirrored. The Cantra mode turns
// the urn into the robot, which has all eight directions and starts the
// screen-wide stun, and the light mode turns it into light and throws the
// bits off the screen. The RingBlade formation gathers the bits into a
// ring that leans toward a locked target.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/guest/cEffSkarle_WarUrn_Base_Control.h"

class cEffSkarle_WarUrn_Top_Control : public cEffSkarle_WarUrn_Base_Control {
  QEL_DECLARE_DTI(cEffSkarle_WarUrn_Top_Control)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_WarUrn_Top_Control>;
  class cBitData_Top;
  class cMoveController_Default_Top;
  class cMoveController_Top_PibBo;
  class cMoveController_LightPibBo_Top;
  class cMoveController_RingBlade_Top;
  class cMoveController_FlintNova_Top;
  class cMoveController_SilkPike_Top;
  class cMoveController_KissOfCantra_Top;

  // Top weapon indexes.
  enum Weapon : int32_t { kFlintNova = 0, kCantra = 1, kRingBlade = 2, kSilkPike = 3, kKissOfCantra = 4, kWeaponCount = 5 };
  static constexpr int32_t kSortLayer = 18;
  static constexpr int32_t kTrailLayer = 19;

  // One direction of a drawn table: the track and whether it is mirrored.
  struct cDirTrack {
    uint32_t track;
    uint8_t mirrored;
  };
  // Whether the urn and the bits draw the direction mirrored (2, 4 and 7).
  // A direction outside 0 to 7 reads as 0.
  static bool isMirrored(int32_t dir);
  static int32_t safeDir(int32_t dir);
  // The urn track of a weapon's set for a direction; FlintNova's set for
  // the Cantra mode and any weapon outside the table.
  static uint32_t urnTrack(int32_t weapon, int32_t dir);
  static uint32_t bitTrack(int32_t dir);
  // The robot's own tracks: 0 transform, 1 return, 2 move.
  static uint32_t robotTrack(int32_t kind, int32_t dir);
  static uint32_t urnPalette(int32_t weapon);

  using cEffSkarle_WarUrn_Base_Control::cEffSkarle_WarUrn_Base_Control;

  int32_t getViewType() override { return 1; }
  QelTSharedPointer<cBitData> createBit(int32_t index, cWork* player) override;
  QelTSharedPointer<cMoveController_Base_PibBo> createPibBoController(cWork* player) override;
  QelTSharedPointer<cMoveController_Default> createDefaultController(cWork* player) override;
  void onModeCantraStart(cWork* player) override;

  // The RingBlade formation: requested with its fire message; whether it
  // runs; its base point, zero while another formation or none runs.
  void requestRingBlade(cWork* player);
  bool isRingBladeFiring(cWork* player) const;
  QelVec3 getRingBladePos() const;
  // The FlintNova formation: requested with its fire message; whether it
  // runs and its fire window is open.
  void requestFlintNova(cWork* player);
  bool isFlintNovaFiring(cWork* player) const;
  // The SilkPike formation: requested with a message, 2 or 3 for one of its
  // two shot animations, 4 for its lock-on shot.
  void requestSilkPike(cWork* player, int32_t code);
  cMoveController_SilkPike_Top* asSilkPike() const;
  // The KissOfCantra formation: made on request; the weapon control sends
  // its charging and attack messages itself.
  void requestKissOfCantra(cWork* player);
  cMoveController_KissOfCantra_Top* asKissOfCantra() const;
  // The light mode: the robot turns to light and the bits fly off.
  void startLightPibBo(cWork* player);
  void endLightPibBo(cWork* player);
  cMoveController_Top_PibBo* asTopPibBo() const;
};

class cEffSkarle_WarUrn_Top_Control::cBitData_Top : public cEffSkarle_WarUrn_Base_Control::cBitData {
  QEL_DECLARE_DTI(cBitData_Top)
 public:
  using SPtr = QelTSharedPointer<cBitData_Top>;
  void setup(cWork* owner, QelObjParams* parentParams, const char* osbName, QelSGraEng::QelTextureSet* palette) override;
  void start(cWork* owner) override;
  void update() override;

  float mHeading = 0.0f;
  int32_t mShownDir = 0;
  uint8_t mStarted = 0;
};

class cEffSkarle_WarUrn_Top_Control::cMoveController_Default_Top
    : public cEffSkarle_WarUrn_Base_Control::cMoveController_Default {
  QEL_DECLARE_DTI(cMoveController_Default_Top)
 public:
  void init(cWork* player, cWarUrnInfo* info) override;
  void update(cWork* player, cWarUrnInfo* info) override;
  float getFormationScale() override { return 1.5f; }
};

class cEffSkarle_WarUrn_Top_Control::cMoveController_Top_PibBo
    : public cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo {
  QEL_DECLARE_DTI(cMoveController_Top_PibBo)
 public:
  using SPtr = QelTSharedPointer<cMoveController_Top_PibBo>;
  static constexpr float kMaxTurn = 6.0f;
  static constexpr float kLeadStep = 10.0f;
  static constexpr float kLift = -16.0f;
  // Behind the pilot: this far back along its facing, raised this much.
  static QelVec3 leadTarget(cWork* player);

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;

  float mHeading = 0.0f;
  int32_t mShownDir = 0;
  QelVec3 mBody;
  QelVec3 mLead;
  uint8_t mLightState = 0;
  uint8_t mLight = 0;
  uint8_t mMoving = 0;
  // What the body shows: the weapon and direction of the urn's last track.
  int32_t mShownWeapon = -1;
  float mLift = 0.0f;
  QelVec3 mWobbleOffset;
};

class cEffSkarle_WarUrn_Top_Control::cMoveController_LightPibBo_Top
    : public cEffSkarle_WarUrn_Base_Control::cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_LightPibBo_Top)
 public:
  // The bits fly on until they are this far beyond the screen.
  static constexpr float kReach = 32.0f;
  static constexpr float kAccel = 4.0f;
  void init(cWork* player, cWarUrnInfo* info) override;
  void update(cWork* player, cWarUrnInfo* info) override;

  QelVec3 mDirections[kBitCount];
  float mSpeed = 0.0f;
};

class cEffSkarle_WarUrn_Top_Control::cMoveController_RingBlade_Top
    : public cEffSkarle_WarUrn_Base_Control::cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_RingBlade_Top)
 public:
  static constexpr float kReach = 96.0f;
  static constexpr float kStep = 8.0f;
  static constexpr float kFullCharge = 20.0f;
  static constexpr float kLinger = 30.0f;
  enum : int32_t { kMsgFire = 2 };
  // The base toward which the ring moves: the pilot's centre, or toward
  // the target by at most the reach.
  static QelVec3 reachToward(const QelVec3& centre, const QelVec3* target);

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;
  bool isFireTiming(cWork*, cWarUrnInfo*) override { return true; }

  cObjSeq mSeq;
  QelVec3 mBase;
  // Bits 0 to 5 each joined with bits 6 and 7.
  cWarUrnTrailSet mTrails;
  float mTimer = 0.0f;
  float mCharge = 0.0f;
  uint8_t mState = 0;
  uint8_t mFire = 0;
};

// FlintNova's ring of bits behind the pilot, turned to its facing. It pays
// the weapon's cost when it starts and again every 100 frame units while
// the key keeps asking, holds its fire window open 30 frame units after
// each payment, and ends once the window has closed and the ring has slowed
// to a stop.
class cEffSkarle_WarUrn_Top_Control::cMoveController_FlintNova_Top
    : public cEffSkarle_WarUrn_Base_Control::cMoveController_Default {
  QEL_DECLARE_DTI(cMoveController_FlintNova_Top)
 public:
  using SPtr = QelTSharedPointer<cMoveController_FlintNova_Top>;
  static constexpr float kCostInterval = 100.0f;
  static constexpr float kFireWindowOpen = 20.0f, kFireWindowHold = 30.0f;
  static constexpr float kAlignLimit = 2.0f, kTurnRate = 10.0f;
  static constexpr float kRingBack = -48.0f, kRingScale = 1.5f, kRingTilt = 10.0f;
  enum : int32_t { kMsgFire = 2 };
  // The facing minus the formation angle, in -180 to 180.
  static float angleGap(float facing, float angle);

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;
  bool isFireTiming(cWork* player, cWarUrnInfo* info) override;

  cObjSeq mLockSeq;
  cWarUrnTrailSet mTrails;
  float mAngle = 0.0f;
  float mFireWindow = 0.0f;
  cWarUrnCostCycle mCost;
  uint8_t mShotStage = 0;
  uint8_t mRefire = 0;
};

// SilkPike's formation: the bits gather behind the pilot, 40 pixels back
// along its facing, turned toward a lock-on target when there is one; each
// fire message plays its shot animation, and 30 frame units without one end
// it.
class cEffSkarle_WarUrn_Top_Control::cMoveController_SilkPike_Top
    : public cEffSkarle_WarUrn_Base_Control::cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_SilkPike_Top)
 public:
  using SPtr = QelTSharedPointer<cMoveController_SilkPike_Top>;
  static constexpr float kBack = -40.0f;
  static constexpr float kLinger = 30.0f;
  enum : int32_t { kMsgShot01 = 2, kMsgShot00 = 3, kMsgLockShot = 4 };

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;
  bool isFireTiming(cWork*, cWarUrnInfo*) override { return true; }

  cObjSeq mSeq;
  uint32_t mTrack = 0;
  QelVec3 mBase;
  cWarUrnTrailSet mTrails;
  float mTimer = 0.0f;
  // Degrees.
  float mAngle = 0.0f;
  uint8_t mState = 0;
  uint8_t mFire = 0;
};

// KissOfCantra's formation: a base ring of bits 60 pixels behind the pilot
// and a shot ring that grows as the shell charges and is scrubbed through
// its attack as the shell flies.
class cEffSkarle_WarUrn_Top_Control::cMoveController_KissOfCantra_Top
    : public cEffSkarle_WarUrn_Base_Control::cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_KissOfCantra_Top)
 public:
  using SPtr = QelTSharedPointer<cMoveController_KissOfCantra_Top>;
  static constexpr float kBack = -60.0f;
  static constexpr float kFullCharge = 50.0f;
  enum : int32_t { kMsgAttack = 2, kMsgChargedAttack = 3, kMsgCharging = 4 };

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;
  bool isFireTiming(cWork*, cWarUrnInfo*) override { return mCharged == 0; }

  cObjSeq mBaseSeq;
  cObjSeq mShotSeq;
  // Degrees.
  float mAngle = 0.0f;
  float mAttackBlend = 0.0f;
  float mChargeBlend = 0.0f;
  float mSpin = 0.0f;
  QelVec3 mBase;
  cWarUrnTrailSet mTrails;
  float mTimer = 0.0f;
  float mChargeTimer = 0.0f;
  uint8_t mState = 0;
  uint8_t mCharged = 0;
  uint8_t mChargingRequest = 0;
  uint8_t mAttackRequest = 0;
  uint8_t mChargedAttackRequest = 0;

 private:
  void place(cWork* player);
};
