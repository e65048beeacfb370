/*
 * Runs a large walking boss whose hit points are divided into phases. coInitialize picks the
 * start: corpse, disabled fight, resumed fight or full appearance. Actions then hand over to one
 * another through startAction, while coMain loops beside them, saves the position and starts the
 * retreat. filterTakenDamage stops damage at the phase's limit and raises the flag that coMain
 * answers with coActionDoorOpen. The share info carries position, phase count and broken doors to
 * the next boss object, which resumes with coActionDoorClose; mPhaseFlags and mActionState tie
 * these coroutines together.
 */
#include "game/bosses/boss02/cBsWork02.h"

#include <cmath>
#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/boss02/cGmkWorkBs02ObjAdj.h"
#include "game/effects/cEffWork00.h"
#include "game/effects/cEffWork01.h"
#include "game/enemies_side/cEmWorkBsRock.h"
#include "game/enemy_shots/cEshWorkBs02.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cBsWork02, cBsWork)
QEL_DEFINE_DTI(cBsWork02GameShareInfo, cGameManager::cGameShareInfo)

const cBsWork02::Part cBsWork02::kParts[kPartCount] = {
    {"head", "ashiba_head", "asiba_head_omen", "asiba_head_in", "asiba_head_out", 0.0f, 80.0f},
    {"body1", "ashiba_body", "asiba_body_omen", "asiba_body_in", "asiba_body_out", 0.0f, 80.0f},
    {"arm_r2", "ashiba_arm_r", "asiba_arm_r_omen", "asiba_arm_r_in", "asiba_arm_r_out", -16.0f, 80.0f},
    {"arm_l2", "ashiba_arm_l", "asiba_arm_l_omen", "asiba_arm_l_in", "asiba_arm_l_out", 4.0f, 56.0f},
    {"leg_r2", "Asihiba_leg_r", "asiba_leg_r_omen", "asiba_leg_r_in", "asiba_leg_r_out", 0.0f, 48.0f},
    {"leg_l2", "ashiba_leg_l", "asiba_leg_l_omen", "asiba_leg_l_in", "asiba_leg_l_out", 0.0f, 48.0f},
};

namespace {
cWork* makeShot(cBsWork02* boss, int32_t kind, const QelVec3& position, const QelVec3& vector) {
  return cEshWorkBs02::create(boss, kind, position, vector, 0);
}
}  // namespace

// createShot calls through this pointer, so another maker can be put in its place; with a null
// pointer createShot makes nothing and returns null.
cBsWork02::ShotMaker cBsWork02::sShotMaker = &makeShot;

namespace {

const HitAttackData kBodyAttacks[2] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
                                       {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 0, 0, 0}};
const uint32_t kBodyDefence[] = {0};
constexpr int32_t kDisplayRect[4] = {0, 200, 256, 400};
constexpr int32_t kCorpseRect[4] = {0, 64, 192, 128};
constexpr int32_t kMainLayer = 7, kDoorLayer = 19, kEffectLayer = 23;
constexpr float kMoveLimit = 16.0f;
constexpr float kCentreHeight = 424.0f;
// The death effect has a priority to itself, so coActionDieCommon can stop it without naming the
// door watch and dust that run at kSubPriority.
constexpr uint32_t kRecvDemoPriority = 112, kSubPriority = 512, kDeadEffPriority = 513;
constexpr int32_t kEncounterFlag = 6;
constexpr float kFadeFrames = 64.0f;
constexpr int32_t kWhiteWipeFade = 38;
constexpr float kDeadAngle = 3.1415927f;

cSceneManager* sceneManager() {
  cScene* scene = ::getCurrentScene();
  return scene ? scene->mOwner : nullptr;
}

bool isSceneFading() {
  cSceneManager* scenes = sceneManager();
  return scenes != nullptr && scenes->isFading();
}

void startSkySequence(const char* name) {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  if (QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr) scroll->startSequence(hashName(name));
}

cWarpInfo* warpInfo() {
  cGameManager* game = getGameManager();
  return game ? game->mWarp.get() : nullptr;
}

QelVec3 translationOf(const QelObjSeq::QelNode* node) {
  const QelMatrix& m = node->mParams.mLocalMatrix;
  return QelVec3(m[12], m[13], m[14]);
}

// The whole-frame time of a player, and its length; both 0 without one.
float wholeTime(const cObjSeq& seq) { return std::trunc(seq.getTime()); }
float trackLength(const cObjSeq& seq) {
  const QelObjSeq::QelPlayer* player = seq.get() ? seq.get()->player() : nullptr;
  return player ? player->mLength : 0.0f;
}
// Without a player both sides are 0 and this is false, so a loop waiting for a track to end falls
// through instead of hanging.
bool trackRunning(const cObjSeq& seq) { return trackLength(seq) > seq.getTime(); }

}  // namespace

cBsWork02::cBsWork02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cBsWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setTerrainMode(QelAdjustControl::kFree);
  cResourceDesc desc;
  desc.mOsbName = "Bs02_01.osb";
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Bs02_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 8;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "BS02_01";
  desc.mCenterOffset = QelVec3(0.0f, kCentreHeight, 0.0f);
  desc.mDrawLayer = kMainLayer;
  desc.mFacePlayer = 0;
  setupResource(desc);
  if (::getCurrentScene() != nullptr) setDispSortRect(this, mSeq.get(), kDisplayRect);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  startCoroutine(&cBsWork02::coRecvDemoMsgEnable, new QelCoArgsAction, kRecvDemoPriority);
}

