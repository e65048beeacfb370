/*
 * Runs the planet map's warp from request to fade-in, with update choosing the step and noticeStep
 * handling the notice within it. The steps run as kNotice, kArrival, kPlace, kFadeIn, which is not
 * the order of their enum values. The keys are locked when the notice begins and unlocked at the
 * very end, after which reset returns the state to idle.
 */
#include "game/events/cEventStageSelectWarp.h"

#include <cstdio>

#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventCamLimitState.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/menus/cStageSelectView.h"

QEL_DEFINE_DTI(cEventStageSelectWarp, cEventBaseState)

namespace {

// The index is the selected warp row: row 2 gives event 20 and flag 41, while row 1 has flag 39
// but no event.
constexpr struct {
  int32_t event, flag;
} kArrivals[14] = {{12, 40}, {-1, 39}, {20, 41}, {-1, 40}, {29, 43}, {-1, 41}, {43, 44},
                   {-1, 41}, {-1, 42}, {35, 39}, {35, 44}, {-1, 42}, {57, 45}, {-1, 44}};
// Rows 9 and 10 have their event only once the late tunnel is shown.
constexpr int32_t kLateTunnelFlag = 129;

// Without a map view the row is -1, which both lookups turn into -1, so neither event nor flag is
// applied.
int32_t selectedRow() {
  const cStageSelectView* map = getStageSelectView();
  return map ? map->selectedWarpIndex() : -1;
}

}  // namespace

int32_t cEventStageSelectWarp::arrivalEvent(int32_t row) {
  if (row < 0 || row >= 14) return -1;
  if (row == 9 || row == 10) {
    const cGameManager* g = getGameManager();
    if (!g || !g->isGameFlag(kLateTunnelFlag)) return -1;
  }
  return kArrivals[row].event;
}

int32_t cEventStageSelectWarp::arrivalFlag(int32_t row) { return row >= 0 && row < 14 ? kArrivals[row].flag : -1; }

void cEventStageSelectWarp::reset() {
  mStep = kIdle;
  mSubStep = 0;
  mNotice.reset();
  mFlags = 0;
  mCutShort = 0;
}

bool cEventStageSelectWarp::noticeStep() {
  const cScene* scene = ::getCurrentScene();
  const cGameManager* g = getGameManager();
  // Latched on each call, so a brief press during a fade still counts when a later sub-step looks
  // at it. The kind test matches 6, 7 and 8.
  if ((scene && scene->isKeyOn(kSkipKey)) || (g && g->playerKind() / 3 == 2)) mCutShort = 1;
  cHudNewPlanet* notice = mNotice.get();
  // A notice that no longer exists counts as done; otherwise sub-step 4 would wait without end.
  const bool done = !notice || (notice->mFlags & cHudNewPlanet::kDone);
  switch (mSubStep) {
    case 0:
      // Drops what the lines above latched in this same call; a key still held, or a matching
      // player kind, sets it again on the next one.
      mCutShort = 0;
      if (!notice) mNotice = cHudNewPlanet::create(cHudNewPlanet::kWarpDemo).get();
      lockPlayerKey(true);
      startFade(kFadeOutMode, kFadeFrames);
      mSubStep = 1;
      break;
    case 1:
      // Cutting short here skips showing the notice and fading in. The fade-out already started is
      // still waited for in sub-step 6.
      if (mCutShort) mSubStep = 6;
      else if (!isFading()) mSubStep = 2;
      break;
    case 2:
      if (notice) notice->mFlags |= cHudNewPlanet::kShow | cHudNewPlanet::kPlay;
      startFade(kFadeInMode, kFadeFrames);
      mSubStep = 3;
      break;
    case 3:
      if (!isFading()) mSubStep = 4;
      break;
    case 4:
      if (mCutShort) {
        mSubStep = 5;
      } else if (done) {
        startFade(kFadeOutMode, kFadeFrames);
        mSubStep = 6;
      }
      break;
    case 5:
      startFade(kFadeOutMode, kFadeFrames);
      mSubStep = 6;
      break;
    default:
      if (isFading()) break;
      // A notice that has played out is told to return, and one cut off before that to finish.
      if (notice) notice->mFlags |= done ? cHudNewPlanet::kReturn : cHudNewPlanet::kFinish;
      mStep = kArrival;
      mSubStep = 0;
      break;
  }
  return true;
}

bool cEventStageSelectWarp::update() {
  switch (mStep) {
    case kIdle:
      if (!(mFlags & 1u)) return false;
      mStep = kNotice;
      mSubStep = 0;
      mCutShort = 0;
      return true;
    case kNotice: return noticeStep();
    case kArrival:
      if (mSubStep == 0) {
        if (!::getCurrentScene()) return false;
        const int32_t row = selectedRow();
        // The event is requested one call before the demo flag is first tested below.
        if (const int32_t e = arrivalEvent(row); e >= 0) requestEvent(mOwner, e);
        if (cGameManager* g = getGameManager(); g && arrivalFlag(row) >= 0) g->setGameFlag(arrivalFlag(row), true);
        mSubStep = 1;
        return true;
      }
      if (!mOwner || !mOwner->checkFlag(EvCmdSeq::cDemo::kFlagDemoRunning)) {
        mStep = kPlace;
        mSubStep = 0;
      }
      return true;
    case kPlace: {
      if (mSubStep != 0) return true;
      if (!getGameManager()) return false;
      char name[24];
      // Destination 3 gives "Warp3". Even the longest int takes 11 characters, which with the
      // prefix and terminator makes 16 of the 24 bytes.
      std::snprintf(name, sizeof name, "Warp%d", static_cast<int>(mDestination));
      QelSetMarker marker;
      if (findCurrentSetMarker(name, marker)) {
        if (cPlWork* player = getPlayer()) player->setPosition(marker.x, marker.y, 0.0f);
        const QelVec3 at(marker.x, marker.y, 0.0f);
        // The camera jumps to the same point as the player, before the fade-in of the next step
        // starts.
        if (cEventStateControl* states = mOwner ? mOwner->getEventStates() : nullptr)
          if (cEventCamLimitState* limits = states->camLimitState()) limits->placeCamera(at, false);
      } else {
        // Set data without the destination's marker: the ship stays where it is.
        std::fprintf(stderr, "Planet map: no marker \"%s\"; the ship stays\n", name);
      }
      mStep = kFadeIn;
      mSubStep = 0;
      return true;
    }
    default:
      if (mSubStep == 0) {
        startFade(kFadeInMode, kFadeFrames);
        mSubStep = 1;
        return true;
      }
      if (isFading()) return true;
      lockPlayerKey(false);
      reset();
      return false;
  }
}
