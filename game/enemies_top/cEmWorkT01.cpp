/*
 * Drives the enemy through a cycle of wait, move and attack, in which each action starts the next
 * with changeAction, while coMain stays alive beside them to watch the tile underfoot. Group
 * members find each other through a work group kept in the scene's share parameters and take turns
 * by reading and writing each other's mIsAttackWait and mIsAttackEnd. The eaten action stands
 * outside the cycle: startActionEaten enters it, and it starts no further action.
 */
#include "game/enemies_top/cEmWorkT01.h"

#include <cmath>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEmWorkT01, cEmWork)
QEL_DEFINE_DTI(cEmWorkT01ShareParams, cSceneShareParams)

namespace {

constexpr int32_t kSortRect[4] = {0, 8, 16, 16};
constexpr float kSortKey = 2.0f;

const char* const kLabels[3] = {"EMH01_01", "EMH01_02", "EMH01_03"};
const char* const kPalettes[3][3] = {{"01_Wait", "01_Damage", "01_Critical"},
                                     {"02_Wait", "02_Damage", "02_Critical"},
                                     {"03_Wait", "03_Damage", "03_Critical"}};
constexpr float kGlideSpeeds[3] = {0.75f, 1.0f, 1.25f};
constexpr float kGlideTimes[4] = {64.0f, 84.0f, 102.0f, 128.0f};

// Variants other than 1 and 2 share row 0, so a creation value of 7 gets the first label and
// palettes and no index leaves the tables.
int32_t variantRow(int32_t variant) { return variant == 1 || variant == 2 ? variant : 0; }

// Whether the work's type chain holds the class of that name (false while
// no such class is registered).
bool isKindOf(QelObjectBase* work, const char* className) {
  const QelDTI* type = QelDTI::findByName(className);
  return type != nullptr && qelKindOf(work, type);
}

}  // namespace

// ---- the share parameters ----

cEmWorkT01ShareParams::~cEmWorkT01ShareParams() { mGroup.removeAll(); }

cEmWorkT01ShareParams* cEmWorkT01ShareParams::current(bool create) {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr) return nullptr;
  return dtiCast(scene->getShareParams(create ? &sDTI : nullptr, kShareKey));
}

// ---- construction ----

cEmWorkT01::cEmWorkT01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  const int32_t row = variantRow(a);
  cResourceDesc desc;
  desc.mOsbName = "Emh01_01.osb";
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh01_01.osp"));
  for (int i = 0; i < 3; ++i) desc.mPaletteLabels[i] = hashName(kPalettes[row][i]);
  desc.mBox[0] = 0;
  desc.mBox[1] = -1;
  desc.mBox[2] = 16;
  desc.mBox[3] = 14;
  desc.useContactBody();
  desc.mHitParamLabel = kLabels[row];
  desc.mCenterOffset = QelVec3(0.0f, 8.0f, 0.0f);
  setupResource(desc);
  createShadow(2);
  addBodyYSort(kSortRect, kSortKey);
  // The share object is made for whichever variant comes first, but only group members are added
  // to it. Later lookups pass false and accept null.
  cEmWorkT01ShareParams* share = cEmWorkT01ShareParams::current(true);
  if (share != nullptr && a == kGroup) share->mGroup.add(this);
  createZOR680MoveControl();
}

cEmWorkT01::~cEmWorkT01() = default;

