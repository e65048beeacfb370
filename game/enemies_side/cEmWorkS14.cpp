/*
 * An enemy that waits in disguise until the target player comes close, then runs one of three
 * endless behaviours picked by its form. The constructor dresses it from the kForms row, and
 * coMain starts coActionFakeStay, which lifts the disguise and hands over to the form's reveal
 * action. From there each action ends by naming the next with changeAction, so control goes round
 * a loop: the HP form swims through water, the SP form hops, and the retry-point form raises
 * itself and fires a beam. The forms share mCenterOffset, which moves with the retry-point body
 * and is read again at death to see whether that body was up.
 */
#include "game/enemies_side/cEmWorkS14.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWork01.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemy_shots/cEshWorkEmS14.h"

QEL_DEFINE_DTI(cEmWorkS14, cEmWork)
QEL_DEFINE_DTI(cEmWorkS14::cEffWorkS14Bubble, cEffWork)

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// The map kind the HP form and its bubbles must stay inside; both test for it through isKind15.
constexpr uint32_t kMapKindWater = 15;
// Any of these low eight bits in the adjust result counts as a contact and ends a swim at once.
constexpr uint32_t kContactBits = 0xff;
constexpr int32_t kEffectLayer = 23;
constexpr int32_t kDeathEffect = 4;

constexpr HitAttackData kBodyAttack[cEmWorkS14::kFormCount][1] = {
    {{0, 0, 1.0f, 0, 0, 0}}, {{0, 0, 1.0f, 0, 0, 0}}, {{0, 0, 1.0f, 0, 0, 0}}};
constexpr uint32_t kBodyDefence[1] = {0};

// One form's resources and reveal area; an unknown form reads the HP row.
struct FormRow {
  const char* label;
  const char* file;
  const char* firstTrack;
  const char* palette;
  const char* damageTrack;  // null: none
  int32_t box[4];
  uint32_t boxFlags;
  QelVec3 centre;
  int32_t sortRect[4];
  int32_t terrainMode;
  // The reveal rectangle: centre ahead by dx and up by dy, w by h.
  float dx, dy, w, h;
};
// Indexed by form(), so the order must match the form numbers. The reveal rectangle is given by
// its centre: the third row's dx 48 and w 192 reach from 48 behind to 144 ahead, and its dy 48 and
// h 96 from the position's height to 96 above it.
const FormRow kForms[cEmWorkS14::kFormCount] = {
    {"EMV14_01", "Emv14_01.osb", "HP_Wait", "Emv14_01.osp", nullptr, {0, 0, 32, 10}, cEmWork::kAdjustFloorDamage,
     QelVec3(0, 5, 0), {0, 4, 32, 8}, QelAdjustControl::kFly, 0, 0, 80, 80},
    {"EMV14_02", "Emv14_01.osb", "SP_Wait01", "Emv14_01.osp", "SP_Wait02", {0, 0, 20, 18},
     cEmWork::kAdjustFloorDamage, QelVec3(0, 9, 0), {0, 0, 32, 20}, QelAdjustControl::kGround, 0, 32, 112, 64},
    {"EMV14_03", "Emv14_03.osb", "Wait", "Emh14_03.osp", nullptr, {0, 0, 8, 8}, 0, QelVec3(0, 0, 0),
     {20, 36, 88, 72}, QelAdjustControl::kGround, 48, 48, 192, 96},
};

// The HP form's six directions in degrees.
constexpr float kHpAngles[6] = {90, 30, 330, 270, 210, 150};

// The retry-point form's centre offset while its body is up. It must not be zero, since
// coActionDieCommon takes a non-zero offset to mean that the body is raised.
const QelVec3 kRaised(16, 36, 0);

}  // namespace

cEmWorkS14::cEmWorkS14(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setupForm();
}

cEmWorkS14::~cEmWorkS14() = default;

