// The mini map as the pause menus and the warp scene drive it: the rooms,
// lines, icons and warp points of a map view; the frame, area plate and
// background; and the screen that steps through an area's maps and floors.
// Maps are ".mapb" files from the map writer, read by the real loader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/math/QelVec3.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cMiniMapManager.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapFrame.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/scenes/cResMiniMapData.h"
#include "tests/game/menus/FrontMenuEnv.h"
#include "tools/mapb/QelMapbWriter.h"

namespace {

using namespace menutest;
using View = cHudMiniMapView;
using MiniMapArea = cHudMiniMap::cHudMiniMapArea;
// As a cell's value this means no room, which sets it apart from kind 0, a real room with lines.
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Lengths of the opening, closing and select tracks in frames. The tests work out their waits from
// these, such as kBaseMapIn - 2 to look while the background is still opening, so a changed length
// moves the waits with it.
constexpr float kFrameIn = 5, kBaseMapIn = 6, kBaseMapOut = 5, kSelect = 3;

// Gives tracks and nodes known by hash alone a name: 0x7363559a becomes "#7363559a", and the
// background test reads that same hash back from the track it plays. The text takes 10 bytes with
// its terminator, so the buffer of 16 holds it.
std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "#%08x", v);
  return b;
}
// A null sequence counts as not shown. Expecting false therefore covers a missing piece as well as
// a hidden one, and tests that need the piece to exist check that separately.
bool miniMapShown(const QelObjSeq* s) { return s && s->mParams.mVisible != 0; }
bool miniMapShown(const QelObjParams* p) { return p && p->mVisible != 0; }
float tx(const QelObjSeq* s) { return s->mParams.mLocalMatrix[12]; }
float ty(const QelObjSeq* s) { return s->mParams.mLocalMatrix[13]; }
// The track the sub-sequence at the node of `seq` plays; 0 for none.
uint32_t subTrack(QelObjSeq* seq, const char* node) {
  // A null sequence, a missing node and a node with nothing playing in it all give 0, so an
  // expected 0 means that no part is shown there.
  QelObjSeq::QelNode* n = seq ? seq->findNode(hashName(node)) : nullptr;
  return n && n->mSubSequence ? n->mSubSequence->trackHash() : 0;
}

// Adds one constant colour channel to a still node. The key at 2 closes it with the node's other
// keys, which end a frame after the default length of 1.
w::Node coloured(const std::string& name, uint32_t slot, float value) {
  w::Node n = standing(name);
  n.tracks.push_back({slot, {{0, w::kStep, value}, {2, w::kStep, value}}});
  return n;
}

// A mini-map cell: kind (kNone for no room), sides, floor.
struct Cell {
  // The defaults make Cell{} an empty cell, while Cell{1} is a room of kind 1 on floor 1 with four
  // sides of type 0.
  uint32_t kind = kNone;
  uint8_t sides[4] = {};
  uint8_t floor = 1;
};

