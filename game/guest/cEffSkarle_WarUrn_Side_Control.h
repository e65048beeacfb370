/*
 * Splits one support unit into a body controller and formation controllers that each run as a
 * small state machine. A weapon controller's init loads the bit tracks, links the trails and picks
 * a start point; update then steps the machine, places the bits and refreshes the trails. Orders
 * that arrive as messages only raise flags, which update reads later. Four controllers fire
 * through weaponControlOf, while FlintNova creates its own shot. A controller ends by setting the
 * inherited mFinished. Shots, targets and effects are held weakly, so they must be fetched and
 * tested again on each use.
 */
#pragma once
// The side-view half of the guest's support unit: the PibBo body that
// hovers behind the pilot and turns into the robot in the Cantra mode, the
// default formation, the Cantra drain, and one move controller per side
// weapon. The weapon controllers arrange the bits and decide when their
// weapon fires, calling the sub-weapon control to make the shots, so the
// rhythm of every sub-weapon lives here.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/guest/cEffSkarleFollowers.h"
#include "game/guest/cEffSkarle_WarUrn_Base_Control.h"
#include "game/guest/cPsh_Skarle_S02Shots.h"
#include "game/guest/cPsh_Skarle_Stromscale.h"
#include "game/hud/cHudCantraGauge.h"

class cPsh_Skarle_S02Control;

class cEffSkarle_WarUrn_Side_Control : public cEffSkarle_WarUrn_Base_Control {
  QEL_DECLARE_DTI(cEffSkarle_WarUrn_Side_Control)
 public:
  using SPtr = QelTSharedPointer<cEffSkarle_WarUrn_Side_Control>;
  class cMoveController_Side_PibBo;
  class cMoveController_Default_Side;
  class cMoveController_FlintNova_Side;
  class cMoveController_HookVertex_Side;
  class cMoveController_GlowTrap_Side;
  class cMoveController_GustCoil_Side;
  class cMoveController_TideSnare_Side;
  // Weapon orders of the controllers.
  enum Order : int32_t { kMsgFire = 2, kMsgRelease = 5 };
  // The body's track and palette animation of each side weapon.
  struct WeaponLook {
    const char* track;
    const char* palette;
  };
  static const WeaponLook& lookOf(int32_t weapon);

  using cEffSkarle_WarUrn_Base_Control::cEffSkarle_WarUrn_Base_Control;

  QelTSharedPointer<cMoveController_Base_PibBo> createPibBoController(cWork* player) override;
  QelTSharedPointer<cMoveController_Default> createDefaultController(cWork* player) override;

  void requestFlintNova(cWork* player);
  bool isFlintNovaFiring(cWork* player);
  void requestHookVertex(cWork* player);
  bool isHookVertexActive();
  void finishHookVertex(cWork* player);
  void hookVertexHold(cWork* player);
  void hookVertexRelease(cWork* player);
  void requestGlowTrap(cWork* player);
  void requestGustCoil(cWork* player);
  void requestTideSnare(cWork* player);

  // The sub-weapon control the weapon controllers fire through, from the
  // unit's record.
  static cPsh_Skarle_S02Control* weaponControlOf(cWarUrnInfo* info);
  // The weapon controllers mirror themselves on this: 170 or 10 degrees for the FlintNova ring,
  // 180 or 0 for a TideSnare shot.
  static bool facesLeft(cWork* player);
};

class cEffSkarle_WarUrn_Side_Control::cMoveController_Side_PibBo
    : public cEffSkarle_WarUrn_Base_Control::cMoveController_Base_PibBo {
  QEL_DECLARE_DTI(cMoveController_Side_PibBo)
 public:
  using SPtr = QelTSharedPointer<cMoveController_Side_PibBo>;
  static constexpr float kFlipDelay = 16.0f;
  static constexpr float kModeOffsetY = -4.0f;
  static constexpr const char* kPaletteGroup = "Pl_Skarle_WarUrn.osp";

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;

  QelVec3 mPosition;
  float mFlipTimer = kFlipDelay;
  float mOffsetY = 0.0f;

 private:
  void playBody(cWarUrnInfo& info, const char* track, bool onlyOnChange = false);
  void playWeaponPalette(cWarUrnInfo& info);
};

