// The planet map's works over a still map scene, on the demo's map sprites:
// which touch becomes the selection when a planet or a hole overlaps
// another under the ship, circling held while the panel is open, the new
// mark of a planet never landed on and the late tunnel of row 10.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/flow/cGameManager.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cGmkWorkPlanet.h"
#include "game/scenes/cGmkWorkSorrim.h"
#include "game/scenes/cGmkWorkWarpHole.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/demo/QelDemoPlanetMap.h"

namespace {

using Map = cSceneStageSelect;

// The map scene without its life cycle: the works write into it and the
// test reads what they wrote.
struct StillMap : cSceneStageSelect {
  using cSceneStageSelect::cSceneStageSelect;
  // Yields for ever, so the scene stays alive and none of the map's own flow overwrites the fields
  // that the works and the tests write.
  bool sceneMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

// A medium planet whose actions the test changes by hand.
struct HandMedium : cGmkWorkMediumPlanet {
  using cGmkWorkMediumPlanet::cGmkWorkMediumPlanet;
  using cGmkWork::changeAction;
};

class PlanetMapWorks : public GameTest {
 protected:
  // The map code table and the sprite package are in place before a work is put, and the ship is
  // registered as the player because the touch tests look for it there. Every medium planet gets
  // its shown flag, so a test has to set only the flags it is about.
  void SetUp() override {
    GameTest::SetUp();
    setupMapCodeTable(false);
    addPackage("Planet_Select.osb", qeldemo::planetMapSprites());
    map = startScene<StillMap>();
    startStageScroll(qelscroll::basicMap(2, 2));
    ship = place(new cPlSpaceShip(0, 0, 0, 0), 4);
    ship->setPosition(200, 200, 0);
    getGameManager()->setPlayer(ship);
    for (int32_t i = 0; i < Map::kMediumPlanets; ++i) getGameManager()->setGameFlag(Map::kFlagShownBase + i, true);
    frames(2);
  }
  // The map code manager goes after the base teardown, the reverse of SetUp.
  void TearDown() override {
    GameTest::TearDown();
    QelMapCodeManager::destroy();
  }
  template <class W>
  W* put(W* work, float x, float y) {
    place(work, 6);
    work->setPosition(x, y, 0);
    // Planets also keep their placement, which a circling one uses as the centre of its circle. It
    // is set here, before the work's first frame, because the test moves the work after its
    // construction.
    if constexpr (std::is_base_of_v<cGmkWorkPlanetBase, W>) work->mPlacePos = QelVec3(x, y, 0);
    return work;
  }
  // One frame's selection, from nothing.
  uint8_t touched() {
    // The works write the selection when touched, so the old kind is cleared first; otherwise a
    // touch from an earlier frame would still be read. The selection index is not cleared and
    // means something only when the kind is set.
    map->mSelectKind = Map::kNothing;
    frames(1);
    return map->mSelectKind;
  }
  StillMap* map = nullptr;
  cPlSpaceShip* ship = nullptr;
};

TEST_F(PlanetMapWorks, AMediumPlanetWinsTheSelectionOverALargePlanetOrAHoleInEitherOrder) {
  struct Case {
    const char* what;
    bool mediumFirst;
    bool hole;
  };
  for (const Case c : {Case{"large, then medium", false, false}, Case{"medium, then large", true, false},
                       Case{"hole, then medium", false, true}, Case{"medium, then hole", true, true}}) {
    std::vector<cGmkWork::SPtr> works;
    // Builds the rival at the ship's own position. The medium planet stands 4 pixels to the side,
    // so both are touched and only the priority decides.
    auto other = [&]() -> cGmkWork* {
      if (c.hole) return put(new cGmkWorkWarpHoleBase(0, 0, 0x1, 0), 200, 200);
      return put(new cGmkWorkLargePlanet(0, 0, 0, 0), 200, 200);
    };
    if (!c.mediumFirst) works.push_back(other());
    works.push_back(put(new cGmkWorkMediumPlanet(0, 5, 0, 0), 204, 200));
    if (c.mediumFirst) works.push_back(other());
    frames(3);
    EXPECT_EQ(touched(), Map::kMediumPlanet) << c.what;
    EXPECT_EQ(map->mSelectIndex, 5) << c.what;
    // The works of this case must be gone before the next one, or they would go on writing the
    // selection at the same spot.
    for (auto& w : works) w->setKill(true);
    frames(2);
  }
  // Alone, the large planet and the hole each write themselves.
  cGmkWork::SPtr large = put(new cGmkWorkLargePlanet(0, 1, 0, 0), 200, 200);
  frames(3);
  EXPECT_EQ(touched(), Map::kLargePlanet);
  EXPECT_EQ(map->mSelectIndex, 1);
  // The large planet is removed first, so that the hole is alone under the ship.
  large->setKill(true);
  // The hexadecimal digits of 0x108 are taken as they are written: the destination is 108, not the
  // 264 that the number is worth.
  cGmkWork::SPtr hole = put(new cGmkWorkWarpHoleBase(0, 8, 0x108, 0), 200, 200);
  frames(3);
  EXPECT_EQ(touched(), Map::kWarpHole);
  EXPECT_EQ(map->mSelectWarpIndex, 8);
  EXPECT_EQ(map->mWarpDestination.toInt64(), 108) << "the destination's digits read as decimal";
}

TEST_F(PlanetMapWorks, ACirclingPlanetHoldsItsAngleWhileThePanelIsOpenAndGoesOnFromIt) {
  auto* p = put(new cGmkWorkMediumPlanet(0, 2, cGmkWorkMediumPlanet::kCircling, 0), 100, 100);
  frames(3);
  // The angle is taken after three frames, once the circling is under way, so the start-up does
  // not count in the difference below.
  const float a0 = p->mAngle;
  frames(10);
  EXPECT_NEAR(p->mAngle, a0 - 40.0f, 1e-3) << "4 degrees a frame";
  map->mInfoOpen = true;
  const float held = p->mAngle;
  const QelVec3 at = p->mObjController.mPosition;
  frames(10);
  EXPECT_EQ(p->mAngle, held);
  EXPECT_EQ(p->mObjController.mPosition.x, at.x);
  map->mInfoOpen = false;
  frames(5);
  // Five frames at 4 degrees make 20, counted from the held angle: the ten frames with the panel
  // open are not caught up.
  EXPECT_NEAR(p->mAngle, held - 20.0f, 1e-3);
  const float rad = p->mAngle * 3.14159265f / 180.0f;
  // The circle has a radius of 100 round x = 100, the place given to put.
  EXPECT_NEAR(p->mObjController.mPosition.x, 100 + 100 * std::cos(rad), 1e-2) << "on its circle round the placement";
}

TEST_F(PlanetMapWorks, APlanetShownButNeverLandedOnWearsItsNewMark) {
  // The fixture has set the shown flags, so the landed flag is what tells these two planets apart.
  getGameManager()->setGameFlag(Map::kFlagLandedBase + 11, false);
  getGameManager()->setGameFlag(Map::kFlagLandedBase + 12, true);
  auto* fresh = put(new cGmkWorkMediumPlanet(0, 11, 0, 0), 300, 300);
  auto* landed = put(new cGmkWorkMediumPlanet(0, 12, 0, 0), 360, 300);
  frames(3);
  EXPECT_EQ(fresh->mBodySeq.get()->trackHash(), hashName("D_1_Planet_New"));
  EXPECT_EQ(landed->mBodySeq.get()->trackHash(), hashName("D_2_Planet"));
  EXPECT_EQ(fresh->mBodySeq.get()->mParams.mVisible, 1);
}

TEST_F(PlanetMapWorks, TheLateTunnelShowsOnceItsFlagIsSetAndIndexesPastTheTablesShowNothing) {
  getGameManager()->setGameFlag(cGmkWorkWarpHoleBase::kLateFlag, false);
  auto* late = put(new cGmkWorkWarpHoleBase(0, cGmkWorkWarpHoleBase::kLateRow, 0, 0), 300, 300);
  // The two refused works stand right under the ship, so a touch would register if they were
  // valid. The late tunnel stands away from it and cannot disturb that check.
  auto* stray = put(new cGmkWorkWarpHoleBase(0, 14, 0, 0), 200, 200);
  auto* large = put(new cGmkWorkLargePlanet(0, 8, 0, 0), 200, 200);
  frames(3);
  EXPECT_EQ(late->mTunnelSeq.get()->mParams.mVisible, 0);
  // While its flag is clear the tunnel stays in its appearance action and does not die, so it can
  // still show when the flag is set later.
  EXPECT_EQ(late->mActionHash, hashName("coAppearance"));
  EXPECT_FALSE(stray->mValid);
  EXPECT_FALSE(large->mValid);
  EXPECT_EQ(touched(), Map::kNothing) << "refused rows are never touched";
  getGameManager()->setGameFlag(cGmkWorkWarpHoleBase::kLateFlag, true);
  frames(2);
  EXPECT_EQ(late->mTunnelSeq.get()->mParams.mVisible, 1);
  EXPECT_TRUE(late->mHoleFlags & cGmkWorkWarpHoleBase::kTunnelShown);
  EXPECT_EQ(late->mActionHash, hashName("coActionWait"));
}

TEST_F(PlanetMapWorks, TheShipOverTestsAndTheActionsTheMapNeverStarts) {
  // The plain test: within 16 pixels on both axes, and it selects a large planet.
  auto* medium = put(new HandMedium(0, 11, cGmkWorkMediumPlanet::kCircling, 0), 200, 200);
  auto* large = put(new cGmkWorkLargePlanet(0, 2, 0, 0), 300, 300);
  frames(3);
  // The large planet is tested against two rectangles given by centre and size. The offset (50,
  // 27) is 27 and 11 from the second centre, inside its half size of 28 by 12. The offset (64, 5)
  // lies exactly on the right edge of the first, which counts as outside, and is 41 from the
  // second centre.
  struct Case {
    cGmkWorkPlanetBase* planet;
    float dx, dy;  // the ship from the planet
    bool over;
  };
  // Planet C's rectangles: (0, -8) 128 by 32 and (23, 16) 56 by 24.
  for (const Case c : {Case{medium, 15, -15, true}, Case{medium, 17, 0, false}, Case{large, 23 + 27, 16 + 11, true},
                       Case{large, 60, -8, true}, Case{large, 64, 5, false}}) {
    QelVec3 at;
    // The medium planet circles and has left its placement by now, so the ship is set from its
    // present position.
    c.planet->getPosition(at);
    ship->setPosition(at.x + c.dx, at.y + c.dy, 0);
    // The selection is written by isShipOver itself, so it is cleared before the call. A miss must
    // leave it at nothing, and a hit gives the large kind even for the medium planet.
    map->mSelectKind = Map::kNothing;
    EXPECT_EQ(c.planet->isShipOver(), c.over) << c.dx << "," << c.dy;
    EXPECT_EQ(c.planet->mShipOver, c.over);
    EXPECT_EQ(map->mSelectKind, c.over ? Map::kLargePlanet : Map::kNothing) << c.dx << "," << c.dy;
  }
  ship->setPosition(200, 200, 0);
  // Without a player the test must answer false and not fail. The ship is registered again for the
  // steps that follow.
  getGameManager()->setPlayer(nullptr);
  EXPECT_FALSE(medium->isShipOver()) << "no player";
  getGameManager()->setPlayer(ship);

  // The plain idle action: the cursor follows mShipOver, the frame the panel
  // while the ship is over, and the planet goes on circling.
  medium->changeAction(&cGmkWorkMediumPlanet::coActionWaitNormal, "coActionWaitNormal");
  frames(2);
  QelObjSeq* cursor = medium->mCursorSeq.get();
  QelObjSeq* frame = medium->mSelectSeq.get();
  const float angle = medium->mAngle;
  // Set by hand: this action reads the flag and does not work it out, so the ship's real position
  // does not matter here.
  medium->mShipOver = true;
  frames(1);
  EXPECT_EQ(cursor->mParams.mVisible, 1);
  // The cursor needs just the ship over the planet; the frame needs the open panel as well.
  EXPECT_EQ(frame->mParams.mVisible, 0) << "the panel is shut";
  EXPECT_LT(medium->mAngle, angle) << "its move action runs";
  map->mInfoOpen = true;
  frames(1);
  EXPECT_EQ(frame->mParams.mVisible, 1);
  map->mInfoOpen = false;
  medium->mShipOver = false;
  frames(1);
  EXPECT_EQ(cursor->mParams.mVisible, 0);
  EXPECT_EQ(frame->mParams.mVisible, 0);
  // Stopping the action with the frame up hides it.
  map->mInfoOpen = medium->mShipOver = true;
  frames(1);
  // The frame has to be up here, or the check after the change of action would pass without
  // proving anything.
  ASSERT_EQ(frame->mParams.mVisible, 1);
  // The new action does not touch the frame. Hiding it is part of how the idle action ends, even
  // when it is cut off from outside.
  medium->changeAction(&cGmkWorkMediumPlanet::coNoData, "coNoData");
  frames(1);
  EXPECT_EQ(frame->mParams.mVisible, 0);
  map->mInfoOpen = false;
  // The appearance played out, then the new mark.
  EXPECT_EQ(medium->mBodySeq.get()->trackHash(), hashName("D_1_Planet_New_In"));
  // Enough frames for the appearance track to run out. The change to the lasting mark comes
  // although coNoData is now the action.
  frames(70);
  EXPECT_EQ(medium->mBodySeq.get()->trackHash(), hashName("D_1_Planet_New"));
}

TEST_F(PlanetMapWorks, TheSorrimShipFliesInLevelWithTheShipItsLinesBelowIt) {
  // The ship's height of 260 differs from the 0 that the work is put at, so the height checked
  // below can only come from the ship.
  ship->setPosition(1600, 260, 0);
  cGmkWorkSorrim::SPtr sorrim = put(new cGmkWorkSorrim(0, 0, 0, 0), 0, 0);
  frames(2);
  QelVec3 at;
  sorrim->getPosition(at);
  // The range runs from about kStartX down to 7.3 pixels before it, which allows for none, one or
  // two steps of 3.6 in the two frames.
  EXPECT_NEAR(at.x, cGmkWorkSorrim::kStartX - 3.6f, 3.7f) << "from the start x";
  EXPECT_EQ(at.y, 260.0f) << "level with the ship";
  // Value 13 of the matrix is the vertical translation, so each line hangs at its own fixed offset
  // from the ship.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(sorrim->mLineSeqs[i].get()->mParams.mLocalMatrix.values()[13], cGmkWorkSorrim::kLineOffsets[i]) << i;
  const float x0 = at.x;
  frames(1);
  sorrim->getPosition(at);
  EXPECT_NEAR(x0 - at.x, 3.6f, 1e-3) << "3.6 pixels a frame";
}

TEST_F(PlanetMapWorks, TheSorrimShipGoesWithFlag33AndStartsAtTheOriginsHeightWithoutAPlayer) {
  getGameManager()->setGameFlag(cGmkWorkSorrim::kGoneFlag, true);
  cGmkWorkSorrim::SPtr gone = put(new cGmkWorkSorrim(0, 0, 0, 0), 0, 0);
  frames(2);
  // The shared pointer keeps the killed work readable.
  EXPECT_TRUE(gone->isKill()) << "gone the frame after its creation";
  getGameManager()->setGameFlag(cGmkWorkSorrim::kGoneFlag, false);
  getGameManager()->setPlayer(nullptr);
  cGmkWorkSorrim::SPtr alone = put(new cGmkWorkSorrim(0, 0, 0, 0), 500, 500);
  frames(1);
  QelVec3 at;
  alone->getPosition(at);
  EXPECT_NEAR(at.x, cGmkWorkSorrim::kStartX, 8.0f);
  // Neither the placement's 500 nor the absent ship gives the height: it falls back to 0.
  EXPECT_EQ(at.y, 0.0f);
  getGameManager()->setPlayer(ship);
}

// A room of 30 x 20 tiles walled all round: the planets drift inside it.
class PlanetMapDrift : public PlanetMapWorks {
 protected:
  // Repeats the setup in place of calling the parent's, because the scroll has to start on the
  // walled map. No ship is made here: ship stays null and no player is set, so tests of this
  // fixture must not use it.
  void SetUp() override {
    GameTest::SetUp();
    setupMapCodeTable(false);
    addPackage("Planet_Select.osb", qeldemo::planetMapSprites());
    map = startScene<StillMap>();
    // Each row is 30 characters, a wall, 28 free tiles and a wall; the first and last rows are
    // then made solid.
    std::vector<std::string> rows(20, "#" + std::string(28, '.') + "#");
    rows.front() = rows.back() = std::string(30, '#');
    startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}}));
    for (int32_t i = 0; i < Map::kMediumPlanets; ++i) getGameManager()->setGameFlag(Map::kFlagShownBase + i, true);
    frames(2);
  }
};

