/*
 * Builds sprite packages in memory and files them before the scene starts, so that the tests can
 * check where panels hang their sequences and how long tracks play. Small builders make node
 * lists, wrap them in tracks and bundle those into packages; SetUp registers the results under the
 * names the screen loads. Positions come from simple formulas and lengths from shared constants,
 * so a test can work out an expected value from the same source the package used. One skip name,
 * set before SetUp, travels down through the builders to leave a node out. The free functions at
 * the end read a sequence's parent, track, visibility and colour for assertions.
 */
#pragma once
// Fixture of the pause sub-screen's tests: the menu fixture with the
// sub-screen's packages filed under their names. One package serves every
// character's column: it holds every track and node the panels name, the
// anchors and text nodes at known places, and the animated tracks at known
// lengths; the picture tracks' "Root" carries no place of its own, so the
// monitor's slide is what moves it.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cGameManager.h"
#include "game/pause_screen/windows/cSubScreenParts.h"
#include "tests/game/menus/MenuTestEnv.h"

namespace subtest {

namespace w = qelosbwriter;
using menutest::standing;

// Lengths are in frames. A builder passes the same constant to the track and to its nodes, so both
// cover the same span; a test that waits for a track to end should count with these names rather
// than with literals.
constexpr float kTextInLength = 6, kTextOutLength = 6;
constexpr float kMenuInLength = 10, kMenuOutLength = 8, kMonitorInLength = 6;
constexpr float kFadeLength = 3, kBlinkLength = 20, kStripInLength = 5;

// Pads to two digits, so ("g_", 1) gives "g_01" and ("", 3) gives "03". The buffer holds 31
// characters and snprintf cuts off anything longer, so prefixes have to stay short.
inline std::string numbered(const char* prefix, int n) {
  char s[32];
  std::snprintf(s, sizeof s, "%s%02d", prefix, n);
  return s;
}

// Where the anchors stand on "Cursor_Null".
inline float mainAnchorY(int row) { return 80.0f - 16.0f * float(row); }
inline float subAnchorY(int line) { return 80.0f - 20.0f * float(line); }
inline float counterAnchorY(int p) { return 80.0f - 20.0f * float(p); }
// Keys stand two to a row, so the integer division is needed: p = 0 and 1 give -40, p = 4 and 5
// give -80. The x that tells the pair apart comes from p % 2 in anchorNodes.
inline float keyAnchorY(int p) { return -40.0f - 20.0f * float(p / 2); }
inline float extraAnchorY(int p) { return -40.0f - 20.0f * float(p); }
// The tank's rows: main weapons, maneuvers, passengers side by side.
inline float vehicleAnchorY(int row) { return 80.0f - 16.0f * float(row); }
// The monitor's page places on "Monitor_Null".
constexpr float kPagePos[5][2] = {{0, 0}, {-20, 10}, {-20, -10}, {20, 10}, {20, -10}};

// Names count from 1 while the position formulas count from 0, hence the i + 1 beside a plain i:
// "g_03" stands at mainAnchorY(2) = 48. The skip name has no effect on this list.
inline std::vector<w::Node> anchorNodes() {
  std::vector<w::Node> n;
  for (int i = 0; i < 8; ++i) n.push_back(standing(numbered("g_", i + 1), -100, mainAnchorY(i)));
  for (int i = 0; i < 7; ++i) n.push_back(standing(numbered("s_", i + 1), 0, subAnchorY(i)));
  // These share x = -100 and the 16 step with the "g_" anchors, so "m_01" to "m_03" lie exactly on
  // "g_01" to "g_03". Position alone can't tell the two groups apart; compare the parent node
  // instead.
  for (int i = 0; i < 3; ++i) n.push_back(standing(numbered("m_", i + 1), -100, vehicleAnchorY(i)));
  for (int i = 0; i < 4; ++i) n.push_back(standing(numbered("ma_", i + 1), 140, vehicleAnchorY(i)));
  for (int i = 0; i < 2; ++i) n.push_back(standing(numbered("p_", i + 1), 20.0f * float(i), -80));
  for (int i = 0; i < 3; ++i) n.push_back(standing(numbered("c_", i + 1), 100, counterAnchorY(i)));
  // With x = 60 + 20 * (i % 2), "k_01" is at (60, -40), "k_02" at (80, -40) and "k_03" starts the
  // next row at (60, -60).
  for (int i = 0; i < 6; ++i) n.push_back(standing(numbered("k_", i + 1), 60.0f + 20.0f * float(i % 2), keyAnchorY(i)));
  for (int i = 0; i < 3; ++i) n.push_back(standing(numbered("e_", i + 1), 140, extraAnchorY(i)));
  return n;
}

// Every node the panels hang sequences on; `skip` leaves one out.
inline std::vector<w::Node> textNodes(float length, const std::string& skip = "") {
  // The order of this list sets each node's y, counted from 1 in the loop at the end. A name
  // inserted in the middle moves every later node down the count, so append new ones if a test
  // relies on a place.
  std::vector<std::string> names = {"gun", "sub", "counter", "key", "extra", "main", "Shortcut", "Shortcut1",
                                    "ZL_frame", "ZR_frame", "ZL_Icon", "ZR_Icon", "Pilot_Null", "maneuver", "passenger",
                                    "Terrun-Vantor_Null", "OnOff01", "OnOff02", "OnOff03"};
  for (int i = 1; i <= 3; ++i) names.push_back(numbered("m_text", i)), names.push_back(numbered("m_icon", i));
  for (int i = 1; i <= 4; ++i) names.push_back(numbered("ma_text", i)), names.push_back(numbered("ma_icon", i));
  for (int i = 1; i <= 2; ++i) names.push_back(numbered("p_icon", i));
  for (int i = 6; i <= 7; ++i) names.push_back(numbered("s_text", i)), names.push_back(numbered("s_icon", i));
  for (int i = 1; i <= 8; ++i) names.push_back(numbered("g_text", i)), names.push_back(numbered("g_icon", i));
  for (int l = 1; l <= 5; ++l) {
    names.push_back(numbered("s_text", l));
    names.push_back(numbered("s_icon", l));
    // Nests the numbering: l = 2 and k = 3 give "02_03". The temporary string behind c_str() lives
    // until the end of the full expression, which covers the call.
    for (int k = 1; k <= 5; ++k) names.push_back(numbered((numbered("", l) + "_").c_str(), k));
  }
  for (int i = 1; i <= 3; ++i) names.push_back(numbered("c_text", i)), names.push_back(numbered("c_icon", i));
  for (int i = 1; i <= 6; ++i) names.push_back(numbered("k_icon", i));
  for (int i = 1; i <= 3; ++i) names.push_back(numbered("e_icon", i));
  std::vector<w::Node> nodes;
  // y grows only when a node is kept, so all kept nodes have different heights but a skip closes
  // the gap: "counter" is at 3 normally and at 2 when "sub" is left out.
  float y = 0;
  for (const std::string& n : names)
    if (n != skip) nodes.push_back(standing(n, 10, y += 1, length));
  return nodes;
}

// Names only; characterPackage turns each into a track one frame long. Tracks that need a longer
// run are added there by hand, so a name should be in one place or the other, not both.
inline std::vector<std::string> stillTracks() {
  std::vector<std::string> t = {
      "Gun", "Sub", "Counter", "Key", "Extra", "Main", "Shortcut", "shortcut", "Gun_Select", "Sub_Select",
      "Counter_Select", "Key_Select", "Extra_Select", "Main_Select", "Cursor_Select", "Cursor_Change",
      "Cursor_Change_Select", "Cursor_Icon", "En_Frame", "Slash", "Button_ZL", "Button_ZR", "Bg_Anime",
      "KeyRifle", "Icon_Frame", "Dorran_Sub", "Dorran_Axl", "Dorran_Counter", "Dorran_KeyEx", "G-Vantor",
      "G-Vantor_Main", "G-Vantor_Sub", "G-Vantor_Maneuver", "G-Vantor_Passenger", "Lisme_Main", "Lisme_Counter",
      "Lisme_KeyEx", "I-Hix", "Unchained.D.D.F", "Maneuver", "Passenger", "Maneuver_Select", "Passenger_Select",
      "Cursor_On", "Cursor_Off", "Cursor_On_Select", "Cursor_Off_Select", "Cursor_Passenger_Select", "Lisme_Icon",
      "Hobb_Icon", "G-Crusher", "A-Cluater", "R-Buster", "Missile", "H-Missile", "Burn", "Spiral", "Repulsion",
      "Impact", "Fa-Blast", "Terrun-Sys", "Dive", "Hover", "R-Jump"};
  for (const char* n : {"G-Vollan", "Stinger", "Splasher", "Persister", "Absorber", "Whip", "Ex-Charge", "Wide",
                        "Grenade", "Search", "Torch", "F-Sphere", "F-Striker", "R-Comet", "A-comet", "A-Changer",
                        "R-Striker", "S-Attacker", "B-Reflector"})
    t.push_back(n);
  // Digit tracks are named "0" to "9" without padding, which is why numbered is not used here.
  for (int d = 0; d <= 9; ++d) t.push_back(std::to_string(d));
  return t;
}

// The track plays `length` frames on one node.
inline w::Track timed(const std::string& name, float length) {
  return {name, length, {standing("t", 0, 0, length, true)}};
}
// A picture track: "Root" with a cell and no place.
inline w::Track picture(const std::string& name, float length) {
  // The root gets a cell track and nothing else. Its second key sits one frame past the end, so
  // with a length of 3 the keys are at 0 and 4 and the cell holds through the last frame.
  w::Node root;
  root.name = "Root";
  root.tracks = {{w::kCell, {{0, w::kStep, 0}, {length + 1, w::kStep, 0}}}};
  return {name, length, {root}};
}

// The characters' package; a node named in `skip` is missing from the text
// tracks.
inline w::Package characterPackage(const std::string& skip = "") {
  std::vector<w::Track> tracks;
  // Both spellings, with underscore and with hyphen, carry the same anchors, so a lookup by either
  // name finds the same places.
  tracks.push_back({"Cursor_Null", 1, anchorNodes()});
  tracks.push_back({"Cursor-Null", 1, anchorNodes()});
  tracks.push_back({"Text_Null", 1, textNodes(1, skip)});
  tracks.push_back({"Text_In", kTextInLength, textNodes(kTextInLength, skip)});
  tracks.push_back({"Text_Out", kTextOutLength, textNodes(kTextOutLength, skip)});
  // Counts back from the end, so it must directly follow the two pushes above: with five tracks in
  // the list it visits indices 3 and 4, "Text_In" and "Text_Out". A track pushed in between would
  // get the extra "t" node in place of "Text_In". This node is added whatever the skip name is.
  for (size_t t = tracks.size() - 2; t < tracks.size(); ++t)
    tracks[t].nodes.push_back(standing("t", 0, 0, tracks[t].length, true));
  for (const std::string& t : stillTracks()) tracks.push_back(timed(t, 1));
  tracks.push_back(timed("Base_Menu_In01", kMenuInLength));
  tracks.push_back(timed("Base_Menu_Out", kMenuOutLength));
  tracks.push_back(timed("Base_Menu_In02", kMonitorInLength));
  tracks.push_back(timed("Button_ZL_Anime", kBlinkLength));
  tracks.push_back(timed("Button_ZR_Anime", kBlinkLength));
  for (const char* t : {"KeyRifle_In", "KeyRifle_Out", "Dorran_Sub_dark", "Dorran_Axl_dark", "Dorran_Counter_dark",
                        "Dorran_KeyEx_dark"})
    tracks.push_back(timed(t, kFadeLength));
  tracks.push_back(picture("Dorran", 1));
  tracks.push_back(picture("Dorran_In", kFadeLength));
  tracks.push_back(picture("Dorran_Out", kFadeLength));
  std::vector<w::Node> places;
  // Parallel to kPagePos: the name at index p takes the place at index p, so "Counter" stands at
  // (20, 10). Reorder or extend both arrays together.
  const char* pages[5] = {"Root", "Sub", "Sub_Axl", "Counter", "KeyEx"};
  for (int p = 0; p < 5; ++p) places.push_back(standing(pages[p], kPagePos[p][0], kPagePos[p][1]));
  tracks.push_back({"Monitor_Null", 1, places});
  return menutest::package(tracks);
}

inline w::Package iconPackage() {
  std::vector<w::Track> tracks;
  // The name starting with TERRUN holds the bytes E2 80 90, the UTF-8 form of the hyphen U+2010.
  // Typing an ordinary "-" there would make a different name.
  for (const char* t : {"G-VOLLAN", "STINGER", "SPLASHER", "PERSISTER", "ABSORBER", "WHIP", "EX-CHARGE", "WIDE",
                        "GRENADE", "SEARCH", "TORCH", "F-SPHERE", "F-STRIKER", "R-COMET", "A-COMET", "A-CHANGER",
                        "R-STRIKER", "S-ATTACKER", "B-REFLECTOR", "Equipment_Icon", "Key_Icon", "Base_Icon",
                        "KeyRifle_Icon", "X_Icon", "Shortcut_Icon", "Zudrel_Icon", "Coin_Icon", "Oyla_Icon",
                        "Grass_Icon", "Pellit_Icon", "Booster_Icon", "G-CRUSHER", "I-HIX_E", "UNCHAINEDDF_E",
                        "A-CLUSTER", "R-BUSTER", "MISSILE", "H-MISSILE", "BURN", "SPIRAL", "REPULSION", "IMPACT",
                        "FA-BLAST", "TERRUN\xE2\x80\x90SYS", "DIVE", "HOVER", "R-JUMP"})
    tracks.push_back(timed(t, 1));
  // Gives "01_Icon" to "08_Icon".
  for (int i = 1; i <= 8; ++i) tracks.push_back(timed(numbered("", i) + "_Icon", 1));
  return menutest::package(tracks);
}


// The guest's pages: one package for both columns. The lists stand on
// "Text_Wait" (the guest) and "Cursor-Null" / "Text_Null" (its tank); a
// list's k-th node stands at x = 10 * k of its prefix's column.
constexpr float kListOutLength = 4, kMonitorStepLength = 3, kGuestMenuInLength = 8;
// Unlike textNodes, this places the named nodes at x = 0 and the numbered lists in columns of
// their own. The skip name is tested in both loops.
inline std::vector<w::Node> guestNodes(float length, const std::string& skip = "") {
  std::vector<std::string> names = {"gun", "sub", "counter", "misc", "key", "Shortcut", "Pilot_Null", "main",
                                    "maneuver", "passenger", "Terrun-Vantor_Null", "OnOff01", "OnOff02", "OnOff03",
                                    "ZL_frame", "ZR_frame", "ZL_Icon", "ZR_Icon"};
  for (const char* view : {"side", "top"})
    for (const char* part : {"ZL_frame_", "ZR_frame_", "ZL_Icon_", "ZR_Icon_"}) names.push_back(std::string(part) + view);
  const std::pair<const char*, int> rows[] = {{"g_", 1}, {"c_", 1}, {"m_", 3}, {"k_", 6}, {"s_", 9}, {"ma_", 4},
                                              {"p_", 1}};
  std::vector<w::Node> nodes;
  float y = 0;
  // As in textNodes, leaving out one of these names moves the later ones up by one.
  for (const std::string& n : names)
    if (n != skip) nodes.push_back(standing(n, 0, y += 1, length));
  float column = 0;
  // Columns start at 100 and step by 100 in the order of rows, so "k_", the fourth, is at 400. A
  // new prefix belongs at the end, or the columns after it shift.
  for (const auto& [prefix, count] : rows) {
    column += 100;
    for (int i = 1; i <= count; ++i)
      for (const char* kind : {"text", "icon", ""}) {
        // The three kinds share one place: "k_text03", "k_icon03" and the bare "k_03" all stand at
        // (420, -3). Since the place depends on i and not on a running count, skipping one leaves
        // its neighbours where they were.
        const std::string n = numbered((std::string(prefix) + kind).c_str(), i);
        if (n != skip) nodes.push_back(standing(n, column + 10.0f * float(i - 1), -float(i), length));
      }
  }
  return nodes;
}

// Here the skip name can also remove a whole track, such as "Gun_Select". It is matched against
// both nodes and tracks, so "Shortcut", which is the name of each, loses both. The menu, button
// animation and text tracks stay whatever it is.
inline w::Package guestPackage(const std::string& skip = "") {
  std::vector<w::Track> tracks;
  for (const char* t : {"Text_Wait", "Cursor-Null", "Text_Null"}) tracks.push_back({t, 1, guestNodes(1, skip)});
  tracks.push_back({"Text_In", kTextInLength, guestNodes(kTextInLength, skip)});
  // The guest's text leaves in 4 frames, not in the 6 of kTextOutLength; tests that wait for it
  // must use kListOutLength.
  tracks.push_back({"Text_Out", kListOutLength, guestNodes(kListOutLength, skip)});
  for (const char* t : {"Gun_Select", "Cursor_Gun", "Gun", "Sub_Select", "Cursor_Sub", "Sub", "Counter_Select",
                        "Cursor_Counter", "Counter", "Misc_Select", "Cursor_Misc", "Misc", "Shortcut", "Key_Select",
                        "Cursor_Icon", "Key", "Main_Select", "Cursor_Select", "Main", "Maneuver_Select", "Maneuver",
                        "Passenger_Select", "Cursor_Passenger_Select", "Passenger", "Cursor_Passenger_Base",
                        "Icon_Frame", "Shortcut_Icon", "Button_ZL", "Button_ZR", "Cursor_On", "Cursor_Off",
                        "Cursor_On_Select", "Cursor_Off_Select", "BG_In", "BG_Out", "Monitor_BG", "Bg_Anime",
                        "Base_Menu", "Hobb_Icon", "PhotonLaser", "TwinRuin", "Extender", "Overtuner", "FlintNovar",
                        "CantreTrigger", "HookVertex", "GlowTrap", "GustCoil", "MarshVeil", "RingBlad", "SilkPike",
                        "KissOfCantra", "G-Crusher", "A-Cluater", "R-Buster", "Missile", "H-Missile", "Impact",
                        "Burn", "Spiral", "Repulsion", "Fa-Blast", "Terrun-Sys", "Hover", "Dive", "R-Jump",
                        "G-Vantor", "G-Vantor_Main", "G-Vantor_Sub", "G-Vantor_Passenger", "G-Vantor_Maneuver"})
    if (t != skip) tracks.push_back(timed(t, 1));
  tracks.push_back(timed("Button_ZL_Anime", kBlinkLength));
  tracks.push_back(timed("Button_ZR_Anime", kBlinkLength));
  tracks.push_back(timed("Base_Menu_In", kGuestMenuInLength));
  tracks.push_back(timed("Base_Menu_In01", kGuestMenuInLength));
  tracks.push_back(timed("Base_Menu_Out", kMenuOutLength));
  tracks.push_back(timed("Base_Menu_In02", kMonitorInLength));
  std::vector<std::string> pictures = {"Monitor_Varrin", "Monitor_Pibbo", "Monitor_Counter", "Monitor_Skarle_Key"};
  // Makes an "_In" and an "_Out" of 3 frames for each picture, and a single one can be skipped,
  // for example "Monitor_Pibbo_In".
  for (const std::string& p : pictures)
    for (const char* end : {"_In", "_Out"})
      if (p + end != skip) tracks.push_back(timed(p + end, kMonitorStepLength));
  for (const char* t : {"Monitor_Varrin_Gun", "Monitor_Varrin_Extender", "Monitor_Counter", "Monitor_Skarle_Key",
                        "Monitor_Pibbo_FlintNovar", "Monitor_Pibbo_CantraTrigger", "Monitor_Pibbo_HookVertex",
                        "Monitor_Pibbo_GlowTrap", "Monitor_Pibbo_GustCoil", "Monitor_Pibbo_MarshVeel",
                        "Monitor_Pibbo_RingBlade", "Monitor_Pibbo_SilkPike", "Monitor_Pibbo_KissOfCantra",
                        "Monitor_Pibbo_Overtuner"})
    if (t != skip) tracks.push_back(timed(t, 1));
  return menutest::package(tracks);
}

// Takes no skip name, so these tracks are present in every test. The TERRUN entry has the same
// non-ASCII hyphen as in iconPackage.
inline w::Package guestItemPackage() {
  std::vector<w::Track> tracks;
  for (const char* t : {"PhotonLaser_Sub", "TwinRuin_Sub", "Extender_Sub", "Overtuner_Sub", "FlintNovar_Sub",
                        "CantreTrigger_Sub", "HookVertex_Sub", "GlowTrap_Sub", "GustCoil_Sub", "MarshVeil_Sub",
                        "RingBlad_Sub", "SilkPike_Sub", "KissOfCantra_Sub", "G-CRUSHER_Sub", "A-CLUSTER_Sub",
                        "R-BUSTER_Sub", "MISSILE_Sub", "H-MISSILE_Sub", "IMPACT_Sub", "BURN_Sub", "SPIRAL_Sub",
                        "REPULSION_Sub", "FA-BLAST_Sub", "TERRUN\xE2\x80\x90SYS_Sub", "HOVER_Sub", "DIVE_Sub",
                        "R-JUMP_Sub", "Equipment_Iconp", "Key_Iconp"})
    tracks.push_back(timed(t, 1));
  for (int i = 1; i <= 6; ++i) tracks.push_back(timed(numbered("", i) + "_Iconp", 1));
  return menutest::package(tracks);
}

}  // namespace subtest