cBsWork02::~cBsWork02() = default;

QelWorkBase* cBsWork02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                      uint32_t setName) {
  cBsWork02* work = new cBsWork02(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// ---- queries ----

float cBsWork02::leftBound() const { return cEmWorkBs02::kArenas[encounter()].lower; }
float cBsWork02::rightBound() const { return cEmWorkBs02::kArenas[encounter()].upper; }

bool cBsWork02::isEncounterEnabled() { return mCreateArgs[0] == 1 || checkGameFlag(kEncounterFlag); }

bool cBsWork02::isNearScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  const QelVec3 point = mObjController.mPosition + QelVec3(0.0f, kNearScreenRise, 0.0f);
  return (scenes ? scenes->getOffScreenDistance(point) : 0.0f) <= kNearScreen;
}

QelVec3 cBsWork02::nodeOffset(const char* node) {
  QelObjSeq* seq = mSeq.get();
  QelObjSeq::QelNode* n = seq ? seq->findNode(hashName(node), true) : nullptr;
  return n ? translationOf(n) : QelVec3();
}

namespace {

// Whether the main sequence holds the node; a package with "head" but
// without "body1" or "body2" is reported once.
bool hasNode(QelObjSeq* seq, const char* node) { return seq != nullptr && seq->findNode(hashName(node)) != nullptr; }

// The flag is static and so shared by all bosses of the run. It is set only when the message is
// printed; until then each call repeats the node lookups.
void checkTorso(QelObjSeq* seq) {
  static bool reported = false;
  if (reported || !hasNode(seq, "head")) return;
  if (hasNode(seq, "body1") && hasNode(seq, "body2")) return;
  reported = true;
  std::fprintf(stderr, "Bs02_01.osb: \"head\" without \"body1\" and \"body2\"; their offsets count as zero\n");
}

}  // namespace

// Adds up the offsets from the boss's position to the part's node and on to the foothold inside
// that node's sub-sequence. A bad part number or a missing node gives the boss's own position, and
// a missing foothold gives the node's.
QelVec3 cBsWork02::getFootholdPos(int32_t part) {
  const QelVec3 base = mObjController.mPosition;
  QelObjSeq* seq = mSeq.get();
  if (part < 0 || part >= kPartCount || seq == nullptr) return base;
  QelObjSeq::QelNode* node = seq->findNode(hashName(kParts[part].node), true);
  if (node == nullptr) return base;
  QelVec3 at = base + translationOf(node);
  // Parts 0 and 1 hang from the torso, the others do not: the head adds body2 and body1, body1
  // adds body2 alone. With head, body1 and body2 raised by 60, 50 and 200, the head lies 310 above
  // the base.
  if (part <= 1) {
    checkTorso(seq);
    at = at + nodeOffset("body2");
    if (part == 0) at = at + nodeOffset("body1");
  }
  if (QelObjSeq* sub = node->mSubSequence.get())
    if (QelObjSeq::QelNode* foot = sub->findNode(hashName(kParts[part].foothold), true)) at = at + translationOf(foot);
  return at;
}

// Without a head node this is the point 424 above the boss's position; with one, the offsets are
// added on top of that height, unlike in getFootholdPos.
QelVec3 cBsWork02::getHeadPos() {
  QelVec3 at = mObjController.mPosition + QelVec3(0.0f, kCentreHeight, 0.0f);
  if (hasNode(mSeq.get(), "head")) {
    checkTorso(mSeq.get());
    at = at + nodeOffset("head") + nodeOffset("body2") + nodeOffset("body1");
  }
  return at;
}

// Doors share their numbers with the first entries of kParts, so door 0 is at the head. A number
// outside the table adds no shift and gives the boss's position.
QelVec3 cBsWork02::getDoorPos(int32_t door) {
  const float dx = door >= 0 && door < kPartCount ? kParts[door].footholdOffsetX : 0.0f;
  return getFootholdPos(door) + QelVec3(dx, 0.0f, 0.0f);
}

cBsWork02GameShareInfo* cBsWork02::getShareInfo() {
  if (getApplication() == nullptr) return nullptr;
  cGameManager* game = getGameManager();
  if (game == nullptr) return nullptr;
  return cBsWork02GameShareInfo::dtiCast(
      game->getShareInfo(cGameManager::kBsWork02ShareKey, &cBsWork02GameShareInfo::sDTI));
}

int32_t cBsWork02::phasesDone() {
  cBsWork02GameShareInfo* info = getShareInfo();
  return info ? info->mPhasesDone : 0;
}

namespace {
// Multiplies before dividing and drops the fraction. If kPhaseCount is 5, a maximum of 1003 and an
// n of 2 give 2006 / 5 = 401.2, hence 401.
int32_t fifths(int32_t maximum, int32_t n) {
  return static_cast<int32_t>(static_cast<float>(maximum * n) / static_cast<float>(cBsWork02::kPhaseCount));
}
}  // namespace

// The limit of phase n is the start of phase n + 1, so phases meet without a gap. With a maximum
// of 1000 and five phases, phase 0 runs from 1000 to 800 and phase 4 from 200 to 0.
int32_t cBsWork02::phaseStart(int32_t n) { return getHpMax() - fifths(getHpMax(), n); }
int32_t cBsWork02::phaseLimit(int32_t n) { return getHpMax() - fifths(getHpMax(), n + 1); }

// ---- set-up ----

bool cBsWork02::coRecvDemoMsgEnable(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (getGameManager() == nullptr) QEL_CO_YIELD();
  while (getGameManager() == nullptr || getGameManager()->peekDemo() == nullptr) QEL_CO_YIELD();
  registerDemoName(kDemoName);
  QEL_CO_END();
}

// The order matters: restoreFromShareInfo unhides broken doors, so the sprites are loaded first,
// and it moves the boss, so door positions are published after it.
void cBsWork02::startBattleTasks() {
  applyHitParam();
  for (cObjSeq& door : mDoorSprites) {
    door.load("Bs02_01.osb", this, kDoorLayer);
    door.play(hashName("Doorbroken2"));
    if (QelObjSeq* seq = door.get()) {
      if (QelObjSeq* main = mSeq.get()) seq->setLayer(main->layer());
      seq->mParams.mVisible = 0;
    }
  }
  restoreFromShareInfo();
  createFootholds();
  publishDoorPositions();
  startCoroutine(&cBsWork02::coHitActionCheck, nullptr, kHitCheckPriority);
  startCoroutine(&cBsWork02::coCounterReception, nullptr, kCounterPriority);
  mStatusEffect = emWorkHooks().createStatusEffect(this);
}

// The early return matters: flipping negates the current scale, so a second call with the same
// direction would otherwise mirror the boss back.
void cBsWork02::setFacing(int32_t direction) {
  if (direction == mDirection) return;
  if (mLinkFlipScale) mObjController.mScale.x = -mObjController.mScale.x;
  mDirection = direction;
}

void cBsWork02::restoreFromShareInfo() {
  cBsWork02GameShareInfo* info = getShareInfo();
  const QelVec3 saved = info ? QelVec3(info->mPosition[0], info->mPosition[1], info->mPosition[2]) : QelVec3();
  // A zero position stands for no saved fight. coInitialize makes the same test, and the two must
  // agree, or the boss would be restored and then play its appearance.
  if (info == nullptr || saved == QelVec3()) {
    if (cWarpInfo* warp = warpInfo()) warp->mEntry6Flag = 1;
    return;
  }
  setControllerPosition(saved);
  setFacing(info->mFacing != 0 ? kDirLeft : kDirRight);
  playSeq("Freeze_wait");
  // Each resume counts as one finished phase, and the hit points are set to the start of the next.
  // With a maximum of 1000 and five phases, a count going from 1 to 2 gives 600. The clamp matters
  // once the count passes the number of phases, when the start turns negative.
  ++info->mPhasesDone;
  {
    const int32_t start = phaseStart(info->mPhasesDone);
    setHp(start < 0 ? 0 : (start > getHpMax() ? getHpMax() : start));
  }
  for (int32_t door = 0; door < kDoorCount; ++door)
    if (info->isDoorBroken(door))
      if (QelObjSeq* seq = mDoorSprites[door].get()) seq->mParams.mVisible = 1;
  startSkySequence("Shinya");
}

void cBsWork02::createFootholds() {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr || !hasSceneTaskGroup(cGmkWorkBs02ObjAdj::kTaskGroup)) return;
  for (int32_t part = 0; part < kPartCount; ++part) {
    cGmkWorkBs02ObjAdj* platform = new cGmkWorkBs02ObjAdj(this, part, kParts[part].platformWidth);
    platform->attachToLayer(cGmkWorkBs02ObjAdj::kTaskGroup, nullptr);
  }
}

