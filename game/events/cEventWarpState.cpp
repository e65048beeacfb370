/*
 * Carries the player through warps as a state machine: an outer step names the kind of warp and a
 * sub-step counts its stages across polls. While idle it turns request bits in the warp table, or
 * a camera room move, into a step, and otherwise keeps the door prompt up to date. Warps inside
 * the map record their entry marker first, then place player and camera at the start position the
 * game reports. Door and planet-map warps instead end by setting a flag on the demo controller.
 * Pauses, key locks and flags span many polls, so each exit must release what its stages took.
 */
#include "game/events/cEventWarpState.h"

#include <cmath>
#include <cstdio>

#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWorkDimensionWarp.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventCamLimitState.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/hud/cHudButton.h"

QEL_DEFINE_DTI(cEventWarpState, cEventBaseState)

namespace {

// stepDoor and stepPlanetMap hand over to the owner with these bits; the other steps finish the
// move themselves.
constexpr uint32_t kDemoFlagWarp = 1u << 1;
constexpr uint32_t kDemoFlagPlanetMap = 1u << 3;
constexpr const char* kSwitchName = "cEventWarpState";
// How far the walk out of a side door starts behind it, and how far the
// exits of dimension doors and room transitions lie.
constexpr float kSideWalkBack = 24.0f;
constexpr float kStepOut = 32.0f;
// The prompt shows this far below the door's point.
constexpr float kPromptDrop = 32.0f;
constexpr float kWormholeSize = 60.0f;
// Replaces the distance to an edge that has no room behind it. stepRoom works with a screen of 416
// by 240, so this loses to any real edge distance of a player on screen.
constexpr float kFarEdge = 3000.0f;
constexpr int32_t kDimensionDoors = 30;
constexpr int32_t kDimensionEffectKind = 16;
constexpr int32_t kDimensionEffectGroup = 8;
constexpr int32_t kDimensionViewMargin = 32;
// The sub-step that ends an Inner request whose partner door is missing.
constexpr int32_t kInnerRelease = 100;

// Both views of every planet: [2n] the side-view map, [2n + 1] the top-view.
constexpr uint32_t kDoorDestinations[cEventWarpState::kPlanetCount * 2] = {
    0x0000000, 0x0010001, 0x1000002, 0x1010003, 0x2000004, 0x2010005, 0x3000006, 0x3010007, 0x4000008,
    0x4010009, 0x500000a, 0x501000b, 0x600000c, 0x601000d, 0x700000e, 0x701000f, 0x8000010, 0x8010011,
};
// The two maps of area 7 that a fight spanning maps leads between.
constexpr uint32_t kMarkedSideDestination = 0x7010028, kMarkedTopDestination = 0x7000027;

bool isSideView(uint32_t area) { return ((area >> 16) & 0xffu) == 0; }
bool isTopView(uint32_t area) { return ((area >> 16) & 0xffu) == 1; }

cTaskCamera* sceneCamera() {
  cScene* scene = getCurrentScene();
  return scene ? scene->getCamera() : nullptr;
}

cWarpInfo* warpTable() {
  cGameManager* game = getGameManager();
  return game ? game->mWarp.get() : nullptr;
}

cHitWork* hitPlayer() { return dynamic_cast<cHitWork*>(getPlayer()); }

void lockKeys(cEventBaseState& s, bool on) { s.lockPlayerKey(on); }

// The literal 0 has to stay equal to cEventStateControl::kCamLimit.
cEventCamLimitState* camLimitState(EvCmdSeq::cDemo* owner) {
  cEventStateControl* control = owner ? owner->getEventStates() : nullptr;
  return control ? cEventCamLimitState::dtiCast(control->mAlways[0].get()) : nullptr;
}

bool listHas(const cWarpInfo& warp, int32_t list, int32_t index) {
  const cWarpInfo::MarkerList& l = warp.mLists[list];
  return index >= 0 && static_cast<size_t>(index) < l.size() && l[static_cast<size_t>(index)].has_value();
}

void startSceneFadeIn(float frames) {
  cApplication* app = getApplication();
  if (cSceneManager* scenes = app ? app->getSceneManager() : nullptr) scenes->startFadeIn(frames);
}

// Works through a hook that is null until someone sets it; without one no wormhole is made and the
// vehicle warp carries on.
void createWormholeGimmick(const QelVec3& position, float size) {
  if (cEventWarpState::sWormholeMaker) cEventWarpState::sWormholeMaker(position, size);
}

}  // namespace

