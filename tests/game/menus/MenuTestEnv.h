#pragma once
// Fixture of the menu and window tests: the game fixture with small
// packages of the window core filed under their names (cursor pieces, the
// wipes and the black rectangle of the fade, the popup frame with its text
// nodes, the talk window with its portrait node, two portraits).
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/flow/cGameManager.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/objseq/QelOsbWriter.h"

namespace menutest {

namespace w = qelosbwriter;

// The lengths of the animated tracks.
constexpr float kPopupInLength = 10, kPopupOutLength = 8;
constexpr float kWindowInLength = 12, kWindowOutLength = 8;
// Where the popup's text nodes stand on "Popup01".
constexpr float kMessageNode[2] = {-60, 20}, kChoiceNodes[2][2] = {{-40, -20}, {40, -20}};
constexpr float kFaceNode[2] = {-150, 4};

// A node that stands still at (x, y) on cell 0; with `scales` its x scale
// grows from 0 to 1 over the track.
inline w::Node standing(const std::string& name, float x = 0, float y = 0, float length = 1, bool scales = false) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kCell, {{0, w::kStep, 0}, {length, w::kStep, 0}}},
              {w::kPosX, {{0, w::kStep, x}, {length, w::kStep, x}}},
              {w::kPosY, {{0, w::kStep, y}, {length, w::kStep, y}}}};
  if (scales) n.tracks.push_back({w::kScaleX, {{0, w::kLinear, 0}, {length, w::kLinear, 1}}});
  return n;
}

inline w::Package package(std::vector<w::Track> tracks) {
  w::Package p;
  p.textures.push_back({"diffuse", 4, 4, 0, w::solidPixels(4, 4, 0xffffffffu)});
  p.cells.push_back(w::quadCell(8, 8));
  p.tracks = std::move(tracks);
  return p;
}

}  // namespace menutest

class MenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    using namespace menutest;
    addPackage("Cursor.osb", package({{"Cursor01_Left", 1, {standing("cap")}},
                                      {"Cursor01_Center", 1, {standing("bar")}},
                                      {"Cursor01_Right", 1, {standing("cap")}}}));
    std::vector<w::Track> wipes;
    for (const char* t : {"Center_Out", "Center_In", "Side_Out", "Side_In", "Top_Out", "Top_In"})
      wipes.push_back({t, 36, {standing("wipe", 0, 0, 36, true)}});
    addPackage("Fade.osb", package(wipes));
    addPackage("black.osb", package({{"BlackBg", 1, {standing("black")}}}));
    std::vector<w::Node> popupNodes = {standing("frame"), standing("Text_Null01", kMessageNode[0], kMessageNode[1]),
                                       standing("Text_Null02", kChoiceNodes[0][0], kChoiceNodes[0][1]),
                                       standing("Text_Null03", kChoiceNodes[1][0], kChoiceNodes[1][1])};
    addPackage("Popup.osb", package({{"Popup01", 1, popupNodes},
                                     {"Popup01_In", kPopupInLength, {standing("frame", 0, 0, kPopupInLength, true)}},
                                     {"Popup01_Out", kPopupOutLength, {standing("frame", 0, 0, kPopupOutLength, true)}}}));
    std::vector<w::Node> open = {standing("frame"), standing("Face", kFaceNode[0], kFaceNode[1])};
    addPackage("Window.osb", package({{"MessageWindow_In", kWindowInLength, {standing("frame", 0, 0, kWindowInLength, true)}},
                                      {"MessageWindow_Wait", 1, open},
                                      {"MessageWindow_Out", kWindowOutLength, {standing("frame", 0, 0, kWindowOutLength, true)}}}));
    addPackage("Face01_01.osb", package({{"Face01_01", 1, {standing("face")}}}));
    addPackage("Face02_01.osb", package({{"Face02_01", 1, {standing("face")}}}));
  }

  void TearDown() override {
    if (cGameManager* game = getGameManager()) game->mMultilayerFlag.clear();
    GameTest::TearDown();
  }

  // Whether the game manager lists the flag.
  static bool hasFlag(const char* name) {
    cGameManager* game = getGameManager();
    if (!game) return false;
    for (uint32_t f : game->mMultilayerFlag.flags())
      if (f == hashName(name)) return true;
    return false;
  }
};
