// The file select as its scene drives it: the rows of one page, the
// cursor on rows and buttons, copy marks and page changes, the palettes of
// its modes, the fade with its cover, and the data panel that shows one
// save record of the image, built with the save-file tool.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/math/QelVec3.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cItem00Info.h"
#include "game/hud/cHudPL_01Top.h"
#include "game/menus/cHudFileSelect.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/FrontMenuEnv.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using namespace menutest;
using Data = cHudFileSelect::cHudFileSelectData;
using Seqs = std::vector<QelTSharedPointer<QelObjSeq>>;

// Length in frames of the two arrow tracks. The page test waits this long for a turn to finish, so
// the tracks and the wait have to share the constant.
constexpr float kArrowLength = 6;
// Fade length given to the window's palette group, in and out. The cover test derives its expected
// frame from it: 8 + 2 = 10.
constexpr uint16_t kWindowIn = 8;
// Nodes of the window track.
const QelVec3 kCursorNode(10, -50, 0), kLifeMA(200, -60, 0), kGun(200, -80, 0), kSP(200, -100, 0),
    kLifeHu(200, -120, 0);
// Rows go down by 10 from 'A' at -140, so 'B' is at -150 and 'E' at -180. The window's icon nodes
// and the expected icon positions both come from here.
float rowNodeY(char row) { return -140.0f - 10.0f * float(row - 'A'); }

w::Package iconPackage(const std::vector<std::string>& names, const char* group) {
  w::Package p = package(stills(names));
  addFades(p, {{group, 4, 4}});
  return p;
}

// The first pilot's sub-weapon and counter icons besides GRENADE and
// R-STRIKER.
const char* const kRowDEIcons[] = {"SEARCH",  "TORCH",     "F-SPHERE",   "F-STRIKER",  "R-COMET",
                                   "A-COMET", "A-CHANGER", "S-ATTACKER", "B-REFLECTOR"};

