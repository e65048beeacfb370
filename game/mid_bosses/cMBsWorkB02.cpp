/*
 * Runs a boss in one of three roles: alone, as a clone, or as a manager that has no sprite of its
 * own and steers its clones. Actions are coroutines: coActionWait leads to an attack, and each
 * attack ends in a new wait. A lone boss picks its attacks itself; clones raise bits in
 * mCloneFlags and the manager answers through mCommand and mTeleportDest. The manager's hit points
 * are the sum of its clones', and it starts the death action when they run out. Background
 * coroutines have their own priority, so a change of action leaves them running.
 */
#include "game/mid_bosses/cMBsWorkB02.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/cEffBossDead.h"
#include "game/effects/cEffAfterImage.h"
#include "game/effects/cEffWork01.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"

QEL_DEFINE_DTI(cMBsWorkB02, cMBsWork)

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr const char* kPackage = "Mbsb02_01.osb";
constexpr int32_t kSortRect[4] = {0, 0, 48, 48};
const HitAttackData kAttack[1] = {{0, 0, 1.0f, 0, 0, 0}};
const uint32_t kKinds[1] = {0};
// Weights of the attacks by index: none, normal, teleport, after-image.
constexpr uint32_t kWeights[4] = {0, 4, 7, 5};
const char* const kAttackNames[4] = {"coActionWait", "coActionAttackNormalMove", "coActionAttackTeleportMove",
                                     "coActionAttackAfterImageMove"};
// The teleport points in a view of 416 by 240 pixels from its lower left.
constexpr float kPointX[8] = {56, 208, 360, 128, 288, 56, 208, 360};
constexpr float kPointY[8] = {184, 184, 184, 120, 120, 40, 40, 40};
using Wait = QelWorkBase::QelCoArgswaitProc;

cSceneManager* sceneManager() {
  cScene* scene = ::getCurrentScene();
  return scene ? scene->mOwner : nullptr;
}

// Without a scene or its manager this is false, so loops that wait on a fade end at once instead
// of hanging.
bool isScreenFading() {
  cSceneManager* scenes = sceneManager();
  return scenes != nullptr && scenes->isFading();
}

bool isZero(const QelVec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// A sub-coroutine's thread and the record its end is read from.
using Record = QelTask::QelCoArgs::SPtr;

}  // namespace

// ---- construction ----

cMBsWorkB02::cMBsWorkB02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cMBsWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  mBossMarker = isClone() ? 0 : 1;
  // A manager stops here: it gets no sequence, body box or shadow. Code shared by all roles must
  // test isManager() before it touches those, as stopMove does.
  if (isManager()) return;
  setTerrainMode(1);
  const bool gold = !isClone();
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Mbsb02_01.osp"));
  desc.mPaletteLabels[0] = hashName(gold ? "Gold_Wait" : "Blue_Wait");
  desc.mPaletteLabels[1] = hashName(gold ? "Gold_Damage" : "Blue_Damage");
  desc.mPaletteLabels[2] = hashName(gold ? "Gold_Critical" : "Blue_Critical");
  desc.mBox[0] = 0;
  desc.mBox[1] = -24;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0x08900000u;
  desc.mRectAttrs = kAttack;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kKinds;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
  setLinkFlipScale(true);
  createShadow(4);
  setShadowOffset(QelVec3(0.0f, -28.0f, 0.0f));
  setShadowLayer(16);
  setDispSortRect(this, mSeq.get(), kSortRect);
  addBodyYSort(kSortRect, -16.0f);
  setMoveLimitX(16.0f);
  setMoveLimitY(16.0f);
}

cMBsWorkB02::~cMBsWorkB02() {
  // Covers the clones still linked. Those already released have left mClones and end themselves.
  if (isManager()) killClones();
}

