#pragma once
// Mid-boss E01, a side-view drilling creature that fights in a closed room
// by cycling through modes, each entered and left through a high jump out
// of the top of the screen: normal mode (dashes, drifts, a jump over the
// player, a drill dash and a tail shot), spiral mode (a homing fall and
// dives that pierce the floor throwing debris), switch mode (a dive onto
// the floor below the screen centre) and foot mode (energy balls from the
// air and a floor drill to the wall). When the room's water switch raises
// game flag 825 it makes a row of flowers bloom along the floor. Event
// scripts find it by the demo name "MBS_OYLA" and show or hide it with
// command 5.
//
// Heights grow upward; speeds are pixels per frame; facing 0 is right.
// Coroutine keys: 112 the demo name, 128 the steps, 512 the switch watch
// and the bloom.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/cBsWork.h"

class cMBsWorkE01;

// Where the boss's pieces, flowers, tail shots and energy balls go: by
// default its own shots and energy balls in the scene; tests put a recorder
// in, and with none the boss only plays their sounds. The tail's last value
// is the tail's own facing.
class cMBsWorkE01Spawns {
 public:
  virtual ~cMBsWorkE01Spawns() = default;
  virtual void piece(cMBsWorkE01& boss, const QelVec3& position, int32_t side, int32_t variant) = 0;
  virtual void flower(cMBsWorkE01& boss, const QelVec3& position) = 0;
  virtual void tail(cMBsWorkE01& boss, const QelVec3& position, float angle, float speed, int32_t facingRight) = 0;
  virtual void energy(cMBsWorkE01& boss, const QelVec3& position, float speed, int32_t facing, float angle) = 0;
};

class cMBsWorkE01 : public cBsWork {
  QEL_DECLARE_DTI(cMBsWorkE01)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkE01>;
  static constexpr const char* kDemoName = "MBS_OYLA";
  // Priority of the coroutine that registers the demo name.
  static constexpr uint32_t kDemoRegisterPriority = 112;
  static constexpr uint32_t kWatchPriority = 512;
  static constexpr uint32_t kWorkDef = 321;
  static constexpr uint32_t kSetKind = 0x20141;
  static constexpr int32_t kBossId = 16;
  static constexpr int32_t kSwitchFlag = 825;
  static constexpr const char* kPackage = "Mbse01_01.osb";
  enum Mode : int32_t { kModeNormal = 0, kModeSpiral = 1, kModeOnSwitch = 2, kModeReserved = 3, kModeFoot = 4 };
  enum Flags : uint32_t {
    kFlagBloom = 0x01,
    kFlagSwitchStop = 0x02,
    kFlagSwitchHit = 0x04,
    kFlagPlayerPassed = 0x08,
    kFlagSpiralSeen = 0x10,
    kFlagNormalSeen = 0x20,
    kFlagSwitchSeen = 0x40,
    kFlagFootForced = 0x80,
  };
  // The water switch a spiral dive strikes: a gimmick of this definition
  // word placed with first creation integer 2.
  static constexpr uint32_t kSwitchWorkDef = 16;
  static constexpr int32_t kSwitchVariant = 2;
  static constexpr int32_t kBloomPairs = 12;
  // Sounds.
  static constexpr uint32_t kJumpSound = 0x66644DB5u, kLandSound = 0x922B4E40u, kDriftSound = 0x51FCD092u,
                            kLeapSound = 0x0FC9BFB2u, kDrillStartSound = 0xABD580FDu, kPierceSound = 0xA125CBD3u,
                            kPieceSound = 0x7F6185A7u, kTailSound = 0x17D76503u, kEnergySound = 0x87EF52FCu,
                            kWindUpSound = 0x22DEE7CBu, kDeathSound = 0x3C7BB900u, kDrillLoopSound = 0x07EBACC3u;

  cMBsWorkE01() : cMBsWorkE01(0, 0, 0, 0, 0) {}
  cMBsWorkE01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkE01() override;

  static cMBsWorkE01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  bool isNearScreen() override;
  const char* getHitParamLabel() override { return "MBS_E01"; }
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  int32_t getBossId() override { return kBossId; }
  bool coSubActionDieBomb(QEL_CO_PARAMS) override;
  virtual bool isOffScreenBeyond(float margin);

  // Choices and probes.
  int32_t chooseModeAfterNormal();
  int32_t chooseModeAfterSpecial();
  int32_t getHpBand();
  float distanceToWallAhead(float length, bool* hit);
  bool shouldEndDash();
  bool isPlayerActingInFront();

