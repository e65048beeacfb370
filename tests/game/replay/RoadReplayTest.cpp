// The road through the demo game from a new game on: its legs played in
// order on one save, each booting the game and continuing the slot the leg
// before it saved. The first plays a new game through area A's first stage
// into its dungeon, whose door saves; the second continues that slot in the
// dungeon, beats the first boss with the main gun and walks back out of the
// door, which saves again; the third boards the tank and escapes from pad 01
// to the planet map, which saves; the fourth flies from there through warp
// hole 0 to planet B and lands, walks to the door of area B's top-view room
// and goes in; the fifth beats mid-boss B02 there and walks back out; the
// sixth meets the giant, fights it to its death through its four doors, reads
// its end scene's talks and goes back into the top-view room; the seventh
// comes back out, calls the tank onto pad 01 and takes off to the planet map;
// the eighth flies through warp hole 2 to planet C, reads its two talks on
// the ice and goes down the door Dungeon0 into mid-boss C01's hall; the
// ninth beats C01 there, reads the hall's talk and walks back up; the
// tenth walks east into the third boss's arena, reads its start talk,
// beats it with the rifle, reads its end talk, which unlocks warp hole 4,
// and walks back west and down the door Dungeon0 into the hall; the
// eleventh comes back up, calls the tank onto pad 01 and takes off to the
// planet map at planet C; the twelfth flies through warp hole 4 into
// region 5, lands on planet E, reads its arrival talk, takes the map of
// E-2 and takes off again; the thirteenth lands on planet E again, drives
// through the door into mid-boss E01's room, reads its start demo, beats it
// with the tank's gun, reads its end demo, which gives the spiral shot,
// drives back out of the room's door and west past the talk of the missing
// parts onto the pad, and takes off; the fourteenth lands on E-2, takes the
// map of A-3 and takes off, and A-3 comes out in region 1; the fifteenth
// flies through warp holes 5, 3 and 1 into region 1, lands on A-3, plants
// its first tree with the spiral drill and the gun, picks its fruit and
// takes off; the sixteenth lands there again, plants the second tree,
// picks its fruit and the placed one and takes off; the seventeenth flies
// back through warp holes 0, 2 and 4 to planet E, where the talk of the
// parts found gives the map of E-3, and takes off, and E-3 comes out; the
// eighteenth lands on E-3, reads the fourth boss's start talk, beats it with
// the tank's gun, reads its end talk, which unlocks warp hole 6, and takes
// off again; the nineteenth flies through warp holes 5 and 6 into region 6,
// lands on planet F, reads its arrival talk, takes the map of F-1 and takes
// off, and F-1 comes out; the twentieth lands there again, the pilot gets
// out, watches the crack split the east wall and goes in by the door
// Dungeon0 to area F's top view; the twenty-first walks up into the fifth
// boss's arena, reads its start talk, beats it with the main gun, reads its
// end talk, which unlocks the warp hole into region 7, walks back out to
// the tank she left off pad 01, drives it onto the pad and takes off; the
// twenty-second flies through warp hole 12 into region 7, reads its arrival
// talk, lands on planet G and takes off again; the twenty-third flies back
// through warp holes 13 and 7 to planet C, takes the key of warp hole 8 at
// the west end of its stage and takes off; the twenty-fourth flies through
// warp holes 3, 1 and 8 into region 4, whose ambush lands the tank on the
// guardian's stage, beats mid-boss D01 there with the tank's gun and reads
// its end talk, which hands over the map of G-1 and leads back to the
// planet map; the twenty-fifth flies through warp holes 9, 0, 2, 6 and 12
// back into region 7, lands on G-1, beats D01's rematch with the tank's
// gun, reads G-1's end talks, which count the map of G-2 found, and takes
// off again, and G-2 comes out; the twenty-sixth lands on G-2, takes the
// map of G-3, beats the rematches of the third and the fourth boss east
// of it with the tank's gun, drives back and takes off, and G-3 comes out; the twenty-seventh lands
// on G-3, beats mid-boss D02's second bout with the pilot's gun, reads
// G-3's end talks, which count the map of G-4 found, and walks out of the
// door, and G-4 comes out; the twenty-eighth lands on G-4, beats the sixth
// boss by landing hard on its floor from the girders over it and reads its
// end talks, and as the three story
// flags are missing the bad ending plays, saves and returns to the title;
// the twenty-ninth continues the slot the bad ending saved, flies through
// warp hole 13 to the second planet F, beats mid-boss F01 with the tank's
// gun, hears Pellit's word on the locked pass and takes off; the thirtieth
// lands on F-1 and takes her booster; the thirty-first lands on the second
// planet F again, where the pass's east wall gives its key and the first
// of the three story flags, and takes off; the thirty-second flies
// through warp holes 7 and 4 to planet E, where Oyla's talk starts her
// quest, takes off and lands again, takes her grass and hears the talk
// that gives the second story flag, and takes off; the thirty-third flies
// through warp holes 5 and 3 to planet B, where in area B's top-view room
// Zudrel's talk starts the coin quest, the pilot goes out and back in,
// picks up the eight coins, hears the talk that gives the third story flag
// and takes off; the thirty-fourth flies through warp holes 2, 6 and 12 to
// G-4 and beats the sixth boss again, and with the three story flags its
// end demo leads into the final area, whose arrival saves; the thirty-fifth
// plays the final area through to the true ending, the staff roll, the
// epilogue, its auto-save and the title, where the file select shows the
// slot cleared. Side trips fork from a leg's save and play on a copy of it:
// from the first's, the growers' room up the dungeon's passage, its summon
// pad and its scenery, and the circlers' room above it with its endless
// spawner; from the seventh's, the maps west of planet B's pad, mid-boss A01 on B-3
// and mid-boss A02 on A-1, B-1's slimes' room off A01's trip, and off the
// slimes' room's save the rush hall beside it, then on the hall's save the
// map of B-2 over the hall's corridor, B-2 itself and its counted door;
// from the twenty-fourth's, the maps again and mid-boss B01 on D-4 in
// region 4; from the twenty-sixth's, the second boss's rematch high over
// G-2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cEventNotices.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/bosses/boss03/cBsWork03.h"
#include "game/bosses/boss04/cBsWork04.h"
#include "game/bosses/boss04/cBsWork04Head.h"
#include "game/bosses/boss05/cBsWork05.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventBossTable.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/enemies_top/cEmWorkT02.h"
#include "game/gimmicks/cGmkWork13.h"
#include "game/gimmicks/cGmkWorkGnrtAreas.h"
#include "game/gimmicks/cGmkWork94_1.h"
#include "game/gimmicks/cGmkWorkfa.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "game/mid_bosses/cMBsWorkA02.h"
#include "game/mid_bosses/cMBsWorkB01.h"
#include "game/mid_bosses/cMBsWorkB02.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "game/mid_bosses/cMBsWorkD02.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "game/mid_bosses/cMBsWorkF01.h"
#include "game/players/cPlSHumanBase.h"
#include "game/scenes/cSceneStage.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/Bs02Fight.h"
#include "tests/game/replay/Bs06Fight.h"
#include "tests/game/replay/CountedDoorSeen.h"
#include "tests/game/replay/FinalAreaWatch.h"
#include "tests/game/replay/MbsC01Fight.h"
#include "tests/game/replay/RoadReplay.h"
#include "tests/game/replay/RoadScreens.h"
#include "tools/demo/QelDemoBs02Stage.h"
#include "tools/demo/QelDemoBs03Stage.h"
#include "tools/demo/QelDemoBs07Stage.h"
#include "tools/demo/QelDemoMbsBArenas.h"
#include "tools/demo/QelDemoMidBossArenas.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/demo/QelDemoScriptedRoom.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The first boss's beaten flag, the flag of its end talk and the escape
// from the pad that talk allows.
constexpr int32_t kFirstBossBeaten = 1, kFirstBossEndTalk = 102, kEscapeAllowed = 307;
// The planet map's first talk and planet B's arrival talk.
constexpr int32_t kMapFirstTalk = 104, kPlanetBArrivalTalk = 107;
constexpr uint32_t kFirstStage = 0x1000002, kPlanetBStage = 0x2000004, kPlanetBRoom = 0x2010005;
// Mid-boss B02's beaten flag (the giant's gate), its end talk's flag and the
// key of warp hole 0 that talk gives.
constexpr int32_t kMidBossB02Beaten = 6, kMidBossB02EndTalk = 112, kHole0Key = 248;
// The giant's fight, its end talk's flag and the system flag the end scene
// sets once it is over.
constexpr int32_t kGiantFight = 10, kGiantEndTalk = 114, kGiantEndSceneDone = 19;
// The giant's rematch on G-2.
constexpr int32_t kGiantRematchFight = qeldemo::kBs07GiantFight;
// The giant's drop, a life-up: the life-ups' flags start at 327.
constexpr int32_t kGiantDropTaken = 327 + qeldemo::kBs02DropKind;
// Area C's two talks on the ice; mid-boss C01's beaten flag and the flags
// of its hall's talk in the end demo.
constexpr int32_t kAreaCFirstTalk = 119, kAreaCDraughtTalk = 120;
constexpr int32_t kMidBossC01Beaten = 8, kMidBossC01HallTalk = 121, kMidBossC01HallTalkAfter = 313;
// The third boss's start talk (heard once), its beaten flag, and the lock
// of warp hole 4 its end talk opens.
constexpr int32_t kThirdBossTalk = 122, kThirdBossBeaten = 7, kHole4Lock = 250;
// Planet E's arrival talk.
constexpr int32_t kPlanetEArrivalTalk = 131;
// Mid-boss E01's end demo: its flag and the spiral shot it gives.
constexpr int32_t kMidBossE01EndDemo = 133, kSpiralShot = 314;
// Area E's talk while any of the three parts is missing.
constexpr int32_t kPartsMissingTalk = 134;
// The fruits of A-3's first and second trees, two of the three parts.
constexpr int32_t kFirstFruit = 302, kSecondFruit = 303;
// The third part, the fruit placed at A-3's east end, and area E's talk
// once all three are found.
constexpr int32_t kPlacedFruit = 304, kPartsFoundTalk = 135;
// The fourth boss's start talk, its end talk, the beaten flag of its fight
// and the lock of warp hole 6 (into region 6) the end demo opens.
constexpr int32_t kFourthBossTalk = 136, kFourthBossEndTalk = 137, kFourthBossBeaten = 13, kHole6Lock = 3;
// Planet F's arrival talk.
constexpr int32_t kPlanetFArrivalTalk = 142;
// The fifth boss's end talk and the lock of the warp hole into region 7
// its end demo opens.
constexpr int32_t kFifthBossEndTalk = 148, kRegion7Lock = 5;
// The key of warp hole 8 (into region 4) on planet C's stage.
constexpr int32_t kHole8Key = 249;
// Mid-boss D01 on the guardian's stage: the fight, its start talk, its end
// talk and the map of G-1 that talk hands over.
constexpr int32_t kGuardianFight = 11, kGuardianTalk = 126, kGuardianEndTalk = 127, kMapOfG1 = 282;
// G-1's rematch of mid-boss D01: the fight, its start talk, its end talk
// and the map of G-2 that talk counts found.
constexpr int32_t kG1Fight = 17, kG1Talk = 153, kG1EndTalk = 154, kMapOfG2 = 283;
// The map of G-3 on G-2's floor; the rematches east of it, of the third
// boss's second variant and the fourth boss's other variant.
constexpr int32_t kMapOfG3 = 284, kBs03RematchFight = 35, kBs04RematchFight = 28;
// G-3's second bout with mid-boss D02: the fight, its start demo, its end
// demo and the map of G-4 that demo counts found.
constexpr int32_t kG3Fight = 27, kG3Talk = 155, kG3EndTalk = 156, kMapOfG4 = 285;
// The planet the bad ending's auto-save resumes by (G-4's).
constexpr int32_t kG4Planet = 32;
// The second planet F: its arrival talk, mid-boss F01's start and end
// talks, Pellit's word on the locked pass and the quest it starts; her
// booster on F-1; the talk at the pass's east wall and the story flag it
// sets.
constexpr int32_t kPlanetF2ArrivalTalk = 144, kF01Talk = 145, kF01EndTalk = 146;
constexpr int32_t kPellitWord = 149, kPellitQuest = 172, kPellitBooster = 295, kPassTalk = 151, kPellitStoryFlag = 298;
// Planet E: Oyla's talk that starts her quest, the quest, her grass, the
// talk that takes it and the story flag it sets.
constexpr int32_t kOylaQuestTalk = 139, kOylaQuest = 171, kOylaGrass = 294, kOylaGrassTalk = 141, kOylaStoryFlag = 297;
// Area B's top-view room: Zudrel's talk that starts the coin quest, the
// quest, the eight coins' flags, the talk that takes them and the story
// flag it sets.
constexpr int32_t kZudrelQuestTalk = 116, kZudrelQuest = 170, kFirstCoin = 286, kZudrelCoinsTalk = 118,
                  kZudrelStoryFlag = 296;