QelWorkBase* cMBsWorkB02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                        uint32_t setName) {
  cMBsWorkB02* work = new cMBsWorkB02(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

int32_t cMBsWorkB02::getBossId() {
  const int32_t v = variant();
  // Variants 1 to 4 give 6 to 9, and 5 to 8 give 22 to 25. Any value not matched here or by the
  // clone test gets 5.
  if (v >= 1 && v <= 4) return 5 + v;
  if (v >= 5 && v <= 8) return 17 + v;
  if (v == kCloneVariant) return 22;
  return 5;
}

bool cMBsWorkB02::isTargetable() { return mInvincible == 0 && !isHpEmpty() && !isUntargetable(); }

void cMBsWorkB02::stopMove() {
  // The track test keeps a second call from starting the death track over. A manager has no track
  // to play.
  if (!isManager() && getCurrentTrack() != hashName("Death")) playTrack("Death");
  cMBsWork::stopMove();
}

// ---- small helpers ----

void cMBsWorkB02::startActionNamed(Coroutine action, const char* name, QelCoArgs* args) {
  // Sub-coroutines of an action run at these two priorities, so they end here with it. Several of
  // them loop without end and rely on this; background tasks are not touched.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, args, kActionPriority);
}

void cMBsWorkB02::startAttack(int32_t attack) {
  static const Coroutine kAttacks[4] = {nullptr, static_cast<Coroutine>(&cMBsWorkB02::coActionAttackNormalMove),
                                        static_cast<Coroutine>(&cMBsWorkB02::coActionAttackTeleportMove),
                                        static_cast<Coroutine>(&cMBsWorkB02::coActionAttackAfterImageMove)};
  // Index 0 means no attack and has a null entry in the table, so it must not get past this line.
  if (attack < 1 || attack > 3) return;
  startActionNamed(kAttacks[attack], kAttackNames[attack]);
}

void cMBsWorkB02::startWait(float frames) {
  startActionNamed(static_cast<Coroutine>(&cMBsWorkB02::coActionWait), "coActionWait", new QelCoArgsWait(frames));
}

void cMBsWorkB02::playTrack(const char* name) { mSeq.play(hashName(name)); }

void cMBsWorkB02::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

QelVec3 cMBsWorkB02::playerPos() {
  // p starts as the boss's own position, so if the lookup leaves it alone the distance to the
  // player comes out as 0.
  QelVec3 p = mObjController.mPosition;
  getTargetPlayerPos(p, true);
  return p;
}

float cMBsWorkB02::playerDistance() {
  const QelVec3 d = playerPos() - mObjController.mPosition;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// ---- clones ----

int32_t cMBsWorkB02::getCloneCount() const {
  // The low byte holds the wanted number: 0 counts as 1, and anything above kMaxClones is cut to
  // it. placeClones has offsets for at most three, so a higher limit needs a longer table there.
  const int32_t s = mCreateArgs[1] & 0xff;
  if (s == 0) return 1;
  return std::min(s, kMaxClones);
}

cMBsWorkB02* cMBsWorkB02::clone(int32_t slot) const {
  return slot >= 0 && slot < kMaxClones ? mClones[slot].get() : nullptr;
}

bool cMBsWorkB02::lives(int32_t slot) const {
  const cMBsWorkB02* c = clone(slot);
  // A clone marked for killing no longer counts, even while its link still resolves. One that is
  // dying but not yet killed does count.
  return c != nullptr && !c->isKill();
}

void cMBsWorkB02::placeClones() {
  static const QelVec3 kOne[1] = {{0, 0, 0}};
  static const QelVec3 kTwo[2] = {{-96, 0, 0}, {96, 0, 0}};
  static const QelVec3 kThree[3] = {{0, 0, 0}, {-152, -32, 0}, {152, -32, 0}};
  const int32_t n = getCloneCount();
  const QelVec3* offsets = n == 1 ? kOne : n == 2 ? kTwo : kThree;
  for (int32_t i = 0; i < n; ++i)
    if (cMBsWorkB02* c = clone(i)) c->setControllerPosition(mObjController.mPosition + offsets[i]);
}

int32_t cMBsWorkB02::countLiveClones() const {
  int32_t n = 0;
  for (int32_t i = 0; i < getCloneCount(); ++i) n += lives(i) ? 1 : 0;
  return n;
}

int32_t cMBsWorkB02::sumCloneHp() const {
  int32_t sum = 0;
  for (int32_t i = 0; i < getCloneCount(); ++i)
    if (lives(i)) sum += clone(i)->getHp();
  return sum;
}

// Refreshed each frame by coMain. The clones read it to decide how many volleys to fire.
void cMBsWorkB02::updateLiveCloneCount() {
  const auto n = static_cast<uint8_t>(countLiveClones());
  for (int32_t i = 0; i < getCloneCount(); ++i)
    if (lives(i)) clone(i)->mLiveCloneCount = n;
}

bool cMBsWorkB02::areClonesWaiting(uint32_t bit) const {
  for (int32_t i = 0; i < getCloneCount(); ++i) {
    if (!lives(i)) continue;
    cMBsWorkB02* c = clone(i);
    // A clone out of hit points will not raise its bit again, so it is passed over; otherwise one
    // death would stall the others. With no clone left the answer is true.
    if (!c->isHpEmpty() && (c->mCloneFlags & bit) == 0) return false;
  }
  return true;
}

void cMBsWorkB02::sendCommand(int32_t attack) {
  for (int32_t i = 0; i < getCloneCount(); ++i)
    if (lives(i)) clone(i)->mCommand = attack;
}

void cMBsWorkB02::setCloneTeleportCount(uint8_t count) {
  for (int32_t i = 0; i < getCloneCount(); ++i)
    if (lives(i)) clone(i)->mTeleportCount = count;
}

void cMBsWorkB02::clearCloneWaitFlags() {
  for (int32_t i = 0; i < getCloneCount(); ++i)
    if (lives(i)) clone(i)->mCloneFlags &= ~(kWaitCommand | kWaitTeleport);
}

void cMBsWorkB02::releaseDyingClones() {
  // One clone is kept back even if all are dying, so that the final explosion has a body to start
  // from. With three dying at once the first two are released and the third stays; a single clone
  // is never released here.
  int32_t allowed = countLiveClones() - 1;
  for (int32_t i = 0; i < getCloneCount() && allowed > 0; ++i) {
    if (!lives(i)) continue;
    cMBsWorkB02* c = clone(i);
    if ((c->mCloneFlags & kDying) == 0 || (c->mCloneFlags & kReleased) != 0) continue;
    // The flag lets the clone's own death coroutine finish. Clearing the link takes it out of the
    // counts, the point sum and later commands.
    c->mCloneFlags |= kReleased;
    mClones[i] = nullptr;
    --allowed;
  }
}

cMBsWorkB02* cMBsWorkB02::getFirstLiveClone() const {
  for (int32_t i = 0; i < getCloneCount(); ++i)
    if (lives(i)) return clone(i);
  return nullptr;
}

void cMBsWorkB02::killClones() {
  for (QelTWeakPointer<cMBsWorkB02>& link : mClones) {
    if (cMBsWorkB02* c = link.get()) c->setKill(true);
    link = nullptr;
  }
}

// ---- attack choice and teleport points ----

void cMBsWorkB02::selectAttack() {
  // After two of the same attack in a row that one is left out of the draw, so a third cannot
  // follow.
  const bool exclude = mRepeatCount >= 2;
  uint32_t sum = 0;
  for (int32_t i = 0; i < 4; ++i)
    if (!(exclude && i == mLastAttack)) sum += kWeights[i];
  // All weights add up to 16: 0 to 3 picks the normal move, 4 to 10 the teleport, 11 to 15 the
  // after-image. With the teleport left out the sum is 9, and 4 to 8 picks the after-image. Index
  // 0 has no weight and cannot be drawn.
  const uint32_t r = sum > 0 ? ::getRandom() % sum : 0;
  int32_t choice = mLastAttack;
  uint32_t total = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (exclude && i == mLastAttack) continue;
    total += kWeights[i];
    if (r < total) {
      choice = i;
      break;
    }
  }
  mRepeatCount = static_cast<uint8_t>(choice == mLastAttack ? mRepeatCount + 1 : 1);
  mLastAttack = choice;
  // A manager passes the choice on to its clones and performs no attack itself.
  if (isManager())
    sendCommand(choice);
  else
    startAttack(choice);
}

QelVec3 cMBsWorkB02::getTeleportPos(int32_t index) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // When the place where the boss was set lies too far off the screen, that place is used in place
  // of a point in the view.
  if (scenes != nullptr && scenes->getOffScreenDistance(mPlacedPos) >= kOriginOffScreen) return mPlacedPos;
  QelVec3 camera;
  getCameraPos(camera);
  const int32_t i = std::clamp(index, 0, 7);
  // The table counts from the lower left of the view and the camera marks its middle, hence 208
  // and 120, half of 416 and 240. Point 0 lies at camera x - 152, y + 64.
  return QelVec3(camera.x - 208.0f + kPointX[i], camera.y - 120.0f + kPointY[i], 0.0f);
}

uint8_t cMBsWorkB02::drawTeleportIndex(uint8_t last, uint32_t used) {
  // A point is free if it is not the one used last and its bit in the mask is clear.
  auto free = [&](uint32_t i) { return i != last && (used & (1u << i)) == 0; };
  for (int32_t n = 0; n < kTeleportDraws; ++n) {
    const uint32_t i = ::getRandom() & 7u;
    if (free(i)) return static_cast<uint8_t>(i);
  }
  // A generator that keeps giving taken points (none without a scene):
  // the next free point after the last in table order.
  for (uint32_t k = 1; k <= 8; ++k) {
    // A last value of 255 means no point used yet; it is treated as 7 so that the walk begins at
    // point 0.
    const uint32_t i = (static_cast<uint32_t>(last == 255 ? 7 : last) + k) % 8u;
    if (free(i)) return static_cast<uint8_t>(i);
  }
  return static_cast<uint8_t>((last + 1u) % 8u);
}

void cMBsWorkB02::assignTeleportDest() {
  if (!isManager()) {
    // A lone boss has nobody to avoid, so only its own last point is barred.
    mLastTeleportIndex = drawTeleportIndex(mLastTeleportIndex, 0);
    mTeleportDest = getTeleportPos(mLastTeleportIndex);
    return;
  }
  for (int32_t i = 0; i < getCloneCount(); ++i) {
    if (!lives(i)) continue;
    cMBsWorkB02* c = clone(i);
    // The mask grows with each clone served, so no two are sent to one point in the same hop.
    // coActionMgr clears it before the next hop.
    const uint8_t index = drawTeleportIndex(c->mLastTeleportIndex, mUsedTeleportMask);
    c->mLastTeleportIndex = index;
    c->mTeleportDest = getTeleportPos(index);
    mUsedTeleportMask |= 1u << index;
  }
}

// ---- shots ----

QelVec3 cMBsWorkB02::shotOrigin() { return mObjController.mPosition + getSeqPos() - QelVec3(0.0f, 16.0f, 0.0f); }

void cMBsWorkB02::fireShell(float angle, float speed) {
  cEshWork00::cCreateInfo info;
  cEshWork00::setDefaultParam(info);
  info.mOwner = this;
  info.mBaseValue = static_cast<int32_t>(getContextWord());
  info.mPos = shotOrigin();
  info.mSpeed = speed;
  info.mAngle = wrap360(angle);
  info.mRemoveWithBoss = 1;
  info.mHitSetting = getViewType() == kViewTop ? &cEshWork00::kTopHitSetting : &cEshWork00::kSideHitSetting;
  playOneShot(kShotSound);
  cEshWork00::create(info);
}

void cMBsWorkB02::fireAimedShot() { fireShell(getAngleToTarget(shotOrigin()), 5.0f); }

void cMBsWorkB02::fireFanShots(int32_t volley) {
  const float aim = getAngleToTarget(shotOrigin());
  // The first volley has four shells and leaves a gap on the player's line; the second has three
  // with one straight at the player. For an aim of 90 that is 45, 75, 105, 135 and then 60, 90,
  // 120. The aim is taken once for the whole volley.
  if (volley == 0) {
    for (float d : {-45.0f, -15.0f, 15.0f, 45.0f}) fireShell(aim + d, 4.0f);
  } else {
    for (float d : {-30.0f, 0.0f, 30.0f}) fireShell(aim + d, 4.0f);
  }
}

// ---- start, battle set-up and appearance ----

void cMBsWorkB02::startBattleTasks() {
  // A lone boss or a clone runs the usual tasks and the hover. The manager leaves out the base
  // call and makes its clones instead.
  if (!isManager()) {
    cMBsWork::startBattleTasks();
    startCoroutine(&cMBsWorkB02::coFloatMgr, nullptr, kBackgroundPriority);
    return;
  }
  for (int32_t i = 0; i < getCloneCount(); ++i) {
    // The shared pointer holds the new clone until it is attached to its layer; mClones itself
    // keeps only a weak link.
    cMBsWorkB02::SPtr c = new cMBsWorkB02(kCloneVariant, 0, 0, 0);
    c->setPosition(0.0f, 0.0f, 0.0f);
    mClones[i] = c.get();
    c->mDamageShare = this;
    // Its points are loaded now, so the manager's first sum counts them
    // before the clone's own start.
    c->applyHitParam();
    c->attachToLayer(6, nullptr);
  }
  // The clones were put at the origin, so this must come after the loop to set them round the
  // manager.
  placeClones();
  applyHitParam();
}

bool cMBsWorkB02::coEventAppearanceMain(QEL_CO_PARAMS) { return cMBsWork::coEventAppearanceMain(coCtx, coFrame); }
bool cMBsWorkB02::coEventAppearanceStart(QEL_CO_PARAMS) { return cMBsWork::coEventAppearanceStart(coCtx, coFrame); }

bool cMBsWorkB02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isManager()) {
    mStatusFlags |= 0x10u;
    startActionNamed(static_cast<Coroutine>(&cMBsWorkB02::coActionMgr), "coActionMgr");
    startCoroutine(&cMBsWorkB02::coVitalMgr, nullptr, kBackgroundPriority);
    for (;;) {
      updateLiveCloneCount();
      QEL_CO_YIELD();
    }
  }
  // Wait and attack now follow each other by themselves. The empty loop below just keeps this main
  // coroutine alive.
  startWait(0.0f);
  startCoroutine(&cMBsWorkB02::coInvicibleMgr, nullptr, kBackgroundPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- actions ----

bool cMBsWorkB02::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsWait);
  mAttackMode = kWaiting;
  playTrack("Wait");
  QEL_CO_CALL_ARGS(waitProc, new Wait(A.frames));
  if (!isClone()) {
    selectAttack();
    QEL_CO_RETURN();
  }
  // Raised once for each wait, ahead of the loop. The manager clears it when it sends an attack,
  // and so cannot take the same wait for a new one.
  mCloneFlags |= kWaitCommand;
  while (mCommand == 0) QEL_CO_YIELD();
  {
    const int32_t attack = mCommand;
    // The command is taken and cleared before the attack starts, or the next wait would find it
    // and repeat it at once.
    mCommand = 0;
    startAttack(attack);
  }
  QEL_CO_END();
}

