/*
 * Runs a pick-up item from its creation to its removal. A drop request or a stage set creates it,
 * and setup() loads its sequence, record and hit shape before its coroutines run. coMain() holds
 * the item back while it must not be touched, then hands over to actionWait(), which polls two
 * marks: mTaken, set by take() when a player touches the item, and mExpired, set by the timer or
 * at the end of a path move. A taken item shows its message if it has one, is recorded through the
 * item table and ends; an expired one just ends.
 */
#include "game/gimmicks/cItmWork00.h"

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/adjust/QelAdjustTopModes.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cPlWarpController.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/menus/cHudMessageWindow.h"
#include "game/scenes/cSceneStage.h"

QEL_DEFINE_DTI_ABSTRACT(cItmWork, cActWork)
QEL_DEFINE_DTI(cItmWork00, cItmWork)
QEL_DEFINE_DTI(cItmWork00_Skarle, cItmWork00)

namespace {

constexpr uint32_t kSecondActionPriority = 384;
constexpr uint32_t kBlinkPriority = 512;
// spawn() refuses types from 45 up, so the guest types 45 and 46 come only from stage sets, whose
// creation functions make no such test.
constexpr int32_t kMaxType = 45;
constexpr int32_t kLayerPlayMode1 = 16, kLayerOther = 22;
constexpr int32_t kEventFirstSubWeapon = 5, kEventFirstMap = 6;
const char* const kMultilayerName = "cItmWork00";

// The pickup shape every item's rectangles name: kind 3.
const HitAttackData kPickupShape = {HitAttackData::kHealPickup, HitAttackData::kNone, 0.0f, 0, 0, 0};

// While this is null, a path-move request still switches the item to the ground state but gives it
// no move control.
cItmWork00::PathMoveFactory gPathMoveFactory = nullptr;

// Without a game manager this is 0, which the tables treat as an area that is not a top view.
uint32_t currentAreaCode() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getAreaCode() : 0;
}

// The landed drop service's request as an item drop.
cWork* spawnFromDropService(const cItmSpawnRequest& request) {
  // The event and path-move fields are not filled in and keep the request's defaults.
  ItemDropRequest r;
  r.mPosition = request.position;
  r.mType = static_cast<int32_t>(request.itemType);
  r.mKind = request.kind;
  r.mTimer = request.timed ? 1 : 0;
  r.mLife = request.lifeTime;
  return cItmWork00::spawn(r);
}

}  // namespace

void installItemSpawner() {
  setItemSpawner(&spawnFromDropService);
  // The current hooks are copied, two are replaced and the whole set is put back, so hooks
  // installed by others survive.
  cSceneStage::Hooks hooks = cSceneStage::hooks();
  hooks.selectItemInfo = &cItem00Info::select;
  hooks.addItemResources = &cItmWork00::addResources;
  cSceneStage::setHooks(hooks);
}

// ---- cItmWork ----

cItmWork::cItmWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t spareWord)
    : cActWork(a, b, c, d), mSpareCreateWord(spareWord) {
  setType(kWorkKindItem);
  // The two selector words of the hit shape: the players' opponents' group.
  setHitGroup(1);
  // The item stays where it is put: no terrain state moves it. A top view
  // swaps in its own ground state when the actor starts.
  mAdjustControl->mNextState = QelAdjustControl::kFree;
}

void cItmWork::applyHitParam() { useNoHitControl(); }

bool cItmWork::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  QEL_CO_END();
}

// ---- cItmWork00 ----

cItmWork00::cItmWork00(int32_t type, int32_t kind, int32_t c, int32_t mode, int32_t spareWord)
    : cItmWork(type, kind, c, mode, spareWord), mInfo(cItem00Info::current()) {
  setWorkDef(kWorkDef);
  mRecord = mInfo->getRecord(type, currentAreaCode());
}

cItmWork00_Skarle::cItmWork00_Skarle(int32_t type, int32_t kind, int32_t c, int32_t mode, int32_t spareWord)
    : cItmWork00(type, kind, c, mode, spareWord) {
  // The base constructor has used the current table, which may be the normal one. Table and record
  // are replaced together, because a record from the other table would not fit: the normal table
  // answers type 45 with the record of type 0.
  mInfo = cItem00Info::guest();
  mRecord = mInfo->getRecord(type, currentAreaCode());
  setWorkDef(1);
}

