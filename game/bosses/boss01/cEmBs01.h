#pragma once
// The first boss's spider: a small top-view enemy that stalks the player
// with an accelerating glide and, after a 90-frame counter window, fires
// one aimed shell. Dropped by the boss onto a strand of its web, it first
// walks to the strand's middle, leaps to its landing point near the screen
// edge (unhittable until it lands) and waits there for the boss's order to
// fire; from then on, and from the start when placed from set data, it
// runs the free cycle wait, move, attack. A dropped spider removes itself
// once the boss is defeated.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cWork;

class cEmBs01 : public cEmWork {
  QEL_DECLARE_DTI(cEmBs01)
 public:
  using SPtr = QelTSharedPointer<cEmBs01>;
  static constexpr uint32_t kWorkDef = 513;
  static constexpr int32_t kLayer = 6;
  static constexpr const char* kPackage = "Bs01_02.osb";
  // The walk along the strand and the leap's speed; no leap is shorter.
  static constexpr float kWalkSpeed = 1.6f, kMinLeapFrames = 30.0f;
  static constexpr float kShellSpeed = 3.0f;
  static constexpr float kCounterWindow = 90.0f, kFreeWait = 30.0f;

  // What the boss fills in to drop a spider.
  struct cCreateInfo {
    cWork* owner = nullptr;
    QelVec3 end0;
    QelVec3 end1;
    QelVec3 landing;
    int32_t nameValue = 0;
    uint8_t bossDropped = 1;
  };

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionWait(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgscoActionYarnAppearance : QelTask::QelCoArgs {};
  struct QelCoArgscoActionMove : QelTask::QelCoArgs {};
  struct QelCoArgscoActionAttack : QelTask::QelCoArgs {};
  struct QelCoArgscoAttackShellShot : QelTask::QelCoArgs {};

  cEmBs01() : cEmBs01(0, 0, 0, 0, 0) {}
  cEmBs01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmBs01() override;

  static cEmBs01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A spider at the block's first end point under the current scene's
  // layer 6; null when there is no current scene (it would never run).
  static cEmBs01* create(const cCreateInfo& info);
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // The leap to a landing point `distance` away: at 1.6 per frame, but
  // never under 30 frames (a spider already on its point takes 30), and
  // the speed that covers the distance in that time.
  static float leapFrames(float distance);
  static float leapSpeed(float distance);

  const char* getHitParamLabel() override { return "BS01_02"; }
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;

  bool coActionYarnAppearance(QEL_CO_PARAMS);
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coAttackShellShot(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mOwner;
  QelVec3 mEnd0;
  QelVec3 mEnd1;
  QelVec3 mLanding;
  uint8_t mBossDropped = 0;
  // Set by the boss: the landed spider fires.
  uint8_t mFireOrder = 0;

 private:
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args = nullptr);
  void playTrack(const char* name);
};
