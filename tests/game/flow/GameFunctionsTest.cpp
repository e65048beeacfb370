// The game-wide functions as the scenes and scripts call them: the player
// kinds with their resources and sound groups, the map-file tables, the
// vehicle packages, map entry, the record's ability flags, object
// sequences, and what each answers without an application.
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSaveBytes.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

using Names = std::vector<std::string>;
using GM = cGameManager;

// Fixture for the tests below. GameTest builds the application, and game is a borrowed pointer
// into it, so nothing here frees it.
class GameFunctions : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game = mApp->getGameManager();
    // A fatal assertion in SetUp makes the test framework skip the test body, so the tests can use
    // game without checking it again.
    ASSERT_NE(game, nullptr);
  }
  GM* game = nullptr;
};

// The package lists are compared as whole vectors, so the order of the names and any repeats are
// part of what is expected. Rearranging one of these lists changes the tests that join it into a
// longer one.
const Names kTankResources = {"Pl_G-Vantor_01.osb",   "Pl_G-Vantor_03.osb", "Pl01_Shell_S.osb",
                              "Pl01_SubWeapon_S.osb", "Pl01_Effect.osb",    "Pl_G-Vantor_02.osb"};
const Names kSidePilotResources = {"Pl_Dorran_02.osb", "Pl01_Shell_S.osb"};
const Names kSecondPilotResources = {"Pl_Lisme_02.osb", "Pl01_Shell_S.osb", "Pl_Lisme_Effect.osb"};
const Names kSecondVehicleResources = {"Pl_Omelle_01.osb", "Pl_Omelle_Effect.osb", "Pl01_Effect.osb"};
const Names kTopSecondPilotResources = {"Pl_Lisme_01.osb", "Pl_Lisme_Effect.osb", "Pl01_Shell_T.osb"};
// The second entry is one string holding two file names joined by a bar. It is expected back
// exactly like that, as a single element.
const Names kTopPilotResources = {"Pl_Dorran_01.osb", "Pl01_Shell_T.osb|Pl01_Thunder.osb", "Pl01_SubWeapon_T.osb",
                                  "Counter.osb"};

