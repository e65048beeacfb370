/*
 * Shows the planets of the stage select map, senses the player on them and tells cSceneStageSelect
 * which one is selected. coInitialize picks table rows by index, then coMain hands over to an
 * action and idles. A sensor hit sets kTouched; on its next pass waitLoop turns that into a cursor
 * and a selection on the map, then clears it, while updateInfo shows the select frame once the map
 * opens its panel. A second group of actions works from mShipOver, a position test, instead of
 * touches. Medium planets add saved shown and landed flags, an appearance and two kinds of
 * movement.
 */
#include "game/scenes/cGmkWorkPlanet.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"

QEL_DEFINE_DTI_ABSTRACT(cGmkWorkPlanetBase, cGmkWork)
QEL_DEFINE_DTI(cGmkWorkLargePlanet, cGmkWorkPlanetBase)
QEL_DEFINE_DTI(cGmkWorkMediumPlanet, cGmkWorkPlanetBase)
QEL_DEFINE_DTI(cGmkWorkPlanetMoveControl, cBaseWorkMoveControl)

namespace {

// The sensing rectangles of every planet and warp hole.
const uint32_t kSensorKinds[1] = {cHitParams::kSensor};

// A null body, cursor or select name means that sequence is not loaded. The hit name is always
// used and must not be null.
struct LargeTracks {
  const char *body, *cursor, *select, *hit;
};
constexpr LargeTracks kLarge[cSceneStageSelect::kLargePlanets] = {
    {"PlanetA", "PlanetA_Cursor", "PlanetA_Slect", "PlanetA_Hit"},
    {"PlanetB", "PlanetB_Cursor", "PlanetB_Slect", "PlanetB_Hit"},
    {"PlanetC", "PlanetC_Cursor", "PlanetC_Slect", "PlanetC_Hit"},
    {"PlanetE", "PlanetE_Cursor", "PlanetE_Slect", "PlanetE_Hit"},
    {"PlanetF01", "PlanetF_Cursor01", "PlanetF_Slect01", "PlanetF01_Hit"},
    {"PlanetF02", "PlanetF_Cursor02", "PlanetF_Slect02", "PlanetF02_Hit"},
    // G has no large tracks of its own: it wears the ones its fourth medium
    // planet is drawn with. The last row (the final planet) shows nothing.
    {"PlanetG", "PlanetG_Cursor", "PlanetG_Slect", "PlanetG_Hit"},
    {nullptr, nullptr, nullptr, "PlanetA_Hit"},
};

// x and y are the offset of the rectangle's centre from the planet, and width and height are full
// sizes.
struct ShipRect {
  int32_t x, y, width, height;
};
struct ShipRects {
  ShipRect rects[3];
  int32_t count;
};
// Rows follow the large planet index. In the third row, {23, 16, 56, 24} covers x from -5 to 51
// and y from 4 to 28 around the planet. The last row has a count of 0, so the ship is never over
// it.
constexpr ShipRects kShipRects[cSceneStageSelect::kLargePlanets] = {
    {{{0, 0, 64, 64}}, 1},
    {{{0, 0, 64, 64}}, 1},
    {{{0, -8, 128, 32}, {23, 16, 56, 24}}, 2},
    {{{0, 0, 64, 64}}, 1},
    {{{-12, -8, 24, 32}, {28, 12, 56, 24}, {8, -8, 16, 16}}, 3},
    {{{60, -20, 24, 24}, {28, -44, 56, 24}, {40, -24, 16, 16}}, 3},
    {{{0, 0, 64, 64}}, 1},
    {{}, 0},
};

constexpr const char* kMediumStems[23] = {"A_1", "A_2", "A_3", "B_1", "B_2", "B_3", "B_4", "C_1",
                                          "C_2", "C_3", "C_4", "D_1", "D_2", "D_3", "D_4", "E_1",
                                          "E_2", "E_3", "F01_1", "F02_1", "G_1", "G_2", "G_3"};

struct MediumTracks {
  std::string body, newMark, appear, cursor, select, hit;
};
// Index 0 gives "A_1_Planet", "A_1_Planet_New" and "A_1_Planet_New_In", with cursor, select and
// hit tracks shared by all stems. Index 23 lies past the stem table and is answered before the
// table is read. The caller has to check the range first.
MediumTracks mediumTracks(int32_t i) {
  if (i == 23) return {"PlanetG", "PlanetG_New", "PlanetG_New_In", "PlanetG_Cursor", "PlanetG_Slect", "PlanetG_Hit"};
  const std::string t = kMediumStems[i];
  return {t + "_Planet", t + "_Planet_New", t + "_Planet_New_In", "M_Cursor", "M_Select", "Planet_M_Hit"};
}

// Without a game manager every flag reads as unset.
bool isGameFlag(int32_t flag) {
  const cGameManager* g = getGameManager();
  return g && g->isGameFlag(flag);
}

void show(QelObjSeq* seq, bool on) {
  if (seq) seq->mParams.mVisible = on ? 1 : 0;
}
bool shown(const QelObjSeq* seq) { return seq && seq->mParams.mVisible != 0; }

// Shows or hides the sequence, restarting its track as it turns on.
void followShown(QelObjSeq* seq, bool on) {
  if (!seq) return;
  // The restart happens only on the change from hidden to shown. Callers run this every frame, and
  // restarting each time would hold the track at its beginning.
  if (on && !shown(seq)) seq->playTrack(seq->trackHash(), "", true);
  show(seq, on);
}

}  // namespace

