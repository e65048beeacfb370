#pragma once
// The first main character on foot in top-view stages. He fires the main
// gun on attack key A or on a shortcut key assigned to one of its types;
// the gun's level, the highest type he may use, drops by one with every
// hit (the selected type with it) unless game flag 317 is set and the
// energy guard is charged, which takes the loss in its place. His effects
// read him through the narrow pilot interface. Key B (or a shortcut key
// assigned 9 to 16) fires the sub-weapons; key C (or a shortcut key
// assigned 17 to 19) runs a counter, paid from his special gauge: the
// R-STRIKER spin under slow motion, the S-ATTACKER dash and the
// B-REFLECTOR ring, the last two under the special-attack pause, which
// lives in the action's locals and so ends with the action however it is
// ended. Ammunition, gauge and the three selections go to the game record
// every frame.
#include <cstdint>

#include "game/players/cPlTHumanBase.h"

class cEffTDorranControl;
class cPshWorkT01Control;
class cPshWorkT02Control;
class cPshWorkT03Control;

class cPlTDorran : public cPlTHumanBase, public cTDorranRead {
  QEL_DECLARE_DTI(cPlTDorran)
 public:
  using SPtr = QelTSharedPointer<cPlTDorran>;

  enum DorranState : int32_t {
    kWhipState = 4,
    kRStrikerState = 5,
    kRStrikerMissState = 6,
    kSAttackerState = 7,
    kSAttackerMissState = 8,
    kBReflectorState = 9,
  };
  static constexpr uint32_t kWorkDef = 2;
  static constexpr const char* kBodyFile = "Pl_Dorran_01.osb";
  static constexpr const char* kPaletteFile = "Pl_Dorran_01.osp";
  static constexpr uint32_t kDeadSound = 0xb11ea291u;
  static constexpr int32_t kGuardFlag = 317;
  static constexpr int32_t kMaxLevel = 7;
  static constexpr float kMuzzleTime = 20.0f;
  static constexpr float kWhipTime = 18.0f;
  static constexpr float kCounterMuzzleTime = 40.0f, kCounterRest = 10.0f;
  static constexpr uint32_t kRStrikerSound = 0xaf740be4u, kRStrikerMissSound = 0xa34c71eau;
  static constexpr uint32_t kSAttackerSound = 0xcbeb35b0u, kSAttackerMissSound = 0xc269a9f1u;
  static constexpr float kDashLength = 96.0f, kDashSpeed = 12.0f, kMissDashSpeed = 4.0f;
  // Frames the dash waits at its end for the touch of its target.
  static constexpr float kDashGrace = 3.0f;
  // The R-STRIKER slow motion of the scene's other groups.
  static constexpr float kSlowHold = 60.0f, kSlowRate = 0.25f, kSlowRecovery = 0.4f;
  static constexpr uint32_t kSlowChannels = 0xB9;
  static constexpr float kReflectorTime = 60.0f, kReflectorInvincible = 30.0f;

  cPlTDorran() : cPlTDorran(0, 0, 0, 0) {}
  cPlTDorran(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlTDorran() override;

  static cPlTDorran* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The body track of a family ("Wait", "Wait_Gun", "Move", "Move_Gun",
  // "Fall", "Whip", ...) and a direction; any direction outside 0 to 7
  // takes down.
  static uint32_t bodyTrack(const char* family, int32_t dir);
  // A level or type byte of the game record as an index 0 to 7; a byte
  // above the range reads as 7 and is reported once.
  static int32_t clampGunByte(uint8_t value);

  cPshWorkT01Control* mainGun() const { return mMainGun.get(); }
  // Null before the set-up.
  cPshWorkT02Control* subWeapon() const { return mSubWeapon.get(); }
  cPshWorkT03Control* counter() const { return mCounter.get(); }
  bool coActionWhip(QEL_CO_PARAMS);
  struct QelCoArgscoActionRotate : QelTask::QelCoArgs {
    QelCoArgscoActionRotate(float duration, float turns) : duration(duration), turns(turns) {}
    float duration;
    float turns;
  };
  bool coActionRotate(QEL_CO_PARAMS);
  bool coActionR_Striker(QEL_CO_PARAMS);
  bool coActionR_Striker_Miss(QEL_CO_PARAMS);
  bool coActionS_Attacker(QEL_CO_PARAMS);
  bool coActionS_Attacker_Miss(QEL_CO_PARAMS);
  bool coActionB_Reflector(QEL_CO_PARAMS);

  // ---- Overrides ----
  void setupCharacter() override;
  uint32_t getBodySeqHash() override;
  bool keepsSeqTime(uint32_t current, uint32_t next) override;
  uint32_t getDefShapeSeqHash() override;
  uint32_t getAtkShapeSeqHash() override;
  uint32_t getTerrainEffSeqHash() override;
  void getDeadSoundId(int32_t& label, int32_t& group) override {
    label = static_cast<int32_t>(kDeadSound);
    group = static_cast<int32_t>(kSoundGroup);
  }
  float getSpecialGauge() override;
  void addSpecialGauge(float amount) override;
  bool isSubActionActive() override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void armGuardLinger() override;
  void startAttackA() override;
  void startAttackB() override;
  void startAttackC() override;
  void onDamageTaken() override;
  bool isGuardActive() override;
  bool isFloorDamageImmune() override;
  bool isOnDamageFloor() override;
  bool isOnSlideFloor() override;
  bool canAttackA() override;
  bool canAttackB() override;
  bool canAttackC() override;
  void readAttackInputA() override;
  void readAttackInputB() override;
  void readAttackInputC() override;
  bool isMoveInputEnabled() override;
  void updateTopStatus() override;
  void updateWeapons() override;
  void updateShadow() override;
  void storeHpToGameInfo() override;
  void applyRecovery(uint32_t kind) override;

  // ---- For the effects ----
  void readTDorranState(cTDorranState& out) override;
  cEffTDorranControl* tdorranControl() override { return mEffControl.get(); }

  QelTSharedPointer<cPshWorkT01Control> mMainGun;
  QelTSharedPointer<cPshWorkT02Control> mSubWeapon;
  QelTSharedPointer<cPshWorkT03Control> mCounter;
  QelTSharedPointer<cEffTDorranControl> mEffControl;
  float mMuzzleTimer = 0.0f;
  int32_t mAttackDir = kDown;
  int32_t mWeaponState = 0;
  int32_t mPrevWeaponState = 0;

 private:
  // Level and selected type into the game record.
  void writeGunToGame();
  // The shortcut slots' assignments in [lo, hi] feed the attack's bits.
  void readShortcutInput(int32_t lo, int32_t hi, uint32_t pressed, uint32_t held);
  // Starts a counter action under its name.
  void startCounterAction(Coroutine action, const char* name);
  // The direction toward the counter's target, or the facing without one.
  int32_t targetDir(QelVec3* targetCentre);
};
