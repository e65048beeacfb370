// The enemy base: construction, resources, battle tasks, the per-class
// ailment tables, shells, the shadow and the sequence queries.
#include "game/actor/cEmWork.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cBaseWorkObjSeqControl.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cHitParams.h"
#include "game/actor/record/HitParamData.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cEmWork, cActWork)
QEL_DEFINE_DTI(cEmWork::cEmDamageCommonInfo, QelObject)
QEL_DEFINE_DTI(cEmWork::cTopJumpInfo, QelObject)
QEL_DEFINE_DTI(cEmWork::cDamageBlinkMember, QelObject)

namespace {

// Per ailment class: 0 ordinary enemies, 1 the parts of one mid-boss, 2 bosses.
constexpr float kStunTime[3] = {90.0f, 90.0f, 120.0f};
constexpr float kStrongStunTime[3] = {120.0f, 120.0f, 150.0f};
constexpr float kStunCoolDown[3] = {240.0f, 480.0f, 720.0f};
constexpr float kFreezeTime[3] = {300.0f, 150.0f, 150.0f};
constexpr float kFreezeCoolDown[3] = {240.0f, 480.0f, 720.0f};
constexpr float kStopTime[3] = {300.0f, 180.0f, 450.0f};

// Hashed at compile time. The three labels stand in BlinkLevel order, so a blink level indexes
// mPaletteLabels directly.
constexpr uint32_t kLabelWait = hashName("Wait");
constexpr uint32_t kLabelDamage = hashName("Damage");
constexpr uint32_t kLabelCritical = hashName("Critical");

// Sprite sizes up to these are size classes 0 and 1; larger ones class 2.
constexpr int32_t kSmallSprite = 26;
constexpr int32_t kMediumSprite = 46;

// What the top-view sequence controls ask an enemy.
const cTopBaseObjSeqControl::EnemyAnswers kSeqAnswers{
    &cEmWork::sDTI,
    [](cWork* w) { return static_cast<cEmWork*>(w)->getDirSeqHash(); },
    [](cWork* w, uint32_t current, uint32_t next) {
      // The static_cast checks nothing: these answers may be asked only of works that are cEmWork
      // objects, which is why the type's sDTI heads the table.
      return static_cast<cEmWork*>(w)->checkTopSeqSwitch(current, next);
    },
    [](cWork* w, uint32_t hash) { return static_cast<cEmWork*>(w)->checkTopSeqKeep(hash); },
    [](cWork* w) { return static_cast<cEmWork*>(w)->isDamageEnabled(); }};

}  // namespace

cEmWork::cResourceDesc::cResourceDesc() : mPaletteLabels{kLabelWait, kLabelDamage, kLabelCritical} {}

// The hidden parts an enemy needs before setupResource runs are made here: the matrix control, the
// blink record and default palette labels, so showBlinkLevel can store its level from the start.
cEmWork::cEmWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cActWork(a, b, c, d),
      mSeqMatControl(new cQelObjSeqMatControl),
      mPaletteLabels{kLabelWait, kLabelDamage, kLabelCritical},
      mDamageBlink(new cDamageBlinkMember) {
  setContextWord(static_cast<uint32_t>(userWord));
  setType(kWorkKindEnemy);
  setHitGroup(1);
  mHitFlags |= kHitEnable;
  mAdjustControl->mNextState = QelAdjustControl::kGround;
  // Each enemy registers the same table again, which changes nothing; the table has static
  // storage, so the pointer outlives the enemies.
  cTopBaseObjSeqControl::setEnemyAnswers(&kSeqAnswers);
  if (cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies)) enemies->add(this);
}

// Members are released in reverse order of declaration. The sub sequence thus ends before the body
// sequence whose texture set it was given. The shadow and status effect are weak pointers, so
// resetting them drops only the reference.
cEmWork::~cEmWork() {
  mTopJump.reset();
  mDamageBlink = nullptr;
  mFallSavedMoveControl = nullptr;
  mBlowSavedMoveControl = nullptr;
  mSubSeq.end();
  mSeqMatControl = nullptr;
  mSeq.end();
  mDirSeqControl = nullptr;
  mStatusEffect.reset();
  mShadow.reset();
  mDamageInfo = nullptr;
  mDamageShare.reset();
}

