#pragma once
// Gimmick 12: the third boss's body visiting an ordinary stage room before
// its fight. Made by the arena gate (gimmick 10) and told to appear, it
// descends from above the view, hovers 48 pixels below the camera's centre
// behind a barrier and, whenever a trigger line asks, runs an attack
// pattern: it launches an arm that drops into the line's lane to punch or
// fire its vulcan, waits for it and docks it again. When the barrier
// breaks it shows its damage and flies away; it also leaves when told to
// escape, and ends when the player's room is no longer its own.
//
// Creation values: 0, 0, the room id it belongs to (255 none), the key the
// gate finds it by (keys above 0; key 1 also asks for event 25).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/boss03/cBsWork03Common.h"

class cEshBsWork03Barrier;
class cEshGmkWork12Arm;

class cGmkWork12 : public cEmWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cGmkWork12)
 public:
  using SPtr = QelTSharedPointer<cGmkWork12>;
  static constexpr uint32_t kWorkDef = 1281;
  static constexpr int32_t kSceneLayer = 2;
  static constexpr int32_t kDrawLayer = 6;
  static constexpr const char* kPackage = "Bs03_01.osb";
  static constexpr const char* kPalette = "Bs03_01.osp";
  static constexpr int32_t kNoPattern = 255;
  static constexpr int32_t kPatternCount = 3;
  static constexpr int32_t kDemoKey = 1;
  static constexpr int32_t kDemoEvent = 25;
  enum MoveMode : int32_t { kMoveEnter = 0, kMoveLeave = 1, kMoveHover = 2, kMoveStop = 3, kMoveNone = 255 };
  static constexpr float kTopSpeed = 4.0f, kHoverDrop = 48.0f, kNearSquared = 16384.0f;
  // Start and exit height above the camera's centre.
  static constexpr float kAboveView = 184.0f;
  static constexpr uint32_t kMoveSound = 0x36fa8a91u, kHumSound = 0x3bcd2079u, kSignSound = 0xa0dd94b8u,
                            kLaunchSound = 0xa320888bu, kDockSound = 0x42e5cabeu;
  // Rows of the body's track table (columns: arm state 0 to 3).
  enum TrackRow : int32_t { kRowStay, kRowPunchStandby, kRowArmLaunch, kRowArmDocking, kRowDamage, kRowDamageBack };

  struct QelCoArgscoActionStay : QelTask::QelCoArgs {
    QelCoArgscoActionStay(float wait = 60.0f, float start = 0.0f) : wait(wait), start(start) {}
    float wait, start;
  };
  struct QelCoArgscoActionAttack : QelTask::QelCoArgs {
    QelCoArgscoActionAttack(int32_t command = 0, int32_t approach = 0) : command(command), approach(approach) {}
    int32_t command, approach;
  };

  cGmkWork12() : cGmkWork12(0, 0, 0, 0, 0) {}
  cGmkWork12(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cGmkWork12() override;
  static cGmkWork12* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A body at the position with creation values (0, 0, room, key); the
  // creator hangs it on a layer and sets its appear request.
  static cGmkWork12* createAt(const QelVec3& position, uint8_t room, int32_t key);
  // The first body of the key among the enemies; keys of 0 or less find none.
  static cGmkWork12* findByKey(int32_t key);
  static uint32_t trackHash(int32_t row, int32_t armState);
  // The arm state a pattern runs with; 0 outside the patterns.
  static int32_t patternArmState(int32_t pattern);
  // The heading moved toward the target by at most pi/32.
  static float turnToward(float heading, float target);

  bool isUntargetable() override { return true; }
  bool isTargetable() override { return false; }
  bool isTargetableEx() override { return false; }
  const char* getHitParamLabel() override { return "BS03"; }
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  bool coMain(QEL_CO_PARAMS) override;

  QelVec3 getHoverPos() const;
  void setMoveMode(int32_t mode);
  void updateMove();
  // A trigger line's order: the pattern, its arm state and the lane.
  void requestPattern(int32_t pattern, float lane);

  bool coPostProc(QEL_CO_PARAMS);
  bool coLoopSeArmShotSignCtrl(QEL_CO_PARAMS);
  bool coActionAppearBfWait(QEL_CO_PARAMS);
  bool coSubActionAppearBfWait(QEL_CO_PARAMS);
  bool coActionAppear(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionDamage(QEL_CO_PARAMS);
  bool coActionEscape(QEL_CO_PARAMS);

  uint8_t room() const { return static_cast<uint8_t>(mCreateArgs[2]); }
  int32_t key() const { return mCreateArgs[3]; }
  cEshGmkWork12Arm* arm() const;

  int32_t mArmState = 0;
  int32_t mReqArmState = 0;
  int32_t mCurArmState = 0;
  int32_t mReqPattern = kNoPattern;
  int32_t mCurPattern = kNoPattern;
  float mReqLane = 0.0f;
  float mCurLane = 0.0f;
  uint8_t mAppearRequest = 0;
  uint8_t mEscapeRequest = 0;
  uint8_t mBarrierUp = 0;
  uint8_t mMoving = 0;
  int32_t mMoveMode = kMoveNone;
  QelVec3 mMoveTarget;
  float mSpeed = 0.0f;
  float mHeading = 0.0f;
  QelTSharedPointer<cEshBsWork03Barrier> mBarrier;
  QelTWeakPointer<cEshGmkWork12Arm> mArm;
  uint8_t mPatternStep = 0;
  uint8_t mDamageRequest = 0;
  cWorkSoundControl::SPtr mHum;
  cWorkSoundControl::SPtr mSign;

 private:
  void startAction(Coroutine action, const char* name, QelCoArgs* args = nullptr);
  void playRow(int32_t row);
  void playRowUnlessRunning(int32_t row);
  void setShown(bool on);
  void endArm();
  void endBarrier();
  bool armBelowPhase(int32_t phase) const;
};
