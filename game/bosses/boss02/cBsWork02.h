#pragma once
// The second boss: a giant that walks back and forth across a wide
// side-view arena, its steps taken from the planted foot, and between walks
// throws rocks, drops a bomb, raises spikes, fires a rail gun or blows a
// gust that takes away the six footholds the player rides on. Its hit
// points fall in five phases: at each phase limit it freezes, opens four
// doors on its body and heals; a player who walks through a door leaves
// the arena, and on his return the boss is rebuilt from the record the
// game manager keeps (under kBsWork02ShareKey) one phase on, with the used
// door broken. The record holds no pointer into the scene.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/cBsWork.h"
#include "game/enemy_shots/cEshBossLinks.h"
#include "game/flow/cGameManager.h"

class cBsWork02;

// What survives the player's trip through a door: the boss's place and
// facing, the doors used, the door the player last stood at and the phases
// done. A zero position means no fight is under way.
class cBsWork02GameShareInfo : public cGameManager::cGameShareInfo {
  QEL_DECLARE_DTI(cBsWork02GameShareInfo)
 public:
  using SPtr = QelTSharedPointer<cBsWork02GameShareInfo>;
  static cBsWork02GameShareInfo* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool isDoorBroken(int32_t door) const { return door >= 0 && door < 4 && (mBrokenDoors & (1u << door)) != 0; }

  float mPosition[3] = {0.0f, 0.0f, 0.0f};
  uint32_t mBrokenDoors = 0;
  // Read back as an index into the four doors: anything past 3 is no door.
  uint8_t mDoorEntered = 0;
  uint8_t mPhasesDone = 0;
  int32_t mFacing = 0;
};

class cBsWork02 : public cBsWork, public cEshBs02Boss {
  QEL_DECLARE_DTI(cBsWork02)
 public:
  using SPtr = QelTSharedPointer<cBsWork02>;

  static constexpr uint32_t kWorkDef = 2;
  static constexpr int32_t kPartCount = 6, kDoorCount = 4, kPhaseCount = 5;
  // Phase flag bits.
  static constexpr uint32_t kPhaseLimit = 0x1, kPhaseRetreat = 0x2, kPhaseDoorsOpen = 0x4;
  enum ActionState : uint32_t {
    kStateNone = 0, kStateWait = 1, kStateMove = 2, kStateRockShell = 3, kStateBomb = 4, kStateSpike = 5,
    kStateRailGun = 6, kStateWind = 7, kStateDoorOpen = 8, kStateDoorClose = 9, kStateDying = 10, kStateDead = 11
  };
  // Shot kinds of the boss-02 shot.
  enum ShotKind : int32_t { kShotRock = 0, kShotBomb = 3, kShotSpikeA = 6, kShotSpikeB = 7, kShotRail = 8 };
  static constexpr float kTurnMargin = 256.0f, kStepReach = 32.0f;
  static constexpr float kBombReach = 96.0f, kSpikeReach = 208.0f;
  static constexpr float kNearScreen = 256.0f, kNearScreenRise = 200.0f;
  static constexpr float kDoorReach = 32.0f;
  static constexpr float kWindFrames = 180.0f;
  static constexpr float kSinkDepth = 240.0f;
  static constexpr int32_t kRocksPerAttack = 10;
  static constexpr float kRockSpacing = 96.0f, kRockOverrun = 128.0f, kRockDrop = 640.0f;
  static constexpr uint32_t kFootstepSound = 0xC93A3EC0u, kRockShellSound = 0xDE902009u, kSpikeSound = 0x5F297078u,
                            kRailChargeSound = 0xDEEFF080u, kRailShotSound = 0x924106EDu,
                            kFreezeSound = 0x12F0EF23u, kFreezeMidSound = 0x619DAADAu,
                            kStartupSound = 0xB17B2092u, kStartupMidSound = 0x3DEC6BAEu,
                            kSinkSound = 0x1A5A5E39u;
  // The demo name event scripts address the boss by.
  static constexpr const char* kDemoName = "BS02";

  struct Part {
    const char* node;
    const char* foothold;
    const char* omen;
    const char* in;
    const char* out;
    float footholdOffsetX;
    float platformWidth;
  };
  static const Part kParts[kPartCount];