// ---- Base ----

cGmkWorkPlanetBase::cGmkWorkPlanetBase(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  mHitParams->mDefenceKinds = kSensorKinds;
  // The count has to match the length of kSensorKinds.
  mHitParams->mDefenceKindCount = 1;
  mHitFlags |= kHitEnable;
}

void cGmkWorkPlanetBase::onSensorHit(const QelHitContact&, uint8_t) {
  // Only notes the touch; waitLoop acts on it and clears it. A refused planet ignores touches, so
  // it can never be selected.
  if (mValid) mPlanetFlags |= kTouched;
}

void cGmkWorkPlanetBase::refuse(const char* what) {
  mValid = false;
  // One flag serves all planets, so only the first refusal in a run is printed.
  static bool logged = false;
  if (!logged) std::fprintf(stderr, "Planet map: %s index %d has no row; it shows nothing\n", what, index());
  logged = true;
}

void cGmkWorkPlanetBase::loadSeqs(const char* body, const char* cursor, const char* select, const char* hit,
                                  int32_t layer) {
  const char* package = getPackageName();
  if (body) {
    mBodySeq.load(package, this, layer);
    mBodySeq.play(hashName(body));
  }
  if (cursor) {
    // Cursor and select frame are loaded and set playing but hidden, so later code only has to
    // show them and restart their track.
    mCursorSeq.load(package, this, layer);
    mCursorSeq.play(hashName(cursor));
    show(mCursorSeq.get(), false);
  }
  if (select) {
    mSelectSeq.load(package, this, layer);
    mSelectSeq.play(hashName(select));
    show(mSelectSeq.get(), false);
  }
  mHitSeq.loadWithHitParams(package, this, layer, true);
  mHitSeq.play(hashName(hit));
}

// The sound and the restart come only on the frame the cursor turns on. When the touch ends the
// cursor hides, unless kInfoShown says the panel is open for this planet. It reads kTouched, so it
// has to run before waitLoop clears it.
void cGmkWorkPlanetBase::updateCursor() {
  QelObjSeq* cursor = mCursorSeq.get();
  if (mPlanetFlags & kTouched) {
    if (cursor && !shown(cursor)) {
      show(cursor, true);
      cursor->playTrack(cursor->trackHash(), "", true);
      SoundSPtr sound;
      playSound(sound, kCursorSound, kSoundWord, 0.0f, 128);
    }
  } else if (shown(cursor) && !(mPlanetFlags & kInfoShown)) {
    show(cursor, false);
  }
}

