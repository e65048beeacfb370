/*
 * Presents the due planets with nested state machines: update steps through mStep and mSubStep,
 * while moveCamera and presentPlanets advance mPhase, one call at a time, until they return true.
 * Both share mPhase, so each sets it back to 0 before reporting that it is done. prepare fills
 * mNewPlanets by region, and nextRegion walks that map upwards. The ship's position is saved in
 * mShipPos before moveCamera can carry the ship away, and restoreShip depends on it afterwards.
 */
#include "game/events/cEventNewPlanetState.h"

#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventCamLimitState.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cGmkWorkPlanet.h"
#include "game/scenes/cSceneStageSelect.h"

QEL_DEFINE_DTI(cEventNewPlanetState, cEventBaseState)

namespace {

// The first medium-planet index of each region 1 to 7, and one past the last.
constexpr int32_t kRegionFirst[8] = {0, 3, 7, 11, 15, 18, 20, 24};
// Indexed by region number. regionOf yields 1 to 7, so the first and last entries are outside its
// range; entry 1 also serves as the fallback.
constexpr const char* kMarkers[9] = {"AreaTest", "AreaA", "AreaB", "AreaC", "AreaD",
                                     "AreaE",    "AreaF", "AreaG", "AreaOmega"};

cTaskCamera* sceneCamera() {
  cScene* scene = ::getCurrentScene();
  return scene ? scene->getCamera() : nullptr;
}

cPlSpaceShip* mapShip() {
  cGameManager* g = getGameManager();
  return g ? cPlSpaceShip::dtiCast(g->getPlayer()) : nullptr;
}

// The zone under a point, into the map scene's appearance zone.
void showZoneAt(const QelVec3& at) {
  cSceneStageSelect* map = cSceneStageSelect::current();
  cPlSpaceShip* ship = mapShip();
  if (map && ship) map->mAppearZone = ship->getPlanetNoAt(at);
}

// Script mode is switched on before the limits state places the camera. A jump switches it off
// again at once, but a scroll leaves it on, and restoreShip ends it later.
void placeCameraAt(cEventBaseState& state, const QelVec3& at, bool scroll) {
  cTaskCamera* camera = sceneCamera();
  if (camera) camera->mScriptMode = true;
  cEventStateControl* states = state.mOwner ? state.mOwner->getEventStates() : nullptr;
  if (cEventCamLimitState* limits = states ? states->camLimitState() : nullptr) limits->placeCamera(at, scroll);
  if (camera && !scroll) camera->mScriptMode = false;
}

}  // namespace

// Each region covers the indices from its own entry up to, but not including, the next one. Index
// 8 lies between 7 and 11, so it gives region 3, number 1. On false the two outputs are left
// untouched.
bool cEventNewPlanetState::regionOf(int32_t index, int32_t& region, int32_t& number) {
  for (int32_t r = 1; r <= 7; ++r)
    if (index >= kRegionFirst[r - 1] && index < kRegionFirst[r]) {
      region = r;
      number = index - kRegionFirst[r - 1];
      return true;
    }
  return false;
}

const char* cEventNewPlanetState::regionMarker(int32_t region) {
  return region >= 0 && region < 9 ? kMarkers[region] : kMarkers[1];
}

int32_t cEventNewPlanetState::currentCosmosId() const {
  const cGameManager* g = getGameManager();
  // Without a game manager the result is 0, which matches no region that regionOf can give.
  return g ? g->mCosmosId : 0;
}

void cEventNewPlanetState::prepare() {
  mNewPlanets.clear();
  mRegion = 0;
  mShownCount = 0;
  mPlanet.reset();
  const cGameManager* g = getGameManager();
  if (!g) return;
  for (int32_t i = 0; i < cSceneStageSelect::kMediumPlanets; ++i) {
    int32_t region = 0, number = 0;
    if (!regionOf(i, region, number)) continue;
    // A planet is listed when it is due, not yet shown, and the flag of its region is set. Index 8
    // is stored under region 3 as number 1, letter C. Indices rise through the loop, so each
    // region's list is in ascending order too.
    if (g->isGameFlag(cSceneStageSelect::kFlagDueBase + i) && !g->isGameFlag(cSceneStageSelect::kFlagShownBase + i) &&
        g->isGameFlag(cSceneStageSelect::kFlagRegionBase + region))
      mNewPlanets[region].push_back({number, static_cast<char>('A' + region - 1), i});
  }
}

