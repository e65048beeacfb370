/*
 * Runs the fight as a chain of coroutines. coEventAppearanceStart collects the blocks and makes
 * the eyes; coMain starts coActionSelect and from then on only holds the player down.
 * coActionSelect waits, decides and starts one action, and that action hands back to it at its
 * end. The hit callbacks never change the action: they leave damage and phase bits for
 * shouldRetreat, shouldAdvance and pickAttack to read at the next decision. mStep links the parts,
 * setting the weight column, the draw layers and the length of the way back. Eyes, blocks and
 * minions are weak links, tested before they are followed.
 */
#include "game/bosses/boss05/cBsWork05.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/bosses/boss05/cBsWork05_Eye.h"
#include "game/enemies_top/cEmWorkT14.h"
#include "game/enemy_shots/cEshWorkBs05.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork13.h"

QEL_DEFINE_DTI(cBsWork05_Base, cBsWork)
QEL_DEFINE_DTI(cBsWork05, cBsWork05_Base)

namespace {

// Kept at namespace scope because setupBs05Resource hands out pointers to these tables, not
// copies; they stay valid however long those pointers are held.
const HitAttackData kBodyAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0}};
const uint32_t kBodyRectKinds[1] = {0};

constexpr int32_t kBodyBox[4] = {0, 76, 384, 270};
constexpr int32_t kDisplayRect[4] = {0, -16, 200, 24};
constexpr uint32_t kSolidCategory = 0x10010;

// One eight-digit number per attack: the digit pairs from the most
// significant are the weights at steps 0 to 3. [variant][hit points at half
// or less][attack].
constexpr uint32_t kWeightRows[2][2][cBsWork05::kAttackCount] = {
    {{20202525, 30303535, 15202020, 15152020, 20150000}, {10101010, 20253030, 15202530, 15152030, 40300000}},
    {{10101515, 35354035, 15202020, 20202520, 20150000}, {10101010, 20253030, 15202530, 15152030, 40300000}},
};

// Values by variant: threat time, spawn wait, rock parameter, struggle wait.
struct VariantValues {
  uint32_t threat, spawn, rock, struggleWait;
};
constexpr VariantValues kVariantValues[2] = {{150, 240, 40, 240}, {100, 360, 30, 360}};

// The x offsets of the rampage's four rock columns.
constexpr float kColumnOffsets[4] = {-80.0f, -40.0f, 40.0f, 80.0f};

// Bit positions in mExcluded are the Action values, so kLaser (4) is mask 16. Only the five
// attacks are barred this way; kMove and kBack have rules of their own.
constexpr uint32_t bit(int32_t i) { return 1u << i; }

}  // namespace

// ---------------------------------------------------------------- base

cBsWork05_Base::cBsWork05_Base(int32_t a, int32_t b, int32_t c, int32_t d) : cBsWork(a, b, c, d) {}

int32_t cBsWork05_Base::getViewType() { return returnOneInt(); }

// Must be called from the constructor body of the class being set up: getHitParamLabel is virtual,
// and during construction it resolves to the class whose constructor is running.
void cBsWork05_Base::setupBs05Resource(uint32_t trackHash, int32_t layer, const QelVec3& centre,
                                       const int32_t box[4]) {
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = trackHash;
  desc.mPaletteGroup = static_cast<int32_t>(hashName(kPalette));
  desc.mPaletteLabels[0] = hashName("Wait");
  desc.mPaletteLabels[1] = hashName("Damage");
  desc.mPaletteLabels[2] = hashName("Critical");
  std::copy(box, box + 4, desc.mBox);
  desc.mBoxFlags = 0;
  desc.mRectAttrs = kBodyAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyRectKinds;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = centre;
  desc.mDrawLayer = layer;
  cEmWork::setupResource(desc);
}

// ---------------------------------------------------------------- body

