/*
 * Runs groups of slimes that attack in step, and the barrier that holds until its group is clean.
 * There is no central controller: a slime enters itself in the scene's shared group when built,
 * publishes its progress as flag bits, and reads the bits of its fellows each frame to decide
 * whether it may go on. Its actions hand over in a ring of waiting, warning, firing, recovering
 * and waiting for the others, and a cleaning hit leads out of that ring for good. The barrier
 * writes nothing to the slimes; it polls the same bits and then dissolves. Positions are fitted to
 * the terrain in coInitialize, since the constructors run before the set position is known.
 */
#include "game/gimmicks/cGmkWork25.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork00.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cGmkWork25ShareParams, cSceneShareParams)
QEL_DEFINE_DTI(cGmkWork25Slime, cGmkWork)
QEL_DEFINE_DTI(cGmkWork25Wall, cGmkWork)

namespace {

// Slimes and barriers load their tracks from this same package.
constexpr const char* kPackage = "Set25_01.osb";
constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
constexpr uint32_t kOrdinaryKind = 0;
// Works keep a pointer to this record, not a copy of it, so it needs static storage. The barrier
// uses it as well, so a change made for the slime's touch changes the barrier's too.
const HitAttackData kSlimeAttack{0, 0, 1.0f, 0, 0, 0};

// The terrain box of each orientation: x, y, width, height, ignored bits.
constexpr int32_t kSlimeBoxes[4][5] = {{0, 0, 16, -24, 0}, {0, 0, 16, 24, 0}, {12, -8, 24, 16, 0}, {-12, -8, -24, 16, 0}};
// Probes of the snaps: 48 pixels and one tile back.
constexpr uint32_t kSnapTiles = 3, kSnapBackTiles = 1;
// The sideways probes count in single steps and the vertical ones in tiles; 48 steps and 3 tiles
// are the same reach.
constexpr int32_t kSnapSteps = 48;

// What differs between the barrier shapes. The effect offset is half of the body's long side, so
// the two death effects sit at its ends: 80 / 2 = 40 for the upright one, 96 / 2 = 48 for the
// lying one.
struct WallRow {
  const char* idle;
  const char* vanish;
  QelObjAdjust::Box body;
  float effectOffset;
};
// Indexed by shapeRow(), so the order must follow the Shape values: upright first, lying second.
const WallRow kWallRows[2] = {{"Barrier", "Barrier_Extinction", {0, 0, 16, 80}, 40.0f},
                              {"Barrier_side", "Barrier_side_Extinction", {0, 0, 96, 16}, 48.0f}};

// Set data with a barrier shape of its own: said once, as every barrier
// of that data would say it again.
void reportUnknownShape(int32_t shape) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "cGmkWork25Wall: shape %d has no row of its own; it takes shape 0's\n", shape);
}

// Plays a sound nobody holds on to: the handle is local and dropped on return, so the caller has
// no means to stop the sound later.
void playLoose(cWork& w, uint32_t label) {
  cWork::SoundSPtr sound;
  w.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// Builds the sprite's local matrix anew from identity, so nothing of an earlier turn remains. A
// caller that needs an offset must pass it on each call, as the right-wall case does every frame.
// Without a loaded sequence nothing happens.
void turnSprite(cObjSeq& seq, float degrees, const QelVec3& offset = QelVec3()) {
  QelObjSeq* s = seq.get();
  if (s == nullptr) return;
  s->mParams.mLocalMatrix.setIdentity();
  if (degrees != 0.0f) s->mParams.mLocalMatrix.rotateZ(degrees * kDegrees);
  if (offset.x != 0.0f || offset.y != 0.0f) s->mParams.mLocalMatrix.setTranslation(offset);
}

// The snap of one axis: position and base position take the coordinate.
void snapAxis(cActWork& w, int32_t axis, float value) {
  QelVec3 p = w.mObjController.mPosition;
  (axis == 0 ? p.x : p.y) = value;
  w.setPosition(p.x, p.y, p.z);
}

}  // namespace

// ---- The share object ----

cGmkWork25ShareParams::~cGmkWork25ShareParams() { mGroup.removeAll(); }

