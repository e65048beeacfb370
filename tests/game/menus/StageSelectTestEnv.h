#pragma once
// Fixture of the planet map's panel tests: the menu fixture with a small
// "Planet_Select.osb" (windows with in- and out-tracks of known lengths and
// their nodes at known places, the brackets, the area names, the notice and
// warp-demo tracks and a window whose node moves), an "Item.osb" and an
// "Item_Pl03.osb" of every icon track, the stage-select text table, and a
// test scene that answers the panels' questions from plain fields.
#include <cstdio>
#include <string>
#include <vector>

#include "game/flow/cGameManager.h"
#include "game/menus/cStageSelectView.h"
#include "tests/game/menus/MenuTestEnv.h"
#include "tests/game/menus/StageSelectTestView.h"

namespace stageselecttest {

namespace w = qelosbwriter;
using menutest::standing;

// Lengths of the animated tracks.
constexpr float kInLength = 10, kOutLength = 6, kNoticeLength = 80, kWarpDemoLength = 100, kMoveLength = 20;
// Where the nodes stand.
constexpr float kTextNode[2] = {-150, 100};
constexpr float kEriaNode[2] = {0, 12};
constexpr float kSystemText[2] = {0, 40};
constexpr float kAreaText[2] = {0, -10};
// The area text's place on the in-track: not the steady track's.
constexpr float kAreaTextIn[2] = {30, -30};
// Slot j of group g stands at x = -60 + 20 j, y = -20 g; brackets 4 lower.
inline float slotX(int j) { return -60.0f + 20.0f * float(j); }
inline float slotY(int g) { return -20.0f * float(g); }

inline std::string nodeName(const char* prefix, int group, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%s_0%d_0%d", prefix, group, number);
  return name;
}

// A window: its frame and slot nodes (for `groups` groups of `slots`).
inline std::vector<w::Node> windowNodes(int groups, int slots, float length = 1) {
  std::vector<w::Node> nodes = {standing("frame", 0, 0, length), standing("System_Text", kSystemText[0], kSystemText[1], length)};
  for (int g = 0; g < groups; ++g)
    for (int j = 0; j < slots; ++j) {
      nodes.push_back(standing(nodeName("I", g, j + 1), slotX(j), slotY(g), length));
      nodes.push_back(standing(nodeName("B", g, j + 1), slotX(j), slotY(g) - 4, length));
    }
  return nodes;
}

inline void addWindow(std::vector<w::Track>& tracks, const std::string& name, std::vector<w::Node> steady,
                      std::vector<w::Node> in = {}) {
  if (in.empty()) in = {standing("frame", 0, 0, kInLength, true), standing("System_Text", kSystemText[0], kSystemText[1], kInLength)};
  tracks.push_back({name + "_In", kInLength, in});
  tracks.push_back({name, 1, std::move(steady)});
  tracks.push_back({name + "_Out", kOutLength, {standing("frame", 0, 0, kOutLength, true)}});
}

inline w::Package planetSelectPackage() {
  std::vector<w::Track> tracks;
  tracks.push_back({"Area_Base", 1, {standing("frame"), standing("Text", kTextNode[0], kTextNode[1])}});
  for (const char* area : {"AREA_A", "AREA_B", "AREA_C", "AREA_D", "AREA_E", "AREA_F-1", "AREA_F-2", "AREA_G"})
    tracks.push_back({area, 1, {standing("name")}});
  tracks.push_back({"Info_Base_In", kInLength, {standing("frame", 0, 0, kInLength, true)}});
  tracks.push_back({"Info_Base", 1, {standing("frame"), standing("Eria_Name", kEriaNode[0], kEriaNode[1])}});
  tracks.push_back({"Info_Base_Out", kOutLength, {standing("frame", 0, 0, kOutLength, true), standing("Eria_Name", kEriaNode[0], kEriaNode[1], kOutLength)}});
  addWindow(tracks, "Main_Window", windowNodes(2, 7));
  addWindow(tracks, "Medium_Window", windowNodes(1, 4));
  for (const char* warp : {"Warp_Window", "Lock_Window"})
    addWindow(tracks, warp, {standing("frame"), standing("System_Text", kSystemText[0], kSystemText[1]), standing("Area_Text", kAreaText[0], kAreaText[1])},
              {standing("frame", 0, 0, kInLength, true), standing("System_Text", kSystemText[0], kSystemText[1], kInLength),
               standing("Area_Text", kAreaTextIn[0], kAreaTextIn[1], kInLength)});
  for (const char* bracket : {"Base01", "Base02", "Base03", "Base04"}) tracks.push_back({bracket, 1, {standing("bracket")}});
  tracks.push_back({"New_Frame", kNoticeLength, {standing("notice", 0, 0, kNoticeLength, true)}});
  tracks.push_back({"Warp_Demo", kWarpDemoLength, {standing("warp", 0, 0, kWarpDemoLength, true)}});
  // A window whose slot node moves right 2 pixels a frame.
  w::Node moving = standing(nodeName("I", 0, 1), 0, 0, kMoveLength);
  moving.tracks[1] = {w::kPosX, {{0, w::kLinear, 0}, {kMoveLength, w::kLinear, 2 * kMoveLength}, {kMoveLength + 1, w::kStep, 2 * kMoveLength}}};
  tracks.push_back({"Move", kMoveLength, {standing("frame", 0, 0, kMoveLength), moving}});
  return menutest::package(tracks);
}

// Every icon track either icon information asks for.
inline w::Package iconPackage() {
  std::vector<w::Track> tracks;
  const char* names[] = {"LifeUp_Icon_Base", "LifeUp_Icon", "SPUp_Icon", "Map01_Icon_Base", "Map01_Icon", "Map02_Icon_Base",
                         "Map02_Icon", "Key_Icon_Base", "Key_Icon01", "Quest_Base", "Zudrel_Icon", "Oyla_Icon",
                         "Pellit_Icon", "Weapon_Base", "HOVER_Sub", "R-JUMP_Sub", "A-CLUSTER_Sub", "R-BUSTER_Sub",
                         "FA-BLAST_Sub", "H-MISSILE_Sub", "BURN_Sub", "SPIRAL_Sub", "REPULSION_Sub", "IMPACT_Sub",
                         "EN-GUARD_Sub", "SEARCH_Sub", "TORCH_Sub", "F-SPHERE_Sub", "F-STRIKER_Sub", "R-COMET_Sub",
                         "A-COMET_Sub", "A-CHANGER_Sub", "S-ATTACKER_Sub", "B-REFLECTOR_Sub", "ZapFlurry_Sub",
                         "RingBlad_Sub", "Reachwire_Sub", "SilkPike_Sub", "GustCoil_Sub", "KissOfCantra_Sub",
                         "Ampliser_Sub", "HookVertex_Sub", "DropCatch_Sub", "GlowTrap_Sub"};
  for (const char* name : names) tracks.push_back({name, 1, {standing("icon")}});
  return menutest::package(tracks);
}

// Each label's text is the label itself.
inline qeltexttable::Source stageSelectTable() {
  std::vector<std::pair<std::string, std::vector<std::string>>> labels;
  for (const char* p : {"PLANET_UNKNOWN", "WARP_HOLE_NAME", "PLANET_A", "PLANET_B", "PLANET_C", "PLANET_E", "PLANET_F",
                        "PLANET_G"})
    labels.push_back({p, {p}});
  for (const char* letter : {"A", "B", "C", "D", "E", "F", "G"})
    for (int n = 1; n <= 4; ++n) {
      const std::string label = std::string("PLANET_") + letter + "_" + std::to_string(n);
      labels.push_back({label, {label}});
    }
  return menutest::table(labels);
}

// The planet map as the panels see it.
class TestStageSelectScene : public cScene, public TestStageSelectView {
 public:
  using cScene::cScene;
};

}  // namespace stageselecttest

class StageSelectTest : public MenuTest {
 protected:
  static constexpr int32_t kLayer = 19;

  void SetUp() override {
    MenuTest::SetUp();
    using namespace stageselecttest;
    addPackage("Planet_Select.osb", planetSelectPackage());
    addPackage("Item.osb", iconPackage());
    addPackage("Item_Pl03.osb", iconPackage());
    addTable("sys_stage_select.tb2", stageSelectTable());
    if (mPlainScene) startScene();
    else mMap = startScene<TestStageSelectScene>();
    frames(1);
  }

  template <class W>
  W* open(W* work) {
    work->attachToLayer(mScene.get(), kLayer);
    return work;
  }
  static cGameManager* game() { return getGameManager(); }
  static void setFlag(int32_t flag, bool on = true) { game()->setGameFlag(flag, on); }

  stageselecttest::TestStageSelectScene* mMap = nullptr;
  // Set before SetUp: the panels run over a scene that is no planet map.
  bool mPlainScene = false;
};