cBsWork05::cBsWork05(int32_t a, int32_t b, int32_t c, int32_t d) : cBsWork05_Base(a, b, c, d) {
  setWorkDef(kWorkDef);
  setTerrainMode(0);
  setupBs05Resource(hashName("Wait"), kLayer, QelVec3(), kBodyBox);
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0, 76, 384, 264}, kSolidCategory,
                                    mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
  if (::getCurrentScene() != nullptr) setDispSortRect(this, mSeq.get(), kDisplayRect);
  // The list keeps this size from here on: storeMinions reuses links in place and hasMinionsOut
  // measures the live count against size().
  mMinions.resize(kMinionCount);

  // Zero takes the first row of each table and any other value the second, the same split as in
  // getHitParamLabel and maxStep.
  const int32_t v = mCreateArgs[0] == 0 ? 0 : 1;
  for (int32_t half = 0; half < 2; ++half)
    for (int32_t i = 0; i < kAttackCount; ++i) {
      // Read from the right, so step 3 comes out first. The laser's 20150000 gives 0 for steps 3
      // and 2, then 15 for step 1 and 20 for step 0. A new row must not start with a 0 digit,
      // which would make the literal octal.
      uint32_t n = kWeightRows[v][half][i];
      for (int32_t step = 3; step >= 0; --step) {
        mWeights[i][2 * step + half] = static_cast<uint8_t>(n % 100);
        n /= 100;
      }
    }
  mThreatTime = kVariantValues[v].threat;
  mSpawnWait = kVariantValues[v].spawn;
  mRockParam = kVariantValues[v].rock;
  mStruggleWait = kVariantValues[v].struggleWait;
}

// Letting go of the links destroys nothing by itself; the eyes are killed in coActionDieDef.
cBsWork05::~cBsWork05() {
  mMinions.clear();
  for (auto& b : mBlocks) b = nullptr;
  for (auto& e : mEyes) e = nullptr;
}

// The set's param becomes the first creation integer and so picks the variant; a, b and c follow
// it.
QelWorkBase* cBsWork05::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                      uint32_t) {
  cBsWork05* work = new cBsWork05(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// These three attack types go through a guard whatever the base class would say. They are the same
// three that the eyes accept in passesEye.
bool cBsWork05::isGuardEffective(const QelHitContact& guard) {
  const uint32_t type = contactAttackRecord(guard).mAttackType;
  if (type == 33 || type == 35 || type == 52) return false;
  return cBsWork05_Base::isGuardEffective(guard);
}

bool cBsWork05::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  // mAction keeps its value until the next decision, so damage taken in the wait after a laser is
  // left out as well.
  if (mAction != kLaser) mStepDamage = static_cast<int16_t>(mStepDamage + result.mDamage);
  // Without hit points to measure the body counts as low.
  const int32_t maximum = getHpMax();
  const float rate = charaHitControl() != nullptr && maximum > 0 ? float(getHp()) / float(maximum) : 0.0f;
  // The two bits are only ever set here and never cleared, so healing would not bring back the
  // early weights or bar the laser again.
  if (rate <= 0.5f) mPhaseFlags |= kPhaseHalfHp;
  if (rate <= 0.8f) mPhaseFlags |= kPhaseLowHp;
  return false;
}

// Serves only to notice that an attack reached the player; shouldRetreat uses up the bit at a
// later decision. The result is false for any target, null included.
bool cBsWork05::checkDestroyOnHit(cHitWork* target, uint8_t) {
  if (target != nullptr && target->getType() == kWorkKindPlayer) mPhaseFlags |= kPhaseTouched;
  return false;
}

// The fixed minion damage is written after the base class has scaled the hit, so that scaling
// cannot alter it. A contact without an opponent keeps the base result.
void cBsWork05::scaleTakenDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) {
  cBsWork05_Base::scaleTakenDamage(contact, fresh, result);
  cHitWork* attacker = getContactOpponentWork(contact);
  if (attacker != nullptr && attacker->getType() == kWorkKindEnemy && attacker->mWorkDef == kMinionWorkDef)
    result.mDamage = kMinionHitDamage;
}

// The track is changed before the base class stops the body; coActionDieDef relies on this for the
// death pose.
void cBsWork05::stopMove() {
  playSeq("Death");
  cBsWork05_Base::stopMove();
}

// Each attack's row holds pairs of columns, normal then half hit points: step 1 at half or less
// reads column 3. The clamp keeps the index inside the eight columns.
uint8_t cBsWork05::weight(int32_t attack) const {
  const int32_t step = std::clamp<int32_t>(mStep, 0, 3);
  return mWeights[attack][2 * step + ((mPhaseFlags & kPhaseHalfHp) ? 1 : 0)];
}