class cEffSkarle_WarUrn_Side_Control::cMoveController_Default_Side
    : public cEffSkarle_WarUrn_Base_Control::cMoveController_Default {
  QEL_DECLARE_DTI(cMoveController_Default_Side)
 public:
  using SPtr = QelTSharedPointer<cMoveController_Default_Side>;
};

// Three stage counters run side by side, for lock, movement and shot. They meet in mTarget: once
// it is empty the movement fades out and the shot is released.
class cEffSkarle_WarUrn_Side_Control::cMoveController_FlintNova_Side
    : public cEffSkarle_WarUrn_Base_Control::cMoveController_Default {
  QEL_DECLARE_DTI(cMoveController_FlintNova_Side)
 public:
  using SPtr = QelTSharedPointer<cMoveController_FlintNova_Side>;
  static constexpr float kRingBack = 32.0f, kRingUp = 16.0f;
  // Turning round covers 160 degrees, from 10 to 170, so at 10 degrees per time unit it takes 16
  // units.
  static constexpr float kAlignLimit = 2.0f, kTurnRate = 10.0f;
  // A window that starts at 30 counts as open only while above 20, which is its first 10 time
  // units.
  static constexpr float kFireWindowOpen = 20.0f, kFireWindowHold = 30.0f, kCostInterval = 40.0f;
  // The grace time must stay longer than the fade time, or the controller would finish before the
  // bits have faded.
  static constexpr float kFlightTime = 30.0f, kFadeTime = 20.0f, kGraceTime = 30.0f;
  static constexpr uint32_t kSoundCharge = 0xacf9843du, kSoundLockLoop = 0x7f2d35cfu;

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;
  bool isFireTiming(cWork* player, cWarUrnInfo* info) override;
  static float targetAngleOf(cWork* player);

  cWorkSoundControl mLoopSound;
  // The weak pointer going empty is what tells a released burst has ended and lets the controller
  // finish.
  QelTWeakPointer<cPsh_Skarle_Stromscale> mShot;
  cObjSeq mLockSeq;
  cWarUrnTrailSet mTrails;
  QelVec3 mStartA;
  QelVec3 mControlB;
  float mBlend = 1.0f;
  float mAngle = 10.0f;
  float mFlightTimer = 0.0f;
  float mFireWindow = 0.0f;
  // 0 no lock yet, 1 locked, 2 target lost, 3 lock control has let go too. It never returns to 0,
  // so one controller locks on once.
  uint8_t mLockStage = 0;
  // 0 create the shot, 1 and 2 burning without a target, 3 released, 5 locked, 6 grace time, 10
  // over.
  uint8_t mShotStage = 0;
  // 0 beside the pilot, 1 take-off, 2 flying, 3 on the target, 5 start of the fade, 6 fading, 7
  // faded.
  uint8_t mMoveStage = 0;
  QelTWeakPointer<cWork> mTarget;
  float mGraceTimer = 0.0f;
  cWarUrnCostCycle mCost;
  uint8_t mRefire = 0;

 private:
  void updateLock(cWarUrnInfo* info);
  void updateMove(cWork* player, float dt);
  void updateShot(cWork* player, float dt);
};

