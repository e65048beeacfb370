/*
 * Builds the demo data for the last part of the story from constants: four talk tables, thirteen
 * pictures and a small two-screen map. The talks come from one list of tables, which the label
 * query, the font's text query and the writer walk in turn, so the three agree on what exists. A
 * picture is a function from a pixel to a colour, sampled into one small texture and shown on a
 * cell the size of the screen. The writer takes talks, pictures, the arrival picture and the map
 * in that order and stops at the first failure, with no undoing of files already written.
 */
#include "tools/demo/QelDemoStoryEnd.h"

#include <cmath>
#include <utility>
#include <vector>

#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoEvents.h"
#include "tools/demo/QelDemoReceiverTalks.h"
#include "tools/demo/QelDemoWindows.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

using Lines = std::vector<std::pair<std::string, std::vector<Bilingual>>>;

// The tags stand in front of a page's text and choose its window and face. They are put before the
// Japanese and the English text alike, so a page looks the same in either language.
constexpr const char kMain[] = "<MAIN><TFACE/FACE_DORRAN_00>";
constexpr const char kSub[] = "<SUB><TFACE/FACE_LISME_00>";

// A page of the speaker's, in Japanese and in English.
Bilingual spoken(const char* who, const char* ja, const char* en) { return {std::string(who) + ja, std::string(who) + en}; }
// The speaker is fixed by the helper's prefix, so the tables below carry no tags and a changed
// face is one edit at the constant.
Bilingual me(const char* ja, const char* en) { return spoken(kMain, ja, en); }
Bilingual her(const char* ja, const char* en) { return spoken(kSub, ja, en); }
// Who is neither of the two speaks in the lower window without a face.
Bilingual other(const char* ja, const char* en) { return spoken("<SUB>", ja, en); }

// An entry is a label with its pages in reading order: G-05 has three, passing from her to him and
// back to her. storyEndTalkLabels reports these labels as spelled here, so a rename shows up there
// too.
Lines areaG() {
  return {
      {"G-01", {other("ソリム：またお前か。今度は\n手加減しないぞ。", "Sorrim: You again. This time\nI will not hold back."), me("こっちもだ。", "Neither will I.")}},
      {"G-02-1", {other("ソリム：二度も負けるとは…\nその戦い方、誰に教わった？", "Sorrim: Beaten twice...\nWho taught you to fight like that?"), me("誰にも。進み続けているだけだ。", "Nobody. I just keep going.")}},
      {"G-02-2", {her("何か置いていったわ。\n最後のゲートの地図よ。", "He left something behind.\nA map of the last gate.")}},
      {"G-03-1", {other("カステル：小さなタンクが\n七番目の世界まで来たのね。", "Castell: So the little tank made it\nall the way to the seventh world.")}},
      {"G-03-2", {me("どいてくれ、カステル。", "Step aside, Castell."), other("カステル：どかせてみなさい。", "Castell: Make me.")}},
      {"G-04-1", {other("カステル：もういいわ。あなたの勝ち。\n光を追いかけなさい。", "Castell: Enough. You win.\nThe light is yours to chase.")}},
      {"G-04-2", {her("行ってしまったわ。でも扉は開けていった。", "She is gone. But she left the door open.")}},
      {"G-05", {her("床が息をしている。\n最後の守護者がこの下で眠っているわ！", "The floor is breathing.\nThe last guardian sleeps under it!"), me("なら起こしてやろう。", "Then we wake it."),
                 her("弾は床の下まで届かない。\n高い所から落ちて、踏みつけて！", "Shots will not reach it down there.\nDrop onto it from up high!")}},
      {"G-06-1", {her("終わったわ。七番目のゲートも\n灯った。全部そろったわ。", "It is over. The seventh gate\nis lit again, all of them are.")}},
      {"G-06-2", {me("ならなぜ星はまだこんなに暗い？", "Then why is the star still so dim?"), her("何かが足りない。\nまだ見つけていない何かが。", "Something is missing.\nSomething we never found.")}},
  };
}