// Returns the previous factory so that a caller can put it back afterwards.
cItmWork00::PathMoveFactory cItmWork00::setPathMoveFactory(PathMoveFactory factory) {
  const PathMoveFactory previous = gPathMoveFactory;
  gPathMoveFactory = factory;
  return previous;
}

// setup() and addResources() both take the name from here, so the package listed for loading is
// the one the item later asks for.
const char* cItmWork00::packageOf(int32_t pilotSet) { return pilotSet == 2 ? "Item_Pl03.osb" : "Item.osb"; }

void cItmWork00::addResources(std::vector<std::string>& list, int32_t pilotSet) {
  list.emplace_back(packageOf(pilotSet));
}

int32_t cItmWork00::getPilotSet() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->playerKind() / 3 : 0;
}

uint32_t cItmWork00::takeSound(int32_t type) {
  switch (type) {
    case 0: case 2: case 4: return 0xE2A305CD;
    case 1: case 3: case 5: return 0xE2A2FC70;
    case 6: case 7: return 0x0B97A1ED;
    case 10: return 0x0916D21E;
    case 11: return 0x904CE330;
    case 40: return 0x629E2A33;
    case 41: return 0x4BA8BD57;
    case 42: return 0xC02A5B69;
    case 44: return 0x37E0FFE5;
    default: return 0x23288313;
  }
}

// Makes a dropped item, or returns null when the type is not droppable, its kind may no longer
// appear or there is no layer to run it. These tests come before creation, so a refused request
// leaves nothing to clean up.
cItmWork00* cItmWork00::spawn(const ItemDropRequest& request) {
  if (request.mType >= kMaxType) return nullptr;
  cItem00Info* info = cItem00Info::current();
  if (!info->mayDrop(request.mType, request.mKind)) return nullptr;
  // Without a scene context no tree would run the item.
  if (!hasSceneTaskGroup(kSceneLayer)) return nullptr;
  SPtr item(info->create(request.mType, request.mKind, request.mEvent != 0, request.mSpareWord));
  if (!item) return nullptr;
  // Setup, timer and path move come before the attachment, so the item is complete when the layer
  // first runs it. Drops skip the terrain test that set items get.
  item->setup(request.mPosition, false);
  if (request.mTimer) item->startTimer(request.mLife);
  if (request.mPathMove == 1) item->startPathMove(request);
  item->attachToLayer(kSceneLayer, nullptr);
  // The returned pointer owns nothing, and the local reference is released on return.
  return item.get();
}

namespace {

QelWorkBase* placeFromSet(cItmWork00* item, const QelVec3& pos) {
  // The table current at placement replaces the one the constructor chose, so even an item of the
  // guest class follows the selected player kind. The record is read again to match.
  item->mInfo = cItem00Info::current();
  item->mRecord = item->mInfo->getRecord(item->itemType(), currentAreaCode());
  QelVec3 at = pos;
  // Outside top views the set position is lowered by two units: a y of 100 becomes 98.
  if (((currentAreaCode() >> 16) & 0xff) != 1) at.y -= 2.0f;
  item->setup(at, true);
  return item;
}

}  // namespace

QelWorkBase* cItmWork00::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  // The set's parameter byte is the item type, and the set name is carried along as the spare
  // word.
  return placeFromSet(new cItmWork00(param, a, b, c, static_cast<int32_t>(setName)), pos);
}

QelWorkBase* cItmWork00::createGuestFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                            int32_t c, uint32_t setName) {
  return placeFromSet(new cItmWork00_Skarle(param, a, b, c, static_cast<int32_t>(setName)), pos);
}

bool cItmWork00::setup(const QelVec3& position, bool solidTest) {
  setPosition(position.x, position.y, position.z);
  cGameManager* game = getGameManager();
  const bool playMode1 = game != nullptr && game->recordByte(cGameManager::kRecMode) == 1;
  mSeq.loadWithHitParams(packageOf(getPilotSet()), this, playMode1 ? kLayerPlayMode1 : kLayerOther, true);
  // Read again because the table or the area may have changed since construction; in the guest
  // table the same type can have another track in a top view. The sequence must be loaded before
  // the track is played.
  mRecord = mInfo->getRecord(itemType(), currentAreaCode());
  mSeq.play(mRecord->mTrack);
  mHitParams->mAttackData = &kPickupShape;
  mHitParams->mAttackDataCount = 1;
  setHitEnable(true);
  setTerrainHitBox(0, 0, 8, 8, 0);
  if (solidTest) mInSolid = isSolidAt(position);
  // Touching stays off for these two cases until coBossDropItemBootWait() or coTerrainWait() turns
  // it on again.
  if (isBossDrop() || mInSolid) setHitEnable(false);
  return true;
}