// Fixture of the view, frame and background tests, and base of the screen tests. It files small
// packages under the names the three player sets load, then keeps the maps and the player a test
// makes alive until TearDown. The visit bits and flags are written to the game manager itself.
class MiniMapTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    game = getGameManager();
    std::vector<w::Track> chips;
    // Kinds 0 to 10 get a track of their own. A higher kind has none, which the room test uses to
    // check that it falls back to base_0.
    for (int k = 0; k <= 10; ++k) chips.push_back({"base_" + std::to_string(k), 1, {standing("room")}});
    for (const char* t : {"a", "b", "c"})
      for (int s = 0; s < 4; ++s) chips.push_back({std::string("Line_") + t + "_" + std::to_string(s), 1, {standing("line")}});
    // The two colours sit in different channels, red 0.5 for a disabled room and green 0.25 for
    // the player's, so one component tells which colour a room took.
    chips.push_back({"map_disabled", 1, {coloured("Root", w::kModR, 0.5f)}});
    chips.push_back({"map_pl", 1, {coloured("Root", w::kModG, 0.25f)}});
    for (int k = 0; k < 16; ++k) {
      // The name comes from the icon class, so the package follows its own choice of track for
      // kinds 0 to 15.
      const std::string t = cHudMiniMapIcon::track(uint32_t(k));
      if (t != "icon_dungeon_side" || k == 1) chips.push_back({t, 1, {standing("icon")}});
    }
    chips.push_back({"icon_dungeon_side", 1, {standing("icon")}});
    chips.push_back({"icon_dungeon_other", 1, {standing(hex(0x684ebcde)), standing(hex(0x684ebc51))}});
    // The same tracks are filed under three names, so a view or screen finds them whichever
    // player's set it asks for.
    addPackages({"Sub_MapChip.osb", "Sub_MapChip_Pl02.osb", "Sub_MapChip_Pl03.osb"}, package(chips));

    // ASTEROID_00 has a node for a letter and one for a digit, DUNGEON_00 only the digit's, and
    // the plain names further down have neither. The plate test relies on this when it expects 0
    // for a part.
    std::vector<w::Track> map = {
        {"Eff_PL", 1, {standing("pl")}},
        {"WarpPoint", 1, {standing("Arrow_L"), standing("Arrow_R")}},
        {"WarpPoint_Base", 1, {standing("base")}},
        {"NextPoint", 1, {standing("next")}},
        {"Area", 1, {standing("Button_ZL", -40), standing("Button_ZR", 40), standing("Area")}},
        {"Area_In", 4, {standing("Area", 10, 20, 4, true)}},
        {"Area_Out", 4, {standing("Area", 10, 30, 4, true)}},
        {"DUNGEON_00", 1, {standing("num_0")}},
        {"ASTEROID_00", 1, {standing("moji_0"), standing("num_0")}},
        {hex(0x7363559a), 1, {standing("backing")}},
        {"Base_Map_In", kBaseMapIn, {standing("Planet", 0, 0, kBaseMapIn, true)}},
        {"Base_Map", 1, {standing("Planet"), standing("Base_Info_MA"), standing("Base_Info_Ex")}},
        {"Base_Map_En", 1, {standing("Planet"), standing("Base_Info_MA"), standing("Base_Info_Ex")}},
        {"Base_Map_Out", kBaseMapOut, {standing("Planet", 0, 0, kBaseMapOut, true)}},
    };
    for (const char* t : {"Button_ZL_Select", "Button_ZR_Select"}) map.push_back({t, kSelect, {standing("b", 0, 0, kSelect, true)}});
    for (const char* t : {"Button_ZL", "Button_ZR", "FLOSANTE", "MONTOJ", "SHIPL-229", "ASTEROID_g", "PLANADE-G",
                          "Base_Info_MA_G", "Base_Info_Ex", "Base_Info_MA_A", "Base_Info_Ex_Omega"})
      map.push_back({t, 1, {standing("part")}});
    for (int d = 0; d <= 9; ++d) map.push_back({"num_" + std::to_string(d), 1, {standing("digit")}});
    // The two hashes skipped here are filed by the lines after the loop, so each is filed once
    // whether or not kLetters lists it.
    for (uint32_t h : MiniMapArea::kLetters)
      if (h != 0x684ec5ae && h != 0x684ec8fc) map.push_back({hex(h), 1, {standing("letter")}});
    map.push_back({hex(0x684ec5ae), 1, {standing("letter")}});
    map.push_back({hex(0x684ec8fc), 1, {standing("letter")}});
    addPackages({"Sub_Map.osb", "Sub_Map_Pl02.osb", "Sub_Map_Pl03.osb"}, package(map));
    std::vector<w::Track> parts = {{"Base_02_In", kFrameIn, {standing("f", 0, 0, kFrameIn, true)}},
                                   {"Base_02_Out", kFrameIn, {standing("f", 0, 0, kFrameIn, true)}},
                                   {"Base_Bottom", 1, {standing("bar")}},
                                   {"Base_Top_2", 1, {standing("f")}}};
    addPackages({"Sub_Pl01_Parts.osb", "Sub_Pl02_Parts.osb", "Sub_Pl03_Parts.osb"}, package(parts));
    // Each planet package names its node after its own file, so looking for the node
    // "Planet_B.osb" shows which planet was loaded.
    for (const char* n : {"Planet_A.osb", "Planet_B.osb", "Planet_C.osb", "Planet_G.osb"})
      addPackage(n, package({{"Planet", 1, {standing(n)}}}));
    startScene();
    frames(1);
  }
  void TearDown() override {
    // setPlayer was given a plain pointer, so the manager is cleared before the reset below drops
    // the fixture's reference to the player.
    game->setPlayer(nullptr);
    mPlayer.reset();
    mMaps.clear();
    MenuTest::TearDown();
  }

  // Files the map of the area code, `width` cells to a row, top row first.
  cResMiniMapData* addMap(uint32_t areaCode, uint32_t width, const std::vector<Cell>& cells,
                          std::vector<qelmapb::Icon> icons = {}) {
    // The height is a whole-number division, so the cells must fill their rows: six cells at width
    // 3 make two rows.
    qelmapb::Map m;
    m.width = width;
    m.height = uint32_t(cells.size()) / width;
    for (const Cell& c : cells) {
      // Sides and floor are packed into one word per cell, and the kind goes into a list of its
      // own. Both lists must keep the same order and length.
      m.cellWords.push_back(qelmapb::cellWord(c.sides[0], c.sides[1], c.sides[2], c.sides[3], 0, c.floor));
      m.cellValues.push_back(c.kind);
    }
    m.icons = std::move(icons);
    const qelmapb::Bytes bytes = qelmapb::write(m);
    QelSharedBuffer::SPtr buffer(new QelSharedBuffer(int32_t(bytes.size())));
    std::memcpy(buffer->data(), bytes.data(), bytes.size());
    // The file is named by the low byte of the area code, the map number: 0x1000002 gives map 2.
    // Codes that share this byte would share the file and the visit record.
    cResMiniMapData::SPtr res(new cResMiniMapData(getMapFileName(areaCode & 0xff)));
    EXPECT_TRUE(res->setData(buffer)) << res->refusal();
    // mMaps holds the reference that keeps the map in the pool, and the returned pointer is good
    // while it does. The failed-load test pops the last entry to take that map away.
    mMaps.push_back(res);
    return res.get();
  }
  // Marks the cell visited in the area's record.
  void visit(uint32_t areaCode, uint32_t cell) {
    uint8_t* record = game->getAreaMapData(areaCode & 0xff);
    // One bit for each cell, lowest bit first: cell 9 sets bit 1 of byte 1. Cells count along the
    // rows from the top left.
    record[cell / 8] |= uint8_t(1u << (cell % 8));
  }
  cMiniMapManager::SPtr manager(uint32_t areaCode) {
    cMiniMapManager::SPtr m(new cMiniMapManager);
    // Joins the filed map, looked up by the hash of its file name, with the area's visit bits. The
    // map must have been filed with addMap before this.
    m->setMap(getMapFileHash(areaCode), reinterpret_cast<uint32_t*>(game->getAreaMapData(areaCode & 0xff)));
    return m;
  }
  View* view(uint32_t areaCode, cMiniMapManager* m, int32_t set = 0) {
    View* v = place(new View(set, 0, 0, 0), 18);
    // The view goes on layer 29, which is why the icon test expects the next point on layer 30.
    v->setup(areaCode, m, 0, 0, 29, true);
    return v;
  }
  // A player standing in cell (column, row) of a map `height` rows high.
  void playerAt(uint32_t column, uint32_t row, uint32_t height) {
    // The player is made once and moved on later calls.
    if (!mPlayer) mPlayer = new cWork(0, 0, 0, 0);
    // A room measures 416 by 240 world units, and the 100 puts the player inside it. Map rows run
    // down while world y runs up, so row 0 of a map 2 high gives y 240 + 100 = 340. The row must
    // be below the height, since the unsigned subtraction would wrap.
    mPlayer->setControllerPosition(QelVec3(416.0f * float(column) + 100, 240.0f * float(height - 1 - row) + 100, 0));
    game->setPlayer(mPlayer.get());
  }

  cGameManager* game = nullptr;
  cWork::SPtr mPlayer;
  std::vector<cResMiniMapData::SPtr> mMaps;
};

// ---- The view ----