// SetUp builds small stand-alone packages whose window nodes have known positions, so that the
// tests can work out where cursor, gauges and icons must land. A test then writes records with
// useSlot and shows them through panel, or builds the screen itself with makeScreen when it drives
// rows, cursor and fades. Packages and the text table are added before the scene starts.
class FileSelectTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    std::vector<w::Node> window = {standing("body"), standing("Cursor_Data", kCursorNode.x, kCursorNode.y),
                                   standing("Life_MA", kLifeMA.x, kLifeMA.y), standing("Gun", kGun.x, kGun.y),
                                   standing("SP", kSP.x, kSP.y), standing("Life_Hu", kLifeHu.x, kLifeHu.y)};
    // Nine nodes for each of the five rows, 16 apart: node 01 is at x 240, 02 at 256 and 09 at
    // 368. The names have to follow this pattern, since the panel's icons are expected at these
    // places.
    for (char row : std::string("ABCDE"))
      for (int n = 1; n <= 9; ++n)
        window.push_back(standing(std::string("Icon_weapon_") + row + "0" + std::to_string(n), 240.0f + 16.0f * (n - 1),
                                  rowNodeY(row)));
    // The extra nodes stand at x 300, 316 and 332, and the six Blitz nodes run from 260 to 300 in
    // steps of 8.
    for (int n = 1; n <= 3; ++n) window.push_back(standing("Icon_Extra0" + std::to_string(n), 300.0f + 16 * (n - 1), -190));
    for (int n = 1; n <= 6; ++n) window.push_back(standing("Blitz0" + std::to_string(n), 260.0f + 8 * (n - 1), -80));
    std::vector<std::string> names = {"Cover", "L", "R", "Button_Copy", "Button_Delete", "Cursor_Data",
                                      "Cursor_Delete", "Cursor_Copy", "Cursor_CopyPaste", "Cursor_Icon",
                                      "List_NoData", "List_Copysource", "NoData", "StatusTitle_Dorran",
                                      "PilotFace_Dorran", "G-VANTORTitle", "StatusTitle_Lisme_Before",
                                      "StatusTitle_Lisme_After", "PilotFace_Lisme", "OMELETitle", "Info_Unlimited",
                                      "Info_Destroyer", "Info_Clear"};
    // Numbers below 10 get a leading zero, giving "Slot01" to "Slot18": two pages of nine rows.
    for (int i = 1; i <= 18; ++i) names.push_back((i < 10 ? "Slot0" : "Slot") + std::to_string(i));
    for (char a : std::string("BCDEFG")) names.push_back(std::string("Area") + a);
    // Pictures exist for A and O too, while the name tracks above cover only B to G. The area test
    // depends on that difference.
    for (char a : std::string("ABCDEFGO")) names.push_back(std::string("AreaImage_") + a);
    std::vector<w::Track> tracks = stills(names);
    tracks.push_back({"Window", 1, window});
    // Unlike the other tracks, the arrows' selected tracks get a length in frames, because a page
    // turn waits for them to play.
    tracks.push_back({"L_Select", kArrowLength, {standing("body", 0, 0, kArrowLength)}});
    tracks.push_back({"R_Select", kArrowLength, {standing("body", 0, 0, kArrowLength)}});
    w::Package data = package(tracks);
    addFades(data, {{"Data_01.osp", kWindowIn, kWindowIn}});
    addPackage("Data.osb", data);
    // These three track names also exist in Data.osb. Only the palette group tells the two sets
    // apart, which is why the guest's test checks statusTitleGroup as well as the track.
    addPackage("Data_Pl03.osb", iconPackage({"StatusTitle_Dorran", "PilotFace_Dorran", "G-VANTORTitle"}, "Data_Pl03.osp"));
    std::vector<std::string> icons = {"Key_Icon", "Coin_Icon", "X_Icon", "Zudrel_Icon", "Oyla_Icon", "Grass_Icon",
                                      "Pellit_Icon", "Booster_Icon", "G-CRUSHER", "A-CLUSTER", "R-BUSTER", "MISSILE",
                                      "HOVER", "R-JUMP", "GRENADE", "R-STRIKER", "I-HIX_E", "UNCHAINEDDF_E",
                                      "CRUSHER_A", "A-BLAST_A", "MISSILE_A", "SPARK_A", "W-BIND_A", "AQUA-SYS_A",
                                      "W-BOOSTER_A"};
    for (const char* n : kRowDEIcons) icons.push_back(n);
    for (int n = 1; n <= 8; ++n) icons.push_back("0" + std::to_string(n) + "_Icon");
    addPackage("Icon_Weapon.osb", iconPackage(icons, "Icon_Weapon.osp"));
    addPackage("Item_Pl03.osb", iconPackage({"MISSILE_Sub", "FlintNovar_Sub", "TwinRuin_Sub", "Reachwire_Sub",
                                             "Ampliser_Sub", "GlowTrap_Sub"},
                                            "Item_Pl03.osp"));
    // The three cockpit packages share their track names and differ in their palette groups.
    const std::vector<std::string> cockpit = {"Gun", "Gun_Selact_Lv", "SP", "SP02", "Life_Hu01", "Life_Hu02",
                                              "Life_MA01", "Life_MA02", "Blitz_On"};
    addPackage("Cokpit01.osb", iconPackage(cockpit, "Cokpit01.osp"));
    addPackage("Cokpit01_Pl02.osb", iconPackage(cockpit, "Cokpit01_Pl02.osp"));
    addPackage("Cokpit01_Pl03.osb", iconPackage(cockpit, "Cokpit01_Pl03.osp"));
    addPackage("parts.osb", iconPackage({"Frame02"}, "Parts_P.osp"));
    addPackage("GraphicText02.osb", iconPackage({"FileSelection"}, "GraphicText02.osp"));
    std::vector<std::pair<std::string, std::vector<std::string>>> labels = {{"SAVEDATA_TIME", {"Time"}},
                                                                            {"SAVEDATA_KEY", {"Keys"}}};
    for (const char* a : {"AREA_A", "AREA_B", "AREA_C", "AREA_D", "AREA_E", "AREA_F", "AREA_G", "AREA_OMEGA"})
      labels.push_back({a, {std::string("Area ") + a}});
    addTable("sys_save.tb2", table(labels));
    startScene();
    frames(1);
  }

  cDataManager* save() const { return mApp->getDataManager(); }
  // Call this before panel for the same slot: the tests store a record first and show it again
  // after each change. A failed assertion here leaves this helper but not the test that called it.
  void useSlot(int32_t slot, const qelsave::SlotContents& c) { ASSERT_TRUE(qelsave::setUsedSlot(*save(), slot, c)); }
  cHudFileSelect* makeScreen() { return place(new cHudFileSelect(0, 0, 0, 0), 18); }
  // The screen is made on the first call and reused, so a second call in the same test replaces
  // the contents of the same panel. Pointers taken from its lists are out of date after that, and
  // tests fetch them again.
  Data* panel(int32_t slot) {
    if (!mScreen) mScreen = makeScreen();
    mScreen->data()->showSlotData(slot);
    return mScreen->data();
  }
  static std::string text(const Data* d, Data::Text t) {
    // A missing text reads as "(none)", which keeps it distinct from a text that exists but is
    // empty.
    const cHudTextBase* e = d->text(t);
    return e ? e->textSprite()->mText.c_str() : "(none)";
  }
  // The tracks of a list, in order.
  static std::vector<std::string> tracksOf(const Seqs& list, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& s : list) {
      // A track not in names gives "?", so length and order survive. An unexpected sprite then
      // fails a comparison of the whole list, while a test interested in a few names can filter
      // the marks out.
      std::string found = "?";
      for (const std::string& n : names)
        if (s->trackHash() == hashName(n.c_str())) found = n;
      out.push_back(found);
    }
    return out;
  }
  static QelVec3 at(const QelObjSeq* s) {
    // Elements 12 to 14 of the matrix are the translation. The gauge tests read element 0 as well,
    // for the horizontal scale of a bar.
    const QelMatrix& m = s->mParams.mLocalMatrix;
    return QelVec3(m[12], m[13], m[14]);
  }

  cHudFileSelect* mScreen = nullptr;
};