// The side trip from planet B: mid-boss A01's fight in B-3 and mid-boss
// A02's in A-1.
constexpr int32_t kA01Fight = qeldemo::kMbsA01Fight, kA02Fight = qeldemo::kMbsA02Fight;
// The side trip from region 4: medium planet D-4 and mid-boss B01's fight
// in its bush room.
constexpr int32_t kD4Index = 14, kB01Fight = qeldemo::kMbsB01Fight;

// What the giant's fight looked like when the giant died: the fight leaves
// with the stage. It only reads.
struct GiantFallWatch : ReplayWatch {
  struct Seen {
    bool died = false;
    int32_t code = 0, phasesDone = 0;
    uint32_t brokenDoors = 0;
  };
  explicit GiantFallWatch(std::shared_ptr<Seen> seen) : seen(std::move(seen)) {}
  void look() override {
    cEventBossState* state = bossEventState();
    cBsWork02* giant = state ? cBsWork02::dtiCast(state->mBoss.get()) : nullptr;
    cBsWork02GameShareInfo* fight = cBsWork02::getShareInfo();
    if (seen->died || !giant || !fight || giant->mActionState != uint32_t(cBsWork02::kStateDead)) return;
    *seen = {true, state->mRecord.mCode, fight->mPhasesDone, fight->mBrokenDoors};
  }
  std::shared_ptr<Seen> seen;
};

// The fourth boss as the fight check sees it: its body holds the sum of its
// heads' hit points, and the player's shots land on the front head.
RoadFighter fourthBoss() {
  RoadFighter boss("the fourth boss", isWork<cBsWork04>, isWork<cBsWork04Head>);
  boss.followsParts = true;
  return boss;
}

// After a take-off: the planet map is up and the ship stands at (x, y),
// back at `where`.
void expectShipBackAt(float x, float y, const char* where) {
  EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from " << where << " led back to the planet map";
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  cWork* ship = game->getPlayer();
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->mObjController.mPosition.x, x) << "the ship is back at " << where;
  EXPECT_EQ(ship->mObjController.mPosition.y, y);
}