class cEffSkarle_WarUrn_Side_Control::cMoveController_HookVertex_Side
    : public cEffSkarle_WarUrn_Base_Control::cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_HookVertex_Side)
 public:
  using SPtr = QelTSharedPointer<cMoveController_HookVertex_Side>;
  static constexpr float kOrbitRadius = 24.0f, kEndOffset = 16.0f;

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;

  QelTWeakPointer<cEffSkarle_HookVertex_Thread> mThread;
  QelTWeakPointer<cEffSkarle_HookVertex_Marker> mMarker;
  QelTWeakPointer<cPsh_Skarle_S02_HookVertex> mShot;
  cWarUrnTrailSet mTrails;
  cObjSeq mSeqA;
  cObjSeq mSeqB;
  QelVec3 mBaseA;
  QelVec3 mBaseB;
  float mSpin = 0.0f;
  float mSpeed = 1.0f;
  // The target seen by the last update, kept so that a change of target can swap the marker.
  QelTWeakPointer<cWork> mHooked;
  // Cleared at the end of each full update, so holding the weapon means sending kMsgFire again
  // before every update.
  uint8_t mHold = 0;
  uint8_t mRelease = 0;
};

class cEffSkarle_WarUrn_Side_Control::cMoveController_GlowTrap_Side
    : public cEffSkarle_WarUrn_Base_Control::cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_GlowTrap_Side)
 public:
  using SPtr = QelTSharedPointer<cMoveController_GlowTrap_Side>;
  // Also the size of the lock-on track table, so a larger value needs more track names there.
  static constexpr int32_t kMaxShots = 3;
  static constexpr float kRestTime = 30.0f, kChainDelay = 4.0f;

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;

  cObjSeq mSeq;
  QelVec3 mBase;
  // Set once by init, so the formation keeps its side even if the pilot turns round.
  float mSign = 1.0f;
  float mHeight = 8.0f;
  cWarUrnTrailSet mTrails;
  float mTimer = 0.0f;
  uint8_t mState = 0;
  uint8_t mShots = 0;
  // Chosen once by init and never looked at again: it decides between the manual chain and the
  // automatic one.
  uint8_t mLocked = 0;
  uint8_t mFire = 0;

 private:
  void placeBase(cWork* player);
};

class cEffSkarle_WarUrn_Side_Control::cMoveController_GustCoil_Side
    : public cEffSkarle_WarUrn_Base_Control::cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_GustCoil_Side)
 public:
  using SPtr = QelTSharedPointer<cMoveController_GustCoil_Side>;
  // Used twice, for the blow at full speed and for the slow-down after it, 90 time units together.
  static constexpr float kBlowTime = 45.0f;

  void init(cWork* player, cWarUrnInfo* info) override;
  void update(cWork* player, cWarUrnInfo* info) override;

  cObjSeq mSeq;
  QelVec3 mBase;
  cWarUrnTrailSet mTrails;
  float mTimer = 0.0f;
  float mSpeed = 1.0f;
  uint8_t mState = 0;
};

class cEffSkarle_WarUrn_Side_Control::cMoveController_TideSnare_Side
    : public cEffSkarle_WarUrn_Base_Control::cMoveControllerBase {
  QEL_DECLARE_DTI(cMoveController_TideSnare_Side)
 public:
  using SPtr = QelTSharedPointer<cMoveController_TideSnare_Side>;
  // Five steps of 72 degrees make a full turn, matching the loop of five linked bits.
  static constexpr float kTurnTime = 16.0f, kTurnStep = 72.0f, kWaitTime = 40.0f;
  static constexpr float kSpeed = 2.5f, kLockedSpeed = 5.0f;

  void init(cWork* player, cWarUrnInfo* info) override;
  void onMessage(cWork* player, cWarUrnInfo* info, int32_t code) override;
  void update(cWork* player, cWarUrnInfo* info) override;

  cObjSeq mSeqA;
  cObjSeq mSeqB;
  // The turn in progress; mTurned holds the finished steps, and mSpin is a steady roll used by the
  // second group alone.
  float mStep = 0.0f;
  float mTurned = 0.0f;
  float mSpin = 0.0f;
  QelVec3 mBase;
  cWarUrnTrailSet mTrails;
  float mTimer = 0.0f;
  uint8_t mFireState = 0;
  uint8_t mFire = 0;
};