bool cMBsWorkB02::coActionMgr(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t turns = 0; int32_t turn = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    if (areClonesWaiting(kWaitCommand)) {
      // Cleared before the choice, so the next pass does not see the clones as still waiting and
      // send a second attack.
      clearCloneWaitFlags();
      selectAttack();
      // mLastAttack is an index into kWeights, so kTeleportMove must keep the same value as the
      // teleport's index there.
      if (mLastAttack == kTeleportMove) {
        // Between 5 and 8 hops. The clones get the same number, because both sides count the hops
        // on their own; if the numbers differed, one side would wait for the other without end.
        L.turns = static_cast<int32_t>(::getRandom() & 3u) + 5;
        setCloneTeleportCount(static_cast<uint8_t>(L.turns));
        for (L.turn = 0; L.turn < L.turns; ++L.turn) {
          mUsedTeleportMask = 0;
          while (!areClonesWaiting(kWaitTeleport)) QEL_CO_YIELD();
          // Each hop is a handshake: all clones ask, their bits are cleared, then the destinations
          // are given out. Clearing first keeps an old request from counting for the next hop.
          clearCloneWaitFlags();
          assignTeleportDest();
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkB02::coActionAttackNormalMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float phase = 0.0f; float step = 0.0f;);
  QEL_CO_BEGIN();
  mAttackMode = kNormalMove;
  playTrack("Move");
  if (cZOR680MoveControl* m = createZOR680MoveControl())
    m->setTarget(playerPos(), 0.5f, 0.125f, 0.125f, 150.0f, playerDistance());
  L.phase = ::randFloat() * kPi;
  L.step = ::randFloat() * 0.05f + 0.01f;
  for (;;) {
    {
      cZOR680MoveControl* m = cZOR680MoveControl::dtiCast(getMoveControl());
      // A missing control ends the loop as well, so the action still goes on to the next wait if
      // none could be made.
      if (m == nullptr || !m->isActive(this)) break;
      m->mTargetPos = playerPos();
      m->mNearRadius = playerDistance();
      // The speed swings between 0.5 and 1.5 along a sine. Start phase and step are random, so
      // several clones do not move in time with each other.
      m->mSpeed = (std::sin(L.phase) + 1.0f) * 0.5f + 0.5f;
      L.phase += L.step;
    }
    QEL_CO_YIELD();
  }
  startWait(0.0f);
  QEL_CO_END();
}

bool cMBsWorkB02::coActionAttackTeleportMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t i = 0; Record sub;);
  // Clean-up pass for an action cut short, for instance by death during the hops. Without it the
  // boss would stay invincible.
  if (coFrame->resume == -1) mInvincible = 0;
  QEL_CO_BEGIN();
  mAttackMode = kTeleportMove;
  mInvincible = 1;
  QEL_CO_YIELD();
  playTrack("Flashing_Loop");
  if (!isClone()) mTeleportCount = static_cast<uint8_t>((::getRandom() & 3u) + 5u);
  for (L.i = 0; L.i < mTeleportCount; ++L.i) {
    if (isClone()) {
      // The zero vector stands for no destination yet. The clone asks, waits for a point from the
      // manager, and clears it after the hop so that the old one is not used again.
      mCloneFlags |= kWaitTeleport;
      while (isZero(mTeleportDest)) QEL_CO_YIELD();
    }
    // The record is held in L across yields and tells when the sub-coroutine has ended. A new one
    // is needed for each start, since an ended record would let the wait through at once.
    L.sub = new QelTask::QelCoArgs;
    startCoroutine(&cMBsWorkB02::coSubTeleport, L.sub.get(), kActionPriority);
    while (!L.sub->isEnd()) QEL_CO_YIELD();
    if (isClone()) mTeleportDest = QelVec3();
  }
  playOneShot(kTeleportEndSound);
  // The boss stays invincible for these 60 frames and can be hit from the moment the flashing-back
  // track starts.
  QEL_CO_CALL_ARGS(waitProc, new Wait(60.0f));
  mInvincible = 0;
  playTrack("Flashing_Back");
  QEL_CO_YIELD();
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  L.sub = new QelTask::QelCoArgs;
  startCoroutine(&cMBsWorkB02::coSubTeleportAttack, L.sub.get(), kActionPriority);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  startWait(60.0f);
  QEL_CO_END();
}

