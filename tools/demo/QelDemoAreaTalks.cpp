#include "tools/demo/QelDemoAreaTalks.h"

#include <cmath>
#include <utility>
#include <vector>

#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoWindows.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;

using Lines = std::vector<std::pair<std::string, std::vector<Bilingual>>>;

constexpr const char kMain[] = "<MAIN><TFACE/FACE_DORRAN_00>";
constexpr const char kSub[] = "<SUB><TFACE/FACE_LISME_00>";

// A page of the speaker's, in Japanese and in English.
Bilingual spoken(const char* who, const char* ja, const char* en) { return {std::string(who) + ja, std::string(who) + en}; }
Bilingual me(const char* ja, const char* en) { return spoken(kMain, ja, en); }
Bilingual base(const char* ja, const char* en) { return spoken(kSub, ja, en); }
// A speaker without a face, named in the line.
Bilingual other(const char* ja, const char* en) { return spoken("<SUB>", ja, en); }

Lines areaB() {
  return {
      {"B-01", {me("下は緑だ。水もある。", "Green below us. Water, too."), base("第二のゲートは森の下よ。\n木々の上に気をつけて。", "The second gate is under the forest.\nWatch the canopy.")}},
      {"B-02", {base("何か大きなものが巣を作っている。\n通してはくれないわ。", "Something big is nesting here.\nIt will not let you pass.")}},
      {"B-03-1", {me("倒した。何を守っていたんだ？", "It is down. What was it guarding?")}},
      {"B-03-2", {base("小さな子ね。あなたを怖がっていない。", "A small one. It is not afraid of you.")}},
      {"B-03-3", {me("お帰り、ちびすけ。もう安全だ。", "Go home, little one. It is safe now.")}},
      {"B-04-1", {base("このマスは触ると変わるわ。", "These cells change when you touch them.")}},
      {"B-04-2", {base("守り手たちはフィールドをこう描いたの。\nどのマスもあるべき場所に。", "The keepers drew the field like this.\nEvery cell in its place.")}},
      {"B-04-3", {me("なら元に戻そう。", "Then we put them back.")}},
      {"B-05", {base("フィールドの半分ができた。\n収まるときに地面が揺れたわ。", "Half the field is done.\nThe ground shook when it settled.")}},
      {"B-06-1", {me("二体目の番人を倒した。", "The second guard is down.")}},
      {"B-06-2", {base("待って。谷全体が動いている。", "Wait. The whole valley is moving.")}},
      {"B-06-3", {me("木々の下で何かが目覚めた。", "Something woke up under the trees.")}},
      {"B-06-4", {base("森の巨人よ。\n足場を狙って！", "That is the giant of the forest.\nAim for its footholds!")}},
      {"B-06-SP", {me("またフィールドの歌だ…\n完成したのがわかるんだな。", "The field's song again...\nIt knows we finished it.")}},
      {"B-07-1", {base("倒れた。そこに誰か立っている。", "It fell. And someone is standing there.")}},
      {"B-07-2", {me("ズドレル？　こんな所まで来たのか？", "Zudrel? You came all this way?")}},
      {"B-08", {base("第二のゲートが開いた。\n二つの世界にまた光が灯ったわ。", "The second gate is open.\nTwo worlds are lit again.")}},
      {"B-09", {base("フィールドが応えている。\n模様を完成させて。", "The field is answering.\nFinish the pattern.")}},
      {"B-10", {me("まだだ。足りないキーがある。", "Not yet. Some keys are still missing.")}},
      {"B-11-1", {base("キーが全部そろった。フィールドは完全よ。", "Every key is in. The field is whole.")}},
      {"B-11-2", {me("そして何かを返してくれた。", "And it gave us something back.")}},
      {"RCV-B-01", {base("森が下への道を隠しているわ。\n根の下を探して。", "The forest hides the way down.\nLook under the roots.")}},
      {"RCV-B-02", {base("フィールドのあの隅は違うわ。\nそこのマスを試して。", "That corner of the field is different.\nTry the cells there.")}},
  };
}