cEventWarpState::WormholeMaker cEventWarpState::sWormholeMaker = nullptr;

// Leads to the other view of the same planet. From 0x3000006 the planet is 3 and the view is the
// side one, so the index is 2 * 3 + 1 = 7 and the result 0x3010007. The 0 for a planet outside the
// table is also the side map of planet 0, so a caller must check the planet beforehand, as
// stepDoor does.
uint32_t cEventWarpState::doorDestination(uint32_t areaCode, bool marked) {
  const uint32_t planet = areaCode >> 24;
  const bool side = isSideView(areaCode);
  if (marked && planet == 7) return side ? kMarkedSideDestination : kMarkedTopDestination;
  if (planet >= static_cast<uint32_t>(kPlanetCount)) return 0;
  return kDoorDestinations[2 * planet + (side ? 1 : 0)];
}

// The shared pointer ends with this block and the state keeps only a link to the prompt, which is
// why each later use tests it for null.
cEventWarpState::cEventWarpState(EvCmdSeq::cDemo* owner) : cEventBaseState(owner) {
  if (cHudButton::SPtr prompt = cHudButton::create(0)) {
    prompt->mShow = 0;
    mPrompt = prompt.get();
  }
}

// The state can be destroyed in the middle of a warp, and stepDoor on success and stepPlanetMap
// contain no endPause call of their own. Ending all three pauses here keeps them from outliving
// the state.
cEventWarpState::~cEventWarpState() {
  if (cHudButton* prompt = mPrompt.get()) prompt->mEndRequest = 1;
  for (const auto& link : mDimensionEffects)
    if (cEffWorkDimensionWarp* e = link.get()) e->mFlags |= cEffWorkDimensionWarp::kRemove;
  endPause(mWarpPause.state());
  endPause(mAreaMovePause.state());
  endPause(mAreaMoveAfterPause.state());
}

void cEventWarpState::playWarpSound() {
  if (cScene* scene = getCurrentScene()) scene->playSE(kWarpSound, kWarpSoundGroup);
}

// Callers run setEntryInMap in an earlier sub-step. Any negative facing turns the player left, so
// -2, which stepDimension treats as downward, does so too.
void cEventWarpState::placePlayerAtEntry() {
  cGameManager* game = getGameManager();
  cPlWork* player = getPlayer();
  if (!game || !player) return;
  QelVec3 pos;
  float facing = 1.0f;
  if (!game->getStartPos(pos, facing)) return;
  player->setPosition(pos.x, pos.y, pos.z);
  player->resetSpecialTimer();
  player->setDirection(facing < 0.0f ? cActWork::kDirLeft : cActWork::kDirRight);
}

void cEventWarpState::placeCameraAtEntry() {
  cGameManager* game = getGameManager();
  cTaskCamera* camera = sceneCamera();
  if (!game || !camera) return;
  QelVec3 pos;
  float facing = 1.0f;
  if (!game->getStartPos(pos, facing)) return;
  // Script mode covers this one placement and is dropped before the method returns. The
  // camera-limit state does the placing when there is one, so that its limits can take part.
  camera->mScriptMode = true;
  if (cEventCamLimitState* limits = camLimitState(mOwner)) limits->placeCamera(pos, false);
  else camera->setPosition(pos, false);
  camera->mScriptMode = false;
}

// Reports the room of the entry point, not of the player, who in most callers has not been moved
// there yet.
void cEventWarpState::recordEntryRoom() {
  cGameManager* game = getGameManager();
  if (!game) return;
  QelVec3 pos;
  float facing = 1.0f;
  if (game->getStartPos(pos, facing)) game->updatePlayerRoom(pos);
}

void cEventWarpState::handToPlayer() {
  if (cPlWork* player = getPlayer()) player->setEventData(mRequest);
}