namespace {
// Static storage matters here: setupResource hands these addresses on to mHitParams, which still
// holds them after the descriptor is gone.
const HitAttackData kContactAttack{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0};
const uint32_t kContactDefence[] = {0};
}  // namespace

// Replaces both rectangle tables of the descriptor; the counts must match the array sizes above.
// Call it before setupResource, which copies the pointers.
void cEmWork::cResourceDesc::useContactBody() {
  mRectAttrs = &kContactAttack;
  mRectAttrCount = 1;
  mRectKinds = kContactDefence;
  mRectKindCount = 1;
}

void cEmWork::changeAction(Coroutine action, const char* name, QelCoArgs* args) { switchAction(action, name, args); }

void cEmWork::addBodyYSort(const int32_t rect[4], float key) {
  setDispSortRect(this, mSeq.get(), rect);
  addDispSortObjSeqLayer(this, mSeq.get(), key, kSeqLayer);
}

// Keeps an overridden getAilmentClass from indexing outside the three-entry tables. Class 2 gives
// a stun time of 120, while 3 or -1 falls back to class 0 and gives 90.
int32_t cEmWork::tableClass() {
  const int32_t c = getAilmentClass();
  return c >= 0 && c <= 2 ? c : 0;
}

float cEmWork::getStunTime() { return kStunTime[tableClass()]; }
float cEmWork::getStrongStunTime() { return kStrongStunTime[tableClass()]; }
float cEmWork::getStunParam() { return kStunCoolDown[tableClass()]; }
float cEmWork::getFreezeTime() { return kFreezeTime[tableClass()]; }
float cEmWork::getFreezeParam() { return kFreezeCoolDown[tableClass()]; }
float cEmWork::getStopParam() { return kStopTime[tableClass()]; }

// Measures the enemy by the longest side among its display-sort rectangles, so it depends on what
// was registered through calls such as addBodyYSort. Without a scene, sort data or rectangle the
// size stays 0, which is class 0.
int32_t cEmWork::getSpriteSizeClass() {
  int32_t biggest = 0;
  cScene* scene = ::getCurrentScene();
  cDispSortData* group = scene != nullptr ? scene->getDispSortManager()->findSortData(this) : nullptr;
  if (group != nullptr) {
    for (const cObjSeqSortData::SPtr& entry : group->mSeqEntries) {
      if (!entry->mRect) continue;
      biggest = std::max({biggest, entry->mRect->mRect[2], entry->mRect->mRect[3]});
    }
  }
  // Both limits are inclusive: a 20 by 40 rectangle gives 40 and class 1, a longest side of 26 is
  // still class 0, and 47 is class 2.
  if (biggest <= kSmallSprite) return 0;
  return biggest <= kMediumSprite ? 1 : 2;
}

void cEmWork::setStopTarget(cQelObjSeqMatControl* control, float offset) {
  if (control != nullptr) control->mOffset.x = offset;
}

// Only the time scale changes, so the sequence keeps its track and time. Unfreezing writes 1
// rather than a remembered value, so a custom time scale does not survive a freeze.
void cEmWork::freezeSeq() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 0.0f;
}

void cEmWork::unfreezeSeq() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 1.0f;
}

// Goes through getDirObjSeq so that a subclass can have a sequence other than mSeq turned by the
// control.
void cEmWork::updateDirSeq() {
  if (mDirSeqControl) mDirSeqControl->updateSeq(this, getDirObjSeq());
}

// The keys for hit reactions, stops, the blink and the fall are left out, so those coroutines go
// on running and the one that paused the actions can resume them.
void cEmWork::pauseActionKeys(bool paused) {
  for (uint32_t key : {kActionPriority, 144u, kAdjustPriority, kSecondActionPriority}) setPriorityPaused(key, paused);
}

void cEmWork::holdForStop(bool hold) {
  if (hold) freezeSeq();
  pauseActionKeys(hold);
  if (!hold) unfreezeSeq();
}