QelWorkBase* cEmWorkT01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT01* work = new cEmWorkT01(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

const char* cEmWorkT01::getHitParamLabel() { return kLabels[variantRow(variant())]; }

void cEmWorkT01::startActionEaten(const QelVec3& target, const QelVec3& step) {
  changeAction(&cEmWorkT01::coActionEaten, "coActionEaten", new QelCoArgscoActionEaten(target, step));
}

// ---- behaviour ----

bool cEmWorkT01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The random part keeps enemies created together from moving in step: a randFloat of 0.5 gives
  // 25 frames.
  changeAction(&cEmWorkT01::coActionWait, "coActionWait", new QelCoArgsFrames(10.0f + 30.0f * randFloat()));
  for (;;) {
    // Checked here rather than in an action, so it applies during waiting, moving, attacking and
    // being eaten alike.
    if (isMapAttr10At(mObjController.mPosition)) {
      // Gone at once: no death, no drop.
      setKill(true);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT01::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  mSeq.play(hashName("Wait"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  changeAction(&cEmWorkT01::coActionMove, "coActionMove");
  QEL_CO_END();
}

bool cEmWorkT01::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Move"));
  if (cZOR680MoveControl* glide = cZOR680MoveControl::dtiCast(getMoveControl())) {
    const float speed = kGlideSpeeds[getRandom() % 3];
    const float time = kGlideTimes[getRandom() & 3];
    glide->setTarget(getMoveTarget(), speed, kGlideRate, kGlideRate, time, kArriveDist);
  }
  for (;;) {
    {
      // Without a move control the loop ends at once and the enemy attacks from where it stands.
      // Otherwise the glide runs until the control goes inactive, and its target is refreshed each
      // frame to follow a moving player or eater.
      cBaseWorkMoveControl* control = getMoveControl();
      if (control == nullptr || !control->mActive) break;
      if (cZOR680MoveControl* glide = cZOR680MoveControl::dtiCast(control)) glide->mTargetPos = getMoveTarget();
      const float vx = getTweenVelocity(QelObjController::kPosX);
      const float vy = getTweenVelocity(QelObjController::kPosY);
      // The animation keeps pace with the real speed: a velocity of (0.3, 0.4) is 0.5 pixels a
      // frame and plays Move at about 0.83 of its normal rate.
      if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = std::sqrt(vx * vx + vy * vy) / kMoveAnimeSpeed;
    }
    QEL_CO_YIELD();
  }
  // Back to the normal rate, so that Wait and Attack do not run at the last, slowed scale of the
  // glide.
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 1.0f;
  changeAction(&cEmWorkT01::coActionAttack, "coActionAttack");
  QEL_CO_END();
}

bool cEmWorkT01::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Wait"));
  if (variant() == kGroup) {
    // The group first gathers, each member holding its flag up until all have raised theirs. The
    // first one through lowers every flag, and the others then pass because their own is down.
    mIsAttackWait = 1;
    while (isGroupNotReady()) QEL_CO_YIELD();
    releaseGroupWait();
    mIsAttackEnd = 0;
    while (isPredecessorAttacking()) QEL_CO_YIELD();
    // Runs beside this action and lets the next member start 10 frames later, while this one is
    // still winding up. With third values 0, 1 and 2 the turns begin at about 0, 10 and 20 frames
    // and the shells leave at about 36, 46 and 56.
    startCoroutine(&cEmWorkT01::coSetAttackEndFlag, new QelCoArgsFrames(kAttackEndDelay), kActionPriority);
  }
  mCounterTime = kCounterWindow;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mSeq.play(hashName("Attack"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(6.0f));
  {
    QelVec3 centre;
    getCenterPos(centre);
    fireAimedShell(0, centre, kShellSpeed, 0, 1);
  }
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // Members stay in Wait until the last attack of the round is over; the first to notice clears
  // the end flags for all, which also frees the rest.
  if (variant() == kGroup) {
    mSeq.play(hashName("Wait"));
    while (isGroupAttackRunning()) QEL_CO_YIELD();
    clearGroupAttackEnd();
  }
  changeAction(&cEmWorkT01::coActionWait, "coActionWait", new QelCoArgsFrames(30.0f + 120.0f * randFloat()));
  QEL_CO_END();
}

bool cEmWorkT01::coSetAttackEndFlag(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsFrames);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  mIsAttackEnd = 1;
  QEL_CO_END();
}

bool cEmWorkT01::coActionEaten(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool arrived = false;);
  if (coFrame->resume == -1) {
    // Ended from outside before it arrived: the enemy is put on the point.
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    auto* a = dynamic_cast<QelCoArgscoActionEaten*>(coFrame->args.get());
    // arrived is set only by the stepping loop, so a finished walk is left where it ended. The
    // move delta is cleared so that no leftover step carries the enemy off the point.
    if (l != nullptr && a != nullptr && !l->arrived) {
      setPosition(a->target.x, a->target.y, mObjController.mPosition.z);
      mObjController.mMoveDelta = QelVec3();
    }
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionEaten);
  // The glide and its tweens must go first, or they would keep moving the enemy against the steps
  // below.
  releaseMoveControl();
  mObjController.stopMoveTweens();
  mSeq.play(hashName("Wait"));
  for (;;) {
    {
      QelVec3 p = mObjController.mPosition;
      p.x += A.step.x;
      p.y += A.step.y;
      setPosition(p.x, p.y, p.z);
      // Each axis is compared in its direction of travel, and both keep stepping until both are
      // done. From x 10 toward 17 by 3 the enemy passes 13 and 16 and ends at 19; the overshoot is
      // kept. A zero step is done only if the position is not above the target on that axis, so
      // the step must lead to the target on both.
      const bool xDone = A.step.x > 0.0f ? p.x >= A.target.x : A.target.x >= p.x;
      const bool yDone = A.step.y > 0.0f ? p.y >= A.target.y : A.target.y >= p.y;
      if (xDone && yDone) L.arrived = true;
    }
    if (L.arrived) QEL_CO_RETURN();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- targets ----

QelVec3 cEmWorkT01::getMoveTarget() {
  QelVec3 target;
  // Prey falls back to the player while no eater exists. The choice is made anew on each call, so
  // an eater that appears during a glide takes over as the target.
  if (variant() == kPrey && findNearestEater(target)) return target;
  getTargetPlayerPos(target, true);
  return target;
}

bool cEmWorkT01::findNearestEater(QelVec3& out) {
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (enemies == nullptr) return false;
  std::vector<cEmWork*> all;
  enemies->getEmWorkList(all);
  QelVec3 from;
  getCenterPos(from);
  bool found = false;
  float best = 0.0f;
  // found and best carry over from the first class to the second, so the result is the nearest of
  // both. A T06 at 40 beats a T05 at 50, but at equal distance the T05 found first stays.
  for (const char* name : {"cEmWorkT05", "cEmWorkT06"}) {
    for (cEmWork* work : all) {
      if (work == this || !isKindOf(work, name)) continue;
      QelVec3 c;
      work->getCenterPos(c);
      const float d = (c - from).length();
      if (!found || d < best) {
        found = true;
        best = d;
        out = c;
      }
    }
  }
  return found;
}

// ---- the group ----

template <class F>
void cEmWorkT01::forEachMember(F&& f) {
  // The enemy itself is skipped, so callers must handle their own flags separately. Without a
  // scene or share object nothing is visited, and a member then acts as if alone.
  cEmWorkT01ShareParams* share = cEmWorkT01ShareParams::current(false);
  if (share == nullptr) return;
  share->mGroup.forEach([&](QelWorkBase* w) {
    cEmWorkT01* member = dtiCast(w);
    if (member == nullptr || member == this || member->mCreateArgs[1] != mCreateArgs[1]) return;
    f(*member);
  });
}

bool cEmWorkT01::isGroupNotReady() {
  // A lowered flag of its own means another member has already released the group. Without this
  // test the enemy would see the lowered flags of the others as not ready and go on waiting.
  if (mIsAttackWait == 0) return false;
  bool notReady = false;
  forEachMember([&](cEmWorkT01& m) { notReady = notReady || m.mIsAttackWait == 0; });
  return notReady;
}

void cEmWorkT01::releaseGroupWait() {
  mIsAttackWait = 0;
  forEachMember([](cEmWorkT01& m) { m.mIsAttackWait = 0; });
}

bool cEmWorkT01::isPredecessorAttacking() {
  cEmWorkT01* predecessor = nullptr;
  forEachMember([&](cEmWorkT01& m) {
    // Picks the highest third value below its own: for 3 among 0, 1 and 2 that is 2. The lowest
    // member finds none and goes first, and members with equal values do not wait for each other.
    // The search is repeated each frame, so a member that leaves the group no longer holds up the
    // next.
    if (m.mCreateArgs[2] >= mCreateArgs[2]) return;
    if (predecessor == nullptr || m.mCreateArgs[2] > predecessor->mCreateArgs[2]) predecessor = &m;
  });
  return predecessor != nullptr && predecessor->mIsAttackEnd == 0;
}

bool cEmWorkT01::isGroupAttackRunning() {
  // An end flag already cleared means another member has closed the round. In the loop, a member
  // with its wait flag up has come round to the next gathering and does not count as attacking.
  if (mIsAttackEnd == 0) return false;
  bool running = false;
  forEachMember([&](cEmWorkT01& m) { running = running || (m.mIsAttackWait == 0 && m.mIsAttackEnd == 0); });
  return running;
}

void cEmWorkT01::clearGroupAttackEnd() {
  mIsAttackEnd = 0;
  forEachMember([](cEmWorkT01& m) { m.mIsAttackEnd = 0; });
}