// After a take-off from planet B's stage with the maps west of its pad: the
// ship is back at planet B, every map was taken, and each planet came out
// but D-4 before region 4 has been reached.
void expectNearMapsTaken(bool region4Reached) {
  expectShipBackAt(qeldemo::kMapPlanetB[0], qeldemo::kMapPlanetB[1], "planet B");
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  for (const qeldemo::MapMedium& m : qeldemo::kMapNearMediums) {
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + m.index)) << "the map of " << m.stem << " was taken";
    const bool out = region4Reached || m.index != kD4Index;
    EXPECT_EQ(game->isGameFlag(cSceneStageSelect::kFlagShownBase + m.index), out) << m.stem << " came out: " << out;
  }
}

// After a rematch on planet G's medium planets: the ship is back on the map at
// the planet, the fight's talks, its win and the next map are set, and the
// next planet came out.
void expectRematchWonAt(const qeldemo::MapMedium& planet, const char* where, std::initializer_list<int32_t> flags,
                        int32_t nextIndex, const char* next) {
  expectShipBackAt(planet.x, planet.y, where);
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  for (int32_t flag : flags) EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after " << where << "'s rematch";
  EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + nextIndex)) << next << " came out";
}

// After a side trip's fight: the ship is back on the map at the medium
// planet, in its region, and the fight was won.
void expectFightWonBackAt(const qeldemo::MapMedium& planet, int32_t region, int32_t fight) {
  expectShipBackAt(planet.x, planet.y, planet.stem);
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->mCosmosId, region) << "the ship is in region " << region;
  EXPECT_TRUE(game->isGameFlag(getBossBeatenFlag(fight))) << "fight " << fight << " was won at " << planet.stem;
}

// A side trip's leg that takes the maps on planet B's stage.
RoadLeg mapsLeg(const char* name, bool region4Reached) {
  RoadLeg leg;
  leg.name = name;
  leg.finished = [region4Reached] { expectNearMapsTaken(region4Reached); };
  return leg;
}

// A side trip's leg that wins a fight on a medium planet, checked by the
// fight check, and ends back on the map there.
RoadLeg fightLeg(const char* name, const qeldemo::MapMedium& planet, int32_t region, int32_t fight,
                 RoadFighter fighter, const char* firstHit) {
  RoadLeg leg;
  leg.name = name;
  leg.fights = {std::move(fighter)};
  leg.screenCues = {firstHitCue(firstHit)};
  leg.finished = [&planet, region, fight] { expectFightWonBackAt(planet, region, fight); };
  return leg;
}

// Notes whether the top stage was ever the given area.
struct RoadAreaSeer : ReplayWatch {
  explicit RoadAreaSeer(uint32_t area) : area(area) {}
  void look() override { seen = seen || topArea() == area; }
  uint32_t area;
  bool seen = false;
};

// A side trip off the slimes' room's save: the tank lands on B-1 again, the
// pilot gets out and goes through the inner door by the pad into the rush
// hall, walks along its corridor under the gallery's rush rooms of areas D,
// E, C and Omega into area G's room at its end, which seals and opens again
// with no enemies. Each gallery room found all the marks of its own room.
RoadLeg rushHallLeg() {
  struct Seen {
    bool sealed = false, opened = false, enemiesInG = false;
    std::set<std::string> marksRead, marksMissing;
  };
  static Seen seen;
  RoadLeg leg;
  leg.name = "road-side-09-area-b1-rush-hall.replay";
  leg.creates = {"GmkWorkGnrt::cAreaC", "GmkWorkGnrt::cAreaD", "GmkWorkGnrt::cAreaE", "GmkWorkGnrt::cAreaG",
                 "GmkWorkGnrt::cAreaOmega"};
  leg.watch = [](uint32_t frame) {
    if (frame <= 1) seen = {};
    QelSSceneContext* contexts = QelSSceneContext::getInstance();
    QelSceneContext* context = contexts ? contexts->current() : nullptr;
    if (context == nullptr) return;
    for (int32_t layer = 0; layer < QelSceneContext::kLayerCount; ++layer)
      for (const auto& child : context->layerTask(layer)->getChildren()) {
        auto* room = GmkWorkGnrt::cAreaRoomGnrt::dtiCast(child.get());
        if (room == nullptr) continue;
        if (GmkWorkGnrt::cAreaG::dtiCast(room)) {
          const bool walls = room->mWalls[0].get() != nullptr;
          seen.opened = seen.opened || (seen.sealed && !walls);
          seen.sealed = seen.sealed || walls;
          seen.enemiesInG = seen.enemiesInG || room->liveCount() != 0;
          continue;
        }
        // Once its marks are read: a mark the set lacks reads as the map's
        // origin.
        if (room->mEnemyMarkers.empty()) continue;
        const auto atOrigin = [](const QelVec3& at) { return at.x == 0.0f && at.y == 0.0f; };
        const std::string name = room->getDTI()->getName();
        if (std::ranges::any_of(room->mEnemyMarkers, atOrigin) || std::ranges::any_of(room->mPlayerMarkers, atOrigin))
          seen.marksMissing.insert(name);
        seen.marksRead.insert(name);
      }
  };
  leg.finished = [] {
    EXPECT_EQ(topArea(), qeldemo::kScriptedRoomArea);
    EXPECT_TRUE(seen.sealed) << "area G's room sealed";
    EXPECT_TRUE(seen.opened) << "area G's room opened again";
    EXPECT_FALSE(seen.enemiesInG) << "area G's room brings no enemies";
    EXPECT_EQ(seen.marksRead.size(), 4u) << "the gallery's rooms read their marks";
    EXPECT_TRUE(seen.marksMissing.empty()) << testing::PrintToString(seen.marksMissing);
  };
  return leg;
}

// On from the rush hall's trip, on the save it leaves: the tank lands on B-1 again and the pilot
// goes into the hall, jumps for the map of B-2 over its corridor, calls the
// tank onto the corridor's pad and takes off; on the planet map B-2 comes
// out between B-1 and B-3, and the ship lands on it. On foot in B-1 the
// pilot loses no life: he comes out of the hall's inner door on its floor,
// and the jump for the map lands him from no higher than is safe. In area
// B's second middle stage the pilot takes the two counted keys on his way
// north, the counted door opens for him and he walks through to the rush
// rooms of areas B and F, which read their own marks.
RoadLeg countedDoorLeg() {
  static CountedDoorSeen seen;
  // The pilot's life on his first frame on foot in B-1, and the least after.
  static int32_t onFootLife, onFootLeast;
  RoadLeg leg;
  leg.name = "road-side-10-area-b2-counted-door.replay";
  leg.creates = {"cGmkWork05", "GmkWorkGnrt::cAreaB", "GmkWorkGnrt::cAreaF"};
  leg.watch = [](uint32_t frame) {
    if (frame <= 1) {
      seen = {};
      onFootLife = onFootLeast = -1;
    }
    seen.look();
    cGameManager* game = getGameManager();
    if (game == nullptr || game->getAreaCode() != qeldemo::kScriptedRoomArea) return;
    if (auto* pilot = dynamic_cast<cPlSHumanBase*>(game->getPlayer())) {
      if (onFootLife < 0) onFootLife = pilot->getHp();
      onFootLeast = onFootLeast < 0 ? pilot->getHp() : std::min(onFootLeast, pilot->getHp());
    }
  };
  leg.finished = [] {
    EXPECT_GT(onFootLife, 0) << "the pilot was on foot in B-1";
    EXPECT_EQ(onFootLeast, onFootLife) << "the pilot lost life on foot in B-1 (his landing after the jump for the map)";
    EXPECT_EQ(topArea(), qeldemo::kTopGimmickRoomArea);
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    const int32_t b2 = qeldemo::kMapPlanetB2.index;
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + b2)) << "the map of B-2 was taken";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + b2)) << "B-2 came out";
    seen.expectMet();
  };
  return leg;
}