// A track that is already current is not restarted, so asking for "Wait" again lets it run on.
void cBsWork05::playSeq(const char* track) {
  const uint32_t hash = hashName(track);
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

void cBsWork05::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

// False when there is no sequence or player, so the loops that wait for a track end at once
// instead of hanging the fight.
bool cBsWork05::trackRunning() const {
  const QelObjSeq::QelPlayer* player = mSeq.get() ? mSeq.get()->player() : nullptr;
  return player != nullptr && player->mLength > mSeq.getTime();
}

void cBsWork05::setLayers(int32_t body, int32_t eyes) {
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(body);
  for (auto& eye : mEyes)
    if (eye && !eye->isKill())
      if (QelObjSeq* seq = eye->mSeq.get()) seq->setLayer(eyes);
}

// ---- the decision rules ----

bool cBsWork05::shouldRetreat() {
  // On the starting line there is nowhere to go back to, so damage is thrown away. kPhaseTouched
  // is left alone, and a touch made here still counts at the first decision after an advance.
  if (mStep == 0) {
    mStepDamage = 0;
    return false;
  }
  if (mStepDamage < mRetreatDamage[mRetreatIndex] && (mPhaseFlags & kPhaseTouched) == 0) return false;
  // Each retreat, whether from damage or from a touch, raises the next threshold: 100, 150, 200,
  // 250, then 250 for good. The cap of 4 is the last index of mRetreatDamage.
  mRetreatIndex = static_cast<uint8_t>(std::min<int32_t>(mRetreatIndex + 1, 4));
  mStepDamage = 0;
  // The count towards the next advance starts over, so the body makes a full round of attacks on
  // the starting line before it comes down again.
  mActionCount = 0;
  mPhaseFlags &= ~kPhaseTouched;
  mAction = kBack;
  return true;
}

bool cBsWork05::shouldAdvance() {
  // shouldRetreat has already looked at the damage by now. Clearing it at the last step means that
  // only damage taken between two decisions can drive the body back from there.
  if (mStep >= maxStep()) {
    mStepDamage = 0;
    return false;
  }
  if (mActionCount < mActionsPerAdvance) return false;
  mActionCount = 0;
  mAction = kMove;
  return true;
}

// Weighted choice among the attacks not barred in mExcluded. It sets mAction and keeps the records
// that the next pick and shouldAdvance depend on.
void cBsWork05::pickAttack(uint32_t random) {
  int32_t roll = static_cast<int32_t>(random % 100u);
  if (mLaserLock == 0)
    mExcluded &= ~bit(kLaser);
  else
    --mLaserLock;
  // Must follow the lock test above, which may just have lifted the laser's bit; above 80 percent
  // of the hit points the bar is put back on every pick.
  if ((mPhaseFlags & kPhaseLowHp) == 0) mExcluded |= bit(kLaser);
  int32_t w[kAttackCount];
  for (int32_t i = 0; i < kAttackCount; ++i) {
    w[i] = weight(i);
    // In the weight tables only the laser has zeros, at steps 2 and 3. Without the bar it would
    // still receive a share below and could be chosen there.
    if (w[i] == 0) mExcluded |= bit(i);
  }
  int32_t sum = 0, count = 0;
  for (int32_t i = 0; i < kAttackCount; ++i) {
    if (mExcluded & bit(i))
      sum += w[i];
    else
      ++count;
  }
  // The excluded attacks' weight is shared out among the others.
  const int32_t share = count != 0 ? static_cast<int32_t>(std::floor(float(sum) / float(count) + 0.5f)) : 0;
  int32_t chosen = -1;
  for (int32_t i = 0; i < kAttackCount; ++i) {
    if (mExcluded & bit(i)) continue;
    // Example: first fight, step 0, full hit points, only the laser barred. Its 20 is split among
    // four attacks, 5 each, giving 25, 35, 20 and 20. A roll of 30 passes the roar's 25, leaves 5,
    // and lands on kSpawnEnemy.
    if (((w[i] + share) & 0xff) >= roll) {
      chosen = i;
      break;
    }
    roll -= w[i] + share;
  }
  // Reached when all attacks are barred or the weights add up to less than the roll. mAction then
  // keeps its former value, and coActionSelect starts that action again.
  if (chosen < 0) return;
  mAction = static_cast<uint8_t>(chosen);
  // The roar is free: it does not bring the next advance closer.
  if (chosen != kThreat) ++mActionCount;
  // Never three times in a row: a repeat bars the attack for the next pick.
  if (chosen == mPrevAction)
    mExcluded |= bit(chosen);
  else if (mPrevAction != kLaser)
    mExcluded &= ~bit(mPrevAction);
  // The laser's bit is left out of the lifting above because mLaserLock decides how long it stays
  // barred. mPrevAction begins as kThreat, so a roar as the very first pick already counts as a
  // repeat.
  mPrevAction = static_cast<uint8_t>(chosen);
}

// Called once, as the appearance starts. Without a gimmick group the links stay empty and
// keepClearOfBlocks moves nothing.
void cBsWork05::findBlocks() {
  cWorkGroup* group = getWorkGroup(cWorkGroup::kGimmicks);
  if (group == nullptr) return;
  std::vector<cActWork*> near;
  group->getActWorkListInRange(near, mObjController.mPosition, FLT_MAX, kBlockReach);
  int32_t n = 0;
  for (cActWork* work : near) {
    if (n >= kBlockCount) break;
    if (work->getType() != kWorkKindGimmick) continue;
    if (work->mWorkDef != cGmkWork13::kWorkDefs[0] && work->mWorkDef != cGmkWork13::kWorkDefs[1]) continue;
    if (work->mCreateArgs[0] != cGmkWork13::kBoss) continue;
    if (cGmkWork13* block = cGmkWork13::dtiCast(work)) mBlocks[n++] = block;
  }
}

void cBsWork05::keepClearOfBlocks(QelVec3& point, float width, float height) {
  for (auto& link : mBlocks) {
    if (!link || link->isKill() || !link->mAdjustControl) continue;
    QelObjAdjust::SPtr body = link->mAdjustControl->getObjAdjust();
    if (!body) continue;
    const QelVec3 at = link->mObjController.mPosition;
    // Growing the block by the size of the thing to be placed lets the test treat that thing as a
    // point. A block 40 wide and a width of 80 give a half width of 60.
    const float halfW = body->mBox.width / 2 + width / 2, halfH = body->mBox.height / 2 + height / 2;
    const float cx = at.x + body->mBox.x, cy = at.y + body->mBox.y;
    if (point.x < cx - halfW || point.x > cx + halfW || point.y < cy - halfH || point.y > cy + halfH) continue;
    // The point is pushed along both axes, away from the block's position. Only the first block
    // that contains it is handled; the new place is not tested against the others.
    point.x += point.x >= at.x ? halfW : -halfW;
    point.y += point.y >= at.y ? halfH : -halfH;
    return;
  }
}

int32_t cBsWork05::storeMinions(cEmWorkT14* first, cEmWorkT14* second) {
  cEmWorkT14* pending[2] = {first, second};
  int32_t stored = 0;
  for (auto& link : mMinions) {
    if (stored >= 2) break;
    if (link && !link->isKill()) continue;
    // A null minion also uses up a link and is counted in the result, but the link stays empty and
    // is free again for the next call.
    link = pending[stored++];
  }
  return stored;
}

bool cBsWork05::hasMinionsOut() const {
  int32_t live = 0;
  for (const auto& link : mMinions)
    if (link && !link->isKill()) ++live;
  // With four links this is true from three live minions on, when fewer than the two links that
  // one spawn needs are free.
  return live >= static_cast<int32_t>(mMinions.size()) - 1;
}

void cBsWork05::startAction(Action action) {
  switch (action) {
    case kThreat: changeAction(&cBsWork05::coActionAtkThreat, "coActionAtkThreat", new QelCoArgsAction); break;
    case kSpawnEnemy:
      changeAction(&cBsWork05::coActionAtkSpawnEnemy, "coActionAtkSpawnEnemy", new QelCoArgsAction);
      break;
    case kEyeShot: changeAction(&cBsWork05::coActionAtkEyeShot, "coActionAtkEyeShot", new QelCoArgsAction); break;
    case kStruggle:
      changeAction(&cBsWork05::coActionAtkStruggle, "coActionAtkStruggle", new QelCoArgsAction);
      break;
    case kLaser: changeAction(&cBsWork05::coActionAtkLaser, "coActionAtkLaser", new QelCoArgsAction); break;
    case kMove: changeAction(&cBsWork05::coActionMove, "coActionMove", new QelCoArgsAction); break;
    case kBack: changeAction(&cBsWork05::coActionBack, "coActionBack", new QelCoArgsAction); break;
  }
}

// ---- behaviour ----

bool cBsWork05::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mRumble.setup(this, kRumbleSound, 0);
  mRumble.play();
  findBlocks();
  // The eyes are made where the body stands before its slide and do not follow it;
  // coActionAtkEyeShot moves them to the body before each volley.
  for (int32_t i = 0; i < kEyeCount; ++i) mEyes[i] = cBsWork05_Eye::create(mCreateArgs[0], position(), i);
  playSeq("Move_advance");
  mObjController.tween(QelObjController::kPosY, 2, false, -120.0f, 100.0f);
  shakeCamera(16.0f, 100.0f);
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  mRumble.stop(0.0f);
  playSeq("Wait");
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cBsWork05::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Only this first action is started here. Each action has to end by changing back to
  // coActionSelect, or the body would stand idle while this loop goes on.
  changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
  while (!isHpEmpty()) {
    if (cGameManager* gm = getGameManager()) {
      if (cActWork* player = cActWork::dtiCast(gm->getPlayer())) {
        const QelVec3 me = position(), p = player->mObjController.mPosition;
        if (p.x >= me.x - kHoldHalfWidth && p.x <= me.x + kHoldHalfWidth && p.y >= me.y - kHoldBelow &&
            p.y <= me.y + kHoldAbove) {
          // Held below the body's lower edge.
          const float edge = me.y - kHoldBelow;
          // Runs on every pass, so walking into the body is undone at once. With the body at y 500
          // the edge is 436, and a player at 450 is moved by -14.
          player->moveByDelta(0.0f, p.y > edge ? edge - p.y : 0.0f, 0.0f);
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The wait comes first so that damage and touches from the pause count in this decision. Retreat
// is asked before advance, and an attack is picked only if both decline.
bool cBsWork05::coActionSelect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playSeq("Wait");
  QEL_CO_CALL_ARGS(coActionWait, new QelCoArgscoActionWait(mSelectWait));
  if (hasMinionsOut()) mExcluded |= bit(kSpawnEnemy) | bit(kStruggle);
  if (!shouldRetreat() && !shouldAdvance()) pickAttack(getRandom());
  // The minion bar holds for one decision only; hasMinionsOut is asked afresh at the next.
  mExcluded &= ~(bit(kSpawnEnemy) | bit(kStruggle));
  startAction(static_cast<Action>(mAction));
  QEL_CO_END();
}

// Adds up getDeltaTime instead of counting passes, so the length does not depend on how often the
// coroutine runs. Zero frames ends without a yield.
bool cBsWork05::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  while (float(A.frames) > L.elapsed) {
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork05::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // An advance kept from an earlier decision at the last step goes no
  // further down.
  if (mStep >= maxStep()) {
    changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
    QEL_CO_RETURN();
  }
  mRumble.setup(this, kRumbleSound, 0);
  mRumble.play();
  playSeq("Move_advance");
  mObjController.tween(QelObjController::kPosY, 0, false, -kStepLength, 60.0f);
  shakeCamera(4.0f, 60.0f);
  // Counted as soon as the slide begins, so weight and the layers already go by the new step while
  // the body is moving.
  ++mStep;
  if (mStep >= 2) setLayers(kAdvancedLayer, kAdvancedLayer);
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  mRumble.stop(0.0f);
  changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
  QEL_CO_END();
}

bool cBsWork05::coActionBack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mRumble.setup(this, kRumbleSound, 0);
  mRumble.play();
  playSeq("Move_back");
  // The way back grows with the step: from step 3 it is 192 units in 90 frames. At step 0,
  // possible when a pick found nothing and kBack was kept, there is no tween.
  if (mStep > 0) mObjController.tween(QelObjController::kPosY, 0, false, kStepLength * mStep, 30.0f * mStep);
  shakeCamera(4.0f, 64.0f);
  // Cleared only after the tween above has used it for distance and time.
  mStep = 0;
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  // The layers go back once the slide is over, so the body keeps its advanced layer on the way up.
  setLayers(kLayer, kEyeLayer);
  mRumble.stop(0.0f);
  changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
  QEL_CO_END();
}

bool cBsWork05::coActionAtkThreat(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playOneShot(kMouthSound);
  playSeq("Mouth_open");
  while (trackRunning()) QEL_CO_YIELD();
  playOneShot(kRoarSound);
  playSeq("Mouth_threat");
  shakeCamera(4.0f, float(mThreatTime));
  // The shake started above is given the same length, so both end together.
  QEL_CO_CALL_ARGS(coActionWait, new QelCoArgscoActionWait(mThreatTime));
  playSeq("Mouth_close");
  while (trackRunning()) QEL_CO_YIELD();
  changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
  QEL_CO_END();
}

bool cBsWork05::coActionAtkLaser(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEshWorkBs05> laser;);
  QEL_CO_BEGIN();
  // Bars the laser for the next three picks: pickAttack counts 3 down to 0 and lifts the bit in
  // the fourth. Decisions that advance or retreat do not count.
  mLaserLock = 3;
  mExcluded |= bit(kLaser);
  playOneShot(kMouthSound);
  playSeq("Mouth_open");
  while (trackRunning()) QEL_CO_YIELD();
  playSeq("Mouth_charge");
  // Steps 0 and 1 pass (0, 0) and (1, 0); any later step passes (0, 1). If no laser is made the
  // link is empty and the wait below ends at once.
  L.laser = cEshWorkBs05::create(this, cEshWorkBs05::kLaser, position(), mStep <= 1 ? mStep : 0, mStep > 1 ? 1 : 0);
  while (L.laser && !L.laser->isKill()) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(12.0f));
  playSeq("Mouth_close");
  while (trackRunning()) QEL_CO_YIELD();
  changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
  QEL_CO_END();
}

bool cBsWork05::coActionAtkEyeShot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playSeq("Eye_attack");
  for (auto& eye : mEyes) {
    if (!eye || eye->isKill()) continue;
    eye->setControllerPosition(position());
    eye->startShot();
  }
  for (;;) {
    {
      // Every live eye done; an eye that could not be made is not waited for.
      int32_t live = 0, done = 0;
      for (auto& eye : mEyes) {
        if (!eye || eye->isKill()) continue;
        ++live;
        if (!eye->isShotRunning()) ++done;
      }
      // With no live eyes both counts are 0, so the attack ends instead of waiting forever.
      if (done == live) break;
    }
    QEL_CO_YIELD();
  }
  for (auto& eye : mEyes)
    if (eye && !eye->isKill())
      if (QelObjSeq* seq = eye->mSeq.get()) seq->mParams.mVisible = 0;
  changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
  QEL_CO_END();
}

