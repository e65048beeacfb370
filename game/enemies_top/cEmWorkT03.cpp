/*
 * Runs a stationary turret, alone or as part of a row, through a cycle of waiting, signalling and
 * firing. A row is kept in step by two flags: each turret raises mIsReady after its attack, and
 * the leader, once all living members are ready, releases them through mIsGo. In each cycle the
 * leader also hands out mShotDelay, which staggers the shots. The leader reaches its members
 * through weak links, so those that die simply drop out, while a dead leader keeps running unseen
 * as long as its row needs it.
 */
#include "game/enemies_top/cEmWorkT03.h"

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/gimmicks/cGmkWorkEmT03.h"

QEL_DEFINE_DTI(cEmWorkT03, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 20, 24, 40};
constexpr float kSortKey = 12.0f;
constexpr uint32_t kAdjustAttr = 0x08900000u;
constexpr float kBlinkDelayMax = 108.0f;
constexpr int32_t kEnemyGroup = 6;

}  // namespace

cEmWorkT03::cEmWorkT03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = "Emh03_01.osb";
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh03_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 8;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFromBottom = 0;
  desc.mBoxFlags = kAdjustAttr;
  desc.useContactBody();
  desc.mHitParamLabel = getHitParamLabel();
  desc.mCenterOffset = QelVec3(0.0f, 14.0f, 0.0f);
  setupResource(desc);
  createShadow(3);
  setShadowOffset(QelVec3(0.0f, 3.0f, 0.0f));
  addBodyYSort(kSortRect, kSortKey);
  // Ready and released from the start, so a new turret can enter its first cycle directly.
  // coActionWait() clears both flags when a cycle begins.
  mIsReady = 1;
  mIsGo = 1;
}

cEmWorkT03::~cEmWorkT03() {
  if (!isMember())
    for (const QelTWeakPointer<cEmWorkT03>& link : mChildren)
      if (cEmWorkT03* member = link.get(); member != nullptr && !member->isKill()) member->setKill(true);
  mChildren.clear();
}