TEST_F(PlanetMapDrift, ADriftReversesOnlyTheAxisOfTheWallItMeets) {
  // Near the right wall, far from the top one.
  auto* p = put(new cGmkWorkMediumPlanet(0, 7, cGmkWorkMediumPlanet::kDrifting, 0), 420, 120);
  frames(2);
  auto* control = cGmkWorkPlanetMoveControl::dtiCast(p->getMoveControl());
  ASSERT_NE(control, nullptr);
  // Stays at -1 if no wall is met within 60 frames. The loop stops at the first change of either
  // component, before a second wall could turn the other axis and hide which one reversed.
  int turn = -1;
  for (int i = 0; i < 60 && turn < 0; ++i) {
    frames(1);
    if (control->mVelocity[0] != 4.0f || control->mVelocity[1] != 4.0f) turn = i;
  }
  ASSERT_GE(turn, 0) << "the right wall turned the drift";
  EXPECT_EQ(control->mVelocity[0], -4.0f);
  EXPECT_EQ(control->mVelocity[1], 4.0f) << "the free axis goes on";
  // Held while the panel is open: no motion.
  map->mInfoOpen = true;
  // Two frames let the hold take effect before the position is noted, so the five frames after it
  // must show no movement at all.
  frames(2);
  const QelVec3 at = p->mObjController.mPosition;
  frames(5);
  EXPECT_EQ(p->mObjController.mPosition.x, at.x);
  EXPECT_EQ(p->mObjController.mPosition.y, at.y);
  map->mInfoOpen = false;
}

}  // namespace
