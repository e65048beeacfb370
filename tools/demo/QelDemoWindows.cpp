#include "tools/demo/QelDemoWindows.h"

#include <cmath>
#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

// A node on cell `cell` whose slots run linearly from `from` to `to` over
// the length (slots and values in pairs: kPosX, kPosY, kScaleY ...). A key
// track plays up to its last key but one, so each closes with a key a frame
// after the length.
w::Node moving(const std::string& name, uint32_t cell, float length, const std::vector<uint32_t>& slots,
               const std::vector<float>& from, const std::vector<float>& to) {
  const float close = length + 1;
  w::Node n;
  n.name = name;
  n.tracks = {{w::kCell, {{0, w::kStep, float(cell)}, {close, w::kStep, float(cell)}}}};
  for (size_t i = 0; i < slots.size(); ++i)
    n.tracks.push_back(
        {slots[i], {{0, w::kLinear, from[i]}, {length, w::kStep, to[i]}, {close, w::kStep, to[i]}}});
  return n;
}

// A node with only a place, for owners that read where it stands.
w::Node marker(const std::string& name, float x, float y) {
  w::Node n;
  n.name = name;
  n.tracks = {{w::kPosX, {{0, w::kStep, x}, {1, w::kStep, x}}}, {w::kPosY, {{0, w::kStep, y}, {1, w::kStep, y}}}};
  return n;
}

// A frame that grows open or shrinks shut on y over its tracks, and an
// idle track that shows it with the markers.
w::Package frame(uint32_t width, uint32_t height, const Texel& texel, const char* idle, const char* in, float inLength,
                 const char* out, float outLength, const std::vector<w::Node>& markers) {
  w::Package p;
  p.textures.push_back(texture(width, height, texel));
  p.cells.push_back(w::quadCell(float(width), float(height)));
  std::vector<w::Node> idleNodes = {still("frame", 0)};
  idleNodes.insert(idleNodes.end(), markers.begin(), markers.end());
  p.tracks.push_back({idle, 1, idleNodes});
  p.tracks.push_back({in, inLength, {moving("frame", 0, inLength, {w::kScaleY}, {0.0f}, {1.0f})}});
  p.tracks.push_back({out, outLength, {moving("frame", 0, outLength, {w::kScaleY}, {1.0f}, {0.0f})}});
  return p;
}

// The popup: a framed box; the message above, the two choices below.
w::Package popupPackage() {
  constexpr uint32_t kW = uint32_t(kPopupWidth), kH = uint32_t(kPopupHeight);
  return frame(kW, kH, card(kW, kH, 0xFF183058u, 0xFF305890u, 0xFFF0F0FFu), "Popup01", "Popup01_In", 10,
               "Popup01_Out", 8, {marker("Text_Null01", -108, 16), marker("Text_Null02", -48, -20),
                                  marker("Text_Null03", 48, -20)});
}

// The cursor: a bar whose 8-pixel centre stretches from its left edge (the
// node stands half a picture to the right), with a cap on either side. The
// owners raise it by 8, so the bar sits 8 lower in its picture.
w::Package cursorPackage() {
  constexpr uint32_t kH = 16;
  w::Package p;
  p.textures.push_back(texture(12, kH, [](uint32_t x, uint32_t y) -> uint32_t {
    // The bar is drawn over the words it marks: a light tint keeps them
    // standing out from it.
    if (x < 8) return y == 0 || y + 1 == kH ? 0xFFFFF0A0u : 0x20E0A020u;
    return 0xFFFFD040u;
  }));
  p.cells.push_back(w::quadCell(8, kH, 0, 0, 8.0f / 12, 1));
  p.cells.push_back(w::quadCell(2, kH, 8.0f / 12, 0, 10.0f / 12, 1));
  p.tracks.push_back({"Cursor01_Left", 1, {still("cap", 1, -1, -8)}});
  p.tracks.push_back({"Cursor01_Center", 1, {still("bar", 0, 4, -8)}});
  p.tracks.push_back({"Cursor01_Right", 1, {still("cap", 1, 1, -8)}});
  return p;
}