// Records an entry marker in the current map. A base is looked up in kBaseList but stored under
// the kind kEntryBase. On failure only the request bit changes, so the caller can back out with
// the former entry intact. The old return slot is saved here, so callers must set the new
// mReturnSlot after this call, not before.
bool cEventWarpState::setEntryInMap(cWarpInfo& warp, int32_t kind, int32_t index, uint32_t request) {
  const int32_t list = kind == cWarpInfo::kEntryBase ? static_cast<int32_t>(cWarpInfo::kBaseList) : kind;
  if (!listHas(warp, list, index)) {
    // A door number with no marker: no warp, as for a missing player.
    warp.mFlags &= ~request;
    return false;
  }
  cGameManager* game = getGameManager();
  warp.mEntryMap = game ? game->getAreaCode() : warp.mEntryMap;
  warp.mSlots[cWarpInfo::kSlotEntryKind] = kind;
  warp.mSlots[cWarpInfo::kSlotEntryIndex] = index;
  warp.mPrevReturnSlot = warp.mReturnSlot;
  return true;
}

// Keeps one effect per visible dimension door. For each door number the list is walked until its
// effect turns up, dropping dead links and effects out of view on the way; a door left without one
// gets a new effect if its marker exists and is in view. Runs on each poll of the state, whatever
// the step.
void cEventWarpState::updateDimensionEffects() {
  cGameManager* game = getGameManager();
  cScene* scene = getCurrentScene();
  if (!game || !scene || !game->mWarp || game->getAreaCode() != kDimensionMap) return;
  const cWarpInfo::MarkerList& doors = game->mWarp->mLists[cWarpInfo::kDimension];
  for (int32_t n = 0; n < kDimensionDoors; ++n) {
    bool served = false;
    for (auto it = mDimensionEffects.begin(); it != mDimensionEffects.end();) {
      cEffWorkDimensionWarp* e = it->get();
      if (!e) {
        it = mDimensionEffects.erase(it);
        continue;
      }
      QelVec3 p;
      e->getPosition(p);
      if (!scene->isInView(p.x, p.y, kDimensionViewMargin, kDimensionViewMargin)) {
        e->mFlags |= cEffWorkDimensionWarp::kRemove;
        it = mDimensionEffects.erase(it);
        continue;
      }
      if (e->mValue == n) {
        served = true;
        break;
      }
      ++it;
    }
    if (served || static_cast<size_t>(n) >= doors.size() || !doors[static_cast<size_t>(n)]) continue;
    const QelSetMarker& door = *doors[static_cast<size_t>(n)];
    if (!scene->isInView(door.x, door.y, kDimensionViewMargin, kDimensionViewMargin)) continue;
    cEffWorkDimensionWarp::cCreateInfo info;
    info.mDrawLayer = kDimensionEffectKind;
    info.mPosition = QelVec3(door.x, door.y, 0.0f);
    info.mValue = n;
    cEffWorkDimensionWarp::SPtr effect(new cEffWorkDimensionWarp(info));
    effect->attachToLayer(kDimensionEffectGroup, nullptr);
    // Only a link is kept, so an effect that ends by itself shows up as null above and is erased.
    mDimensionEffects.push_back(effect.get());
  }
}

// The result follows the control's contract: true claims or keeps the exclusive slot, false gives
// it up. Steps that work on the warp table fall back to idle when the table is gone; room and
// planet-map steps do not need it.
bool cEventWarpState::update() {
  updateDimensionEffects();
  cWarpInfo* warp = warpTable();
  switch (mStep) {
    case kIdle: return updateIdle();
    case kDoor: return warp ? stepDoor(*warp) : (goTo(kIdle), false);
    case kInner: return warp ? stepInner(*warp) : (goTo(kIdle), false);
    case kSide: return warp ? stepSide(*warp) : (goTo(kIdle), false);
    case kRoom: return stepRoom();
    case kDimension: return warp ? stepDimension(*warp) : (goTo(kIdle), false);
    case kVehicle: return warp ? stepVehicle(*warp) : (goTo(kIdle), false);
    case kPlanetMap: return stepPlanetMap();
    case kBase: return warp ? stepBase(*warp) : (goTo(kIdle), false);
    default: goTo(kIdle); return false;
  }
}