// The set's param becomes the work's a, so the set's own a, b and c each move along one place to
// b, c and d, and the set name travels as the user word. The kind is not used.
QelWorkBase* cEmWorkS14::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkS14* work = new cEmWorkS14(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cEmWorkS14::setupForm() {
  if (!isKnownForm()) {
    // Static, so the message is printed once per run of the program however many such enemies are
    // set.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Side-view enemy S14: form %d is not one of 0 to 2; it stays put, undisguised\n", form());
    }
  }
  const FormRow& row = kForms[isKnownForm() ? form() : kHpForm];
  cResourceDesc desc;
  desc.mOsbName = row.file;
  // An unknown form shows the HP form's body so that it can be hit.
  desc.mMainTrack = hashName(row.firstTrack);
  desc.mPaletteGroup = static_cast<int32_t>(hashName(row.palette));
  // -1 stands for no damage track; only the SP row names one.
  desc.mDamageTrack = row.damageTrack != nullptr ? static_cast<int32_t>(hashName(row.damageTrack)) : -1;
  for (int i = 0; i < 4; ++i) desc.mBox[i] = row.box[i];
  desc.mBoxFlags = row.boxFlags;
  desc.mRectAttrs = kBodyAttack[isKnownForm() ? form() : kHpForm];
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = row.centre;
  setupResource(desc);
  setDispSortRect(this, mSeq.get(), row.sortRect);
  setTerrainMode(row.terrainMode);
  // Known forms start hidden from targeting and from hits, and coActionFakeStay undoes both on
  // reveal. An unknown form skips this and can be hit from the start.
  if (isKnownForm()) {
    mStatusFlags |= kStatusUntargetable;
    setHitEnable(false);
  }
  setLinkFlipScale(true);
  emside::faceTo(*this, mDirection);
}

// A form outside the table gets the HP form's label, in line with the row that setupForm falls
// back to.
const char* cEmWorkS14::getHitParamLabel() {
  return form() == kSpForm ? "EMV14_02" : form() == kRetryForm ? "EMV14_03" : "EMV14_01";
}

// Leaves a mark that coActionFakeStay polls, so a hit ends the waiting just as the player's
// approach does.
bool cEmWorkS14::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData&) {
  mDamaged = 1;
  return false;
}

// Puts the enemy back into the hop loop after a blow; the argument 0 makes the next hop go to a
// random side rather than away from the player.
void cEmWorkS14::onDamageBlowEnd() {
  changeAction(&cEmWorkS14::coActionSpWait, "coActionSpWait", new QelCoArgscoActionSpWait(0));
}

// dx is laid out ahead of the enemy, so the area turns with its facing. The edges count as inside:
// with w 80, a player exactly 40 from the centre reveals it.
bool cEmWorkS14::isTargetInRevealArea() {
  if (!isKnownForm()) return false;
  const FormRow& row = kForms[form()];
  QelVec3 target;
  getTargetPlayerPos(target, true);
  const float cx = aheadX(row.dx), cy = mObjController.mPosition.y + row.dy;
  return std::fabs(target.x - cx) <= row.w / 2 && std::fabs(target.y - cy) <= row.h / 2;
}

bool cEmWorkS14::isKind15(uint32_t code) { return matchMapCodeKind(kMapKindWater, code); }

// Stricter than isKind15 alone: the cell must also have no shape bits, so a partly filled water
// cell is not open.
bool cEmWorkS14::isOpenAt(float x, float y) {
  const uint32_t code = getMapTileCodeAt(QelVec3(x, y, mObjController.mPosition.z));
  return isKind15(code) && (code & kMapShapeMask) == 0;
}

// Picks at random among the directions with open water next to the body, whose position is its
// bottom centre. Directions run clockwise from straight up, and a diagonal needs both of its sides
// open. With only below and left open, the candidates are 3 (270 degrees) and 4 (210 degrees).
int32_t cEmWorkS14::chooseHpMoveDir() {
  const float x = mObjController.mPosition.x, y = mObjController.mPosition.y;
  const float hw = kHpWidth / 2, h = kHpHeight;
  const bool above = isOpenAt(x, y + h + 1) && isOpenAt(x + hw, y + h + 1) && isOpenAt(x - hw, y + h + 1);
  const bool right = isOpenAt(x + hw + 1, y) && isOpenAt(x + hw + 1, y + h);
  const bool below = isOpenAt(x, y - 1) && isOpenAt(x + hw, y - 1) && isOpenAt(x - hw, y - 1);
  const bool left = isOpenAt(x - hw - 1, y) && isOpenAt(x - hw - 1, y + h);
  const bool open[6] = {above, above && right, below && right, below, below && left, above && left};
  int32_t candidates[6];
  uint32_t count = 0;
  for (int32_t d = 0; d < 6; ++d)
    if (open[d]) candidates[count++] = d;
  // Also keeps the modulo below from dividing by zero. A boxed-in enemy gets direction 0, straight
  // up, and coActionHpMove's own checks then end the move.
  if (count == 0) return 0;
  return candidates[getRandom() % count];
}

