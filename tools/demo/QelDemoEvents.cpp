/*
 * Draws the event scenes' pictures from texel functions, builds the talk tables from lines held in
 * the code, and computes the opening tune as samples. A picture starts as one texture on one cell,
 * then gains the tracks or palette fades that show and hide it. writeEventData writes the pictures
 * first and then the three tables, stopping at the first failure. eventJapaneseTexts builds the
 * same three tables again to collect their Japanese column, so both functions have to name the
 * same tables. The tune is only returned here; the front end's code puts it in the common sound
 * group.
 */
#include "tools/demo/QelDemoEvents.h"

#include <cmath>
#include <cstdio>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoContent.h"
#include "tools/demo/QelDemoReceiverTalks.h"
#include "tools/demo/QelDemoWindows.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

constexpr double kPi = 3.14159265358979323846;
// Pictures are drawn at a quarter of the screen and stretched over it.
constexpr uint32_t kPictureW = 104, kPictureH = 60;
constexpr float kScreenW = 416.0f, kScreenH = 240.0f;

// A key track from `from` to `to` over the length, held a frame after it
// (a track plays up to its last key but one).
w::KeyTrack ramp(uint32_t slot, float from, float to, float length) {
  // The key at length + 1 repeats the end value, so the last real key is still played. For
  // ramp(slot, 0, 1, 20) the keys lie at 0, 20 and 21: the value passes 0.5 at frame 10 and stays
  // at 1 from frame 20.
  return {slot, {{0, w::kLinear, from}, {length, w::kStep, to}, {length + 1, w::kStep, to}}};
}

// Builds the node from the still picture and adds the moving tracks to it. Both kinds must end on
// the same frame, length + 1, so a caller passes the same length here as to ramp and to the track
// itself.
w::Node shown(std::vector<w::KeyTrack> extra, float length) {
  w::Node n = still("picture", 0);
  // Runs before the extra tracks are added, because it moves each key after frame 0 to length + 1.
  // Done afterwards, it would also push a ramp's key at length onto its holding key, and the ramp
  // would lose its end point.
  for (w::KeyTrack& k : n.tracks)
    for (w::Key& key : k.keys)
      if (key.time > 0) key.time = length + 1;
  // The list was taken by value, so its tracks can be moved out without touching the caller's.
  for (w::KeyTrack& k : extra) n.tracks.push_back(std::move(k));
  return n;
}

// One scene of the opening: a sky over a horizon, a world of its colour
// hanging in it, stars where the sky is dark.
struct Scene {
  // Colours are written as 0xAARRGGBB.
  uint32_t skyTop, skyLow, world;
  // The world's centre and radius are in texels of the 104 by 60 picture, and the centre may lie
  // below its edge so that only the top of the disc shows. The horizon is a fraction of the
  // height: 0.75 puts ground below row 45, while 1.1 gives 66, past the last row, so there is no
  // ground.
  float worldX, worldY, worldR, horizon;
};
// Demo01 to Demo07 under narrations 1 to 5, 7 and 8 (the sixth has no
// picture), Demo08 under the last, Demo09 alone at the end.
const Scene kScenes[9] = {
    {0xFF02040Cu, 0xFF101838u, 0xFFE0C060u, 52, 30, 10, 1.1f},   // the tired star
    {0xFF040818u, 0xFF203060u, 0xFF60A0E0u, 30, 24, 8, 1.1f},    // the gates' light
    {0xFF080408u, 0xFF281830u, 0xFF503848u, 70, 22, 9, 1.1f},    // the gates go dark
    {0xFF100404u, 0xFF401010u, 0xFF802020u, 52, 60, 30, 0.8f},   // under the first world
    {0xFF101010u, 0xFF404048u, 0xFF7090C0u, 52, 36, 12, 0.75f},  // the machine
    {0xFF183048u, 0xFF60A0C0u, 0xFF3C8C50u, 52, 70, 36, 0.7f},   // the roads below the clouds
    {0xFF201008u, 0xFF805020u, 0xFFFFA030u, 52, 40, 6, 0.75f},   // the engines catch
    {0xFF081830u, 0xFF3070A0u, 0xFF3C8C50u, 52, 90, 50, 1.1f},   // the descent
    {0xFF000004u, 0xFF081020u, 0xFF28507Cu, 52, 80, 44, 1.1f},   // the first world waits
};