// Speakers without a face have their name written into the text itself, in both languages, because
// the window gives the player no other sign of who talks.
Lines omega() {
  return {
      {"OMEGA-01-1", {me("ここはどこだ？　地面が冷たい。", "Where are we? The ground is cold.")}},
      {"OMEGA-01-2", {her("七番目の世界の下よ。\n光はここへ流れていくの。", "Under the seventh world.\nThis is where the light goes.")}},
      {"OMEGA-01-3", {me("タンクは…タンクを探さないと。", "The tank... I have to find the tank.")}},
      {"OMEGA-01-4", {her("まず立って。ゆっくりね。", "Stand up first. Slowly.")}},
      {"OMEGA-02", {her("ここの道はあらゆる方向に延びているわ。\n壁から離れないで。", "The ways down here run in every direction.\nStay close to the walls.")}},
      {"OMEGA-03", {me("古いゲートの守護者がもう一体。\n下への道を守っていたんだ。", "Another guardian of the old gates.\nIt was guarding the way down.")}},
      {"OMEGA-04-1", {other("ソリム：待っていると言っただろう。", "Sorrim: I told you I would be waiting.")}},
      {"OMEGA-04-2", {her("タンクへ。今すぐ！", "Get to the tank. Now!")}},
      {"OMEGA-04-3", {other("オメル：その子たちに構わないで、ソリム。", "Omelle: Leave them alone, Sorrim.")}},
      {"OMEGA-04-4", {other("ソリム：お前が？　ここに？", "Sorrim: You? Here?")}},
      {"OMEGA-04-5", {other("オメル：帰りなさい。\nこれはあなたの戦いではない。", "Omelle: Go home. This fight is not yours.")}},
      {"OMEGA-04-6", {me("行ったか。あなたは誰だ？", "He is gone. Who are you?")}},
      {"OMEGA-04-7", {other("オメル：守り手よ。\n目覚めている最後の一人。", "Omelle: A keeper. The last one awake.")}},
      {"OMEGA-04-8", {other("オメル：あなたの機械が待っているわ。\n乗りなさい。", "Omelle: Your machine is waiting.\nGet in.")}},
      {"OMEGA-04-9", {me("まだ動く。ありがとう。", "It still runs. Thank you.")}},
      {"OMEGA-05-1", {other("ホブ：おや！　こんな底までお客さんとは。", "Hobb: Oh! Visitors, all the way down here.")}},
      {"OMEGA-05-2", {other("ホブ：わしは一番深い部屋の門番じゃ。", "Hobb: I keep the gate to the deepest room.")}},
      {"OMEGA-05-3", {other("ホブ：七つを灯した者にだけ開くのじゃ。", "Hobb: It opens for those who lit the seven.")}},
      {"OMEGA-05-4", {other("ホブ：さあ行け。もう開いておる。", "Hobb: Go on. It is open now.")}},
      {"OMEGA-06-1", {her("あれよ。光を飲んでいるもの。", "That is it. The thing that drinks the light.")}},
      {"OMEGA-06-2", {me("全部ここで終わらせる。", "All of it ends here.")}},
      {"OMEGA-07-1", {her("聞こえる？　何かが目覚めようとしている。", "Do you hear that? Something is waking.")}},
      {"OMEGA-07-2", {me("備えろ。", "Get ready.")}},
      {"OMEGA-08-1", {me("まだ立っている！", "It is still standing!")}},
      {"OMEGA-08-2", {her("タンクから光を奪っているわ！", "It is taking the light from the tank!")}},
      {"OMEGA-08-3", {me("動けない…", "I cannot move...")}},
      {"OMEGA-08-4", {other("オメル：なら私の光を使って。", "Omelle: Then take mine.")}},
      {"OMEGA-08-5", {her("みんながついているわ。\n全力でいって！", "Everyone is with you.\nGive it everything!")}},
      {"OMEGA-08-7", {me("砕けた…そして破片から\n何かが出てくる。", "It broke... and something is\ncoming out of the pieces.")}},
      {"OMEGA-08-8", {her("あれが本当の姿。どちらにせよ、\nこれで終わりよ。", "Its true shape. This is the end of it,\none way or the other.")}},
  };
}