// A side trip's leg that lands on B-1 in the tank and takes off again from
// the pad in the slimes' room: the room was seen, and the ship is back on
// the map there, still in region 2.
RoadLeg slimeRoomLeg() {
  static QelTSharedPointer<RoadAreaSeer> seer;
  RoadLeg leg;
  leg.name = "road-side-04-area-b1-slime-room.replay";
  leg.helper = [] {
    seer = QelTSharedPointer<RoadAreaSeer>(new RoadAreaSeer(qeldemo::kScriptedRoomArea));
    return QelTSharedPointer<ReplayWatch>(seer.get());
  };
  leg.finished = [] {
    EXPECT_TRUE(seer && seer->seen) << "the tank came down in the slimes' room";
    seer = nullptr;
    const qeldemo::MapMedium& b1 = qeldemo::kMapNearMediums[1];
    expectShipBackAt(b1.x, b1.y, b1.stem);
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mCosmosId, 2) << "the ship is in region 2";
  };
  leg.sideTrip = {rushHallLeg(), countedDoorLeg()};
  return leg;
}

// The side trip from the save the seventh leg wrote, on the planet map at
// planet B: the first lands there again and takes the maps lying west of
// the pad, and A-1, B-1 and B-3 come out; the second lands on B-3, beats
// mid-boss A01 in its hall with the main gun and walks out of the door to
// the map; the third flies through warp hole 1 back into region 1, lands
// on A-1, beats mid-boss A02 with the tank's gun and takes off again. Off
// the second's save the ship also flies to B-1 and lands in the slimes'
// room, whose pad takes the tank back up to the map.
std::vector<RoadLeg> planetBSideTrip() {
  std::vector<RoadLeg> trip = {
      mapsLeg("road-side-01-planet-b-maps.replay", false),
      fightLeg("road-side-02-area-b3-a01.replay", qeldemo::kMapNearMediums[2], 2, kA01Fight,
               {"mid-boss A01", isWork<cMBsWorkA01>}, "mid_boss_a01_first_hit"),
      fightLeg("road-side-03-area-a1-a02.replay", qeldemo::kMapNearMediums[0], 1, kA02Fight,
               {"mid-boss A02", isWork<cMBsWorkA02>}, "mid_boss_a02_first_hit")};
  trip[1].sideTrip = {slimeRoomLeg()};
  return trip;
}

// The side trip from the save the twenty-fourth leg wrote, on the planet
// map in region 4 after the guardian: the first flies through warp holes 9
// and 0 to planet B, lands, takes the maps west of the pad and takes off,
// and D-4 comes out by D-1 with the others; the second flies through warp
// holes 1 and 8 back into region 4, lands on D-4, walks up the corridor
// into the bush room, beats mid-boss B01 with the main gun and walks back
// out to the map.
std::vector<RoadLeg> guardianSideTrip() {
  static_assert(qeldemo::kMapNearMediums[3].index == kD4Index);
  return {mapsLeg("road-side-05-planet-b-map-of-d4.replay", true),
          fightLeg("road-side-06-area-d4-b01.replay", qeldemo::kMapNearMediums[3], 4, kB01Fight,
                   {"mid-boss B01", isWork<cMBsWorkB01>}, "mid_boss_b01_first_hit")};
}

// The side trip from the save the twenty-sixth leg wrote, on the planet
// map at G-2: the pilot goes up the inner door by the pad to the second
// boss's floor and beats its rematch with the rifle through its four
// doors, which lead into G-3's map and back, walks down again and takes
// off from the pad.
RoadLeg giantRematchLeg() {
  auto giant = std::make_shared<GiantFallWatch::Seen>();
  RoadLeg leg;
  leg.name = "road-side-07-area-g2-giant-rematch.replay";
  leg.helper = [giant] {
    *giant = {};
    return QelTSharedPointer<ReplayWatch>(new GiantFallWatch(giant));
  };
  leg.fights = {giantFighter()};
  leg.finished = [giant] {
    EXPECT_TRUE(giant->died) << "the giant died";
    EXPECT_EQ(giant->code, kGiantRematchFight);
    EXPECT_EQ(giant->phasesDone, 4);
    EXPECT_EQ(giant->brokenDoors, 0xFu) << "all four doors used";
    expectRematchWonAt(qeldemo::kMapAreaGMediums[1], "G-2", {getBossBeatenFlag(kGiantRematchFight), kMapOfG3},
                       qeldemo::kMapAreaGMediums[2].index, "G-3");
  };
  return leg;
}

// The side trip from the save the first leg wrote, in area A's dungeon: the
// pilot walks up the passage as the second leg does and turns east into
// the growers' room, where he steps on the top-view summon pad by the
// doorway, which becomes the resume point, among the room's scenery and its
// blocks of both sprite sets; he walks back and on up into the circlers'
// room, whose endless spawner sends in circlers of its group.
RoadLeg upperRoomsLeg() {
  struct Seen {
    bool secondSetBlock = false, spawnedCircler = false;
  };
  static Seen seen;
  RoadLeg leg;
  leg.name = "road-side-08-area-a-upper-rooms.replay";
  leg.creates = {"cGmkWork17_03", "cGmkYSortObjMapA", "cGmkYSortObjMapF", "cGmkWorkMinimap", "cGmkEndlessPopEmT02"};
  leg.watch = [](uint32_t frame) {
    if (frame <= 1) seen = {};
    if (seen.secondSetBlock && seen.spawnedCircler) return;
    QelSSceneContext* contexts = QelSSceneContext::getInstance();
    QelSceneContext* context = contexts ? contexts->current() : nullptr;
    if (context == nullptr) return;
    for (int32_t layer = 0; layer < QelSceneContext::kLayerCount; ++layer)
      for (const auto& child : context->layerTask(layer)->getChildren()) {
        const GmkWork13::cBlock* block = GmkWork13::cBlock::dtiCast(child.get());
        seen.secondSetBlock = seen.secondSetBlock || (block && block->mWorkDef == cGmkWork13::kWorkDefs[1]);
        // The spawner's circlers carry its group and a 1 beside it.
        const cEmWorkT02* circler = cEmWorkT02::dtiCast(child.get());
        seen.spawnedCircler = seen.spawnedCircler || (circler && circler->mCreateArgs[0] == qeldemo::kCirclerGroup &&
                                                      circler->mCreateArgs[1] == 1);
      }
  };
  leg.finished = [] {
    EXPECT_TRUE(seen.secondSetBlock) << "a block of the second sprite set stood in the growers' room";
    EXPECT_TRUE(seen.spawnedCircler) << "the spawner sent a circler in";
    EXPECT_EQ(topArea(), qelsave::kDemoDungeonArea);
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    QelVec3 resume;
    game->getResumePos(resume);
    EXPECT_EQ(resume.x, qeldemo::kGrowerPadX) << "the pad became the resume point";
    EXPECT_EQ(resume.y, qeldemo::kGrowerRoomY);
  };
  return leg;
}