TEST_F(MiniMapTest, RoomsPlayTheirKindsAndLinesFollowTheSideTypes) {
  const uint32_t map = 0x1000002;
  // The hall's sides are of types 0 to 3 in order, so one room covers each type. The odd room has
  // a type past the range on side 0 and closed sides elsewhere.
  Cell hall{0, {0, 1, 2, 3}, 1}, store{5}, big{12}, odd{0, {5, 0, 0, 0}, 1};
  addMap(map, 3, {hall, store, big, Cell{}, odd, Cell{}});
  cMiniMapManager::SPtr m = manager(map);
  View* v = view(map, m.get());
  ASSERT_EQ(v->rooms().size(), 4u) << "cells without a room make none";
  // room() takes the index of the cell, not a place in rooms(): the odd room is cell 4, the middle
  // of the second row, although the list holds only four rooms.
  const View::Room* r = v->room(0);
  EXPECT_EQ(r->base->trackHash(), hashName("base_0"));
  EXPECT_EQ(v->room(1)->base->trackHash(), hashName("base_5"));
  EXPECT_EQ(v->room(2)->base->trackHash(), hashName("base_0")) << "kinds above 10";
  // A cell is 16 units square. Columns run right and rows run down, so column 1 is at x 16 and row
  // 1 at y -16.
  EXPECT_EQ(tx(v->room(1)->base.get()), 16.0f);
  EXPECT_EQ(ty(v->room(4)->base.get()), -16.0f);
  ASSERT_TRUE(r->lines[0]);
  // Slots 0 to 3 hold the lines of closed sides, and slots 4 to 7 those of sides with types 1 to
  // 3. The number ending the track is not the side: slots 5, 6 and 7 play the tracks ending in 2,
  // 3 and 1.
  EXPECT_EQ(r->lines[0]->trackHash(), hashName("Line_c_0"));
  EXPECT_EQ(r->lines[5]->trackHash(), hashName("Line_a_2"));
  EXPECT_EQ(r->lines[6]->trackHash(), hashName("Line_b_3"));
  EXPECT_EQ(r->lines[7]->trackHash(), hashName("Line_a_1")) << "type 3 reads 1 until visited";
  EXPECT_FALSE(v->room(1)->lines[4]) << "only rooms of kind 0 have lines";
  for (const auto& line : v->room(4)->lines) {
    if (!line) continue;
    EXPECT_NE(line->trackHash(), hashName("Line_b_0")) << "a side type above 3 draws no line";
  }
  EXPECT_FALSE(v->room(4)->lines[4]);
  EXPECT_TRUE(v->room(4)->lines[2]) << "closed side 2";

  visit(map, 0);
  // The manager is made again after the visit, and the refresh hands the new one to the view
  // already on screen.
  m = manager(map);
  v->refreshRooms(m.get(), false, false, 0, true);
  EXPECT_EQ(v->room(0)->lines[7]->trackHash(), hashName("Line_b_1")) << "after the visit";
}

TEST_F(MiniMapTest, UnvisitedRoomsAreDimmedOnAnOwnedMapAndHiddenOnAnotherWithTheirIcons) {
  const uint32_t map = 0x1000002;
  // The third cell, at the start of the second row, is the one on floor 2. Only cell 0 is visited,
  // so cell 1, with the icon, serves as the unvisited room.
  addMap(map, 2, {Cell{1}, Cell{1}, Cell{1, {}, 2}, Cell{1}}, {{1, 0, 7, 0, 0, 0}});
  visit(map, 0);
  cMiniMapManager::SPtr m = manager(map);
  View* v = view(map, m.get());
  v->addIcon(m.get(), 1, 0, 7, 0, 0, 0);
  playerAt(0, 0, 2);
  v->setPlayerPos(mPlayer->mObjController.mPosition);
  // The second argument tells whether the map is owned, the third turns on the floor filter, and
  // the fourth is the floor to keep, with 0 for the player's own.
  v->refreshRooms(m.get(), true, false, 0, true);
  const View::Room* dim = v->room(1);
  EXPECT_TRUE(miniMapShown(dim->base.get()));
  EXPECT_EQ(dim->base->mParams.mLocalColor[0], 0.5f) << "the disabled colour";
  EXPECT_TRUE(miniMapShown(dim->icons[0].get()));
  EXPECT_EQ(v->room(0)->base->mParams.mLocalColor[1], 0.25f) << "the player's colour";
  EXPECT_TRUE(miniMapShown(v->marker()));
  // The marker goes to the middle of the player's room, 8 of 16 units each way. The player stands
  // only 100 of 416 units in, so it follows the room and not the exact position.
  EXPECT_EQ(tx(v->marker()), 8.0f);
  EXPECT_EQ(ty(v->marker()), -8.0f);

  v->refreshRooms(m.get(), false, false, 0, true);
  EXPECT_FALSE(miniMapShown(dim->base.get())) << "not owned";
  EXPECT_FALSE(miniMapShown(dim->icons[0].get()));
  EXPECT_TRUE(miniMapShown(v->room(0)->base.get()));
  // Floor 2 only: the player's floor-1 room and its marker go.
  v->refreshRooms(m.get(), true, true, 2, true);
  EXPECT_FALSE(miniMapShown(v->room(0)->base.get()));
  EXPECT_TRUE(miniMapShown(v->room(2)->base.get()));
  EXPECT_FALSE(miniMapShown(v->marker()));
  v->refreshRooms(m.get(), true, true, 0, true);
  EXPECT_TRUE(miniMapShown(v->room(0)->base.get())) << "the filter takes the player's floor";
  EXPECT_FALSE(miniMapShown(v->room(2)->base.get()));
}

TEST_F(MiniMapTest, IconsAreLaidOutByTheirCountAndWhatDoesNotFitIsLeftOut) {
  const uint32_t map = 0x1000002;
  addMap(map, 2, {Cell{0}, Cell{0}});
  cMiniMapManager::SPtr m = manager(map);
  View* v = view(map, m.get());
  struct Place {
    float x, y;
  };
  // The row is the number of icons less one, the column the slot. The short rows are padded with
  // zeros, which are never read because the slot stays below the count.
  const Place want[4][4] = {{{5, -5}}, {{1, -5}, {9, -5}}, {{1, -1}, {9, -1}, {5, -9}}, {{1, -1}, {9, -1}, {1, -9}, {9, -9}}};
  for (uint32_t n = 1; n <= 4; ++n) {
    // Each added icon moves the earlier ones in the room too: the first goes from (5, -5) to (1,
    // -5) once a second arrives. That is why each round checks the slots from the start.
    v->addIcon(m.get(), 0, 0, 7, 0, 0, 0);
    for (uint32_t s = 0; s < n; ++s) {
      EXPECT_EQ(tx(v->room(0)->icons[s]->sprite()), want[n - 1][s].x) << n << " icons, slot " << s;
      EXPECT_EQ(ty(v->room(0)->icons[s]->sprite()), want[n - 1][s].y) << n << " icons, slot " << s;
    }
  }
  v->addIcon(m.get(), 0, 0, 7, 0, 0, 0);
  int icons = 0;
  // Children already marked for removal are passed over, so the count takes in just the icons
  // still in use.
  for (const auto& child : v->getChildren())
    if (auto* i = cHudMiniMapIcon::castFrom(child.get()); i && !i->isKill()) ++icons;
  EXPECT_EQ(icons, 4) << "a fifth icon in one room is left out";
  for (auto [c, r] : {std::pair{2, 0}, {-1, 0}, {0, 1}}) v->addIcon(m.get(), c, r, 7, 0, 0, 0);
  v->addIcon(m.get(), 1, 0, 40, 0, 0, 0);
  EXPECT_FALSE(v->room(1)->icons[0]) << "outside the grid (even where it would alias a cell) and past the kinds";

  v->addIcon(m.get(), 1, 0, 7, 0, 0, 3);
  // The flags value 3 sets both bits. Column 1 starts at x 16, so 16 + 8 = 24, and row 0 at y 0,
  // so 0 - 8 = -8.
  const cHudMiniMapIcon* flagged = v->room(1)->icons[0].get();
  EXPECT_EQ(flagged->mObjController.mPosition.x, 24.0f) << "flag bit 0: 8 right";
  EXPECT_EQ(flagged->mObjController.mPosition.y, -8.0f) << "flag bit 1: 8 down";
  game->setGameFlag(96, true);  // the first progress step: next point 1
  // Kind 16 goes to the room's own next place and takes no icon slot, so clearing the slots
  // further down leaves it alone. Its index of 1 is the one the flag above has made current.
  v->addIcon(m.get(), 1, 0, 16, 0, 1, 0);
  ASSERT_TRUE(v->room(1)->next);
  EXPECT_EQ(v->room(1)->next->sprite()->layer(), 30) << "the next point on the layer above";
  EXPECT_EQ(v->room(1)->next->sprite()->trackHash(), hashName("NextPoint"));
  EXPECT_EQ(tx(v->room(1)->next->sprite()), 0.0f) << "no offset";
  v->removeSlotIcons();
  EXPECT_FALSE(v->room(0)->icons[0]);
  EXPECT_TRUE(v->room(1)->next) << "the next point stays";
}