// The last two pages go through other() with no name in the text, which turns them into narration:
// lower window, no face, no speaker.
Lines badEnding() {
  return {
      {"BAD-01", {me("七つのゲートが灯った。\nやったぞ。", "The seven gates are lit.\nWe did it.")}},
      {"BAD-02", {other("ホブ：そうかのう？\n星はまだ消えかけておる。", "Hobb: Did you? The star is still fading.")}},
      {"BAD-03", {her("光は世界に戻ってくる…\nでも、全部じゃない。", "The light comes back to the worlds...\nbut not all of it.")}},
      {"BAD-04", {me("なら残りはどこへ行くんだ？", "Then where does the rest go?")}},
      {"BAD-05", {other("はるか下で、何かが飲み続けている。", "Far below, something keeps drinking.")}},
      {"BAD-06", {other("世界は救われた、今のところは。\n下への道はまだ待っている。", "The worlds are saved, for now.\nThe way down is still waiting.")}},
  };
}

Lines trueEnding() {
  return {
      {"TRUE-01-1", {her("聞いて。星がまた歌っている。", "Listen. The star is singing again.")}},
      {"TRUE-01-2", {me("七つの世界すべてが光の中に。\n昔のように。", "All seven worlds in its light.\nThe way it used to be.")}},
      {"TRUE-02-1", {other("オメル：守り手たちはもう眠れるわ。\nありがとう、パイロット。", "Omelle: The keepers can sleep now.\nThank you, pilot.")}},
      {"TRUE-02-2", {me("なら帰ろう。", "Then let us go home.")}},
  };
}

// A quarter-screen picture stretched over the screen: a sky from top to
// low colour, a disc of its own colour, a dark ground.
Texel world(uint32_t top, uint32_t low, uint32_t disc, double cx, double cy, double r) {
  // The colours and the circle are captured by value because the function outlives this call: it
  // is stored in a Picture and sampled later.
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    // Must equal the height used in picture(), because the ground's edge and the sky's blend are
    // both measured against it.
    constexpr uint32_t kH = 60;
    const double dx = double(x) - cx, dy = double(y) - cy;
    // Tested before the ground, so a low disc covers it. With centre 52, 80 and radius 44 the
    // centre lies below the picture and a dome shows instead, starting at row 37 and spanning
    // columns 14 to 90 in the bottom row.
    if (std::sqrt(dx * dx + dy * dy) < r) return disc;
    // The edge is 60 * 4 / 5 = 48, so rows 49 to 59 are ground.
    if (y > kH * 4 / 5) return 0xFF100C08u;
    // Runs from 0 in the top row to 207 in row 48, the last above the ground, so the sky stops
    // short of the full low colour.
    const uint32_t t = y * 255 / (kH - 1);
    uint32_t c = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
      const uint32_t a = (top >> shift) & 0xFF, b = (low >> shift) & 0xFF;
      // The three colour bytes are blended one by one and the alpha stays opaque. For Demo27 in
      // row 48 the lowest byte mixes 4 and 48 into (4 * 48 + 48 * 207) / 255 = 39.
      c |= ((a * (255 - t) + b * t) / 255) << shift;
    }
    return c;
  };
}

// A figure standing in the picture: a head over a cloak of the colour.
Texel figure(uint32_t cloak, uint32_t back) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    // The head's centre, fixed for the 104 by 60 picture: the middle column and a third of the way
    // down.
    const double dx = double(x) - 52.0, dy = double(y) - 20.0;
    if (std::sqrt(dx * dx + dy * dy) < 7) return 0xFFF0D8C0u;
    // The cloak widens downwards from under the head: in row 28 the half-width limit is 4.4, which
    // gives 9 pixels, and in row 57 it is 16, which gives 31.
    if (y > 27 && y < 58 && std::abs(dx) < 4 + (double(y) - 27) / 2.5) return cloak;
    return (y / 3) % 2 ? back : (back & 0xFFFCFCFCu) >> 1 | 0xFF000000u;
  };
}

struct Picture {
  const char* file;
  // Becomes the name of the package's track; the node inside is called "picture" in every package.
  // It need not match the file: Demo31.osb holds "dorran" and Demo36.osb holds "Demo11".
  const char* node;
  const char* palette;  // null: none
  Texel texel;
};