// The shutter across the first boss's doorway as the second leg meets it:
// solid (kinds 14 and 18) in the frames the fight's battle runs, and never
// before its battle flag is seen.
struct BossShutterSeen {
  bool battleSeen = false, solidInBattle = false, solidBeforeBattle = false;
  void look() {
    const cEventBossState* state = bossEventState();
    const bool battle = state && state->mRecord.mCode == 0 &&
                        (state->mRecord.mFlags & cEventBossRecord::Flags::kBattleStarted) != 0;
    battleSeen = battleSeen || battle;
    cGameManager* game = getGameManager();
    cWorkGroup* gimmicks = game ? game->getWorkGroup(cWorkGroup::kGimmicks) : nullptr;
    if (gimmicks == nullptr) return;
    bool solid = false;
    gimmicks->forEach([&](QelWorkBase* work) {
      const cGmkWorkfb* shutter = cGmkWorkfb::dtiCast(work);
      if (shutter == nullptr || !shutter->mAdjustControl) return;
      const QelObjAdjust::SPtr body = shutter->mAdjustControl->getObjAdjust();
      solid = solid || (body && body->isLinked() && body->mAttributes == cGmkWorkfb::kMapCode);
    });
    if (solid && !battleSeen) solidBeforeBattle = true;
    if (solid && battle && state->mStep == cEventBossState::kBattle) solidInBattle = true;
  }
};

// The leg as a Japanese player plays it (road-ja-NN), in the Japanese
// setting of the English leg's size, with its checks, fights and cues; no
// side trip. Its log is left to be read.
RoadLeg inJapanese(const RoadLeg& english) {
  RoadLeg leg = english;
  leg.name.replace(0, std::strlen("road-"), "road-ja-");
  leg.log = {};
  leg.setting = &kScreenSettings[english.setting && english.setting->fullScreen ? 3 : 1];
  leg.sideTrip.clear();
  leg.forks.clear();
  return leg;
}

