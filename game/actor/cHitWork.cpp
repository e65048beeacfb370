/*
 * Runs the per-frame side of a work that can hit and be hit. A coroutine begins each pass by
 * emptying the rectangle sets, registering them with the hit engine and running the terrain
 * adjustment and the timers. The engine later answers through onHitResults, which resolves the
 * contacts. Hit points live in an optional character hit control, so their accessors have an
 * answer for its absence. The rest forwards terrain questions to the adjust control.
 */
#include "game/actor/cHitWork.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/kvr/QelKVREngineTypes.h"
#include "engine/core/math/QelSaturate.h"
#include "engine/core/kvr/QelKVRSharedPointer.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/hit/QelSHitEng.h"
#include "game/actor/cHitParamTable.h"
#include "game/actor/cKVRNodeOps.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cHitWork, cWork)

namespace {

// Called with untyped values: the first argument must hold the type declared in hitWorkMembers,
// since it is read through a plain cast.
void setHitEnableMethod(void* object, void*, QelKVRValue* args) {
  if (object && args) static_cast<cHitWork*>(object)->setHitEnable(*static_cast<uint8_t*>(kvrValueAddress(*args)));
}
void setHitGroupMethod(void* object, void*, QelKVRValue* args) {
  if (object && args) static_cast<cHitWork*>(object)->setHitGroup(*static_cast<uint32_t*>(kvrValueAddress(*args)));
}
void hitWorkMembers(QelKVRTypeInfo& t) {
  t.declareMethod("void", "setHitEnable", "bool bHitEnable", false, setHitEnableMethod);
  t.declareMethod("void", "setHitGroup", "uint32 hitGroup", false, setHitGroupMethod);
}

QelTKVRTypeInfoImpl<cKVRNodeOps<cHitWork>> gHitWork(&cWork::kvrType(), "cHitWork",
                                                    hitWorkMembers);
QelTKVRSharedPointerType<cHitWork> gHitWorkSPtr("cHitWork::SPtr");

// The rotation and scale of the node's local matrix applied to an offset.
QelVec3 rotateScale(const QelMatrix& m, const QelVec3& v) {
  // The translation elements are left out because the callers add the work's position themselves.
  const float* e = m.values();
  return {v.x * e[0] + v.y * e[4] + v.z * e[8], v.x * e[1] + v.y * e[5] + v.z * e[9],
          v.x * e[2] + v.y * e[6] + v.z * e[10]};
}

// hit points := amount + hit points, 0 when negative, else at most the maximum.
int32_t addClamped(cHitControlChara& c, int32_t amount) {
  // Summed in 64 bits so that extreme amounts cannot overflow. With 30 points of 100, adding 90
  // gives 120, cut to 100, and adding -50 gives -20, raised to 0.
  const int64_t hp = static_cast<int64_t>(amount) + c.mHp;
  c.mHp = hp < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(hp, c.mHpMax));
  return c.mHp;
}

}  // namespace

// The hit set names this work as its owner, and onHitResults depends on that to find the work
// again. The terrain box starts as a default one; setTerrainHitBox or setAdjustBox gives it a
// size.
cHitWork::cHitWork(int32_t a, int32_t b, int32_t c, int32_t d)
    : cWork(a, b, c, d), mHitParams(new cHitParams(this)), mVisible(QelObjParams::mVisible) {
  mHitParams->mCallback = &cHitWork::onHitResults;
  startCoroutine(&cHitWork::postProc, nullptr, kPostProcPriority);
  mAdjustControl = new QelAdjustControl;
  mAdjustControl->init(this, &mObjController, QelAdjustHitBox(), QelAdjustControl::kFly);
  // Captures nothing and finds the work through the control at call time, so a control without a
  // work is simply ignored.
  mAdjustControl->mOnLand = [](QelAdjustControl* control, const QelAdjustControlResult& result) {
    cHitWork* work = control->mWork != nullptr ? dtiCast(control->mWork) : nullptr;
    if (work != nullptr) work->onTerrainResult(result.groundCode);
  };
  // Falling and rising are capped at 8 pixels a frame.
  setMoveLimitY(kMaxVerticalStep);
  mAdjustControl->mMaxCorrection = kMaxCorrection;
  mAdjustControl->mStepHeight = kStepHeight;
}