// The search includes from itself, so a caller that has finished a region passes that region plus
// 1. It returns -1 when no listed region is left.
int32_t cEventNewPlanetState::nextRegion(int32_t from) const {
  for (int32_t r = from; r < kRegions; ++r) {
    auto it = mNewPlanets.find(r);
    if (it != mNewPlanets.end() && !it->second.empty()) return r;
  }
  return -1;
}

void cEventNewPlanetState::restoreShip(bool withCamera) {
  if (cPlSpaceShip* ship = mapShip()) {
    ship->setPosition(mShipPos.x, mShipPos.y, mShipPos.z);
    ship->QelObjParams::mVisible = 1;
  }
  if (withCamera) {
    // Camera and zone follow the ship when the view was moved to another region; without
    // withCamera, only the ship itself is put back.
    placeCameraAt(*this, mShipPos, false);
    showZoneAt(mShipPos);
  }
  if (cTaskCamera* camera = sceneCamera()) camera->mScriptMode = false;
  // The saved position is spent here, so any use of mShipPos has to come before this line.
  mShipPos = QelVec3();
}

// One call of the fade over to a region (or back to the ship); true when done.
bool cEventNewPlanetState::moveCamera(bool toRegion) {
  switch (mPhase) {
    case 0:
      startFade(kFadeOutMode, kFadeFrames);
      mPhase = 1;
      return false;
    case 1:
      if (!isFading()) mPhase = 2;
      return false;
    case 2:
      // Runs only after the fade-out has ended, so the jump of ship and camera falls between the
      // two fades.
      if (toRegion) {
        QelSetMarker marker;
        QelVec3 at;
        // The region's own marker is tried first, then AreaA. If neither exists, at keeps its
        // default value.
        if (findCurrentSetMarker(regionMarker(mRegion), marker) || findCurrentSetMarker(kMarkers[1], marker))
          at = QelVec3(marker.x, marker.y, 0.0f);
        if (cPlSpaceShip* ship = mapShip()) {
          ship->setPosition(at.x, at.y, 0.0f);
          ship->QelObjParams::mVisible = 0;
        }
        placeCameraAt(*this, at, false);
        showZoneAt(at);
      } else {
        restoreShip(true);
      }
      mPhase = 3;
      return false;
    case 3:
      startFade(kFadeInMode, kFadeFrames);
      mPhase = 4;
      return false;
    default:
      if (isFading()) return false;
      // Leaves the shared phase at 0, where presentPlanets expects to begin.
      mPhase = 0;
      return true;
  }
}