// A zero vector marks a gate as closed. Doors count as open only between the two changes of
// kPhaseDoorsOpen in coActionDoorOpen, and a broken one stays closed even then. coMain repeats
// this on each pass because the doors move with the body.
void cBsWork02::publishDoorPositions() {
  cWarpInfo* warp = warpInfo();
  if (warp == nullptr) return;
  cBsWork02GameShareInfo* info = getShareInfo();
  for (int32_t door = 0; door < kDoorCount; ++door) {
    const bool open = (mPhaseFlags & kPhaseDoorsOpen) != 0 && !(info && info->isDoorBroken(door));
    warp->mGates[door] = open ? getDoorPos(door) : QelVec3();
  }
}

void cBsWork02::updateDoorSprites() {
  for (int32_t door = 0; door < kDoorCount; ++door)
    mDoorSprites[door].setPos(getDoorPos(door) - mObjController.mPosition);
}

// ---- helpers ----

void cBsWork02::startAction(bool (cBsWork02::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args) {
  changeAction(action, name, args ? args : new QelCoArgsAction);
}

void cBsWork02::startWait(float frames) {
  startAction(&cBsWork02::coActionWait, "coActionWait", new QelCoArgscoActionWait(frames));
}

// Leaves a track alone that is already current, so calling it again does not set it back.
// restartSeq starts over in any case, which the walk needs to play the same step twice running.
void cBsWork02::playSeq(const char* track) {
  const uint32_t hash = hashName(track);
  if (getCurrentTrack() != hash) mSeq.play(hash);
}

void cBsWork02::restartSeq(const char* track) { mSeq.play(hashName(track)); }

// The sound handle is dropped on return, so a sound begun here cannot be stopped through it later;
// actions that must stop one use a cWorkSoundControl.
void cBsWork02::playOneShot(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

cWork* cBsWork02::createShot(int32_t kind, const QelVec3& position, const QelVec3& vector) {
  return sShotMaker ? sShotMaker(this, kind, position, vector) : nullptr;
}

// True when the whole-frame time is a multiple of the track's length, so actions can begin without
// a jump in the pose. With a length of 120, time 240.6 counts as 240 and passes, while 250 leaves
// 10 and fails. No track counts as a loop point, so waits cannot hang on it.
bool cBsWork02::atLoopPoint() const {
  const float length = trackLength(mSeq);
  if (!(length > 0.0f)) return true;
  return std::fmod(wholeTime(mSeq), length) == 0.0f;
}

// Only the height difference decides, not the horizontal distance: the bomb for the nearest
// player, then the spikes, then the rail gun.
void cBsWork02::startAttackByDistance() {
  QelVec3 player;
  getTargetPlayerPos(player, true);
  const float d = std::fabs(mObjController.mPosition.y - player.y);
  if (d <= kBombReach) startAction(&cBsWork02::coActionBomb, "coActionBomb", nullptr);
  else if (d <= kSpikeReach) startAction(&cBsWork02::coActionSpike, "coActionSpike", nullptr);
  else startAction(&cBsWork02::coActionRailGun, "coActionRailGun", nullptr);
}

// Above half its hit points the boss just waits. Exactly half already goes on to the second test,
// as 500 * 2 is not greater than 1000. The wind then follows only for player kinds divisible by 3.
void cBsWork02::startFollowUp() {
  const int32_t maximum = getHpMax();
  if (maximum > 0 && getHp() * 2 > maximum) {
    startWait(60.0f);
    return;
  }
  cGameManager* game = getGameManager();
  const bool vehicle = game != nullptr && game->getPlayer() != nullptr && game->playerKind() % 3 == 0;
  if (vehicle) startAction(&cBsWork02::coActionWind, "coActionWind", nullptr);
  else startWait(60.0f);
}

// ---- damage ----

void cBsWork02::filterTakenDamage(const QelHitContact& contact, cHitResultData& result) {
  cBsWork::filterTakenDamage(contact, result);
  const int32_t hp = getHp();
  // While the fight is on, a hit cannot go below the phase's limit; once dying, the limit is 0.
  // With 830 hit points, a limit of 800 and 50 damage, 780 is below the limit, so the damage
  // becomes 30 and exactly 800 remain.
  const int32_t limit = mActionState < kStateDying ? phaseLimit(phasesDone()) : 0;
  if (hp - result.mDamage <= limit) {
    // kept is never larger than the damage that came in, so the narrowing cast loses nothing. It
    // is 0 or less when the boss already stands at or below its limit, and the hit then does
    // nothing.
    const int32_t kept = hp - limit;
    result.mDamage = static_cast<int16_t>(kept > 0 ? kept : 0);
    if ((mPhaseFlags & kPhaseRetreat) == 0) mPhaseFlags |= kPhaseLimit;
  }
  if (cHitWork* attacker = getContactOpponentWork(contact))
    if (attacker->getType() == kWorkKindPlayerShot) mHitByPlayerShot = 1;
}

// ---- start and frame loop ----

bool cBsWork02::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!isBossAlive(getBossId())) {
    // coActionDeadAfter never returns, so a boss already defeated stays in this call as a corpse.
    QEL_CO_CALL_ARGS(coActionDeadAfter, new QelCoArgsAction);
    QEL_CO_RETURN();
  }
  if (!isEncounterEnabled()) {
    endAsDefeated();
    QEL_CO_RETURN();
  }
  startBattleTasks();
  setHitEnable(false);
  {
    cBsWork02GameShareInfo* info = getShareInfo();
    if (info != nullptr && !(QelVec3(info->mPosition[0], info->mPosition[1], info->mPosition[2]) == QelVec3())) {
      // Both flags stay set until coActionDoorClose clears them: kPhaseRetreat stops coMain from
      // replacing the door action with a wait or a second retreat.
      mPhaseFlags |= kPhaseLimit | kPhaseRetreat;
      startAction(&cBsWork02::coActionDoorClose, "coActionDoorClose", nullptr);
      setHitEnable(true);
      QEL_CO_RETURN();
    }
  }
  QEL_CO_CALL_ARGS(coEventAppearanceMain, new QelCoArgscoEventAppearanceMain);
  setHitEnable(true);
  QEL_CO_END();
}