TEST_F(FileSelectTest, AnEmptySlotShowsOnlyNoDataAndEveryShowEndsThePreviousContents) {
  // As the tests below show, the values are in order: pilot code, vehicle life, special, life,
  // highest gun level, selected level, area, two values for the info titles, play time in frames,
  // and the flags that are set. This slot has area 3 and 600 frames, so picture, texts and icons
  // all exist before the empty slots are shown.
  useSlot(2, {0, 6, 50, 5, 2, 1, 3, 0, 0, 600, {248}});
  Data* d = panel(2);
  EXPECT_EQ(d->emptyMarker()->mParams.mVisible, 0);
  ASSERT_NE(d->areaPicture(), nullptr);
  EXPECT_NE(d->text(Data::kTimeValue), nullptr);
  // Held by the test because the next show drops them from the panel's lists, and their end
  // requests are read after that.
  QelTSharedPointer<QelObjSeq> picture(d->areaPicture()), icon(d->icons().front());
  const cHudTextBase::SPtr time(d->text(Data::kTimeValue));
  // Slot 3 comes first and is the one that clears real contents. The others then check that a bad
  // index on an already empty panel gives the same result.
  for (int32_t slot : {3, 18, -1, 99}) {  // unused, and outside the file select's 18
    SCOPED_TRACE(slot);
    d->showSlotData(slot);
    EXPECT_EQ(d->emptyMarker()->mParams.mVisible, 1);
    EXPECT_EQ(d->areaPicture(), nullptr);
    for (int t = 0; t < Data::kTextCount; ++t) EXPECT_EQ(d->text(Data::Text(t)), nullptr);
    EXPECT_TRUE(d->titles().empty() && d->icons().empty() && d->gauges().empty() && d->cells().empty());
    EXPECT_EQ(d->statusTitle(), nullptr);
  }
  EXPECT_TRUE(picture->endRequested());
  EXPECT_TRUE(icon->endRequested());
  EXPECT_TRUE(time->isKill());
  // The ended sprites go at their next update; the next show forgets them.
  picture.reset();
  // The test's own references go before the frame runs, so that they do not keep the ended sprites
  // alive when the palette list is counted.
  icon.reset();
  frames(1);
  d->showSlotData(3);
  EXPECT_EQ(d->palettes().records().size(), 1u) << "only NoData is left in the palette list";
}

TEST_F(FileSelectTest, PlayTimesReadAsHoursMinutesAndSeconds) {
  // Times count 60 frames a second: 3,600,000 / 60 = 60,000 seconds, or 16:40:00, and 59 frames
  // are not yet a second. An hour is 216,000 frames and a minute 3,600. NaN, negative and infinite
  // times read as zero. The huge value is capped at 2,147,483,520, the largest float below 2^31,
  // which is 35,791,392 seconds or 9942:03:12, so the hours can need more than two digits.
  const std::pair<float, const char*> cases[] = {
      {3600000.0f, "16:40:00"},
      {59.0f, "00:00:00"},
      {216000.0f * 3 + 3600 * 7 + 60 * 9, "03:07:09"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
      {-120.0f, "00:00:00"},
      {std::numeric_limits<float>::infinity(), "00:00:00"},
      {1e30f, "9942:03:12"},  // capped where a whole frame count still fits
  };
  for (const auto& [frames, shown] : cases) {
    useSlot(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, frames, {}});
    EXPECT_EQ(text(panel(0), Data::kTimeValue), shown) << frames;
  }
  Data* d = panel(0);
  EXPECT_EQ(text(d, Data::kTimeCaption), "Time");
  EXPECT_EQ(text(d, Data::kKeyCaption), "Keys");
  EXPECT_EQ(d->text(Data::kTimeValue)->mObjController.mPosition.x, 184.0f);
  EXPECT_EQ(d->text(Data::kKeyCaption)->mObjController.mPosition.y, -224.0f);
}