// The road's legs; with `forks`, the Japanese forks too.
std::vector<RoadLeg> roadLegs(QelTSharedPointer<FinalAreaWatch>& lastSeen, bool forks = true) {
  std::vector<RoadLeg> legs(35);
  legs[0].name = "road-01-area-a-stage.replay";
  legs[0].finished = [] {
    EXPECT_EQ(topArea(), qelsave::kDemoDungeonArea) << "the door led into the dungeon";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : kFirstStageTalks) EXPECT_TRUE(game->isGameFlag(flag)) << "talk " << flag << " was read";
  };
  legs[1].name = "road-02-area-a-dungeon.replay";
  legs[1].fights = {{"the first boss", isWork<cBsWork01>}};
  // The gunners' rooms' scenery pillars, map chip and top-view summon pad,
  // and the shutter of the kind that shots pass across the boss's doorway.
  legs[1].creates = {"cGmkYSortObjMapA", "cGmkYSortObjMapF", "cGmkWorkMinimap", "cGmkWork17_03", "cGmkWorkfb"};
  static BossShutterSeen shutter;
  legs[1].watch = [](uint32_t frame) {
    if (frame <= 1) shutter = {};
    shutter.look();
  };
  legs[1].finished = [] {
    EXPECT_TRUE(shutter.solidInBattle) << "the boss room's shutter stood solid in the battle";
    EXPECT_FALSE(shutter.solidBeforeBattle) << "but not before the battle began";
    EXPECT_EQ(topArea(), kFirstStage) << "the dungeon's door led back out";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    // The stage's talks come back from the save, not from this leg.
    for (int32_t flag : kFirstStageTalks) EXPECT_TRUE(game->isGameFlag(flag)) << "talk " << flag << " in the save";
    for (int32_t flag : {kFirstBossBeaten, kFirstBossEndTalk, kEscapeAllowed})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after the first boss";
  };
  legs[2].name = "road-03-area-a-escape.replay";
  legs[2].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the escape took the tank to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kFirstBossBeaten)) << "the first boss beaten, from the save";
    EXPECT_TRUE(game->isGameFlag(kMapFirstTalk)) << "the map's first talk was read";
  };
  legs[3].name = "road-04-planet-b.replay";
  legs[3].finished = [] {
    EXPECT_EQ(topArea(), kPlanetBRoom) << "the stage's door led into area B's top-view room";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kPlanetBArrivalTalk)) << "planet B's arrival talk was read";
    EXPECT_FALSE(game->isGameFlag(kMidBossB02Beaten)) << "the giant's gate is still shut";
  };
  legs[4].name = "road-05-area-b-room.replay";
  legs[4].fights = {{"mid-boss B02", isWork<cMBsWorkB02>}};
  legs[4].finished = [] {
    EXPECT_EQ(topArea(), kPlanetBStage) << "the room's door led back out to the side stage";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kMidBossB02Beaten, kMidBossB02EndTalk, kHole0Key})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after mid-boss B02";
  };
  legs[5].name = "road-06-planet-b-giant.replay";
  auto giant = std::make_shared<GiantFallWatch::Seen>();
  legs[5].helper = [giant] {
    *giant = {};
    return QelTSharedPointer<ReplayWatch>(new GiantFallWatch(giant));
  };
  legs[5].fights = {giantFighter()};
  legs[5].finished = [giant] {
    EXPECT_TRUE(giant->died) << "the giant died";
    EXPECT_EQ(giant->code, kGiantFight);
    // Every phase but the last ended at a door the pilot went in by.
    EXPECT_EQ(giant->phasesDone, 4);
    EXPECT_EQ(giant->brokenDoors, 0xFu) << "all four doors used";
    EXPECT_EQ(topArea(), kPlanetBRoom) << "the stage's door led into area B's top-view room";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kGiantEndTalk)) << "the giant's end talk was read";
    EXPECT_TRUE(game->isSystemFlag(kGiantEndSceneDone)) << "the end scene ran to its end";
    EXPECT_TRUE(game->isGameFlag(kGiantDropTaken)) << "the end scene's item demo released the giant's drop";
  };
  legs[6].name = "road-07-planet-b-takeoff.replay";
  legs[6].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the escape took the tank to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kGiantEndTalk)) << "the giant's end talk, from the save";
    EXPECT_TRUE(game->isGameFlag(kGiantDropTaken)) << "the giant's drop, from the save";
    EXPECT_TRUE(game->isGameFlag(kMidBossB02Beaten)) << "mid-boss B02 beaten, from the save";
  };
  legs[7].name = "road-08-planet-c.replay";
  legs[7].finished = [] {
    EXPECT_EQ(topArea(), qeldemo::kMbsC01Area) << "planet C's door Dungeon0 led down into mid-boss C01's hall";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kAreaCFirstTalk, kAreaCDraughtTalk})
      EXPECT_TRUE(game->isGameFlag(flag)) << "area C's talk " << flag << " on the ice was read";
    EXPECT_FALSE(game->isGameFlag(kMidBossC01Beaten));
  };
  legs[8].name = "road-09-area-c-hall.replay";
  legs[8].fights = {midBossC01Fighter()};
  legs[8].finished = [] {
    EXPECT_EQ(topArea(), qeldemo::kBs03StageArea) << "the hall's door led back up to area C's side stage";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kMidBossC01Beaten, kMidBossC01HallTalk, kMidBossC01HallTalkAfter})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after mid-boss C01";
  };
  legs[9].name = "road-10-area-c-boss.replay";
  legs[9].fights = {{"the third boss", isWork<cBsWork03>}};
  legs[9].finished = [] {
    EXPECT_EQ(topArea(), qeldemo::kMbsC01Area) << "the door Dungeon0 led down into mid-boss C01's hall";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kThirdBossTalk, kThirdBossBeaten, kHole4Lock})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after the third boss";
  };
  legs[10].name = "road-11-area-c-takeoff.replay";
  legs[10].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from pad 01 led to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kThirdBossBeaten, kHole4Lock}) EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << ", from the save";
  };
  legs[11].name = "road-12-planet-e.replay";
  legs[11].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from planet E led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kPlanetEArrivalTalk)) << "planet E's arrival talk was read";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + qeldemo::kMapFarMediums[0].index))
        << "the map of E-2 was taken";
  };
  legs[12].name = "road-13-area-e-e01.replay";
  legs[12].fights = {{"mid-boss E01", isWork<cMBsWorkE01>}};
  legs[12].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from planet E led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kMidBossE01EndDemo, kSpiralShot, kPartsMissingTalk})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after mid-boss E01";
  };
  legs[13].name = "road-14-area-e2-map-of-a3.replay";
  legs[13].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from E-2 led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kMidBossE01EndDemo)) << "mid-boss E01 beaten, from the save";
    const int32_t a3 = qeldemo::kMapFarMediums[3].index;
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + a3)) << "the map of A-3 was taken";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + a3)) << "A-3 came out on the map";
    cWork* ship = game->getPlayer();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->mObjController.mPosition.x, qeldemo::kMapFarMediums[0].x) << "the ship is back at E-2";
  };
  legs[14].name = "road-15-area-a3-puzzle.replay";
  legs[14].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from A-3 led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kFirstFruit)) << "the first tree's fruit was picked";
    EXPECT_FALSE(game->isGameFlag(kSecondFruit)) << "the second tree was not planted";
    cWork* ship = game->getPlayer();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->mObjController.mPosition.x, qeldemo::kMapFarMediums[3].x) << "the ship is back at A-3";
  };
  legs[15].name = "road-16-area-a3-second-tree.replay";
  legs[15].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from A-3 led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kFirstFruit, kSecondFruit, kPlacedFruit}) EXPECT_TRUE(game->isGameFlag(flag)) << "fruit " << flag << " picked";
  };
  legs[16].name = "road-17-planet-e-parts-talk.replay";
  legs[16].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from planet E led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kPartsFoundTalk)) << "E-05 was heard";
    const int32_t e3 = qeldemo::kMapFarMediums[1].index;
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + e3)) << "E-05 gave the map of E-3";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + e3)) << "E-3 came out on the map";
  };
  legs[17].name = "road-18-area-e3-fourth-boss.replay";
  legs[17].fights = {fourthBoss()};
  legs[17].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from E-3 led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kFourthBossTalk, kFourthBossEndTalk, kFourthBossBeaten, cSceneStageSelect::kFlagLockBase + kHole6Lock})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after the fourth boss";
    cWork* ship = game->getPlayer();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->mObjController.mPosition.x, qeldemo::kMapFarMediums[1].x) << "the ship is back at E-3";
  };
  legs[18].name = "road-19-planet-f.replay";
  legs[18].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from planet F led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kPlanetFArrivalTalk)) << "planet F's arrival talk was read";
    const int32_t f1 = qeldemo::kMapFarMediums[2].index;
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagDueBase + f1)) << "the map of F-1 was taken";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + f1)) << "F-1 came out on the map";
  };
  legs[19].name = "road-20-area-f-side-door.replay";
  legs[19].finished = [] {
    EXPECT_EQ(topArea(), qelsave::kDemoBs05Area) << "the door Dungeon0 led into area F's top-view map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(GmkWork94_1::cCrack::kGameFlagApplied)) << "the crack split the wall";
  };
  legs[20].name = "road-21-area-f-fifth-boss.replay";
  legs[20].fights = {{"the fifth boss", isWork<cBsWork05>}};
  legs[20].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from area F's pad 01 led to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kFifthBossEndTalk, cSceneStageSelect::kFlagLockBase + kRegion7Lock}) EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after the fifth boss";
    cWork* ship = game->getPlayer();
    ASSERT_NE(ship, nullptr);
    EXPECT_NEAR(ship->mObjController.mPosition.x, qeldemo::kMapFarPlanets[2].x, 80.0f) << "the ship is back at planet F";
    EXPECT_NEAR(ship->mObjController.mPosition.y, qeldemo::kMapFarPlanets[2].y, 80.0f);
  };
  legs[21].name = "road-22-region-7-planet-g.replay";
  legs[21].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the take-off from planet G led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mCosmosId, 7) << "warp hole 12 took the ship into the seventh region";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagRegionBase + 7));
    cWork* ship = game->getPlayer();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->mObjController.mPosition.x, qeldemo::kMapFarPlanets[4].x) << "the ship is back at planet G";
    EXPECT_EQ(ship->mObjController.mPosition.y, qeldemo::kMapFarPlanets[4].y);
  };
  legs[22].name = "road-23-area-c-hole-8-key.replay";
  legs[22].finished = [] {
    expectShipBackAt(qeldemo::kMapFarPlanets[0].x, qeldemo::kMapFarPlanets[0].y, "planet C");
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kHole8Key)) << "the key of warp hole 8 was taken";
  };
  legs[23].name = "road-24-guardian-d01.replay";
  legs[23].fights = {{"mid-boss D01", isWork<cMBsWorkD01>}};
  legs[23].finished = [] {
    EXPECT_NE(cSceneStageSelect::current(), nullptr) << "the guardian's end demo led back to the planet map";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mCosmosId, 4) << "warp hole 8 took the ship into region 4";
    for (int32_t flag : {kGuardianTalk, getBossBeatenFlag(kGuardianFight), kGuardianEndTalk, kMapOfG1})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after the guardian";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + qeldemo::kMapAreaGMediums[0].index)) << "G-1 came out";
  };
  legs[24].name = "road-25-area-g1-rematch.replay";
  legs[24].fights = {{"mid-boss D01's rematch", isWork<cMBsWorkD01>}};
  legs[24].finished = [] {
    expectRematchWonAt(qeldemo::kMapAreaGMediums[0], "G-1", {kG1Talk, getBossBeatenFlag(kG1Fight), kG1EndTalk, kMapOfG2},
                       qeldemo::kMapAreaGMediums[1].index, "G-2");
  };
  legs[25].name = "road-26-area-g2-rematches.replay";
  legs[25].fights = {{"the third boss", isWork<cBsWork03>}, fourthBoss()};
  legs[25].finished = [] {
    expectShipBackAt(qeldemo::kMapAreaGMediums[1].x, qeldemo::kMapAreaGMediums[1].y, "G-2");
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kMapOfG3)) << "the map of G-3 was taken";
    for (int32_t fight : {kBs03RematchFight, kBs04RematchFight})
      EXPECT_TRUE(game->isGameFlag(getBossBeatenFlag(fight))) << "the rematch of fight " << fight << " was won";
    EXPECT_TRUE(game->isGameFlag(cSceneStageSelect::kFlagShownBase + qeldemo::kMapAreaGMediums[2].index)) << "G-3 came out";
  };
  legs[26].name = "road-27-area-g3-rematch.replay";
  legs[26].fights = {{"mid-boss D02", isWork<cMBsWorkD02>}};
  legs[26].finished = [] {
    expectRematchWonAt(qeldemo::kMapAreaGMediums[2], "G-3", {kG3Talk, getBossBeatenFlag(kG3Fight), kG3EndTalk, kMapOfG4},
                       qeldemo::kMapPlanetG4Index, "G-4");
  };
  legs[27].name = "road-28-area-g4-bad-ending.replay";
  legs[27].fights = {sixthBossFighter()};
  legs[27].finished = [] {
    cApplication* app = getCurrentApplication();
    ASSERT_NE(app, nullptr);
    cScene* top = app->getSceneManager()->topScene();
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->getDTI()->getName(), "cSceneTitle") << "the bad ending led back to the title";
    // Its auto-save resumes the slot on the planet map by G-4.
    const cSaveBlock resume = app->getDataManager()->slotBlock(0, cDataManager::kResume);
    ASSERT_TRUE(resume && resume.size >= cGameManager::kResStageValue + 4);
    int32_t planet = 0;
    std::memcpy(&planet, resume.data + cGameManager::kResStageValue, 4);
    EXPECT_EQ(planet, kG4Planet);
  };
  static constexpr const qeldemo::MapPlanet& planetF2 = qeldemo::kMapFarPlanets[3];
  legs[28].name = "road-29-planet-f2-f01.replay";
  legs[28].fights = {{"mid-boss F01", isWork<cMBsWorkF01>}};
  legs[28].finished = [] {
    expectShipBackAt(planetF2.x, planetF2.y, "the second planet F");
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kPlanetF2ArrivalTalk, kF01Talk, kF01EndTalk, kPellitWord, kPellitQuest})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after mid-boss F01";
  };
  legs[29].name = "road-30-area-f1-booster.replay";
  legs[29].finished = [] {
    expectShipBackAt(qeldemo::kMapFarMediums[2].x, qeldemo::kMapFarMediums[2].y, "F-1");
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(kPellitBooster)) << "Pellit's booster was found";
    EXPECT_FALSE(game->isGameFlag(kPellitStoryFlag));
  };
  legs[30].name = "road-31-planet-f2-pass-key.replay";
  legs[30].finished = [] {
    expectShipBackAt(planetF2.x, planetF2.y, "the second planet F");
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kPassTalk, kPellitStoryFlag}) EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " at the pass";
    EXPECT_FALSE(game->isGameFlag(kPellitQuest)) << "Pellit's quest is over";
  };
  legs[31].name = "road-32-planet-e-oyla-grass.replay";
  legs[31].finished = [] {
    expectShipBackAt(qeldemo::kMapFarPlanets[1].x, qeldemo::kMapFarPlanets[1].y, "planet E");
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t flag : {kOylaQuestTalk, kOylaGrass, kOylaGrassTalk, kOylaStoryFlag, kPellitStoryFlag})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after Oyla's talks";
    EXPECT_FALSE(game->isGameFlag(kOylaQuest)) << "Oyla's quest is over";
  };
  legs[32].name = "road-33-area-b-zudrel-coins.replay";
  legs[32].finished = [] {
    expectShipBackAt(qeldemo::kMapPlanetB[0], qeldemo::kMapPlanetB[1], "planet B");
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    for (int32_t coin = 0; coin < qeldemo::kBs02RoomCoins; ++coin)
      EXPECT_TRUE(game->isGameFlag(kFirstCoin + coin)) << "coin " << coin;
    for (int32_t flag : {kZudrelQuestTalk, kZudrelCoinsTalk, kZudrelStoryFlag, kOylaStoryFlag, kPellitStoryFlag})
      EXPECT_TRUE(game->isGameFlag(flag)) << "flag " << flag << " after Zudrel's talks";
    EXPECT_FALSE(game->isGameFlag(kZudrelQuest)) << "Zudrel's quest is over";
  };
  legs[33].name = "road-34-area-g4-final-area-arrival.replay";
  legs[33].fights = {sixthBossFighter()};
  legs[33].finished = expectFinalAreaArrivalSaved;
  legs[34].name = "road-35-final-area-true-ending.replay";
  makeTrueEndingLeg(legs[34], lastSeen);
  // Every other leg plays full screen on a 1920 x 1080 display, the rest in
  // the 1248 x 720 window, so the road's screens are met at both sizes (a
  // side trip keeps the setting of the save it forks from). The road stays
  // in English, the language its logs were played in: how long
  // a talk's page takes to show, and so which key press cuts it short,
  // follows its words.
  for (size_t i = 0; i < legs.size(); ++i) legs[i].setting = &kScreenSettings[i % 2 == 0 ? 0 : 2];
  // Each boss's warning is captured between two of its red flashes.
  const std::pair<size_t, const char*> warnings[] = {
      {1, "first_boss_warning"},    {4, "mid_boss_b02_warning"},  {5, "giant_warning"},
      {8, "mid_boss_c01_warning"},  {9, "third_boss_warning"},    {12, "mid_boss_e01_warning"},
      {17, "fourth_boss_warning"},  {20, "fifth_boss_warning"},   {23, "guardian_warning"},
      {27, "sixth_boss_warning"}};
  for (const auto& [leg, screen] : warnings) legs[leg].screenCues.push_back(bossWarningCue(screen));
  // Each boss's and mid-boss's first hit by the player, on the frame after
  // it; the rematches and the second bout of the sixth boss are left to
  // their gauges' readings.
  const std::pair<size_t, const char*> firstHits[] = {
      {1, "first_boss_first_hit"},    {4, "mid_boss_b02_first_hit"},  {8, "mid_boss_c01_first_hit"},
      {9, "third_boss_first_hit"},    {12, "mid_boss_e01_first_hit"}, {17, "fourth_boss_first_hit"},
      {20, "fifth_boss_first_hit"},   {23, "guardian_first_hit"},     {26, "mid_boss_d02_first_hit"},
      {27, "sixth_boss_first_hit"},   {28, "mid_boss_f01_first_hit"}};
  for (const auto& [leg, screen] : firstHits) legs[leg].screenCues.push_back(firstHitCue(screen));
  // The final area's warning of the final boss's first form (index 7),
  // after the two of mid-boss O01.
  constexpr int32_t kFinalBossWarning = 7;
  legs[34].screenCues.push_back(bossWarningCue("final_boss_warning", kFinalBossWarning));
  legs[34].screenCues.push_back(cutInCue("final_boss_cut_in"));
  legs[34].screenCues.push_back(fullChargeCue("final_boss_full_charge"));
  legs[34].screenCues.push_back(thanksCue("thanks_picture"));
  // Its fights are mid-boss O01's two matches, then the first form.
  legs[34].screenCues.push_back(firstHitCue("mid_boss_o01_first_hit", 0));
  legs[34].screenCues.push_back(firstHitCue("final_boss_first_hit", 1));
  legs[0].sideTrip = {upperRoomsLeg()};
  legs[6].sideTrip = planetBSideTrip();
  legs[6].sideTrip[0].screenCues.push_back(newPlanetCue("new_planet"));
  legs[23].sideTrip = guardianSideTrip();
  legs[25].sideTrip = {giantRematchLeg()};
  // Beyond area A (the Japanese chain's), legs whose screens a Japanese
  // player meets nowhere else are played in Japanese too, each on a copy of
  // the save the leg before it left: the third boss's start talk and
  // warning, the message of warp hole 8's key, the guardian's talk and
  // warning, the bad ending's talk and the sixth boss's warning, the final
  // area through the true ending, its staff roll, thanks, epilogue,
  // auto-save and file select; off the seventh leg's save, the first leg
  // of its side trip: the message of a map found, the talk on planet B's
  // floor and the new-planet banner; and, each stopping soon after its last
  // screen (the English leg checks what it comes to), mid-boss B02's
  // warning and first hit, the giant's warning and gauge, mid-boss C01's
  // and E01's warnings and first hits, the fourth and the fifth bosses',
  // the talk at the crack in F-1's wall, the talk before D02's second
  // bout with its first hit, and the first hits of mid-bosses F01 and, off
  // the side trips' saves, A01, A02 and B01. Each is made from legs of its
  // own making, whose cues and watches keep their own count of what they
  // saw.
  if (forks) {
    const std::vector<RoadLeg> own = roadLegs(lastSeen, false);
    for (size_t next : {9, 22, 23, 27, 34}) legs[next - 1].forks.push_back(inJapanese(own[next]));
    // The side trip plays in the size of the leg whose save it forks from.
    RoadLeg maps = own[6].sideTrip[0];
    maps.setting = own[6].setting;
    legs[6].forks.push_back(inJapanese(maps));
    for (size_t next : {4, 5, 8, 12, 17, 19, 20, 26, 28}) {
      legs[next - 1].forks.push_back(inJapanese(own[next]));
      legs[next - 1].forks.back().cutShort = true;
    }
    // Mid-bosses A01 and A02 off the seventh leg's side trip, B01 off the
    // twenty-fourth's, each fork cut short after the first hit.
    const std::pair<size_t, size_t> tripFights[] = {{6, 1}, {6, 2}, {23, 1}};
    for (const auto& [at, trip] : tripFights) {
      RoadLeg fight = own[at].sideTrip[trip];
      fight.setting = own[at].setting;
      legs[at].sideTrip[trip - 1].forks.push_back(inJapanese(fight));
      legs[at].sideTrip[trip - 1].forks.back().cutShort = true;
    }
  }
  std::function<void(std::vector<RoadLeg>&)> readLogs = [&readLogs](std::vector<RoadLeg>& chain) {
    for (RoadLeg& leg : chain) {
      std::string error;
      EXPECT_TRUE(readGameReplay(leg.name, leg.log, &error)) << error;
      readLogs(leg.sideTrip);
      readLogs(leg.forks);
    }
  };
  readLogs(legs);
  return legs;
}