bool cEventWarpState::updateIdle() {
  cGameManager* game = getGameManager();
  cWarpInfo* warp = warpTable();
  cPlWork* player = getPlayer();
  cHitWork* hit = hitPlayer();
  // With no health left no warp starts; a pending request simply stays in the table.
  if (!game || !warp || !player || !hit || hit->isHpEmpty()) return false;
  const uint32_t f = warp->mFlags;
  int32_t step = kIdle;
  // Several requests can be pending at once, and this order decides which is served first: base,
  // door, inner, side, dimension, vehicle, planet map. A camera room move counts only when no
  // request bit is set, because a side door causes such a move itself and stepSide deals with it.
  if (f & cWarpInfo::kRequestBase) step = kBase;
  else if (f & (cWarpInfo::kRequestDungeon | cWarpInfo::kRequestSlot)) step = kDoor;
  else if (f & cWarpInfo::kRequestInner) step = kInner;
  else if (f & cWarpInfo::kRequestSide) step = kSide;
  else if (f & cWarpInfo::kRequestDimension) step = kDimension;
  else if (f & cWarpInfo::kRequestVehicle) step = kVehicle;
  else if (f & cWarpInfo::kRequestPlanetMap) step = kPlanetMap;
  else if (cTaskCamera* camera = sceneCamera(); camera && camera->mRoomMove) step = kRoom;
  // The step is only chosen here; its first sub-step runs on the next poll, and true claims the
  // slot until then.
  if (step != kIdle) {
    goTo(step);
    return true;
  }
  warp->findNearest(player);
  cHudButton* prompt = mPrompt.get();
  if (!prompt || !isSideView(game->getAreaCode())) return false;
  // An all-zero vector means that no gate was found.
  const bool gate = warp->mFoundGate.x != 0.0f || warp->mFoundGate.y != 0.0f || warp->mFoundGate.z != 0.0f;
  const auto& dungeon = warp->mNearestMarker[cWarpInfo::kDungeon];
  const auto& inner = warp->mNearestMarker[cWarpInfo::kInner];
  // In the air or away from doors the prompt goes, and the remembered door is forgotten so that
  // coming back to the same one shows it again.
  if (!hit->isGrounded() || (!dungeon && !inner && !gate)) {
    prompt->mShow = 0;
    prompt->setControllerPosition(QelVec3(0.0f, 0.0f, 0.0f));
    mHasPromptedDoor = false;
    return false;
  }
  if (warp->isPlanet8InnerDoor4(game->getAreaCode()) && !isPlayerGroupFlag()) return false;
  QelVec3 point;
  if (gate) point = warp->mFoundGate;
  else if (dungeon) point = QelVec3(dungeon->x, dungeon->y, 0.0f);
  else point = QelVec3(inner->x, inner->y, 0.0f);
  // Exact comparison works because both points are copies of the same marker's coordinates. An
  // unchanged door leaves the prompt alone, while a gate sets it up afresh on each poll.
  if (!gate && mHasPromptedDoor && mPromptedDoor.x == point.x && mPromptedDoor.y == point.y) return false;
  mHasPromptedDoor = true;
  mPromptedDoor = point;
  prompt->mRequestedButton = 0;
  prompt->mShow = 1;
  prompt->setControllerPosition(QelVec3(point.x, point.y - kPromptDrop, 0.0f));
  return false;
}