TEST_F(FileSelectTest, TheAreaShowsItsNameFromBOnAndItsPictureAndText) {
  struct Case {
    uint8_t area;
    const char* name;  // null: none
    const char* picture;
    const char* text;
  };
  // Areas 0 and 1 both show A and have no name title. Names start at 2 with B. Area 8 has a
  // picture and a text but no name, and from 9 on there is nothing.
  const Case cases[] = {{0, nullptr, "AreaImage_A", "Area AREA_A"}, {1, nullptr, "AreaImage_A", "Area AREA_A"},
                        {2, "AreaB", "AreaImage_B", "Area AREA_B"}, {7, "AreaG", "AreaImage_G", "Area AREA_G"},
                        {8, nullptr, "AreaImage_O", "Area AREA_OMEGA"}, {9, nullptr, nullptr, "(none)"},
                        {255, nullptr, nullptr, "(none)"}};
  const std::vector<std::string> names = {"AreaB", "AreaG"};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.area));
    useSlot(1, {0, 0, 0, 0, 0, 0, c.area, 0, 0, 0, {}});
    Data* d = panel(1);
    bool named = false;
    for (const auto& s : d->titles())
      for (const std::string& n : names) named |= s->trackHash() == hashName(n.c_str()) && n == (c.name ? c.name : "");
    EXPECT_EQ(named, c.name != nullptr);
    if (c.picture) {
      ASSERT_NE(d->areaPicture(), nullptr);
      EXPECT_EQ(d->areaPicture()->trackHash(), hashName(c.picture));
      EXPECT_EQ(d->areaPicture()->layer(), 30);
    } else {
      EXPECT_EQ(d->areaPicture(), nullptr);
    }
    EXPECT_EQ(text(d, Data::kAreaText), c.text);
  }
}

TEST_F(FileSelectTest, TheFirstPilotsGaugesKeysAndIconsCloseUp) {
  // Special 150, life 12, gun levels 0-3 with 1 selected, keys 2 and 4,
  // the third weapon of row A without the second, three coins and the grass.
  useSlot(4, {0, 3, 150, 12, 3, 1, 2, 0, 0, 0, {249, 251, 310, 286, 288, 293, 294}});
  Data* d = panel(4);
  const std::vector<std::string> gauges = {"Gun", "Gun_Selact_Lv", "SP", "SP02", "Life_Hu01", "Life_Hu02",
                                           "Life_MA01", "Life_MA02"};
  // Gun levels 0 to 3 give four sprites, the second drawn as selected. Life 12 fills eight cells:
  // the four beyond eight turn the first four into Life_Hu02, and the other four stay Life_Hu01.
  // Vehicle life 3 gives the last three cells.
  EXPECT_EQ(tracksOf(d->gauges(), gauges),
            (std::vector<std::string>{"Gun", "Gun_Selact_Lv", "Gun", "Gun", "SP", "SP02", "Life_Hu02", "Life_Hu02",
                                      "Life_Hu02", "Life_Hu02", "Life_Hu01", "Life_Hu01", "Life_Hu01", "Life_Hu01",
                                      "Life_MA01", "Life_MA01", "Life_MA01"}));
  const Seqs& g = d->gauges();
  EXPECT_EQ(at(g[1].get()).x, kGun.x + 4);
  // A full bar has scale 31 and stands for 100. Special 150 fills the first bar, and the remaining
  // 50 give the second, at the same place, 31 * 0.5 = 15.5.
  EXPECT_EQ(g[4]->mParams.mLocalMatrix[0], 31.0f) << "SP";
  EXPECT_EQ(g[5]->mParams.mLocalMatrix[0], 15.5f) << "SP02";
  EXPECT_EQ(at(g[5].get()).x, kSP.x);
  // Cells are 4 apart and laid out from right to left: the first of the eight is at 7 * 4 = 28 and
  // the last at 0.
  EXPECT_EQ(at(g[6].get()).x, kLifeHu.x + 28) << "the first cell is the rightmost";
  EXPECT_EQ(at(g[13].get()).x, kLifeHu.x);
  for (const auto& s : g) EXPECT_EQ(s->layer(), 30);

  const std::vector<std::string> icons = {"Key_Icon", "02_Icon", "04_Icon", "G-CRUSHER", "R-BUSTER", "MISSILE",
                                          "GRENADE", "R-STRIKER", "Coin_Icon", "X_Icon", "03_Icon", "Grass_Icon"};
  // Each owned key takes two sprites, Key_Icon and its number: flags 249 and 251 give keys 2 and
  // 4. The three coins share one icon, followed by X_Icon and the count 03_Icon.
  EXPECT_EQ(tracksOf(d->icons(), icons),
            (std::vector<std::string>{"Key_Icon", "02_Icon", "Key_Icon", "04_Icon", "G-CRUSHER", "R-BUSTER", "MISSILE",
                                      "GRENADE", "R-STRIKER", "Coin_Icon", "X_Icon", "03_Icon", "Grass_Icon"}));
  const Seqs& i = d->icons();
  EXPECT_EQ(at(i[0].get()).x, 151.0f);
  EXPECT_EQ(at(i[0].get()).y, -208.0f);
  // The second key stands 16 to the right of the first, with no gap for the missing keys 1 and 3.
  EXPECT_EQ(at(i[2].get()).x, 167.0f);
  EXPECT_EQ(at(i[5].get()).x, 256.0f) << "R-BUSTER closes up onto the second node";
  EXPECT_EQ(at(i[5].get()).y, rowNodeY('A'));
  EXPECT_EQ(at(i[9].get()).x, 300.0f - 8) << "the extra icons stand off their nodes";
  EXPECT_EQ(at(i[9].get()).y, -190.0f + 8);
  // The grass uses the second extra node at 316, because the coin, its X and its count together
  // take up only the first.
  EXPECT_EQ(at(i[12].get()).x, 316.0f - 8);
  EXPECT_EQ(d->statusTitle(), nullptr) << "the first pilot's status title is an ordinary title";
  EXPECT_EQ(tracksOf(d->titles(), {"AreaB", "StatusTitle_Dorran", "PilotFace_Dorran", "G-VANTORTitle"}),
            (std::vector<std::string>{"AreaB", "StatusTitle_Dorran", "PilotFace_Dorran", "G-VANTORTitle"}));

  // No key flags: no key icon at all.
  useSlot(5, {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, {296}});
  d = panel(5);
  // The two weapons, GRENADE and R-STRIKER appear although the slot has no flag for them. A sprite
  // outside this list of names would show up as "?" and fail the comparison.
  EXPECT_EQ(tracksOf(d->icons(), {"Key_Icon", "Zudrel_Icon", "G-CRUSHER", "MISSILE", "GRENADE", "R-STRIKER"}),
            (std::vector<std::string>{"G-CRUSHER", "MISSILE", "GRENADE", "R-STRIKER", "Zudrel_Icon"}));
}