TEST(RoadReplay, TheRecordedLogPasses_TheLegsInOrderOnOneSave) {
  QelTSharedPointer<FinalAreaWatch> lastSeen;
  const std::vector<RoadLeg> legs = roadLegs(lastSeen);
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::vector<RoadLegRun> runs = playRoad(legs, {}, "stage_");
  ASSERT_EQ(runs.size(), roadInPlayOrder(legs).size());
  // Among the stages looked at: area A's first stage and its dungeon, area
  // C's side stage with its pad and planet E's third middle stage.
  for (uint32_t area : {0x1000002u, qelsave::kDemoDungeonArea, qelsave::kDemoAreaCArea, qelsave::kDemoAreaEArea})
    EXPECT_EQ(roadStagesLooked().count(area), 1u) << std::hex << "stage 0x" << area << " was not looked at";
  if (recordedRoad(legs, runs)) GTEST_SKIP() << "recorded the road's legs";
}

// The road's legs played by a Japanese player (road-ja-NN logs, written
// from the English legs by qel_japanese_legs: the same road, its talks read
// in Japanese), from the first leg up to `count`, in order on one save of
// their own, each in the Japanese setting of the English leg's size, with
// the English legs' checks, fights and cues. Side trips and the stages'
// pictures stay with the English road.
std::vector<RoadLeg> japaneseLegs(QelTSharedPointer<FinalAreaWatch>& lastSeen, size_t count) {
  std::vector<RoadLeg> legs = roadLegs(lastSeen, false);
  legs.resize(count);
  for (RoadLeg& leg : legs) {
    leg = inJapanese(leg);
    std::string error;
    EXPECT_TRUE(readGameReplay(leg.name, leg.log, &error)) << error;
  }
  return legs;
}