// Succeeds once per item, so two touches before the item ends cannot pay out twice. It only marks
// the item and plays the sound; the flags are written later, from actionWait() or
// actionMessageWindow().
bool cItmWork00::take(int32_t* out) {
  if (mTaken) return false;
  SoundSPtr sound;
  playSound(sound, takeSound(itemType()), kSoundGroup, 0.0f, kSoundPriority);
  mTaken = true;
  if (out != nullptr) {
    out[0] = itemType();
    out[1] = itemKind();
  }
  return true;
}

void cItmWork00::startTimer(float life) {
  mHasTimer = true;
  mLife = life;
  startCoroutine(&cItmWork00::coTimer, nullptr, kMainPriority, true);
}

// Lets the item move after a drop. The constructor left it in the free state, so it has to be
// switched to the ground state here.
void cItmWork00::startPathMove(const ItemDropRequest& request) {
  if (request.mPathMove != 1) return;
  // The top-view ground state must be registered before the ground state is requested below, so
  // that the request finds the replacement.
  if (getViewType() == kViewTop)
    mAdjustControl->registerState(QelAdjustControl::kGround, cTRV2TopAdjustControlGround::staticDTI(), true);
  mAdjustControl->mNextState = QelAdjustControl::kGround;
  if (gPathMoveFactory != nullptr) {
    // The factory may decline by returning null. The item then has no new movement to wait for,
    // and the end-of-move coroutine goes on accordingly.
    if (cBaseWorkMoveControl* control = gPathMoveFactory(*this, request)) {
      setMoveControl(control);
      control->mActive = true;
    }
  }
  startCoroutine(&cItmWork00::coMoveEnd_EmS10Esh, nullptr, kMainPriority, true);
}

bool cItmWork00::needsEventResume() const {
  cGameManager* game = getGameManager();
  return game != nullptr && game->recordByte(cGameManager::kRecMode) == 1 && (mCreateArgs[3] & kEventBits) != 0;
}

// Stops both action priorities before starting the new one, so two actions never run side by side.
// An action that calls this stops itself as well and must return at once, as actionWait() does.
void cItmWork00::changeAction(bool (cItmWork00::*action)(QEL_CO_PARAMS), const char* name) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority, true);
}

void cItmWork00::end() {
  mWorkFlags |= kWorkFlagDead;
  setKill(true);
}

// The order matters. Whether this is the first sub-weapon or first map must be asked before
// setCollected(), because afterwards the item's own flag would make the answer yes. The effect
// comes last, so that it sees the new flags.
void cItmWork00::onCollected() {
  const int32_t type = itemType();
  if (mRecord->mFirstFlag != -1) {
    EvCmdSeq::cDemo* demo = EvCmdSeq::getDemo();
    // With no sub-weapon flag set yet, type 12 under the normal table goes to the else branch and
    // requests event 5. Type 33 with no area map collected requests event 6.
    if (!mInfo->isSubWeaponType(type) || mInfo->isAnySubWeaponCollected()) {
      if (mInfo->isMapType(type) && !mInfo->isAnyMapCollected()) EvCmdSeq::requestEvent(demo, kEventFirstMap);
    } else {
      EvCmdSeq::requestEvent(demo, kEventFirstSubWeapon);
    }
  }
  mInfo->setCollected(type, itemKind(), true);
  if (mCreateArgs[3] > 15) setDemoFlagBit13();
  mInfo->onCollect(type);
}

bool cItmWork00::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Items placed by a set have not been through spawn(), so this is where one that was already
  // collected is dropped. It is hidden first so that it does not show while it is being removed.
  if (!mInfo->mayDrop(itemType(), itemKind())) {
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
    end();
    QEL_CO_RETURN();
  }
  // The two waits run one after the other, so a boss drop inside terrain has to pass both before
  // it can be taken.
  if (isBossDrop()) QEL_CO_CALL(coBossDropItemBootWait);
  if (mInSolid) QEL_CO_CALL(coTerrainWait);
  changeAction(&cItmWork00::actionWait, "actionWait");
  // The main coroutine stays alive and idle; the actions do the work at their own priority.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cItmWork00::coBossDropItemBootWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitEnable(false);
  while (!getDemoFlagBit10()) QEL_CO_YIELD();
  setHitEnable(true);
  QEL_CO_END();
}

