#pragma once
// The fifth boss: a wide top-view body with a mouth and six eyes that fills
// the top of its arena and creeps down at the player in 64-pixel steps
// (world y grows upward). Between waits it roars, fires its laser, looses a
// volley from its eyes, spits out minions or rampages under falling rocks;
// every two attacks other than the roar it advances one step, and it backs
// to its starting line once it has taken enough damage while advanced or as
// soon as an attack has touched the player. The player is never let inside
// the body: it is held below the body's lower edge. The first creation
// integer picks the first fight (0) or the rematch.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/cBsWork.h"

class cBsWork05_Eye;
class cEmWorkT14;
class cEshWorkBs05;
class cGmkWork13;

// The base the body and its eyes share: top view, no area effects, the
// fight id by variant and the phase bits.
class cBsWork05_Base : public cBsWork {
  QEL_DECLARE_DTI(cBsWork05_Base)
 public:
  using SPtr = QelTSharedPointer<cBsWork05_Base>;
  enum PhaseFlags : uint32_t {
    kPhaseHalfHp = 0x1,
    kPhaseTouched = 0x2,
    kPhaseShotRunning = 0x8,
    kPhaseLowHp = 0x10,
  };
  static constexpr int32_t kFirstFightId = 33, kRematchId = 34;
  static constexpr const char* kPackage = "Bs05_01.osb";
  static constexpr const char* kPalette = "bs05_01.osp";

  cBsWork05_Base() : cBsWork05_Base(0, 0, 0, 0) {}
  cBsWork05_Base(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cBsWork05_Base() override = default;
  static cBsWork05_Base* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  int32_t getViewType() override;
  bool acceptsAreaEffect() override { return false; }
  // Only the variant value 1 is the rematch's fight.
  int32_t getBossId() override { return mCreateArgs[0] == 1 ? kRematchId : kFirstFightId; }

  // The body's and the eyes' resources: the package and palette above, the
  // one-record hit tables and the given track, layer, centre and terrain box.
  void setupBs05Resource(uint32_t trackHash, int32_t layer, const QelVec3& centre, const int32_t box[4]);

  uint32_t mPhaseFlags = 0;
};

class cBsWork05 : public cBsWork05_Base {
  QEL_DECLARE_DTI(cBsWork05)
 public:
  using SPtr = QelTSharedPointer<cBsWork05>;

  static constexpr uint32_t kWorkDef = 5;
  static constexpr int32_t kLayer = 14, kAdvancedLayer = 18, kEyeLayer = 15;
  static constexpr int32_t kBlockCount = 6, kEyeCount = 6, kMinionCount = 4, kAttackCount = 5;
  static constexpr float kStepLength = 64.0f;
  static constexpr float kBlockReach = 400.0f;
  // The player is held inside this box around the body's position.
  static constexpr float kHoldHalfWidth = 320.0f, kHoldBelow = 64.0f, kHoldAbove = 300.0f;
  static constexpr uint32_t kRumbleSound = 0xEF4D0C46u, kMouthSound = 0x870C5852u, kRoarSound = 0xDD10AE24u,
                            kRampageSound = 0x1582DAEu;
  // The T14 minion hit back into the body.
  static constexpr uint32_t kMinionWorkDef = 276;
  static constexpr int32_t kMinionHitDamage = 150;

  enum Action : uint8_t {
    kThreat = 0,
    kSpawnEnemy = 1,
    kEyeShot = 2,
    kStruggle = 3,
    kLaser = 4,
    kMove = 5,
    kBack = 6,
  };

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionWait(uint32_t frames = 0) : frames(frames) {}
    uint32_t frames;
  };
  struct QelCoArgsAction : QelTask::QelCoArgs {};

  cBsWork05() : cBsWork05(0, 0, 0, 0) {}
  cBsWork05(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cBsWork05() override;
  static cBsWork05* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  const char* getHitParamLabel() override { return mCreateArgs[0] == 0 ? "BS05" : "BS05_02"; }
  bool isGuardEffective(const QelHitContact& guard) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  void scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void stopMove() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;

  // Own coroutines.
  bool coActionSelect(QEL_CO_PARAMS);
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionBack(QEL_CO_PARAMS);
  bool coActionAtkThreat(QEL_CO_PARAMS);
  bool coActionAtkLaser(QEL_CO_PARAMS);
  bool coActionAtkEyeShot(QEL_CO_PARAMS);
  bool coActionAtkSpawnEnemy(QEL_CO_PARAMS);
  bool coActionAtkStruggle(QEL_CO_PARAMS);

  // The rules of one decision of coActionSelect, each in its own call.
  bool shouldRetreat();
  bool shouldAdvance();
  void pickAttack(uint32_t random);
  // The gimmick group's boss blocks within reach, in list order, at most six.
  void findBlocks();
  // Moves the point out of the first live block whose box, grown by the
  // given size, contains it.
  void keepClearOfBlocks(QelVec3& point, float width, float height);
  // Puts the two minions into the first free links; empty ones stay empty.
  int32_t storeMinions(cEmWorkT14* first, cEmWorkT14* second);
  bool hasMinionsOut() const;
  int32_t maxStep() const { return mCreateArgs[0] == 0 ? 3 : 2; }
  uint8_t weight(int32_t attack) const;

  uint8_t mAction = kThreat;
  uint8_t mPrevAction = kThreat;
  uint8_t mStep = 0;
  uint8_t mLaserLock = 0;
  uint8_t mActionCount = 0;
  uint8_t mRetreatIndex = 0;
  int16_t mStepDamage = 0;
  uint32_t mExcluded = 0;
  QelTWeakPointer<cGmkWork13> mBlocks[kBlockCount];
  QelTWeakPointer<cBsWork05_Eye> mEyes[kEyeCount];
  std::vector<QelTWeakPointer<cEmWorkT14>> mMinions;
  uint8_t mWeights[kAttackCount][8] = {};
  uint32_t mSelectWait = 120, mActionsPerAdvance = 2, mThreatTime = 0, mSpawnWait = 0, mRockParam = 0,
           mStruggleTime = 120, mStruggleWait = 0;
  int16_t mRetreatDamage[5] = {100, 150, 200, 250, 250};
  cWorkSoundControl mRumble;

 private:
  void startAction(Action action);
  void playSeq(const char* track);
  void playOneShot(uint32_t label);
  bool trackRunning() const;
  // Draw layer of the body and of every live eye.
  void setLayers(int32_t body, int32_t eyes);
  QelVec3 position() const { return mObjController.mPosition; }
};
