// The demo's item and gimmick packages against the classes that play them:
// every track the item tables or the gimmicks ask for exists, and a player
// walking into a dropped item from the demo's "Item.osb" takes it through
// the hit engine and recovers.
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cPlWork.h"
#include "game/gimmicks/cItem00Info.h"
#include "game/gimmicks/cItmWork00.h"
#include "tests/game/support/AreaSetData.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoGimmicks.h"
#include "tools/demo/QelDemoStage.h"
#include "game/gimmicks/cGmkWork01.h"
#include "game/gimmicks/cGmkWork04.h"
#include "game/gimmicks/cGmkWork17.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

// Checks the demo's packages at three levels: as data, as works placed by a set layer, and in play
// with a test player. The data tests turn a package's track names into hashes with trackHashes()
// and look up the tracks that the item tables and gimmicks use. The set layer test waits for the
// layer to load, then counts and inspects the works in its slots. The touch tests put a player on
// an item or a gate switch and wait for the effect in the game record or flags.
std::set<uint32_t> trackHashes(const qelosbwriter::Package& p) {
  std::set<uint32_t> out;
  for (const qelosbwriter::Track& t : p.tracks) out.insert(hashName(t.name.c_str()));
  return out;
}

TEST(DemoGimmickData, EveryTrackTheItemsAndGimmicksPlayExists) {
  const std::set<uint32_t> items = trackHashes(qeldemo::itemPackage(false));
  const std::set<uint32_t> guest = trackHashes(qeldemo::itemPackage(true));
  // Each type is looked up under two area codes, since getRecord() takes the area as well and both
  // records must name a track that exists. The records hold hashes, which is why the packages'
  // names are hashed too.
  for (int32_t type = 0; type < cItem00Info::kTypeCount; ++type)
    for (const uint32_t area : {0x1000002u, 0x1010003u}) {
      EXPECT_TRUE(items.count(cItem00Info::normal()->getRecord(type, area)->mTrack)) << "type " << type;
      EXPECT_TRUE(guest.count(cItem00Info::guest()->getRecord(type, area)->mTrack)) << "guest type " << type;
    }
  // These two types are checked in the guest table alone, with area 0.
  for (int32_t type : {45, 46}) EXPECT_TRUE(guest.count(cItem00Info::guest()->getRecord(type, 0)->mTrack)) << type;
  struct Expected {
    qelosbwriter::Package package;
    std::vector<const char*> tracks;
  };
  // Track names are spelled out here because these gimmicks have no table to read them from in
  // this test. A track renamed in a package fails with the missing name as the message.
  const Expected expected[] = {
      {qeldemo::switchLadderPackage(), {"Wait_Off", "Wait_On", "Off_On", "Hashigo01"}},
      {qeldemo::gatePackage(),
       {"Switch_H_wait0", "Switch_V_wait0", "Switch_H_wait1", "Switch_V_wait1", "Switch_H_push", "Switch_V_push",
        "TypeGreen_H_wait", "TypeGreen_V_wait", "TypeGreen_H_in", "TypeGreen_V_in", "TypeGreen_H_out",
        "TypeGreen_V_out", "TypeBlue_H_wait", "TypeBlue_V_wait", "TypeBlue_H_in", "TypeBlue_V_in",
        "TypeBlue104_V_wait", "TypeBlue104_V_in", "TypeRed_H_wait"}},
      {qeldemo::countedDoorPackage(),
       {"Door_N_wait0", "Door_N_open", "Door_S_wait0", "Door_S_open", "Door_W_wait0", "Door_W_open", "Door_E_wait0",
        "Door_E_open"}},
  };
  for (const Expected& e : expected) {
    const std::set<uint32_t> have = trackHashes(e.package);
    for (const char* t : e.tracks) EXPECT_TRUE(have.count(hashName(t))) << t;
  }
}

TEST(DemoGimmickData, SharedFilesKeepTheCockpitsTracks) {
  struct Case {
    const char* file;
    const char* cockpitTrack;
    const char* gimmickTrack;
  };
  // Each file carries tracks for two users, the cockpit and a gimmick, under one package name. A
  // package rebuilt for one of them must keep the other's track, and both share a single texture.
  for (const Case c : {Case{"Item_Pl03.osb", "SilkPike_Sub", "SilkPike"}, Case{"Set05_01.osb", "7", "Door_E_open"}})
    for (const auto& [name, package] : qeldemo::gimmickPackages()) {
      if (name != c.file) continue;
      const std::set<uint32_t> have = trackHashes(package);
      EXPECT_TRUE(have.count(hashName(c.cockpitTrack))) << c.file;
      EXPECT_TRUE(have.count(hashName(c.gimmickTrack))) << c.file;
      EXPECT_EQ(package.textures.size(), 1u) << c.file;
    }
}

// The first stage's set layer places the items and gimmicks of the demo.
class DemoStageSet : public GmkTest {};