bool cEventWarpState::stepDoor(cWarpInfo& warp) {
  constexpr uint32_t kRequests = cWarpInfo::kRequestDungeon | cWarpInfo::kRequestSlot;
  cGameManager* game = getGameManager();
  switch (mSubStep) {
    case 0: {
      const uint32_t area = game ? game->getAreaCode() : 0;
      const int32_t door =
          (warp.mFlags & cWarpInfo::kRequestSlot) ? warp.mSlots[cWarpInfo::kSlotRequested] : warp.mNearest[cWarpInfo::kDungeon];
      // Has to be settled before doorDestination, whose 0 for an unknown planet would otherwise
      // send the player to planet 0.
      const bool known = (area >> 24) < static_cast<uint32_t>(kPlanetCount);
      if (!game || !known || door < 0) {
        // No destination (a planet outside the table, or no door): the
        // request goes and nothing else changes.
        if (game && !known)
          std::fprintf(stderr, "Door warp ignored: area 0x%x has no planet 0 to 8\n", static_cast<unsigned>(area));
        warp.mFlags &= ~kRequests;
        endPause(mWarpPause.state());
        goTo(kIdle);
        return false;
      }
      const uint32_t destination = doorDestination(area, warp.isMarked());
      warp.mEntryMap = destination;
      warp.mSlots[cWarpInfo::kSlotEntryKind] = cWarpInfo::kDungeon;
      warp.mSlots[cWarpInfo::kSlotEntryIndex] = door;
      warp.mPrevReturnSlot = warp.mReturnSlot;
      // The door is remembered only on the way into a top view. From 0x3000006 through door 2 the
      // destination is 0x3010007, so the slot becomes 2; on the way back, or when marked, it
      // becomes -1.
      warp.mReturnSlot = isTopView(destination) && !warp.isMarked() ? door : -1;
      lockKeys(*this, true);
      mWarpPause.start();
      playWarpSound();
      startFade(0, kFadeFrames);
      mSubStep = 1;
      return true;
    }
    case 1:
      if (!isFading()) mSubStep = 2;
      return true;
    default:
      // Reached only after the fade-out, so the owner does not get the warp flag while the picture
      // is still visible.
      if (mOwner) mOwner->mDemoFlags |= kDemoFlagWarp;
      // The bits must go before the return to idle, or updateIdle would start the same door warp
      // again.
      warp.mFlags &= ~kRequests;
      goTo(kIdle);
      if (game) game->mAutoSaveRequest = 1;
      return true;
  }
}

bool cEventWarpState::stepInner(cWarpInfo& warp) {
  switch (mSubStep) {
    case 0:
      // Stages: 0 records the entry, 1 and 2 fade out, 3 places player and camera, 4 and 5 open
      // the pause, 6 and 7 fade in, and 8 releases everything.
      if (!setEntryInMap(warp, cWarpInfo::kInner, partner(warp.mNearest[cWarpInfo::kInner]), cWarpInfo::kRequestInner)) {
        // The pilot stands in the door waiting for the fade-out: let it
        // step out again for one poll, and give the menus back.
        // The request stays set meanwhile, so the pilot does not ask again.
        warp.mFlags |= cWarpInfo::kFlagInnerFadedOut | cWarpInfo::kRequestInner;
        if (cGameManager* game = getGameManager()) game->mMultilayerFlag.clearFlag(kSwitchName);
        mSubStep = kInnerRelease;
        return true;
      }
      warp.mReturnSlot = -1;
      lockKeys(*this, true);
      warp.mFlags |= cWarpInfo::kFlagWarpRunning;
      mWarpPause.start();
      recordEntryRoom();
      break;
    case 1: startFade(0, kFadeFrames); break;
    case 2:
      if (isFading()) return true;
      warp.mFlags |= cWarpInfo::kFlagInnerFadedOut;
      break;
    case 3:
      placePlayerAtEntry();
      placeCameraAtEntry();
      break;
    // The pause is lifted for a single poll between the placement and the fade-in, then taken up
    // again, so paused work gets one turn while the screen is still dark.
    case 4: endPause(mWarpPause.state()); break;
    case 5: mWarpPause.start(); break;
    case 6:
      warp.mFlags &= ~(cWarpInfo::kFlagWarpRunning | cWarpInfo::kFlagInnerFadedOut);
      startFade(1, kFadeFrames);
      break;
    case 7:
      if (isFading()) return true;
      break;
    // The number lies far outside the normal count, so the increment below never leads here.
    // Clearing the request now, one poll after the failure, keeps idle from starting the warp
    // again.
    case kInnerRelease:
      warp.mFlags &= ~(cWarpInfo::kFlagInnerFadedOut | cWarpInfo::kRequestInner);
      goTo(kIdle);
      return false;
    default:
      endPause(mWarpPause.state());
      lockKeys(*this, false);
      warp.mFlags &= ~cWarpInfo::kRequestInner;
      if (cGameManager* game = getGameManager()) game->mMultilayerFlag.clearFlag(kSwitchName);
      goTo(kIdle);
      return true;
  }
  ++mSubStep;
  return true;
}