// Returns the function that colours one texel. It holds its own copy of the scene, so it does not
// depend on how long the caller's lasts. The order of the tests sets what covers what: the world
// hides the ground, and the ground hides sky and stars.
Texel sceneTexel(const Scene& s) {
  return [s](uint32_t x, uint32_t y) -> uint32_t {
    const double dx = double(x) - s.worldX, dy = double(y) - s.worldY;
    if (std::sqrt(dx * dx + dy * dy) < s.worldR) return s.world;
    if (double(y) > s.horizon * kPictureH) return 0xFF101008u;
    // Runs from 0 on the top row to 255 on the last; dividing by the height less one is what makes
    // row 59 reach 255 exactly. Row 30 gives 129.
    const uint32_t t = y * 255 / (kPictureH - 1);
    uint32_t c = 0xFF000000u;
    // Blends each colour channel by itself, with alpha already set to opaque. In the first scene
    // at t = 129 the lowest channel goes from 0x0C towards 0x38 as (12 * 126 + 56 * 129) / 255 =
    // 34.
    for (int shift : {0, 8, 16}) {
      const uint32_t a = (s.skyTop >> shift) & 0xFF, b = (s.skyLow >> shift) & 0xFF;
      c |= ((a * (255 - t) + b * t) / 255) << shift;
    }
    // Scatters stars by a fixed hash of the position, about one texel in 101, so each run draws
    // the same sky. The test is on the row and not on the colour: t stays below 120 up to row 27.
    if (t < 120 && ((x * 7919u + y * 104729u) ^ (x * y * 31u)) % 101 == 0) return 0xFFFFFFF0u;
    return c;
  };
}

// Leaves the package without tracks; the callers add them. The cell has the size of the screen,
// which stretches the picture four times each way.
w::Package scenePackage(const Scene& s) {
  w::Package p;
  p.textures.push_back(texture(kPictureW, kPictureH, sceneTexel(s)));
  p.cells.push_back(w::quadCell(kScreenW, kScreenH));
  return p;
}

// Demo01 to Demo07: "open" fades the picture in, "close" out; Demo07 also
// warms ("change01") and burns bright ("change02").
w::Package openingPicture(int index) {
  // The index counts from 0, so Demo07 is index 6 here and in the scene list.
  w::Package p = scenePackage(kScenes[index]);
  const float f = kOpeningPictureFrames;
  p.tracks.push_back({"open", f, {shown({ramp(w::kModA, 0, 1, f)}, f)}});
  p.tracks.push_back({"close", f, {shown({ramp(w::kModA, 1, 0, f)}, f)}});
  if (index == 6) {
    p.tracks.push_back({"change01", 30, {shown({ramp(w::kModB, 1, 0.5f, 30)}, 30)}});
    // The first ramp goes from 0.5 to 0.5 to hold blue where "change01" left it while red is added
    // on top. Without it this track would not carry on from the colour the one before it ended
    // with.
    p.tracks.push_back({"change02", 30, {shown({ramp(w::kModB, 0.5f, 0.5f, 30), ramp(w::kAddR, 0, 0.3f, 30)}, 30)}});
  }
  return p;
}

// Demo08 and Demo09: a track of their own name, and their palette's fades.
w::Package namedPicture(int index, const char* name, const char* palette) {
  // The track itself only holds the picture still for 60 frames. Showing and hiding come from the
  // palette's fades, which take the same number of frames as the opening's "open" and "close".
  w::Package p = scenePackage(kScenes[index]);
  p.tracks.push_back({name, 60, {shown({}, 60)}});
  paletteFades(p, {palette}, uint16_t(kOpeningPictureFrames));
  return p;
}

// Who calls: a round face of the colour on a framed card, with a track of
// the package's name and its palette's fades.
w::Package callerPicture(const char* name, const char* palette, uint32_t skin, uint32_t back) {
  // The card is drawn at 96 by 72 and shown at twice that size, 192 by 144.
  constexpr uint32_t kW = 96, kH = 72;
  w::Package p;
  p.textures.push_back(texture(kW, kH, [=](uint32_t x, uint32_t y) -> uint32_t {
    // The frame is three texels wide: columns 0 to 2 and 93 to 95, and the same at top and bottom.
    // It is tested first, so nothing else is drawn over it.
    if (x < 3 || y < 3 || x + 3 >= kW || y + 3 >= kH) return 0xFFE0E8F0u;
    const double dx = double(x) - kW / 2.0, dy = double(y) - kH / 2.0;
    const double r = std::sqrt(dx * dx + dy * dy);
    // Taking the absolute value of dx mirrors one eye into two. Each is 3 by 3 texels, at columns
    // 39 to 41 and 55 to 57 and rows 31 to 33.
    if (r < 22) return std::abs(std::abs(dx) - 8) < 2 && std::abs(dy + 4) < 2 ? 0xFF202020u : skin;
    return (y / 4) % 2 ? back : (back & 0xFFFCFCFCu) >> 1 | 0xFF000000u;
  }));
  p.cells.push_back(w::quadCell(float(kW) * 2, float(kH) * 2));
  p.tracks.push_back({name, 60, {shown({}, 60)}});
  paletteFades(p, {palette}, uint16_t(kOpeningPictureFrames));
  return p;
}