Lines areaC() {
  return {
      {"C-01-1", {me("見渡すかぎり氷だ。", "Ice, as far as I can see.")}},
      {"C-01-2", {base("タンクの履帯なら大丈夫。ゆっくり進んで。", "The tank's treads will hold. Go slowly.")}},
      {"C-01-3", {me("ゆっくり、だな。", "Slowly. Right.")}},
      {"C-02", {base("下から暖かい風が来る。\n何かが生きているわ。", "A warm draught from below.\nSomething is alive down there.")}},
      {"C-03", {me("小さな機械を倒した。\n部品を落としたぞ。", "The little machine is beaten.\nIt dropped a part.")}},
      {"C-04", {base("氷の守護者よ！\n動き続けないと凍らされるわ。", "The guardian of the ice!\nKeep moving or it freezes you.")}},
      {"C-05-1", {me("ひび割れていく。", "It is cracking apart.")}},
      {"C-05-2", {base("第三のゲートが解き放たれたわ。\n戻ってきて。", "The third gate is free. Come back up.")}},
      {"C-06-1", {base("これでゲートは三つ。", "Three gates now.")}},
      {"C-06-2", {me("半分まで来た。", "Halfway there.")}},
      {"RCV-C-01-1", {base("聞こえる？　氷の音がうるさいわ。", "Can you hear me? The ice is loud.")}},
      {"RCV-C-01-2", {base("ゲートは深い所よ。下への道を探して。", "The gate is deep. Find a way down.")}},
      {"RCV-C-01-3", {me("下だな。", "Down it is.")}},
      {"RCV-C-02", {base("守護者は一番下の洞窟で眠っているわ。", "The guardian sleeps in the lowest cave.")}},
      {"RCV-C-03", {base("よくやったわ。", "Well done down there.")}},
  };
}

Lines areaD() {
  return {
      {"D-01", {base("この世界には光が全くない。\n何も見えないまま降りるわ。", "No light at all on this world.\nWe land blind.")}},
      {"D-02", {other("番人：この線路は我が持ち場で終わる。\n引き返せ。", "Guardian: This line ends at my post.\nTurn back."), me("なら持ち場ごと通らせてもらう。", "Then I go through your post.")}},
      {"D-03-1", {other("番人：システム異常…\n撤退する。", "Guardian: Systems failing...\nfalling back.")}},
      {"D-03-1-SE", {other("（遠くで重い扉がきしみながら閉じた）", "(Far off, a heavy door grinds shut.)")}},
      {"D-03-2", {base("逃げたわ。線路の先で\n待ち構えているはず。", "It ran. It will be waiting\nfurther down the rails.")}},
      {"D-03-3", {me("待たせておけ。", "Let it wait.")}},
      {"D-03-4", {base("東への道が開いたわ。", "The way east is open now.")}},
      {"D-04", {other("カステル：ゲートを壊して回ってるのは\nあなた？", "Castell: So you are the one\nbreaking the gates."), me("そしてお前は邪魔だ。", "And you are in my way.")}},
      {"D-05", {other("カステル：やるわね…タンクにしては。\nまたね。", "Castell: Not bad... for a tank.\nWe will meet again.")}},
      {"D-06", {me("第四のゲートが灯った。\n闇の世界に色が戻った。", "The fourth gate is lit.\nThe dark world has its colour back.")}},
      {"RCV-D-01-1", {base("ここは信号が弱いわ。", "Signal is weak here.")}},
      {"RCV-D-01-2", {base("古い線路をたどって。", "Follow the old rails.")}},
      {"RCV-D-02", {base("守護者は最後の扉の向こうで待っているわ。", "The guardian waits behind the last door.")}},
  };
}