// A direction outside 0 to 5 is read as 0, which is 90 degrees.
float cEmWorkS14::hpMoveAngle(int32_t dir) { return kHpAngles[dir >= 0 && dir < 6 ? dir : 0]; }

// Tests whether the whole body would still be in water further along the direction (c, s). The
// argument is a braking time in frames: slowing evenly from 1 pixel a frame to rest covers half as
// many pixels, so 120 looks 60 pixels ahead. Zero means the next frame's step.
bool cEmWorkS14::isHpMovePathClear(float c, float s, float distance) {
  const float n = distance == 0.0f ? 1.0f : distance / 2;
  const float step = getDeltaTime();
  const QelVec3& p = mObjController.mPosition;
  const float qx = p.x + c * n * step, qy = p.y + s * n * step;
  const float hw = kHpWidth / 2;
  // Six points: the left, middle and right of the bottom edge and of the top edge. One point out
  // of the water is enough to fail.
  for (const float dy : {0.0f, kHpHeight})
    for (const float dx : {0.0f, hw, -hw})
      if (!isKind15(getMapTileCodeAt(QelVec3(qx + dx, qy + dy, p.z)))) return false;
  return true;
}

void cEmWorkS14::spawnEffectAhead(float dx, float dy) {
  const QelVec3& p = mObjController.mPosition;
  cEffWork01::createBattleEffect(this, kDeathEffect, 0.0f, QelVec3(aheadX(dx), p.y + dy, p.z), kEffectLayer, true);
}

bool cEmWorkS14::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cEmWorkS14::coActionFakeStay, "coActionFakeStay");
  // The actions do the work from here on; this loop only keeps the main coroutine from finishing.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS14::coActionFakeStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (isTargetInRevealArea() || mDamaged != 0) {
      mStatusFlags &= ~static_cast<uint32_t>(kStatusUntargetable);
      setHitEnable(true);
      switch (form()) {
        case kHpForm: changeAction(&cEmWorkS14::coActionHpEndFake, "coActionHpEndFake"); break;
        case kSpForm: changeAction(&cEmWorkS14::coActionSpEndFake, "coActionSpEndFake"); break;
        case kRetryForm:
          changeAction(&cEmWorkS14::coActionRetryPointEndFake, "coActionRetryPointEndFake");
          break;
        // An unknown form that was hit gets no next action, so it stays where it is.
        default: break;
      }
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- HP form ----

bool cEmWorkS14::coActionHpEndFake(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playSe(*this, kHpRevealSound);
  emside::playTrack(*this, "HP_Release");
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  emside::playTrack(*this, "HP_Move");
  // Started once, outside the chain of actions, so bubbles keep coming while stay and move replace
  // each other. The chain never returns to this action, so no second emitter is started.
  startCoroutine(&cEmWorkS14::coHpEmitBubble, nullptr, kCounterPriority);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  changeAction(&cEmWorkS14::coActionHpStay, "coActionHpStay");
  QEL_CO_END();
}

// Does not pause itself: it picks a direction and moves on in the same run. The rest between swims
// is the 40-frame wait at the end of coActionHpMove.
bool cEmWorkS14::coActionHpStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cEmWorkS14::coActionHpMove, "coActionHpMove", new QelCoArgscoActionHpMove(chooseHpMoveDir()));
  QEL_CO_END();
}