bool cMBsWorkB02::coSubTeleport(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(Record sub;);
  QEL_CO_BEGIN();
  L.sub = new QelTask::QelCoArgs;
  startCoroutine(&cMBsWorkB02::coSubSetTeleportPos, L.sub.get(), kActionPriority);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  playOneShot(kTeleportSound);
  playTrack("Flashing_Out");
  QEL_CO_YIELD();
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // The jump comes between the end of the out track and the start of the in track, so the boss is
  // not seen to move across the room.
  setControllerPosition(mTeleportDest);
  playTrack("Flashing_In");
  QEL_CO_YIELD();
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  playTrack("Flashing_Loop");
  QEL_CO_END();
}

bool cMBsWorkB02::coSubSetTeleportPos(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A clone already has its destination from the caller's wait, so the loop below lets it pass; a
  // lone boss draws its own here.
  if (!isClone()) assignTeleportDest();
  while (isZero(mTeleportDest)) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkB02::coSubTeleportAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t shot = 0;);
  QEL_CO_BEGIN();
  // These 60 frames equal the length of the attack: 30 of warning and two shots of 15 each. Each
  // shot takes a new aim.
  mCounterTime = 60.0f;
  playTrack("Attack_Sign");
  QEL_CO_CALL_ARGS(waitProc, new Wait(30.0f));
  playTrack("Attack");
  for (L.shot = 0; L.shot < 2; ++L.shot) {
    fireAimedShot();
    QEL_CO_CALL_ARGS(waitProc, new Wait(15.0f));
  }
  QEL_CO_END();
}