Lines areaE() {
  return {
      {"E-01", {me("砂と廃墟。かつては都市だった。", "Sand and ruins. A city once.")}},
      {"E-02-1", {base("気をつけて。何かが旋回している。", "Careful. Something is circling.")}},
      {"E-02-2", {base("都市の見張りよ。今も命令に従っている。", "The city's watcher. It still obeys.")}},
      {"E-02-3", {me("なら、もう誰にも従わせない。", "Then it obeys no one now.")}},
      {"E-02-4", {base("来るわ！", "Here it comes!")}},
      {"E-03-1", {me("止まった。", "It stopped.")}},
      {"E-03-2", {base("オイラ？　中にいるのはあなた？", "Oyla? Is that you in there?")}},
      {"E-03-3", {base("彼女がずっと抑えていたのね。", "She was keeping it in check all along.")}},
      {"E-03-4", {me("なら今は味方だ。", "Then she is with us now.")}},
      {"E-03-5", {base("部品のありかを知っているわ。", "She knows where the parts are.")}},
      {"E-03-6", {me("部品は三つ。砂の中に散らばっている。", "Three parts. Scattered in the sand.")}},
      {"E-03-7", {base("見つければゲートが開くわ。", "Find them and the gate will open.")}},
      {"E-04", {base("部品がまだそろっていないわ。", "Not all the parts are here yet.")}},
      {"E-05-1", {me("これが最後の部品だ。", "That is the last part.")}},
      {"E-05-2", {base("組み合わせて。そう。", "Put them together. There.")}},
      {"E-05-3", {me("地図だ。", "It is a map.")}},
      {"E-05-4", {base("ゲートは古い塔の下よ。", "The gate lies under the old tower.")}},
      {"E-06", {base("一つの体に三つの頭。\n噛まれる前に頭を叩いて。", "Three heads on one body.\nStrike the heads before they bite."), me("来るぞ。", "Here it comes.")}},
      {"E-07", {me("倒した。", "It is down."), base("都市に静けさが戻ったわ。", "The city is quiet again.")}},
      {"E-08", {base("第五のゲートが開いたわ。", "The fifth gate is open.")}},
      {"E-09", {me("塔の扉は封じられている。", "The tower door is sealed.")}},
      {"E-10", {base("まだ何かが扉を閉ざしているわ。", "Something else still holds it shut.")}},
      {"E-11-1", {me("開いた。", "It opened.")}},
      {"E-11-2", {base("中にキーがあるわ。", "There is a key inside.")}},
      {"E-11-3", {me("もらっていく。", "Taking it.")}},
      {"RCV-E-01", {base("都市は見た目より広いわ。", "The city is bigger than it looks.")}},
      {"RCV-E-02", {base("あの場所。何かが埋まっているわ。", "That spot. Something is buried there.")}},
  };
}

Lines areaF() {
  return {
      {"F-01", {me("ここは空気が薄い。", "The air is thin up here.")}},
      {"F-02-1", {base("壁を見て。割れているわ。", "Look at the wall. It is split.")}},
      {"F-02-2", {me("割れ目から光が差している。", "Light coming through the crack.")}},
      {"F-02-3", {base("開くわ！　下がって。", "It is opening! Stand back.")}},
      {"F-03", {me("風が声を運んでくる。", "The wind carries voices.")}},
      {"F-04", {base("機械が峠をふさいでいる。\n全砲門を一度に撃ってくるわ！", "A machine blocks the pass.\nIt fires its whole battery at once!")}},
      {"F-05-1", {me("撃つのをやめた。", "It stopped firing.")}},
      {"F-05-2", {base("ペリット！　あなたが動かしていたの？", "Pellit! You were driving that?")}},
      {"F-05-3", {base("私たちを入れないようにしていたのね。", "She was trying to keep us out.")}},
      {"F-05-4", {me("俺たちを守るためだと言っている。", "To keep us safe, she says.")}},
      {"F-05-5", {base("ブラストの技を教えてくれるって。", "She will show you the blast trick.")}},
      {"F-06", {base("高みの主よ！\nその目は全てを見ている。", "The master of the heights!\nIts eye sees everything.")}},
      {"F-07-1", {me("目が閉じた。", "The eye is closed.")}},
      {"F-07-2", {base("第六のゲートが輝いているわ。", "The sixth gate shines.")}},
      {"F-07-3", {me("残る世界は一つ。", "One world left.")}},
      {"F-08", {base("その先の峠はまだ閉ざされているわ。", "The pass beyond is still locked.")}},
      {"F-09", {me("まだ開かない。", "Not open yet.")}},
      {"F-10", {base("錠が外れた。キーはあなたのものよ。", "The lock gives. The key is yours.")}},
      {"F-11", {base("灯ったゲートは六つ。あと一つ。", "Six gates lit. One more.")}},
      {"RCV-F-01", {base("崖の内側にいて。風が荒れているわ。", "Stay inside the cliffs. The wind is wild.")}},
      {"RCV-F-02", {base("崖の外に出ているわ。気をつけて。", "You are outside the cliffs. Careful.")}},
      {"RCV-F-03", {base("割れ目が開いたわ。通り抜けて。", "The crack is open. Go through.")}},
  };
}

