// Pick-up items as the player meets them: spawned from a drop request or
// placed by set data, waiting touchable, taken once with their type's sound,
// recorded in game flags (after their message where they have one), timed
// out with a blink, held back inside solid tiles and as a boss's drop.
#include <gtest/gtest.h>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cEventNotices.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/gimmicks/ItemFixture.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

using itemtest::kSideArea;
using itemtest::kTopArea;

// Only position, type and kind are filled in. Timer and path keep the request's defaults, so a
// test that needs them sets them itself.
ItemDropRequest drop(int32_t type, int32_t kind = 0) {
  ItemDropRequest r;
  r.mPosition = QelVec3(60, 30, 0);
  r.mType = type;
  r.mKind = kind;
  return r;
}

TEST_F(ItemTest, ASpawnedItemHangsInGroupTenShowingItsKindsTrack) {
  cItmWork00* item = cItmWork00::spawn(drop(8, 2));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getParent(), mScene->context().layerTask(10));
  EXPECT_EQ(item->getType(), 7u);
  EXPECT_EQ(item->mObjController.mPosition, QelVec3(60, 30, 0)) << "no 2-pixel lift for a drop";
  ASSERT_NE(item->mSeq.get(), nullptr);
  EXPECT_EQ(item->mSeq.get()->trackHash(), hashName("LifeUp"));
  EXPECT_EQ(item->mSeq.get()->layer(), 22) << "play mode 0";
  // The item needs some frames to reach actionWait, where it can be touched; the same frames would
  // show a fall if gravity acted on it.
  frames(3);
  EXPECT_EQ(item->mActionHash, hashName("actionWait"));
  EXPECT_NE(item->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(item->mObjController.mPosition, QelVec3(60, 30, 0)) << "no gravity";
}

TEST_F(ItemTest, RequestsThatMayNotDropCreateNothing) {
  EXPECT_EQ(cItmWork00::spawn(drop(45)), nullptr);
  EXPECT_EQ(cItmWork00::spawn(drop(255)), nullptr);
  EXPECT_EQ(cItmWork00::spawn(drop(-1)), nullptr);
  // Keys are refused kind by kind: flag 251 blocks key 3, while key 2, whose flag is 250, still
  // spawns.
  game().setGameFlag(248 + 3, true);  // key 3 of type 10
  EXPECT_EQ(cItmWork00::spawn(drop(10, 3)), nullptr);
  EXPECT_NE(cItmWork00::spawn(drop(10, 2)), nullptr);
  game().setGameFlag(254, true);  // map 0 of type 9
  EXPECT_EQ(cItmWork00::spawn(drop(9, 0)), nullptr);
  // Capsules always drop.
  EXPECT_NE(cItmWork00::spawn(drop(0)), nullptr);
}

TEST_F(ItemTest, TheActorsDropServiceSpawnsTimedItems) {
  installItemSpawner();
  // The last argument asks for a timer, which starts at 1200 frames.
  cWork* w = spawnItemAt(QelVec3(10, 20, 0), 1, true);
  cItmWork00* item = cItmWork00::dtiCast(w);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->itemType(), 1);
  EXPECT_TRUE(item->hasTimer());
  EXPECT_EQ(item->remainingLife(), 1200.0f);
  EXPECT_EQ(spawnItemAt(QelVec3(), 255, true), nullptr) << "the no-item type";
}

TEST_F(ItemTest, TheStageChoosesTheTableAndThePackageOfItsPilot) {
  installItemSpawner();
  for (const int32_t pilot : {1, 7}) {
    std::vector<std::string> sprites, groups;
    // Besides filling the two lists, this call selects the item table for the pilot, which is why
    // current() is checked after it.
    cSceneStage::buildResourceList(kSideArea, pilot, 0, sprites, groups);
    const char* package = pilot == 7 ? "Item_Pl03.osb" : "Item.osb";
    EXPECT_NE(std::find(sprites.begin(), sprites.end(), package), sprites.end()) << pilot;
    EXPECT_EQ(cItem00Info::current(), pilot == 7 ? cItem00Info::guest() : cItem00Info::normal()) << pilot;
  }
}

TEST_F(ItemTest, TakingTwiceInOneFrameTakesOnceWithOneSound) {
  SoundItem* i = item(3);
  frames(2);
  // The -1 values show that take itself writes the type and the kind into the array.
  int32_t out[2] = {-1, -1};
  EXPECT_TRUE(i->take(out));
  EXPECT_FALSE(i->take(out));
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(i->sounds, std::vector<uint32_t>{0xE2A2FC70u});
  // The weak link does not keep the item alive. Once held is cleared the test has no strong
  // reference left, so the link turns null when the item ends.
  QelTWeakPointer<cItmWork00> link = i;
  held.clear();
  frames(2);
  EXPECT_FALSE(link) << "a taken capsule ends";
}