// One call of the region's presentation; true when the region is done.
bool cEventNewPlanetState::presentPlanets() {
  switch (mPhase) {
    case 0:
      // The flag lasts until reset, so a second region creates no notice; mNotice is then empty
      // and phase 1 passes straight through.
      if (!(mFlags & kNoticeShown)) {
        mNotice = cHudNewPlanet::create(cHudNewPlanet::kNotice).get();
        mFlags |= kNoticeShown;
      }
      mPhase = 1;
      return false;
    case 1:
      if (cHudNewPlanet* notice = mNotice.get()) {
        if (!(notice->mFlags & cHudNewPlanet::kDone)) return false;
        notice->mFlags |= cHudNewPlanet::kFinish;
      }
      mNotice.reset();
      mPhase = 2;
      return false;
    case 2: {
      const std::vector<NewPlanet>& list = mNewPlanets[mRegion];
      cGmkWorkMediumPlanet* found = nullptr;
      if (mShownCount < static_cast<int32_t>(list.size())) {
        const int32_t number = list[static_cast<size_t>(mShownCount)].number;
        cGameManager* g = getGameManager();
        if (cWorkGroup* gimmicks = g ? g->getWorkGroup(cWorkGroup::kGimmicks) : nullptr)
          gimmicks->forEach([&](QelWorkBase* w) {
            cGmkWorkMediumPlanet* p = cGmkWorkMediumPlanet::dtiCast(w);
            int32_t region = 0, n = 0;
            // The first planet with the right region and number is kept, as later matches are
            // stopped by the test of found.
            if (!found && p && regionOf(p->index(), region, n) && region == mRegion && n == number) found = p;
          });
      }
      // Counts the planet before it is known whether its work exists. With no work found, the
      // region is reported done at once and the rest of its list is skipped.
      ++mShownCount;
      if (!found) {
        mPhase = 0;
        return true;
      }
      mPlanet = found;
      // An earlier region may have moved and hidden the ship. With new planets in regions 2 and 3
      // and the current one being 3, region 2 hides it and this puts it back.
      if (mRegion == currentCosmosId())
        if (cPlSpaceShip* ship = mapShip()) {
          ship->setPosition(mShipPos.x, mShipPos.y, mShipPos.z);
          ship->QelObjParams::mVisible = 1;
        }
      QelVec3 at;
      found->getPosition(at);
      // Scrolls instead of jumping, which is why the next phase waits for mMoving to clear.
      placeCameraAt(*this, at, true);
      mPhase = 3;
      return false;
    }
    case 3:
      if (cTaskCamera* camera = sceneCamera(); camera && camera->mMoving) return false;
      mPhase = 4;
      return false;
    case 4:
      if (cGmkWorkPlanetBase* p = cGmkWorkPlanetBase::dtiCast(mPlanet.get())) {
        p->requestAppearance();
        QelVec3 at;
        p->getPosition(at);
        showZoneAt(at);
      }
      mPhase = 5;
      return false;
    default: {
      cGmkWorkPlanetBase* p = cGmkWorkPlanetBase::dtiCast(mPlanet.get());
      // A planet work that has gone meanwhile counts as having appeared, so the sequence cannot
      // wait for it forever.
      if (p && !p->hasAppeared()) return false;
      mPhase = 0;
      if (mShownCount >= static_cast<int32_t>(mNewPlanets[mRegion].size())) return true;
      // The next planet of the same region starts at the search, past the notice phases. With two
      // in the list, the first returns here with a count of 1 and the second ends the region.
      mPhase = 2;
      return false;
    }
  }
}

void cEventNewPlanetState::reset() {
  mNewPlanets.clear();
  mRegion = 0;
  mShownCount = 0;
  mStep = 0;
  mSubStep = 0;
  mPhase = 0;
  // Clears the start request together with kNoticeShown, so update idles until a new request and
  // the next run shows its notice again.
  mFlags = 0;
  mNotice.reset();
  mPlanet.reset();
}

// Returns true while the presentation runs, and false when idle or on the call that ends it.
bool cEventNewPlanetState::update() {
  if (mStep == 0) {
    if (!(mFlags & kStartRequest)) return false;
    prepare();
    mStep = 1;
    mSubStep = 0;
    mPhase = 0;
    return true;
  }
  switch (mSubStep) {
    case 0:
      lockPlayerKey(true);
      [[fallthrough]];
    case 1:
      mRegion = nextRegion(1);
      mShownCount = 0;
      // With nothing to present, sub-step 7 goes straight to the closing step, which still
      // releases the key lock taken in sub-step 0.
      mSubStep = mRegion < 0 ? 7 : 2;
      if (cPlSpaceShip* ship = mapShip()) ship->getPosition(mShipPos);
      return true;
    case 2:
      // The current region needs no fade over to it, so its planets are presented directly.
      mSubStep = mRegion == currentCosmosId() ? 4 : 3;
      return true;
    case 3:
      if (moveCamera(true)) mSubStep = 4;
      return true;
    case 4:
      if (presentPlanets()) {
        const int32_t next = nextRegion(mRegion + 1);
        if (next >= 0) {
          mRegion = next;
          mShownCount = 0;
          mSubStep = 2;
        } else {
          // If the last region is the current one, the camera is already there and restoring the
          // ship is enough; otherwise a second fade brings both back.
          mSubStep = mRegion == currentCosmosId() ? 6 : 5;
        }
      }
      return true;
    case 5:
      if (moveCamera(false)) mSubStep = 7;
      return true;
    case 6:
      restoreShip(false);
      mSubStep = 7;
      return true;
    default:
      // The keys stay locked until a scroll still under way has come to rest.
      if (cTaskCamera* camera = sceneCamera(); camera && camera->mMoving) return true;
      reset();
      lockPlayerKey(false);
      return false;
  }
}