bool cBsWork02::coEventAppearanceStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setBossEventCode(getBossId());
  startSkySequence("Yuugata_Shinya");
  if (mCreateArgs[0] == 0) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(180.0f));
  notifyBossAppearanceStart();
  QEL_CO_END();
}

bool cBsWork02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!isBossAlive(getBossId()) || !isEncounterEnabled()) QEL_CO_RETURN();
  if (cWarpInfo* warp = warpInfo()) warp->mFlags |= cWarpInfo::kFlagMarked;
  if ((mPhaseFlags & kPhaseRetreat) == 0) startWait(0.0f);
  startCoroutine(&cBsWork02::coSetInDoorNo, new QelCoArgsAction, kSubPriority);
  for (;;) {
    mHitByPlayerShot = 0;
    // The last phase's limit is 0: a boss whose hit points ran out dies
    // instead of retreating.
    if ((mPhaseFlags & kPhaseLimit) != 0 && (mPhaseFlags & kPhaseRetreat) == 0 && !isHpEmpty() &&
        mActionState < kStateDying) {
      // Set before the action starts, so the test above fails on the next pass and the retreat
      // begins only once.
      mPhaseFlags |= kPhaseRetreat;
      startAction(&cBsWork02::coActionDoorOpen, "coActionDoorOpen", nullptr);
    }
    // Once dying the record is erased and must not come back: a record with
    // a position would resume a fight that is over.
    if (cBsWork02GameShareInfo* info = mActionState < kStateDying ? getShareInfo() : nullptr) {
      // Saved on each pass, so the record is current whenever the player goes through a door. Its
      // nonzero position is what makes the next boss object resume the fight.
      info->mPosition[0] = mObjController.mPosition.x;
      info->mPosition[1] = mObjController.mPosition.y;
      info->mPosition[2] = mObjController.mPosition.z;
      info->mFacing = mDirection;
    }
    updateDoorSprites();
    publishDoorPositions();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- walk ----

bool cBsWork02::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  mActionState = kStateWait;
  playSeq(byFacing("Wait", "Wait_l"));
  if (A.frames > 0.0f) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  startAction(&cBsWork02::coActionMove, "coActionMove", nullptr);
  QEL_CO_END();
}