TEST_F(ItemTest, EachTypeTakesWithItsSound) {
  struct Case {
    int32_t type;
    uint32_t sound;
  };
  // Several types share a sound, such as 0 with 4 and 8 with 43, so a change to one sound can
  // concern more than one type.
  for (const Case c : {Case{0, 0xE2A305CD}, Case{4, 0xE2A305CD}, Case{5, 0xE2A2FC70}, Case{7, 0x0B97A1ED},
                       Case{10, 0x0916D21E}, Case{11, 0x904CE330}, Case{40, 0x629E2A33}, Case{41, 0x4BA8BD57},
                       Case{42, 0xC02A5B69}, Case{44, 0x37E0FFE5}, Case{8, 0x23288313}, Case{43, 0x23288313}})
    EXPECT_EQ(cItmWork00::takeSound(c.type), c.sound) << "type " << c.type;
}

TEST_F(ItemTest, ATimedItemBlinksItsLast120FramesAndEndsWithoutCollecting) {
  SoundItem* i = item(8, 1);
  // 130 frames are 10 more than the blink's 120, so the ten frames run below end just where
  // blinking starts.
  i->startTimer(130.0f);
  QelTWeakPointer<cItmWork00> link = i;
  held.clear();
  // The timer runs from the first frame; the blink starts at 120 left.
  frames(10);
  EXPECT_TRUE(visible(i));
  std::vector<int> shown;
  for (int f = 0; f < 16; ++f) {
    frames(1);
    shown.push_back(visible(i) ? 1 : 0);
  }
  // The samples begin and end inside a visible phase: 2 shown, 4 hidden, 4 shown, 4 hidden and 2
  // shown make the 16 frames.
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1})) << "4-frame toggles";
  // 26 of the 130 frames have run, so about 104 remain and the limit of 200 leaves room.
  ASSERT_TRUE(mEngine->runUntil([&] { return !link; }, 200, "expired"));
  // Life-up flags start at 327, and this item is kind 1.
  EXPECT_FALSE(flag(327 + 1)) << "an expired life-up records nothing";
  EXPECT_FALSE(cHudMessageWindow::isOpen()) << "and shows no text";
}

TEST_F(ItemTest, AnItemInsideASolidTileIsUntouchableUntilTheTileBreaks) {
  // Row 0 is solid at columns 0 to 9: the item at (100, 8) lies inside.
  QelScroll* scroll = startStageScroll(qelscroll::terrainMap({"SSSSSSSSSS"}, {{'S', 16}}));
  SoundItem* i = item(0, 0, 0, {100, 8, 0});
  EXPECT_TRUE(i->isInSolid());
  frames(5);
  EXPECT_EQ(i->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_NE(i->mActionHash, hashName("actionWait"));
  // Tiles are 16 pixels wide, so x 100 lies in column 6 (96 to 111) and y 8 in row 0. Clearing
  // that one tile is enough, though its neighbours stay solid.
  scroll->setTile(0, 6, 0, 0);
  ASSERT_EQ(scroll->getMapCode(QelVec3(100, 8, 0)), 0u) << "the tile is broken";
  frames(2);
  EXPECT_EQ(i->mActionHash, hashName("actionWait"));
  EXPECT_NE(i->mHitFlags & cHitWork::kHitEnable, 0u);
  // Placed outside the solid row it was never held.
  EXPECT_FALSE(item(0, 0, 0, {100, 40, 0})->isInSolid());
}

TEST_F(ItemTest, ABossDropWaitsForTheReleaseAndTakingItTellsTheDemo) {
  // The third argument, 0x10, marks the item as a boss's drop. Such an item stays untouchable
  // until the demo's flag bit 10 is set, and reports being taken through bit 13.
  SoundItem* i = item(0, 0, 0x10);
  EvCmdSeq::cDemo* demo = game().getDemo();
  ASSERT_NE(demo, nullptr);
  // Five frames are more than an ordinary item needs to become touchable, so the disabled hit flag
  // is due to the missing release.
  frames(5);
  EXPECT_EQ(i->mHitFlags & cHitWork::kHitEnable, 0u);
  demo->setFlagBit(10, true);
  frames(2);
  EXPECT_NE(i->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_FALSE(demo->checkFlagBit(13));
  i->take();
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(13)) << "bit 0x2000";
}

TEST_F(ItemTest, AMessageItemRecordsItsFlagOnlyOnceItsWindowHasClosed) {
  SoundItem* i = item(10, 2);
  QelTWeakPointer<cItmWork00> link = i;
  // From here the scene's tree alone keeps the item, so the raw pointer i may be used only until
  // the item ends; after that the test asks the link.
  held.clear();
  frames(2);
  i->take();
  frames(3);
  EXPECT_TRUE(cHudMessageWindow::isOpen());
  EXPECT_EQ(i->mActionHash, hashName("actionMessageWindow"));
  // Flag 250 is key kind 2 (248 + 2). It must still be clear while the window is open, as the
  // record is made only after closing.
  EXPECT_FALSE(flag(250));
  EXPECT_TRUE(link) << "the item stays while the window is open";
  // While its message is open the item has its class name entered in the game's multilayer flags.
  // The entry has to go when the item ends, which the last check confirms.
  const auto& names = game().mMultilayerFlag.flags();
  EXPECT_NE(std::find(names.begin(), names.end(), hashName("cItmWork00")), names.end());
  closeMessageWindow();
  ASSERT_TRUE(mEngine->runUntil([&] { return !link; }, 10, "item ended"));
  EXPECT_TRUE(flag(250));
  EXPECT_TRUE(game().mMultilayerFlag.flags().empty());
}

TEST_F(ItemTest, SetPlacementLiftsItemsTwoPixelsInSideViewOnly) {
  QelSetLayer* layer = startSetLayer({"main", {0x70000}, {qelsetdata::Entry{0x70000, 50, 40, 0, 1, 0, 0, 0}}});
  ASSERT_NE(layer, nullptr);
  frames(2);
  cItmWork00* placed = cItmWork00::dtiCast(onlyWork(layer));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->itemType(), 1);
  // The set data gives y 40 and the item stands at 38; the top-view item below keeps its 40.
  EXPECT_EQ(placed->mObjController.mPosition, QelVec3(50, 38, 0));
  EXPECT_EQ(placed->mSeq.get()->trackHash(), hashName("Life_L"));
  // A top-view map keeps the set position; the guest's kind makes the
  // guest item, which still asks the current table.
  game().mAreaCode = kTopArea;
  // This item is made directly and not by a set layer, so the local smart pointer holds it for the
  // checks.
  cItmWork00::SPtr top(cItmWork00::dtiCast(cItmWork00::createGuestFromSet(QelVec3(50, 40, 0), 0x70001, 2, 0, 0, 0, 0)));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->mObjController.mPosition, QelVec3(50, 40, 0));
  // Table and package are chosen separately: the item uses the normal table, which is current, but
  // draws from the guest's package.
  EXPECT_EQ(top->mInfo.get(), cItem00Info::normal());
  EXPECT_EQ(top->getPilotSet(), 2);
  EXPECT_EQ(top->mWorkDef, 1u);
  EXPECT_EQ(top->mSeq.get()->resource()->name(), "Item_Pl03.osb");
}