// The talk window: a wide framed band; its portrait stands left of it. The
// band is centred on the screen, so the portrait's left edge keeps 8 pixels
// clear of the screen's; the text starts 8 inside the band's left edge.
w::Package windowPackage() {
  constexpr uint32_t kW = uint32_t(kTalkWindowWidth), kH = uint32_t(kTalkWindowHeight);
  return frame(kW, kH, card(kW, kH, 0xFF101828u, 0xFF283850u, 0xFFD0D8E8u), "MessageWindow_Wait",
               "MessageWindow_In", 12, "MessageWindow_Out", 8, {marker("Face", -172, 0)});
}

// A portrait: a round face of the colour on a framed card.
w::Package facePackage(const char* track, uint32_t skin, uint32_t hair) {
  constexpr uint32_t kS = 56;
  return picture({track}, kS, kS, [=](uint32_t x, uint32_t y) -> uint32_t {
    const double dx = double(x) - kS / 2.0, dy = double(y) - kS / 2.0 - 4;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (x < 2 || y < 2 || x + 2 >= kS || y + 2 >= kS) return 0xFFF0F0F0u;
    if (r < 18) {
      const bool eye = std::abs(std::abs(dx) - 7) < 2 && std::abs(dy + 3) < 2;
      return eye ? 0xFF202020u : skin;
    }
    if (r < 23 && dy < 2) return hair;
    return 0xFF405060u;
  });
}

// Every portrait the talk window can show, each the track of its own name:
// a speaker's moods share the skin and differ in the hair's shade.
struct Face {
  const char* name;
  uint32_t skin, hair;
};
constexpr Face kFaces[] = {
    {"Face01_01", 0xFFF0C8A0u, 0xFF603018u}, {"Face01_02", 0xFFF0C8A0u, 0xFF804020u},
    {"Face01_03", 0xFFF0C8A0u, 0xFF402010u}, {"Face02_01", 0xFFF8D8C0u, 0xFFC04060u},
    {"Face02_02", 0xFFF8D8C0u, 0xFFE05070u}, {"Face02_03", 0xFFF8D8C0u, 0xFFA03050u},
    {"Face02_04", 0xFFF8D8C0u, 0xFFD06080u}, {"Face02_05", 0xFFF8D8C0u, 0xFF902848u},
    {"Face03_01", 0xFFD8A880u, 0xFF808080u}, {"Face04_01", 0xFFE0E0B0u, 0xFF40A040u},
    {"Face05_01", 0xFFF0D0B0u, 0xFF3050C0u}, {"Face05_02", 0xFFF0D0B0u, 0xFF4068E0u},
    {"Face06_01", 0xFFC89070u, 0xFF202020u}, {"Face07_01", 0xFFF8E0D0u, 0xFFE0C040u},
    {"Face07_02", 0xFFF8E0D0u, 0xFFF0D860u}, {"Face08_01", 0xFFD0B090u, 0xFFF0F0F0u},
    {"Face09_01", 0xFFE8C8A8u, 0xFF806040u}, {"Face10_01", 0xFFB08060u, 0xFF503020u},
    {"Face11_01", 0xFFE0D0C0u, 0xFF60C0C0u}, {"Face12_01", 0xFFF0E8E0u, 0xFF9060C0u},
};

bool writeFaces(const QelDataPathContext& ctx, std::string* error) {
  for (const Face& f : kFaces)
    if (!put(ctx, "osb", std::string(f.name) + ".osb", w::writePackage(facePackage(f.name, f.skin, f.hair)), error))
      return false;
  return true;
}