bool cMBsWorkB02::coActionAttackAfterImageMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(Record sub; cWorkSoundControl sound;);
  // Clean-up pass: if the dash is cut short the sound has to be stopped here, as the normal stop
  // further down is not reached.
  if (coFrame->resume == -1) {
    if (auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get())) l->sound.stop(0.0f);
  }
  QEL_CO_BEGIN();
  mAttackMode = kAfterImageMove;
  playTrack("Wait");
  // Started without a record because nobody waits for it. It lasts through the dash and the attack
  // until startWait ends it, and its clean-up pass then removes the image.
  startCoroutine(&cMBsWorkB02::coSubAfterImage, nullptr, kActionPriority);
  L.sound.setup(this, kDashSound, kSoundGroup);
  L.sound.play();
  L.sub = new QelTask::QelCoArgs;
  startCoroutine(&cMBsWorkB02::coSubAfterImageMoveLine, L.sub.get(), kActionPriority);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  L.sub = new QelTask::QelCoArgs;
  startCoroutine(&cMBsWorkB02::coSubAfterImageMoveCircle, L.sub.get(), kActionPriority);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  L.sound.stop(0.0f);
  L.sub = new QelTask::QelCoArgs;
  startCoroutine(&cMBsWorkB02::coSubAfterImageAttack, L.sub.get(), kActionPriority);
  while (!L.sub->isEnd()) QEL_CO_YIELD();
  startWait(60.0f);
  QEL_CO_END();
}