// The values come from virtual getters, so a subclass tunes its gimmicks by overriding those. With
// the defaults, a class 2 enemy passes a stop time of 450.
cEmStopInfo cEmWork::stopInfo(bool option) {
  cEmStopInfo info;
  info.mEnemy = this;
  info.mSizeClass = getSpriteSizeClass();
  info.mStopTime = getStopParam();
  info.mOption = option;
  return info;
}

// Returned by reference so that callers can set or clear single bits in place, as startBattleTasks
// does.
uint32_t& cEmWork::adjustFlagWord() { return mAdjustControl->mOwnerWords[0]; }

// ---- resources ----

void cEmWork::setupResource(const cResourceDesc& desc) {
  // Only the pointer is kept, so the name must outlive the enemy. The same holds for the rectangle
  // tables and the label stored below.
  mOsbName = desc.mOsbName;
  mSeq.loadWithHitParams(desc.mOsbName, this, desc.mDrawLayer, desc.mHitRectFromAnim != 0);
  // Must come before the sub sequence takes over the texture set: the palette animations are to
  // change this enemy's private palette, not one shared with others.
  if (QelObjSeq* seq = mSeq.get()) seq->clonePalette();
  mSeq.play(desc.mMainTrack);
  mPaletteGroup = desc.mPaletteGroup;
  mDamageTrack = desc.mDamageTrack;
  // The group and labels have to be stored before the sub sequence starts its first palette
  // animation, which reads both.
  std::copy(std::begin(desc.mPaletteLabels), std::end(desc.mPaletteLabels), mPaletteLabels);
  mSubSeq.load(desc.mOsbName, this, kSeqLayer);
  if (QelObjSeq* sub = mSubSeq.get()) {
    // The sub sequence is never meant to be seen; it runs palette animations on the texture set it
    // shares with the body, and the body shows the result.
    sub->mParams.mVisible = 0;
    if (QelObjSeq* seq = mSeq.get()) sub->setPaletteResource(seq->textureSet());
    sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[kBlinkNone]);
  }
  // With the bottom flag, y = 10 and height 8 give a centre of 14. The division is on integers, so
  // a height of 15 adds 7.
  const int32_t* b = desc.mBox;
  const int32_t centreY = desc.mBoxFromBottom ? b[1] + b[3] / 2 : b[1];
  setTerrainHitBox(b[0], centreY, b[2], b[3], static_cast<int32_t>(desc.mBoxFlags));
  mHitFlags |= kHitEnable;
  // A null table forces its count to 0, so a count left in the descriptor can't lead to reads
  // through null.
  mHitParams->mAttackData = desc.mRectAttrs;
  mHitParams->mAttackDataCount = desc.mRectAttrs != nullptr ? desc.mRectAttrCount : 0;
  mHitParams->mDefenceKinds = desc.mRectKinds;
  mHitParams->mDefenceKindCount = desc.mRectKinds != nullptr ? desc.mRectKindCount : 0;
  // The label is never null: lookups always happen.
  mHitParams->mLabel = desc.mHitParamLabel != nullptr ? desc.mHitParamLabel : "";
  mCenterOffset = desc.mCenterOffset;
  // Stored for startBattleTasks, which reads it when the battle tasks start; setupResource
  // therefore has to run first.
  mFacePlayerAtStart = desc.mFacePlayer;
  mCrushCheck = desc.mCrushCheck;
}

// Clearing first leaves the new label as the sole palette animation on the body. Blink levels go
// through showBlinkLevel and the sub sequence instead.
void cEmWork::playPaletteAnime(uint32_t labelHash) {
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return;
  seq->clearPaletteAnimes();
  seq->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), labelHash);
}

// `level` indexes mPaletteLabels unchecked and must be 0 to 2. It is recorded even when there is
// no sub sequence to show it.
void cEmWork::showBlinkLevel(int32_t level) {
  if (QelObjSeq* sub = mSubSeq.get()) {
    sub->clearPaletteAnimes();
    sub->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), mPaletteLabels[level]);
  }
  mDamageBlink->mBlinkLevel = level;
}

// Elements 12 to 14 of the local matrix are its translation. Without a sequence the result is a
// default vector.
QelVec3 cEmWork::getSeqPos() const {
  const QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return QelVec3();
  const float* m = seq->mParams.mLocalMatrix.values();
  return QelVec3(m[12], m[13], m[14]);
}