// The wipes: black boxes of twice the view that close on the fade's centre
// (its node) from four sides (Center), from left and right (Side) or from
// above (Top), and open the same way back; each takes 36 frames.
w::Package fadePackage() {
  constexpr float kW = 832, kH = 480, kLength = 36;
  w::Package p;
  p.textures.push_back(texture(4, 4, [](uint32_t, uint32_t) { return 0xFF000000u; }));
  p.cells.push_back(w::quadCell(kW, kH));
  struct Box {
    const char* name;
    float openX, openY, closedX, closedY;
  };
  // Open, each box stands one view further out, off the screen wherever
  // on it the centre is.
  const std::vector<Box> center = {{"left", -kW, 0, -kW / 2, 0},
                                   {"right", kW, 0, kW / 2, 0},
                                   {"top", 0, kH, 0, kH / 2},
                                   {"bottom", 0, -kH, 0, -kH / 2}};
  const std::vector<Box> side = {center[0], center[1]};
  const std::vector<Box> top = {{"top", 0, kH, 0, 0}};
  const auto wipe = [&](const char* name, const std::vector<Box>& boxes, bool closing) {
    std::vector<w::Node> nodes;
    for (const Box& b : boxes) {
      const std::vector<float> open = {b.openX, b.openY}, closed = {b.closedX, b.closedY};
      nodes.push_back(moving(b.name, 0, kLength, {w::kPosX, w::kPosY}, closing ? open : closed,
                             closing ? closed : open));
    }
    p.tracks.push_back({name, kLength, nodes});
  };
  wipe("Center_Out", center, true);
  wipe("Center_In", center, false);
  wipe("Side_Out", side, true);
  wipe("Side_In", side, false);
  wipe("Top_Out", top, true);
  wipe("Top_In", top, false);
  return p;
}

}  // namespace

qeltexttable::Source bilingualTable(const std::vector<std::pair<std::string, std::vector<Bilingual>>>& labels) {
  qeltexttable::Source s;
  s.languages = {"ja", "en"};
  for (const auto& [label, pages] : labels) {
    std::vector<std::pair<std::string, std::vector<std::string>>> texts;
    for (const Bilingual& page : pages) texts.push_back({"", {page.ja, page.en}});
    s.sections.push_back(qeltexttable::section(label, s.languages, texts));
  }
  return s;
}

void appendJapanese(const qeltexttable::Source& table, std::vector<std::string>& out) {
  for (const auto& section : table.sections)
    for (const auto& page : section.pages)
      if (auto ja = page.texts.find("ja"); ja != page.texts.end()) out.push_back(ja->second);
}