// Takes the first list by value, so the shared constants stay unchanged while calls are nested.
// Repeats are kept: joining the tank's list with the side pilot's gives Pl01_Shell_S.osb twice,
// and the expected results contain it twice.
Names concat(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Kinds 9 and -1 lie outside the kinds and show the fallback of 8 hit points and 100 gauge.
// Against that, kind 0 reaches 8 + 3 = 11 and 180, while kind 3 reaches 8 + 4 = 12 and its gauge
// stays at 8. Kinds 4 and 5 gain nothing from the same flags.
TEST_F(GameFunctions, MaximaGrowWithTheItemsOfTheirKindOnly) {
  // The collected kinds of item types 8 (hit points), 31 (the second
  // vehicle's hit points) and 32 (gauge), each recorded in its game flags;
  // a flag past a type's kinds counts for nothing.
  for (int32_t flag : {327, 329, 330, 340, 341, 335, 336, 337, 339, 344}) game->setGameFlag(flag, true);
  struct Case {
    int32_t kind, hp, gauge;
  };
  const Case cases[] = {{0, 11, 180}, {2, 11, 180}, {3, 12, 8}, {4, 8, 8}, {5, 8, 8},
                        {6, 11, 180}, {8, 11, 180}, {9, 8, 100}, {-1, 8, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(getPlayerMaxHp(c.kind), c.hp) << "kind " << c.kind;
    EXPECT_EQ(getPlayerMaxGauge(c.kind), c.gauge) << "kind " << c.kind;
  }
}

TEST_F(GameFunctions, ResourcesAndSoundGroupsFollowTheCharacterAndTheView) {
  // The side-view and top-view codes differ in bit 0x10000 as well as in the low byte. The sound
  // groups depend on this code. The resources do not, since getPlayerResources is never given an
  // area.
  constexpr uint32_t kSide = 0x2000004, kTop = 0x2010005;
  const Names kAddonTankResources = {"Addon:1:Pl_GiantPibbo_01.osb", "Addon:1:Pl_GiantPibbo_Shell.osb",
                                     "Addon:1:Pl_GiantPibbo_SubWeapon_S.osb", "Addon:1:Pl_GiantPibbo_Effect.osb",
                                     "Pl_G-Vantor_02.osb", "Pl01_Effect.osb"};
  // The guest on foot brings its side-view packages to every form.
  const Names kGuestSideResources = {"Addon:1:Pl_Skarle_02.osb", "Addon:1:Pl_Skarle_Effect.osb",
                                     "Addon:1:Pl_Skarle_WarUrn.osb", "Pl01_Effect.osb"};
  // And its top-view body with the effects once more.
  const Names kGuestTopResources = {"Addon:1:Pl_Skarle_01.osb", "Addon:1:Pl_Skarle_Effect.osb"};
  struct Case {
    int32_t kind;
    uint32_t area;
    Names resources, sounds;
  };
  // Compare the rows of one character to see the view at work: kind 0 in side view expects a PLV
  // and a PLH group, kind 2 in top view the PLH group alone. Kind 5 brings neither the tank's nor
  // the side pilot's packages, yet in side view it names the same four sound groups as kind 3.
  const Case cases[] = {
      {0, kSide, concat(concat(kTankResources, kSidePilotResources), kTopPilotResources),
       {"GROUP_TRV2_PLV01", "GROUP_TRV2_PLH01"}},
      {2, kTop, concat(concat(kTankResources, kSidePilotResources), kTopPilotResources), {"GROUP_TRV2_PLH01"}},
      // The second character's vehicle and side pilot also bring the first's.
      {3, kSide,
       concat(concat(concat(concat(kSecondVehicleResources, kSecondPilotResources), kTopSecondPilotResources),
                     kTankResources),
              kSidePilotResources),
       {"GROUP_TRV2_PLV02", "GROUP_TRV2_PLH02", "GROUP_TRV2_PLV01", "GROUP_TRV2_PLH01"}},
      {4, kTop,
       concat(concat(concat(concat(kSecondVehicleResources, kSecondPilotResources), kTopSecondPilotResources),
                     kTankResources),
              kSidePilotResources),
       {"GROUP_TRV2_PLH02"}},
      {5, kSide, concat(concat(kSecondVehicleResources, kSecondPilotResources), kTopSecondPilotResources), {"GROUP_TRV2_PLV02", "GROUP_TRV2_PLH02", "GROUP_TRV2_PLV01", "GROUP_TRV2_PLH01"}},
      // The third character's tank: its own packages from the add-on folder,
      // which its top-view form brings too.
      {6, kSide, concat(concat(kAddonTankResources, kGuestSideResources), kGuestTopResources), {"GROUP_TRV2_PLV01", "Addon:1:GROUP_TRV2_PLH03", "Addon:1:f7a4145c"}},
      {8, kTop, concat(concat(kAddonTankResources, kGuestSideResources), kGuestTopResources), {"Addon:1:GROUP_TRV2_PLH03", "Addon:1:f7a4145c"}},
      {9, kSide, {}, {}},
      {-3, kTop, {}, {}},
  };
  for (const Case& c : cases) {
    // The list starts with one entry to show that getPlayerResources appends and does not clear
    // what the caller already has. For kinds 9 and -3 that entry must be all that is left.
    Names resources{"kept"}, sounds;
    getPlayerResources(resources, c.kind);
    getPlayerSoundGroups(sounds, c.kind, c.area);
    EXPECT_EQ(resources, concat({"kept"}, c.resources)) << "kind " << c.kind;
    EXPECT_EQ(sounds, c.sounds) << "kind " << c.kind;
  }
}

// The layout number follows the kind: two per character, with the vehicle and the side pilot
// sharing the first and the top-view pilot taking the second. Kind 5 belongs to character 1 and is
// its top-view form, so 1 * 2 + 1 = 3.
TEST_F(GameFunctions, KindRowsNameTheirClassAndHudLayout) {
  const char* classes[] = {"cPlSMATerrun", "cPlSDorran", "cPlTDorran",       "cPlSMAOmelle", "cPlSLisme",
                           "cPlTLisme",    "cPlSMAGiantPibbo", "cPlSSkarle", "cPlTSkarle"};
  const int32_t huds[] = {0, 0, 1, 2, 2, 3, 4, 4, 5};
  // The loop runs to kPlayerKindCount but indexes the two arrays above, which have nine entries. A
  // new kind needs an entry in both, or the loop reads past their ends.
  for (int32_t kind = 0; kind < kPlayerKindCount; ++kind) {
    const cPlayerKindInfo* row = getPlayerKindInfo(kind);
    // Fatal, because the next lines read through the pointer.
    ASSERT_NE(row, nullptr) << kind;
    EXPECT_STREQ(row->className, classes[kind]);
    EXPECT_EQ(row->hudVariant, huds[kind]) << kind;
  }
}

// Character 2 replaces just the side-view file of planets 5 and 8, and the other files keep their
// plain names and places. Planet 4 has no replacement for that character, and a planet outside the
// table leaves the list empty.
TEST_F(GameFunctions, PlanetMapFilesTakeTheCharactersReplacements) {
  struct Case {
    int32_t planet, character;
    Names files;
  };
  const Case cases[] = {
      {5, 2, {"Addon:1:Area_E_Side.mapb", "Area_E_Top.mapb", "Area_E_Mid1.mapb", "Area_E_Mid2.mapb", "Area_E_Mid3.mapb"}},
      {5, 0, {"Area_E_Side.mapb", "Area_E_Top.mapb", "Area_E_Mid1.mapb", "Area_E_Mid2.mapb", "Area_E_Mid3.mapb"}},
      {8, 2, {"Addon:1:Area_O_Side.mapb", "Area_O_Top.mapb"}},
      {8, 1, {"Area_O_Side.mapb", "Area_O_Top.mapb"}},
      {4, 2,
       {"Area_D_Side_Sub.mapb", "Area_D_Side_Sub.mapb", "Area_D_Mid1.mapb", "Area_D_Mid2.mapb", "Area_D_Mid3.mapb",
        "Area_D_Mid4.mapb"}},
      {9, 0, {}},
      {-1, 2, {}},
  };
  for (const Case& c : cases) {
    Names files;
    getPlanetMapFiles(c.planet, c.character, files);
    EXPECT_EQ(files, c.files) << "planet " << c.planet << ", character " << c.character;
  }
}

// The area number sits in the low part of the code: 0x100002d and 0x200002d are both reported as
// area 45, and the bare 0x2a works without a planet. Areas 12 (0x0c) and 42 (0x2a) share one file.
// Area 44 still has a file, while 45 has none and gives hash 0.
TEST_F(GameFunctions, MapFileHashesNameTheAreasFileAndNothingPastTheTable) {
  EXPECT_EQ(getMapFileHash(0x400002c), hashName("Area_D_Side_Sub.mapb"));
  EXPECT_EQ(getMapFileHash(0x1000012), hashName("Area_A_Mid1.mapb"));
  EXPECT_EQ(getMapFileHash(0x600000c), hashName("Area_F_Side.mapb"));
  EXPECT_EQ(getMapFileHash(0x2a), hashName("Area_F_Side.mapb"));
  // Capturing starts after the valid lookups, so the exact comparison below covers the messages of
  // the failing ones.
  testing::internal::CaptureStderr();
  EXPECT_EQ(getMapFileHash(0x100002d), 0u);
  EXPECT_EQ(getMapFileHash(0x200002d), 0u);
  EXPECT_EQ(getMapFileHash(0xff), 0u);
  const std::string log = testing::internal::GetCapturedStderr();
  // Three failed lookups give two messages, because area 45 was asked for twice and is reported
  // once.
  EXPECT_EQ(log,
            "game tables: map file of area 45 does not exist; nothing is used for it\n"
            "game tables: map file of area 255 does not exist; nothing is used for it\n");
}

// A save whose resume record names an area past the map-file table and a
// player kind past the kind table loads, and neither value reads a table.
TEST_F(GameFunctions, AreaAndKindFromASaveAreCheckedAgainstTheirTables) {
  // The bad values go through a real store and load, not straight into the record, so the test
  // covers the path a damaged save would take.
  cDataManager* data = mApp->getDataManager();
  ASSERT_NE(data, nullptr);
  game->mResume[GM::kRecPlayerKind] = 200;
  game->mResume[GM::kResArea] = 77;
  game->storeSaveData(*data, 3);
  // Resetting between store and load wipes the record in memory, so a kind of 200 afterwards must
  // have come out of the slot.
  game->resetGameRecord();
  game->loadSlotData(*data, 3);
  // The kind was written to the resume record alone. That playerKind() answers 200 shows that
  // loading fills the game record from the resume record, and that it does so without a range
  // check. The check is left to the table lookups below.
  ASSERT_EQ(game->playerKind(), 200);
  const uint32_t area = game->mResume[GM::kResArea];
  ASSERT_EQ(area, 77u);

  testing::internal::CaptureStderr();
  // Looked up twice on purpose: the expected log has one line for area 77.
  EXPECT_EQ(getMapFileHash(area), 0u);
  EXPECT_EQ(getMapFileHash(area), 0u);
  EXPECT_EQ(getPlayerKindInfo(game->playerKind()), nullptr);
  Names list;
  // Both list functions write into the same list, and neither may add anything for a kind outside
  // the table. Together with the row lookup above, kind 200 is asked for three times and still
  // logged once.
  getPlayerResources(list, game->playerKind());
  getPlayerSoundGroups(list, game->playerKind(), 0);
  EXPECT_TRUE(list.empty());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log,
            "game tables: map file of area 77 does not exist; nothing is used for it\n"
            "game tables: player kind 200 does not exist; nothing is used for it\n");
}

// Type 0 is the one whose package depends on the area: 0x8000010 gives the 03 package and
// 0x7000026 the 01 package. Types 3 and -1 fall back to the 02 package, but their second file is
// the 01 one, so the two names must not be derived from each other.
TEST_F(GameFunctions, VehiclePackagesHaveTheirOwnColoursOnTheTanksPlanet) {
  struct Case {
    uint32_t area;
    int32_t type;
    const char* osb;
    const char* osp;
  };
  const Case cases[] = {
      {0x8000010, 0, "Pl_G-Vantor_03.osb", "Pl_G-Vantor_03.osp"},
      {0x7000026, 0, "Pl_G-Vantor_01.osb", "Pl_G-Vantor_01.osp"},
      {0x8000010, 1, "Pl_Omelle_01.osb", "Pl_Omelle_01.osp"},
      {0x8000010, 2, "Pl_GiantPibbo_01.osb", "Pl_GiantPibbo_01.osp"},
      {0x8000010, 3, "Pl_G-Vantor_02.osb", "Pl_G-Vantor_01.osp"},
      {0x1000002, -1, "Pl_G-Vantor_02.osb", "Pl_G-Vantor_01.osp"},
  };
  for (const Case& c : cases) {
    // Neither function takes an area; they read it from the manager, so it has to be set before
    // the calls.
    game->mAreaCode = c.area;
    EXPECT_STREQ(getVehicleOsbName(c.type), c.osb) << "type " << c.type << " in " << std::hex << c.area;
    EXPECT_EQ(getVehicleOspHash(c.type), hashName(c.osp)) << "type " << c.type << " in " << std::hex << c.area;
  }
}

// Types 2 and 3 put the character on foot in the form that fits the view. In top view they also
// move the start 32 units in the facing direction: -2 is up, -1 left, 1 right, and any other value
// down. Kind 3 facing left in top view becomes kind 5, with x = 100 - 32 = 68. Type 7 swaps in a
// pilot and turns the facing to 1. The remaining types choose a form by view and leave the
// position alone.
TEST_F(GameFunctions, MapEntrySetsTheKindAndShiftsTopViewStarts) {
  constexpr uint32_t kSide = 0x3000006, kTop = 0x3010007;
  struct Case {
    const char* what;
    int32_t kind;
    uint32_t area;
    int32_t type;
    float facing;
    int32_t kindAfter;
    float x, y, facingAfter;
  };
  const Case cases[] = {
      {"type 1 keeps the kind", 4, kTop, 1, -2.0f, 0, 100, 200, -2.0f},
      {"on foot, top view, up", 0, kTop, 2, -2.0f, 2, 100, 168, -2.0f},
      {"on foot, top view, left", 3, kTop, 3, -1.0f, 5, 68, 200, -1.0f},
      {"on foot, top view, right", 6, kTop, 2, 1.0f, 8, 132, 200, 1.0f},
      {"on foot, top view, any other facing is down", 1, kTop, 3, 0.5f, 2, 100, 232, 0.5f},
      {"on foot, side view stays put", 7, kSide, 2, -1.0f, 7, 100, 200, -1.0f},
      {"second pilot", 1, kTop, 7, -1.0f, 4, 100, 200, 1.0f},
      {"second pilot for the guest", 8, kSide, 7, -2.0f, 7, 100, 200, 1.0f},
      {"default: vehicle in side view", 4, kSide, 0, -1.0f, 3, 100, 200, -1.0f},
      {"default: the guest on foot in side view", 6, kSide, 5, -1.0f, 7, 100, 200, -1.0f},
      {"default: top view", 3, kTop, 9, 1.0f, 5, 100, 200, 1.0f},
  };
  for (const Case& c : cases) {
    // The record starts at kind 0 in each case, so the type 1 row ends with 0: what is kept is the
    // record's kind, not the kind 4 passed in.
    game->mGameRecord[GM::kRecPlayerKind] = 0;
    // The position is set again for each case because the call changes it in place; otherwise the
    // shifts would add up.
    game->mStartPos[0] = 100;
    game->mStartPos[1] = 200;
    game->mStartFacing = c.facing;
    applyMapEntryKind(c.kind, c.area, c.type);
    EXPECT_EQ(game->playerKind(), c.kindAfter) << c.what;
    EXPECT_EQ(game->mStartPos[0], c.x) << c.what;
    EXPECT_EQ(game->mStartPos[1], c.y) << c.what;
    EXPECT_EQ(game->mStartFacing, c.facingAfter) << c.what;
  }
}

// The flags are one 32-bit word inside the byte record, and a fresh record holds 1. Masks may
// carry several bits: setting 0x80000004 gives 0x80000005, and clearing 0x5 removes bits 0 and 2
// together.
TEST_F(GameFunctions, AbilityFlagsAreSetAndClearedByMask) {
  // Reads the word afresh from the record's bytes at each call, so every check sees the latest
  // change.
  auto ability = [&] { return cSaveBytes::get32(game->mGameRecord + GM::kRecAbility); };
  ASSERT_EQ(ability(), 1u);
  setAbilityFlag(0x80000004, true);
  EXPECT_EQ(ability(), 0x80000005);
  setAbilityFlag(0x5, false);
  EXPECT_EQ(ability(), 0x80000000);
  // An empty mask must leave the word as it was, even when asked to set.
  setAbilityFlag(0, true);
  EXPECT_EQ(ability(), 0x80000000);
}

TEST_F(GameFunctions, ObjectSequencesBindThePackageByItsFileName) {
  startScene();
  frames(1);
  // The package is registered under its bare file name, which is what the names in the cases below
  // are matched against.
  addPackage("Fn_Test.osb", movingPackage());
  QelObjParams parent;
  struct Case {
    const char* name;
    bool bound;
  };
  // A folder or an add-on prefix in front of the file name is ignored, but the extension counts:
  // Fn_Test alone finds nothing.
  const Case cases[] = {{"Fn_Test.osb", true}, {"Addon:1:Fn_Test.osb", true}, {"Obj/Fn_Test.osb", true},
                        {"Fn_Test", false},     {"Other.osb", false},          {nullptr, false}};
  for (const Case& c : cases) {
    QelObjSeq::SPtr seq = createObjSeq(c.name, 0x1234, &parent);
    // A sequence comes back even when no package matches or the name is null. Callers must test
    // resource() to learn whether it is bound, not the pointer.
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq->resource() != nullptr, c.bound) << (c.name ? c.name : "(none)");
    // The context word and the parent are set on unbound sequences too. The parent is kept as a
    // plain pointer, so it has to outlive the sequence, as the local one here does.
    EXPECT_EQ(seq->getContextWord(), 0x1234u);
    EXPECT_EQ(seq->mParams.mParent, &parent);
  }
  // It plays once a task runs it.
  QelObjSeq::SPtr seq = createObjSeq("Fn_Test.osb", 0, nullptr);
  ASSERT_NE(seq->playTrack(hashName("main")), nullptr);
  // Choosing the track is not enough to make time pass. The sequence has to hang under a layer's
  // task for the frames below to advance it.
  mScene->context().layerTask(8)->addChild(seq.get());
  frames(3);
  ASSERT_NE(seq->player(), nullptr);
  // Any progress will do here; the exact time after three frames is not part of the check.
  EXPECT_GT(seq->player()->mTime, 0.0f);
}

}  // namespace
