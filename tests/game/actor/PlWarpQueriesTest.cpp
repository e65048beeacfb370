/*
 * Checks the functions that answer questions about warps from the state in cWarpInfo, without
 * running a frame. The first test has no game manager and pins the fallback answers. The fixture
 * takes the manager's warp table; its tests write slots, flags, the door byte and the object scale
 * by hand and read them back through the free functions. The two resets, the check for one guarded
 * door, the flags tied to the player kind and the run-time type test of stage scenes are covered
 * as well.
 */
#include <cstdint>
#include <vector>

#include "game/actor/cPlWarpController.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

// A plain TEST starts no game, so the queries meet a null manager. isWarpFlag20Clear then says
// false, though it says true for an empty table; getWarpScaleState is true in both situations.
TEST(PlWarpQueries, WithoutAGameManagerTheQueriesAnswerTheirDefaults) {
  ASSERT_EQ(getGameManager(), nullptr);
  EXPECT_FALSE(hasWarpSlot0());
  EXPECT_FALSE(isWarpBusy());
  EXPECT_FALSE(isWarpFlag2Set());
  EXPECT_FALSE(isWarpFlag20Clear());
  EXPECT_FALSE(isWarpSlot1Open());
  EXPECT_FALSE(isWarpSlot2Open());
  EXPECT_TRUE(getWarpScaleState());
  EXPECT_EQ(getWarpSlot0(), -1);
  EXPECT_EQ(getWarpSlot1(), -1);
  EXPECT_EQ(getWarpSlot2(), -1);
  EXPECT_EQ(getWarpSlot3(), -1);
  EXPECT_FALSE(isPlayerGroupFlag());
  EXPECT_FALSE(canStartWarp(nullptr));
  EXPECT_FALSE(cPlWarpController::isAtStartMarker(nullptr));
  cPlWarpController::checkWarpStart(nullptr);  // nothing to check, nothing written
}

TEST(PlWarpQueries, TheNineStartWarpAreasAndNoOthers) {
  // Only an exact match counts: 0x2000016 differs from the first entry by one digit and 0x8010028
  // from the last by its top byte, and both are refused.
  const uint32_t start[] = {0x2010016, 0x2010017, 0x301001b, 0x301001c, 0x401001e,
                            0x4010020, 0x5010021, 0x6010025, 0x7010028};
  for (uint32_t area : start) EXPECT_TRUE(cPlWarpController::isStartWarpMap(area)) << std::hex << area;
  // Neighbours of the list: the side view of the same area, the next area
  // number, the area whose marker is "Start1", and no area at all.
  const uint32_t other[] = {0x2000016, 0x2010018, 0x401001f, 0x600002a, 0x6010024, 0x8010028, 0};
  for (uint32_t area : other) EXPECT_FALSE(cPlWarpController::isStartWarpMap(area)) << std::hex << area;
}

class PlWarpTable : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    warp = game->mWarp.get();
  }
  cGameManager* game = nullptr;
  cWarpInfo* warp = nullptr;
};