cHitWork::~cHitWork() {
  if (mAdjustControl) mAdjustControl->release();
  mGuardOnly.clear();
  mLastHit = cHitLastHit();
  mAdjustControl = nullptr;
  mHitControl = nullptr;
  mHitEntries.clear();
  mSubmitted.clear();
  mHitParams = nullptr;
}

const QelKVRTypeInfo* cHitWork::getKVRTypeInfo() const { return &gHitWork; }
const QelKVRTypeInfo& cHitWork::kvrType() { return gHitWork; }

void cHitWork::playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) {
  playSoundEx(out, label, group, 1.0f, 1.0f, delay, priority);
}

void cHitWork::playSoundEx(SoundSPtr& out, uint32_t label, uint32_t group, float scaleA, float scaleB, float delay,
                           int32_t priority) {
  // Cleared before any early return, so the caller finds null when nothing was played or the sound
  // is still waiting.
  out = nullptr;
  // The AND is all ones only when both label and group are 0xFFFFFFFF; one of them alone does not
  // silence the call.
  if ((label & group) == 0xFFFFFFFFu) return;
  if (delay > 0.0f) {
    // Through this override when it plays, so the near-screen test is made
    // at that moment.
    startDelayedSound(label, group, scaleA, scaleB, delay, priority, false);
    return;
  }
  if (!isNearScreen()) return;
  cWork::playSoundEx(out, label, group, scaleA, scaleB, 0.0f, priority);
}

// The offset turns and scales with the work. getCenterPos does the same with mCenterOffset.
void cHitWork::getOffsetPos(QelVec3& out) {
  out = mObjController.mPosition + rotateScale(mLocalMatrix, mSecondOffset);
}

void cHitWork::getCenterPos(QelVec3& out) {
  out = mObjController.mPosition + rotateScale(mLocalMatrix, mCenterOffset);
}

void cHitWork::loadHitParam(HitParamData& out) { HitParam::loadHitParam(getHitParamLabel(), out); }

// Null when there is no control or it is not the character kind. Every hit-point method goes
// through here.
cHitControlChara* cHitWork::charaHitControl() { return cHitControlChara::castFrom(mHitControl.get()); }

// A work without a character control is never empty, although getHp answers 0 for it.
bool cHitWork::isHpEmpty() {
  cHitControlChara* c = charaHitControl();
  return c != nullptr && c->mHp < 1;
}

// Answers the new hit points. The 0 given without a character control looks like death to
// receiveHit, so kAutoHp belongs with such a control.
int32_t cHitWork::addHp(int32_t amount) {
  cHitControlChara* c = charaHitControl();
  return c != nullptr ? addClamped(*c, amount) : 0;
}

int32_t cHitWork::getHp() {
  cHitControlChara* c = charaHitControl();
  return c != nullptr ? c->mHp : 0;
}

int32_t cHitWork::getHpMax() {
  cHitControlChara* c = charaHitControl();
  return c != nullptr ? c->mHpMax : 0;
}

float cHitWork::getHpRate() {
  cHitControlChara* c = charaHitControl();
  // Guards the division; a maximum of 0 reads as an empty gauge.
  if (c == nullptr || c->mHpMax <= 0) return 0.0f;
  return static_cast<float>(c->mHp) / static_cast<float>(c->mHpMax);
}

// Set the maximum first: a value above mHpMax is cut down to it. Null means there was nothing to
// set.
cHitControlChara* cHitWork::setHp(int32_t value) {
  cHitControlChara* c = charaHitControl();
  if (c != nullptr) c->mHp = value < 0 ? 0 : std::min(value, c->mHpMax);
  return c;
}

cHitControlChara* cHitWork::changeHp(int16_t amount) {
  cHitControlChara* c = charaHitControl();
  if (c != nullptr) addClamped(*c, amount);
  return c;
}

