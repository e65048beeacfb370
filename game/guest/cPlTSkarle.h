#pragma once
// The guest pilot on foot in top-view stages. On the top-view pilot base it
// fires the photon laser, dashes (ramming an enemy locks it, slows it and
// knocks the pilot back), reloads its dash charges with a double tap of the
// reload key and dies its own way. It owns its information control, lock-on,
// photon laser, Fumiro assist, EX weapon control, support unit and palette
// control in shared pointers whose back-links are weak, and drives each once
// a frame. In the Cantra mode hits are halved to at least one point and pits
// do not take it.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/players/cPlTHumanBase.h"

class cEffSkarleWaterFloor;
class cEffSkarle_WarUrn_Top_Control;
class cPlSkarlePlayerHooks;
class cPlSkarle_PaletteControl;
class cPlTopSkarleInfoControln;
class cPlWork_FumiroControl_Top;
class cEmWork;
class cPshSkarleT03Control;
class cPshWorkSkarleT02Control;
class cPsh_Skarle_LockOnWork_Control;
class cPsh_Skarle_PhotonLaser_Control_Top;

class cPlTSkarle : public cPlTHumanBase {
  QEL_DECLARE_DTI(cPlTSkarle)
 public:
  using SPtr = QelTSharedPointer<cPlTSkarle>;

  // The song-mode time of one mid-boss fight since its last damage hit.
  class cBossCombat_ModeCantraAttack : public QelObject {
    QEL_DECLARE_DTI(cBossCombat_ModeCantraAttack)
   public:
    using SPtr = QelTSharedPointer<cBossCombat_ModeCantraAttack>;
    float mElapsed = 0.0f;
  };

  enum SkarleState : int32_t { kDash = 4, kReload = 5, kTwinRuin = 6 };
  // Sub-states of the dash state.
  enum DashStep : int32_t { kStepDash = 0, kStepKnockPause = 1, kStepKnockSlide = 2 };
  static constexpr uint32_t kWorkDef = 8;
  static constexpr const char* kBodyFile = "Pl_Skarle_01.osb";
  static constexpr const char* kPaletteName = "Pl_Skarle_01.osp";
  static constexpr const char* kEffectFile = "Pl_Skarle_Effect.osb";
  // Keys: main shot, weapon, TwinRuin, dash, reload (and direction lock).
  static constexpr int32_t kKeyShot = 27, kKeyWeapon = 28, kKeyTwinRuin = 29, kKeyDash = 30, kKeyReload = 26;
  static constexpr float kDashTime = 30.0f, kDashSearchOffset = 6.0f, kDashSpeed = 5.0f;
  static constexpr float kGunPoseTime = 10.0f;
  static constexpr float kReloadTapWindow = 20.0f;
  static constexpr float kReloadTime = 30.0f;
  static constexpr float kKnockPause = 6.0f, kKnockSlide = 18.0f, kKnockSpeed = 2.0f;
  static constexpr float kRamLockTime = 300.0f;
  static constexpr float kRamSlowHold = 6.0f, kRamSlowRate = 0.4f;
  static constexpr float kBossHitInterval = 30.0f;
  static constexpr float kFumiroRadius = 16.0f;
  static constexpr uint32_t kRamDef = 276;
  static constexpr uint32_t kSoundDash = 0x229ff5b9u, kSoundRam = 0x9acdf20fu, kSoundReload = 0x8e52a4acu,
                            kSoundDeath = 0xfbd041feu, kSoundDamage = 0xbc3601fau;