// Samples the texel into a 104 by 60 texture and stretches it four times each way onto a 416 by
// 240 cell, which keeps the data small. The node shows cell 0, the one cell pushed here.
w::Package picture(const Picture& p) {
  constexpr uint32_t kW = 104, kH = 60;
  w::Package pk;
  pk.textures.push_back(texture(kW, kH, p.texel));
  pk.cells.push_back(w::quadCell(416.0f, 240.0f));
  w::Node n = still("picture", 0);
  // The track lasts 60 frames, so the keys after time 0 move to 61, one past its end, and the
  // picture holds for the whole track.
  for (w::KeyTrack& k : n.tracks)
    for (w::Key& key : k.keys)
      if (key.time > 0) key.time = 61;
  pk.tracks.push_back({p.node, 60, {n}});
  if (p.palette) paletteFades(pk, {p.palette}, uint16_t(kOpeningPictureFrames));
  return pk;
}

// The ending-demo map: two screens of a dark hall with a floor, where the
// bad ending's camera moves between the second heroine and Hobb.
constexpr uint32_t kTilesX = 26, kTilesY = 15, kScreens = 2;
// Height of the floor above the map's bottom edge, in pixels. Keep it a multiple of 16: the tile
// rows are found by whole division, while the markers use the value as it is.
constexpr float kFloorTop = 32.0f;

qelscroll::Map endingMap() {
  qelscroll::Map m;
  m.screenWidth = kTilesX;
  m.screenHeight = kTilesY;
  // Tile 0 is empty and tile 1 is the floor. The floor tile has three lighter rows on top and dark
  // specks below, where x + 3y divides by 5: in row 3 these are columns 1, 6 and 11.
  tileStrip(m, 2, [](uint32_t tile, uint32_t x, uint32_t y) -> uint32_t {
    if (tile == 0) return 0u;
    return y < 3 ? 0xFF404860u : ((x + y * 3) % 5 == 0 ? 0xFF181820u : 0xFF282C38u);
  });
  m.codes = {0, 16};
  qelscroll::Layer l;
  l.across = uint8_t(kScreens);
  l.down = 1;
  for (uint32_t across = 0; across < kScreens; ++across) {
    std::vector<uint16_t> screen(size_t{kTilesX} * kTilesY, 0);
    // Rows count from the top, so the floor fills rows 15 - 32 / 16 = 13 and 14 across the full
    // width.
    for (uint32_t x = 0; x < kTilesX; ++x)
      for (uint32_t k = kTilesY - uint32_t(kFloorTop) / 16; k < kTilesY; ++k) screen[size_t{k} * kTilesX + x] = 1;
    // The index is taken before the screen is pushed, so it names the screen added on the next
    // line: 0, then 1.
    l.screens.push_back(uint16_t(m.screens.size()));
    m.screens.push_back(screen);
  }
  m.layers.push_back(l);
  m.screensAcross = uint8_t(kScreens);
  m.screensDown = 1;
  return m;
}

bool writeEndingMap(const QelDataPathContext& ctx, std::string* error) {
  // Both kinds are looked up before anything is written, so a missing one leaves neither file
  // behind.
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  const qeldatatool::Kind* scb = qeldatatool::findKind("scb");
  if (!stb || !scb) {
    if (error) *error = "the data tool lacks the set or scroll kind";
    return false;
  }
  std::vector<qelsetdata::Set> sets;
  for (const char* name : {"Layer1", "Layer2", "Layer3", "Layer4"}) sets.push_back({name, {}, {}});
  // The x values are the middles of the two screens: 416 / 2 = 208 and 416 + 208 = 624. The
  // heights follow kFloorTop, so the figures move with the floor.
  const std::vector<qelsetdata::Marker> markers = {{"Start0", 208.0f, kFloorTop + 8.0f, 1},
                                                   {"NPC_LISME", 208.0f, kFloorTop + 8.0f, 1},
                                                   {"NPC_HOBB", 624.0f, kFloorTop + 8.0f, 0}};
  // The set data carries the scroll file's name, which must stay the same as the name that file is
  // written under below. If the first write fails, the second is not tried.
  return qeldatatool::writeDataFile(ctx, "set_demo_ed_bad.stb", stb->mode,
                                    qelsetdata::writeSetData(sets, markers, "Area_Omega_Side.scb"), stb->flags,
                                    stb->key, error) &&
         qeldatatool::writeDataFile(ctx, "Area_Omega_Side.scb", scb->mode, qelscroll::writeMap(endingMap()),
                                    scb->flags, scb->key, error);
}