TEST_F(MiniMapTest, AnOverlayIconShowsItsSymbolByTheRuleOfTheKindItShows) {
  const uint32_t map = 0x1000002;
  addMap(map, 1, {Cell{0}});
  cMiniMapManager::SPtr m = manager(map);
  View* v = view(map, m.get());
  game->setGameFlag(327, true);  // kind 7 with value 0, index 0 is hidden
  // Kind 14 draws a sprite with a symbol over it. The flag set above is a rule for kind 7, yet it
  // hides this symbol while the sprite itself stays visible.
  v->addIcon(m.get(), 0, 0, 14, 0, 0, 0);
  frames(2);
  const cHudMiniMapIcon* icon = v->room(0)->icons[0].get();
  ASSERT_TRUE(icon->overlay());
  EXPECT_EQ(icon->overlay()->trackHash(), hashName("icon_dungeon_other"));
  EXPECT_EQ(subTrack(icon->overlay(), hex(0x684ebcde).c_str()), 0u) << "named by hash only";
  EXPECT_FALSE(miniMapShown(icon->overlay()));
  EXPECT_TRUE(miniMapShown(icon->sprite()));
}

TEST_F(MiniMapTest, WarpPointsCountEveryWarpIconButListOnlyVisitedOnes) {
  const uint32_t map = 0x1000002;
  addMap(map, 10, std::vector<Cell>(10, Cell{0}));
  // Cell 1 is the one room left unvisited, so its warp icon gets a number but no place in the
  // list.
  for (uint32_t c : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) visit(map, c);
  cMiniMapManager::SPtr m = manager(map);
  View* v = view(map, m.get());
  v->addIcon(m.get(), 0, 0, 4, 0, 0, 0);
  EXPECT_EQ(v->warpCount(), 1u);
  EXPECT_FALSE(v->arrowsShown()) << "one warp point";
  v->addIcon(m.get(), 1, 0, 4, 0, 0, 0);
  EXPECT_EQ(v->warpCount(), 1u) << "an unvisited room is no warp point";
  v->addIcon(m.get(), 2, 0, 4, 0, 0, 0);
  EXPECT_EQ(v->warpCount(), 2u);
  // Numbers count from 0 over the warp icons added, listed or not. The unlisted icon in room 1
  // took number 1, so the second listed point has number 2.
  EXPECT_EQ(v->warpNumber(1), 2u) << "its number among all warp icons";
  EXPECT_TRUE(v->arrowsShown());
  v->addIcon(m.get(), 3, 0, 4, 0, 0, 0);
  v->selectWarp(2);
  EXPECT_TRUE(miniMapShown(v->warpCursor()));
  // The listed points are rooms 0, 2 and 3, so index 2 is room 3, at 3 * 16 = 48.
  EXPECT_EQ(v->getWarpCursorPos().x, 48.0f);
  v->selectWarp(3);
  EXPECT_FALSE(miniMapShown(v->warpCursor())) << "index 3 of 3 warp points";
  // Six more points would make nine with the three already listed.
  for (uint32_t c = 4; c < 10; ++c) v->addIcon(m.get(), int32_t(c), 0, 4, 0, 0, 0);
  EXPECT_EQ(v->warpCount(), 8u) << "a ninth is left out";
}

TEST_F(MiniMapTest, TheViewCentresKeepsAPointInSightAndClampsItsScroll) {
  const uint32_t map = 0x1000002;
  std::vector<Cell> cells(4 * 3, Cell{0});
  addMap(map, 4, cells);
  cMiniMapManager::SPtr m = manager(map);
  View* v = view(map, m.get());
  v->computeExtents(m.get(), 0);
  // The extents are the highest column and row in use, not counts, so 4 by 3 rooms give 3 and 2.
  EXPECT_EQ(v->maxColumn(), 3u);
  EXPECT_EQ(v->maxRow(), 2u);
  v->centerOnRooms();
  // Half the way to the last room, turned round: -(3 * 16) / 2 = -24 across, and 2 * 16 / 2 = 16
  // up.
  EXPECT_EQ(v->position().x, -24.0f);
  EXPECT_EQ(v->position().y, 16.0f);
  v->keepInView(QelVec3(-1000, 0, 0));
  // The sum of position and point is where the point lands in the window. It moves just far enough
  // to reach the edge at -176, and the other axis stays as it was.
  EXPECT_EQ(v->position().x + -1000.0f, -176.0f) << "brought to the edge, not centred";
  EXPECT_EQ(v->position().y, 16.0f);
  v->keepInView(QelVec3(0, 500, 0));
  EXPECT_EQ(v->position().y + 500.0f, 88.0f);
  struct Case {
    QelVec3 from, to;
  };
  // The window runs from -176 to 176 across and from -64 to 88 up. The clamp keeps at least the
  // last room in it: column 3 at x 48 allows -176 - 48 = -224, and row 2 at y -32 allows 88 + 32 =
  // 120. At the other ends the first room stops on the edge, at 176 and -64. The last case is
  // already within the limits and must not move.
  const Case cases[] = {{{-300, 0, 0}, {-224, 0, 0}}, {{300, 0, 0}, {176, 0, 0}},
                        {{0, -100, 0}, {0, -64, 0}},  {{0, 200, 0}, {0, 120, 0}},
                        {{10, 20, 0}, {10, 20, 0}}};
  for (const Case& c : cases) {
    v->setPosition(c.from);
    v->clampScroll();
    EXPECT_EQ(v->position().x, c.to.x) << c.from.x << "," << c.from.y;
    EXPECT_EQ(v->position().y, c.to.y) << c.from.x << "," << c.from.y;
  }
}

