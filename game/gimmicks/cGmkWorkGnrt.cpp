/*
 * Runs enemy generators as a ring of phases: wait for the trigger, close the room, release enemies
 * row by row, open the room, and wait again. Each phase starts the next through changePhase, while
 * coMain keeps the list of living enemies current beside them. Every table row gets its own gate
 * coroutine, which shows a gate, spawns the enemy and adds it to mSpawned; mCreating counts the
 * gates still running. A sealed room also holds the player's keys, the warp doors, the music and
 * the walls, which the opening phase gives back. The derived generators supply markers, limits and
 * the rule for starting again.
 */
#include "game/gimmicks/cGmkWorkGnrt.h"

#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cSharedRecords.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/gimmicks/cGnrtResData.h"
#include "game/hud/cHudBossWarning.h"

QEL_DEFINE_DTI(GmkWorkGnrt::cGmkWorkGnrtBase, cGmkWork)
QEL_DEFINE_DTI(GmkWorkGnrt::cGmkWorkGnrtBs06, GmkWorkGnrt::cGmkWorkGnrtBase)
QEL_DEFINE_DTI(GmkWorkGnrt::cGmkWorkGnrtCommon, GmkWorkGnrt::cGmkWorkGnrtBase)

namespace GmkWorkGnrt {

namespace {

constexpr uint32_t kCloseSequence = hashName("BossDoor_Close");
constexpr uint32_t kOpenSequence = hashName("BossDoor_Open");
constexpr int32_t kDoorSoundFrame = 3;

QelScroll* firstScroll() {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  return scrolls ? scrolls->stageScroll() : nullptr;
}

EvCmdSeq::cEventSequence* eventSequence() {
  cGameManager* game = getGameManager();
  return game ? game->getEventSequence() : nullptr;
}

// These three tables are indexed by the result of getGateSize, so small, medium and large must
// keep the order of the size constants.
const char* const kOpenTracks[3] = {"Open_S", "Open_M", "Open_L"};
const char* const kWaitTracks[3] = {"Wait_S", "Wait_M", "Wait_L"};
const char* const kCloseTracks[3] = {"Close_S", "Close_M", "Close_L"};

// True once the sequence's current track has played its length (or there
// is nothing to play).
bool trackOver(const QelTWeakPointer<QelObjSeq>& seq) {
  QelObjSeq::QelPlayer* player = seq ? seq->player() : nullptr;
  return QelObjSeq::QelPlayer::isTimeUp(player);
}

// Works on the result of a weak link: an object already destroyed reads as null and counts as
// ended, like one that is marked for its end but still held.
bool ended(const QelWorkBase* work) { return work == nullptr || work->isKill(); }

}  // namespace

// ---- walls and blocks ----

cGmkWorkObjAdjust::cGmkWorkObjAdjust(float x, float y, float width, float height, bool categoryFlag,
                                     QelObjParams* parent)
    : cGmkWork(0, 0, 0, 0, 0) {
  QelObjParams::mParent = parent;
  // Comes before the body is made, since createObjAdjust is given the controller's position.
  setPosition(x, y, 0.0f);
  if (mAdjustControl) {
    // A box offset of 0 puts the middle of the body at the position, so callers pass centres and
    // not corners.
    mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0.0f, 0.0f, width, height},
                                    categoryFlag ? kCategoryFlagged : kCategory, mObjController.mPosition);
    mAdjustControl->setObjAdjustEnable(true);
  }
}

cGmkWorkObjAdjust::~cGmkWorkObjAdjust() {
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
}

// ---- the base ----