uint32_t cEmWork::getCurrentTrack() const { return mSeq.get() != nullptr ? mSeq.get()->trackHash() : 0; }

// No sequence and no player both count as not playing, so a caller waiting for the end doesn't
// wait forever.
bool cEmWork::isSeqPlaying() const {
  const QelObjSeq::QelPlayer* player = mSeq.get() != nullptr ? mSeq.get()->player() : nullptr;
  return player != nullptr && player->mEnded == 0;
}

void cEmWork::createTop8DirObjSeqControl() {
  // Read before the assignment below, which makes the pointer non-null; testing it afterwards
  // would never start the coroutine.
  const bool first = !mDirSeqControl;
  mDirSeqControl = cTop8DirObjSeqControl::create();
  if (first) startCoroutine(&cEmWork::coObjSeqControl, nullptr, kCounterPriority, true);
}

// Tests the control again after every yield, because it may have been released between frames;
// releasing it is how this coroutine is ended.
bool cEmWork::coObjSeqControl(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mDirSeqControl) mDirSeqControl->setupSeq(this, mSeq);
  while (mDirSeqControl) {
    updateDirSeq();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- battle tasks ----

bool cEmWork::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startBattleTasks();
  QEL_CO_END();
}

// Facing is settled first, then the hit values are applied before the coroutine that reacts to
// hits starts.
void cEmWork::startBattleTasks() {
  if (mFacePlayerAtStart && getViewType() == kViewSide) {
    // The low four bits of the creation word choose the facing: 0x12 gives 2 and faces left, 1
    // faces right, and other values turn the enemy towards the player.
    const int32_t facing = mCreateArgs[3] & 0xf;
    if (facing == 1) setDirection(kDirRight);
    else if (facing == 2) setDirection(kDirLeft);
    else {
      cGameManager* manager = getGameManager();
      setDirection(isTargetLeft(manager != nullptr ? manager->getPlayer() : nullptr));
    }
  }
  applyHitParam();
  startCoroutine(&cEmWork::coHitActionCheck, nullptr, kHitCheckPriority);
  startCoroutine(&cEmWork::coCounterReception, nullptr, kCounterPriority);
  mStatusEffect = emWorkHooks().createStatusEffect(this);
  // ORed in, so flags already set in the word survive.
  if (getViewType() == kViewSide) adjustFlagWord() |= kAdjustSideEnemy;
}

// Restarts hit handling with freshly loaded values. The old coroutine is stopped first so that two
// never react to the same hit, and a status effect that is still alive is kept rather than
// doubled.
void cEmWork::startHitActionCheck() {
  applyHitParam();
  stopCoroutines(kHitCheckPriority);
  startCoroutine(&cEmWork::coHitActionCheck, nullptr, kHitCheckPriority);
  if (!mStatusEffect.lock()) mStatusEffect = emWorkHooks().createStatusEffect(this);
}

// Copies health, hit reactions, elemental reactions and the drop type from the loaded data into
// the record the hit control is built from. Both startBattleTasks and startHitActionCheck come
// through here.
void cEmWork::applyHitParam() {
  HitParamData data;
  loadHitParam(data);
  getAilmentClass();
  CharaHitRecord record;
  record.mHp = data.mHp;
  std::copy(std::begin(data.mHitReactionReaction), std::end(data.mHitReactionReaction), record.mReactions);
  std::copy(std::begin(data.mElementReaction), std::end(data.mElementReaction), record.mElements);
  record.mDropType = data.mDropType;
  useCharaHitControlFrom(record);
}

void cEmWork::stopMove() {
  mAttackSignHold = mAttackSignTime = mCounterTime = 0.0f;
  // Clears just the bit the constructor and setupResource set; the other hit flags stay as they
  // are.
  mHitFlags &= ~kHitEnable;
  releaseMoveControl();
}

// ---- shells ----

cWork* cEmWork::fireAimedShell(int32_t type, const QelVec3& start, float speed, int32_t wordA, int32_t wordB) {
  // The angle is taken from the shell's start point, not the enemy's position, so an offset muzzle
  // still aims at the target.
  return createShellInPhase(type, start, getAngleToTarget(start), speed, wordA, wordB);
}