TEST_F(PlWarpTable, QueriesReadTheSlotsFlagsDoorsAndWarpObject) {
  struct Case {
    const char* name;
    int32_t nearest[4];
    uint32_t flags;
    uint8_t doorsClosed;
    bool hasObject;
    float scale;
    // hasWarpSlot0, isWarpBusy, isWarpFlag2Set, isWarpFlag20Clear,
    // isWarpSlot1Open, isWarpSlot2Open, getWarpScaleState
    bool expect[7];
  };
  // Closed doors shut slots 1 and 2 but leave slot 0 answering. getWarpScaleState is false only in
  // the row "every slot": it takes a slot-2 door, doors not closed and an object whose scale is
  // exactly 1, so -1 and 1.0001 both give true. Of the flags, 0x4, 0x80 and 0x400 each make the
  // warp busy, while 0x22 and 0x48 do not.
  const std::vector<Case> cases = {
      {"empty table", {-1, -1, -1, -1}, 0, 0, false, 1.0f, {false, false, false, true, false, false, true}},
      {"every slot", {0, 3, 5, 7}, 0, 0, true, 1.0f, {true, false, false, true, true, true, false}},
      {"doors closed", {0, 3, 5, 7}, 0, 1, true, 1.0f, {true, false, false, true, false, false, true}},
      {"mirrored side door", {-1, -1, 2, -1}, 0, 0, true, -1.0f, {false, false, false, true, false, true, true}},
      {"side door, no object", {-1, -1, 2, -1}, 0, 0, false, 1.0f, {false, false, false, true, false, true, true}},
      {"scale near 1", {-1, -1, 2, -1}, 0, 0, true, 1.0001f, {false, false, false, true, false, true, true}},
      {"object without a side door", {-1, -1, -1, -1}, 0, 0, true, 1.0f, {false, false, false, true, false, false, true}},
      {"flag 0x2 and 0x20", {-1, -1, -1, -1}, 0x22, 0, false, 1.0f, {false, false, true, false, false, false, true}},
      {"slot-0 request", {-1, -1, -1, -1}, 0x4, 0, false, 1.0f, {false, true, false, true, false, false, true}},
      {"parked-vehicle request", {-1, -1, -1, -1}, 0x80, 0, false, 1.0f, {false, true, false, true, false, false, true}},
      {"base request", {-1, -1, -1, -1}, 0x400, 0, false, 1.0f, {false, true, false, true, false, false, true}},
      // 0x8 becomes the warp state's own step; with 0x40 it is no warp in progress.
      {"slot request and marked fight", {-1, -1, -1, -1}, 0x48, 0, false, 1.0f,
       {false, false, false, true, false, false, true}},
  };
  for (const Case& c : cases) {
    // The cases share one table. Slots, flags and the door byte are rewritten each time, but the
    // scale is set only when a case has an object, so the clearing has to come first.
    warp->clearNearest();
    for (int i = 0; i < 4; ++i) warp->mNearest[i] = c.nearest[i];
    warp->mFlags = c.flags;
    warp->mDoorsClosed = c.doorsClosed;
    if (c.hasObject) warp->setWarpObjectScale(c.scale);
    // The order must match Case::expect, as the two are compared by index; query 6 in a failure
    // message is getWarpScaleState.
    const bool got[7] = {hasWarpSlot0(),    isWarpBusy(),      isWarpFlag2Set(),   isWarpFlag20Clear(),
                         isWarpSlot1Open(), isWarpSlot2Open(), getWarpScaleState()};
    for (int q = 0; q < 7; ++q) EXPECT_EQ(got[q], c.expect[q]) << c.name << ", query " << q;
    // The getters return the raw slot: with the doors closed getWarpSlot1 still gives 3 while
    // isWarpSlot1Open says false.
    EXPECT_EQ(getWarpSlot0(), c.nearest[0]) << c.name;
    EXPECT_EQ(getWarpSlot1(), c.nearest[1]) << c.name;
    EXPECT_EQ(getWarpSlot2(), c.nearest[2]) << c.name;
    EXPECT_EQ(getWarpSlot3(), c.nearest[3]) << c.name;
  }
}

TEST_F(PlWarpTable, ResetsForgetTheNearestDoors) {
  for (int i = 0; i < 4; ++i) warp->mNearest[i] = i;
  warp->setWarpObjectScale(1.0f);
  warp->mFlags = cWarpInfo::kFlagMarked | cWarpInfo::kRequestDimension;
  warp->mDoorsClosed = 1;
  // Empties the slots and drops the object and the request bit, but keeps kFlagMarked and the door
  // byte. resetAll below clears those two as well.
  warp->resetForMap();
  EXPECT_EQ(getWarpSlot0(), -1);
  EXPECT_EQ(getWarpSlot3(), -1);
  EXPECT_EQ(warp->getWarpObjectScale(), nullptr);
  EXPECT_EQ(warp->mFlags, cWarpInfo::kFlagMarked);
  EXPECT_EQ(warp->mDoorsClosed, 1) << "an enemy rush outlives the map reset";
  warp->mNearest[1] = 4;
  warp->resetAll();
  EXPECT_EQ(getWarpSlot1(), -1);
  EXPECT_EQ(warp->mDoorsClosed, 0);
  EXPECT_EQ(warp->mFlags, 0u);
}