TEST_F(FileSelectTest, TheSecondPilotAndTheGuestShowTheirOwnLayouts) {
  const std::vector<std::string> titles = {"AreaB", "StatusTitle_Lisme_Before", "StatusTitle_Lisme_After", "PilotFace_Lisme",
                                           "OMELETitle", "Info_Unlimited", "Info_Destroyer", "Info_Clear"};
  // Without the vehicle: no vehicle life, no cells.
  useSlot(6, {3, 5, 6, 3, 0, 0, 2, 1, 0, 0, {}});
  // The record holds vehicle life 5 and special 6, yet neither is drawn without the vehicle's
  // flag. Only the three life cells remain.
  Data* d = panel(6);
  ASSERT_NE(d->statusTitle(), nullptr);
  EXPECT_EQ(d->statusTitle()->trackHash(), hashName("StatusTitle_Lisme_Before"));
  EXPECT_EQ(d->statusTitleGroup(), hashName("Data_01.osp"));
  // The status title is kept apart from the titles list for this pilot, so it is missing here
  // although its name is in the lookup list.
  EXPECT_EQ(tracksOf(d->titles(), titles), (std::vector<std::string>{"AreaB", "PilotFace_Lisme", "Info_Unlimited"}));
  EXPECT_TRUE(d->cells().empty());
  EXPECT_EQ(tracksOf(d->gauges(), {"Life_Hu01", "Life_MA01"}),
            (std::vector<std::string>{"Life_Hu01", "Life_Hu01", "Life_Hu01"}));
  EXPECT_EQ(tracksOf(d->icons(), {"I-HIX_E", "UNCHAINEDDF_E"}),
            (std::vector<std::string>{"I-HIX_E", "UNCHAINEDDF_E"}));

  // With it (flag 305): the other title, the special cells, its weapons.
  useSlot(6, {3, 5, 11, 3, 0, 0, 2, 2, 1, 0, {305}});
  d = panel(6);
  EXPECT_EQ(d->statusTitle()->trackHash(), hashName("StatusTitle_Lisme_After"));
  EXPECT_EQ(tracksOf(d->titles(), titles),
            (std::vector<std::string>{"AreaB", "PilotFace_Lisme", "OMELETitle", "Info_Destroyer", "Info_Clear"}));
  // Special 11 is cut to the eight cells that fit. They are 4 apart, so the last one is at 7 * 4 =
  // 28 from the node.
  ASSERT_EQ(d->cells().size(), 8u) << "eight cells at most";
  EXPECT_EQ(at(d->cells()[7].get()).x, kSP.x + 28);
  // Two icons that need no vehicle, then the vehicle's seven weapons.
  EXPECT_EQ(d->icons().size(), 2u + 7u);
  EXPECT_EQ(tracksOf(d->gauges(), {"Life_Hu01", "Life_MA01"}).size(), 3u + 5u);

  // The guest: level cells for the shown entries, a full bar at "Gun".
  useSlot(7, {6, 2, 40, 2, 0, 0, 2, 0, 0, 0, {319}});
  d = panel(7);
  ASSERT_NE(d->statusTitle(), nullptr);
  EXPECT_EQ(d->statusTitle()->trackHash(), hashName("StatusTitle_Dorran"));
  EXPECT_EQ(d->statusTitleGroup(), hashName("Data_Pl03.osp"));
  const Seqs& icons = d->icons();
  ASSERT_GE(icons.size(), 4u);
  // Four of the six Blitz nodes are filled, from the first on without gaps, and these cells come
  // before the guest's other icons.
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(icons[j]->trackHash(), hashName("Blitz_On")) << j;
    EXPECT_EQ(at(icons[j].get()).x, 260.0f + 8 * j) << j;
  }
  EXPECT_NE(icons[4]->trackHash(), hashName("Blitz_On"));
  const Seqs& g = d->gauges();
  EXPECT_EQ(g[0]->trackHash(), hashName("SP"));
  // The guest's bar sits on the gun's node, not on the SP node the first pilot uses. The full bar
  // is drawn first and the current value over it: 40 of 100 gives 31 * 0.4 = 12.4.
  EXPECT_EQ(at(g[0].get()).x, kGun.x);
  EXPECT_EQ(g[0]->mParams.mLocalMatrix[0], 31.0f);
  EXPECT_EQ(g[1]->mParams.mLocalMatrix[0], 31.0f * 0.4f);

  // A pilot code past the three sets draws the first pilot.
  useSlot(8, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}});
  d = panel(8);
  // The guest also uses a track called StatusTitle_Dorran, but keeps it in statusTitle(). The null
  // here shows that the first pilot's layout was chosen.
  EXPECT_EQ(d->statusTitle(), nullptr);
  EXPECT_EQ(tracksOf(d->titles(), {"StatusTitle_Dorran", "PilotFace_Dorran", "G-VANTORTitle"}).front(),
            "StatusTitle_Dorran");
}