bool cMBsWorkB02::coSubAfterImage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffAfterImage> image;);
  if (coFrame->resume == -1) {
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    if (l != nullptr && l->image) l->image->setKill(true);
  }
  QEL_CO_BEGIN();
  {
    cEffAfterImage::cCreateInfo info;
    info.mSource = this;
    info.mFile = kPackage;
    info.mSourceSeq = mSeq.get();
    info.mTrackName = mSeq.mTrackName;
    info.mType = 2;
    info.mMode = 1;
    info.mDirection = mObjController.mMoveDelta;
    info.mPaletteGroup = static_cast<int32_t>(hashName("Mbsb02_01.osp"));
    info.mPaletteAnime = static_cast<int32_t>(hashName(isClone() ? "Blue_AfterImage" : "Gold_AfterImage"));
    L.image = info.create();
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cMBsWorkB02::coSubAfterImageMoveLine(QEL_CO_PARAMS) {
  // The move control is released both here and at the normal end, since it would otherwise go on
  // pulling the boss after the action has changed.
  if (coFrame->resume == -1) releaseMoveControl();
  QEL_CO_BEGIN();
  {
    const float d = playerDistance();
    // Within 80 pixels, the radius of the circle to come, no approach is needed and the circle
    // starts at once.
    if (d <= 80.0f) QEL_CO_RETURN();
    if (cZOR680MoveControl* m = createZOR680MoveControl())
      m->setTarget(playerPos(), 5.0f, 0.5f, 5.0f, 150.0f, std::max(d - 80.0f, 0.0f));
  }
  for (;;) {
    QEL_CO_YIELD();
    {
      const float d = playerDistance();
      cZOR680MoveControl* m = cZOR680MoveControl::dtiCast(getMoveControl());
      if (d - 80.0f < 0.0f || d <= 0.0f || m == nullptr || !m->isActive(this)) break;
      m->mTargetPos = playerPos();
      m->mNearRadius = d;
    }
  }
  releaseMoveControl();
  QEL_CO_END();
}

bool cMBsWorkB02::coSubAfterImageMoveCircle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float remaining = 150.0f;);
  if (coFrame->resume == -1) releaseMoveControl();
  QEL_CO_BEGIN();
  L.remaining = (::getRandom() & 1u) != 0 ? 200.0f : 150.0f;
  if (cPositionMoveControl* m = createPositionMoveControl()) {
    m->mSpeed = 5.0f;
    m->setTarget(mObjController.mPosition, 5.0f);
  }
  // Set before the target coroutine starts, so the first pass does not chase a point left over
  // from an earlier circle. That coroutine writes mCirclePoint and this one steers towards it.
  mCirclePoint = mObjController.mPosition;
  startCoroutine(&cMBsWorkB02::coSubAfterImageMoveCircleTarget, nullptr, kActionPriority);
  for (;;) {
    if (cPositionMoveControl* m = cPositionMoveControl::dtiCast(getMoveControl())) m->setTarget(mCirclePoint, 5.0f);
    L.remaining -= getDeltaTime();
    if (L.remaining <= 0.0f) break;
    QEL_CO_YIELD();
  }
  releaseMoveControl();
  QEL_CO_END();
}

