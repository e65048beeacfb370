// The crack: command 7 plays it (the two columns it passes are rewritten
// row by row in step with its 272-pixel travel) or rewrites them at once;
// game flag 143 at its creation rewrites them at once by itself; its sound
// fades when the travel ends or is cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cWorkDTI.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/gimmicks/cGmkWork94_1.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tools/demo/QelDemoAreaFSide.h"
#include "tools/demo/QelDemoScriptedGimmicks.h"

namespace {

using GmkWork94_1::cCrack;

// Sends commands to a crack on a small map and reads the tiles back to see which rows it has
// rewritten. SoundCrack stands in for the crack's sound: it notes each label and keeps the player
// it hands out, so the tests can look for the fade. GmkCrackTest calls the crack directly and
// counts frames from the play's first one, with writtenCells() relying on a map that starts out
// empty. AreaFCrackTest instead builds the crack from the demo's set data and reaches it by name
// through the demo, so the set entry, the layer and the message path are covered as well.
struct SoundCrack : cCrack {
  SoundCrack() : cCrack(0, 0, 0, 0, 0) {}
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    labels.push_back(label);
    out = new QelSSoundEng::QelPlayer(128, 0);
    // The second reference keeps the player's flags readable even if the crack drops its own.
    played.push_back(out);
  }
  std::vector<uint32_t> labels;
  std::vector<SoundSPtr> played;
};

class GmkCrackTest : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    startMap({{0, {}}}, 0x1000, 32, 32);
    cameraAt(200, 200);
  }
  // The fixture takes ownership first, so the returned pointer stays valid after a kill. The place
  // is written to both the controller and mPlacedPos, as this crack does not come from a set, and
  // one frame is run before the test gets it.
  SoundCrack* crack(float x, float y) {
    SoundCrack* c = new SoundCrack;
    held.emplace_back(c);
    c->setControllerPosition(QelVec3(x, y, 0));
    c->mPlacedPos = QelVec3(x, y, 0);
    place(static_cast<cCrack*>(c), 2);
    step();
    return c;
  }
  // The tiles of columns 5 and 6 at the row.
  std::pair<uint16_t, uint16_t> pair(int32_t row, int32_t left = 5) const { return {tile(left, row), tile(left + 1, row)}; }
  // Counts the tiles that are not 0 on the whole 32 by 32 map, so a write to a wrong place shows
  // up as well as a missing one.
  int writtenCells() const {
    int n = 0;
    for (int32_t r = 0; r < 32; ++r)
      for (int32_t c = 0; c < 32; ++c) n += tile(c, r) != 0;
    return n;
  }
  static bool fading(const cWork::SoundSPtr& s) {
    // Both bits are required: a player that fades without stopping at the end, or the reverse,
    // does not count.
    return (s->flags() & (QelSSoundEng::QelPlayer::kStopAtFadeEnd | QelSSoundEng::QelPlayer::kFadingOut)) ==
           (QelSSoundEng::QelPlayer::kStopAtFadeEnd | QelSSoundEng::QelPlayer::kFadingOut);
  }
  std::vector<cWork::SPtr> held;
};

using Cells = std::pair<uint16_t, uint16_t>;
const Cells kCrackCells{cCrack::kLeftTile, cCrack::kRightTile};

// From y = 300 the crack travels 272 pixels to y = 28 and rewrites rows 18 down to 2, which is 17
// rows of two cells, 34 in all. Row r is written 3 + 6 * (18 - r) frames after the play's first
// frame: row 18 after 3, row 17 after 9, row 2 after 99.
TEST_F(GmkCrackTest, PlayingRewritesEachRowAsTheSpritePassesIt) {
  SoundCrack* c = crack(100, 300);
  EXPECT_FALSE(c->seq()->mParams.mVisible) << "hidden until told";
  EXPECT_EQ(c->seq()->trackHash(), hashName("Shell"));
  c->onEventCommand(cCrack::kCommandAction, 1, 0);
  step(1);  // the play's first frame
  EXPECT_TRUE(c->seq()->mParams.mVisible);
  EXPECT_EQ(c->labels, std::vector<uint32_t>{cCrack::kSound});
  step(2);
  EXPECT_EQ(writtenCells(), 0);
  step(1);
  EXPECT_EQ(pair(18), kCrackCells) << "row 18 three frames after the first";
  EXPECT_EQ(writtenCells(), 2);
  step(6);
  EXPECT_EQ(pair(17), kCrackCells);
  EXPECT_EQ(writtenCells(), 4);
  // This reaches frame 98 after the first, one before the last row is due.
  step(89);
  EXPECT_EQ(tile(5, 2), 0);
  step(1);
  EXPECT_EQ(pair(2), kCrackCells) << "the last row 99 frames after the first";
  EXPECT_EQ(writtenCells(), 34);
  // The last row is written before the travel ends, so the sound must still be playing here.
  EXPECT_FALSE(fading(c->played[0]));
  ASSERT_TRUE(mEngine->runUntil([&] { return !c->seq()->mParams.mVisible; }, 4, "hidden at the end of its travel"));
  EXPECT_NEAR(c->mObjController.mPosition.y, 28.0f, 0.001f);
  EXPECT_TRUE(fading(c->played[0]));
  EXPECT_FALSE(c->isKill()) << "it stays";
}