TEST_F(FileSelectTest, TheScreenLaysOutItsPageAndCursor) {
  // Slots 1 and 10 fall on the same row of the two pages, since 10 - 9 = 1. Row 1 therefore has
  // its marker hidden on both.
  useSlot(1, {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, {}});
  useSlot(10, {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, {}});
  cHudFileSelect* s = makeScreen();
  EXPECT_EQ(s->mObjController.mPosition.x, -208.0f);
  EXPECT_EQ(s->mObjController.mPosition.y, 120.0f);
  EXPECT_EQ(s->window()->layer(), 28);
  EXPECT_EQ(s->mCopySource, -1);
  EXPECT_EQ(s->data()->QelObjParams::mVisible, 0);
  EXPECT_EQ(s->frame()->frameSeq()->layer(), 30);
  EXPECT_EQ(s->frame()->title()->layer(), 31);
  EXPECT_EQ(at(s->cursor()).y, kCursorNode.y) << "on the window's cursor node";
  for (uint32_t i = 0; i < cHudFileSelect::kRowCount; ++i) {
    // Rows are 16 apart, from -56 for the first to -184 for the ninth.
    EXPECT_EQ(s->row(i)->mObjController.mPosition.y, -56.0f - 16.0f * i) << i;
    EXPECT_EQ(s->row(i)->label()->layer(), 30) << i;
  }
  s->updateSlots();
  for (uint32_t i = 0; i < cHudFileSelect::kRowCount; ++i)
    EXPECT_EQ(s->row(i)->marker()->mParams.mVisible, i == 1 ? 0 : 1) << "row " << i;

  // Buttons take the icon cursor at their fixed places, whatever the mode.
  s->setCursor(9);
  EXPECT_EQ(s->cursor()->trackHash(), hashName("Cursor_Icon"));
  EXPECT_EQ(at(s->cursor()).x, 12.0f);
  EXPECT_EQ(at(s->cursor()).y, -205.0f);
  // The mode changes while the cursor is on a button, so the icon cursor stays. The delete cursor
  // appears once a row is chosen again.
  s->setMode(cHudFileSelect::kDelete);
  EXPECT_EQ(s->cursor()->trackHash(), hashName("Cursor_Icon"));
  s->setCursor(10);
  EXPECT_EQ(at(s->cursor()).x, 48.0f);
  s->setCursor(3);
  EXPECT_EQ(s->cursor()->trackHash(), hashName("Cursor_Delete"));
  // Row 3 is 3 * 16 = 48 below the cursor node. The next call passes an index that is neither row
  // nor button, and the cursor must stay here.
  EXPECT_EQ(at(s->cursor()).y, kCursorNode.y - 48);
  s->placeCursor(11);
  EXPECT_EQ(at(s->cursor()).y, kCursorNode.y - 48) << "no such row";

  // A copy source of the other page changes nothing; one on this page is marked.
  s->markCopySource(12);
  EXPECT_EQ(s->mCopySource, -1);
  // Slot 4 lies on the page shown, slots 0 to 8, so it is accepted and marks row 4.
  s->markCopySource(4);
  EXPECT_EQ(s->mCopySource, 4);
  EXPECT_EQ(s->row(4)->marker()->trackHash(), hashName("List_Copysource"));
  EXPECT_EQ(s->row(4)->marker()->mParams.mVisible, 1);

  // Direction 0 refreshes at once; a page turn after the arrow's track.
  s->mFirstSlot = 9;
  s->changePage(0, 1, 0);
  frames(1);
  EXPECT_EQ(s->row(0)->label()->trackHash(), hashName("Slot10"));
  EXPECT_EQ(s->row(1)->marker()->mParams.mVisible, 0) << "slot 10 is used";
  EXPECT_EQ(s->leftArrow()->mParams.mVisible, 1);
  EXPECT_EQ(s->rightArrow()->mParams.mVisible, 0);
  // The caller moves mFirstSlot itself before changePage, and the rows are then filled from it.
  s->mFirstSlot = 0;
  s->changePage(-1, 0, 1);
  // Two frames are less than the arrow's six, so the rows must still show the old page. After six
  // more the turn is complete.
  frames(2);
  EXPECT_EQ(s->row(0)->label()->trackHash(), hashName("Slot10")) << "still turning";
  EXPECT_EQ(s->leftArrow()->trackHash(), hashName("L_Select"));
  frames(uint32_t(kArrowLength));
  EXPECT_EQ(s->row(0)->label()->trackHash(), hashName("Slot01"));
  // mCopySource outlives the page change. Slot 4 was not among slots 9 to 17, and coming back
  // marks its row again.
  EXPECT_EQ(s->row(4)->marker()->trackHash(), hashName("List_Copysource")) << "the source is marked again";
  EXPECT_EQ(s->rightArrow()->mParams.mVisible, 1);

  std::vector<QelString> resources;
  cHudFileSelect::addResources(resources);
  ASSERT_EQ(resources.size(), 4u);
  EXPECT_STREQ(resources[0].c_str(), "Data.osb|Icon_Weapon.osb|Cokpit01.osb|Cokpit01_Pl02.osb|parts.osb|GraphicText02.osb");
  EXPECT_STREQ(resources[3].c_str(), "Cokpit01_Pl03.osb");
}

