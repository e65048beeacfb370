#pragma once
// The guest pilot on foot in side-view stages. On the on-foot base it owns
// its information control, lock-on, photon laser, Fumiro assist, sub-weapon
// control, support unit and palette control (all in shared pointers whose
// back-links are weak) and drives each once a frame from its status step.
// It walks without inertia outside water and damage, jumps 80 pixels,
// kicks off walls, hovers, dashes on the ground, reloads its dash charges
// with a double tap of down and bounces off the enemies its dash touches.
#include <cstdint>

#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/players/cPlSideHumanBase.h"

class cBsWork06;
class cEffSkarle_WarUrn_Side_Control;
class cPlSideSkarleInfoControln;
class cPlSkarlePlayerHooks;
class cPlSkarle_PaletteControl;
class cPlWork_FumiroControl_Side;
class cPsh_Skarle_LockOnWork_Control;
class cPsh_Skarle_PhotonLaser_Control_Side;
class cPsh_Skarle_S02Control;

class cPlSSkarle : public cPlSideHumanBase {
  QEL_DECLARE_DTI(cPlSSkarle)
 public:
  using SPtr = QelTSharedPointer<cPlSSkarle>;

  // The Cantra time of one boss-06 fight.
  class cBossCombat_ModeCantraAttack : public QelObject {
    QEL_DECLARE_DTI(cBossCombat_ModeCantraAttack)
   public:
    using SPtr = QelTSharedPointer<cBossCombat_ModeCantraAttack>;
    float mTotal = 0.0f;
  };

  // Level-0 state codes of the guest's own actions.
  enum GuestState : uint8_t {
    kStateGroundDash = 15,
    kStateHover = 16,
    kStateRiftSprint = 17,
    kStateReloadCrash = 18,
    kStateReload = 19,
    kStateEnemyTouch = 20,
  };
  static constexpr const char* kBodyFile = "Pl_Skarle_02.osb";
  static constexpr const char* kPaletteName = "Pl_Skarle_02.osp";
  static constexpr const char* kEffectFile = "Pl_Skarle_Effect.osb";
  static constexpr float kWalkFactor = 1.9f, kDashFactor = 3.5f;
  static constexpr float kJumpHeight = 80.0f;
  static constexpr float kKickHeight = 40.0f;
  static constexpr float kWallProbe = 7.0f;
  static constexpr float kDoubleTapWindow = 30.0f;
  static constexpr float kAttackHold = 10.0f;
  static constexpr float kCrouchHold = 7.0f;
  static constexpr float kGroundDashTime = 16.0f;
  static constexpr float kReloadTime = 30.0f;
  static constexpr float kTouchHop = 24.0f;
  static constexpr float kBossDiveInterval = 45.0f;
  static constexpr uint32_t kSoundRiftLoop = 0x31a786b3u, kSoundHover = 0x5e2b66e0u, kSoundGroundDash = 0x229ff5b9u,
                            kSoundReload = 0x8e52a4acu, kSoundCrashLand = 0xe668f09cu, kSoundTouch = 0x9acdf20fu,
                            kSoundDeathLate = 0x4b19cbb8u;
  static constexpr uint32_t kSoundDamage = 0x6a118808u, kSoundDeath = 0xfbd041feu, kSoundJump = 0xb3503b35u,
                            kSoundSplash = 0x23f70db5u, kSoundLanding = 0xdf173bc0u;
  // Every body track the actions name.
  static const char* const kTrackNames[];
  static const int32_t kTrackCount;

