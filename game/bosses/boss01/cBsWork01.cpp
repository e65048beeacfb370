/*
 * Runs a boss whose attacks and pauses are coroutines that hand over to one another through
 * changeAction. The pause after an attack either picks the next attack or lifts the boss away
 * until belowThresholds lets one start. Jumps and moves are shared sub-coroutines that an action
 * waits for; they use the sequence offset for height and the controller position for place.
 * Spiders and shells made by the attacks are entered in slot arrays, from which the live ones can
 * be counted.
 */
#include "game/bosses/boss01/cBsWork01.h"

#include <cmath>
#include <numbers>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/boss01/cEffBs01Yarn.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cBsWork01, cBsWork)

namespace {

// The counts given in the constructor, two attacks and one defence kind, must match the lengths of
// these tables.
const HitAttackData kBodyAttacks[2] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
                                       {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0}};
const uint32_t kBodyDefence[] = {0};
constexpr int32_t kDisplayRect[4] = {0, 0, 160, 160};
constexpr float kSortKey = -90.0f;
constexpr float kMoveLimit = 16.0f;
constexpr int32_t kWebLayer = 23;

float offScreenDistance(const QelVec3& point) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // Without a scene context the distance is 0, the value of a point that is not off screen at all.
  return scenes ? scenes->getOffScreenDistance(point) : 0.0f;
}

QelVec3 cameraPos() {
  QelVec3 c;
  getCameraPos(c);
  return c;
}

template <class Link, int N>
int32_t liveCount(const Link (&links)[N]) {
  // A work already marked for kill is left out even while its link still holds.
  int32_t n = 0;
  for (const Link& link : links)
    if (link && !link->isKill()) ++n;
  return n;
}

template <class Link, int N, class W>
bool registerIn(Link (&links)[N], W* work) {
  if (work == nullptr) return false;
  for (Link& link : links) {
    // A killed work's slot is reused at once. With every slot taken by a live work the answer is
    // false and the new work goes uncounted.
    if (!link || link->isKill()) {
      link = work;
      return true;
    }
  }
  return false;
}

}  // namespace

cBsWork01::cBsWork01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cBsWork(a, b, c, d, userWord) {
  mSelectData[0] = cActionSelectData(60, kActionHordeShell);
  mSelectData[1] = cActionSelectData(35, kActionStream);
  // The table refers to the member array, and mNum must equal the number of entries filled in
  // above.
  mSelector.mTable.mData = mSelectData;
  mSelector.mTable.mNum = 2;
  mSelector.mRepeatLimit = 2;
  setWorkDef(kWorkDef);
  // Top view: the top-view ground state, controller mode 0.
  setTerrainMode(0);
  createShadow(6);
  setShadowOffset(QelVec3(0.0f, -16.0f, 0.0f));
  cResourceDesc desc;
  desc.mOsbName = "Bs01_01.osb";
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Bs01_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0;
  // The descriptor is a local, but the tables it points at have static storage and outlast the
  // constructor.
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "BS01_01";
  desc.mCenterOffset = QelVec3(0.0f, 8.0f, 0.0f);
  setupResource(desc);
  // The leading :: is needed because the member getCurrentScene with three arguments hides the
  // free function inside the class.
  if (cScene* scene = ::getCurrentScene()) {
    setDispSortRect(this, mSeq.get(), kDisplayRect);
    if (cDispSortManager* sort = scene->getDispSortManager())
      sort->registObjSeqYSort(this, mSeq.get(), kSortKey, kSeqLayer);
  }
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
}

cBsWork01::~cBsWork01() = default;