bool cEmWorkS14::coActionHpMove(QEL_CO_PARAMS) {
  // Kept in the coroutine's locals because the heading is needed again after the yields.
  QEL_CO_LOCALS(float c = 0.0f; float s = 0.0f; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionHpMove);
  L.c = std::cos(hpMoveAngle(A.dir) * kDegToRad);
  L.s = std::sin(hpMoveAngle(A.dir) * kDegToRad);
  emside::playSe(*this, kHpMoveSound);
  setTweenVelocity(QelObjController::kPosX, L.c, QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, L.s, QelObjController::kForever);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(1.0f));
  // Cruises at 1 pixel a frame for as long as a full braking distance of water remains ahead and
  // nothing is touched.
  while (isHpMovePathClear(L.c, L.s, kBrakeFrames) && (mAdjustControl->mResult.flags & kContactBits) == 0)
    QEL_CO_YIELD();
  // After a contact there is no braking; the swim stops dead below.
  if ((mAdjustControl->mResult.flags & kContactBits) == 0) {
    // The water ends within 60 pixels: come to rest over 120 frames.
    setTweenVelocityAccel(QelObjController::kPosX, L.c, L.c / -kBrakeFrames, kBrakeFrames);
    setTweenVelocityAccel(QelObjController::kPosY, L.s, L.s / -kBrakeFrames, kBrakeFrames);
    // The look-ahead of one step cuts the braking short if the body would leave the water before
    // it comes to rest.
    while (L.elapsed <= kBrakeFrames && isHpMovePathClear(L.c, L.s, 0.0f)) {
      L.elapsed += getDeltaTime();
      QEL_CO_YIELD();
    }
  }
  // Needed on every way out of the swim, since the cruising velocity has no end of its own.
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(40.0f));
  changeAction(&cEmWorkS14::coActionHpStay, "coActionHpStay");
  QEL_CO_END();
}

bool cEmWorkS14::coHpEmitBubble(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    // The first bubble comes one full gap after the start. While the scene lacks the group the
    // timer keeps growing, so a bubble follows as soon as the group is there.
    if (L.timer >= kBubbleGap && hasSceneTaskGroup(kBubbleGroup)) {
      L.timer = 0.0f;
      cEffWorkS14Bubble::createAt(mObjController.mPosition)->attachToLayer(kBubbleGroup, nullptr);
    }
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- SP form ----

bool cEmWorkS14::coActionSpEndFake(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playSe(*this, kSpRevealSound);
  emside::playTrack(*this, "SP_Release");
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  emside::playTrack(*this, "SP_Wait02");
  // Only this first hop is told to flee; the later ones choose their side at random.
  changeAction(&cEmWorkS14::coActionSpWait, "coActionSpWait", new QelCoArgscoActionSpWait(1));
  QEL_CO_END();
}

bool cEmWorkS14::coActionSpWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionSpWait);
  {
    int32_t dir = static_cast<int32_t>(getRandom() & 1u);
    if (A.flee != 0) {
      QelVec3 target, centre;
      getTargetPlayerPos(target, true);
      getCenterPos(centre);
      // Direction 0 hops towards +x and 1 towards -x. A player at x 80 with the enemy's centre at
      // 100 gives 0, so it hops away to the right.
      dir = target.x < centre.x ? 0 : 1;
    }
    changeAction(&cEmWorkS14::coActionSpJump, "coActionSpJump", new QelCoArgscoActionSpJump(dir));
  }
  QEL_CO_END();
}

bool cEmWorkS14::coActionSpJump(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionSpJump);
  emside::playSe(*this, kSpHopSound);
  emside::playTrack(*this, "SP_Jump01");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(4.0f));
  emside::playTrack(*this, "SP_Jump02");
  // A 64-pixel arc that keeps falling past its 60 frames, 0.8 a frame sideways.
  mObjController.tween(QelObjController::kPosY, 7, false, 64.0f, 60.0f);
  mObjController.tween(QelObjController::kPosX, 4, false, static_cast<float>(2 * A.dir - 1) * -48.0f, 60.0f);
  // Lets the hop leave the floor first; otherwise the grounded test below could pass on the
  // take-off frame and end the hop at once.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(1.0f));
  while (!isGrounded()) QEL_CO_YIELD();
  // The arc goes on falling until it is stopped, so landing has to end both tweens.
  mObjController.stopMoveTweens();
  emside::playSe(*this, kSpLandSound);
  emside::playTrack(*this, "SP_Jump03");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(4.0f));
  emside::playTrack(*this, "SP_Wait02");
  changeAction(&cEmWorkS14::coActionSpWait, "coActionSpWait", new QelCoArgscoActionSpWait(0));
  QEL_CO_END();
}

// ---- retry-point form ----

bool cEmWorkS14::coActionRetryPointEndFake(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playSe(*this, kAttackInSound);
  emside::playTrack(*this, "Attack_In");
  while (!emside::isTrackEnded(*this)) QEL_CO_YIELD();
  // The centre moves up only once the body has fully come out, and stays there through the pause
  // and the attack.
  mCenterOffset = kRaised;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  changeAction(&cEmWorkS14::coActionRetryPointAttack, "coActionRetryPointAttack");
  QEL_CO_END();
}