cGmkWorkGnrtBase::cGmkWorkGnrtBase(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {}

cGmkWorkGnrtBase::~cGmkWorkGnrtBase() {
  for (WorkLink& enemy : mSpawned)
    if (enemy) enemy->setKill(true);
  removeWalls();
  // The keys, the switch and the warp flag this generator still holds are
  // handed back, so an end in the middle of a rush leaves no locked game.
  holdKeys(false);
  if (mWarpHeld) unlockWarp();
  stopDoorSound();
  mBlocks.clear();
}

void cGmkWorkGnrtBase::placeFromSet(const QelVec3& pos, uint32_t kind) {
  setPosition(pos.x, pos.y, pos.z);
  mPlacedPos = pos;
  setWorkDef(kind);
}

bool cGmkWorkGnrtBase::isTriggered() {
  QelVec3 at;
  if (cWork* player = getGameManager() ? getGameManager()->getPlayer() : nullptr) at = player->mObjController.mPosition;
  const Rect r = getRoomRect();
  return r.x - r.width / 2 < at.x && at.x < r.x + r.width / 2 && r.y - r.height / 2 < at.y &&
         at.y < r.y + r.height / 2;
}

// The rows are added behind those still queued; nothing is replaced.
void cGmkWorkGnrtBase::loadRows() {
  std::vector<cGnrtRow> rows;
  appendTableRows(getTableName(), getGroupId(), rows);
  mRows.insert(mRows.end(), rows.begin(), rows.end());
}

// mBusy covers the time from the trigger until the room is open again, so a generator stays
// through a rush even while no enemy is out.
bool cGmkWorkGnrtBase::canDespawn() { return mSpawned.empty() && !mBusy; }

bool cGmkWorkGnrtBase::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

// Also stops the phase that calls it, so a phase does nothing more after this call than end. Gates
// still running are stopped too, whether or not their enemy has come out; ~GateState then cleans
// up after them.
void cGmkWorkGnrtBase::changePhase(bool (cGmkWorkGnrtBase::*action)(QEL_CO_PARAMS), const char* name) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kGatePriority);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority);
}

void cGmkWorkGnrtBase::pruneSpawned() {
  for (auto it = mSpawned.begin(); it != mSpawned.end();) {
    if (ended(it->get())) {
      it = mSpawned.erase(it);
      continue;
    }
    // An enemy too far from the screen is killed but stays in the list for now. A later pass finds
    // it ended and erases it, so until then it still counts against the limit.
    if (cWork* enemy = cWork::castFrom(it->get()); enemy && !enemy->isNearScreen()) enemy->setKill(true);
    ++it;
  }
}

bool cGmkWorkGnrtBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The phases run as separate coroutines, which leaves this one free to prune in every phase.
  changePhase(&cGmkWorkGnrtBase::coActionCheck, "coActionCheck");
  for (;;) {
    pruneSpawned();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkGnrtBase::coActionCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mBusy = false;
  // Asked for this early so that the table can load while the player is still on the way; the
  // closing phase waits for it before any row is read.
  if (getTableName() != nullptr && !isTableRegistered(getTableName())) requestTableLoad(getTableName());
  registerMarkers();
  if (isCleared()) {
    onRushFinished();
    while (!mRearm) QEL_CO_YIELD();
  }
  while (!isTriggered()) QEL_CO_YIELD();
  // Set before the phase changes, so there is no frame in which a triggered generator may despawn.
  mBusy = true;
  changePhase(&cGmkWorkGnrtBase::coActionCloseDoor, "coActionCloseDoor");
  QEL_CO_END();
}

void cGmkWorkGnrtBase::holdKeys(bool on) {
  // Makes repeated calls harmless. Without it the destructor's call would release keys that this
  // generator had not locked.
  if (on == mKeysHeld) return;
  mKeysHeld = on;
  if (EvCmdSeq::cEventSequence* seq = eventSequence()) seq->lockPlayerKey(on);
  if (cGameManager* game = getGameManager()) {
    if (on) game->mMultilayerFlag.setFlag(kSwitchName);
    else game->mMultilayerFlag.clearFlag(kSwitchName);
  }
}

// Without a scroll the answer is false, so the door loops end at once instead of waiting for a
// sequence that cannot run.
bool cGmkWorkGnrtBase::isDoorSequenceRunning(uint32_t hash) const {
  QelScroll* scroll = firstScroll();
  return scroll != nullptr && scroll->isSequencePlaying(hash);
}

void cGmkWorkGnrtBase::startDoorSequence(uint32_t hash) {
  if (QelScroll* scroll = firstScroll()) scroll->startSequence(hash);
}