// A full-screen picture: a small texture stretched over the screen, with a
// track of its own name and its palette's fades.
w::Package screenPicture(const char* name, const char* palette, const Texel& texel) {
  constexpr uint32_t kW = 104, kH = 60;
  w::Package p;
  p.textures.push_back(texture(kW, kH, texel));
  p.cells.push_back(w::quadCell(416.0f, 240.0f));
  p.tracks.push_back({name, 60, {still("picture", 0)}});
  paletteFades(p, {palette}, 20);
  return p;
}

// Sky over a horizon with a disc in it.
Texel world(uint32_t sky, uint32_t ground, uint32_t disc, double cx, double cy, double r) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    const double dx = double(x) - cx, dy = double(y) - cy;
    if (std::sqrt(dx * dx + dy * dy) < r) return disc;
    return y > 40 ? ground : sky;
  };
}

// Who calls: a face of the colour on a striped card.
Texel caller(uint32_t skin, uint32_t back) {
  return [=](uint32_t x, uint32_t y) -> uint32_t {
    if (x < 2 || y < 2 || x + 2 >= 104 || y + 2 >= 60) return 0xFFE0E8F0u;
    const double dx = double(x) - 52, dy = double(y) - 30;
    if (std::sqrt(dx * dx + dy * dy) < 16) return std::abs(std::abs(dx) - 6) < 2 && std::abs(dy + 3) < 2 ? 0xFF202020u : skin;
    return (y / 3) % 2 ? back : 0xFF101820u;
  };
}

struct Picture {
  const char* name;
  const char* palette;
  Texel texel;
};

}  // namespace

namespace {

std::vector<std::pair<const char*, Lines>> areaTalkTables() {
  return {{"demo_area_b.tb2", areaB()},
          {"demo_area_c.tb2", areaC()},
          {"demo_area_d.tb2", areaD()},
          {"demo_area_e.tb2", areaE()},
          {"demo_area_f.tb2", areaF()}};
}

}  // namespace

std::vector<std::string> areaTalkJapaneseTexts() {
  std::vector<std::string> out;
  for (const auto& [file, lines] : areaTalkTables()) appendJapanese(bilingualTable(lines), out);
  return out;
}

bool writeAreaTalkData(const QelDataPathContext& ctx, std::string* error) {
  for (const auto& [file, lines] : areaTalkTables())
    if (!qeltexttable::writeTable(ctx, file, bilingualTable(lines), error)) return false;
  const Picture pictures[] = {
      {"Demo11", "Demo11.osp", world(0xFF102040u, 0xFF304828u, 0xFF80C0FFu, 30, 20, 10)},
      {"Demo12", "Demo12.osp", world(0xFF000010u, 0xFF000010u, 0xFFF0E0A0u, 52, 30, 18)},
      {"Demo13", "Demo13.osp", world(0xFF080808u, 0xFF202020u, 0xFF6080A0u, 70, 24, 12)},
      {"Demo14", "Demo14.osp", caller(0xFFE0C8B0u, 0xFF405030u)},
      {"Demo15", "Demo15.osp", caller(0xFFF0D8C0u, 0xFF503040u)},
      {"Demo20", "Demo20.osp", world(0xFF304830u, 0xFF60A040u, 0xFFE0E040u, 52, 46, 8)},
      // The city's watcher over the sand of area E, before the driller's fight.
      {"Demo22", "Demo22.osp", world(0xFF402018u, 0xFFC08850u, 0xFFF0D0A0u, 60, 22, 12)},
      {"Demo23", "Demo23.osp", world(0xFF6080B0u, 0xFF808890u, 0xFFFFFFFFu, 52, 30, 3)},
      // Area F: the shelf's keeper after the fight, and the sixth gate lit.
      {"Demo24", "Demo24.osp", caller(0xFFD0C0E0u, 0xFF404858u)},
      {"Demo25", "Demo25.osp", world(0xFF100818u, 0xFF505860u, 0xFFFFE8A0u, 52, 24, 14)},
  };
  for (const Picture& p : pictures)
    if (!put(ctx, "osb", std::string(p.name) + ".osb", w::writePackage(screenPicture(p.name, p.palette, p.texel)),
             error))
      return false;
  return true;
}

}  // namespace qeldemo