void cHitWork::clearAilmentTimes() {
  cHitControlChara* c = charaHitControl();
  if (c == nullptr) return;
  // Only the times are reset; the other fields of the four ailments keep their values.
  c->mStun.mTime = c->mFlame.mTime = c->mElectrical.mTime = c->mFreeze.mTime = 0.0f;
}

// Replaces any earlier control and lists the work among the hit works. Without that group the
// control is still installed, but the work is not listed.
void cHitWork::installHitControl(cHitControl* control) {
  mHitControl = control;
  cWorkGroup* group = getWorkGroup(cWorkGroup::kHitWorks);
  if (group == nullptr) return;
  // Installing a second control must not list the work twice: the scene
  // would run its hit hooks twice a frame.
  const auto& members = group->members();
  if (std::find(members.begin(), members.end(), this) == members.end()) group->add(this);
}

void cHitWork::useCharaHitControl(int16_t maximum) {
  cHitControlChara* c = new cHitControlChara;
  c->mOwner = this;
  c->mHpMax = c->mHp = maximum;
  installHitControl(c);
}

// Like useCharaHitControl, but the reactions, elements and drop type also come from the record.
// All is filled in before the control is installed.
void cHitWork::useCharaHitControlFrom(const CharaHitRecord& record) {
  cHitControlChara* c = new cHitControlChara;
  c->mOwner = this;
  c->mHpMax = c->mHp = record.mHp;
  std::copy(std::begin(record.mReactions), std::end(record.mReactions), c->mReactions);
  std::copy(std::begin(record.mElements), std::end(record.mElements), c->mElements);
  c->mDropType = record.mDropType;
  installHitControl(c);
}

// Still joins the hit-works group, so the work is listed even though it has no hit points.
void cHitWork::useNoHitControl() { installHitControl(new cHitControlNone); }

// Takes effect at the next registration; a set already registered this frame is not withdrawn.
void cHitWork::setHitEnable(bool enable) {
  if (enable) mHitFlags |= kHitEnable;
  else mHitFlags &= ~kHitEnable;
}

void cHitWork::setHitGroup(uint32_t group) { mHitParams->mAttackGroup = mHitParams->mDefenceGroup = group; }

// Registers the rectangles left from the last pass when the work or one of its ancestors is
// suspended. A work that is not held is left to postProc, which registers it itself.
void cHitWork::registerHeldShapes() {
  if ((mHitFlags & kHitEnable) == 0 || (mHitParams->mAttackRects.empty() && mHitParams->mDefenceRects.empty())) return;
  bool held = false;
  for (QelTaskNode* node = this; node != nullptr && !held; node = node->getParent()) held = node->isSuspended();
  if (!held) return;
  if (QelSHitEng* hits = QelSHitEng::getInstance()) hits->registerHitParams(mHitParams.get());
}

void cHitWork::preHitUpdate() {
  if (mHitControl) mHitControl->preUpdate();
}

void cHitWork::postHitUpdate() {
  if (mHitControl) mHitControl->postUpdate();
}

// One pass of the loop per resume. Flags and sets are reset before anything else, so that this
// frame's results are resolved afresh and against this frame's rectangles.
bool cHitWork::postProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      QelObjParams::mVisible = mVisible;
      mHitFlags &= ~(kResolved | kInvincibleEnded);
      // The sequences and hit-rectangle lists refill them later this frame.
      mHitParams->clearRectSets();
      // The set is registered while still empty. That works because the engine is given the set
      // itself, which must therefore stay the same object while it is refilled.
      if (mHitFlags & kHitEnable) {
        if (QelSHitEng* hits = QelSHitEng::getInstance()) hits->registerHitParams(mHitParams.get());
      }
      mAdjustControl->updateObjAdjust();
      const float step = getDeltaTime();
      // Tells a timer that ran out in this pass from one that was already over. With 1.5 left and
      // a step of 1, the passes give 0.5 and then -0.5; only the second sets kInvincibleEnded, and
      // the third sets nothing.
      bool ran = false;
      if (mInvincibleTime > 0.0f) {
        mInvincibleTime -= step;
        ran = true;
      }
      // Two ways to be invincible: with this flag the whole set stops being defendable and
      // kInvincibleEnded is not used; without it the end of the time is signalled to
      // collectHitContacts.
      if (mHitFlags & kInvincibleDefendable) mHitParams->mDefendable = mInvincibleTime <= 0.0f;
      else if (ran && mInvincibleTime <= 0.0f) mHitFlags |= kInvincibleEnded;
      if (mHitControl) mHitControl->update(this, step);
      // Saved after the terrain adjustment, so it holds the corrected position.
      mLastPos = mObjController.mPosition;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Queues a hit that needs no overlapping rectangles. The added bit carries it past guards, and the