cGmkWork25ShareParams* cGmkWork25ShareParams::current() {
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? dtiCast(scene->getShareParams(&sDTI, kShareKey)) : nullptr;
}

// Passing no type makes this a pure lookup, where current() passes its own so that the scene can
// make the object. The tests over the group use this one, so that asking a question never creates
// the share object.
cGmkWork25ShareParams* cGmkWork25ShareParams::find() {
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? dtiCast(scene->getShareParams(nullptr, kShareKey)) : nullptr;
}

// Appends to the list without clearing it and skips members of other classes. The pointers are raw
// and hold nothing alive: use them at once and don't keep them across a yield.
void cWorkGroup::getSlimeList(std::vector<cGmkWork25Slime*>& out) {
  forEach([&](QelWorkBase* work) {
    if (cGmkWork25Slime* slime = cGmkWork25Slime::dtiCast(work)) out.push_back(slime);
  });
}

// ---- The slime ----

cGmkWork25Slime::cGmkWork25Slime(int32_t orientation, int32_t group, int32_t c, int32_t d, int32_t extra)
    : cGmkWork(orientation, group, c, d, extra) {
  setWorkDef(kWorkDef);
  setDirection(kDirRight);
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  mHitParams->mAttackData = &kSlimeAttack;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = &kOrdinaryKind;
  mHitParams->mDefenceKindCount = 1;
  setLinkFlipScale(true);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x);
  mSeq.loadWithHitParams(kPackage, this, kDrawLayer, true);
  mSeq.play(hashName("Stay"));
  // Joining here, before any action runs, lets the others count this slime from the start; until
  // it has warned or been cleaned it holds back their fire.
  if (cGmkWork25ShareParams* share = cGmkWork25ShareParams::current()) share->mGroup.add(this);
}

cGmkWork25Slime::~cGmkWork25Slime() = default;