bool cMBsWorkB02::coSubAfterImageMoveCircleTarget(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float theta = 0.0f; float omega = 0.0f;);
  QEL_CO_BEGIN();
  {
    const QelVec3 d = mObjController.mPosition - playerPos();
    // The circle starts on the side of the player where the boss already is, so it does not have
    // to cross the middle.
    L.theta = std::atan2(d.y, d.x);
    const float r = kPi / 180.0f;
    // The chord of one degree on a radius of 80 is about 1.396 pixels, which makes omega about
    // 0.0625 radians a frame. That is 5 pixels along the circle, the same as the control's speed.
    // A full turn takes about 100 frames, so 150 or 200 frames give about one and a half or two
    // turns.
    const float chord = 80.0f * std::sqrt((std::cos(r) - 1.0f) * (std::cos(r) - 1.0f) + std::sin(r) * std::sin(r));
    L.omega = (5.0f * kPi / 180.0f) / chord;
    if ((::getRandom() & 1u) == 0) L.omega = -L.omega;
    L.theta += L.omega;
  }
  for (;;) {
    L.theta += getDeltaTime() * L.omega;
    {
      const QelVec3 p = playerPos();
      // The centre is read anew each frame, so the circle moves along with the player.
      mCirclePoint = QelVec3(p.x + 80.0f * std::cos(L.theta), p.y + 80.0f * std::sin(L.theta), mCirclePoint.z);
    }
    if (L.theta > 2.0f * kPi) L.theta -= 2.0f * kPi;
    if (L.theta < -2.0f * kPi) L.theta += 2.0f * kPi;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkB02::coSubAfterImageAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t volley = 0; int32_t volleys = 2;);
  QEL_CO_BEGIN();
  mCounterTime = 60.0f;
  playTrack("Attack_Sign");
  QEL_CO_CALL_ARGS(waitProc, new Wait(30.0f));
  playTrack("Attack_Diffusion");
  // A clone with others alive fires just the four-shell volley; the last clone or a lone boss adds
  // the three-shell one.
  L.volleys = isClone() && mLiveCloneCount > 1 ? 1 : 2;
  for (L.volley = 0; L.volley < L.volleys; ++L.volley) {
    fireFanShots(L.volley);
    QEL_CO_CALL_ARGS(waitProc, new Wait(30.0f));
  }
  QEL_CO_END();
}

// ---- background ----