TEST_F(MiniMapTest, RoomsScrolledOutOfTheWindowAreHiddenWithTheirIconsAndComeBack) {
  const uint32_t map = 0x1000002;
  // One row of 30 rooms, 480 units: wider than the window's 352.
  std::vector<Cell> cells(30, Cell{0});
  addMap(map, 30, cells);
  // With each room visited, a hidden one can only have left the window. On a map that is not
  // owned, unvisited rooms are hidden as well.
  for (uint32_t c = 0; c < 30; ++c) visit(map, c);
  cMiniMapManager::SPtr m = manager(map);
  View* v = view(map, m.get());
  v->addIcon(m.get(), 29, 0, 7, 0, 0, 0);
  v->setPosition(QelVec3(-176, 0, 0));
  v->refreshRooms(m.get(), false, false, 0, true);
  // Room c's point is -176 + 16c: rooms 0 to 22 lie inside x -176 to 176.
  for (uint32_t c : {0u, 22u}) EXPECT_TRUE(miniMapShown(v->room(c)->base.get())) << "room " << c;
  // The edge itself counts as inside: room 22 lands exactly on 176 and shows, while room 23 at 192
  // does not.
  for (uint32_t c : {23u, 29u}) EXPECT_FALSE(miniMapShown(v->room(c)->base.get())) << "room " << c;
  for (const auto& line : v->room(29)->lines) EXPECT_FALSE(line && miniMapShown(line.get()));
  EXPECT_FALSE(miniMapShown(v->room(29)->icons[0].get()));
  // Scrolled the other way, the first rooms go and the last come back.
  v->setPosition(QelVec3(-304, 0, 0));
  v->refreshRooms(m.get(), false, false, 0, true);
  // From -304, room 7 is at -192 and just outside, room 8 lies on the edge at -176, and room 29 is
  // at 160.
  EXPECT_FALSE(miniMapShown(v->room(7)->base.get()));
  EXPECT_TRUE(miniMapShown(v->room(8)->base.get()));
  EXPECT_TRUE(miniMapShown(v->room(29)->base.get()));
  EXPECT_TRUE(miniMapShown(v->room(29)->icons[0].get()));
  // Rows leave through the top and bottom edges the same way.
  v->setPosition(QelVec3(0, 100, 0));
  v->refreshRooms(m.get(), false, false, 0, true);
  EXPECT_FALSE(miniMapShown(v->room(0)->base.get())) << "above the top at y 100";
  // One unit past the bottom edge at -64, so an edge wrong by a single unit would show up here.
  v->setPosition(QelVec3(0, -65, 0));
  v->refreshRooms(m.get(), false, false, 0, true);
  EXPECT_FALSE(miniMapShown(v->room(0)->base.get())) << "below the bottom at y -65";
}

TEST_F(MiniMapTest, TheSwitchFadesStepAQuarterAFrame) {
  const uint32_t map = 0x1000002;
  addMap(map, 1, {Cell{0}});
  cMiniMapManager::SPtr m = manager(map);
  View* v = view(map, m.get());
  frames(1);
  v->startSwitchMapOut();
  // The fade is written to the view's own colour and to its rooms' sprites. Quarters are exact in
  // a float, so plain equality holds.
  for (float want : {0.75f, 0.5f, 0.25f}) {
    frames(1);
    EXPECT_EQ(v->mObjController.mColor[3], want);
    EXPECT_EQ(v->room(0)->base->mParams.mLocalColor[3], want);
    EXPECT_TRUE(miniMapShown(v));
  }
  // The fourth step reaches 0, and it is then that the view is hidden. Until that frame it stays
  // visible.
  frames(1);
  EXPECT_EQ(v->mObjController.mColor[3], 0.0f);
  EXPECT_FALSE(miniMapShown(v));
  v->startSwitchMapIn();
  frames(1);
  EXPECT_TRUE(miniMapShown(v));
  EXPECT_EQ(v->mObjController.mColor[3], 0.25f);
  // The first frame back gave 0.25, so three more reach 1.
  frames(3);
  EXPECT_EQ(v->mObjController.mColor[3], 1.0f);
}

// ---- Frame, area plate and background ----

TEST_F(MiniMapTest, TheAreaPlateNamesTheMapAndFloor) {
  // A letter of 0 or a null digit means that nothing plays at that node of the plate.
  struct Case {
    uint32_t map, floor;
    const char* track;
    uint32_t letter;
    const char* digit;
  };
  // The digit is not always the floor: map 0x300001a shows num_2 on floor 1. The floor can change
  // the name too, as map 0x2010005 is DUNGEON_00 on floor 3 but MONTOJ, without a digit, on floor
  // 5.
  const Case cases[] = {
      {0x2010005, 3, "DUNGEON_00", 0, "num_3"},
      {0x2010005, 5, "MONTOJ", 0, nullptr},
      {0x300001a, 1, "ASTEROID_00", 0x684ec6c8, "num_2"},
      {0x7010028, 2, "ASTEROID_00", 0x684ec8fc, "num_2"},
      {0x7010028, 1, "ASTEROID_00", 0x684ec8fc, "num_3"},  // the fifth map of group 7 is a middle map
      {0x400002c, 1, "ASTEROID_g", 0, nullptr},
      {0x7000029, 1, "PLANADE-G", 0, nullptr},
      {0x1000002, 1, "FLOSANTE", 0, nullptr},
      {0x3010007, 12, "DUNGEON_00", 0, nullptr},  // no digit for floors above 9
  };
  for (const Case& c : cases) {
    auto* area = place(new MiniMapArea(0, 0, 0, 0), 18);
    area->setMap(c.map, 34);
    area->setAreaName(c.map, c.floor);
    ASSERT_NE(area->name(), nullptr);
    const std::string what = hex(c.map) + " floor " + std::to_string(c.floor);
    EXPECT_EQ(area->name()->trackHash(), hashName(c.track)) << what;
    EXPECT_EQ(subTrack(area->name(), "moji_0"), c.letter) << what;
    EXPECT_EQ(subTrack(area->name(), "num_0"), c.digit ? hashName(c.digit) : 0u) << what;
    EXPECT_EQ(area->plate()->layer(), 34);
    ASSERT_NE(area->markZL(), nullptr);
    EXPECT_EQ(area->markZL()->trackHash(), hashName("Button_ZL"));
    // A fresh plate serves each case, and the old one is let go so that no part of it carries
    // over.
    area->setKill(true);
  }
}