// The set's byte parameter becomes the orientation and the first integer the group; the kind is
// ignored. The position arrives only after construction, so the constructor can't probe the
// terrain.
QelWorkBase* cGmkWork25Slime::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                            int32_t c, uint32_t setName) {
  cGmkWork25Slime* work = new cGmkWork25Slime(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Looks the group up afresh on each call and stops at the first slime that fails the test. This
// slime is left out, so callers check their own bits first, and a slime alone in its group passes
// at once.
template <class Test>
bool cGmkWork25Slime::othersAll(Test test) {
  cGmkWork25ShareParams* share = cGmkWork25ShareParams::find();
  if (share == nullptr) return true;
  std::vector<cGmkWork25Slime*> slimes;
  share->mGroup.getSlimeList(slimes);
  for (cGmkWork25Slime* other : slimes)
    if (other != this && other->group() == group() && !test(*other)) return false;
  return true;
}

// The gate that keeps the shots in step. Cleaned slimes count as ready, since they will never warn
// again and would otherwise block the rest for good.
bool cGmkWork25Slime::canFire() {
  if (!has(kWarned)) return false;
  if (has(kCleaned)) return true;
  return othersAll([](const cGmkWork25Slime& o) { return o.has(kCleaned) || o.has(kWarned); });
}

// The gate at the end of the cycle, built like canFire() but on the bit for a finished shot.
bool cGmkWork25Slime::isGroupAttackDone() {
  if (!has(kShotDone)) return false;
  if (has(kCleaned)) return true;
  return othersAll([](const cGmkWork25Slime& o) { return o.has(kCleaned) || o.has(kShotDone); });
}

// Leaves out this slime's own state, so it is meaningful only once the caller has set its own
// kCleaned, as coActionClean does.
bool cGmkWork25Slime::isGroupCleaned() {
  return othersAll([](const cGmkWork25Slime& o) { return o.has(kCleaned); });
}

// A contact without an attacker or an attack record counts as guarded; only a record of group G or
// H gets through to onDamageApplied().
bool cGmkWork25Slime::isGuardEffective(const QelHitContact& guard) {
  cHitWork* attacker = getContactOpponentWork(guard);
  if (attacker == nullptr) return true;
  const HitAttackData* record = getContactOpponentRect(guard);
  return record == nullptr || !(isAttackGroupG(record->mAttackType) || isAttackGroupH(record->mAttackType));
}

// Only latches the hit. The running action sees the bit on its next pass and changes to cleaning
// itself, so each action that loops has to test it. Contacts that are not fresh are ignored.
bool cGmkWork25Slime::onDamageApplied(const QelHitContact&, uint8_t fresh, cHitResultData& result) {
  if (fresh != 0 && (isAttackGroupG(result.mAttack.mAttackType) || isAttackGroupH(result.mAttack.mAttackType)))
    mSlimeFlags |= kCleanHit;
  return false;
}

bool cGmkWork25Slime::isTargetable() { return !has(kCleaned) && !isUntargetable(); }

// Turns the sprite to its surface and pulls the slime onto it. A snap only ever moves toward the
// surface: a floor slime at y 100 with ground at 90 drops to 90, but ground found at 105 leaves it
// where it is.
void cGmkWork25Slime::orient() {
  const QelVec3 at = mObjController.mPosition;
  QelAdjustControlGetDataResult r;
  switch (orientation()) {
    case kCeiling: {
      turnSprite(mSeq, 180.0f, QelVec3(0, 1, 0));
      const float y = QelAdjustControl::getDataSpanY(mAdjustControl.get(), at, kSnapBackTiles, kSnapTiles, false, 0, r);
      if (r.mHit && y > at.y) snapAxis(*this, 1, y);
      break;
    }
    case kFloor: {
      const float y = QelAdjustControl::getDataRayY(mAdjustControl.get(), at, kSnapTiles, kSnapBackTiles, false, 0, r);
      if (r.mHit && y < at.y) snapAxis(*this, 1, y);
      break;
    }
    case kWallLeft: {
      turnSprite(mSeq, 270.0f);
      const float x = QelAdjustControl::getDataRayX(at, 0, -1.0f, kSnapSteps, r);
      if (r.mHit && x < at.x) snapAxis(*this, 0, x);
      break;
    }
    case kWallRight: {
      turnSprite(mSeq, 90.0f, QelVec3(1, 0, 0));
      const float x = QelAdjustControl::getDataRayX(at, 0, 1.0f, kSnapSteps, r);
      if (r.mHit && x > at.x) snapAxis(*this, 0, x);
      break;
    }
    // Leaving here also keeps an orientation above 3 from indexing past the four rows of
    // kSlimeBoxes below.
    default:
      // Unturned and unsnapped, with the default terrain box.
      return;
  }
  setAdjustBox(kSlimeBoxes[orientation()]);
}

bool cGmkWork25Slime::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  orient();
  if (cScene* scene = ::getCurrentScene())
    if (cDispSortManager* sort = scene->getDispSortManager(); sort != nullptr && mSeq.get() != nullptr)
      sort->registObjSeqYSort(this, mSeq.get(), 0.0f, kSortLayer);
  QEL_CO_END();
}

// Only starts the first action; the actions then replace one another, and the empty loop keeps the
// main coroutine from ending.
bool cGmkWork25Slime::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  act(&cGmkWork25Slime::coActionStay, "coActionStay", new QelCoArgscoActionStay);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cGmkWork25Slime::startDir() {
  startCoroutine(&cGmkWork25Slime::coSubActionDir, new QelCoArgscoSubActionDir, kActionPriority);
}

template <class C>
void cGmkWork25Slime::act(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelCoArgs* args) {
  changeAction(action, name, args);
}

bool cGmkWork25Slime::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionStay);
  startDir();
  mSeq.play(hashName("Stay"));
  mTimer = kStayFrames;
  for (;;) {
    // While the camera moves between rooms the wait starts over, so the full 120 frames run after
    // the move has ended.
    if (cScene* scene = ::getCurrentScene(); scene != nullptr && scene->getCamera() != nullptr &&
                                             scene->getCamera()->mRoomMove)
      mTimer = kStayFrames;
    // Tested before the timer, so a slime hit on the very frame its wait runs out is cleaned and
    // does not begin a warning.
    if (has(kCleanHit)) {
      act(&cGmkWork25Slime::coActionClean, "coActionClean", new QelCoArgscoActionClean);
      QEL_CO_RETURN();
    }
    mTimer -= getDeltaTime();
    if (mTimer <= 0.0f) {
      // Drops last cycle's bit, so that the bit set in the next action stands for the new warning.
      mSlimeFlags &= ~kWarned;
      act(&cGmkWork25Slime::coActionAttackReady, "coActionAttackReady", new QelCoArgscoActionAttackReady);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork25Slime::coActionAttackReady(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionAttackReady);
  startDir();
  mSeq.play(hashName("Attack_omen"));
  mTimer = kWarnFrames;
  // Set as the warning begins, not when it ends: a slime whose 30 frames are over waits only until
  // the others have started theirs.
  mSlimeFlags |= kWarned;
  for (;;) {
    if (has(kCleanHit)) {
      act(&cGmkWork25Slime::coActionClean, "coActionClean", new QelCoArgscoActionClean);
      QEL_CO_RETURN();
    }
    mTimer -= getDeltaTime();
    if (mTimer <= 0.0f) {
      act(&cGmkWork25Slime::coActionAttack, "coActionAttack", new QelCoArgscoActionAttack);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The shell leaves from the sprite's "ShellPos" node, or from the slime's own position when the
// node isn't found. The aim is taken from that same point, so the shell's path runs from the
// muzzle to the target.
void cGmkWork25Slime::fire() {
  QelVec3 muzzle = mObjController.mPosition;
  if (!mSeq.getNodePos(hashName("ShellPos"), &muzzle)) muzzle = mObjController.mPosition;
  cEshWork00::cCreateInfo info;
  cEshWork00::setDefaultParam(info);
  info.mOwner = this;
  info.mPos = muzzle;
  info.mSpeed = kShellSpeed;
  info.mAngle = getAngleToTarget(muzzle);
  info.mHitSetting = &cEshWork00::kSideHitSetting;
  playLoose(*this, kShotSound);
  cEshWork00::create(info);
}

bool cGmkWork25Slime::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionAttack);
  startDir();
  for (;;) {
    if (has(kCleanHit)) {
      act(&cGmkWork25Slime::coActionClean, "coActionClean", new QelCoArgscoActionClean);
      QEL_CO_RETURN();
    }
    if (canFire()) break;
    QEL_CO_YIELD();
  }
  // Must be cleared before the recovery, or the bit left from the last cycle would let the others'
  // end gate pass before this shot is done.
  mSlimeFlags &= ~kShotDone;
  mSeq.play(hashName("Attack_on"));
  {
    cGameManager* game = getGameManager();
    // Without a game manager there is no room to compare and the slime fires. In another room than
    // the current one it skips only the shell and still runs through the later actions, so the
    // group stays in step.
    bool inRoom = game == nullptr;
    if (!inRoom) {
      QelVec3 room;
      game->getRoomPos(room);
      inRoom = game->getRoomId(room) == game->getRoomId(mObjController.mPosition);
    }
    if (inRoom) fire();
  }
  act(&cGmkWork25Slime::coActionAttackAfter, "coActionAttackAfter", new QelCoArgscoActionAttackAfter);
  QEL_CO_END();
}

bool cGmkWork25Slime::coActionAttackAfter(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionAttackAfter);
  startDir();
  mTimer = kAfterFrames;
  for (;;) {
    if (has(kCleanHit)) {
      act(&cGmkWork25Slime::coActionClean, "coActionClean", new QelCoArgscoActionClean);
      QEL_CO_RETURN();
    }
    mTimer -= getDeltaTime();
    if (mTimer <= 0.0f) {
      act(&cGmkWork25Slime::coActionAttackEnd, "coActionAttackEnd", new QelCoArgscoActionAttackEnd);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork25Slime::coActionAttackEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionAttackEnd);
  startDir();
  // Set whether or not a shell was fired, and kept through the next wait and warning. A slower
  // slime that looks later therefore still sees it, even after this one has gone back to waiting.
  mSlimeFlags |= kShotDone;
  for (;;) {
    if (has(kCleanHit)) {
      act(&cGmkWork25Slime::coActionClean, "coActionClean", new QelCoArgscoActionClean);
      QEL_CO_RETURN();
    }
    if (isGroupAttackDone()) {
      act(&cGmkWork25Slime::coActionStay, "coActionStay", new QelCoArgscoActionStay);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The way out of the cycle: no other action follows. Nothing here clears kCleaned again, so the
// wait for the group can't be undone by a slime that was already counted.
bool cGmkWork25Slime::coActionClean(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionClean);
  // Goes first, so that a cleaned slime takes and deals no hits during what may be a long wait for
  // the others.
  mHitFlags &= ~kHitEnable;
  mSlimeFlags |= kCleaned;
  playLoose(*this, kCleanedSound);
  mSeq.play(hashName("Die"));
  while (!isGroupCleaned()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(coActionDiePurification, new cActWork::QelCoArgscoActionDiePurification);
  QEL_CO_END();
}

// Faces the target anew each frame. The ceiling sprite is turned by 180 degrees, which swaps its
// sides, so its comparison is the reverse of the floor's: with the target 40 to the right, a floor
// slime gets kDirLeft and a ceiling slime kDirRight.
bool cGmkWork25Slime::coSubActionDir(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoSubActionDir);
  for (;;) {
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      const QelVec3& at = mObjController.mPosition;
      switch (orientation()) {
        case kCeiling: setDirection(target.x < at.x ? kDirLeft : kDirRight); break;
        case kFloor: setDirection(target.x >= at.x ? kDirLeft : kDirRight); break;
        // On walls the direction follows the target's height, and the angle has to change together
        // with it: 90 and 270 degrees differ by the half turn that keeps the sprite's base on the
        // wall when it flips.
        case kWallLeft:
          setDirection(target.y < at.y ? kDirLeft : kDirRight);
          turnSprite(mSeq, target.y < at.y ? 90.0f : 270.0f);
          break;
        case kWallRight:
          setDirection(target.y >= at.y ? kDirLeft : kDirRight);
          turnSprite(mSeq, target.y >= at.y ? 270.0f : 90.0f, QelVec3(1, 0, 0));
          break;
        default: break;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- The barrier ----

cGmkWork25Wall::cGmkWork25Wall(int32_t shape, int32_t group, int32_t c, int32_t d, int32_t extra)
    : cGmkWork(shape, group, c, d, extra) {
  setWorkDef(kWorkDef);
  setDirection(kDirRight);
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  mHitParams->mAttackData = &kSlimeAttack;
  mHitParams->mAttackDataCount = 1;
  // Any other shape is reported and then handled as upright by shapeRow(), so the table lookups
  // stay within two rows.
  if (shape != kUpright && shape != kLying) reportUnknownShape(shape);
  const WallRow& row = kWallRows[shapeRow()];
  mSeq.loadWithHitParams(kPackage, this, kDrawLayer, true);
  mSeq.play(hashName(row.idle));
  // Without terrain control the barrier gets no body; it still shows and still waits for its
  // slimes, but isSolid() is false.
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, row.body, kBodyCategory, mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
}

cGmkWork25Wall::~cGmkWork25Wall() = default;

QelWorkBase* cGmkWork25Wall::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                           int32_t c, uint32_t setName) {
  cGmkWork25Wall* work = new cGmkWork25Wall(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

int32_t cGmkWork25Wall::shapeRow() const { return mCreateArgs[0] == kLying ? kLying : kUpright; }

bool cGmkWork25Wall::isSolid() const {
  const QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

// The count keeps a barrier shut when the share object exists but holds no slime of its group:
// with slimes of group 1 only, a barrier of group 2 counts 0 and stays.
bool cGmkWork25Wall::isGroupCleaned() {
  cGmkWork25ShareParams* share = cGmkWork25ShareParams::find();
  if (share == nullptr) return true;
  std::vector<cGmkWork25Slime*> slimes;
  share->mGroup.getSlimeList(slimes);
  int32_t count = 0;
  for (cGmkWork25Slime* slime : slimes) {
    if (slime->group() != group()) continue;
    if (!slime->has(cGmkWork25Slime::kCleaned)) return false;
    ++count;
  }
  return count > 0;
}

// Rests the barrier against the terrain by half its length, as its position is its middle. With
// ground at 100 an upright one belongs at 140: placed at 150 it comes down to 140, placed at 130
// it is left alone. The lying one does the same toward the left with 48.
bool cGmkWork25Wall::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    const QelVec3 at = mObjController.mPosition;
    QelAdjustControlGetDataResult r;
    if (shapeRow() == kUpright) {
      turnSprite(mSeq, 270.0f);
      const float contact = QelAdjustControl::getDataRayY(mAdjustControl.get(), at, 6, 1, true, 0, r);
      const float y = contact + 40.0f;
      if (r.mHit && at.y > y) snapAxis(*this, 1, y);
    } else {
      const float contact =
          QelAdjustControl::getDataSpanX(mAdjustControl.get(), at.x, -1.0f, 96, at.y, at.y + 1.0f, 0, r);
      const float x = contact + 48.0f;
      if (r.mHit && at.x > x) snapAxis(*this, 0, x);
    }
  }
  QEL_CO_END();
}

bool cGmkWork25Wall::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGmkWork25Wall::coActionLock, "coActionLock", new QelCoArgscoActionLock);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork25Wall::coActionLock(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionLock);
  while (!isGroupCleaned()) QEL_CO_YIELD();
  changeAction(&cGmkWork25Wall::coActionUnLock, "coActionUnLock", new QelCoArgscoActionUnLock);
  QEL_CO_END();
}

// Hits and the solid body go before the dissolve starts, so the way is open while the barrier is
// still fading.
bool cGmkWork25Wall::coActionUnLock(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionUnLock);
  mHitFlags &= ~kHitEnable;
  mSeq.play(hashName(kWallRows[shapeRow()].vanish));
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
  QEL_CO_CALL_ARGS(coActionDiePurification, new QelCoArgscoActionDiePurification);
  QEL_CO_END();
}

// Runs in stages: two effects and a whitening over 30 frames, a fade to half alpha, then 60 frames
// for the effects to finish before the barrier is removed. The elapsed time is a coroutine local
// because it must survive the yields; it is set back to 0 before its second use.
bool cGmkWork25Wall::coActionDiePurification(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionDiePurification);
  onPurifyStart();
  for (int32_t i = 0; i < 2; ++i) {
    const float offset = (i == 0 ? -1.0f : 1.0f) * kWallRows[shapeRow()].effectOffset;
    cEffWork00::cCreateInfo info;
    info.mMaster = this;
    info.mFile = "Battle.osb";
    info.mTrack = hashName("Purify_S");
    info.mContext = static_cast<int32_t>(getContextWord());
    info.mPosition = mObjController.mPosition;
    (shapeRow() == kUpright ? info.mPosition.y : info.mPosition.x) += offset;
    // A looping effect doesn't end by itself, which is why the links are kept and both closing
    // steps below are needed.
    info.mLoop = true;
    info.mFollowMaster = false;
    mEffects[i] = cEffWork00::create(info);
  }
  playLoose(*this, kPurifySound);
  L.elapsed = 0.0f;
  for (;;) {
    L.elapsed += getDeltaTime();
    // Capped at full white: after 15 frames the added colour is 0.5, and a long last frame can't
    // push it past 1.
    for (int32_t c = 0; c < 3; ++c) mObjController.mAddColor[c] = std::min(1.0f, L.elapsed / kWhitenFrames);
    if (L.elapsed >= kWhitenFrames) break;
    QEL_CO_YIELD();
  }
  onPurifyEnd();
  // From full alpha, 0.05 a frame reaches the awaited 0.5 in about ten frames. The tween has no
  // end of its own and goes on fading during the closing wait.
  setTweenVelocity(QelObjController::kColorA, kFadePerFrame, QelObjController::kForever);
  while (getWorldColor()[3] > kFadeTo) QEL_CO_YIELD();
  for (QelTWeakPointer<QelWorkBase>& link : mEffects)
    if (cEffWork00* effect = cEffWork00::dtiCast(link.get())) effect->endSeq();
  L.elapsed = 0.0f;
  for (;;) {
    L.elapsed += getDeltaTime();
    if (L.elapsed >= kEndFrames) break;
    QEL_CO_YIELD();
  }
  // The links are weak: an effect that has already gone casts to null and is skipped.
  for (QelTWeakPointer<QelWorkBase>& link : mEffects)
    if (cEffWork00* effect = cEffWork00::dtiCast(link.get())) effect->requestEnd();
  setKill(true);
  QEL_CO_END();
}