bool cGmkWorkGnrtBase::coActionCloseDoor(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t counter = 0;);
  QEL_CO_BEGIN();
  while (isEventBusy()) QEL_CO_YIELD();
  // An open room skips the door, the warning, the walls and the music; it needs the table and a
  // short wait.
  if (!sealsRoom()) {
    while (getTableName() != nullptr && !isTableLoaded(getTableName())) QEL_CO_YIELD();
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
    changePhase(&cGmkWorkGnrtBase::coActionGenerate, "coActionGenerate");
    QEL_CO_RETURN();
  }
  holdKeys(true);
  QEL_CO_CALL(coMovePlayer);
  if (cScene* scene = ::getCurrentScene()) {
    // Read before the music is stopped; coActionOpenDoor plays this pair again after the rush.
    mSavedBgm = scene->getBGM();
    scene->stopBGM(kBgmFade);
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
  startDoorSequence(kCloseSequence);
  // The counter drops once a frame while the door moves: 3 becomes 2, 1, then 0 in the third
  // frame, which starts the sound. It runs on below zero, so the sound starts once. A door that
  // never starts moving makes no sound.
  for (L.counter = kDoorSoundFrame; isDoorSequenceRunning(kCloseSequence);) {
    if (--L.counter == 0) startDoorSound();
    QEL_CO_YIELD();
  }
  stopDoorSound();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
  QEL_CO_CALL(coAlert);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
  while (getTableName() != nullptr && !isTableLoaded(getTableName())) QEL_CO_YIELD();
  // The walls go up while the keys are still locked, so the player cannot walk out between the
  // closed door and the solid room.
  createWalls();
  lockWarp();
  createRoomBlocks();
  if (cScene* scene = ::getCurrentScene())
    scene->playBGM(0.0f, static_cast<int32_t>(kRushBgm), static_cast<int32_t>(kRushBgmSub));
  holdKeys(false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
  changePhase(&cGmkWorkGnrtBase::coActionGenerate, "coActionGenerate");
  QEL_CO_END();
}

bool cGmkWorkGnrtBase::coMovePlayer(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cPlWork> player;);
  QEL_CO_BEGIN();
  // Held weakly because the player may disappear during the waits; each loop below ends when that
  // happens.
  L.player = getPlayer();
  if (!L.player) QEL_CO_RETURN();
  // Without a marker there is no place to walk to: the player gets an event of type 2 and the door
  // waits until the feet are on the ground.
  if (mPlayerMarkers.empty()) {
    {
      cPlEventData data;
      data.mType = 2;
      L.player->setEventData(data);
    }
    while (L.player && !L.player->isGrounded()) QEL_CO_YIELD();
    QEL_CO_RETURN();
  }
  while (L.player && L.player->isEventControlled()) QEL_CO_YIELD();
  if (!L.player) QEL_CO_RETURN();
  {
    const QelVec3 at = L.player->mObjController.mPosition;
    // Picks the nearest marker. Squared distances are enough for comparing, the first marker sets
    // the starting value, and of two equally near ones the earlier wins.
    size_t best = 0;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < mPlayerMarkers.size(); ++i) {
      const QelVec3 d(mPlayerMarkers[i].x - at.x, mPlayerMarkers[i].y - at.y, mPlayerMarkers[i].z - at.z);
      const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
      if (i == 0 || distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    requestPlayerWalkTo(L.player.get(), mPlayerMarkers[best]);
  }
  while (L.player && L.player->isEventControlled()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkGnrtBase::coAlert(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<cHudBossWarning> warning;);
  QEL_CO_BEGIN();
  {
    // The strong pointer ends with this block, which leaves the warning to the scene layer. The
    // weak link then tells when it is over; left empty, it makes the wait below end at once.
    cHudBossWarning::SPtr warning(new cHudBossWarning(kWarningIndex, 0, 0, 0));
    warning->attachToLayer(::getCurrentScene(), cHudBossWarning::kSceneLayer);
    // Without a scene nothing runs the warning: there is nothing to wait for.
    if (::getCurrentScene() != nullptr) L.warning = warning.get();
  }
  while (!ended(L.warning.get())) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkGnrtBase::coActionGenerate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f; bool wave = false;);
  QEL_CO_BEGIN();
  loadRows();
  for (;;) {
    // Looked at before the limit and before the next row, so a stopped rush releases nothing more.
    // With the queue empty, the loop ends as soon as fewer enemies than the limit are alive.
    if (mStopRequest) {
      mStopRequest = false;
      mRows.clear();
    }
    // Counts the enemies already out. Gates that are still opening are in mCreating and do not
    // count here.
    if (mSpawned.size() >= getMaxAlive()) {
      QEL_CO_YIELD();
      continue;
    }
    if (mRows.empty()) break;
    {
      const cGnrtRow row = mRows.front();
      mRows.pop_front();
      // Counted before the gate's first step, so a gate that has been started but has not run yet
      // is not overlooked.
      ++mCreating;
      startCoroutine(&cGmkWorkGnrtBase::coCreateEnemy, new GateArgs(row), kGatePriority);
      L.wave = false;
      L.left = 0.0f;
      // A fixed interval from the creation values overrides the rows' own delays. In both cases
      // there is either a wait for the wave to be gone or a wait for a time, not both.
      if (hasFixedInterval()) {
        const uint32_t interval = static_cast<uint32_t>(mCreateArgs[3]);
        if (interval == kNoLimit) L.wave = true;
        else L.left = static_cast<float>(interval);
      } else {
        // A delay of -1 waits until the wave is gone, 0 goes straight to the next row, and 30
        // waits until the frame times add up to 30.
        const float delay = row.delay();
        // A NaN (an integer in the field) is neither: no wait.
        if (delay < 0.0f) L.wave = true;
        else if (delay > 0.0f) L.left = delay;
      }
    }
    while (L.wave && !isWaveGone() && !mStopRequest) QEL_CO_YIELD();
    // A stop request cuts the wait short, so that the top of the loop can drop the remaining rows.
    while (!L.wave && L.left > 0.0f && !mStopRequest) {
      L.left -= getDeltaTime();
      QEL_CO_YIELD();
    }
  }
  onRushFinished();
  changePhase(&cGmkWorkGnrtBase::coActionOpenDoor, "coActionOpenDoor");
  QEL_CO_END();
}

// Some enemies change size with their arguments. Number 2 looks at the low four bits of the
// second: 16 gives a medium gate, 17 a large one. Numbers not listed get the small gate.
int32_t cGmkWorkGnrtBase::getGateSize(int32_t enemy, int32_t int0, int32_t int1) {
  switch (enemy) {
    case 3:
    case 8:
    case 275: return kGateLarge;
    case 2: return (int1 & 15) != 0 ? kGateLarge : kGateMedium;
    case 276: return int0 != 0 ? kGateLarge : kGateSmall;
    case 4:
    case 7:
    case 9:
    case 16:
    case 18:
    case 129:
    case 130:
    case 258:
    case 259:
    case 260:
    case 261:
    case 262:
    case 264:
    case 277: return kGateMedium;
    case 20: return int0 == 2 ? kGateMedium : kGateSmall;
    case 265: return int1 == 0 ? kGateMedium : kGateSmall;
    default: return kGateSmall;
  }
}

namespace {

// The state of one gate. However its coroutine ends, the gate's sequence
// is told to stop and the generator's count of running gates drops.
struct GateState {
  QelTWeakPointer<cGmkWorkGnrtBase> owner;
  QelTWeakPointer<QelObjSeq> seq;
  QelVec3 mark;
  int32_t size = 0;
  GateState() = default;
  // A copy would run the destructor a second time and take two gates off the count for one.
  GateState(const GateState&) = delete;
  GateState& operator=(const GateState&) = delete;
  ~GateState() {
    if (QelObjSeq* s = seq.get()) s->requestEnd();
    if (cGmkWorkGnrtBase* g = owner.get(); g && g->mCreating > 0) --g->mCreating;
  }
};

}  // namespace

bool cGmkWorkGnrtBase::coCreateEnemy(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(GateState gate;);
  QEL_CO_BEGIN_ARGS(GateArgs);
  // From here on the destructor of the gate state lowers mCreating, however the coroutine ends.
  L.gate.owner = this;
  {
    // With three markers, a row's mark of -1 picks one at random, 1 the second, and 7, being out
    // of range, the first. Without markers the default point is used.
    const int32_t index = A.row.mark();
    const size_t count = mEnemyMarkers.size();
    if (count != 0) {
      size_t at = 0;
      if (index < 0) at = getRandom() % static_cast<uint32_t>(count);
      else if (static_cast<size_t>(index) < count) at = static_cast<size_t>(index);
      L.gate.mark = mEnemyMarkers[at];
    }
    L.gate.size = getGateSize(A.row.enemy(), A.row.arg(0), A.row.arg(1));
    QelObjSeq* seq = createObjSeq(kGatePackage, nullptr, false);
    L.gate.seq = seq;
    if (seq) {
      seq->setLayer(kGateLayer);
      const QelVec3& at = mObjController.mPosition;
      // The mark is a place on the map, while the local matrix is relative to the generator: a
      // mark at x 500 and a generator at 420 give 80.
      seq->mParams.mLocalMatrix.setTranslation(
          QelVec3(L.gate.mark.x - at.x, L.gate.mark.y - at.y, L.gate.mark.z - at.z));
    }
    SoundSPtr sound;
    playSound(sound, kGateSound, kSoundGroup, 0.0f, kSoundPriority);
    if (seq) seq->playTrack(hashName(kOpenTracks[L.gate.size]));
  }
  while (!trackOver(L.gate.seq)) QEL_CO_YIELD();
  if (QelObjSeq* seq = L.gate.seq.get()) seq->playTrack(hashName(kWaitTracks[L.gate.size]));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
  {
    cEmSpawnParam param;
    param.category = A.row.category();
    param.number = A.row.enemy();
    for (int i = 0; i < 4; ++i) param.args[i] = A.row.arg(i);
    QelWorkBase* enemy = param.spawn(L.gate.mark, 0);
    // Moves the enemy so that its centre, not its origin, lies on the mark: a mark at y 200 and a
    // centre offset of 16 put it at 184. This has to follow the spawn, because the offset is read
    // from the enemy itself.
    if (cWork* work = cWork::castFrom(enemy)) {
      const QelVec3 centre = work->getCenterOffset();
      work->setControllerPosition(
          QelVec3(L.gate.mark.x - centre.x, L.gate.mark.y - centre.y, L.gate.mark.z - centre.z));
    }
    // 0 tells the enemy that it has left the gate; stopRush sends 1 to those already out.
    if (cActWork* actor = cActWork::castFrom(enemy)) actor->onGeneratorRelease(0);
    if (enemy) mSpawned.push_back(enemy);
  }
  // The enemy is in mSpawned by now, but its gate goes on counting in mCreating until the close
  // track is over.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
  if (QelObjSeq* seq = L.gate.seq.get()) seq->playTrack(hashName(kCloseTracks[L.gate.size]));
  while (!trackOver(L.gate.seq)) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkGnrtBase::coActionOpenDoor(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t counter = 0;);
  QEL_CO_BEGIN();
  if (sealsRoom()) {
    if (cScene* scene = ::getCurrentScene()) scene->stopBGM(kBgmFade);
    // The keys are held again while the door opens, with the walls still standing. A room that was
    // not sealed skips this whole block.
    holdKeys(true);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
    startDoorSequence(kOpenSequence);
    for (L.counter = kDoorSoundFrame; isDoorSequenceRunning(kOpenSequence);) {
      if (--L.counter == 0) startDoorSound();
      QEL_CO_YIELD();
    }
    stopDoorSound();
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kPhaseWait));
    holdKeys(false);
    if (cScene* scene = ::getCurrentScene()) scene->playBGM(0.0f, mSavedBgm.first, mSavedBgm.second);
    unlockWarp();
    removeWalls();
    removeBlocks();
  }
  // From here the generator may despawn once its last enemy is gone, even while it waits to be
  // armed again.
  mBusy = false;
  while (!mRearm) QEL_CO_YIELD();
  // Used up here, so each setting of the flag allows one return to the waiting phase.
  mRearm = false;
  changePhase(&cGmkWorkGnrtBase::coActionCheck, "coActionCheck");
  QEL_CO_END();
}