  cPlTSkarle() : cPlTSkarle(0, 0, 0, 0) {}
  cPlTSkarle(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlTSkarle() override;

  static cPlTSkarle* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A direction index from the base or the data: 0 to 7, any other value
  // reads as 0 (reported once).
  static int32_t safeDir(int32_t dir);
  // "<Direction>_<suffix>" of a direction index.
  static uint32_t bodyTrack(int32_t dir, const char* suffix);
  bool isModeCantra() const;

  // The mid-boss's hook, every frame of a fight with the guest: in the song
  // mode, one damage hit on the boss every 30 frame units.
  void updateBossCombatModeCantra(cWork* boss);
  static void updateBossCombatModeCantra(cPlWork* player, cWork* boss);
  // How the mid-boss makes its damage hit; unset, the count runs alone.
  using SpawnBossHit = void (*)(cWork* boss);
  static SpawnBossHit sSpawnBossHit;

  // ---- Actions ----
  bool coActionDash(QEL_CO_PARAMS);
  bool coActionNockBack(QEL_CO_PARAMS);
  bool coActionReload(QEL_CO_PARAMS);
  bool coEffct_ReloadYakkyou(QEL_CO_PARAMS);
  bool coActionDead(QEL_CO_PARAMS) override;
  // The counter strike: the world freezes while the support unit takes
  // off as light, then runs at a tenth of its speed while the strike shot
  // lives; the pilot is hidden meanwhile. Whichever way the action ends,
  // the light mode ends and the song-mode aura comes back to the pilot.
  bool coActionTwinRuin(QEL_CO_PARAMS);
  static constexpr float kTwinRuinCost = 70.0f;
  static constexpr uint32_t kTwinRuinSlowChannels = 0xFFFFFFB9u;
  static constexpr float kTwinRuinSlowRate = 0.1f, kTwinRuinSlowRecovery = 0.4f;
  static constexpr uint32_t kSoundTwinRuinStart = 0x43671583u, kSoundTwinRuinLight = 0x8b43e5a5u,
                            kSoundTwinRuinEnd = 0xe5061c23u;
  // Where a reload volley's two casings start and fly for a facing: beside
  // the pilot on its left (facing up: its right), 60 degrees either side of
  // straight up (facing up: down).
  struct cCasing {
    QelVec3 position;
    QelVec3 direction;
  };
  static void casingLaunch(int32_t facing, const QelVec3& position, cCasing out[2]);
  void throwCasings();
  // The zero-damage hit a dash leaves on a rammed enemy of definition 276.
  void spawnDashAtari(const QelVec3& contact);
  // The slide's next position, or the current one when a wall of class 10
  // lies anywhere on the way; a direction that is not finite stays put.
  QelVec3 knockBackStep(const QelVec3& direction, float distance);
  // The direction the stick gives, whether or not the pilot takes it.
  int32_t stickDir();

  // ---- Overrides ----
  void setupCharacter() override;
  uint32_t getBodySeqHash() override;
  bool keepsSeqTime(uint32_t current, uint32_t next) override;
  float getSeqSpeed() override { return mActionState == kDash && mActionStep == kStepKnockPause ? 0.0f : 1.0f; }
  bool isBodyVisible() override;
  uint32_t getDefShapeSeqHash() override;
  uint32_t getAtkShapeSeqHash() override;
  QelVec3 getAtkShapeOffset() override;
  uint32_t getTerrainEffSeqHash() override;
  uint32_t getTerrainCheckMask() override { return mActionState == kFalling ? 0x089000FFu : 0x08900000u; }
  bool isOnDamageFloor() override { return mActionState != kTwinRuin && cPlTHumanBase::isOnDamageFloor(); }
  bool isOnForceDamageFloor() override { return !isModeCantra() && cPlTHumanBase::isOnForceDamageFloor(); }
  bool isOnSlideFloor() override { return mActionState != kDash && cPlTHumanBase::isOnSlideFloor(); }
  bool checkPitUnder(QelVec3& out) override;
  bool canAttackA() override { return mActionState != kDash; }
  bool canAttackB() override { return mActionState != kDash && mActionState != kReload && mActionState != kTwinRuin; }
  bool canAttackC() override { return mActionState != kDash; }
  void startAttackB() override;
  void updateTopStatus() override;
  void updateWeapons() override;
  void storeHpToGameInfo() override;
  void updateSpecialAction() override;
  void updateDirLock() override;
  bool isMoveInputEnabled() override;
  bool isKey31Hold() override { return isKeyHold(31) || isKeyHold(kKeyReload); }
  bool isShadowVisible() override;
  void checkFloorDamage() override;
  // Terrain adjustment stays off while TwinRuin runs.
  bool coAdjust(QEL_CO_PARAMS) override;
  void takeFloorDamage() override;
  void applyRecovery(uint32_t kind) override;
  void updateSubUnit() override;
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  void onHitIgnored(cHitWork* attacker, const cHitContactGroup& group) override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  // During a dash a group passes when it has no contact or its first
  // contact's attack record has a non-zero effect word.
  bool passesDashRule(const cHitContactGroup& group);

  float mDashTimeLimit = kDashTime;
  float mDashSearchOffset = kDashSearchOffset;
  cBossCombat_ModeCantraAttack::SPtr mBossCombat;
  QelTSharedPointer<cPshWorkSkarleT02Control> mWeapon;
  QelTSharedPointer<cPshSkarleT03Control> mTwinRuin;
  float mGunPose = 0.0f;
  int32_t mActionDir = kDown;
  uint8_t mDashPressed = 0;
  uint8_t mDashHeld = 0;
  uint8_t mTwinRuinPressed = 0;
  uint8_t mReloadHeld = 0;
  int32_t mReloadTaps = 0;
  float mReloadTapTimer = 0.0f;
  QelTSharedPointer<cPlTopSkarleInfoControln> mInfoControl;
  QelTSharedPointer<cPsh_Skarle_LockOnWork_Control> mLockOn;
  QelTSharedPointer<cPsh_Skarle_PhotonLaser_Control_Top> mLaser;
  QelTSharedPointer<cPlWork_FumiroControl_Top> mFumiro;
  QelTSharedPointer<cEffSkarle_WarUrn_Top_Control> mSupportUnit;
  QelTSharedPointer<cPlSkarle_PaletteControl> mPalette;
  QelTSharedPointer<cPlSkarlePlayerHooks> mHooks;
  QelTWeakPointer<cEffSkarleWaterFloor> mWaterFloor;
  QelTWeakPointer<cEmWork> mTwinRuinTarget;
};