  // Makes a boss-02 shot of the kind at the position with the vector, or
  // null; the real shot unless a test installs another. Unset, the boss
  // makes none.
  using ShotMaker = cWork* (*)(cBsWork02* boss, int32_t kind, const QelVec3& position, const QelVec3& vector);
  static ShotMaker sShotMaker;

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionWait(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgscoBootSandDust : QelTask::QelCoArgs {
    explicit QelCoArgscoBootSandDust(const QelVec3& offset) : offset(offset) {}
    QelVec3 offset;
  };
  struct QelCoArgsAction : QelTask::QelCoArgs {};

  cBsWork02() : cBsWork02(0, 0, 0, 0, 0) {}
  cBsWork02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBsWork02() override;

  static cBsWork02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  const char* getHitParamLabel() override { return "BS02_01"; }
  int32_t getBossId() override { return mCreateArgs[0] != 0 ? 26 : 10; }
  int32_t getBossMode() override { return static_cast<int32_t>(mActionState); }
  bool isNearScreen() override;
  bool isTargetable() override { return !isHpEmpty() && !isUntargetable(); }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void startBattleTasks() override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;

  // The encounter: 0 for a first creation integer of 0, else 1.
  int32_t encounter() const { return mCreateArgs[0] != 0 ? 1 : 0; }
  float leftBound() const;
  float rightBound() const;
  // The first creation integer is 1, or game flag 6 is set.
  bool isEncounterEnabled();

  // Positions other works use. A missing node adds nothing.
  QelVec3 getFootholdPos(int32_t part) override;
  QelVec3 getHeadPos();
  QelVec3 getDoorPos(int32_t door);

  // The fight record: application, game manager, key 1, type check; null
  // when any link is missing.
  static cBsWork02GameShareInfo* getShareInfo();
  // Phase arithmetic over the maximum hit points.
  int32_t phaseStart(int32_t phasesDone);
  int32_t phaseLimit(int32_t phasesDone);
  int32_t phasesDone();

  // Bomb within 96 of the nearest player's height, spikes within 208, else
  // the rail gun.
  void startAttackByDistance();
  void restoreFromShareInfo();
  void createFootholds();
  void publishDoorPositions();
  void updateDoorSprites();

  // Own coroutines.
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coSubFootStep(QEL_CO_PARAMS);
  bool coBootSandDust(QEL_CO_PARAMS);
  bool coActionRockShell(QEL_CO_PARAMS);
  bool coActionBomb(QEL_CO_PARAMS);
  bool coActionSpike(QEL_CO_PARAMS);
  bool coActionRailGun(QEL_CO_PARAMS);
  bool coActionWind(QEL_CO_PARAMS);
  bool coActionDoorOpen(QEL_CO_PARAMS);
  bool coActionDoorClose(QEL_CO_PARAMS);
  bool coSetInDoorNo(QEL_CO_PARAMS);
  bool coDeadEff(QEL_CO_PARAMS);
  bool coActionDeadAfter(QEL_CO_PARAMS);
  bool coRecvDemoMsgEnable(QEL_CO_PARAMS);

  uint32_t mPhaseFlags = 0;
  cObjSeq mDoorSprites[kDoorCount];
  uint32_t mActionState = kStateNone;
  uint8_t mHitByPlayerShot = 0;
  uint8_t mWind = 0;

 private:
  void startAction(bool (cBsWork02::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args);
  void startWait(float frames);
  void startFollowUp();
  // The pair member for the facing: `left` facing left (1), `right` facing right.
  const char* byFacing(const char* left, const char* right) const { return isFacingLeft() ? left : right; }
  void playSeq(const char* track);
  void restartSeq(const char* track);
  void playOneShot(uint32_t label);
  cWork* createShot(int32_t kind, const QelVec3& position, const QelVec3& vector);
  // Whole-frame time of the current track is a multiple of its length.
  bool atLoopPoint() const;
  void setFacing(int32_t direction);
  float trackTime() const { return mSeq.getTime(); }
  QelVec3 nodeOffset(const char* node);
};