class SubScreenTest : public MenuTest {
 protected:
  // GoogleTest runs this after the fixture's constructor and before the test body. The skip name
  // and the help lines are read here, so setting them in a test body is too late to change the
  // packages.
  void SetUp() override {
    MenuTest::SetUp();
    using namespace subtest;
    // The test application's language may be any: every row of the table.
    std::vector<std::string> characterNames, guestNames;
    // Two rows of six columns: columns 0 to 3 go to the characters and 4 and 5 to the guest,
    // giving eight and four names. The conditional yields a reference to one of the two vectors,
    // so push_back grows the real list and not a copy.
    for (int32_t row : {0, 1})
      for (int32_t column = 0; column < 6; ++column)
        (column < 4 ? characterNames : guestNames).push_back(subScreenPackageTable[row][column]);
    addPackages(characterNames, characterPackage(mSkipNode));
    addPackage("Icon_Weapon.osb", iconPackage());
    addPackages(guestNames, guestPackage(mSkipNode));
    addPackage("Item_Pl03.osb", guestItemPackage());
    // The strip's way in and way out both last kStripInLength, 5 frames, while the six L and R
    // button tracks added below last 4.
    std::vector<w::Track> parts = {timed("Base_01", 1), timed("Base_Top01_In", 1), timed("Base_Top01_Out", 1),
                                   timed("Slash", 1), timed("Text_Mask01", 1),
                                   timed("Base_Bottom", 1), timed("Base_01_In", kStripInLength),
                                   timed("Base_01_Out", kStripInLength)};
    parts.push_back({"Text_Null", 1, {standing("Text_Null", -190, -104)}});
    for (const char* side : {"L", "R"})
      for (const char* step : {"_In", "_Select", "_Out"})
        parts.push_back(timed(std::string(side) + "_button01" + step, 4));
    // The later sets' parts packages carry the same tracks.
    addPackages({"Sub_Pl01_Parts.osb", "Sub_Pl02_Parts.osb", "Sub_Pl03_Parts.osb"}, menutest::package(parts));
    addPackage("GraphicText02.osb", menutest::package({timed("Pilot", 1), timed("Terrun-Vantor", 1), timed("Omelle", 1),
                                                             timed("Pilot_Skarle", 1), timed("G-PibBo", 1),
                                                             timed("G-Nimma", 1)}));
    // The text table and its font are added only when a derived fixture has filled in lines; other
    // tests run without them.
    if (!mInfoLines.sections.empty()) {
      addTable("txt_info.tb2", mInfoLines);
      addFont();
    }
    // Stays after every package and table is added, so the scene finds them all from its first
    // frame.
    startScene();
    frames(1);
  }
  void TearDown() override {
    // Clears the record bytes and whatever setFlags turned on, so that one test's progress does
    // not leak into the next through the same manager. The check lets teardown go on when there is
    // no manager.
    if (cGameManager* g = getGameManager()) {
      std::fill(std::begin(g->mGameRecord), std::end(g->mGameRecord), uint8_t(0));
      g->clearGameFlags();
    }
    MenuTest::TearDown();
  }