TEST_F(DemoStageSet, TheFirstStagePlacesItsItemsSwitchesLadderAndGates) {
  for (const auto& [name, package] : qeldemo::gimmickPackages()) addPackage(name, package);
  game().mAreaCode = 0x1000002;
  // The kinds are registered and the area's set data is put in place before the layer is added, as
  // the layer makes its works from both.
  QelSSetEng::getInstance()->registerSetKinds();
  mScene->context().mAreaHolder = areaSetData(qeldemo::stageSets());
  QelSetLayer* layer = QelSSceneContext::getInstance()->addSetLayer(2000.0f, 4000.0f, "Layer1");
  ASSERT_NE(layer, nullptr);
  // The layer loads its kinds' packages first, a frame or more each.
  for (int i = 0; i < 120 && !layer->isReady(); ++i) frames(1);
  // Gives the new works a few frames to run, so that the items have reached actionWait and the
  // gates have found their mount when they are checked.
  frames(3);
  int items = 0, switches = 0, ladders = 0, gates = 0, pads = 0;
  for (const auto& [index, slot] : layer->slots()) {
    QelWorkBase* w = slot.work.get();
    if (cItmWork00* i = cItmWork00::dtiCast(w)) {
      ++items;
      EXPECT_EQ(i->mObjController.mPosition.y, 38.0f) << "lifted 2 in side view";
      EXPECT_EQ(i->mActionHash, hashName("actionWait")) << "type " << i->itemType();
    }
    // Counts the ladder's floor switch only. The gate switch is a cGmkWork04 and is counted under
    // gates, which is why two gates are expected with just one green gate in range.
    switches += cGmkWork01_Sw::dtiCast(w) != nullptr;
    if (cGmkWork17_02* pad = cGmkWork17_02::dtiCast(w)) {
      ++pads;
      EXPECT_EQ(pad->mObjController.mPosition, QelVec3(480, 32, 0)) << "on the ground of screen 1";
    }
    ladders += cGmkWork01_Ladder::dtiCast(w) != nullptr;
    if (cGmkWork04* g = cGmkWork04::dtiCast(w)) {
      ++gates;
      EXPECT_EQ(g->mMount, cGmkWork04::kFloor) << "variant " << g->variant();
    }
  }
  // With the camera at the start: the life-up at 1200 lies beyond the
  // items' range of 32 and the blue gate at 1500 beyond the gates' 1024:
  // the gate switch and the green gate at 1000 are placed.
  EXPECT_EQ(items, 2);
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(ladders, 1);
  EXPECT_EQ(gates, 2);
  EXPECT_EQ(pads, 1) << "pad 02 within its range of 512; pad 01 at 1224 beyond it";
}

class DemoItemTouch : public PlayerSceneTest {};

TEST_F(DemoItemTouch, APlayerWalkingIntoADroppedCapsuleTakesIt) {
  addPackage("Item.osb", qeldemo::itemPackage(false));
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  // Starts the gauge at 0 so that any recovery shows as a value above it.
  game->mGameRecord[cPlWork::kRecordSp] = 0;
  cTestPlayer* p = player(cTestPlayer::kPilot, QelVec3(100, 100, 0));
  frames(1);
  ItemDropRequest r;
  r.mType = 3;  // a large gauge capsule
  // Only 8 above the player's position, so the two meet without any key input.
  r.mPosition = QelVec3(100, 108, 0);
  r.mTimer = 1;
  // The life of 1200 is far above the limit of 10 given to runUntil() below, so the item cannot
  // run out before it is taken.
  r.mLife = 1200.0f;
  // The shared pointer keeps the item readable after it is taken, for the isKill() check at the
  // end.
  cItmWork00::SPtr item(cItmWork00::spawn(r));
  ASSERT_TRUE(item);
  ASSERT_TRUE(mEngine->runUntil([&] { return item->isCollected(); }, 10, "taken"));
  EXPECT_GT(game->mGameRecord[cPlWork::kRecordSp], 0) << "the capsule's recovery";
  frames(2);
  EXPECT_TRUE(item->isKill());
  (void)p;
}

TEST_F(DemoItemTouch, APlayerWalkingOntoTheDemosGateSwitchPressesIt) {
  setupMapCodeTable(false);
  for (const auto& [name, package] : qeldemo::gimmickPackages()) addPackage(name, package);
  // Rows are listed from the top down, so the row of F added last is row 0. With cells of 16
  // pixels its top is at y = 16, the height the player is put at later.
  std::vector<std::string> rows(15, std::string(26, '.'));
  rows.push_back(std::string(26, 'F'));
  startStageScroll(qelscroll::terrainMap(rows, {{'F', 16}}));
  cTestPlayer* p = player(cTestPlayer::kPilot, QelVec3(60, 100, 0));
  // The second argument picks the flag: 3 gives 712 + 3 = 715. The switch's position is 8 above
  // the floor's top, and it has three frames to settle on its floor mount.
  cGmkWork04::SPtr sw(place(new cGmkWork04(0, 3, 0, 0), 2));
  sw->setPosition(100, 24, 0);
  frames(3);
  ASSERT_EQ(sw->mMount, cGmkWork04::kFloor);
  // The player still stands at x = 60, 40 pixels short of the switch, so the flag must be clear.
  // This shows that the move below is what sets it.
  EXPECT_FALSE(getGameManager()->isGameFlag(712 + 3));
  // Puts the player straight onto the switch instead of walking there; the press then has to come
  // from the contact, as no key is sent.
  p->setControllerPosition(QelVec3(100, 16, 0));
  ASSERT_TRUE(mEngine->runUntil([&] { return getGameManager()->isGameFlag(712 + 3); }, 10, "pressed"));
  QelMapCodeManager::destroy();
}

}  // namespace