// Gives each narration a label of its own with a single page, "OP-01-1" to "OP-01-9". The labels
// are numbered from the order of the lines, so putting a line in between renames those after it.
qeltexttable::Source openingTable() {
  static const Bilingual kLines[9] = {
      {"七つの世界が、\n疲れたひとつの星を巡っている。", "Seven worlds circle a single, tired star."},
      {"長いあいだ、そのゲートは星の光を\n世界から世界へと運んできた。",
       "For an age their gates carried its light\nfrom world to world."},
      {"やがてゲートは、ひとつ、またひとつと\n光を失った。", "Then the gates went dark, one after another."},
      {"最初の世界の地下で、何かが\n光を飲み始めていたのだ。",
       "Something under the first world\nhad begun to drink the light."},
      {"最後の守り手たちは、それを追って\n降りていく機械を造った。",
       "The last keepers built a machine\nto go down after it."},
      {"そのパイロットが選ばれたのは、\n最後のゲートが沈黙した夜だった。",
       "Its pilot was chosen on the night\nthe final gate fell silent."},
      {"雲の下では、古い道が今も待っている。", "Below the clouds, the old roads still wait."},
      {"タンクが目覚め、エンジンがうなる。", "The tank wakes. The engines catch."},
      {"降下が始まる。", "The descent begins."},
  };
  std::vector<std::pair<std::string, std::vector<Bilingual>>> labels;
  for (int i = 0; i < 9; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, "OP-01-%d", i + 1);
    labels.push_back({label, {kLines[i]}});
  }
  return bilingualTable(labels);
}

// These tags name the face shown with a page and must stand at the very start of its text.
constexpr const char kMain[] = "<MAIN><TFACE/FACE_DORRAN_00>";
constexpr const char kSub[] = "<SUB><TFACE/FACE_LISME_00>";

// A page of the speaker's, in Japanese and in English.
Bilingual said(const char* who, const char* ja, const char* en) {
  // The tag goes before both languages, so the speaker cannot differ between the two columns.
  return {std::string(who) + ja, std::string(who) + en};
}

// A label with several pages keeps them in speaking order, and the speaker may change from page to
// page, as in "A-01". The quicksand talk is instead split over four labels of one page each.
qeltexttable::Source areaATable() {
  return bilingualTable({
      {"A-01",
       {said(kMain, "着いた。地面はしっかりしている。", "We are down. The ground holds."),
        said(kSub, "ゲートの信号は東から来ている。\n進んで。", "The gate's signal comes from the east.\nKeep moving.")}},
      {"A-02", {said(kSub, "前に岩がある。この低さの段なら\nタンクで登れる。", "Rock ahead. The tank can climb\na step that low.")}},
      {"A-03-1", {said(kMain, "砂の下で何かが動いている。", "Something is moving under the sand.")}},
      {"A-03-2", {said(kSub, "近づかないで。重いものは\n何でも飲み込むの。", "Stay off it. It swallows anything heavy.")}},
      {"A-03-3", {said(kMain, "その先のスイッチは？", "And the switch past it?")}},
      {"A-03-4", {said(kSub, "跳んで。砂の上で止まらないで。", "Jump. Do not stop on the sand.")}},
      {"A-04", {said(kSub, "この岩棚は造られたものね。\n誰かがここに住んでいた。", "This ledge was built. Someone lived here.")}},
      {"A-05", {said(kMain, "この下の空気は鉄の味がする。", "The air tastes of iron down here.")}},
      {"A-06",
       {said(kSub, "あれよ。\n光を飲んでいるもの！", "There it is.\nThe thing that drinks the light!"),
        said(kMain, "なら取り戻すまでだ。", "Then we take it back.")}},
      {"A-07", {said(kMain, "終わった。最初のゲートが目覚める。", "It is over. The first gate is waking.")}},
      {"A-08-1", {said(kSub, "守り手たちがタンクの部品を\n残していったわ。", "The keepers left a part for the tank.")}},
      {"A-08-2", {said(kMain, "取り付けた。これでタンクは\nもっと高く届く。", "Fitted. The tank can reach higher now.")}},
      {"A-09",
       {said(kSub, "軌道に戻ったわ。灯ったゲートは一つ、\n残りは六つ。", "We are back in orbit. One gate lit,\nsix to go."),
        said(kMain, "世界を選んでくれ。飛ぶぞ。", "Pick a world. We fly.")}},
      {"A-10", {said(kSub, "あの世界は封じられている。\nまだ降りられない。", "That world is sealed.\nWe cannot land there yet.")}},
      {"A-11", {said(kSub, "最初のゲートが開いた。\nその光が次の世界に届いている。", "The first gate is open.\nIts light reaches the next world.")}},
      {"RCV-A-01", {said(kSub, "ゲートは着陸地点の東よ。\n地面に沿って進んで。", "The gate lies east of the landing.\nFollow the ground.")}},
      {"RCV-A-02", {said(kSub, "スイッチがゲートを開くの。\n探してみて。", "The switches open the gates. Look for them.")}},
  });
}