TEST_F(MiniMapTest, TheFrameOpensToItsTopOnlyOnThePauseScreen) {
  // Mode 0 is the pause screen. Mode 1 stays on the last frame of its opening track and keeps the
  // bottom bar hidden.
  for (int32_t mode : {0, 1}) {
    auto* f = place(new cHudMiniMapFrame(mode, 0, 31, 33), 18);
    EXPECT_EQ(f->frame()->layer(), 33);
    EXPECT_EQ(f->bottomBar()->layer(), 31);
    frames(uint32_t(kFrameIn) + 2);
    EXPECT_EQ(f->frame()->trackHash(), hashName(mode == 0 ? "Base_Top_2" : "Base_02_In")) << "mode " << mode;
    EXPECT_EQ(miniMapShown(f->bottomBar()), mode == 0);
    f->close();
    // No frame runs between close and these checks, so the closing track and the hidden bar must
    // be set by the call itself.
    EXPECT_EQ(f->frame()->trackHash(), hashName("Base_02_Out"));
    EXPECT_FALSE(miniMapShown(f->bottomBar()));
    f->setKill(true);
  }
}

TEST_F(MiniMapTest, TheBackgroundIsBusyWhileItOpensAndClosesAndShowsItsBaseInformation) {
  auto* bg = place(new cHudMiniMapBg(0, 0, 0, 0), 18);
  bg->setup(0x2010005, 28);
  EXPECT_TRUE(bg->isBusy()) << "from setup";
  EXPECT_EQ(bg->backing()->trackHash(), 0x7363559au);
  // The base map stands one layer above the one given to setup, 28 + 1.
  EXPECT_EQ(bg->baseMap()->layer(), 29);
  ASSERT_NE(bg->planet(), nullptr);
  // The planet is made during setup but stays hidden until the base map has finished opening.
  EXPECT_FALSE(miniMapShown(bg->planet()));
  frames(uint32_t(kBaseMapIn) - 2);
  EXPECT_TRUE(bg->isBusy()) << "until the base map has opened";
  EXPECT_NE(bg->planet()->findNode(hashName("Planet_B.osb")), nullptr) << "the planet of group 2";
  // With the four frames before, this makes seven, past the six of the opening track.
  frames(3);
  EXPECT_FALSE(bg->isBusy());
  EXPECT_EQ(bg->baseMap()->trackHash(), hashName("Base_Map"));
  EXPECT_TRUE(miniMapShown(bg->planet()));
  EXPECT_EQ(subTrack(bg->baseMap(), "Base_Info_MA"), hashName("Base_Info_MA_G"));
  bg->startClose();
  EXPECT_TRUE(bg->isBusy());
  frames(1);
  // One frame into the closing the planet is gone, while the base map goes on playing its closing
  // track and keeps the background busy.
  EXPECT_FALSE(miniMapShown(bg->planet()));
  frames(uint32_t(kBaseMapOut) + 1);
  EXPECT_FALSE(bg->isBusy());

  // The guest's set: its own base map in English, and flag 305 for the
  // base information.
  mApp->setLanguage(1);
  // Both values of the flag are tried, each on a new background. Only the first information node
  // depends on it: Base_Info_Ex plays its track either way.
  for (bool flag : {false, true}) {
    game->setGameFlag(cHudMiniMapBg::kBaseInfoFlag, flag);
    auto* guest = place(new cHudMiniMapBg(0, 2, 0, 0), 18);
    guest->setup(0x7000026, 28);
    EXPECT_EQ(guest->planet()->layer(), 29) << "one layer up for the guest";
    frames(uint32_t(kBaseMapIn) + 2);
    EXPECT_EQ(guest->baseMap()->trackHash(), hashName("Base_Map_En"));
    EXPECT_EQ(subTrack(guest->baseMap(), "Base_Info_MA"), flag ? hashName("Base_Info_MA_A") : 0u) << flag;
    EXPECT_EQ(subTrack(guest->baseMap(), "Base_Info_Ex"), hashName("Base_Info_Ex_Omega"));
    guest->setKill(true);
  }
}

// ---- The screen ----

class MiniMapScreenTest : public MiniMapTest {
 protected:
  // Holds the screen in mScreen for the rest of the test, so the plain pointer it returns stays
  // good until the next call or TearDown. A null screen fails the test and gives null back.
  cHudMiniMap* screen(cHudMiniMap::SPtr s) {
    EXPECT_TRUE(s);
    if (!s) return nullptr;
    mScreen = s;
    place(s.get(), 18);
    return s.get();
  }
  // Until the background has opened and input runs.
  void open() { frames(uint32_t(kBaseMapIn) + 3); }
  // The screen goes before the base class drops the maps and the player it was made from.
  void TearDown() override {
    mScreen.reset();
    MiniMapTest::TearDown();
  }
  cHudMiniMap::SPtr mScreen;
};

