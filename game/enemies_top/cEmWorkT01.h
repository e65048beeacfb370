#pragma once
// Top-view enemy T01: a small enemy that glides toward a target with an
// accelerating and decelerating glide, stops, opens its counter window,
// plays its attack and fires one aimed shell, then idles and moves again.
// Its first creation value picks the variant: 1 joins the scene's T01 group
// (members with the same second value wait for each other and attack one
// after another by their third value), 2 glides toward the nearest T05 or
// T06, which may eat it, and any other value glides toward the nearest
// player. It is removed at once, without death or drop, on a class-10 tile.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"

class cEmWorkT01 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT01)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT01>;

  enum Variant : int32_t { kAlone = 0, kGroup = 1, kPrey = 2 };
  static constexpr uint32_t kWorkDef = 0x101;
  // The glide: accelerating and decelerating by 0.01 a frame, easing off
  // within 16 pixels of the target.
  static constexpr float kGlideRate = 0.01f;
  static constexpr float kArriveDist = 16.0f;
  // The Move animation runs at the glide speed over this.
  static constexpr float kMoveAnimeSpeed = 0.6f;
  static constexpr float kCounterWindow = 90.0f;
  static constexpr float kShellSpeed = 3.0f;
  static constexpr float kAttackEndDelay = 10.0f;

  struct QelCoArgsFrames : QelTask::QelCoArgs {
    explicit QelCoArgsFrames(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgscoActionEaten : QelTask::QelCoArgs {
    QelCoArgscoActionEaten(const QelVec3& target, const QelVec3& step) : target(target), step(step) {}
    QelVec3 target;
    QelVec3 step;
  };

  cEmWorkT01() : cEmWorkT01(0, 0, 0, 0, 0) {}
  cEmWorkT01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT01() override;

  static cEmWorkT01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;

  // An eater (T05, T06) takes the enemy: it steps toward the point by the
  // step every frame until it is there.
  void startActionEaten(const QelVec3& target, const QelVec3& step);

  bool coActionWait(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coSetAttackEndFlag(QEL_CO_PARAMS);
  bool coActionEaten(QEL_CO_PARAMS);

  // The point the glide heads for.
  QelVec3 getMoveTarget();
  // The centre of the nearest T05 or T06; false when there is none.
  bool findNearestEater(QelVec3& out);

  // Group questions and clearings (variant 1).
  bool isGroupNotReady();
  void releaseGroupWait();
  bool isPredecessorAttacking();
  bool isGroupAttackRunning();
  void clearGroupAttackEnd();

  int32_t variant() const { return mCreateArgs[0]; }

  uint8_t mIsAttackWait = 0;
  uint8_t mIsAttackEnd = 0;
  uint8_t mIsPreyTaken = 0;

 private:
  // The other members of this enemy's group (same second value), in group order.
  template <class F>
  void forEachMember(F&& f);
};

// The scene's group of T01 group members.
class cEmWorkT01ShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cEmWorkT01ShareParams)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT01ShareParams>;
  static constexpr int32_t kShareKey = 0x101;

  ~cEmWorkT01ShareParams() override;
  static cEmWorkT01ShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The current scene's, made on first use with `create`; null without a scene.
  static cEmWorkT01ShareParams* current(bool create);

  cWorkGroup mGroup;
};