  // Coroutines.
  bool coRegisterDemoName(QEL_CO_PARAMS);
  bool coChkBootSwitch(QEL_CO_PARAMS);
  bool coActBootFlower(QEL_CO_PARAMS);
  bool coActAll(QEL_CO_PARAMS);
  bool coActBackJump(QEL_CO_PARAMS);
  bool coActBackJumpRise(QEL_CO_PARAMS);
  bool coActBackJumpFall(QEL_CO_PARAMS);
  bool coActBackJumpLand(QEL_CO_PARAMS);
  bool coActModeChange(QEL_CO_PARAMS);
  bool coActNormal(QEL_CO_PARAMS);
  bool coActNormalDashStart(QEL_CO_PARAMS);
  bool coActNormalDashEnd(QEL_CO_PARAMS);
  bool coActNormalTurn(QEL_CO_PARAMS);
  bool coActNormalJump(QEL_CO_PARAMS);
  bool coActNormalJumpRise(QEL_CO_PARAMS);
  bool coActNormalJumpFall(QEL_CO_PARAMS);
  bool coActNormalJumpLand(QEL_CO_PARAMS);
  bool coActNormalDrillDash(QEL_CO_PARAMS);
  bool coActNormalTailAtkStart(QEL_CO_PARAMS);
  bool coActSpiral(QEL_CO_PARAMS);
  bool coActSpiralFirsAtk(QEL_CO_PARAMS);
  bool coActSpiralFirstPierce(QEL_CO_PARAMS);
  bool coActSpiralJump(QEL_CO_PARAMS);
  bool coActSpiralAttack(QEL_CO_PARAMS);
  bool coActSpiralLand(QEL_CO_PARAMS);
  bool coChkHitSwitch(QEL_CO_PARAMS);
  bool coActOnSwitch(QEL_CO_PARAMS);
  bool coActOnSwitchApproach(QEL_CO_PARAMS);
  bool coActOnSwitchGetOn(QEL_CO_PARAMS);
  bool coActOnSwitchPierce(QEL_CO_PARAMS);
  bool coActOnSwitchGetOff(QEL_CO_PARAMS);
  bool coActOnSwitchLand(QEL_CO_PARAMS);
  bool coActFoot(QEL_CO_PARAMS);
  bool coActFootFirstAtk(QEL_CO_PARAMS);
  bool coActFootFirstBlow(QEL_CO_PARAMS);
  bool coActFootFirstJump(QEL_CO_PARAMS);
  bool coActFootAttack(QEL_CO_PARAMS);
  bool coActFootBlow(QEL_CO_PARAMS);
  bool coActFootDrill(QEL_CO_PARAMS);
  bool coActFootJump(QEL_CO_PARAMS);

  cObjSeq mDrillSeq;
  int32_t mPhaseCount = 0;
  float mStepTimer = 0.0f;
  QelVec3 mTargetPos;
  int32_t mSavedFacing = 0;
  int32_t mDashSide = 1;
  float mMoveMark = 0.0f;
  int32_t mMode = kModeNormal;
  int32_t mNextMode = -1;
  int32_t mPieceSide = 0;
  uint32_t mFlags = 0;
  int32_t mBloomStep = 0;
  cObjSeq mSubSeqOverlay;
  cWorkSoundControl mDrillSound;
  QelTWeakPointer<cWork> mDeathEffect;

  // Where spawned works go (shotSpawns() unless replaced); null skips them.
  static cMBsWorkE01Spawns* sSpawns;
  static cMBsWorkE01Spawns& shotSpawns();

 private:
  float forward() const { return isFacingLeft() ? -1.0f : 1.0f; }
  void track(const char* name);
  void stopMotion();
  // Launches a jump of the height under the gravity; its rise time.
  float launchJump(float height, float gravity);
  void moveX(float velocity, float acceleration);
  bool onGround();
  float probeFloor(const QelVec3& p, bool* hit = nullptr);
  void facePlayer();
  QelVec3 playerPos();
  // The current scene's camera centre; false without a scene.
  bool cameraCentre(QelVec3& out);
  void playOneShot(uint32_t label);
  void showDrill(const char* trackName, float offsetY);
  void hideDrill();
  void spawnPiece(int32_t side, int32_t variant);
  void spawnEnergy(float speed, float angle);
  void smokeEffect();
  void fallEaseIn();
  float verticalAcceleration() const;
  // Takes the pose of a dive or homing fall by its aim angle.
  void poseForAngle(float degrees);
  // The pierce shared by the spiral's first fall and its dives.
  bool runPierce(QEL_CO_PARAMS, bool afterDive);
  // The timed step: counts mStepTimer down, true while it runs.
  bool stepTimerRuns();
  void go(Coroutine step, const char* name) { changeAction(step, name); }
  template <class C>
  void go(bool (C::*step)(QEL_CO_PARAMS), const char* name) {
    changeAction(static_cast<Coroutine>(step), name);
  }
  void startModeStep(int32_t mode);
};