void cGmkWorkGnrtBase::stopRush() {
  // Acted on by coActionGenerate at its next pass and cleared there. The enemies already out are
  // told at once and are not killed here.
  mStopRequest = true;
  for (WorkLink& enemy : mSpawned)
    if (cActWork* actor = cActWork::castFrom(enemy.get()); actor && !actor->isKill()) actor->onGeneratorRelease(1);
}

cGmkWorkGnrtBase::Rect cGmkWorkGnrtBase::getRoomRect() const {
  // Width and height in cells share one word, width in the upper 16 bits. 0x00140010 means 20 by
  // 16 cells, or 320 by 256 pixels around the generator; a zero half takes the default for that
  // side. The unsigned cast keeps a large width from turning negative in the shift.
  const uint32_t size = static_cast<uint32_t>(mCreateArgs[1]);
  const uint32_t w = size >> 16, h = size & 0xffff;
  const QelVec3& at = mObjController.mPosition;
  return Rect{at.x, at.y, w == 0 ? kDefaultWidth : float(w) * 16.0f, h == 0 ? kDefaultHeight : float(h) * 16.0f};
}

namespace {

QelWorkBase* placeSolid(float x, float y, float width, float height, bool categoryFlag, QelObjParams* parent) {
  cGmkWorkObjAdjust* body = new cGmkWorkObjAdjust(x, y, width, height, categoryFlag, parent);
  // Keeps the body alive until its count is read. A count of 2 is this hold plus the layer's; a
  // count of 1 means that nothing else took the body, and it is destroyed on return.
  QelTSharedPointer<cGmkWorkObjAdjust> hold(body);
  body->attachToLayer(cGmkWorkGnrtBase::kWallLayer, nullptr);
  // Without a scene context nothing keeps the body: the link stays empty.
  return hold->refCount() > 1 ? body : nullptr;
}

}  // namespace