TEST_F(GmkCrackTest, TheOnlyArgumentsOfCommandSevenAreOneAndTwoAndCommandFourEndsIt) {
  SoundCrack* c = crack(100, 300);
  for (uint32_t argument : {0u, 3u}) {
    c->onEventCommand(cCrack::kCommandAction, argument, 0);
    // 120 frames outlast a whole play, so a late start would be caught too.
    step(120);
    EXPECT_EQ(writtenCells(), 0) << argument;
    EXPECT_TRUE(c->labels.empty()) << argument;
    EXPECT_FALSE(c->isKill()) << argument;
  }
  c->onEventCommand(cActWork::kCmdEnd, 1, 0);
  step(1);
  EXPECT_TRUE(c->isKill());
}

TEST_F(GmkCrackTest, AtXFourBothWritesOfARowHitColumnZeroAndTheRightTileStays) {
  SoundCrack* c = crack(4, 300);
  c->onEventCommand(cCrack::kCommandAction, 2, 0);
  step(1);
  // Each row's left tile is written first and the right one then lands on the same cell, which
  // leaves 17 written cells in place of 34.
  EXPECT_EQ(tile(0, 18), cCrack::kRightTile);
  EXPECT_EQ(tile(1, 18), 0);
  EXPECT_EQ(writtenCells(), 17);
}

TEST_F(GmkCrackTest, AWriteAtOnceCutsPlayShortAndFadesItsSound) {
  SoundCrack* c = crack(100, 300);
  c->onEventCommand(cCrack::kCommandAction, 1, 0);
  // This ends 19 frames after the play's first, past the rows due at 3, 9 and 15 and before the
  // one due at 21: three rows, six cells.
  step(20);
  EXPECT_EQ(writtenCells(), 6);
  c->onEventCommand(cCrack::kCommandAction, 2, 0);
  // Checked before the next step: the fade starts inside the command, while the rows are written
  // in the frame that follows.
  EXPECT_TRUE(fading(c->played[0])) << "the play's frame is gone";
  step(1);
  EXPECT_FALSE(c->seq()->mParams.mVisible);
  EXPECT_EQ(writtenCells(), 34) << "every row in one frame, those written included";
  // Long enough for the interrupted play to have finished, had it gone on; no second sound and no
  // further cell may appear.
  step(100);
  EXPECT_EQ(c->labels.size(), 1u);
  EXPECT_EQ(writtenCells(), 34);
}

TEST_F(GmkCrackTest, GameFlag143AtCreationRewritesEveryCellSilentlyInTheFirstFrame) {
  // The flag has to be set before crack(), which makes the crack and runs its first frame.
  game().setGameFlag(cCrack::kGameFlagApplied, true);
  SoundCrack* c = crack(100, 300);
  EXPECT_EQ(writtenCells(), 34);
  EXPECT_EQ(pair(18), kCrackCells);
  EXPECT_EQ(pair(2), kCrackCells);
  EXPECT_TRUE(c->labels.empty());
  EXPECT_FALSE(c->seq()->mParams.mVisible);
  game().setGameFlag(cCrack::kGameFlagApplied, false);
}

TEST_F(GmkCrackTest, TheSetAndTheRegistryBuildItWithoutItsIntegers) {
  // The entry carries 5 to 9 as its integers and the registry call below passes 1 to 4, yet the
  // creation arguments checked stay 0 on both ways.
  QelSetLayer* layer = startSetLayer({"main", {cCrack::kSetKind}, {qelsetdata::Entry{cCrack::kSetKind, 120, 200, 0, 5, 6, 7, 8, 9}}});
  ASSERT_NE(layer, nullptr);
  step(2);
  cCrack* placed = cCrack::dtiCast(onlyWork(layer));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->mPlacedPos, QelVec3(120, 200, 0));
  EXPECT_EQ(placed->mWorkDef, cCrack::kWorkDef);
  EXPECT_EQ(placed->mCreateArgs[0], 0);
  cWork::SPtr made(createWorkByName("GmkWork94_1::cCrack", 1, 2, 3, 4));
  ASSERT_NE(cCrack::dtiCast(made.get()), nullptr);
  EXPECT_EQ(made->mWorkDef, cCrack::kWorkDef);
  EXPECT_EQ(cCrack::dtiCast(made.get())->mCreateArgs[1], 0);
}