  // Dereferences without a check, so call it, or setFlags, only while the game manager exists.
  static cGameManager& game() { return *getGameManager(); }
  static void setFlags(std::initializer_list<int32_t> flags) {
    for (int32_t f : flags) game().setGameFlag(f, true);
  }

  // A host for panels: a plain element on layer 18.
  cHudWork* host() {
    // Created on first use and then reused, so all panels of one test share the same host.
    // GoogleTest builds a new fixture object for each test, so the pointer starts out null every
    // time.
    if (!mHost) mHost = place(new cHudWork, 18);
    return mHost;
  }
  cHudWork* mHost = nullptr;
  // A node the characters' text tracks leave out (constructors set it).
  std::string mSkipNode;
  // The help lines, with the font to lay them out (constructors set them).
  qeltexttable::Source mInfoLines;
};

// The node of the holder's current track the sequence hangs from.
inline bool hangsOn(const QelObjSeq* seq, QelObjSeq* holder, const char* node) {
  // Looks the node up in the holder and compares addresses, so a node of the same name in another
  // sequence does not count. A null sequence, a null holder or a node that isn't found gives false
  // instead of a crash.
  QelObjSeq::QelNode* n = holder ? holder->findNode(hashName(node)) : nullptr;
  return seq && n && seq->mParams.mParent == &n->mParams;
}
inline bool shown(const QelObjSeq* s) { return s && s->mParams.mVisible != 0; }
// Compares name hashes, and a null sequence counts as not playing.
inline bool plays(const QelObjSeq* s, const char* track) { return s && s->trackHash() == hashName(track); }
// The first three colour factors in units of 1/255, rounded.
inline std::vector<int> colorOf(const QelObjSeq* s) {
  // A null sequence gives an empty list, which fails a comparison with three expected values
  // instead of crashing.
  if (!s) return {};
  std::vector<int> c;
  // Adding 0.5 before the cut rounds non-negative factors: 0.5 becomes 128 and 1.0 becomes 255.
  // Nothing is clamped, so a factor of 2.0 reads as 510.
  for (int i = 0; i < 3; ++i) c.push_back(static_cast<int>(s->mParams.mLocalColor[i] * 255.0f + 0.5f));
  return c;
}
