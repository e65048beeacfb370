#pragma once
// The third boss: a hovering machine in a closed arena. It rebuilds the
// arena's floor blocks in the dark before each attack, alternates a punch
// phase of its two detached arms with a missile barrage, sweeps the room
// with vulcan fire after each, and shields itself between attacks with a
// barrier only the counter attack type breaks. Every 3000 hit points lost
// knock it down during its next attack. Two variants differ in fight id,
// definition word and packages.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/boss03/cBsWork03Common.h"
#include "game/bosses/boss03/cBsWork03MapFloorCtrl.h"
#include "game/bosses/boss03/cEshBsWork03Arm.h"
#include "game/bosses/boss03/cEshBsWork03Barrier.h"
#include "game/bosses/boss03/cEshBsWork03MissileShel.h"
#include "game/bosses/cBsWork.h"

class cBsWork03 : public cBsWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cBsWork03)
 public:
  using SPtr = QelTSharedPointer<cBsWork03>;
  enum Attack : int32_t { kAttackMissile = 0, kAttackPunch = 1, kAttackNone = 255 };
  enum MoveMode : int32_t {
    kMoveBelow = 0, kMoveRise = 1, kMoveHold = 2, kMoveHome = 3, kMoveDrop = 4, kMoveReturn = 5, kMoveStop = 255
  };
  static constexpr int32_t kLayer = 6;
  static constexpr int32_t kShotGroup = 7;
  static constexpr float kHomeHeight = 96.0f, kBelowFloor = 48.0f;
  static constexpr float kBarrierDownFrames = 200.0f;
  static constexpr int32_t kStunDamage = 3000;
  static constexpr float kApexHeight = 368.0f;
  static constexpr float kPunchFrames = 1000.0f;
  static constexpr float kLevelBase = 24.0f, kLevelStep = 64.0f, kLevelReach = 24.0f;
  static constexpr float kPunchStartX = 320.0f;
  static constexpr uint32_t kRiseSound = 0xFB6F0965u, kAppearSound1 = 0xA91D56E5u, kAppearSound2 = 0xA91D5772u,
                            kLightSound = 0x36FA8A91u, kStandbySound = 0xA0DD94B8u, kLaunchSound = 0xA320888Bu,
                            kVolleySound = 0x45CDD629u, kFallSound = 0x4F51E4B1u, kDownSound = 0x9E7AF882u,
                            kRebootSound = 0x4B0CBD35u, kStunShortSound = 0x9EC4F443u;
  static constexpr uint32_t kPostProcPriority = 512, kSoundLoopPriority = 256, kSubActionPriority = 144;

  struct QelCoArgscoActionStay : QelTask::QelCoArgs {
    explicit QelCoArgscoActionStay(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgscoAttackMissile : QelTask::QelCoArgs {
    explicit QelCoArgscoAttackMissile(int32_t side = 0) : side(side) {}
    int32_t side;
  };
  struct QelCoArgsNone : QelTask::QelCoArgs {};

  cBsWork03() : cBsWork03(0, 0, 0, 0, 0) {}
  cBsWork03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBsWork03() override;

  static cBsWork03* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Overrides.
  void getTargetPos(QelVec3& out) override { out = mLockOnPos; }
  const char* getHitParamLabel() override { return "BS03"; }
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  void playDamageEffect() override;
  bool isTargetable() override { return !isHpEmpty() && !isUntargetable(); }
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;

  // What the actions use.
  void getHome(QelVec3& out) const { out = mHomePos; }
  void startMove(int32_t mode);
  void updateMove();
  void selectNextAction(bool force);
  int32_t chooseAttack(bool first);
  QelVec3 getMissileSlotPos(int32_t side, int32_t slot) const;
  int32_t getPlayerLevel();
  void resetArms(bool final);
  void raiseBarrier();
  void releaseMissiles();
  void pruneMissiles();
  // The heading turned toward the goal by at most `degrees`; a non-finite
  // heading or goal keeps the heading.
  static float turnToward(float heading, float goal, float degrees);
  // The track of the row in the current arm look.
  uint32_t track(int32_t row) const { return getTrackHash(row, mArmLook); }
  // Whether the arm link holds a living arm that is not idle.
  bool areArmsIdle();

  // Coroutines.
  bool coActionDeadAfter(QEL_CO_PARAMS);
  bool coPostProc(QEL_CO_PARAMS);
  bool coLoopSeArmShotSignCtrl(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionMapMake(QEL_CO_PARAMS);
  bool coActionMapReset(QEL_CO_PARAMS);
  bool coActionShootDown(QEL_CO_PARAMS);
  bool coActionMissile(QEL_CO_PARAMS);
  bool coAttackMissile(QEL_CO_PARAMS);
  bool coActionPunch(QEL_CO_PARAMS);
  bool coActionStun(QEL_CO_PARAMS);
  bool coSubActionStunShortSe(QEL_CO_PARAMS);

  cBsWork03MapFloorCtrl mFloorCtrl;
  cBsWork03RoomDarkCtrl mRoomDark;
  int32_t mArmLook = 0;
  bool mMoving = false;
  bool mBraking = false;
  int32_t mMoveMode = kMoveStop;
  QelVec3 mMoveTarget;
  float mMoveSpeed = 0.0f;
  float mMoveHeading = 0.0f;
  QelVec3 mHomePos;
  float mFloorY = 0.0f;
  int32_t mLastAttack = kAttackNone;
  uint8_t mCycleStep = 0;
  uint8_t mUsedAttacks = 0;
  bool mBarrierUp = false;
  bool mTintEnabled = false;
  int32_t mDown = 0;
  int32_t mVariant = 0;
  // Weak: the barrier lives as the boss's child task until it ends.
  QelTWeakPointer<cEshBsWork03Barrier> mBarrier;
  QelTWeakPointer<cEshBsWork03Arm> mArms[2];
  std::vector<QelTWeakPointer<cEshBsWork03MissileShel>> mMissiles;
  QelVec3 mLockOnPos;
  // What coMain keeps between frames: the barrier's down time and the
  // knock-downs so far.
  float mBarrierTimer = 0.0f;
  int32_t mStunCount = 0;
  // Set by the first damage taken: the enemy's damage record holds one
  // frame's hits only, the knock-down rule asks whether any came at all.
  bool mDamaged = false;

 protected:
  // The variant's set-up: definition word, resources and stay track.
  void setupVariant(uint32_t workDef, int32_t variant);

 private:
  void startAction(bool (cBsWork03::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args = nullptr);
  void playRow(int32_t row);
  void oneShot(uint32_t label);
  void killArms();
  void createArms();
  void startPalette(const char* label);
  bool paletteRunning() const;
  QelTSharedPointer<QelPaletteAnimePlayer> mPalette;
};

class cBsWork03_01 : public cBsWork03 {
  QEL_DECLARE_DTI(cBsWork03_01)
 public:
  static constexpr uint32_t kWorkDef = 3;
  cBsWork03_01() : cBsWork03_01(0, 0, 0, 0, 0) {}
  cBsWork03_01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  static cBsWork03_01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  int32_t getBossId() override { return 30; }
};

class cBsWork03_02 : public cBsWork03 {
  QEL_DECLARE_DTI(cBsWork03_02)
 public:
  static constexpr uint32_t kWorkDef = 1285;
  cBsWork03_02() : cBsWork03_02(0, 0, 0, 0, 0) {}
  cBsWork03_02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  static cBsWork03_02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  int32_t getBossId() override { return 35; }
};