// The one list of talk files. The two area tables are joined with the receiver's lines here, while
// the endings go out as they stand; a table added here reaches the labels, the font texts and the
// written data together.
std::vector<std::pair<const char*, Lines>> talkTables() {
  return {{"demo_area_g.tb2", withLines(areaG(), areaGReceiverLines())},
          {"demo_area_omega.tb2", withLines(omega(), omegaReceiverLines())},
          {"demo_end_bad.tb2", badEnding()},
          {"demo_end_true.tb2", trueEnding()}};
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::string>>> storyEndTalkLabels() {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (const auto& [file, lines] : talkTables()) {
    out.push_back({file, {}});
    for (const auto& line : lines) out.back().second.push_back(line.first);
  }
  return out;
}

std::vector<std::string> storyEndJapaneseTexts() {
  std::vector<std::string> out;
  // Goes through the same bilingualTable as the writer, so the characters are gathered from the
  // very pages that are written.
  for (const auto& [file, lines] : talkTables()) appendJapanese(bilingualTable(lines), out);
  return out;
}

bool writeStoryEndData(const QelDataPathContext& ctx, std::string* error) {
  for (const auto& [file, lines] : talkTables())
    if (!qeltexttable::writeTable(ctx, file, bilingualTable(lines), error)) return false;
  const Picture pictures[] = {
      {"Demo21.osb", "Demo21", "Demo21.osp", figure(0xFF802030u, 0xFF301018u)},
      {"Demo26.osb", "Demo26", "Demo26.osp", world(0xFF000000u, 0xFF200818u, 0xFF601040u, 52, 34, 20)},
      {"Demo27.osb", "Demo27", "Demo27.osp", world(0xFF000004u, 0xFF101830u, 0xFF806040u, 52, 40, 6)},
      {"Demo28.osb", "Demo28", "Demo28.osp", figure(0xFFE0E0F0u, 0xFF203050u)},
      {"Demo29.osb", "Demo29", "Demo29.osp", figure(0xFF3060C0u, 0xFF102040u)},
      {"Demo30.osb", "Demo30", "Demo30.osp", world(0xFF200000u, 0xFF601010u, 0xFF300818u, 52, 30, 24)},
      {"Demo31.osb", "dorran", nullptr, figure(0xFFC04020u, 0xFF402010u)},
      {"Demo32.osb", "Demo32", "Demo32.osp", world(0xFFFFFFFFu, 0xFFF0E0C0u, 0xFFFFF0A0u, 52, 30, 26)},
      {"Demo33.osb", "Demo33", "Demo33.osp", world(0xFF305080u, 0xFF80C0F0u, 0xFFFFE080u, 52, 22, 12)},
      {"Demo34.osb", "Demo34", "Demo34.osp", world(0xFF203060u, 0xFF60A0D0u, 0xFF3C8C50u, 52, 80, 44)},
      {"Demo36.osb", "Demo11", "Demo36.osp", world(0xFF081028u, 0xFF304870u, 0xFFB0C8FFu, 30, 18, 8)},
      {"Demo_Omelle.osb", "Omelle", nullptr, figure(0xFFE0E0F0u, 0xFF000000u)},
  };
  // The address of each picture's texel is its own, so a package is built, written and dropped
  // before the next one starts.
  for (const Picture& p : pictures)
    if (!put(ctx, "osb", p.file, w::writePackage(picture(p)), error)) return false;
  // The final area's arrival picture: the gate world seen on arriving, shown
  // by its "open" track and put away by its "close" one.
  w::Package arrival = picture({"Demo04.osb", "open", nullptr, world(0xFF000008u, 0xFF302050u, 0xFFA080E0u, 52, 26, 14)});
  // The copy shares the node and the length of "open" and differs in its name alone. Pushing a
  // vector's own element is allowed, even when the vector has to grow.
  arrival.tracks.push_back(arrival.tracks.front());
  arrival.tracks.back().name = "close";
  if (!put(ctx, "osb", "Demo04.osb", w::writePackage(arrival), error)) return false;
  return writeEndingMap(ctx, error);
}

}  // namespace qeldemo