  cPlSSkarle() : cPlSSkarle(0, 0, 0, 0) {}
  cPlSSkarle(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlSSkarle() override;

  static cPlSSkarle* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Boss 06's hook: while the Cantra mode runs, one mode-dive damage hit
  // every 45 frame units.
  static void updateBossCombatModeCantra(cPlWork* player, cBsWork06* boss);
  void updateBossCombatModeCantra(cBsWork06* boss);
  bool isModeCantra() const;

  // ---- Overrides: set-up, tracks, answers ----
  void setupResources() override;
  QelTSharedPointer<cAtari_ObjSeq> createHitShapeSeq() override;
  uint32_t getDefenceTrack() override;
  uint32_t getAttackTrack() override;
  uint32_t getSeqTrack() override;
  bool canAttack() override;
  bool canTurn() override;
  QelVec3 getSeqOffset() override;
  bool isGravityEnabled() override;
  void setupMoveParam(cPlSideMoveControl* control, cPlSideMoveControl::cMoveParam* param) override;
  float getCrawlSpeed() override { return 0.8f; }
  bool canCrouch() override;
  void updateSideStatus() override;
  void updateFacing() override;
  void updateAttack() override;
  void updateHitShapeSeq() override;
  void setJumpVelocity(cPlSideMoveControl* control, int32_t kind) override;
  void updateMoveX(cPlSideMoveControl* control) override;
  void updateJumpInput(cPlSideMoveControl* control) override;
  void playDamageSE() override { playSideSound(kSoundDamage); }
  void playJumpSE() override { playSideSound(kSoundJump); }
  void playSplashSE() override { playSideSound(kSoundSplash); }
  void playLandSE() override { playSideSound(kSoundLanding); }
  void onBackDoorStand() override;
  void onSideDoorStart() override { mSpeedFactor = kWalkFactor; }
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  void onHitIgnored(cHitWork* attacker, const cHitContactGroup& group) override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void checkFloorDamage() override;
  void applyRecovery(uint32_t kind) override;
  void startNormalChecks() override;
  void startUnderwaterChecks() override;

  // ---- Actions and checks ----
  bool coActionDead_Main(QEL_CO_PARAMS) override;
  bool coSubActionCrouch_Check(QEL_CO_PARAMS) override;
  bool coSubAction_ChangeCheck_To_Crouch(QEL_CO_PARAMS) override;
  bool coSubActionNormal_Check(QEL_CO_PARAMS);
  bool coSubActionNormal_MoveSpeedReset(QEL_CO_PARAMS);
  bool coSubAction_ChangeCheck_To_Dash(QEL_CO_PARAMS);
  bool coSubAction_ChangeCheck_To_Reload(QEL_CO_PARAMS);
  bool coSubAction_ChangeCheck_To_EmemyTouch(QEL_CO_PARAMS);
  bool coActionHovering(QEL_CO_PARAMS);
  bool coSubActionHovering_Check(QEL_CO_PARAMS);
  bool coActionGroundDash(QEL_CO_PARAMS);
  bool coSubActionGroundDash_Check(QEL_CO_PARAMS);
  bool coActionReload(QEL_CO_PARAMS);
  bool coActionReloadCrash(QEL_CO_PARAMS);
  bool coSubActionReloadCrash_Check(QEL_CO_PARAMS);
  bool coActionEmemyTouch(QEL_CO_PARAMS);
  bool coEffct_ReloadYakkyou(QEL_CO_PARAMS);
  bool coEffct_ReloadSmoke(QEL_CO_PARAMS);
  // The RiftSprint dash attacks (direction: 0 straight, 1 up, 2 down, 3 the
  // end glide; wall kinds: 1 the HookVertex dash, 4 right wall, 5 left
  // wall, 6 ceiling, 7 floor).
  bool coActionRiftSprint_Straight(QEL_CO_PARAMS);
  bool coActionRiftSprint_Diagonal(QEL_CO_PARAMS);
  bool coActionRiftSprint_HookVertex(QEL_CO_PARAMS);
  bool coActionRiftSprint_WallHit(QEL_CO_PARAMS);
  bool coActionRiftSprint_End(QEL_CO_PARAMS);
  bool coSubActionRiftSprint_Common_Check(QEL_CO_PARAMS);
  bool coSubActionRiftSprint_Straight_Check(QEL_CO_PARAMS);
  bool coSubActionRiftSprint_Diagonal_Check(QEL_CO_PARAMS);

  // ---- Own ----
  // A wall within the distance in the direction (0 up, 1 down, 2 right, 3
  // left) of the terrain box.
  bool probeWall(float distance, int32_t direction);
  // A wall map code: a solid block, no one-way platform and not kind 16.
  static bool isWallCode(uint32_t code);
  void kick(float height, int32_t mode, float direction);
  // Contact groups that a dash passes through: an attack word of 0 in the
  // dash's codes, except the gimmicks of definition 9.
  bool passesDashFilter(const cHitContactGroup& group);
  float facingSign() const { return mDirection == kDirLeft ? -1.0f : 1.0f; }
  void startReloadCasings(int32_t count, float interval);
  void spawnCasings();
  float horizontalLimit() const;
  // The RiftSprint's pieces: the puff where a dash ends, the target speeds
  // clamped to the move control's limit, and the change to a dash action
  // with its direction or wall kind.
  void spawnRiftSprintEnd();
  void setDashTarget(float x, float y);
  void startRiftSprint(bool (cPlSSkarle::*action)(QEL_CO_PARAMS), const char* name, int32_t a, int32_t b = 0);
  void startRiftSprintWindow(float window);
  void turnAbout(bool faceLeft);
  void startDashCheck(bool endOnLanding);

  cBossCombat_ModeCantraAttack::SPtr mBossCombat;
  cWorkSoundControl mRiftSound;
  float mDoubleTapTimer = 0.0f;
  float mAttackTimer = 0.0f;
  float mSpeedFactor = kWalkFactor;
  int32_t mKickMode = 0;
  float mKickPushTimer = 0.0f;
  float mKickDirection = 0.0f;
  float mKickClimbWindow = 0.0f;
  QelTSharedPointer<cPlSideSkarleInfoControln> mInfoControl;
  QelTSharedPointer<cPsh_Skarle_LockOnWork_Control> mLockOn;
  QelTSharedPointer<cPsh_Skarle_PhotonLaser_Control_Side> mLaser;
  QelTSharedPointer<cPlWork_FumiroControl_Side> mFumiro;
  QelTSharedPointer<cPsh_Skarle_S02Control> mSubWeapon;
  QelTSharedPointer<cEffSkarle_WarUrn_Side_Control> mSupportUnit;
  QelTSharedPointer<cPlSkarle_PaletteControl> mPalette;
  QelTSharedPointer<cPlSkarlePlayerHooks> mHooks;
  uint8_t mReloadRequest = 0;
  uint8_t mKickClimb = 0;
  // Set while the destructor runs: the unwinding actions leave nothing.
  uint8_t mEnding = 0;
};