bool cEventWarpState::stepSide(cWarpInfo& warp) {
  cTaskCamera* camera = sceneCamera();
  const bool roomMove = camera && camera->mRoomMove;
  cPlWork* player = getPlayer();
  switch (mSubStep) {
    case 0:
      if (!setEntryInMap(warp, cWarpInfo::kSide, partner(warp.mNearest[cWarpInfo::kSide]), cWarpInfo::kRequestSide)) {
        goTo(kIdle);
        return false;
      }
      warp.mReturnSlot = -1;
      lockKeys(*this, true);
      mAreaMoveAfterPause.start();
      recordEntryRoom();
      mSubStep = 1;
      return true;
    case 1: {
      cGameManager* game = getGameManager();
      QelVec3 pos;
      float facing = 1.0f;
      if (game && game->getStartPos(pos, facing)) {
        mRequest = cPlEventData();
        mRequest.mType = cPlEventData::kWalkTo;
        // The target lies 24 behind the entry point as seen from its facing: with the entry at x
        // 100 it is 76 for facing 1 and 124 for facing -1.
        mRequest.mPosition = QelVec3(facing >= 0.0f ? pos.x - kSideWalkBack : pos.x + kSideWalkBack, pos.y, pos.z);
        mRequestStep = kSide;
        handToPlayer();
      }
      warp.mFlags |= cWarpInfo::kFlagWarpRunning;
      mAreaMovePause.start();
      mSubStep = 2;
      return true;
    }
    case 2:
      if (roomMove) mSubStep = 3;
      // A partner in the same room brings no transition: once the walk is
      // over the warp goes on instead of holding the keys for ever.
      else if (!player || !player->isEventControlled()) mSubStep = 4;
      return true;
    case 3:
      if (roomMove) endPause(mAreaMovePause.state());
      else mSubStep = 4;
      return true;
    case 4:
      // The keys stay locked until the player has finished the scripted walk; a missing player
      // does not hold the warp up.
      if (player && player->isEventControlled()) return true;
      warp.mFlags &= ~cWarpInfo::kFlagWarpRunning;
      mSubStep = 5;
      return true;
    default:
      endPause(mAreaMoveAfterPause.state());
      lockKeys(*this, false);
      warp.mFlags &= ~cWarpInfo::kRequestSide;
      // The player now stands at another door, so the nearest markers are searched again before
      // idle can act on the old ones.
      warp.findNearest(player);
      goTo(kIdle);
      return false;
  }
}

bool cEventWarpState::stepRoom() {
  cTaskCamera* camera = sceneCamera();
  const bool roomMove = camera && camera->mRoomMove;
  cPlWork* player = getPlayer();
  cGameManager* game = getGameManager();
  switch (mSubStep) {
    case 0:
      lockKeys(*this, true);
      mAreaMovePause.start();
      mSubStep = 1;
      [[fallthrough]];
    case 1:
      if (player && camera && game) {
        QelVec3 p, c = camera->mPosition;
        player->getCenterPos(p);
        static constexpr float kDx[4] = {0.0f, 0.0f, -1.0f, 1.0f}, kDy[4] = {-1.0f, 1.0f, 0.0f, 0.0f};
        // Distances from the player's centre to the bottom, top, left and right screen edges, in
        // the order of kDx and kDy. With the camera at (1000, 500) and the player at (1200, 510)
        // they are 130, 110, 408 and 8, so the right edge wins and the walk goes to x 1232.
        float d[4] = {std::fabs(c.y - 120.0f - p.y), std::fabs(c.y + 120.0f - p.y), std::fabs(c.x - 208.0f - p.x),
                      std::fabs(c.x + 208.0f - p.x)};
        int32_t best = 0;
        for (int32_t i = 0; i < 4; ++i) {
          const QelVec3 probe(p.x + kDx[i] * kStepOut, p.y + kDy[i] * kStepOut, p.z);
          // An edge counts only if a step of 32 across it lands in a room; 255 means none. On a
          // tie the lower index stays.
          if (game->getRoomId(probe) == 255) d[i] = kFarEdge;
          if (d[i] < d[best]) best = i;
        }
        mRequest = cPlEventData();
        mRequest.mType = cPlEventData::kWalkTo;
        mRequest.mPosition = QelVec3(p.x + kDx[best] * kStepOut, p.y + kDy[best] * kStepOut, p.z);
        mRequest.mKind = best;
        mRequestStep = kRoom;
        mRequestDirectionIndex = best;
        // The room is looked up a full screen further on, at the centre of the next view: x 1416
        // in the example above.
        game->updatePlayerRoom(QelVec3(c.x + kDx[best] * 416.0f, c.y + kDy[best] * 240.0f, c.z));
      }
      mSubStep = 2;
      if (!roomMove) {
        endPause(mAreaMovePause.state());
        mSubStep = 3;
      }
      return true;
    case 2:
      // The walk is handed over only after the camera has stopped, so the player steps into a view
      // that no longer scrolls.
      if (roomMove) return true;
      endPause(mAreaMovePause.state());
      mSubStep = 3;
      [[fallthrough]];
    case 3:
      mAreaMoveAfterPause.start();
      handToPlayer();
      mSubStep = 4;
      return true;
    case 4:
      if (player && player->isEventControlled()) return true;
      mSubStep = 5;
      [[fallthrough]];
    default:
      lockKeys(*this, false);
      endPause(mAreaMoveAfterPause.state());
      goTo(kIdle);
      return true;
  }
}