bool cBsWork02::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t direction = 0; uint32_t steps = 0; uint32_t taken = 0; float startX = 0.0f;
                float footX = 0.0f; uint32_t planted = 0; uint32_t second = 0;);
  QEL_CO_BEGIN();
  while (!atLoopPoint()) QEL_CO_YIELD();
  mActionState = kStateMove;
  {
    const float x = mObjController.mPosition.x;
    L.direction = mDirection;
    // Turns around if one more stride would end within kTurnMargin of the arena's edge.
    if (mDirection == kDirRight && x + kStepReach > rightBound() - kTurnMargin) L.direction = kDirLeft;
    else if (mDirection == kDirLeft && leftBound() + kTurnMargin > x - kStepReach) L.direction = kDirRight;
    L.steps = getRandom() % 3u + 1u;
    L.taken = 0;
  }
  if (L.direction != mDirection) {
    // The facing changes only after the turning track has ended, since setFacing may mirror the
    // sprite and byFacing picks tracks by it.
    restartSeq(L.direction == kDirLeft ? "Change_lr" : "Change_rl");
    while (trackRunning(mSeq)) QEL_CO_YIELD();
    setFacing(L.direction);
  }
  // coSubFootStep has no end of its own; it relies on being stopped with the other coroutines at
  // kActionPriority.
  startCoroutine(&cBsWork02::coSubFootStep, new QelCoArgsAction, kActionPriority);
  for (;;) {
    {
      const float x = mObjController.mPosition.x;
      const bool atEdge = mDirection == kDirRight ? x + kStepReach > rightBound() - kTurnMargin
                                                  : x - kStepReach < leftBound() + kTurnMargin;
      if (atEdge || L.taken >= L.steps) break;
    }
    restartSeq(byFacing("Move_r", "Move_l"));
    while (trackTime() < 70.0f) QEL_CO_YIELD();
    L.planted = hashName(byFacing("leg_r2", "leg_l2"));
    L.second = hashName(byFacing("leg_r3", "leg_l3"));
    // From time 70 to 140 one foot is planted. The boss is moved against that foot's motion in the
    // animation, so that the foot stays still on the ground.
    L.startX = mObjController.mPosition.x;
    {
      QelObjSeq::QelNode* foot = mSeq.get() ? mSeq.get()->findNode(L.planted) : nullptr;
      L.footX = foot ? foot->mValues[7] : 0.0f;
    }
    while (trackTime() < 140.0f) {
      {
        float snapped = L.footX;
        for (uint32_t hash : {L.planted, L.second}) {
          QelObjSeq::QelNode* foot = mSeq.get() ? mSeq.get()->findNode(hash) : nullptr;
          if (foot == nullptr) continue;
          // Cuts the foot's value to a whole number, marks value 7 as changed and applies it, so
          // that the drawn foot and the body move by whole steps together.
          foot->mValues[7] = std::trunc(foot->mValues[7]);
          foot->mDirty |= 1u << 7;
          foot->applyValues();
          if (hash == L.planted) snapped = foot->mValues[7];
        }
        QelVec3 at = mObjController.mPosition;
        // With startX 500, footX 40 and a foot value of 25.6, cut to 25, the difference is -15 and
        // the boss moves to 515. Working from startX keeps rounding errors from adding up.
        at.x = L.startX - std::trunc(snapped - L.footX);
        setControllerPosition(at);
      }
      QEL_CO_YIELD();
    }
    ++L.taken;
  }
  if (getRandom() % 3u == 0) startAction(&cBsWork02::coActionRockShell, "coActionRockShell", nullptr);
  else startAttackByDistance();
  QEL_CO_END();
}