TEST_F(MiniMapScreenTest, ThePauseScreenOpensOnThePlayersFloorAndStepsThroughTheAreasFloors) {
  // Group 2: the side map on floors 1 and 2, the top map on floors 1 to 6.
  addMap(0x2000004, 2, {Cell{0, {}, 1}, Cell{0, {}, 2}});
  // Each of the six rooms lies on a floor of its own, so visiting cell c opens floor c + 1 to the
  // list.
  addMap(0x2010005, 6, {Cell{0, {}, 1}, Cell{0, {}, 2}, Cell{0, {}, 3}, Cell{0, {}, 4}, Cell{0, {}, 5}, Cell{0, {}, 6}});
  for (uint32_t c = 0; c < 6; ++c) visit(0x2010005, c);
  visit(0x2000004, 1);
  game->mAreaCode = 0x2010005;
  game->bindAreaMap(getMapFileHash(0x2010005), 5);
  game->setPlayerKind(1);
  // Column 2 of a map one row high is the room on floor 3, where the screen is expected to open.
  playerAt(2, 0, 1);
  cHudMiniMap* s = screen(cHudMiniMap::createForPause());
  EXPECT_EQ(s->floor(), 3u) << "the floor of the player's room";
  EXPECT_STREQ(QelString(s->package()).c_str(), "Sub_Map.osb");
  EXPECT_EQ(s->area()->name()->trackHash(), hashName("DUNGEON_00"));
  // Entries run by map and then by floor. The side map has just floor 2, as its floor 1 was never
  // visited. Floors 5 and 6 of the top map were visited but are hidden ones.
  const std::vector<cHudMiniMap::MapEntry> want = {{0x2000004, 2}, {0x2010005, 1}, {0x2010005, 2},
                                                   {0x2010005, 3}, {0x2010005, 4}};
  EXPECT_EQ(s->mapList(), want) << "floors without visited rooms or an owned map, and the hidden floors, left out";
  EXPECT_TRUE(miniMapShown(s->area()->markZR()));
  EXPECT_FALSE(s->buildMapList(0x2010005, 5)) << "a hidden floor lists itself alone";
  ASSERT_EQ(s->mapList().size(), 1u);
  // The check above replaced the list with a single entry, so the full one is built again for the
  // stepping that follows.
  s->buildMapList(0x2010005, 3);

  open();
  EXPECT_TRUE(miniMapShown(s->view()));
  tap(cHudMiniMap::kKeyNext);
  EXPECT_EQ(s->mActionHash, hashName("coChangeStage"));
  EXPECT_EQ(s->area()->markZR()->trackHash(), hashName("Button_ZR_Select"));
  // The tap has already run one frame, so this ends frame 15 of the change with the old floor
  // still in place.
  frames(14);
  EXPECT_EQ(s->floor(), 3u) << "the view fades out over 15 frames first";
  frames(2);
  EXPECT_EQ(s->floor(), 4u);
  frames(15);
  EXPECT_EQ(s->mActionHash, hashName("coInput")) << "and back in over 15";
  tap(cHudMiniMap::kKeyNext);
  // A whole change takes the tap's frame and 31 more, the same 32 that were counted out in steps
  // above.
  frames(31);
  EXPECT_EQ(s->currentMap(), 0x2000004u) << "wrapping from the last entry to the first";
  EXPECT_EQ(s->floor(), 2u);
  EXPECT_EQ(s->area()->name()->trackHash(), hashName("MONTOJ"));
}

TEST_F(MiniMapScreenTest, OneEntryChangesNothingAndNoPlayerGivesFloorOne) {
  addMap(0x1000002, 2, {Cell{0, {}, 1}, Cell{0, {}, 2}});
  // Just the room on floor 2 is visited, and no player is set. The screen therefore opens on floor
  // 1 although its list holds floor 2 alone.
  visit(0x1000002, 1);
  game->mAreaCode = 0x1000002;
  game->bindAreaMap(getMapFileHash(0x1000002), 2);
  cHudMiniMap* s = screen(cHudMiniMap::createForPause());
  EXPECT_EQ(s->floor(), 1u);
  EXPECT_FALSE(s->owned());
  EXPECT_EQ(s->mapList().size(), 1u) << "floor 2 of the one map";
  EXPECT_FALSE(miniMapShown(s->area()->markZL()));
  open();
  tap(cHudMiniMap::kKeyNext);
  tap(cHudMiniMap::kKeyPrevious);
  EXPECT_EQ(s->mActionHash, hashName("coInput"));
  const QelVec3 at = s->view()->position();
  tap(cHudMiniMap::kKeyLeft);
  // One press scrolls by one room, 16 units. The map moves against the key, as if the window moved
  // over it.
  EXPECT_EQ(s->view()->position().x, at.x + 16.0f) << "left moves the map right";
  frames(1);
  tap(cHudMiniMap::kKeyUp);
  EXPECT_EQ(s->view()->position().y, at.y - 16.0f) << "up moves it down";
  // The owned map lists both floors, the one without rooms too.
  game->setGameFlag(254, true);
  EXPECT_TRUE(s->buildMapList(0x1000002, 1));
}

TEST_F(MiniMapScreenTest, MapFortyThreeReadsTheVisitedRoomsOfThirteen) {
  // The low byte 0x2b is 43 and 0x0d is 13. The rooms come from map 43's own file, but the visit
  // is written to the record of map 13.
  addMap(0x601002b, 2, {Cell{0, {}, 1}, Cell{0, {}, 2}});
  visit(0x601000d, 1);
  game->mAreaCode = 0x601002b;
  cHudMiniMap* s = screen(cHudMiniMap::createForPause());
  // Column 1 of row 0 is the cell visited through the other record. It lies on floor 2, so floor 2
  // is available and floor 1 is not.
  const cMiniMapCell* cell = s->ownMaps()->cell(1, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->mVisited, 1);
  EXPECT_TRUE(s->isFloorAvailable(0x601002b, 2));
  EXPECT_FALSE(s->isFloorAvailable(0x601002b, 1));
}

TEST_F(MiniMapScreenTest, TheParkedVehicleShowsOnlyForAPilotOnItsMap) {
  addMap(0x1000002, 3, {Cell{0}, Cell{0}, Cell{0}});
  game->mAreaCode = 0x1000002;
  // The position is in world units: x 842 divided by 416 falls in column 2, and y 50 in the single
  // row.
  game->setParkedVehicle(416.0f * 2 + 10, 50, 0, 0, 0x1000002);
  for (int32_t kind : {0, 1, 2}) {
    game->setPlayerKind(kind);
    cHudMiniMap* s = screen(cHudMiniMap::createForPause());
    const auto& icon = s->view()->room(2)->icons[0];
    EXPECT_EQ(bool(icon), kind != 0) << "player kind " << kind;
    if (icon) EXPECT_EQ(icon->kind(), 12u);
    s->setKill(true);
  }
}

TEST_F(MiniMapScreenTest, AClosingScreenIgnoresInputAndReportsWhenItHasClosed) {
  addMap(0x1000002, 2, {Cell{0, {}, 1}, Cell{0, {}, 2}});
  visit(0x1000002, 0);
  visit(0x1000002, 1);
  game->mAreaCode = 0x1000002;
  cHudMiniMap* s = screen(cHudMiniMap::createForPause());
  ASSERT_EQ(s->mapList().size(), 2u);
  open();
  // The request is set before the key goes down, so the screen meets both in the same frame and
  // the closing must win.
  s->mCloseRequest = 1;
  tap(cHudMiniMap::kKeyNext);
  EXPECT_NE(s->mActionHash, hashName("coChangeStage"));
  EXPECT_FALSE(miniMapShown(s->view()));
  EXPECT_EQ(s->areaSeq()->trackHash(), hashName("Area_Out"));
  EXPECT_EQ(s->mClosed, 0);
  // The closed mark is expected only once the background's closing track of five frames has played
  // out.
  frames(uint32_t(kBaseMapOut) + 2);
  EXPECT_EQ(s->mClosed, 1);
  EXPECT_EQ(s->floor(), 1u);
}