// Keeps an item that was placed inside solid terrain untouchable until the terrain at its position
// is gone. The position is read anew on each pass.
bool cItmWork00::coTerrainWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitEnable(false);
  while (isSolidAt(mObjController.mPosition)) QEL_CO_YIELD();
  mInSolid = false;
  setHitEnable(true);
  QEL_CO_END();
}

bool cItmWork00::actionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mHitFlags |= kHitEnable;
  while (!mTaken && !mExpired) QEL_CO_YIELD();
  mHitFlags &= ~kHitEnable;
  // Tests mTaken rather than mExpired, so an item taken in the same frame in which its time runs
  // out still counts as taken.
  if (!mTaken) {
    // Run out untaken: nothing is recorded and no text shows. (A recorded
    // type dropped with a timer would otherwise count as collected.)
    end();
    QEL_CO_RETURN();
  }
  if (mRecord->mMessage == 1) {
    changeAction(&cItmWork00::actionMessageWindow, "actionMessageWindow");
    QEL_CO_RETURN();
  }
  onCollected();
  end();
  QEL_CO_END();
}

bool cItmWork00::actionMessageWindow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The flag is set and cleared under the same name, so the two calls must stay paired on every
  // path through this action.
  if (cGameManager* game = getGameManager()) game->mMultilayerFlag.setFlag(kMultilayerName);
  cHudMessageWindow::create(mInfo->getLabel(itemType(), itemKind()));
  while (cHudMessageWindow::isOpen()) QEL_CO_YIELD();
  // Recording waits until the window has closed, so the effect of the item appears after its text.
  onCollected();
  if (needsEventResume()) {
    resumeEventState();
    setEventStateWarp(getWarpSlot4());
  }
  QEL_CO_YIELD();
  if (cGameManager* game = getGameManager()) game->mMultilayerFlag.clearFlag(kMultilayerName);
  end();
  QEL_CO_END();
}

// Only sets mExpired and leaves removal to actionWait(). An item already showing its message is
// therefore not cut off when its time runs out.
bool cItmWork00::coTimer(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mLife -= getDeltaTime();
    // Tested before the blink, so an item whose life is zero or less expires on the first pass
    // without blinking.
    if (mLife <= 0.0f) {
      mExpired = true;
      QEL_CO_RETURN();
    }
    // mBlinking keeps a second blink from starting; two of them toggling together would cancel
    // each other out.
    if (mLife <= kBlinkTime && !mBlinking) {
      mBlinking = true;
      startCoroutine(&cItmWork00::coBlink, nullptr, kBlinkPriority, true);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Toggles visibility until the item ends. The counter is kept in the coroutine's locals, as it
// must survive each yield, and restarts from zero after a toggle, dropping any excess time.
bool cItmWork00::coBlink(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float counter = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    L.counter += getDeltaTime();
    if (L.counter >= kBlinkToggle) {
      L.counter = 0.0f;
      if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = seq->mParams.mVisible ? 0 : 1;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Gives an item without a timer a limited life once its movement stops: it blinks for kBlinkTime
// and then expires. With no move control the wait ends at once.
bool cItmWork00::coMoveEnd_EmS10Esh(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  while (mMoveControl && mMoveControl->mActive) QEL_CO_YIELD();
  // A timed item leaves both blinking and expiry to coTimer(), so its life is not cut short here.
  if (mHasTimer) QEL_CO_RETURN();
  if (!mBlinking) {
    mBlinking = true;
    startCoroutine(&cItmWork00::coBlink, nullptr, kBlinkPriority, true);
  }
  while (L.elapsed < kBlinkTime) {
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  mExpired = true;
  QEL_CO_END();
}

// The pick-up of the drop service lives with the item it takes, so the
// service (a base every family uses) names no family.
void applyPickup(cWork* player, cWork* touched) {
  if (player == nullptr || touched == nullptr) return;
  cItmWork00* item = cItmWork00::dtiCast(touched);
  if (item == nullptr) return;
  int32_t taken[2] = {0, 0};
  // A second touch stops here, which keeps the recovery below from being applied twice.
  if (!item->take(taken)) return;
  const uint32_t type = static_cast<uint32_t>(taken[0]);
  cPlWork* pl = cPlWork::dtiCast(player);
  // Types 0 to 7 and 11 recover the player at the moment of touch; other types act later through
  // onCollect(). The type is unsigned here, so a negative one becomes a large number and fails the
  // range test.
  if (pl != nullptr && (type <= 7 || type == 11)) pl->applyRecovery(type);
}