bool cBsWork02::coSubFootStep(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The first two waits catch the footfalls at 60 and 130. The third holds until the walk restarts
  // its track: without it the time would still be past 60 and the first footfall would sound again
  // at once.
  for (;;) {
    while (trackTime() < 60.0f) QEL_CO_YIELD();
    playOneShot(kFootstepSound);
    shakeCamera(8.0f, 30.0f);
    startCoroutine(&cBsWork02::coBootSandDust,
                   new QelCoArgscoBootSandDust(QelVec3(isFacingLeft() ? -144.0f : 144.0f, 0.0f, 0.0f)),
                   kSubPriority);
    while (trackTime() < 130.0f) QEL_CO_YIELD();
    playOneShot(kFootstepSound);
    shakeCamera(8.0f, 30.0f);
    startCoroutine(&cBsWork02::coBootSandDust,
                   new QelCoArgscoBootSandDust(QelVec3(isFacingLeft() ? 120.0f : -120.0f, 0.0f, 0.0f)),
                   kSubPriority);
    while (trackTime() > 60.0f) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork02::coBootSandDust(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq dust;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoBootSandDust);
  L.dust.load("Bs02_01.osb", this, kEffectLayer);
  L.dust.play(hashName(getBossId() == 26 ? "Ef_sunakemuri_gray" : "Ef_sunakemuri"));
  L.dust.setPos(A.offset);
  while (trackRunning(L.dust)) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- attacks ----

bool cBsWork02::coActionRockShell(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t count = 0;);
  QEL_CO_BEGIN();
  mActionState = kStateRockShell;
  {
    static const QelVec3 kOffsets[6] = {{-128.0f, 96.0f, 0.0f}, {128.0f, 96.0f, 0.0f},  {-72.0f, 192.0f, 0.0f},
                                        {80.0f, 192.0f, 0.0f},  {-92.0f, 448.0f, 0.0f}, {-104.0f, 448.0f, 0.0f}};
    for (const QelVec3& offset : kOffsets) createShot(kShotRock, mObjController.mPosition + offset, QelVec3());
  }
  playOneShot(kRockShellSound);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  for (L.count = 0; L.count < kRocksPerAttack; ++L.count) {
    {
      // Rocks start beyond the edge farther from the boss, and each next one lands kRockSpacing
      // nearer to it. The side is worked out anew for each rock.
      const float middle = leftBound() + (rightBound() - leftBound()) / 2.0f;
      const bool leftHalf = mObjController.mPosition.x < middle;
      const float step = kRockSpacing * static_cast<float>(L.count);
      const float x = leftHalf ? rightBound() + kRockOverrun - step : leftBound() - kRockOverrun + step;
      createBs02Rock(this, QelVec3(x, mObjController.mPosition.y + kRockDrop, 0.0f), leftHalf ? 0 : 1);
    }
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(randFloat() * 30.0f));
  }
  startAttackByDistance();
  QEL_CO_END();
}

bool cBsWork02::coActionBomb(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cWork> bomb;);
  QEL_CO_BEGIN();
  while (!atLoopPoint()) QEL_CO_YIELD();
  mActionState = kStateBomb;
  playSeq(byFacing("Shitbomb_start_r", "Shitbomb_start_l"));
  while (trackRunning(mSeq)) QEL_CO_YIELD();
  // Held weakly: the wait below ends when the bomb is destroyed or killed, and at once if none was
  // made.
  L.bomb = createShot(kShotBomb, QelVec3(mObjController.mPosition.x, mObjController.mPosition.y + 128.0f, 0.0f),
                      QelVec3());
  playSeq(byFacing("ShitBomb_loop_r", "ShitBomb_loop_l"));
  while (L.bomb && !L.bomb->isKill()) QEL_CO_YIELD();
  playSeq(byFacing("Shitbomb_end_r", "Shitbomb_end_l"));
  while (trackRunning(mSeq)) QEL_CO_YIELD();
  startFollowUp();
  QEL_CO_END();
}

bool cBsWork02::coActionSpike(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool second = false;);
  QEL_CO_BEGIN();
  while (!atLoopPoint()) QEL_CO_YIELD();
  mActionState = kStateSpike;
  playSeq(byFacing("Toge_omen_r", "Toge_omen_l"));
  playOneShot(kSpikeSound);
  while (trackRunning(mSeq)) {
    if (!L.second && wholeTime(mSeq) >= 45.0f) {
      L.second = true;
      playOneShot(kSpikeSound);
    }
    QEL_CO_YIELD();
  }
  createShot(kShotSpikeA, QelVec3(), QelVec3());
  createShot(kShotSpikeB, QelVec3(), QelVec3());
  while (!atLoopPoint()) QEL_CO_YIELD();
  startFollowUp();
  QEL_CO_END();
}

bool cBsWork02::coActionRailGun(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; QelVec3 target; cObjSeq effect; cWorkSoundControl sound; int32_t shot = 0;
                int32_t shots = 1;);
  QEL_CO_BEGIN();
  while (!atLoopPoint()) QEL_CO_YIELD();
  mActionState = kStateRailGun;
  L.sound.setup(this, kRailChargeSound, kSoundGroup);
  L.sound.play();
  playSeq(byFacing("Thunder_omen_r", "Thunder_omen_l"));
  L.timer = 0.0f;
  while (L.timer < 110.0f) {
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  for (L.shot = 0; L.shot < L.shots; ++L.shot) {
    if (L.shot > 0) {
      L.timer = 0.0f;
      while (L.timer < 50.0f) {
        L.timer += getDeltaTime();
        QEL_CO_YIELD();
      }
      L.sound.play();
    }
    // The target is taken before the warning effect plays, so the player can move out of the line
    // while it runs.
    getTargetPlayerPos(L.target, true);
    L.effect.load("Bs02_01.osb", this, mSeq.get() ? mSeq.get()->layer() : kMainLayer);
    L.effect.play(hashName("Ef_Thunder_omen"));
    L.effect.setPos(QelVec3(isFacingLeft() ? -29.0f : 41.0f, 313.0f, 0.0f));
    while (trackRunning(L.effect)) QEL_CO_YIELD();
    L.effect.end();
    playSeq(byFacing("Thunder_shoot_r", "Thunder_shoot_l"));
    createShot(kShotRail, mObjController.mPosition + QelVec3(isFacingLeft() ? -29.0f : 41.0f, 313.0f, 0.0f),
               L.target);
    L.sound.stop(0.0f);
    playOneShot(kRailShotSound);
    while (trackRunning(mSeq)) QEL_CO_YIELD();
    // Checked after the first shot only, so damage taken during the charge counts and there are
    // never more than two shots.
    if (L.shot == 0 && getHpRate() <= 0.5f) L.shots = 2;
  }
  playSeq(byFacing("Thunder_end_r", "Thunder_end_l"));
  while (trackRunning(mSeq)) QEL_CO_YIELD();
  startFollowUp();
  QEL_CO_END();
}