bool cBsWork05::coActionAtkSpawnEnemy(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playOneShot(kMouthSound);
  playSeq("Mouth_open");
  while (trackRunning()) QEL_CO_YIELD();
  playSeq("Mouth_threat");
  {
    cEmWorkT14* made[2] = {nullptr, nullptr};
    const QelVec3 me = position();
    for (int32_t i = 0; i < 2; ++i) {
      const float s = i == 0 ? 1.0f : -1.0f;
      const QelVec3 start(me.x + 24.0f * s, me.y - 70.0f, me.z);
      // Drawn in separate statements because the order in which call arguments are evaluated is
      // not fixed; this way the first draw is the x and the second the y.
      const float r1 = randFloat();
      const float r2 = randFloat();
      // One target lies on each side. Draws of 0.5 and 0.5 put the first 65 to the right and 152
      // below the body, the second 65 to the left.
      QelVec3 target(me.x + 130.0f * r1 * s, me.y - (64.0f * r2 + 120.0f), 0.0f);
      keepClearOfBlocks(target, 80.0f, 80.0f);
      made[i] = cEmWorkT14::createThrown(start, target, this);
    }
    storeMinions(made[0], made[1]);
  }
  QEL_CO_CALL_ARGS(coActionWait, new QelCoArgscoActionWait(mSpawnWait));
  playSeq("Mouth_close");
  while (trackRunning()) QEL_CO_YIELD();
  changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
  QEL_CO_END();
}