bool cEventWarpState::stepDimension(cWarpInfo& warp) {
  cPlWork* player = getPlayer();
  cGameManager* game = getGameManager();
  switch (mSubStep) {
    case 0:
      lockKeys(*this, true);
      warp.mFlags |= cWarpInfo::kFlagWarpRunning;
      mAreaMoveAfterPause.start();
      playWarpSound();
      break;
    case 1: startFade(0, kFadeFrames); break;
    case 2:
      if (isFading()) return true;
      break;
    case 3: {
      // The entry is looked up only once the screen is dark, so a missing partner has to undo
      // everything here: running flag, fade, pause and keys. setEntryInMap has already cleared the
      // request.
      if (!setEntryInMap(warp, cWarpInfo::kDimension, partner(warp.mNearest[cWarpInfo::kDimension]),
                         cWarpInfo::kRequestDimension)) {
        // The screen is dark: let it come back and the player go.
        warp.mFlags &= ~cWarpInfo::kFlagWarpRunning;
        startFade(1, kFadeFrames);
        endPause(mAreaMoveAfterPause.state());
        lockKeys(*this, false);
        goTo(kIdle);
        return false;
      }
      QelVec3 pos;
      float f = 1.0f;
      if (game && game->getStartPos(pos, f)) {
        game->updatePlayerRoom(pos);
        if (f == -1.0f) mRequestDirection[0] = -1.0f;
        else if (f == 1.0f) mRequestDirection[0] = 1.0f;
        else if (f == -2.0f) mRequestDirection[1] = -1.0f;
        else mRequestDirection[1] = 1.0f;
        // The facing is a direction code: -1 left, 1 right, -2 down and anything else up. The exit
        // lies 32 that way, so from (100, 200) a facing of 1 gives (132, 200) and -2 gives (100,
        // 168).
        QelVec3 exit = pos;
        if (f == -1.0f) exit.x -= kStepOut;
        else if (f == 1.0f) exit.x += kStepOut;
        else if (f == -2.0f) exit.y -= kStepOut;
        else exit.y += kStepOut;
        mRequest = cPlEventData();
        mRequest.mType = cPlEventData::kWalkTo;
        mRequest.mPosition = exit;
      }
      break;
    }
    case 4:
      placePlayerAtEntry();
      placeCameraAtEntry();
      break;
    case 5: requestPlayerAction3(player, QelVec3(mRequestDirection[0], mRequestDirection[1], 0.0f)); break;
    case 6:
    // Both scripted moves are waited for in the same way: the action asked for in 5, while dark,
    // and the walk asked for in 9, after the fade-in.
    case 10:
      if (player && player->isEventControlled()) return true;
      break;
    case 7:
      warp.mFlags &= ~cWarpInfo::kFlagWarpRunning;
      startFade(1, kFadeFrames);
      break;
    case 8:
      if (isFading()) return true;
      break;
    // Uses the exit worked out in sub-step 3, so mRequest must not be overwritten in between.
    case 9: requestPlayerWalkTo(player, mRequest.mPosition); break;
    default:
      endPause(mAreaMoveAfterPause.state());
      lockKeys(*this, false);
      warp.mFlags &= ~cWarpInfo::kRequestDimension;
      warp.findNearest(player);
      goTo(kIdle);
      return true;
  }
  ++mSubStep;
  return true;
}

