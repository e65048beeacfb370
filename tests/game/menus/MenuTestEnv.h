#pragma once
// Fixture of the menu and window tests: the game fixture with small
// packages of the window core filed under their names (cursor pieces, the
// wipes and the black rectangle of the fade, the popup frame with its text
// nodes, the talk window with its portrait node, two portraits), text
// tables filed in the pool or written to the data folder for the waited
// loads, and logical-key presses.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/resource/QelResObject.h"
#include "game/actor/cWork.h"
#include "game/events/cTextRes.h"
#include "game/flow/cGameManager.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/objseq/QelGfxDataWriters.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace menutest {

namespace w = qelosbwriter;

// The lengths of the animated tracks.
constexpr float kPopupInLength = 10, kPopupOutLength = 8;
constexpr float kWindowInLength = 12, kWindowOutLength = 8;
// Where the popup's text nodes stand on "Popup01".
constexpr float kMessageNode[2] = {-60, 20}, kChoiceNodes[2][2] = {{-40, -20}, {40, -20}};
constexpr float kFaceNode[2] = {-150, 4};

// A node that stands still at (x, y) on cell 0; with `scales` its x scale
// grows from 0 to 1 over the track. A key track plays up to its last key
// but one: the keys close a frame after the length.
inline w::Node standing(const std::string& name, float x = 0, float y = 0, float length = 1, bool scales = false) {
  const float close = length + 1;
  w::Node n;
  n.name = name;
  n.tracks = {{w::kCell, {{0, w::kStep, 0}, {close, w::kStep, 0}}},
              {w::kPosX, {{0, w::kStep, x}, {close, w::kStep, x}}},
              {w::kPosY, {{0, w::kStep, y}, {close, w::kStep, y}}}};
  if (scales)
    n.tracks.push_back({w::kScaleX, {{0, w::kLinear, 0}, {length, w::kStep, 1}, {close, w::kStep, 1}}});
  return n;
}

inline w::Package package(std::vector<w::Track> tracks) {
  w::Package p = w::whiteQuadPackage(8);
  p.tracks = std::move(tracks);
  return p;
}

// The work with the labels of its sounds recorded.
template <class W>
struct Hearing : W {
  using W::W;
  void playSound(cWork::SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    out.reset();
    heard.push_back(label);
  }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t h : heard) n += h == label ? 1 : 0;
    return n;
  }
  std::vector<uint32_t> heard;
};

// A table of one page per text in Japanese and English (the English text
// alike), one section per label.
inline qeltexttable::Source table(const std::vector<std::pair<std::string, std::vector<std::string>>>& labels) {
  qeltexttable::Source s;
  s.languages = {"ja", "en"};
  for (const auto& [label, pages] : labels) {
    std::vector<std::pair<std::string, std::vector<std::string>>> texts;
    for (const std::string& page : pages) texts.push_back({"", {page, page}});
    s.sections.push_back(qeltexttable::section(label, s.languages, texts));
  }
  return s;
}

// The popup's and the item message's tables.
inline qeltexttable::Source popupTable() {
  return table({{"CANCEL", {"CANCEL"}}, {"OK", {"OK"}}, {"SAVE_ASK", {"Save?"}}, {"SAVED", {"Saved."}}});
}
inline qeltexttable::Source itemTable() { return table({{"ITEM_GET_00", {"Got the key."}}}); }

}  // namespace menutest

class MenuTest : public GameTest {
 protected:
  MenuTest() {
    mExtraSingletons = {"QelSStorageEng", "QelSInputEng"};
    // The item messages lie in the data folder only: the window loads them.
    mDataTables.push_back({"txt_item_get.tb2", menutest::itemTable()});
    mWriteData = [this](const std::string& folder, std::string* error) {
      const QelDataPathContext ctx = qeldatatool::folderContext(folder + "/DataHash");
      for (const auto& [name, source] : mDataTables)
        if (!qeltexttable::writeTable(ctx, name, source, error)) return false;
      return true;
    };
  }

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
    mFont.reset();
    mTables.clear();
    if (cGameManager* game = getGameManager()) game->mMultilayerFlag.clear();
    GameTest::TearDown();
  }

  // Files a loaded table in the pool under its name, as the loaders do.
  cTextRes* addTable(const std::string& name, const qeltexttable::Source& source) {
    const qeltexttable::Bytes image = qeltexttable::image(source);
    QelSharedBuffer::SPtr buffer(new QelSharedBuffer(static_cast<int32_t>(image.size())));
    std::memcpy(buffer->data(), image.data(), image.size());
    cTextRes* t = new cTextRes;
    EXPECT_TRUE(t->setImage(buffer)) << name;
    QelResObject::SPtr res(new QelResObject(name, t));
    res->setReady(true);
    mTables.push_back(res);
    return t;
  }

  // Logical keys through the keyboard key the configuration gives them.
  int keyOf(int32_t logical) const {
    return keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[logical][0]);
  }
  void keyDown(int32_t logical) { mEngine->keyDown(keyOf(logical)); }
  void keyUp(int32_t logical) { mEngine->keyUp(keyOf(logical)); }
  // Held through the next frame, where it reads as pressed; let go after.
  void tap(int32_t logical) {
    keyDown(logical);
    frames(1);
    keyUp(logical);
  }

  // A bitmap font of one glyph, "W", 8 units wide and advancing 8.
  static constexpr float kFontGlyphWidth = 8;
  void addFont() {
    qelgfxwriter::Font font;
    font.width = font.height = 16;
    font.page.assign(16 * 16, 0xFF);
    qelgfxwriter::Glyph g;
    g.text = "W";
    g.width = g.height = 9;
    g.advance = int16_t(kFontGlyphWidth * 64);
    g.bearingY = 8 * 64;
    for (const char* code : {"ja", "en"}) font.languages.push_back({code, true, {g}});
    const qelgfxwriter::Bytes bytes = qelgfxwriter::writeFont(font);
    QelSharedBuffer::SPtr file(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(file->data(), bytes.data(), bytes.size());
    mFont = new QelResBMPFont("BMPFont12.bfb");
    std::string why;
    ASSERT_TRUE(qelBuildBMPFont(*mFont, *file, why)) << why;
  }
  QelResBMPFont::SPtr mFont;

  std::vector<QelResObject::SPtr> mTables;
  // The tables written to the data folder (constructors of fixtures add).
  std::vector<std::pair<std::string, qeltexttable::Source>> mDataTables;

  // Whether the game manager lists the flag.
  static bool hasFlag(const char* name) {
    cGameManager* game = getGameManager();
    if (!game) return false;
    for (uint32_t f : game->mMultilayerFlag.flags())
      if (f == hashName(name)) return true;
    return false;
  }
};