// Joins the common talks below with the hint lines that receiverHintLines supplies, so both end up
// in one table.
qeltexttable::Source receiverTable() {
  return bilingualTable(withLines({
      {"RCV_COMMON01", {said(kSub, "受信機の確認。よく聞こえるわ。", "Receiver check. I hear you clearly.")}},
      {"RCV_COMMON02",
       {said(kSub, "休めるときに休んで。\n世界は少しなら待ってくれる。", "Rest when you can.\nThe worlds will wait a moment.")}},
      {"RCV_COMMON03",
       {said(kSub, "忘れないで。タンクを浮かせているのは\n勇気だけよ。", "Remember: the tank floats\non nothing but courage.")}},
      {"RCV_COMMON04", {said(kSub, "ここには何もないわ。進んで。", "Nothing new here. Keep going.")}},
  }, receiverHintLines()));
}

}  // namespace

std::vector<std::string> eventJapaneseTexts() {
  std::vector<std::string> out;
  // A table that is written but not listed here would leave its characters out of the returned
  // texts.
  for (const qeltexttable::Source& t : {openingTable(), areaATable(), receiverTable()}) appendJapanese(t, out);
  return out;
}

std::vector<int16_t> openingMusic() {
  const double notes[8] = {220.0, 146.8, 196.0, 130.8, 174.6, 116.5, 164.8, 110.0};
  // Two seconds of samples a note, so eight notes fill the 16 seconds.
  const size_t per = kSampleRate * 2;
  std::vector<int16_t> pcm(per * 8);
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double local = double(i % per) / per;
    // Each note swells over its first quarter and fades over its last, half a second each. The
    // level is near zero wherever the pitch changes and where the loop closes, which keeps those
    // joins from clicking.
    const double env = std::min(1.0, local * 4) * std::min(1.0, (1 - local) * 4);
    const double hz = notes[i / per];
    // Adds a fifth above the note, 1.5 times its frequency, at 0.4 of its strength. The sum stays
    // within 4000 * 1.4 = 5600, well inside 16 bits.
    pcm[i] = int16_t(4000 * env * (std::sin(2 * kPi * hz * t) + 0.4 * std::sin(2 * kPi * hz * 1.5 * t)));
  }
  return pcm;
}

// A failure ends the writing at once with the failing call's message in error; files written
// before it are left in place.
bool writeEventData(const QelDataPathContext& ctx, std::string* error) {
  for (int i = 0; i < 7; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Demo%02d.osb", i + 1);
    if (!put(ctx, "osb", name, w::writePackage(openingPicture(i)), error)) return false;
  }
  // The two callers share one face colour and differ in the card behind them.
  return put(ctx, "osb", "Demo08.osb", w::writePackage(namedPicture(7, "Demo08", "Demo08.osp")), error) &&
         put(ctx, "osb", "Demo09.osb", w::writePackage(namedPicture(8, "Demo09", "Demo09.osp")), error) &&
         put(ctx, "osb", "Demo10.osb",
             w::writePackage(callerPicture("Demo10", "Demo10.osp", 0xFFF8D8C0u, 0xFF304060u)), error) &&
         put(ctx, "osb", "Demo16.osb",
             w::writePackage(callerPicture("Demo16", "Demo16.osp", 0xFFF8D8C0u, 0xFF506030u)), error) &&
         qeltexttable::writeTable(ctx, "demo_op.tb2", openingTable(), error) &&
         qeltexttable::writeTable(ctx, "demo_area_a.tb2", areaATable(), error) &&
         qeltexttable::writeTable(ctx, "demo_receiver.tb2", receiverTable(), error);
}

}  // namespace qeldemo