// The values shift by one place: param is the variant, a the row count, and b the value that marks
// a member.
QelWorkBase* cEmWorkT03::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT03* work = new cEmWorkT03(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cEmWorkT03::isShown() const {
  const QelObjSeq* seq = mSeq.get();
  return seq != nullptr && seq->mParams.mVisible != 0;
}

// ---- the row ----

cEmWorkT03* cEmWorkT03::spawnChild(const QelVec3& pos) {
  // Without the enemies' task group a member could never run: it is not made.
  if (!hasSceneTaskGroup(kEnemyGroup)) return nullptr;
  // The third value of 1 marks a member, which therefore spawns nothing itself. The caller stores
  // the result in a weak link, so a null return becomes an empty one.
  cEmWorkT03* member = new cEmWorkT03(variant(), 0, 1, 0, static_cast<int32_t>(getContextWord()));
  member->setPosition(pos.x, pos.y, pos.z);
  member->attachToLayer(kEnemyGroup, nullptr);
  return member;
}

void cEmWorkT03::buildWalls() {
  // A count below 1 (none, or a negative one from the set data) builds the
  // walls of a lone turret.
  const int32_t n = rowLength() < 1 ? 1 : rowLength();
  const QelVec3 at = mObjController.mPosition;
  const float x0 = at.x - 24.0f, y0 = at.y - 8.0f;
  for (int32_t r = 0; r < 3; ++r) cGmkWorkEmT03::create(this, QelVec3(x0, y0 + 16.0f * r, at.z));
  // The columns stand 24 to the left of the first turret and 24 to the right of the last. In a row
  // of 3 the right one is at x0 + 7 * 16, which is at.x + 88, and the last turret at at.x + 64.
  const float right = x0 + static_cast<float>(2 * n + 1) * 16.0f;
  for (int32_t r = 0; r < 3; ++r) cGmkWorkEmT03::create(this, QelVec3(right, y0 + 16.0f * r, at.z));
  // Variant 2 closes the top (the U opens downward), higher ones the bottom.
  const float yr = variant() == 2 ? y0 + 48.0f : y0 - 16.0f;
  for (int32_t i = 0; i <= 2 * n + 1; ++i) cGmkWorkEmT03::create(this, QelVec3(x0 + 16.0f * i, yr, at.z));
}

bool cEmWorkT03::areChildrenGone() {
  if (isMember() || rowCount() < 2) return false;
  bool alive = false;
  // There is no early exit on a living member, so each pass empties all the dead links.
  for (QelTWeakPointer<cEmWorkT03>& link : mChildren) {
    cEmWorkT03* member = link.get();
    if (member == nullptr || member->isKill() || (member->mWorkFlags & kWorkFlagDead) != 0) {
      link.reset();
      continue;
    }
    alive = true;
  }
  return !alive;
}

bool cEmWorkT03::canStartAttackCycle() {
  if (isMember()) return mIsGo != 0;
  if (rowCount() < 2) return mIsReady != 0;
  if (mIsReady == 0) return false;
  // Two passes, because releasing members while others are still attacking would split the row.
  // Dead members and empty links are skipped and cannot hold up the rest.
  for (const QelTWeakPointer<cEmWorkT03>& link : mChildren)
    if (const cEmWorkT03* member = link.get(); isAlive(member) && member->mIsReady == 0) return false;
  for (const QelTWeakPointer<cEmWorkT03>& link : mChildren)
    if (cEmWorkT03* member = link.get(); isAlive(member)) member->mIsGo = 1;
  mIsGo = 1;
  return true;
}

void cEmWorkT03::assignShotDelays() {
  if (isMember()) return;
  if (rowCount() < 2) {
    mShotDelay = 0.0f;
    return;
  }
  const bool shown = isShown();
  cEmWorkT03* left = shown ? this : nullptr;
  cEmWorkT03* right = left;
  for (const QelTWeakPointer<cEmWorkT03>& link : mChildren) {
    cEmWorkT03* member = link.get();
    if (!isAlive(member)) continue;
    const float x = member->mObjController.mPosition.x;
    if (left == nullptr || x < left->mObjController.mPosition.x) left = member;
    if (right == nullptr || x > right->mObjController.mPosition.x) right = member;
  }
  if (left == nullptr) return;
  const float lx = left->mObjController.mPosition.x, rx = right->mObjController.mPosition.x;
  const float middle = lx + (rx - lx) * 0.5f;
  QelVec3 p;
  getTargetPlayerPos(p, true);
  int32_t k = 0;
  // The end nearer the player fires first. For a leader and two members the delays from left to
  // right are 0, 15, 30 with the player on the left or exactly at the middle, and 30, 15, 0 with
  // the player on the right. A hidden leader takes no slot, so the row then starts at 0 with a
  // member.
  if (middle >= p.x) {
    if (shown) {
      mShotDelay = 0.0f;
      k = 1;
    }
    for (const QelTWeakPointer<cEmWorkT03>& link : mChildren)
      if (cEmWorkT03* member = link.get(); isAlive(member)) member->mShotDelay = kShotGap * static_cast<float>(k++);
  } else {
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
      if (cEmWorkT03* member = it->get(); isAlive(member)) member->mShotDelay = kShotGap * static_cast<float>(k++);
    if (shown) mShotDelay = kShotGap * static_cast<float>(k);
  }
}

bool cEmWorkT03::isPlayerBelow() {
  QelVec3 c, p;
  getCenterPos(c);
  getTargetPlayerPos(p, true);
  // For a player beside the turret, within 32 vertically and more than 16 away sideways, the
  // variant decides: 1 and from 3 on shoot down, 0 and 2 up. Elsewhere the player's height
  // decides, and equal height means up.
  if (p.y >= c.y - 32.0f && p.y <= c.y + 32.0f && (p.x > c.x + 16.0f || p.x < c.x - 16.0f))
    return variant() == 1 || variant() >= 3;
  return p.y < c.y;
}

void cEmWorkT03::fireShell() {
  cEshWork00::cCreateInfo info;
  cEshWork00::setDefaultParam(info);
  info.mOwner = this;
  info.mPos = mObjController.mPosition + getSeqPos() + QelVec3(0.0f, 14.0f, 0.0f);
  info.mSpeed = kShellSpeed;
  info.mAngle = isPlayerBelow() ? 270.0f : 90.0f;
  info.mHitSetting = getViewType() == kViewTop ? &cEshWork00::kTopHitSetting : &cEshWork00::kSideHitSetting;
  info.mSeqHash = hashName("Shell_Through_S");
  info.mEndSeqHash = hashName("Shell_Through_S_End");
  info.mRotateSprite = 1;
  info.mTerrainMode = 0;
  info.mSeqStartTime = 0.0f;
  info.mRemoveWithBoss = 0;
  {
    SoundSPtr sound;
    playSound(sound, kShotSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // A shell that cannot be made (no scene takes enemy shots) is simply not
  // fired; the attack runs on.
  if (!hasSceneTaskGroup(cEshWork00::kTaskGroup)) return;
  cEshWork00::create(info);
}

void cEmWorkT03::hide() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  if (cWork::SPtr shadow = mShadow.lock()) shadow->setKill(true);
}

// ---- behaviour ----

bool cEmWorkT03::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Members never spawn members: their third value is 1.
  if (!isMember()) {
    if (variant() > 1) buildWalls();
    for (int32_t i = 1; i < rowLength(); ++i) {
      const QelVec3 at = mObjController.mPosition + QelVec3(kMemberSpacing * static_cast<float>(i), 0.0f, 0.0f);
      mChildren.emplace_back(spawnChild(at));
    }
  }
  changeAction(&cEmWorkT03::coActionWait, "coActionWait");
  for (;;) {
    // coActionDieCommon() leaves a dead leader hidden while members live; this check removes it
    // once the last of them is gone.
    if (!isShown()) {
      if (areChildrenGone()) {
        // The coordinator of a dead row goes.
        mWorkFlags |= kWorkFlagDead;
        setKill(true);
      } else {
        // A hidden coordinator cannot be countered.
        mCounterTime = 0.0f;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT03::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float time = 0.0f; float delay = 0.0f;);
  QEL_CO_BEGIN();
  L.time = 0.0f;
  L.delay = randFloat() * kBlinkDelayMax;
  mSeq.play(hashName("Wait"));
  while (!canStartAttackCycle()) QEL_CO_YIELD();
  // Both flags are used up here, so the next cycle needs a new report from coActionAttack() and,
  // for a member, a new release by the leader.
  mIsReady = 0;
  mIsGo = 0;
  startCoroutine(&cEmWorkT03::coSubAttackCheck, nullptr, kActionPriority);
  // Lets coSubAttackCheck() clear the request left from the last cycle before the loop tests it.
  QEL_CO_YIELD();
  for (;;) {
    if (mIsAttackReq != 0) {
      changeAction(&cEmWorkT03::coActionAttack, "coActionAttack");
      QEL_CO_RETURN();
    }
    {
      const uint32_t blink = hashName("Wait_Blink");
      if (getCurrentTrack() == blink && !isSeqPlaying()) {
        L.time = 0.0f;
        L.delay = randFloat() * kBlinkDelayMax;
        mSeq.play(hashName("Wait"));
      }
      if (getCurrentTrack() != blink && L.time >= L.delay) mSeq.play(blink);
    }
    L.time += getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT03::coSubAttackCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mIsAttackReq = 0;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCyclePause));
  // Members make this call too, but only the leader's writes their delays. The yield after it lets
  // members that run before the leader in this frame still read the new values.
  assignShotDelays();
  QEL_CO_YIELD();
  // The request comes mShotDelay frames after the first frame past the
  // assignment, so the row fires evenly, 15 frames apart.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mShotDelay));
  mIsAttackReq = 1;
  QEL_CO_END();
}

bool cEmWorkT03::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isShown()) mCounterTime = kCounterWindow;
  mSeq.play(hashName("Attack_Sign"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSignTime));
  // The direction is chosen after the sign, not before it. fireShell() asks again in the same
  // frame, so picture and shell agree.
  mSeq.play(hashName(isPlayerBelow() ? "Front_Attack" : "Back_Attack"));
  // A hidden leader goes through the whole action without a shell, because the mIsReady it raises
  // at the end keeps the row going.
  if (isShown()) fireShell();
  while (isSeqPlaying()) QEL_CO_YIELD();
  mIsReady = 1;
  changeAction(&cEmWorkT03::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cEmWorkT03::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopMove();
  hide();
  {
    QelVec3 centre;
    getCenterPos(centre);
    actEffects().createBattleEffect(centre, cActEffects::kBattleLayer, 1, this, kBattleEffectDeath, 0.0f);
    if (!(mStatusFlags & kStatusNoDrop)) spawnDropItem(getRandom(), this);
  }
  if (isLeader() && !areChildrenGone()) {
    // The leader stays, hidden, and keeps pacing its row.
    clearAilmentTimes();
    // The leader may have died in mid-cycle with mIsReady at 0. Without this,
    // canStartAttackCycle() would stay false and the members would not be released again.
    mIsReady = 1;
    changeAction(&cEmWorkT03::coActionWait, "coActionWait");
    QEL_CO_RETURN();
  }
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
  QEL_CO_END();
}