bool cEventWarpState::stepVehicle(cWarpInfo& warp) {
  cPlWork* player = getPlayer();
  switch (mSubStep) {
    case 0:
      lockKeys(*this, true);
      warp.mFlags |= cWarpInfo::kFlagWarpRunning;
      mWarpPause.start();
      // The sub-steps jump from 0 to 3 to 6, and any value but 0 and 3 lands in the release
      // branch. There is no fade, so the whole warp takes three polls.
      mSubStep = 3;
      return true;
    case 3: {
      QelVec3 pos;
      getParkedVehiclePos(pos);
      if (player) {
        // The player is moved to the parked vehicle first and boards it there; the wormhole and
        // the room update use the same point.
        player->setPosition(pos.x, pos.y, pos.z);
        enterVehicle(player);
      }
      createWormholeGimmick(pos, kWormholeSize);
      if (cGameManager* game = getGameManager()) game->updatePlayerRoom(pos);
      mSubStep = 6;
      return true;
    }
    default:
      endPause(mWarpPause.state());
      lockKeys(*this, false);
      warp.mFlags &= ~cWarpInfo::kRequestVehicle;
      goTo(kIdle);
      return true;
  }
}

bool cEventWarpState::stepPlanetMap() {
  switch (mSubStep) {
    case 0: {
      lockKeys(*this, true);
      mWarpPause.start();
      cGameManager* game = getGameManager();
      if (game && isTopView(game->getAreaCode())) playWarpSound();
      break;
    }
    case 2:
      if (mOwner) mOwner->mDemoFlags |= kDemoFlagPlanetMap;
      break;
    default: break;
  }
  // The counter stops at 3, so the owner's flag is raised once and not on each poll. The method
  // always answers true and never unlocks the keys, so the state keeps the slot while the owner
  // takes over.
  if (mSubStep < 3) ++mSubStep;
  return true;
}

bool cEventWarpState::stepBase(cWarpInfo& warp) {
  cGameManager* game = getGameManager();
  switch (mSubStep) {
    case 0: {
      const int32_t base = warp.mSlots[cWarpInfo::kSlotBaseIndex];
      if (!setEntryInMap(warp, cWarpInfo::kEntryBase, base, cWarpInfo::kRequestBase)) {
        goTo(kIdle);
        return false;
      }
      // The base stays in the current map, so the current view decides here, where stepDoor looks
      // at the destination. As there, a marked table gives -1.
      warp.mReturnSlot = game && isTopView(game->getAreaCode()) && !warp.isMarked() ? base : -1;
      lockKeys(*this, true);
      warp.mFlags |= cWarpInfo::kFlagWarpRunning;
      if (game) game->mMultilayerFlag.setFlag(kSwitchName);
      recordEntryRoom();
      break;
    }
    case 1:
      placePlayerAtEntry();
      placeCameraAtEntry();
      break;
    case 2:
      // Player and camera were placed on the poll before, so the fade-in does not show the jump.
      // This step has no fade-out of its own.
      warp.mFlags &= ~cWarpInfo::kFlagWarpRunning;
      startFade(1, kFadeFrames);
      startSceneFadeIn(1.0f);
      break;
    case 3:
      if (isFading()) return true;
      break;
    default:
      // Pairs with the setFlag of sub-step 0. The failure path there returns before setting the
      // switch, so it has nothing to clear.
      if (game) game->mMultilayerFlag.clearFlag(kSwitchName);
      lockKeys(*this, false);
      warp.mFlags &= ~cWarpInfo::kRequestBase;
      goTo(kIdle);
      return true;
  }
  ++mSubStep;
  return true;
}