bool cEmWorkS14::coActionRetryPointAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  emside::playTrack(*this, "Attack_Loop");
  // Without the beam's group no beam is made, isBeamLive finds nothing to wait for, and the enemy
  // goes straight on to withdraw.
  if (hasSceneTaskGroup(kBeamGroup)) {
    const QelVec3& p = mObjController.mPosition;
    cEshWorkEmS14* beam = cEshWorkEmS14::create(this, mDirection, aheadX(64), p.y + 48, p.z);
    beam->attachToLayer(kBeamGroup, nullptr);
    mBeam = beam;
  }
  while (isBeamLive()) QEL_CO_YIELD();
  emside::playTrack(*this, "Attack_Out");
  emside::playSe(*this, kAttackOutSound);
  while (!emside::isTrackEnded(*this)) {
    {
      const float t = mSeq.getTime();
      // Lowers the centre in steps along with the withdrawing body: at track time 22 it is (10,
      // 32, 0), at 26 (2, 14, 0), and from 28 on zero.
      mCenterOffset = t < 20 ? kRaised : t < 24 ? QelVec3(10, 32, 0) : t < 28 ? QelVec3(2, 14, 0) : QelVec3();
    }
    QEL_CO_YIELD();
  }
  // Makes sure the offset ends at zero even if the track finished before the loop saw time 28.
  mCenterOffset = QelVec3();
  emside::playTrack(*this, "Wait");
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  // Goes straight into the next reveal without looking for the player again; once woken, the enemy
  // does not return to its disguise.
  changeAction(&cEmWorkS14::coActionRetryPointEndFake, "coActionRetryPointEndFake");
  QEL_CO_END();
}

// The link is weak, so a beam that is already gone and one marked for removal both count as
// finished.
bool cEmWorkS14::isBeamLive() const {
  const QelTSharedPointer<cEshWorkEmS14> beam = mBeam.lock();
  return beam && !beam->isKill();
}

// ---- death ----

bool cEmWorkS14::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  // A raised retry-point body is tall, so three more effects are spread along it, besides the one
  // at the centre that every form gets.
  if (form() == kRetryForm && (mCenterOffset.x != 0 || mCenterOffset.y != 0 || mCenterOffset.z != 0)) {
    spawnEffectAhead(8, 32);
    spawnEffectAhead(16, 48);
    spawnEffectAhead(40, 56);
  }
  {
    QelVec3 centre;
    getCenterPos(centre);
    cEffWork01::createBattleEffect(this, kDeathEffect, 0.0f, centre, kEffectLayer, true);
  }
  if ((mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}

// ---- the HP form's bubble ----

cEmWorkS14::cEffWorkS14Bubble::cEffWorkS14Bubble(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEffWork(a, b, c, d, 0) {
  mSeq.loadWithHitParams("Emv14_01.osb", this, 16, false);
  mSeq.play(hashName("HP_Buble"));
}

cEmWorkS14::cEffWorkS14Bubble::~cEffWorkS14Bubble() = default;

// The bubble is not yet in any task group; the caller attaches it, as coHpEmitBubble does.
cEmWorkS14::cEffWorkS14Bubble* cEmWorkS14::cEffWorkS14Bubble::createAt(const QelVec3& pos) {
  cEffWorkS14Bubble* bubble = new cEffWorkS14Bubble();
  bubble->setPosition(pos.x, pos.y, pos.z);
  return bubble;
}

bool cEmWorkS14::cEffWorkS14Bubble::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switchAction(static_cast<Coroutine>(&cEffWorkS14Bubble::coActionStay), "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS14::cEffWorkS14Bubble::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  setTweenVelocity(QelObjController::kPosY, 2.0f, QelObjController::kForever);
  for (;;) {
    {
      const QelVec3& p = mObjController.mPosition;
      const QelVec3 above(p.x, p.y + 2.0f * getDeltaTime(), p.z);
      // Looks one frame's rise ahead, so the bubble goes before it would leave the water, or once
      // its lifetime is used up.
      if (!isKind15(getMapTileCodeAt(above)) || !(L.timer < kLifetime)) break;
    }
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