// low byte picks a record in the attacker's own table: attr 1 uses record 1 and also sets
// kForcedKind1.
void cHitWork::addForcedHitEntry(cHitWork* attacker, uint32_t attr) {
  HitEntry& e = mHitEntries.emplace_back();
  e.mCarrier = new cHitParams(attacker);
  e.mRect.mAttr = attr | HitRectAttr::kUnguardable;
}

void cHitWork::submitHitEntries() {
  for (const HitEntry& e : mHitEntries) {
    // The attacker is gone, so there is no one to credit and no table to read.
    if (e.mCarrier->getOwner() == nullptr) continue;
    // The contact will point at this rectangle, so it is allocated by itself: its address stays
    // put when mSubmitted grows or mHitEntries is cleared.
    auto& held = mSubmitted.emplace_back(e.mCarrier, std::make_unique<QelHitRect>(e.mRect));
    QelHitContact& c = mHitParams->mResults[0].emplace_back();
    // kDefence lets collectHitContacts take the contact, and kFirstDefence makes it fresh. Its own
    // side gets no rectangle, so it cannot be a sensor or guard contact.
    c.mFlags = QelHitContact::kFirstDefence | QelHitContact::kDefence;
    c.mOwn.mParams = mHitParams.get();
    c.mOther.mParams = held.first.get();
    c.mOther.mRect = held.second.get();
  }
}

void cHitWork::onHitResults(QelHitParams* params, Results& results) {
  QelWorkBase* owner = params->getOwner();
  cHitWork* work = owner != nullptr ? dtiCast(owner) : nullptr;
  if (work == nullptr) return;
  // A hook may drop the last other reference to the work; this one keeps it alive until the lists
  // below are cleared.
  SPtr hold(work);
  work->resolveHits(results);
  // Cleared after resolving, so a queued hit lands once. Entries queued by hooks during the
  // resolution are dropped as well.
  work->mHitEntries.clear();
  // The results are emptied right after this call; nothing reads the held
  // carriers and rectangles any more.
  work->mSubmitted.clear();
}

bool cHitWork::isPlayerSideGimmick(const cWork* work) {
  return work != nullptr && work->getType() == 6 && work->mWorkDef == 2048;
}

// Standing on another body counts here, while isOnFloor accepts the map alone.
bool cHitWork::isGrounded() { return (terrainFlags() & (kTerrainOnMap | kTerrainOnBody)) != 0; }
bool cHitWork::isOnFloor() { return (terrainFlags() & kTerrainOnMap) != 0; }
uint32_t cHitWork::terrainFlags() { return mAdjustControl->mResult.flags; }

void cHitWork::setTerrainHitBox(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height, int32_t ignoreBits) {
  QelAdjustHitBox& box = mAdjustControl->mHitBox;
  box.mOffsetX = offsetX;
  box.mOffsetY = offsetY;
  box.mWidth = width;
  box.mHeight = height;
  box.mIgnoreBits = ignoreBits;
}

void cHitWork::linkTerrainControl(cHitWork* other, int32_t side) {
  if (other != nullptr) mAdjustControl->setTrack(other->mAdjustControl.get(), side);
}