TEST_F(FileSelectTest, PalettesFollowTheSchemeAndTheDeleteTarget) {
  // Pilot code 3 is needed here: the first pilot has no separate status title, and statusTitle()
  // would be null.
  useSlot(0, {3, 0, 0, 0, 0, 0, 2, 0, 0, 0, {}});
  cHudFileSelect* s = makeScreen();
  s->data()->showSlotData(0);
  // Two settings combine into these four colours: the scheme chooses normal or dark, and the
  // delete target chooses the plain or the delete version.
  const uint32_t wait = loopColour(0), dark = loopColour(1), del = loopColour(2), delDark = loopColour(3);
  s->setDeleteTarget(1);
  EXPECT_EQ(lastAnimeColour(s->window()), del);
  EXPECT_EQ(lastAnimeColour(s->data()->statusTitle()), del);
  // The window and status title take the dark delete colour, while cover, rows and empty marker
  // have no delete version here and take the plain dark one.
  s->setPalette(1);
  EXPECT_EQ(lastAnimeColour(s->window()), delDark);
  EXPECT_EQ(lastAnimeColour(s->data()->statusTitle()), delDark);
  EXPECT_EQ(lastAnimeColour(s->cover()), dark);
  EXPECT_EQ(lastAnimeColour(s->row(3)->label()), dark);
  EXPECT_EQ(lastAnimeColour(s->data()->emptyMarker()), dark);
  // The dark scheme dims text by its colour instead of a palette, to 189 / 255 or about 0.74.
  // Scheme 0 must bring it back to 1.
  const float grey = 189.0f / 255;
  EXPECT_EQ(s->data()->text(Data::kTimeCaption)->textSprite()->mLocalColor[0], grey);
  s->setDeleteTarget(0);
  s->setPalette(0);
  EXPECT_EQ(lastAnimeColour(s->window()), wait);
  EXPECT_EQ(lastAnimeColour(s->button(1)), wait);
  EXPECT_EQ(s->data()->text(Data::kTimeCaption)->textSprite()->mLocalColor[0], 1.0f);
  // Delete mode alone gives the window the delete colour, without a call to setDeleteTarget.
  s->setMode(cHudFileSelect::kDelete);
  EXPECT_EQ(lastAnimeColour(s->window()), del);
}

