#pragma once
// Gimmick 25: slimes and their barrier. A slime clings to a floor, ceiling
// or wall, turns toward the nearest target and, in step with the other
// slimes of its group, spits a shell at it every cycle while the player is
// in its room. Every attack bounces off it but those of attack groups G and
// H, which clean it: a cleaned slime stops and waits until its whole group
// is clean, then all of them vanish with the purification death. The
// barrier of the same group is a solid block that dissolves as soon as all
// the slimes of its group are clean. The slimes of a scene find each other
// through the scene's share object under key 9.
//
// Slime creation values: orientation (0 ceiling, 1 floor, 2 wall to its
// left, 3 wall to its right), group; barrier: shape (0 upright, 1 lying),
// group.
#include <cstdint>
#include <vector>

#include "game/actor/cObjSeq.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork25Slime;

// Every slime of the scene.
class cGmkWork25ShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cGmkWork25ShareParams)
 public:
  using SPtr = QelTSharedPointer<cGmkWork25ShareParams>;
  static constexpr int32_t kShareKey = 9;

  ~cGmkWork25ShareParams() override;
  static cGmkWork25ShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The current scene's, made on first use; null without a scene.
  static cGmkWork25ShareParams* current();
  // The current scene's when a slime has made it; null otherwise, also for
  // an object of another class under the key.
  static cGmkWork25ShareParams* find();

  cWorkGroup mGroup;
};

class cGmkWork25Slime : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork25Slime)
 public:
  using SPtr = QelTSharedPointer<cGmkWork25Slime>;
  static constexpr uint32_t kWorkDef = 34;
  static constexpr int32_t kDrawLayer = 15, kSortLayer = 18;
  static constexpr float kStayFrames = 120.0f, kWarnFrames = 30.0f, kAfterFrames = 30.0f;
  static constexpr float kShellSpeed = 3.0f;
  static constexpr uint32_t kShotSound = 0xE1681426, kCleanedSound = 0xC14DCEC5;
  enum Orientation : int32_t { kCeiling = 0, kFloor = 1, kWallLeft = 2, kWallRight = 3 };
  enum Flags : uint32_t { kCleanHit = 0x1, kCleaned = 0x2, kWarned = 0x4, kShotDone = 0x8 };

  struct QelCoArgscoActionStay : QelTask::QelCoArgs {};
  struct QelCoArgscoActionAttackReady : QelTask::QelCoArgs {};
  struct QelCoArgscoActionAttack : QelTask::QelCoArgs {};
  struct QelCoArgscoActionAttackAfter : QelTask::QelCoArgs {};
  struct QelCoArgscoActionAttackEnd : QelTask::QelCoArgs {};
  struct QelCoArgscoActionClean : QelTask::QelCoArgs {};
  struct QelCoArgscoSubActionDir : QelTask::QelCoArgs {};

  cGmkWork25Slime() : cGmkWork25Slime(0, 0, 0, 0, 0) {}
  cGmkWork25Slime(int32_t orientation, int32_t group, int32_t c, int32_t d, int32_t extra);
  ~cGmkWork25Slime() override;

  static cGmkWork25Slime* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  int32_t orientation() const { return mCreateArgs[0]; }
  int32_t group() const { return mCreateArgs[1]; }
  bool has(uint32_t bit) const { return (mSlimeFlags & bit) != 0; }
  // The others: the share group's slimes of the same group but this one.
  // Without a scene or share object the tests over them pass.
  bool canFire();
  bool isGroupAttackDone();
  bool isGroupCleaned();

  bool isGuardEffective(const QelHitContact& guard) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool isTargetable() override;

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionAttackReady(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionAttackAfter(QEL_CO_PARAMS);
  bool coActionAttackEnd(QEL_CO_PARAMS);
  bool coActionClean(QEL_CO_PARAMS);
  bool coSubActionDir(QEL_CO_PARAMS);

  float mTimer = kStayFrames;
  cObjSeq mSeq;
  uint32_t mSlimeFlags = 0;

 private:
  // Every other slime of the group answers the test; true without a group.
  template <class Test>
  bool othersAll(Test test);
  void orient();
  void fire();
  // Each action but the cleaning one restarts the facing sub-action.
  template <class C>
  void act(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelCoArgs* args);
  void startDir();
};

class cGmkWork25Wall : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork25Wall)
 public:
  using SPtr = QelTSharedPointer<cGmkWork25Wall>;
  static constexpr uint32_t kWorkDef = 35;
  static constexpr int32_t kDrawLayer = 15;
  static constexpr uint32_t kBodyCategory = 0x10;
  static constexpr uint32_t kPurifySound = 0xEAAD6D5C;
  static constexpr float kWhitenFrames = 30.0f, kFadePerFrame = -0.05f, kFadeTo = 0.5f, kEndFrames = 60.0f;
  enum Shape : int32_t { kUpright = 0, kLying = 1 };

  struct QelCoArgscoActionLock : QelTask::QelCoArgs {};
  struct QelCoArgscoActionUnLock : QelTask::QelCoArgs {};
  struct QelCoArgscoActionDiePurification : QelTask::QelCoArgs {};

  cGmkWork25Wall() : cGmkWork25Wall(0, 0, 0, 0, 0) {}
  cGmkWork25Wall(int32_t shape, int32_t group, int32_t c, int32_t d, int32_t extra);
  ~cGmkWork25Wall() override;

  static cGmkWork25Wall* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // The shape's row of the track and body tables: shapes other than 0 and
  // 1 take row 0.
  int32_t shapeRow() const;
  int32_t group() const { return mCreateArgs[1]; }
  // Every slime of the group is clean, and there is one at least; true
  // without a scene or share object.
  bool isGroupCleaned();
  bool isSolid() const;

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionLock(QEL_CO_PARAMS);
  bool coActionUnLock(QEL_CO_PARAMS);
  bool coActionDiePurification(QEL_CO_PARAMS);

  cObjSeq mSeq;
  QelTWeakPointer<QelWorkBase> mEffects[2];
};