// Area A in Japanese: the first stage's talks, the first boss's warning,
// gauge and end talk, the talk of the tank's part, the planet map's first
// talk and its panel over planet A.
TEST(RoadReplay, TheRecordedLogPasses_AreaAInJapanese) {
  QelTSharedPointer<FinalAreaWatch> lastSeen;
  const std::vector<RoadLeg> legs = japaneseLegs(lastSeen, 3);
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::vector<RoadLegRun> runs = playRoad(legs);
  ASSERT_EQ(runs.size(), legs.size());
  if (recordedRoad(legs, runs)) GTEST_SKIP() << "recorded the Japanese legs";
}

// Without the first leg's MultiUp at the dungeon's door the tank's pilot
// stays in the first stage and nothing saves: the first leg parts from its
// log, and so does the second, whose slot no longer resumes in the dungeon,
// named with the frame it parts at.
TEST(RoadReplay, ALegThatEndsElsewhereBreaksTheNextLegByName) {
  QelTSharedPointer<FinalAreaWatch> lastSeen;
  std::vector<RoadLeg> legs = roadLegs(lastSeen);
  ASSERT_FALSE(::testing::Test::HasFailure());
  std::vector<QelReplayLog::Change>& first = legs[0].log.changes;
  ASSERT_FALSE(first.empty());
  // The door's MultiUp is the last key the first leg presses.
  auto door = std::find_if(first.rbegin(), first.rend(), [](const QelReplayLog::Change& c) { return !c.held.empty(); });
  ASSERT_NE(door, first.rend());
  ASSERT_EQ(door->held, std::vector<std::string>{"MultiUp"});
  door->held.clear();
  legs.resize(2);
  // Legs that part from their logs show other screens than the recorded.
  for (RoadLeg& leg : legs) {
    leg.finished = nullptr;
    leg.log.screens.clear();
    leg.screenCues.clear();
    leg.sideTrip.clear();
  }
  legs[1].stopOnceParted = true;
  const std::vector<RoadLegRun> runs = playRoad(legs);
  ASSERT_EQ(runs.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(runs[i].mismatch.rfind(legs[i].name + ": the state first differs at frame ", 0), 0u) << runs[i].mismatch;
}

// Without the main gun's fire the first boss lives through the second leg:
// its doors stay shut, the pilot never walks out and the door's save is not
// written, so the third leg, continuing the slot, parts from its log too,
// named with the frame it parts at.
TEST(RoadReplay, ABossLeftAliveBreaksTheNextLegByName) {
  QelTSharedPointer<FinalAreaWatch> lastSeen;
  std::vector<RoadLeg> legs = roadLegs(lastSeen);
  ASSERT_FALSE(::testing::Test::HasFailure());
  legs.resize(3);
  // Legs that part from their logs show other screens than the recorded.
  for (RoadLeg& leg : legs) {
    leg.log.screens.clear();
    leg.screenCues.clear();
    leg.sideTrip.clear();
  }
  for (QelReplayLog::Change& change : legs[1].log.changes) std::erase(change.held, std::string("Attack1"));
  // The boss lives, which its fight check would report.
  legs[1].fights.clear();
  bool bossLived = false;
  legs[1].finished = [&bossLived] { bossLived = !getGameManager()->isGameFlag(kFirstBossBeaten); };
  legs[2].finished = nullptr;
  legs[2].stopOnceParted = true;
  const std::vector<RoadLegRun> runs = playRoad(legs);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].mismatch, "");
  for (size_t i = 1; i < 3; ++i)
    EXPECT_EQ(runs[i].mismatch.rfind(legs[i].name + ": the state first differs at frame ", 0), 0u) << runs[i].mismatch;
  EXPECT_TRUE(bossLived);
}

}  // namespace