// The demo's area F side view: the crack its set places, made while the
// player stands on the floor before the east wall and commanded by its demo
// name as the area's script does, splits the wall's face from the crack's
// place to the floor; the wall stays rock.
class AreaFCrackTest : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    for (const auto& [name, package] : qeldemo::scriptedGimmickPackages()) addPackage(name, package);
    scroll = startStageScroll(qeldemo::areaFSideScroll());
    game().getDemo()->setScene(mScene.get());
    // The view's centre with the player on the floor by the trigger: the
    // camera keeps to the map's foot and its east end.
    cameraAt(qeldemo::kAreaFSideTriggerX, 120);
  }
  // A tile is solid when the scroll gives it a map code other than 0, whatever its picture, so the
  // rewritten tiles can be tested as rock.
  bool solid(int32_t column, int32_t row) const { return scroll->mapCodeOf(tile(column, row)) != 0; }
};

TEST_F(AreaFCrackTest, CommandSevenSplitsTheEastWallFromTheCrackToTheFloor) {
  const std::vector<qelsetdata::Set> sets = qeldemo::areaFSideSets();
  const auto& entries = sets[0].entries;
  const auto ofKind = [&](uint32_t kind) {
    // Finds the first entry of the kind, or end() when there is none, which is why each result is
    // checked before it is read.
    return std::find_if(entries.begin(), entries.end(), [kind](const qelsetdata::Entry& e) { return e.kind == kind; });
  };
  const auto placed = ofKind(cCrack::kSetKind);
  ASSERT_NE(placed, entries.end());
  const auto trigger = ofKind(0x6001D);
  ASSERT_NE(trigger, entries.end());
  EXPECT_EQ(trigger->param, qeldemo::kAreaFSideCrackEvent) << "the script's crack demo";
  const std::vector<qelsetdata::Marker> markers = qeldemo::areaFSideMarkers();
  const auto door =
      std::find_if(markers.begin(), markers.end(), [](const qelsetdata::Marker& m) { return m.name == "Dungeon0"; });
  ASSERT_NE(door, markers.end());
  EXPECT_LT(door->x, qeldemo::kAreaFSideWallColumn * 16.0f) << "the door stands before the wall";

  // Made from its entry by that view, on a layer with the margins of a
  // stage's first.
  QelSSetEng::getInstance()->registerSetKinds();
  // The layer gets the crack's entry alone, without the trigger, so that onlyWork() can pick it
  // out.
  mScene->context().mAreaHolder = areaSetData({{"Layer1", {cCrack::kSetKind}, {*placed}}});
  QelSetLayer* layer = QelSSceneContext::getInstance()->addSetLayer(2000.0f, -4000.0f, "Layer1");
  ASSERT_NE(layer, nullptr);
  step(2);
  // Held weakly, since the layer owns it: the second check after the 110 frames shows that it
  // outlived its play, and a plain pointer could not tell.
  QelTWeakPointer<cCrack> crack = cCrack::dtiCast(onlyWork(layer));
  ASSERT_TRUE(crack);
  // The crack's left column is the one behind the wall's face, so left - 2 below is the last
  // column before the wall.
  const int32_t left = int32_t(qeldemo::kAreaFSideWallColumn) + 1;
  EvCmdSeq::sendWorkMessage(game().getDemo(), hashName("GmkWork94_1"), cCrack::kCommandAction, 1, 0);
  step(110);
  ASSERT_TRUE(crack);
  EXPECT_FALSE(crack->seq()->mParams.mVisible) << "at the end of its travel";
  // Again 17 rows, here from row 16 down to row 0, the foot of the map.
  for (int32_t row = 0; row <= 16; ++row) {
    EXPECT_EQ(tile(left, row), cCrack::kLeftTile) << "row " << row;
    EXPECT_EQ(tile(left + 1, row), cCrack::kRightTile) << "row " << row;
    EXPECT_TRUE(solid(left, row) && solid(left + 1, row)) << "row " << row;
  }
  EXPECT_EQ(tile(left, 17), 1) << "the wall above the seam";
  EXPECT_FALSE(solid(left - 2, 1)) << "the way before the wall stays open";
}

}  // namespace