TEST_F(PlWarpTable, InnerDoorFourOfPlanetEightAndThePlayerGroupFlag) {
  // The planet is the top byte of the area code: 0x8010003 >> 24 is 8, while 0x18010003 >> 24 is
  // 24. Comparing only the low four bits of that byte would accept the second as well.
  warp->mNearest[cWarpInfo::kInner] = 4;
  EXPECT_TRUE(warp->isPlanet8InnerDoor4(0x8010003));
  EXPECT_TRUE(warp->isPlanet8InnerDoor4(0x8000000));
  EXPECT_FALSE(warp->isPlanet8InnerDoor4(0x7010003)) << "another planet";
  EXPECT_FALSE(warp->isPlanet8InnerDoor4(0x18010003)) << "only the whole top byte counts";
  warp->mNearest[cWarpInfo::kInner] = 3;
  EXPECT_FALSE(warp->isPlanet8InnerDoor4(0x8010003)) << "another door";
  warp->mNearest[cWarpInfo::kInner] = -1;
  warp->mNearest[cWarpInfo::kDungeon] = 4;
  EXPECT_FALSE(warp->isPlanet8InnerDoor4(0x8010003)) << "a Dungeon door 4";

  struct Case {
    int32_t kind;
    bool flag164, flag429, expect;
  };
  // Kinds 0, 2 and 3 go by flag 164, kinds 5 and 6 by flag 429. Flag 429 does not help kind 0, and
  // flag 164 does not help kind 8.
  const Case cases[] = {
      {0, true, false, true},  {2, true, false, true},  {3, true, false, true},  {5, false, true, false},
      {6, false, true, true},  {8, true, false, false}, {0, false, true, false},
  };
  for (const Case& c : cases) {
    game->setPlayerKind(c.kind);
    // Both flags are written in each pass, since they stay in the manager from one case to the
    // next.
    game->setGameFlag(164, c.flag164);
    game->setGameFlag(429, c.flag429);
    EXPECT_EQ(isPlayerGroupFlag(), c.expect) << "kind " << c.kind << " 164 " << c.flag164 << " 429 " << c.flag429;
  }
  // A kind byte past the table belongs to no group.
  game->mGameRecord[cGameManager::kRecPlayerKind] = 9;
  // With both flags set, only the kind itself can lead to false.
  game->setGameFlag(164, true);
  game->setGameFlag(429, true);
  EXPECT_FALSE(isPlayerGroupFlag());
}

// Has its own class record with cSceneStage as parent, so dtiCast has to climb one step to accept
// it.
class DerivedStage : public cSceneStage {
  QEL_DECLARE_SCENE_DTI(DerivedStage)
 public:
  DerivedStage(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cSceneStage(owner, window, params, previous) {}
};
QEL_DEFINE_SCENE_DTI(DerivedStage, cSceneStage)

TEST_F(PlWarpTable, StageSceneTypeTestWalksTheClassTree) {
  cScene::SPtr plain(new cScene(mManager.get(), nullptr, nullptr, nullptr));
  cScene::SPtr stage(new cSceneStage(mManager.get(), nullptr, nullptr, nullptr));
  cScene::SPtr derived(new DerivedStage(mManager.get(), nullptr, nullptr, nullptr));
  EXPECT_EQ(cSceneStage::dtiCast(stage.get()), stage.get());
  EXPECT_EQ(cSceneStage::dtiCast(derived.get()), derived.get());
  EXPECT_EQ(cSceneStage::dtiCast(plain.get()), nullptr);
  // An object that is no scene at all gives null, just as a null pointer does.
  EXPECT_EQ(cSceneStage::dtiCast(game), nullptr);
  EXPECT_EQ(cSceneStage::dtiCast(nullptr), nullptr);
  EXPECT_EQ(static_cast<cSceneStage*>(stage.get())->mWarpForbidden, 0) << "warps allowed from the start";
}

}  // namespace