namespace {

// The choices, and the file select's questions and messages.
qeltexttable::Source popupTable() {
  return bilingualTable({{"CANCEL", {{"キャンセル", "CANCEL"}}},
                         {"OK", {{"OK", "OK"}}},
                         {"SAVE_START_FILE", {{"このファイルで\nゲームを始めますか？", "Start the game with this file?"}}},
                         {"SAVE_COPY", {{"このスロットのファイルに\n上書きしますか？", "Overwrite the file in this slot?"}}},
                         {"SAVE_COPY_2",
                          {{"そこにあるゲームは失われます。\nよろしいですか？",
                            "The game saved there will be lost.\nAre you sure?"}}},
                         {"SAVE_COPYING", {{"コピー中...", "Copying..."}}},
                         {"SAVE_COPYED", {{"ファイルをコピーしました。", "The file was copied."}}},
                         {"SAVE_DELETE", {{"このファイルを削除しますか？", "Delete this file?"}}},
                         {"SAVE_DELETE_2", {{"元には戻せません。\nよろしいですか？", "It cannot be brought back.\nAre you sure?"}}},
                         {"SAVE_DELETING", {{"削除中...", "Deleting..."}}},
                         {"SAVE_DELETED", {{"ファイルを削除しました。", "The file was deleted."}}},
                         {"SAVE_FAILED", {{"セーブできませんでした。", "The file could not be saved."}}},
                         // What the boot found of the save file; the boot puts the kept file's
                         // name and the save folder in place of FILE and FOLDER.
                         {"SAVE_DAMAGED_KEPT",
                          {{"セーブファイルが読み込めません。\n<var/FILE>として残し、\n空のファイルで始めます。",
                            "The save file could not be read.\nIt is kept as <var/FILE>\nand a new save file is started."}}},
                         {"SAVE_KEPT_WHERE",
                          {{"残したファイルの場所：\n<var/FOLDER>", "The kept file is in the folder\n<var/FOLDER>"}}},
                         {"SAVE_DAMAGED_STAYS",
                          {{"セーブファイルが読み込めず、\n移すこともできません。そのまま\n残し、上書きはしません。",
                            "The save file could not be read\nor moved aside. It stays as it is,\nand nothing is saved over it."}}},
                         {"SAVE_STAYS_WHERE", {{"セーブの場所：\n<var/FOLDER>", "It is in the save folder\n<var/FOLDER>"}}},
                         {"SAVE_FOLDER_LOCKED",
                          {{"セーブの場所に書き込めません。\nゲームはセーブされません。",
                            "No save file can be written in\nthe save folder: the game will\nnot be saved."}}},
                         {"SAVE_FOLDER_WHERE", {{"セーブの場所：\n<var/FOLDER>", "The save folder is\n<var/FOLDER>"}}},
                         {"SAVE_DELETE_ALL_MSG", {{"セーブデータを全て削除しますか？", "Delete all save data?"}}},
                         {"SAVE_DELETE_ALL_MSG2",
                          {{"全てのファイルが失われます。\nよろしいですか？", "Every file will be lost.\nAre you sure?"}}},
                         {"SAVING", {{"セーブ中...", "Saving..."}}},
                         {"SAVED", {{"セーブしました。", "The game was saved."}}},
                         {"RETRY", {{"最後のチェックポイントから\nやり直しますか？", "Retry from the last checkpoint?"}}},
                         {"EXIT_GAME", {{"タイトル画面に戻りますか？", "Quit to the title screen?"}}},
                         // Before the guest's pages: the keys that turn them,
                         // start her mode and go back.
                         {"PL_SELECT_BEGIN",
                          {{"ゲストで遊びます。Q / E: ページ\nEnter: 開始　Esc: 戻る",
                            "Play as the guest. Q / E: pages,\nEnter: start, Esc: back."}}},
                         {"PL_SELECT_END", {{"ゲストパイロットモードを\n始めますか？", "Start the guest pilot mode?"}}}});
}

// The item messages: a label for each item the demo's sets and drops give,
// as the items name them.
qeltexttable::Source itemTable() {
  return bilingualTable(
      {{"ITEM_GET_00", {{"エネルギータンクを見つけた。", "You found an energy tank."}}},
       {"LIFEUP_00", {{"ライフアップ！\nライフゲージが1つ増えた。", "Life up!\nThe life gauge grew by one cell."}}},
       {"LIFEUP_01", {{"ライフアップ！\n機体のゲージが1つ増えた。", "Life up!\nThe vehicle's gauge grew by one cell."}}},
       {"SPUP_00", {{"スペシャルゲージが増えた。", "The special gauge grew."}}},
       {"MAP_A", {{"エリアAのマップを見つけた。", "You found the map of area A."}}},
       {"MAP_A-01", {{"エリアAのマップの一部を\n見つけた。", "You found a map of area A."}}},
       {"MAP_A-02", {{"エリアAのマップの一部を\n見つけた。", "You found a map of area A."}}},
       {"MAP_A-03", {{"エリアAのマップの一部を\n見つけた。", "You found a map of area A."}}},
       {"MAP_B-01", {{"エリアBのマップの一部を\n見つけた。", "You found a map of area B."}}},
       {"MAP_B-02", {{"エリアBのマップの一部を\n見つけた。", "You found a map of area B."}}},
       {"MAP_B-03", {{"エリアBのマップの一部を\n見つけた。", "You found a map of area B."}}},
       {"MAP_D-04", {{"エリアDのマップの一部を\n見つけた。", "You found a map of area D."}}},
       {"KEY_01", {{"キーを見つけた。", "You found a key."}}},
       {"KEY_02", {{"ワープホールのキーを見つけた。", "You found a warp hole's key."}}},
       {"KEY_05", {{"裂け目のキーを見つけた。", "You found the crack's key."}}},
       {"KEY_08", {{"フィールドのキーを見つけた。", "You found the field's key."}}},
       {"KEY_10", {{"塔のキーを見つけた。", "You found the tower's key."}}},
       {"KEY_12", {{"峠のキーを見つけた。", "You found the pass's key."}}},
       {"SUB_SEARCH", {{"サーチを手に入れた。", "The Search is yours."}}},
       {"COUNTER_SHIFT", {{"S-アタッカーを手に入れた。", "The S-Attacker is yours."}}},
       {"HOVER", {{"ホバーを手に入れた。\n機体が浮いて飛び立てる。", "The Hover is yours.\nThe vehicle can hover and take off."}}},
       {"R-JUMP", {{"ジャンプブーツ！\nより高く跳べるようになった。", "Jump boots!\nThe pilot jumps higher."}}},
       {"MAP_E-02", {{"エリアEのマップの一部を\n見つけた。", "You found a map of area E."}}},
       {"MAP_E-03", {{"エリアEのマップの一部を\n見つけた。", "You found a map of area E."}}},
       {"MAP_F-01", {{"エリアFのマップの一部を\n見つけた。", "You found a map of area F."}}},
       {"MAP_G-01", {{"エリアGのマップの一部を\n見つけた。", "You found a map of area G."}}},
       {"MAP_G-02", {{"エリアGのマップの一部を\n見つけた。", "You found a map of area G."}}},
       {"MAP_G-03", {{"エリアGのマップの一部を\n見つけた。", "You found a map of area G."}}},
       {"MAP_G-04", {{"エリアGのマップの一部を\n見つけた。", "You found a map of area G."}}},
       {"SPIRAL", {{"スパイラルショットを\n手に入れた。", "The spiral shot is yours."}}},
       {"FA-BLAST", {{"ブラストの技を手に入れた。", "The blast trick is yours."}}},
       {"SKARLE_LIFEUP", {{"ライフアップ！\nゲージが1つ増えた。", "Life up!\nThe gauge grew by one cell."}}},
       {"SKARLE_SUB7", {{"リンブレードを手に入れた。", "The Rin Blade is yours."}}},
       {"SKARLE_SUB3", {{"フックバーテックスを手に入れた。", "The Hook Vertex is yours."}}},
       {"SKARLE_SUB4", {{"グロウトラップを手に入れた。\n地面にわなをしかけられる。", "The glow trap is yours.\nLay it on the floor."}}},
       {"SKARLE_SUB6", {{"MarshVeilを手に入れた。\n水の上を走れる。", "The MarshVeil is yours.\nRun over the water."}}}});
}

}  // namespace