bool cBsWork02::coActionWind(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f; cObjSeq effects[kPartCount]; int32_t stage = 0;);
  QEL_CO_BEGIN();
  while (!atLoopPoint()) QEL_CO_YIELD();
  mActionState = kStateWind;
  playSeq(byFacing("Wait", "Wait_l"));
  for (int32_t i = 0; i < kPartCount; ++i) {
    L.effects[i].load("Bs02_01.osb", this, mSeq.get() ? mSeq.get()->layer() : kMainLayer);
    L.effects[i].play(hashName(kParts[i].omen));
  }
  // Stages: 0 omen, 1 in, 2 blowing, 3 out.
  for (L.stage = 0; L.stage < 4;) {
    for (int32_t i = 0; i < kPartCount; ++i)
      L.effects[i].setPos(getFootholdPos(i) + QelVec3(kParts[i].footholdOffsetX, 0.0f, 0.0f) -
                          mObjController.mPosition);
    // Stage 2 is timed by kWindFrames; the others last as long as the first part's effect, which
    // stands for all of them. mWind is switched on as stage 2 begins and off as it ends.
    if (L.stage == 2) {
      L.timer += getDeltaTime();
      if (L.timer >= kWindFrames) {
        mWind = 0;
        for (int32_t i = 0; i < kPartCount; ++i) L.effects[i].play(hashName(kParts[i].out));
        L.stage = 3;
      }
    } else if (!trackRunning(L.effects[0])) {
      if (L.stage == 0) {
        for (int32_t i = 0; i < kPartCount; ++i) L.effects[i].play(hashName(kParts[i].in));
      } else if (L.stage == 1) {
        mWind = 1;
        L.timer = 0.0f;
      }
      ++L.stage;
      if (L.stage == 4) break;
    }
    QEL_CO_YIELD();
  }
  startWait(60.0f);
  QEL_CO_END();
}

// ---- doors ----

bool cBsWork02::coActionDoorOpen(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool midSound = false; float timer = 0.0f;);
  QEL_CO_BEGIN();
  while (!atLoopPoint()) QEL_CO_YIELD();
  mActionState = kStateDoorOpen;
  // The retreat can replace coActionWind while it blows, and that action's own reset then never
  // runs.
  mWind = 0;
  playOneShot(kFreezeSound);
  playSeq(byFacing("Freeze_r", "Freeze_l"));
  while (trackRunning(mSeq)) {
    if (!L.midSound && wholeTime(mSeq) >= 60.0f) {
      L.midSound = true;
      playOneShot(kFreezeMidSound);
    }
    QEL_CO_YIELD();
  }
  mPhaseFlags |= kPhaseDoorsOpen;
  L.timer = 0.0f;
  for (;;) {
    {
      // Refills the current phase by one point each time the timer reaches 1, and the doors stay
      // open meanwhile. With a maximum of 1000 and five phases, a boss stopped at 600 in phase 1
      // climbs back to 800, and that phase then starts again.
      const int32_t start = phaseStart(phasesDone());
      if (L.timer >= 1.0f) {
        L.timer = 0.0f;
        if (getHp() < start) addHp(1);
      }
      if (getHp() >= start) break;
    }
    L.timer += getDeltaTime();
    QEL_CO_YIELD();
  }
  mPhaseFlags &= ~kPhaseDoorsOpen;
  playOneShot(kStartupSound);
  playSeq(byFacing("Startup_r", "Startup_l"));
  L.midSound = false;
  while (trackRunning(mSeq)) {
    if (!L.midSound && wholeTime(mSeq) >= 60.0f) {
      L.midSound = true;
      playOneShot(kStartupMidSound);
    }
    QEL_CO_YIELD();
  }
  // Both flags go together: with kPhaseLimit left over, coMain would start another retreat at
  // once.
  mPhaseFlags &= ~(kPhaseLimit | kPhaseRetreat);
  startWait(0.0f);
  QEL_CO_END();
}