bool cGmkWorkPlanetBase::waitLoop(uint8_t kind, bool yieldsToMedium) {
  updateCursor();
  // With yieldsToMedium set, a touched planet leaves the map alone while a medium planet is
  // selected. Where a large and a medium planet overlap, the medium one therefore keeps the
  // selection whichever runs first.
  if (mPlanetFlags & kTouched) {
    if (cSceneStageSelect* map = cSceneStageSelect::current();
        map && !(yieldsToMedium && map->mSelectKind == cSceneStageSelect::kMediumPlanet)) {
      QelVec3 p;
      getPosition(p);
      map->mSelectPos = p;
      map->mSelectKind = kind;
      map->mSelectIndex = index();
    }
  }
  // The touch lasts one pass: the sensor must report again before the next one, or the cursor goes
  // out.
  mPlanetFlags &= ~kTouched;
  return true;
}

void cGmkWorkPlanetBase::updateInfo(uint8_t kind) {
  const cSceneStageSelect* map = cSceneStageSelect::current();
  QelObjSeq* frame = mSelectSeq.get();
  // The kind is compared as well as the index, because large and medium planets both count from 0.
  // Matching mSelectWarpIndex too lets two planets show their frame for one selection.
  const bool on = map && map->mInfoOpen && map->mSelectKind == kind &&
                  (index() == map->mSelectIndex || index() == map->mSelectWarpIndex);
  if (on) {
    if (frame && !shown(frame)) {
      show(frame, true);
      frame->playTrack(frame->trackHash(), "", true);
    }
    // Keeps updateCursor from hiding the cursor while the panel is open, even if the touch has
    // ended.
    mPlanetFlags |= kInfoShown;
  } else if (shown(frame)) {
    mPlanetFlags &= ~kInfoShown;
    show(frame, false);
  }
}

// On false, out is left as it was, so callers must test the result before using it.
bool cGmkWorkPlanetBase::playerPos(QelVec3& out) {
  cWork* player = getGameManager() ? getGameManager()->getPlayer() : nullptr;
  if (!player) return false;
  player->getPosition(out);
  return true;
}

void cGmkWorkPlanetBase::setupBody() {
  mBodySeq.load(getPackageName(), this, getDrawLayer());
  mBodySeq.play(hashName("AREA_A"));
}

bool cGmkWorkPlanetBase::isShipOver() {
  QelVec3 p, me;
  const bool had = playerPos(p);
  getPosition(me);
  // A square test with strict edges: a ship exactly kOverReach away on either axis is not over the
  // planet. The player's position is compared only when there was one.
  mShipOver = had && mValid && std::fabs(p.x - me.x) < kOverReach && std::fabs(p.y - me.y) < kOverReach;
  // Only the kind is set here; the large planet's override also sets the index and position.
  if (mShipOver)
    if (cSceneStageSelect* map = cSceneStageSelect::current()) map->mSelectKind = cSceneStageSelect::kLargePlanet;
  return mShipOver;
}