QelWorkBase* cBsWork01::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                      uint32_t setName) {
  // The set's param byte becomes the first creation integer, so a, b and c each move up one place,
  // and the set name arrives as the user word.
  cBsWork01* work = new cBsWork01(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cBsWork01::isNearScreen() { return offScreenDistance(mObjController.mPosition) <= kNearScreen; }

void cBsWork01::stopMove() {
  // The base's stop runs first, so Death is the last track asked for.
  cEmWork::stopMove();
  playSeq("Death");
}

bool cBsWork01::registerMinion(cEmBs01* minion) { return registerIn(mMinions, minion); }
bool cBsWork01::registerShell(cEmBs01_03* shell) { return registerIn(mShells, shell); }
int32_t cBsWork01::countMinions() const { return liveCount(mMinions); }
int32_t cBsWork01::countShells() const { return liveCount(mShells); }

template <class C>
void cBsWork01::changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args,
                             bool front) {
  // Both action priorities are cleared before the start, so two actions never overlap. When an
  // action calls this on itself, its own coroutine is among those stopped, so it should return
  // straight afterwards.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, args, kActionPriority, front);
}

void cBsWork01::selectNextAction() {
  // Any result other than kActionStream leads to the shell attack, so a new action id needs its
  // own branch here.
  if (mSelector.selectAction(getRandom()) == kActionStream)
    changeAction(&cBsWork01::coActionStream, "coActionStream", new QelCoArgscoActionStream, true);
  else
    changeAction(&cBsWork01::coActionHordeShell, "coActionHordeShell", new QelCoArgscoActionHordeShell, true);
}

void cBsWork01::playSeq(const char* track) {
  const uint32_t hash = hashName(track);
  // Asking for the track already showing leaves it running instead of starting it over.
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

void cBsWork01::playOneShot(uint32_t label) {
  // The handle ends with this call, so the sound cannot be stopped through it later.
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

// Changes to the control's mOffset or mAngle are passed to the sequence by this call, so it
// follows them in the coroutines.
void cBsWork01::rebuildSeqMatrix() { mSeqMatControl->updateMatrix(mSeq.get()); }

// ---- behaviour ----

bool cBsWork01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cBsWork01::coActionHordeShell, "coActionHordeShell", new QelCoArgscoActionHordeShell);
  // The hit check starts under a priority that changeAction does not name, as it has to go on
  // across changes of action.
  startCoroutine(&cBsWork01::coOutScreenHitCheck, new QelCoArgscoOutScreenHitCheck, kCounterPriority);
  // Nothing is left to do here; the loop only keeps the main coroutine from ending.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBsWork01::coOutScreenHitCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The state is written on every pass, so a value set by a jump holds only until this runs
    // again. The sequence's own position is added because a jump moves the picture while the
    // controller stays put.
    setHitEnable(offScreenDistance(mObjController.mPosition + getSeqPos()) <= kNearScreen);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork01::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  playSeq("Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  // The pause is the only way on from an attack: the next attack starts directly if
  // belowThresholds agrees, otherwise the boss leaves and waits out of the way.
  if (belowThresholds())
    selectNextAction();
  else
    changeAction(&cBsWork01::coActionOutScreenWait, "coActionOutScreenWait", new QelCoArgscoActionOutScreenWait);
  QEL_CO_END();
}

bool cBsWork01::coActionOutScreenWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playSeq("jump_Up");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(12.0f));
  QEL_CO_CALL_ARGS(coJumpUp, new QelCoArgscoJumpUp(liftPoint(), kJumpSpeed, kLiftHeight));
  for (;;) {
    // Tested before the first yield, so an attack can follow in the same pass in which the jump
    // ends.
    if (belowThresholds()) {
      selectNextAction();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork01::coJumpUp(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoJumpUp);
  playPartTrack(hashName("Shadow_Boss01_Out"));
  playOneShot(kJumpUpSound);
  setHitEnable(false);
  for (;;) {
    // Only the offset grows during the rise; the controller stays at the take-off point until the
    // height is reached. Scaling by the delta time makes the speed a distance per frame.
    mSeqMatControl->mOffset.y += A.speed * getDeltaTime();
    rebuildSeqMatrix();
    if (mSeqMatControl->mOffset.y >= A.height) {
      // At the top the height held in the offset is exchanged for a real position at the target,
      // so the two are not added together.
      setControllerPosition(A.target);
      mSeqMatControl->mOffset.y = 0.0f;
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork01::coJumpDown(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float shadowTimer = 0.0f; bool shadowIn = false;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoJumpDown);
  // The controller goes to the landing point at once, and the whole fall is played through the
  // offset.
  setControllerPosition(A.target);
  mSeqMatControl->mOffset.y = A.height;
  // This is the fall's length in frames less 10, so the shadow returns shortly before landing. A
  // height of 240 at speed 8 takes 30 frames and gives 20: at one frame per pass the shadow starts
  // with 80 still to fall. A speed of 0 skips the division.
  L.shadowTimer = A.speed != 0.0f ? A.height / A.speed - 10.0f : 0.0f;
  for (;;) {
    mSeqMatControl->mOffset.y -= A.speed * getDeltaTime();
    // An offset of exactly 0 still counts as falling. The negated form also ends the loop on a
    // NaN, which a plain test for below 0 would not.
    if (!(mSeqMatControl->mOffset.y >= 0.0f)) break;
    rebuildSeqMatrix();
    L.shadowTimer -= getDeltaTime();
    // The flag lets the track start once only. A fall shorter than 10 frames starts with a
    // negative timer and plays it on the first pass.
    if (!L.shadowIn && L.shadowTimer <= 0.0f) {
      L.shadowIn = true;
      playPartTrack(hashName("Shadow_Boss01_In"));
    }
    QEL_CO_YIELD();
  }
  // The last step usually goes below 0, so the offset is set back to exact ground level before the
  // matrix is rebuilt.
  mSeqMatControl->mOffset.y = 0.0f;
  rebuildSeqMatrix();
  playPartTrack(hashName("Shadow_Boss01"));
  playOneShot(kLandingSound);
  setHitEnable(true);
  QEL_CO_END();
}

bool cBsWork01::coMovePosition(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cBaseWorkMoveControl::SPtr kept;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoMovePosition);
  // The shared handle keeps the present move control alive while a position control stands in for
  // it.
  L.kept = mMoveControl;
  if (cPositionMoveControl* move = createPositionMoveControl()) move->setTarget(A.target, A.maxSpeed);
  for (;;) {
    {
      // The control is fetched anew on each pass and the plain pointer is dropped before the
      // yield, so a control replaced or removed meanwhile is noticed. A missing control ends the
      // wait.
      cBaseWorkMoveControl* move = getMoveControl();
      if (move == nullptr || !move->isActive(this)) break;
    }
    QEL_CO_YIELD();
  }
  // The earlier control returns; if there was none, null is set.
  setMoveControl(L.kept.get());
  L.kept = nullptr;
  QEL_CO_END();
}

bool cBsWork01::coActionHordeShell(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float omen = 0.0f;);
  QEL_CO_BEGIN();
  // After a stay out of view the boss must first land at its home point. When it is already near
  // the screen, as it can be for the opening attack, the jump, shake and 40-frame wait are
  // skipped.
  if (!isNearScreen()) {
    playSeq("jump_Down");
    QEL_CO_CALL_ARGS(coJumpDown, new QelCoArgscoJumpDown(homePoint(), kJumpSpeed, kLiftHeight));
    playSeq("jump_Landing");
    shakeCamera(16.0f, 30.0f);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
  }
  playSeq("Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  playSeq("Shell_Attack01_omen");
  mCounterTime = 45.0f;
  L.omen = kHordeOmen;
  while (L.omen > 0.0f) {
    L.omen -= getDeltaTime();
    // Damage counts as a counter only with the kGroupF bit set, and only during this warning; once
    // the loop has run out, the volley can no longer be called off here.
    if (mDamageInfo && (mDamageInfo->mAttackBitsEx & cEmDamageCommonInfo::kGroupF) != 0) {
      // Countered: no volley.
      changeAction(&cBsWork01::coActionWait, "coActionWait", new QelCoArgscoActionWait(60.0f));
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  playSeq("Shell_Attack01_firing");
  // There is no yield in this loop, so all shells leave in the same frame, one per angle, from a
  // point 16 above the controller position.
  for (float angle : kHordeAngles) {
    cEmBs01_03::cCreateInfo info;
    info.owner = this;
    info.position = mObjController.mPosition + QelVec3(0.0f, 16.0f, 0.0f);
    info.angle = angle;
    info.nameValue = 0;
    registerShell(cEmBs01_03::create(info));
  }
  playOneShot(kHordeSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
  playSeq("Shell_Attack01_Return");
  while (!mSeq.isEnd()) QEL_CO_YIELD();
  changeAction(&cBsWork01::coActionWait, "coActionWait", new QelCoArgscoActionWait(60.0f));
  QEL_CO_END();
}

bool cBsWork01::coActionStream(QEL_CO_PARAMS) {
  // These values must outlast the yields. The web is held by a shared handle and so stays
  // available for the whole attack, while the spiders are linked weakly and may be destroyed
  // before they are told to fire.
  QEL_CO_LOCALS(int32_t strand = 0; QelVec3 target; QelTSharedPointer<cEffBs01Yarn> web;
                cEffBs01Yarn::cStrand current; QelTWeakPointer<cEmBs01> minions[4];);
  QEL_CO_BEGIN();
  playSeq("jump_Up");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(12.0f));
  QEL_CO_CALL_ARGS(coJumpUp, new QelCoArgscoJumpUp(liftPoint(), kJumpSpeed, kLiftHeight));
  // The web is made once the boss has gone up, and the two waits of 60 give it 120 frames before
  // the boss runs along it.
  L.web = cEffBs01Yarn::create(this);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  // Along every strand, from off screen before its start to past its end.
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kWebLayer);
  playSeq("web_move");
  for (L.strand = 0; L.strand < 4; ++L.strand) {
    // Without a web the strand keeps its initial value, so the runs and the spiders below still
    // get defined data.
    if (L.web) L.current = L.web->getStrand(L.strand);
    // The run begins kStrandOverrun before the strand and ends as far beyond it, so the boss
    // covers the full length at speed.
    setControllerPosition(L.current.start - L.current.direction * kStrandOverrun);
    {
      // The added 90 makes angle 0 face towards negative y: direction (0, -1) gives -90 + 90 = 0,
      // (1, 0) gives 90 and (-1, 0) gives 270.
      float angle =
          std::atan2(L.current.direction.y, L.current.direction.x) * 180.0f / std::numbers::pi_v<float> + 90.0f;
      mSeqMatControl->mAngle = wrap360(angle);
    }
    rebuildSeqMatrix();
    playOneShot(kStrandSound);
    L.target = L.current.end + L.current.direction * kStrandOverrun;
    QEL_CO_CALL_ARGS(coMovePosition, new QelCoArgscoMovePosition(L.target, kStrandSpeed));
  }
  // The turn belongs to the strand runs only; angle and draw layer must be back to normal before
  // the landing.
  mSeqMatControl->mAngle = 0.0f;
  rebuildSeqMatrix();
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kSeqLayer);
  // The boss is parked one lift height from the camera while the spiders are sent out.
  setControllerPosition(cameraPos() + QelVec3(0.0f, kLiftHeight, 0.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  // A spider onto every strand, each to land near its corner of the view.
  for (L.strand = 0; L.strand < 4; ++L.strand) {
    if (L.web) L.current = L.web->getStrand(L.strand);
    {
      cEmBs01::cCreateInfo info;
      info.owner = this;
      // One random bit decides from which end of the strand the spider's path is given.
      const bool startFirst = (getRandom() & 1u) == 0;
      info.end0 = startFirst ? L.current.start : L.current.end;
      info.end1 = startFirst ? L.current.end : L.current.start;
      float dx, dy;
      // The strand's kind picks the signs of the landing offset, and so the quarter of the view.
      // In case 1, two draws of 0.5 give dx = 64 + 32 = 96 and dy = -16 - 32 = -48 from the
      // camera.
      switch (L.current.kind) {
        case 1:
          dx = 64.0f + 64.0f * randFloat();
          dy = -16.0f - 64.0f * randFloat();
          break;
        case 2:
          dx = -64.0f - 64.0f * randFloat();
          dy = -16.0f - 64.0f * randFloat();
          break;
        case 3:
          dx = -64.0f - 64.0f * randFloat();
          dy = 32.0f + 64.0f * randFloat();
          break;
        default:
          dx = 64.0f + 64.0f * randFloat();
          dy = 32.0f + 64.0f * randFloat();
          break;
      }
      info.landing = cameraPos() + QelVec3(dx, dy, 0.0f);
      cEmBs01* minion = cEmBs01::create(info);
      registerMinion(minion);
      // This attack keeps its own link by strand, so the firing order below reaches the spider
      // even if registerMinion found no free slot.
      L.minions[L.strand] = minion;
    }
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  playSeq("jump_Down");
  QEL_CO_CALL_ARGS(coJumpDown, new QelCoArgscoJumpDown(homePoint(), kJumpSpeed, kLiftHeight));
  playSeq("jump_Landing");
  shakeCamera(16.0f, 30.0f);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
  playSeq("Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  // The order to fire, spider by spider.
  playSeq("Shell_Attack02_omen");
  for (L.strand = 0; L.strand < 4; ++L.strand) {
    // A spider lost in the meantime is passed over without its 10-frame wait, so the volley comes
    // sooner the fewer are left.
    if (!L.minions[L.strand] || L.minions[L.strand]->isKill()) continue;
    L.minions[L.strand]->mFireOrder = 1;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  }
  mCounterTime = 60.0f;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(20.0f));
  playSeq("Shell_Attack02_firing");
  fireAimedShell(1, mObjController.mPosition + QelVec3(0.0f, -40.0f, 0.0f), 3.0f, 0, 0);
  playOneShot(kWebVolleySound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
  // The kill mark comes before the handle is let go, since afterwards this action has no way to
  // reach the web.
  if (L.web) L.web->setKill(true);
  L.web = nullptr;
  changeAction(&cBsWork01::coActionWait, "coActionWait", new QelCoArgscoActionWait(60.0f));
  QEL_CO_END();
}