bool cBsWork02::coSetInDoorNo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Remembers the last unbroken door the player was near, for coActionDoorClose in the resumed
    // fight. With no door in reach the old number stays; with two in reach the higher one wins.
    if (cBsWork02GameShareInfo* info = mActionState < kStateDying ? getShareInfo() : nullptr) {
      QelVec3 player;
      getTargetPlayerPos(player, false);
      for (int32_t door = 0; door < kDoorCount; ++door) {
        if (info->isDoorBroken(door)) continue;
        const QelVec3 at = getDoorPos(door);
        if (std::fabs(player.x - at.x) <= kDoorReach && std::fabs(player.y - at.y) <= kDoorReach)
          info->mDoorEntered = static_cast<uint8_t>(door);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBsWork02::coActionDoorClose(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t door = -1;);
  QEL_CO_BEGIN();
  mActionState = kStateDoorClose;
  if (cBsWork02GameShareInfo* info = getShareInfo()) {
    L.door = info->mDoorEntered;
    // A door number from outside 0 to 3 breaks and shows nothing.
    if (L.door >= 0 && L.door < kDoorCount) {
      // One bit per door: door 2 sets the value 4. restoreFromShareInfo has already run by now, so
      // the door just entered is shown by the code below.
      info->mBrokenDoors |= 1u << L.door;
    } else {
      L.door = -1;
    }
  }
  if (L.door >= 0) {
    if (QelObjSeq* seq = mDoorSprites[L.door].get()) seq->mParams.mVisible = 1;
    mDoorSprites[L.door].play(hashName("Doorbroken1"));
    while (trackRunning(mDoorSprites[L.door])) QEL_CO_YIELD();
  }
  playOneShot(kStartupMidSound);
  playSeq(byFacing("Startup_r", "Startup_l"));
  while (trackRunning(mSeq)) QEL_CO_YIELD();
  mPhaseFlags &= ~(kPhaseLimit | kPhaseRetreat);
  startWait(0.0f);
  QEL_CO_END();
}

// ---- death ----

bool cBsWork02::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl sound;);
  QEL_CO_BEGIN();
  // From this line on the damage limit is 0, and coMain neither saves the position nor starts a
  // retreat.
  mActionState = kStateDying;
  notifyBossDefeated();
  playSeq(byFacing("Death1_r", "Death1_l"));
  while (trackRunning(mSeq)) QEL_CO_YIELD();
  startCoroutine(&cBsWork02::coDeadEff, new QelCoArgsAction, kDeadEffPriority);
  L.sound.setup(this, kSinkSound, kSoundGroup);
  L.sound.play();
  setTerrainMode(QelAdjustControl::kFree);
  // Sinks at a speed of 1 without an end of its own; the loop below only watches the height, and
  // stopAllTweens ends the motion later.
  setTweenVelocity(QelObjController::kPosY, -1.0f, QelObjController::kForever);
  while (mObjController.mPosition.y > mPlacedPos.y - kSinkDepth) {
    shakeCamera(4.0f, 30.0f);
    QEL_CO_YIELD();
  }
  // The first argument chooses who fades: the scene manager if it is nonzero, otherwise the event
  // sequence if there is one. That pointer is fetched again on each pass since it may vanish
  // between yields.
  if (mCreateArgs[0] != 0) {
    if (cSceneManager* scenes = sceneManager()) scenes->startFadeOutWhite(kFadeFrames);
    while (isSceneFading()) QEL_CO_YIELD();
  } else if (getEventSequence() != nullptr) {
    getEventSequence()->setupFade(kWhiteWipeFade, kFadeFrames);
    while (getEventSequence() != nullptr && getEventSequence()->isFadeBusy()) QEL_CO_YIELD();
  }
  L.sound.stop(0.0f);
  stopCoroutines(kDeadEffPriority);
  stopAllTweens();
  // The pose and the position change after the fade-out, so the jump back to the placed height is
  // hidden.
  playSeq("Death2");
  setControllerPosition(QelVec3(mObjController.mPosition.x, mPlacedPos.y, 0.0f));
  if (::getCurrentScene() != nullptr) setDispSortRect(this, mSeq.get(), kCorpseRect);
  mActionState = kStateDead;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(60.0f));
  startSkySequence("Hiru");
  for (cObjSeq& door : mDoorSprites)
    if (QelObjSeq* seq = door.get()) seq->mParams.mVisible = 0;
  if (mCreateArgs[0] != 0) {
    if (cSceneManager* scenes = sceneManager()) scenes->startFadeInWhite(kFadeFrames);
    while (isSceneFading()) QEL_CO_YIELD();
  }
  if (cWarpInfo* warp = warpInfo()) {
    warp->clearMarked();
    warp->mEntry6Flag = 1;
  }
  if (cGameManager* game = getGameManager()) game->eraseShareInfo(cGameManager::kBsWork02ShareKey);
  stopMove();
  notifyBossDeathEnd();
  mWorkFlags |= kWorkFlagDead;
  startAction(&cBsWork02::coActionDeadAfter, "coActionDeadAfter", nullptr);
  QEL_CO_END();
}

bool cBsWork02::coDeadEff(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t count = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      const QelVec3 at = mObjController.mPosition;
      for (int32_t i = 0; i < 5; ++i) {
        // Spreads from 192 left of the boss to 224 right of it: a random value of 0.5 gives 16 to
        // the right. Smoke stays at the placed height while the boss sinks.
        const QelVec3 smoke(at.x - 192.0f + randFloat() * 416.0f, mPlacedPos.y, at.z);
        if (cEffWork00* e = cEffWork01::createBattleEffect(this, 12, 0.0f, smoke, kEffectLayer, false))
          e->mObjController.mScale = QelVec3(1.5f, 1.5f, e->mObjController.mScale.z);
      }
      const int32_t kind = (getRandom() & 1u) ? 17 : 16;
      const float x = at.x - 192.0f + randFloat() * 416.0f;
      // The upper end follows the sinking body, so the effects keep to the part still above the
      // placed height.
      const float y = mPlacedPos.y + randFloat() * (at.y + 416.0f - mPlacedPos.y);
      const float angle = (getRandom() & 1u) ? kDeadAngle : 0.0f;
      cEffWork01::createBattleEffect(this, kind, angle, QelVec3(x, y, at.z), kEffectLayer, L.count == 0);
      L.count = (L.count + 1) % 8;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Reached from coInitialize for a boss defeated earlier and from the end of coActionDieCommon; the
// endless loop makes this the final action.
bool cBsWork02::coActionDeadAfter(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mActionState = kStateDead;
  playSeq("Death2");
  if (::getCurrentScene() != nullptr) setDispSortRect(this, mSeq.get(), kCorpseRect);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