void cGmkWorkGnrtBase::createWalls() {
  const Rect r = getRoomRect();
  const float t = kWallThickness;
  // Each wall lies just outside its edge. For a room 320 wide around x 1000 and a thickness of 16,
  // the left wall is centred at 832 and spans 824 to 840, where the room begins. The links in
  // mWalls are overwritten, so earlier walls must have been removed.
  const float pos[kWallCount][4] = {
      {r.x - (r.width + t) / 2, r.y, t, r.height},
      {r.x, r.y - (r.height + t) / 2, r.width, t},
      {r.x + (r.width + t) / 2, r.y, t, r.height},
      {r.x, r.y + (r.height + t) / 2, r.width, t},
  };
  for (int32_t i = 0; i < kWallCount; ++i)
    mWalls[i] = placeSolid(pos[i][0], pos[i][1], pos[i][2], pos[i][3], false, QelObjParams::mParent);
}

void cGmkWorkGnrtBase::removeWalls() {
  for (WorkLink& wall : mWalls) {
    if (wall) wall->setKill(true);
    // The empty link makes a second call do nothing, as when the destructor runs after the room
    // was opened.
    wall.reset();
  }
}

void cGmkWorkGnrtBase::addBlock(float x, float y, float width, float height, bool categoryFlag) {
  // A body that no layer took is left out of the list, so mBlocks starts with links to real
  // blocks.
  if (QelWorkBase* block = placeSolid(x, y, width, height, categoryFlag, QelObjParams::mParent)) mBlocks.push_back(block);
}