TEST_F(MiniMapScreenTest, AFailedMapLoadKeepsTheMapShown) {
  addMap(0x1000002, 1, {Cell{0, {}, 1}});
  addMap(0x1010003, 1, {Cell{0, {}, 1}});
  visit(0x1000002, 0);
  visit(0x1010003, 0);
  game->mAreaCode = 0x1000002;
  cHudMiniMap* s = screen(cHudMiniMap::createForPause());
  ASSERT_EQ(s->mapList().size(), 2u);
  // Makes the change wait for the map's load, so that a load that fails is met before the shown
  // map is given up.
  s->mLoadBeforeSwitch = 1;
  // The top map leaves the pool and is in no data folder: its load fails.
  mMaps.pop_back();
  open();
  tap(cHudMiniMap::kKeyNext);
  // Stops as soon as input runs again. The limit of 120 frames keeps a wait that never ends from
  // hanging the test, and the check after the loop then fails.
  for (int i = 0; i < 120 && s->mActionHash != hashName("coInput"); ++i) frames(1);
  EXPECT_EQ(s->mActionHash, hashName("coInput")) << "the wait ends";
  EXPECT_EQ(s->currentMap(), 0x1000002u);
  EXPECT_EQ(s->view()->rooms().size(), 1u);
  EXPECT_TRUE(miniMapShown(s->view()));
}

TEST_F(MiniMapScreenTest, AMapChangePlaysItsSoundOnlyWhenThereIsAnotherMap) {
  addMap(0x1000002, 1, {Cell{0, {}, 1}});
  addMap(0x1010003, 1, {Cell{0, {}, 1}});
  visit(0x1000002, 0);
  game->mAreaCode = 0x1000002;
  // This class records the labels of the sounds asked for. The factory would make a plain screen,
  // so the test makes its own and calls setup itself.
  auto* s = new Hearing<cHudMiniMap>(cHudMiniMap::kPause, 0, 0, 0);
  screen(cHudMiniMap::SPtr(s));
  s->setup(game->getMiniMap(), cHudMiniMap::visitedRecord(2), 0x1000002, false, 24);
  ASSERT_EQ(s->mapList().size(), 1u);
  open();
  tap(cHudMiniMap::kKeyNext);
  frames(2);
  EXPECT_EQ(s->count(cHudMiniMap::kChangeSound), 0) << "one entry: nothing to change to";
  visit(0x1010003, 0);
  // The list was built before this visit and does not know of the second map until it is built
  // again.
  ASSERT_TRUE(s->buildMapList(0x1000002, 1));
  tap(cHudMiniMap::kKeyNext);
  frames(31);
  EXPECT_EQ(s->currentMap(), 0x1010003u);
  EXPECT_EQ(s->count(cHudMiniMap::kChangeSound), 1);
}

TEST_F(MiniMapScreenTest, TheWarpSelectionStepsThroughTheVisitedWarpRooms) {
  // The warp icons come from the map file here, so setup has to add them to the view without any
  // addIcon from the test.
  addMap(0x1000002, 3, {Cell{0}, Cell{0}, Cell{0}}, {{0, 0, 4, 0, 0, 0}, {2, 0, 4, 0, 0, 0}});
  visit(0x1000002, 0);
  visit(0x1000002, 2);
  game->mAreaCode = 0x1000002;
  game->bindAreaMap(getMapFileHash(0x1000002), 2);
  // This one checks what the factory chooses. It is never placed in the scene, so the keys below
  // are meant for the second screen.
  cHudMiniMap::SPtr made = cHudMiniMap::createForWarp();
  EXPECT_EQ(made->baseLayer(), 24);
  EXPECT_EQ(made->mode(), cHudMiniMap::kWarp);
  EXPECT_TRUE(miniMapShown(made->view()->warpCursor())) << "on the first warp point";
  // The same screen, with its sounds heard.
  auto* s = new Hearing<cHudMiniMap>(cHudMiniMap::kWarp, 0, 0, 0);
  screen(cHudMiniMap::SPtr(s));
  s->setup(game->getMiniMap(), cHudMiniMap::visitedRecord(2), 0x1000002, false, 24);
  EXPECT_EQ(s->view()->warpCount(), 2u);
  EXPECT_FALSE(miniMapShown(s->area()->markZL())) << "no shoulder marks in the warp selection";
  open();
  tap(cHudMiniMap::kKeyRight);
  EXPECT_EQ(s->view()->selectedWarp(), 1u);
  // The second point is in column 2, so 2 * 16 = 32. Column 1 has no warp icon and is stepped
  // over.
  EXPECT_EQ(s->view()->getWarpCursorPos().x, 32.0f);
  // A tap lets go of the key after its frame. This frame runs with the key up, so the next tap of
  // the same key is a new press.
  frames(1);
  tap(cHudMiniMap::kKeyRight);
  EXPECT_EQ(s->view()->selectedWarp(), 0u) << "wrapping";
  EXPECT_EQ(s->count(cHudMiniMap::kWarpSound), 2);
}

TEST_F(MiniMapScreenTest, ResourceListsAndMapsOutsideTheTables) {
  // The values 1, 4 and 8 pick the three sets of packages. In each list parts.osb is shared, and
  // in the third the others carry the add-on prefix.
  EXPECT_STREQ(cHudMiniMap::getResourceList(1).c_str(), "Sub_Map.osb|parts.osb|Sub_MapChip.osb|Sub_Pl01_Parts.osb");
  EXPECT_STREQ(cHudMiniMap::getResourceList(4).c_str(),
               "Sub_Map_Pl02.osb|parts.osb|Sub_MapChip_Pl02.osb|Sub_Pl02_Parts.osb");
  EXPECT_STREQ(cHudMiniMap::getResourceList(8).c_str(),
               "Addon:1:Sub_Map_Pl03.osb|parts.osb|Addon:1:Sub_MapChip_Pl03.osb|Addon:1:Sub_Pl03_Parts.osb");
  // One code has a group past those used above, the other the map number 45. The screen must still
  // be made, with no rooms and an empty list, and must run through its opening.
  for (uint32_t map : {0x9000002u, 0x100002du}) {
    game->mAreaCode = map;
    cHudMiniMap* s = screen(cHudMiniMap::createForPause());
    EXPECT_TRUE(s->view()->rooms().empty()) << hex(map);
    EXPECT_TRUE(s->mapList().empty());
    open();
    s->setKill(true);
  }
}

}  // namespace