bool cBsWork05::coActionAtkStruggle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl sound;);
  QEL_CO_BEGIN();
  L.sound.setup(this, kRampageSound, 0);
  L.sound.play();
  playSeq("Abare_loop");
  shakeCamera(8.0f, float(mStruggleTime));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(float(mStruggleTime)));
  L.sound.stop(0.0f);
  playSeq("Abare_end");
  while (trackRunning()) QEL_CO_YIELD();
  {
    const QelVec3 me = position();
    for (int32_t j = 0; j < 4; ++j) {
      const float r1 = randFloat();
      const float r2 = randFloat();
      // Each rock gets its own column, shifted by the first draw: 0 gives -40 and 0.5 no shift.
      QelVec3 at(me.x + 80.0f * r1 - 40.0f + kColumnOffsets[j], me.y - 128.0f * r2 - 128.0f, me.z);
      keepClearOfBlocks(at, 100.0f, 100.0f);
      cEshWorkBs05::create(this, cEshWorkBs05::kRock, at, static_cast<int32_t>(mRockParam), mCreateArgs[0]);
    }
    cEmWorkT14* made[2] = {nullptr, nullptr};
    int32_t previous = 0;
    for (int32_t i = 0; i < 2; ++i) {
      const float dx = 80.0f * randFloat() - 40.0f;
      const float dy = 128.0f * randFloat();
      int32_t roll = static_cast<int32_t>(getRandom() % 101u);
      // The first minion skips column 0 in the loop: rolls 0 to 74 give columns 1 to 3, 25 rolls
      // each, and 75 to 100 fall back to column 0. For the second, three shares of 34 cover all
      // rolls up to 100, so it never lands in the first one's column.
      const int32_t w = i == 0 ? 25 : 34;
      int32_t column = previous;
      for (int32_t k = 0; k < 4; ++k) {
        if (k == previous) continue;
        if (roll < w) {
          column = k;
          break;
        }
        roll -= w;
      }
      QelVec3 at(me.x + dx + kColumnOffsets[column], me.y - dy - 128.0f, me.z);
      keepClearOfBlocks(at, 80.0f, 80.0f);
      // The landing point is cleared of blocks first, and the start is then set 100 above it, so
      // the fall is straight down.
      made[i] = cEmWorkT14::createFalling(at + QelVec3(0.0f, 100.0f, 0.0f), at, this);
      previous = column;
    }
    storeMinions(made[0], made[1]);
  }
  playOneShot(kMouthSound);
  playSeq("Mouth_open");
  while (trackRunning()) QEL_CO_YIELD();
  playSeq("Mouth_threat");
  QEL_CO_CALL_ARGS(coActionWait, new QelCoArgscoActionWait(mStruggleWait));
  playSeq("Mouth_close");
  while (trackRunning()) QEL_CO_YIELD();
  changeAction(&cBsWork05::coActionSelect, "coActionSelect", new QelCoArgsAction);
  QEL_CO_END();
}

bool cBsWork05::coActionDieDef(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTask::QelCoArgs::SPtr bomb; QelTask::QelCoArgs::SPtr roomBomb;);
  QEL_CO_BEGIN();
  playOneShot(kDefeatSound);
  shakeCamera(16.0f, 10.0f);
  notifyBossDefeated();
  stopMove();
  mRumble.stop(0.0f);
  // The argument objects are kept in L because the wait below asks them whether each bomb
  // coroutine has ended.
  L.bomb = new QelCoArgscoSubActionDieBomb;
  L.roomBomb = new QelCoArgscoSubActionRoomBomb;
  startCoroutine(&cBsWork::coSubActionDieBomb, L.bomb.get(), kActionPriority, true);
  startCoroutine(&cBsWork::coSubActionRoomBomb, L.roomBomb.get(), kActionPriority, true);
  while (!L.bomb->isEnd() || !L.roomBomb->isEnd()) QEL_CO_YIELD();
  for (auto& eye : mEyes)
    if (eye && !eye->isKill()) eye->setKill(true);
  // Comes after both explosions and the killing of the eyes, with endAsDefeated as the last step.
  notifyBossDeathEnd();
  endAsDefeated();
  QEL_CO_END();
}