void cGmkWorkGnrtBase::removeBlocks() {
  for (WorkLink& block : mBlocks)
    if (block) block->setKill(true);
  mBlocks.clear();
}

void cGmkWorkGnrtBase::addEnemyMarker(const char* name) {
  QelVec3 at;
  bool facesLeft = false;
  // A marker that is not found still takes its place in the list as the default point. Rows refer
  // to markers by index, and leaving one out would shift all that follow.
  if (!findSetMarker(at, facesLeft, name)) at = QelVec3();
  mEnemyMarkers.push_back(at);
}

void cGmkWorkGnrtBase::addPlayerMarker(const char* name) {
  QelVec3 at;
  bool facesLeft = false;
  if (!findSetMarker(at, facesLeft, name)) at = QelVec3();
  mPlayerMarkers.push_back(at);
}

void cGmkWorkGnrtBase::startDoorSound() {
  // Ends an earlier door sound first, because its handle is about to be overwritten and could not
  // be stopped afterwards.
  stopDoorSound();
  playSound(mDoorSound, kDoorSound, kSoundGroup, 0.0f, kSoundPriority);
}

void cGmkWorkGnrtBase::stopDoorSound() {
  if (mDoorSound) mDoorSound->stopWithFade(kDoorSoundFade);
  mDoorSound = nullptr;
}