bool cGmkWorkPlanetBase::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Starts a chain: coActionSelect runs the cursor and starts coActionInfo for the frame. Both
  // read the mShipOver that this loop refreshes.
  startCoroutine(&cGmkWorkPlanetBase::coActionSelect, nullptr, kActionPriority);
  for (;;) {
    {
      // The old value is saved before isShipOver overwrites mShipOver, so the sound plays only on
      // the frame the ship arrives.
      const bool was = mShipOver;
      if (isShipOver() && !was) {
        SoundSPtr sound;
        playSound(sound, kCursorSound, kSoundWord, 0.0f, 128);
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkPlanetBase::coActionSelect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWorkPlanetBase::coActionInfo, nullptr, kActionPriority);
  for (;;) {
    followShown(mCursorSeq.get(), mShipOver);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkPlanetBase::coActionInfo(QEL_CO_PARAMS) {
  // The frame is hidden again when the action ends with the panel open.
  QEL_CO_LOCALS(QelTWeakPointer<cGmkWorkPlanetBase> self; ~QelCoLocalImpl() override {
    // The link is weak because the locals may be destroyed after the planet itself; in that case
    // there is nothing to hide.
    if (cGmkWorkPlanetBase* w = self.get()) show(w->mSelectSeq.get(), false);
  });
  QEL_CO_BEGIN();
  L.self = this;
  for (;;) {
    {
      const cSceneStageSelect* map = cSceneStageSelect::current();
      followShown(mSelectSeq.get(), map && map->mInfoOpen && mShipOver);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Does nothing but stay alive until another action replaces it.
bool cGmkWorkPlanetBase::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- Large planets ----

cGmkWorkLargePlanet::cGmkWorkLargePlanet(int32_t a, int32_t b, int32_t c, int32_t d)
    : cGmkWorkPlanetBase(a, b, c, d) {
  setWorkDef(kWorkDef);
}

bool cGmkWorkLargePlanet::isShipOver() {
  mShipOver = false;
  QelVec3 p, me;
  // mValid also protects the table read below: coInitialize refuses an index without a row and
  // clears it.
  if (!playerPos(p) || !mValid) return false;
  getPosition(me);
  const ShipRects& r = kShipRects[index()];
  // The first rectangle that contains the player wins. The selection is written to the map only
  // then, so a miss leaves the map's previous choice in place.
  for (int32_t i = 0; i < r.count; ++i) {
    const ShipRect& s = r.rects[i];
    // Sizes are halved because x and y mark the centre: a width of 64 reaches less than 32 to each
    // side, and exactly 32 is outside.
    if (std::fabs(p.x - (float(s.x) + me.x)) < float(s.width) / 2 && std::fabs(p.y - (float(s.y) + me.y)) < float(s.height) / 2) {
      if (cSceneStageSelect* map = cSceneStageSelect::current()) {
        map->mSelectKind = cSceneStageSelect::kLargePlanet;
        map->mSelectIndex = index();
        map->mSelectPos = me;
      }
      mShipOver = true;
      return true;
    }
  }
  return false;
}

bool cGmkWorkLargePlanet::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (index() < 0 || index() >= cSceneStageSelect::kLargePlanets) {
    refuse("large planet");
  } else {
    const LargeTracks& t = kLarge[index()];
    loadSeqs(t.body, t.cursor, t.select, t.hit, getDrawLayer());
  }
  applyHitParam();
  // Collision is enabled for a refused planet as well, but onSensorHit drops its touches.
  mHitFlags |= kHitEnable;
  // The select frame is missing for the last row and for a refused index, so it is registered for
  // sorting only when it was loaded.
  if (QelObjSeq* frame = mSelectSeq.get()) addDispSortObjSeqLayer(this, frame, kSortKey, getDrawLayer());
  mPlanetFlags = 0;
  QEL_CO_END();
}

bool cGmkWorkLargePlanet::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGmkWorkLargePlanet::coActionWait, "coActionWait");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkLargePlanet::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWorkLargePlanet::coSubActInfo, nullptr, kActionPriority);
  for (;;) {
    // Passing true lets a medium planet keep the selection when both are touched.
    waitLoop(cSceneStageSelect::kLargePlanet, true);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkLargePlanet::coSubActInfo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateInfo(cSceneStageSelect::kLargePlanet);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Medium planets ----

cGmkWorkMediumPlanet::cGmkWorkMediumPlanet(int32_t a, int32_t b, int32_t c, int32_t d)
    : cGmkWorkPlanetBase(a, b, c, d) {
  setWorkDef(kWorkDef);
  // Named with its class because an override in a further derived class cannot run during
  // construction.
  cGmkWorkMediumPlanet::setupBody();
}

// Movement is held while an event state is active, the info panel is open or a landing is under
// way. A missing manager, demo or map does not hold it.
bool cGmkWorkMediumPlanet::isMoveHeld() {
  const cGameManager* g = getGameManager();
  EvCmdSeq::cDemo* demo = g ? const_cast<cGameManager*>(g)->getDemo() : nullptr;
  const cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
  const cSceneStageSelect* map = cSceneStageSelect::current();
  return (states && states->active()) || (map && (map->mInfoOpen || map->mLanding));
}

bool cGmkWorkMediumPlanet::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (index() < 0 || index() >= cSceneStageSelect::kMediumPlanets) {
    refuse("medium planet");
  } else {
    const MediumTracks t = mediumTracks(index());
    const bool isShown = isGameFlag(cSceneStageSelect::kFlagShownBase + index());
    const bool landed = isGameFlag(cSceneStageSelect::kFlagLandedBase + index());
    loadSeqs(t.body.c_str(), t.cursor.c_str(), t.select.c_str(), t.hit.c_str(), getDrawLayer());
    // The new mark is for planets already revealed but not yet landed on; after a landing the
    // plain body track stays.
    if (isShown && !landed) mBodySeq.play(hashName(t.newMark.c_str()));
    show(mBodySeq.get(), isShown);
  }
  applyHitParam();
  // A planet that has not been revealed is hidden and also cannot be touched. coAppearance enables
  // its collision later.
  if (mValid && isGameFlag(cSceneStageSelect::kFlagShownBase + index())) mHitFlags |= kHitEnable;
  else mHitFlags &= ~kHitEnable;
  mPlanetFlags = 0;
  // Uses the same start angle as coMoveTypeA, so the planet is already on its circle before the
  // first movement step instead of jumping there from the centre.
  if (moveType() == kCircling) {
    const float a = kCircleStart * 3.14159265f / 180.0f;
    setControllerPosition(mPlacePos + QelVec3(kCircleRadius * std::cos(a), kCircleRadius * std::sin(a), 0.0f));
  }
  QEL_CO_END();
}

bool cGmkWorkMediumPlanet::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // An unrevealed planet waits for its appearance first. A refused one goes straight to the wait
  // action, where it stays without sequences and cannot be selected.
  if (mValid && !isGameFlag(cSceneStageSelect::kFlagShownBase + index()))
    changeAction(&cGmkWorkMediumPlanet::coAppearance, "coAppearance");
  else
    changeAction(&cGmkWorkMediumPlanet::coActionWait, "coActionWait");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkMediumPlanet::coAppearance(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  while (!(mPlanetFlags & kAppearRequest)) QEL_CO_YIELD();
  // The request is consumed, so one request gives one appearance.
  mPlanetFlags &= ~kAppearRequest;
  {
    SoundSPtr sound;
    playSound(sound, kAppearSound, kSoundWord, 0.0f, 128);
    mBodySeq.play(hashName(mediumTracks(index()).appear.c_str()));
    show(mBodySeq.get(), true);
  }
  // The timer is kept in L to survive each yield. It falls by the frame's delta, so a delta of 2
  // needs half as many passes as a delta of 1.
  for (L.timer = kAppearFrames; L.timer > 0.0f; L.timer -= getDeltaTime()) QEL_CO_YIELD();
  mBodySeq.play(hashName(mediumTracks(index()).newMark.c_str()));
  for (L.timer = kNewMarkFrames; L.timer > 0.0f; L.timer -= getDeltaTime()) QEL_CO_YIELD();
  mPlanetFlags |= kShown;
  // The flag is saved only after both timed parts. If the action is replaced earlier, the planet
  // still counts as unrevealed. Collision follows at the same point, so it cannot be selected
  // while it appears.
  if (cGameManager* g = getGameManager()) g->setGameFlag(cSceneStageSelect::kFlagShownBase + index(), true);
  mHitFlags |= kHitEnable;
  changeAction(&cGmkWorkMediumPlanet::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cGmkWorkMediumPlanet::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWorkMediumPlanet::coSubActInfo, nullptr, kActionPriority);
  // A planet of any other move type starts no mover and stays where it was placed.
  if (moveType() == kCircling) startCoroutine(&cGmkWorkMediumPlanet::coMoveTypeA, nullptr, kActionPriority);
  if (moveType() == kDrifting) startCoroutine(&cGmkWorkMediumPlanet::coMoveTypeB, nullptr, kActionPriority);
  for (;;) {
    // Passing false makes a touched medium planet overwrite whatever selection the map holds, a
    // large planet's included.
    waitLoop(cSceneStageSelect::kMediumPlanet, false);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cGmkWorkMediumPlanet::setupBody() {
  // Only drifting planets get a terrain box; theirs is the one mover that reads wall results.
  if (moveType() == kDrifting) setTerrainHitBox(0, 8, 16, 16, 0);
}

bool cGmkWorkMediumPlanet::coNoData(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // mediumTracks needs an index with a row, so a refused planet leaves before using it.
  if (!mValid) QEL_CO_RETURN();
  mBodySeq.play(hashName(mediumTracks(index()).appear.c_str()));
  while (!mBodySeq.hasPlayedOut()) QEL_CO_YIELD();
  mBodySeq.play(hashName(mediumTracks(index()).newMark.c_str()));
  QEL_CO_END();
}

// Starts the same movers as coActionWait, but the cursor follows mShipOver through coActionSelect
// and touches are not read.
bool cGmkWorkMediumPlanet::coActionWaitNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWorkPlanetBase::coActionSelect, nullptr, kActionPriority);
  if (moveType() == kCircling) startCoroutine(&cGmkWorkMediumPlanet::coMoveTypeA, nullptr, kActionPriority);
  if (moveType() == kDrifting) startCoroutine(&cGmkWorkMediumPlanet::coMoveTypeB, nullptr, kActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkMediumPlanet::coSubActInfo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    updateInfo(cSceneStageSelect::kMediumPlanet);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// The position is worked out from the fixed mPlacePos and the angle each time, so rounding errors
// do not build up into a drift. While movement is held the angle stays too, and the planet goes on
// from the same point.
bool cGmkWorkMediumPlanet::coMoveTypeA(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mAngle = kCircleStart;
  for (;;) {
    if (!isMoveHeld()) {
      mAngle -= kCircleStep * getDeltaTime();
      // Keeps the angle from falling without end: a step of 3 from 1 gives -2, which becomes 358.
      if (mAngle < 0.0f) mAngle += 360.0f;
      const float a = mAngle * 3.14159265f / 180.0f;
      setControllerPosition(mPlacePos + QelVec3(kCircleRadius * std::cos(a), kCircleRadius * std::sin(a), 0.0f));
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkMediumPlanet::coMoveTypeB(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    cGmkWorkPlanetMoveControl* control = new cGmkWorkPlanetMoveControl;
    control->mVelocity[0] = kDriftSpeed;
    control->mVelocity[1] = kDriftSpeed;
    control->mFactor = 1.0f;
    // Starts stopped, so the planet does not move before the loop below has checked isMoveHeld.
    control->mStopped = true;
    setMoveControl(control);
  }
  for (;;) {
    // The control is fetched and cast on each pass, so the loop does nothing if there is none or
    // it is of another type.
    if (cGmkWorkPlanetMoveControl* control = cGmkWorkPlanetMoveControl::dtiCast(getMoveControl())) {
      if (isMoveHeld()) {
        control->mStopped = true;
      } else {
        control->mStopped = false;
        const uint32_t walls = mAdjustControl ? mAdjustControl->mResult.flags : 0;
        // Each axis turns on its own: a side wall reverses x and leaves y, and a corner reverses
        // both.
        if (walls & kWallsX) control->mVelocity[0] = -control->mVelocity[0];
        if (walls & kWallsY) control->mVelocity[1] = -control->mVelocity[1];
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkPlanetMoveControl::update(cWork* work) {
  if (!work) return false;
  if (mStopped) {
    // Stopping the tweens is what halts the planet, since a velocity set by an earlier call would
    // otherwise keep acting. The stored velocity is untouched, so the drift resumes in the same
    // direction.
    work->mObjController.stopMoveTweens();
    return false;
  }
  // The velocity is handed over again on each call, which is how a reversal made in coMoveTypeB
  // reaches the planet.
  work->setTweenVelocity(QelObjController::kPosX, mVelocity[0], FLT_MAX);
  work->setTweenVelocity(QelObjController::kPosY, mVelocity[1], FLT_MAX);
  return true;
}