namespace {
// Changes one axis and keeps the other. On the first switch to kClampAxes the old limits are
// replaced by FLT_MAX, so the axis not named is free; after a Y cap of 8, an X cap of 4 leaves the
// 8 in place. Null when the control has no limit of its own.
cQelAdjustMoveLimit* capMove(QelAdjustControl& control, float limit, bool x) {
  cQelAdjustMoveLimit* m = control.mOwnMoveLimit.get();
  if (m == nullptr) return nullptr;
  if (m->mMode != cQelAdjustMoveLimit::kClampAxes) m->mLimitA = m->mLimitB = FLT_MAX;
  m->mMode = cQelAdjustMoveLimit::kClampAxes;
  (x ? m->mLimitA : m->mLimitB) = limit;
  return m;
}
}  // namespace

cQelAdjustMoveLimit* cHitWork::setMoveLimitX(float limit) { return capMove(*mAdjustControl, limit, true); }
cQelAdjustMoveLimit* cHitWork::setMoveLimitY(float limit) { return capMove(*mAdjustControl, limit, false); }

// Reads exactly five values and moves the vertical offset up by half the height: offset -16 with
// height 32 becomes 0. The halving is in whole numbers, so height 33 adds 16.
void cHitWork::setAdjustBox(const int32_t box[5]) {
  setTerrainHitBox(box[0], box[1] + box[3] / 2, box[2], box[3], box[4]);
}

QelTSharedPointer<QelObjAdjust> cHitWork::getObjAdjust() { return mAdjustControl->getObjAdjust(); }

// Appends to the list without emptying it. Riders that are gone or are not hit works are left out.
void cHitWork::getRiderWorks(std::vector<cHitWork*>& out) {
  for (const QelAdjustControl::WPtr& weak : mAdjustControl->mRiders) {
    QelAdjustControl* rider = weak.get();
    cHitWork* work = rider != nullptr && rider->mWork != nullptr ? dtiCast(rider->mWork) : nullptr;
    if (work != nullptr) out.push_back(work);
  }
}

float cHitWork::queryMapPointEx(const QelVec3& point, uint32_t tilesDown, uint32_t tilesUp, bool checkBodies,
                                uint32_t ignoreMask, QelAdjustControlGetDataResult& out) {
  return QelAdjustControl::getDataRayY(mAdjustControl.get(), point, tilesDown, tilesUp, checkBodies, ignoreMask, out);
}

// Probes up and down in columns across the box, then sideways from its centre. The four result
// pointers may be null.
bool cHitWork::checkRectMapContacts(const QelVec3& centre, const float size[2], uint32_t ignoreMask,
                                    QelAdjustControlGetDataResult* ground, QelAdjustControlGetDataResult* ceiling,
                                    QelAdjustControlGetDataResult* right, QelAdjustControlGetDataResult* left) {
  const float width = size[0];
  const float height = size[1];
  const QelAdjustControl* c = mAdjustControl.get();
  // Probe lengths in whole tiles, and the column count across the box: the
  // sizes are the caller's, so the conversions saturate.
  const uint32_t tiles = static_cast<uint32_t>(std::max(0, qelTruncSat(std::ceil(height * 0.5f / 16.0f))));
  // A width of 40 gives 3 + 2 = 5 steps of 8, so the loop probes 6 columns, both edges included.
  // The extra 2 also keeps a width of 0 from dividing by zero.
  const int32_t n = qelTruncSat(std::ceil(width / 16.0f)) + 2;
  const float step = width / static_cast<float>(n);
  bool any = false;
  for (int32_t i = 0; i <= n; ++i) {
    const QelVec3 p(centre.x - width / 2.0f + static_cast<float>(i) * step, centre.y, centre.z);
    QelAdjustControlGetDataResult down, up;
    QelAdjustControl::getDataRayY(c, p, tiles, 0, true, ignoreMask, down);
    QelAdjustControl::getDataSpanY(c, p, 0, tiles, true, ignoreMask, up);
    // Written for every column, so the caller gets the column that hit first, or the last one when
    // none did.
    if (ground != nullptr) *ground = down;
    if (ceiling != nullptr) *ceiling = up;
    if (down.mHit || up.mHit) {
      any = true;
      break;
    }
  }
  // Half the width in steps of 1, so each sideways search goes from the centre to the edge.
  const int32_t count = qelTruncSat(width / 2.0f);
  const float bottom = centre.y - height / 2.0f;
  const float top = centre.y + height / 2.0f;
  QelAdjustControlGetDataResult r, l;
  QelAdjustControl::getDataSpanXFirst(c, centre.x, 1.0f, count, bottom, top, ignoreMask, r);
  QelAdjustControl::getDataSpanXFirst(c, centre.x, -1.0f, count, bottom, top, ignoreMask, l);
  if (right != nullptr) *right = r;
  if (left != nullptr) *left = l;
  return any || r.mHit || l.mHit;
}