void cGmkWorkGnrtBase::lockWarp() {
  cGameManager* game = getGameManager();
  if (game && game->mWarp) game->mWarp->mDoorsClosed = 1;
  // Tells the destructor that the warp doors are this generator's to open. mDoorsClosed is a plain
  // flag and not a count, so a generator that had not closed them must leave it alone.
  mWarpHeld = true;
}

void cGmkWorkGnrtBase::unlockWarp() {
  cGameManager* game = getGameManager();
  if (game && game->mWarp) game->mWarp->mDoorsClosed = 0;
  mWarpHeld = false;
}

// ---- the boss-06 rush ----

cGmkWorkGnrtBs06::cGmkWorkGnrtBs06(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWorkGnrtBase(a, b, c, d) {}

// The work is not attached to a layer here; that is left to the caller.
cGmkWorkGnrtBs06::SPtr cGmkWorkGnrtBs06::create(const QelVec3& pos) {
  SPtr work(new cGmkWorkGnrtBs06);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cGmkWorkGnrtBs06::registerMarkers() {
  char name[32];
  for (int32_t i = 0; i < kMarkCount; ++i) {
    // The number in the name equals the index in mEnemyMarkers, provided that the list was empty,
    // so a row's mark of 2 means Bs06GenePos2.
    std::snprintf(name, sizeof name, "Bs06GenePos%d", i);
    addEnemyMarker(name);
  }
}

void cGmkWorkGnrtBs06::loadRows() {
  cGmkWorkGnrtBase::loadRows();
  // The request is served once its rows are queued.
  mRushRequest = false;
}

void cGmkWorkGnrtBs06::onRushFinished() {
  mRushActive = false;
  // Lets coActionOpenDoor pass its wait at once, so this generator goes back to waiting for its
  // trigger without outside help.
  mRearm = true;
}

// ---- the common spawner ----

cGmkWorkGnrtCommon::cGmkWorkGnrtCommon(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWorkGnrtBase(a, b, c, d) {}

QelWorkBase* cGmkWorkGnrtCommon::createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                               int32_t c, uint32_t) {
  // The set values land in this order: param is the table group, a the room size word, b the limit
  // of living enemies, and c the interval.
  cGmkWorkGnrtCommon* work = new cGmkWorkGnrtCommon(param, a, b, c);
  work->placeFromSet(pos, kind);
  return work;
}

// Values up to 20 are the group itself. From 21 on they are shifted by 29, so 21 means group 50
// and 22 group 51; groups 21 to 49 cannot be chosen.
int32_t cGmkWorkGnrtCommon::getGroupId() { return mCreateArgs[0] < 21 ? mCreateArgs[0] : mCreateArgs[0] + 29; }

// 0 means the usual limit of 8. A negative value turns into a huge unsigned number and so sets
// practically no limit.
uint32_t cGmkWorkGnrtCommon::getMaxAlive() { return mCreateArgs[2] == 0 ? 8u : static_cast<uint32_t>(mCreateArgs[2]); }

void cGmkWorkGnrtCommon::registerMarkers() {
  // The waiting phase registers markers each time it starts, and the guard keeps the list at one
  // entry. With a single marker every mark number, random or out of range, leads to the
  // generator's own position.
  if (mMarkerAdded) return;
  mMarkerAdded = true;
  mEnemyMarkers.push_back(mObjController.mPosition);
}

}  // namespace GmkWorkGnrt