cWork* cEmWork::createShellInPhase(int32_t type, const QelVec3& start, float angleDeg, float speed, int32_t wordA,
                                   int32_t wordB) {
  cEmShellInfo info;
  info.mStart = start;
  info.mAngleDeg = angleDeg;
  info.mWordA = wordA;
  // The shell gets the phase as it was before this shot's advance; the first shell of an enemy
  // starts at 0.
  info.mPhase = mShotPhase;
  info.mWordB = wordB;
  cWork* shell = emWorkHooks().createEnemyShell(info, this, type, speed);
  // Advances even if no shell was made. With phase 9.5, a step of 1 and a track length of 10, the
  // sum 10.5 wraps to 0.5. One length at most is subtracted per shot, and a phase exactly equal to
  // the length is kept.
  mShotPhase += getDeltaTime();
  const float length = shell != nullptr ? emWorkHooks().shellTrackLength(shell) : 0.0f;
  if (shell != nullptr && mShotPhase > length) mShotPhase -= length;
  return shell;
}

// ---- shadow ----

void cEmWork::createShadow(int32_t tableIndex) { mShadow = emWorkHooks().attachShadow(this, tableIndex); }

void cEmWork::setShadowOffset(const QelVec3& offset) {
  if (cWork::SPtr shadow = mShadow.lock()) shadow->setControllerPosition(offset);
}

// A shadow that is gone gives a default vector, which can't be told from a shadow standing there.
QelVec3 cEmWork::getShadowPos() {
  cWork::SPtr shadow = mShadow.lock();
  return shadow ? shadow->mObjController.mPosition : QelVec3();
}

void cEmWork::setShadowSeqFlag(uint8_t flag) {
  cWork::SPtr shadow = mShadow.lock();
  // Two things can be missing, the shadow and its sequence, and either skips the write. The locked
  // pointer holds the shadow alive meanwhile.
  if (QelObjSeq* seq = shadow ? emWorkHooks().shadowSeq(shadow.get()) : nullptr) seq->mParams.mVisible = flag;
}

void cEmWork::setShadowLayer(int32_t layer) {
  cWork::SPtr shadow = mShadow.lock();
  if (QelObjSeq* seq = shadow ? emWorkHooks().shadowSeq(shadow.get()) : nullptr) seq->setLayer(layer);
}

// The track goes to the shadow's sequence, not the body's, and is played under the name "main".
void cEmWork::playPartTrack(uint32_t trackHash) {
  cWork::SPtr shadow = mShadow.lock();
  QelObjSeq* seq = shadow ? emWorkHooks().shadowSeq(shadow.get()) : nullptr;
  if (seq != nullptr) seq->playTrack(trackHash, "main", true);
}

// Small members built once here rather than in every file that includes the
// class (the virtual ones come with each subclass's table of them).
int32_t cEmWork::getAilmentClass() { return 0; }
// Unlike the stun and freeze times, the flame and electric times are the same for every ailment
// class unless overridden.
float cEmWork::getFlameTime() { return 560.0f; }
float cEmWork::getElectricTime() { return 1800.0f; }
bool cEmWork::canStopBlock() { return true; }
bool cEmWork::getStopBlockOption() { return true; }
void cEmWork::onStopBlockStart() {}
bool cEmWork::canStopCloth() { return true; }
bool cEmWork::getStopClothOption() { return true; }
// Being blown away is opt-in, whereas the stop gimmicks and area effects above and below are
// accepted by default.
bool cEmWork::canBeBlownAway() { return false; }
void cEmWork::onDamageBlowStart() {}
void cEmWork::onDamageBlowEnd() {}
bool cEmWork::acceptsAreaEffect() { return true; }
cObjSeq& cEmWork::getDirObjSeq() { return mSeq; }
uint32_t cEmWork::getDirSeqHash() { return 0xffffffffu; }
bool cEmWork::isDamageEnabled() { return true; }
void cEmWork::onFallStart() {}
void cEmWork::onLand() {}
// An override that doesn't call this, or startFallCommon itself, leaves the released enemy without
// the common fall.
void cEmWork::onReleased() { startFallCommon(); }
const char* cEmWork::getHitParamLabel() { return mHitParams->mLabel; }