TEST_F(FileSelectTest, TheCoverStaysUntilTheWindowHasFadedIn) {
  cHudFileSelect* s = makeScreen();
  s->data()->showSlotData(0);
  s->startFadeIn(512);
  frames(1);
  EXPECT_TRUE(s->row(0)->isFading());
  EXPECT_TRUE(s->frame()->isFading());
  int uncovered = -1;
  // One frame has already run, and each pass that finds the cover adds another. Ten at the first
  // uncovered check means ten frames since the fade-in began: eight of palette fade and two more.
  // Until then the panel must stay hidden behind the cover.
  for (int f = 1; f <= 20 && uncovered < 0; ++f) {
    if (!s->cover()->mParams.mVisible) uncovered = f;
    else {
      EXPECT_EQ(s->data()->QelObjParams::mVisible, 0) << f;
      frames(1);
    }
  }
  EXPECT_EQ(uncovered, kWindowIn + 2);
  EXPECT_EQ(s->data()->QelObjParams::mVisible, 1) << "the panel shows with the end of the fade-in";
  frames(1);
  EXPECT_FALSE(s->isFading());

  s->startFadeOut(512);
  // The order is reversed on the way out: the first frame already brings the cover back and hides
  // the panel, before the window has faded.
  frames(1);
  EXPECT_EQ(s->cover()->mParams.mVisible, 1);
  EXPECT_EQ(s->data()->QelObjParams::mVisible, 0);
  frames(kWindowIn + 2);
  EXPECT_FALSE(s->isFading());
}

TEST_F(FileSelectTest, APickedUpSubWeaponReachesTheCockpitsListAndAfterASaveThePanel) {
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  const std::vector<std::string> rows(std::begin(kRowDEIcons), std::end(kRowDEIcons));
  // Keeps the names from kRowDEIcons and drops the "?" marks, so GRENADE, R-STRIKER and the other
  // icons do not count here.
  const auto shown = [&](Data* d) {
    std::vector<std::string> out;
    for (const std::string& n : tracksOf(d->icons(), rows))
      if (n != "?") out.push_back(n);
    return out;
  };
  cHudPL_01Top::SPtr cockpit(new cHudPL_01Top);
  EXPECT_EQ(cockpit->getTopSubCount(), 1) << "the grenade alone";
  // The pick-up sets its record's flag; the cockpit lists the twin.
  const cItemKindRecord* search = cItem00Info::normal()->getRecord(12, game->mAreaCode);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->mFirstFlag, 318);
  // The cockpit was built before the flag is set and must still count the new weapon, so its list
  // follows the game's flags and is not fixed at construction.
  game->setGameFlag(search->mFirstFlag, true);
  EXPECT_EQ(cockpit->getTopSubCount(), 2);
  game->mSlotSummary[0] = 1;
  // The panel reads the save image and not the running game, so the flag reaches it only through
  // this store.
  game->storeSaveData(*save(), 6);
  EXPECT_EQ(shown(panel(6)), (std::vector<std::string>{"SEARCH"}));

  // The demo save's armed slot, loaded: what the panel shows the cockpit
  // offers.
  qelsave::buildDemoImage(*save());
  EXPECT_EQ(shown(panel(qelsave::kDemoArmedSlot)),
            (std::vector<std::string>{"TORCH", "F-SPHERE", "F-STRIKER", "R-COMET", "A-COMET", "A-CHANGER",
                                      "B-REFLECTOR"}));
  game->loadSlotData(*save(), qelsave::kDemoArmedSlot);
  // Of the seven weapons listed above, B-REFLECTOR counts as a counter. The other six and the
  // grenade make seven, which leaves no room for the SEARCH picked up earlier: loading replaced
  // the game's flags.
  EXPECT_EQ(cockpit->getTopSubCount(), 7);
  EXPECT_EQ(cockpit->getTopCounterCount(), 2) << "the B-REFLECTOR beside the R-STRIKER";
}

}  // namespace