// Stands in for the enemy-shot family's path move: active for 10 updates.
struct RecordingPath : cBaseWorkMoveControl {
  // The tenth update brings left to 0 and returns false, and isActive is false from then on.
  bool update(cWork*) override { return --left > 0; }
  bool isActive(cWork*) override { return left > 0; }
  int left = 10;
  // The factory is a plain function pointer and can carry no state, so the request it was given is
  // kept in a static for the test to read.
  static inline ItemDropRequest seen;
  static cBaseWorkMoveControl* make(cItmWork00&, const ItemDropRequest& r) {
    seen = r;
    return new RecordingPath;
  }
};

TEST_F(ItemTest, AnItemOnAPathBlinksOutAfterItWithoutATimerOfItsOwn) {
  // The factory is shared by all items, so the one replaced here is kept and put back at the end
  // of the test.
  const auto previous = cItmWork00::setPathMoveFactory(&RecordingPath::make);
  ItemDropRequest r = drop(2);
  r.mPathMove = 1;
  r.mPathSpeed = 3.0f;
  r.mPathAngle = 45.0f;
  r.mPathWord = 7;
  // The smart pointer keeps the item readable after it has expired; without it isExpired could be
  // called on a destroyed object.
  cItmWork00::SPtr item(cItmWork00::spawn(r));
  ASSERT_TRUE(item);
  EXPECT_EQ(RecordingPath::seen.mPathSpeed, 3.0f);
  EXPECT_EQ(RecordingPath::seen.mPathWord, 7);
  ASSERT_NE(item->getMoveControl(), nullptr);
  // Twelve frames cover the path's ten updates. The item then has its 120 blinking frames left,
  // which the limit of 130 below allows for.
  frames(12);
  EXPECT_FALSE(item->isExpired()) << "the path has just ended";
  EXPECT_TRUE(mEngine->runUntil([&] { return item->isExpired(); }, 130, "expired"));
  // With a timer of its own the path's end changes nothing.
  r.mTimer = 1;
  r.mLife = 300.0f;
  cItmWork00::SPtr timed(cItmWork00::spawn(r));
  // 140 frames are longer than path and blink together (about 130) but shorter than the item's own
  // 300, so expiry here would mean the path's end had overridden the timer.
  frames(140);
  EXPECT_FALSE(timed->isExpired());
  cItmWork00::setPathMoveFactory(previous);
}

TEST_F(ItemTest, WithoutASceneContextNothingSpawns) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* was = scenes->current();
  // The current context is global, so it is put back before the second spawn. That spawn succeeds
  // with the same request, which shows that the missing context caused the null.
  scenes->setCurrent(nullptr);
  EXPECT_EQ(cItmWork00::spawn(drop(0)), nullptr) << "no tree would run it";
  scenes->setCurrent(was);
  EXPECT_NE(cItmWork00::spawn(drop(0)), nullptr);
}

}  // namespace