qeltexttable::Source demoTalkTable() {
  return bilingualTable(
      {{kDemoTalkLabel,
        {{"<MAIN><TFACE/FACE_DORRAN_00>ゲートは閉じている。\nコアはこの下のどこかだ。",
          "<MAIN><TFACE/FACE_DORRAN_00>The gate is shut.\nThe core lies somewhere below us."},
         {"<SUB><TFACE/FACE_LISME_00>なら降りましょう。\n離れないで、縦穴に気をつけて。",
          "<SUB><TFACE/FACE_LISME_00>Then we go down.\nStay close and watch the shafts."},
         {"<MAIN><TFACE/FACE_DORRAN_00>すぐ後ろにいる。", "<MAIN><TFACE/FACE_DORRAN_00>Right behind you."}}}});
}

std::vector<std::string> windowJapaneseTexts() {
  std::vector<std::string> out;
  for (const qeltexttable::Source& t : {popupTable(), itemTable(), demoTalkTable()}) appendJapanese(t, out);
  return out;
}

bool writeWindowData(const QelDataPathContext& ctx, std::string* error) {
  return qeltexttable::writeTable(ctx, "sys_popup_msg.tb2", popupTable(), error) &&
         qeltexttable::writeTable(ctx, "txt_item_get.tb2", itemTable(), error) &&
         qeltexttable::writeTable(ctx, kDemoTalkTable, demoTalkTable(), error) &&
         put(ctx, "osb", "Popup.osb", w::writePackage(popupPackage()), error) &&
         put(ctx, "osb", "Cursor.osb", w::writePackage(cursorPackage()), error) &&
         put(ctx, "osb", "Window.osb", w::writePackage(windowPackage()), error) &&
         writeFaces(ctx, error) && put(ctx, "osb", "Fade.osb", w::writePackage(fadePackage()), error);
}

}  // namespace qeldemo
