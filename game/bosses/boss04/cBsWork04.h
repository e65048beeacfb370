#pragma once
// The fourth boss's body: the one work the set data places. It creates the
// three heads when the battle starts (each head creates its four neck
// segments), keeps its hit points at the sum of the heads', chooses every
// action (wait, head change, howl, the four attacks) and drives all living
// heads at once through the command protocol of cBsWork04Head: it writes a
// command, waits until every head executes it, releases them together and
// waits until none does any more. It never attacks itself and guards every
// hit but attack type 16, which defeats the whole boss at once.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/cBsWork.h"

class cBsWork04Head;

class cBsWork04 : public cBsWork {
  QEL_DECLARE_DTI(cBsWork04)
 public:
  using SPtr = QelTSharedPointer<cBsWork04>;

  static constexpr uint32_t kWorkDef = 4;
  static constexpr int32_t kHeadCount = 3;
  static constexpr const char* kPackage = "Bs04_01.osb";
  static constexpr const char* kPalette = "Bs04_01.osp";
  static constexpr const char* kHitLabel = "BS04_01";
  // The attack type whose hit defeats the boss at once.
  static constexpr uint32_t kInstantDefeatAttack = 16;
  static constexpr uint32_t kHowlSound = 0x44e8306bu, kChangeSound = 0x95206a51u;
  static constexpr float kChangeEvery = 600.0f;
  static constexpr float kRockEvery = 200.0f;
  // A front head at or below this share of its hit points makes the body howl.
  static constexpr float kWeakRate = 0.39999998f;
  static constexpr uint32_t kInnerPriority = 512, kTimerPriority = 513, kDeadEffPriority = 514;

  // mFlags.
  static constexpr uint32_t kHowled = 0x1, kInstantDefeat = 0x2;
  // mPhase; the attack kinds 4 to 7 stand for themselves.
  enum Phase : int32_t {
    kPhaseNone = 0, kPhaseWait = 1, kPhaseChange = 2, kPhaseHowl = 3,
    kPhaseEnergy = 4, kPhaseFire = 5, kPhaseBeam = 6, kPhaseSpecial = 7, kPhaseDead = 8
  };

  // Makes the rock minion at the position for the body, or null; the real
  // rock unless a test installs another.
  using RockMaker = cWork* (*)(cBsWork04* body, const QelVec3& position);
  static RockMaker sRockMaker;

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionWait(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgscoActionAttack : QelTask::QelCoArgs {
    explicit QelCoArgscoActionAttack(int32_t kind = kPhaseEnergy) : kind(kind) {}
    int32_t kind;
  };
  struct QelCoArgsAction : QelTask::QelCoArgs {};

  cBsWork04() : cBsWork04(0, 0, 0, 0, 0) {}
  cBsWork04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBsWork04() override;

  static cBsWork04* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // The display-sort key of a part by layout kind and sub-index; shared by
  // the body, the heads and the neck segments.
  static float getPartSortKey(int32_t kind, uint32_t n);
  // A boss explosion at the point owned by the work: "Death_Boss_M" or
  // "Death_Boss_L" with a random flip. The heads use it too.
  static void spawnDeathExplosion(cWork* owner, const QelVec3& point);

  // Overrides.
  const char* getHitParamLabel() override { return kHitLabel; }
  int32_t getBossId() override { return mCreateArgs[0] == 0 ? 21 : 28; }
  bool isGuardEffective(const QelHitContact& guard) override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void startBattleTasks() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;

  // Head queries and commands; each counts only active heads and drops the
  // link of a head that has ended.
  int32_t countActiveHeads();
  bool areAllHeadsInState(int32_t state);
  bool isNoHeadInState(int32_t state);
  bool areAllHeadShotsDone();
  bool hasHeadInSlot(int32_t slot);
  bool isFrontSlotEmpty();
  bool isFrontHeadWeak();
  bool isAnyHeadCountered();
  int32_t getFrontHeadId();
  void commandHeads(int32_t command);
  void releaseHeads();
  void signalHeadShot(int32_t slot);
  void markHeadsSingleBeam();
  void interruptHeads();
  void assignNextSlots();
  void assignShotOrder();
  void syncHpWithHeads();
  void defeatHeadsWithBody();
  void createHeads();
  void dropRock();
  void selectNextAction(bool noHowl);
  void startActionAfterAttack();
  // The active head of the index, or null; a head that has ended loses its
  // link here.
  cBsWork04Head* activeHead(int32_t index);

  bool coActionWait(QEL_CO_PARAMS);
  bool coActionChangeHead(QEL_CO_PARAMS);
  bool coActionHowling(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coSubAttackHeadSync(QEL_CO_PARAMS);
  bool coSubRockFall(QEL_CO_PARAMS);
  bool coBodyInner(QEL_CO_PARAMS);
  bool coRepeatActionTimeMgr(QEL_CO_PARAMS);
  bool coDeadEff(QEL_CO_PARAMS);

  uint32_t mFlags = 0;
  int32_t mPhase = kPhaseNone;
  QelTWeakPointer<cBsWork04Head> mHeads[kHeadCount];
  float mActionTimer = 0.0f;

 private:
  void startWait(float frames);
  void startChangeHead();
  void startAttack(int32_t kind);
  // The hit-point record the body's maximum is read from: head 0, else the
  // first live head, else null.
  cBsWork04Head* hpSourceHead();
};