namespace {
// Shared by the two queries below: bodies are not checked, the ignore mask is 0, and hit may be
// null.
float queryWith(float (*query)(const QelAdjustControl*, const QelVec3&, uint32_t, uint32_t, bool, uint32_t,
                               QelAdjustControlGetDataResult&),
                cHitWork& work, const QelVec3& point, uint32_t tilesDown, uint32_t tilesUp, uint8_t* hit) {
  QelAdjustControlGetDataResult r;
  const float y = query(work.mAdjustControl.get(), point, tilesDown, tilesUp, false, 0, r);
  if (hit != nullptr) *hit = r.mHit;
  return y;
}
}  // namespace

float queryMapPoint(cHitWork& work, const QelVec3& point, uint32_t tilesDown, uint32_t tilesUp, uint8_t* hit) {
  return queryWith(&QelAdjustControl::getDataRayY, work, point, tilesDown, tilesUp, hit);
}

float queryMapRect(cHitWork& work, const QelVec3& point, uint32_t tilesDown, uint32_t tilesUp, uint8_t* hit) {
  return queryWith(&QelAdjustControl::getDataSpanY, work, point, tilesDown, tilesUp, hit);
}

// The probe takes only the point, so the control passed in has no influence on the answer.
float probeGroundWith(QelAdjustControl*, QelAdjustControlGetDataResult& out, const QelVec3& point, uint8_t* hit) {
  const float y = QelAdjustControl::probeGround(point, out);
  if (hit != nullptr) *hit = out.mHit;
  return y;
}

// Answers the first member whose terrain control is carried by the carrier's, in the group's
// order, or null when none is or an argument is null.
cHitWork* findHitWorkRidingOn(cWorkGroup* group, cWork* carrier) {
  if (group == nullptr || carrier == nullptr) return nullptr;
  for (QelWorkBase* member : group->members()) {
    cHitWork* work = cHitWork::dtiCast(member);
    if (work == nullptr) continue;
    QelAdjustControl* rides = work->mAdjustControl->getCarrier();
    if (rides != nullptr && rides->mWork == carrier) return work;
  }
  return nullptr;
}

// Looks through the players' group only; other works riding on the carrier do not count.
bool gameHasHitWork(cWork* carrier) {
  return findHitWorkRidingOn(getWorkGroup(cWorkGroup::kPlayers), carrier) != nullptr;
}

// Small members built once here rather than in every file that includes the
// class (the virtual ones come with each subclass's table of them).
QelVec3 cHitWork::getCenterOffset() { return mCenterOffset; }
bool cHitWork::isUntargetable() { return false; }
void cHitWork::onTerrainResult(uint32_t groundCode) { (void)groundCode; }
// Subclasses override this to name their record. With no record under this id, loadHitParam falls
// back to record 0.
const char* cHitWork::getHitParamLabel() { return "DUMMY"; }
// Drops hits that are still queued; those already submitted stay until onHitResults has run.
void cHitWork::clearHitEntries() { mHitEntries.clear(); }
void cHitWork::spareHook(uint32_t word) { (void)word; }
void cHitWork::onBlockHit(uint32_t word) { (void)word; }
float cHitWork::getHitTimeBase() { return 60.0f; }
bool cHitWork::isHitCapable() { return true; }