bool cMBsWorkB02::coFloatMgr(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float angle = 0.0f; cQelObjSeqMatControl::SPtr hover;);
  QEL_CO_BEGIN();
  L.hover = new cQelObjSeqMatControl;
  if (mSeqMatControl) mSeqMatControl->linkLast(L.hover.get());
  // The loop ends when the hit points are gone, so it does not switch the shadow back on after the
  // death has hidden it.
  while (!isHpEmpty()) {
    // Ten degrees a frame give a full bob every 36 frames, 1.2 pixels up and down. The offset goes
    // into the drawn matrix and leaves the boss's position alone.
    L.angle = wrap360(L.angle + getDeltaTime() * 10.0f);
    {
      const QelVec3 v = makeAngleVectorDeg(L.angle);
      L.hover->mOffset.y = 1.2f * v.y;
      if (mSeqMatControl) mSeqMatControl->updateMatrix(mSeq.get());
      const QelVec3 under = mObjController.mPosition + getShadowPos();
      setShadowSeqFlag(!isMapAttr10At(under) && mInvincible == 0 ? 1 : 0);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkB02::coInvicibleMgr(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint8_t seen = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    // Time and hit flag are written on a change of mInvincible, not each frame, so in between
    // other code may alter them. L.seen starts at 0, which matches a boss that can be hit.
    if (mInvincible != L.seen) {
      L.seen = mInvincible;
      if (L.seen != 0) {
        mInvincibleTime = 100000.0f;
        mHitFlags &= ~kHitEnable;
      } else {
        mInvincibleTime = 0.0f;
        mHitFlags |= kHitEnable;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cMBsWorkB02::coVitalMgr(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // The manager's points are its clones': a hit-parameter set without
    // points of its own gets a control to hold them.
    const int32_t sum = std::max(sumCloneHp(), 0);
    // This works at once because startBattleTasks has loaded the clones' points. The starting
    // value is capped at 32767 to fit 16 bits; the lines below then store the sum itself.
    if (charaHitControl() == nullptr) useCharaHitControl(static_cast<int16_t>(std::min(sum, 32767)));
    if (cHitControlChara* c = charaHitControl()) {
      c->mHpMax = sum;
      c->mHp = sum;
    }
  }
  for (;;) {
    // Released before the sum is taken, so clones that have just left no longer count in it.
    releaseDyingClones();
    if (cHitControlChara* c = charaHitControl()) c->mHp = std::clamp(sumCloneHp(), 0, c->mHpMax);
    // The return after the start makes sure the death action is begun once and not again on each
    // frame.
    if (isHpEmpty() || charaHitControl() == nullptr) {
      startActionNamed(static_cast<Coroutine>(&cMBsWorkB02::coActionDieDef), "coActionDieDef",
                       new QelCoArgscoActionDieDef);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- death ----

bool cMBsWorkB02::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!isClone()) {
    QEL_CO_CALL_ARGS(coActionDieDef, new QelCoArgscoActionDieDef);
    QEL_CO_RETURN();
  }
  // From here the clone depends on the manager: it stands in its death pose until
  // releaseDyingClones sets kReleased. The clone kept back does not get that far and is removed by
  // killClones in the final explosion.
  mCloneFlags |= kDying;
  stopMove();
  mWorkFlags |= kWorkFlagDead;
  while ((mCloneFlags & kReleased) == 0) QEL_CO_YIELD();
  cEffWork01::createBattleEffect(this, 19, 0.0f, mObjController.mPosition, 23, true);
  setShadowSeqFlag(0);
  setKill(true);
  QEL_CO_END();
}

bool cMBsWorkB02::coSubActionDieBomb(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cEffBossDead> effect;);
  QEL_CO_BEGIN();
  {
    // A manager without a live clone left explodes where it stands.
    cWork* origin = this;
    if (isManager())
      if (cMBsWorkB02* c = getFirstLiveClone()) origin = c;
    cEffBossDead::cCreateInfo info;
    info.owner = origin;
    info.position = origin->mObjController.mPosition;
    info.width = info.height = kDieBombSize;
    origin->getCenterPos(info.focus);
    L.effect = info.create();
  }
  QEL_CO_YIELD();
  while (L.effect && L.effect->mExploding) QEL_CO_YIELD();
  // The white fade begins once the explosion has stopped, and the bodies are removed in the same
  // step. The screen then stays white until the effect itself is gone, and only after that fades
  // back.
  if (cSceneManager* scenes = sceneManager()) scenes->startFadeOutWhite(kWhiteFadeFrames);
  if (isManager()) {
    killClones();
  } else {
    startCoroutine(&cBsWork::coNotCounterEffect, new QelCoArgscoNotCounterEffect, kSecondActionPriority);
    // A lone boss runs this very coroutine, so it is hidden rather than killed; a kill here would
    // cut off the fade back in.
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
    setShadowSeqFlag(0);
  }
  while (isScreenFading()) QEL_CO_YIELD();
  while (L.effect) QEL_CO_YIELD();
  if (cSceneManager* scenes = sceneManager()) scenes->startFadeInWhite(kWhiteFadeFrames);
  while (isScreenFading()) QEL_CO_YIELD();
  QEL_CO_END();
}
