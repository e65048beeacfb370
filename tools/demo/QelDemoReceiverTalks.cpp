/*
 * Builds lists of hint talks, each entry pairing a talk's key with its text in Japanese and
 * English. Two small helpers put the markup in front of both languages, so the tables hold just
 * the spoken words. There is one function for each table the talks belong to, and each call
 * returns a fresh list that the caller may join to others with withLines. Nothing is looked up or
 * written here.
 */
#include "tools/demo/QelDemoReceiverTalks.h"

namespace qeldemo {
namespace {

// Both languages get this same prefix, so the face tag is kept in one place. It differs from the
// prefix in named by the face tag alone.
constexpr const char kBase[] = "<SUB><TFACE/FACE_LISME_00>";

// Japanese comes first, then English. Both are plain char pointers, so swapped arguments would
// still compile and show the wrong language. The std::string around the prefix is needed because
// two C strings cannot be joined with +. For example, the text of "RCV-BS16" becomes
// "<SUB><TFACE/FACE_LISME_00>Only the open eye can be hurt." in English.
Bilingual fromBase(const char* ja, const char* en) { return {std::string(kBase) + ja, std::string(kBase) + en}; }
// A caller without a face, named in the line.
Bilingual named(const char* ja, const char* en) { return {std::string("<SUB>") + ja, std::string("<SUB>") + en}; }

}  // namespace

// Each key has exactly one text; a talk in two parts uses two keys, as "RCV-BS15-1" and
// "RCV-BS15-2" do. The numbers do not run on without a gap: 12 is followed by 14 in the fights, so
// take keys from the table and do not count them up. Line breaks are set by hand for each
// language, and "RCV-DORRAN16" breaks in English but not in Japanese. The entries from "RCV-BS20"
// on use named, which does not add the speaker, so each text must begin with the name itself.
ReceiverLines receiverHintLines() {
  return {
      // On foot, in the top view.
      {"RCV-DORRAN01", {fromBase("歩きでは撃つ数が少ないわ。\n一発ずつ狙って。", "On foot you have fewer shots.\nMake each one count.")}},
      {"RCV-DORRAN02", {fromBase("かわすときは転がって。\n転がる間は当たらないわ。", "Roll to dodge.\nNothing hits you while you roll.")}},
      {"RCV-DORRAN03", {fromBase("壊れる壁は色が違うわ。\n撃ってみて。", "Walls that break look different.\nShoot them.")}},
      {"RCV-DORRAN04", {fromBase("スイッチを踏むと扉が開くことがあるわ。", "Stepping on a switch may open a door.")}},
      {"RCV-DORRAN05", {fromBase("地図を開けば、まだ見ていない部屋が\nわかるわ。", "Open the map to see the rooms\nyou have not visited.")}},
      {"RCV-DORRAN06", {fromBase("体力が減ったら回復を拾って。\n敵が落とすこともあるわ。", "Low on health? Pick up a heal.\nEnemies drop them sometimes.")}},
      {"RCV-DORRAN07", {fromBase("鍵のかかった扉には鍵が要るわ。\nどこかの部屋にあるはず。", "A locked door needs a key.\nIt must be in one of the rooms.")}},
      {"RCV-DORRAN08", {fromBase("動く床に乗ると運ばれるわ。\n落ちないで。", "Moving floors carry you.\nDo not fall off.")}},
      {"RCV-DORRAN09", {fromBase("敵が多い部屋では、まず壁際へ。", "In a crowded room, get to a wall first.")}},
      {"RCV-DORRAN10", {fromBase("押せる箱があるわ。\n道をふさいでいるなら押して。", "Some crates can be pushed.\nMove the ones in your way.")}},
      {"RCV-DORRAN11", {fromBase("サブウェポンを切り替えて。\n敵によって効き方が違うわ。", "Switch your sub-weapon.\nEach enemy reacts differently.")}},
      {"RCV-DORRAN12", {fromBase("床の穴に落ちると下の階よ。", "A hole in the floor drops you a level.")}},
      {"RCV-DORRAN13", {fromBase("光る床はしばらくすると消えるわ。\n急いで渡って。", "Glowing floors fade after a while.\nCross them quickly.")}},
      {"RCV-DORRAN14", {fromBase("同じ部屋に戻ると敵も戻るわ。", "Go back into a room and its enemies\ncome back too.")}},
      {"RCV-DORRAN15", {fromBase("セーブポイントで記録しておいて。", "Save at a save point while you can.")}},
      {"RCV-DORRAN16", {fromBase("扉の前の印は、その先に何かある合図よ。", "A mark before a door means\nsomething waits behind it.")}},
      {"RCV-DORRAN17", {fromBase("行き止まりに見えても、\n壁を調べてみて。", "A dead end may not be one.\nCheck the walls.")}},
      {"RCV-DORRAN18", {fromBase("タンクに戻れば体力が戻るわ。", "Getting back into the tank\nrestores your health.")}},
      {"RCV-DORRAN19", {fromBase("この階はもう調べたわ。\n次の階へ進んで。", "This floor is done.\nMove on to the next one.")}},
      // In the tank, in the side view.
      {"RCV-VANTOR01", {fromBase("タンクは二段ジャンプができるわ。\n空中でもう一度押して。", "The tank can jump twice.\nPress again in the air.")}},
      {"RCV-VANTOR02", {fromBase("主砲は上にも撃てるわ。", "The main gun can fire upward, too.")}},
      {"RCV-VANTOR03", {fromBase("タンクを降りれば狭い所に入れるわ。", "Leave the tank to get into\ntight spaces.")}},
      {"RCV-VANTOR04", {fromBase("ダッシュは燃料を使うわ。\nゲージを見て。", "Dashing uses fuel.\nWatch the gauge.")}},
      {"RCV-VANTOR05", {fromBase("サブウェポンは弾数に限りがあるわ。", "Sub-weapon ammo runs out.\nUse it wisely.")}},
      {"RCV-VANTOR06", {fromBase("水の中では動きが遅くなるわ。", "The tank moves slower under water.")}},
      {"RCV-VANTOR07", {fromBase("棘に触れるとタンクが傷つくわ。\n飛び越えて。", "Spikes hurt the tank.\nJump over them.")}},
      {"RCV-VANTOR08", {fromBase("カウンターで撃ち返せるわ。\n当たる直前に撃って。", "You can counter a hit.\nFire just before it lands.")}},
      {"RCV-VANTOR09", {fromBase("ゲートを探して。\nこの世界のどこかにあるわ。", "Look for the gate.\nIt is somewhere on this world.")}},
      {"RCV-VANTOR10", {fromBase("行き詰まったら、地図で\n入っていない道を探して。", "Stuck? Check the map for a way\nyou have not taken.")}},
      // In the fights.
      {"RCV-BS01", {fromBase("糸を撃ち切って！\n本体が落ちてくるわ。", "Shoot through its threads!\nThe body will drop.")}},
      {"RCV-BS02", {fromBase("動きをよく見て。\n止まったときが狙い目よ。", "Watch how it moves.\nStrike when it stops.")}},
      {"RCV-BS03", {fromBase("弾は左右に散るわ。\n真ん中から離れないで。", "Its shots spread to the sides.\nStay near the middle.")}},
      {"RCV-BS04", {fromBase("盾を構えている間は効かないわ。\n後ろに回って。", "Its shield blocks you.\nGet behind it.")}},
      {"RCV-BS05", {fromBase("突進の後に隙ができるわ。", "It leaves an opening after a charge.")}},
      {"RCV-BS06", {fromBase("足場を狙って！\n崩れれば動けなくなるわ。", "Aim for its footholds!\nWithout them it cannot move.")}},
      {"RCV-BS07", {fromBase("また会ったわね。\n前と同じ手で倒せるはず。", "You have met this one before.\nThe same moves will beat it.")}},
      {"RCV-BS08", {fromBase("凍らされる前に動いて。\n止まってはだめ。", "Keep moving before it freezes you.\nDo not stand still.")}},
      {"RCV-BS09", {fromBase("ひびの入った所が弱点よ。", "The cracked part is its weak point.")}},
      {"RCV-BS10", {fromBase("逃げ場が少ないわ。\nジャンプでかわして。", "There is little room here.\nJump to dodge.")}},
      {"RCV-BS11", {fromBase("相手は素早いわ。\n撃つ前の構えを見て。", "It is quick.\nWatch its stance before it fires.")}},
      {"RCV-BS12", {fromBase("空から来るわ。\n影を見て位置を読んで。", "It comes from the sky.\nRead its shadow.")}},
      {"RCV-BS14", {fromBase("攻撃の合間を数えて。\nその間に撃ち込んで。", "Count the pauses between its attacks.\nShoot in between.")}},
      {"RCV-BS15-1", {fromBase("全砲門が一斉に撃ってくるわ！", "It fires every gun at once!")}},
      {"RCV-BS15-2", {fromBase("撃ち終わった直後が好機よ。", "Strike right after a volley.")}},
      {"RCV-BS16", {fromBase("目が開いたときだけ効くわ。", "Only the open eye can be hurt.")}},
      {"RCV-BS17", {fromBase("床の揺れに気をつけて。\n下から来るわ。", "Mind the shaking floor.\nIt comes from below.")}},
      {"RCV-BS18", {fromBase("一撃が重いわ。\n受けずにかわして。", "It hits hard.\nDodge, do not take it.")}},
      {"RCV-BS19", {fromBase("正面からは効きにくいわ。\n角度を変えて。", "Head-on shots do little.\nChange your angle.")}},
      {"RCV-BS20", {named("オメル：竜巻の間を抜けて。\n中心は静かよ。", "Omelle: Slip between the gales.\nThe centre is calm.")}},
      {"RCV-BS21", {named("オメル：殻が割れたら中を撃って。", "Omelle: When a shell cracks,\nshoot what is inside.")}},
      {"RCV-BS22-1", {named("オメル：光を溜めているわ。", "Omelle: It is gathering light.")}},
      {"RCV-BS22-2", {named("オメル：溜まりきる前に止めて！", "Omelle: Stop it before it is full!")}},
      {"RCV-BS23", {named("オメル：あと少し。\n光はあなたの味方よ。", "Omelle: Almost there.\nThe light is on your side.")}},
  };
}

// Kept apart from the general hints because it goes into area G's own table. Its key prefix is
// found in neither of the other lists, so joining them with withLines, which does not look for
// duplicates, gives no key twice.
ReceiverLines areaGReceiverLines() {
  return {
      {"RCV-G-01", {fromBase("七番目の世界よ。\n中くらいの星を順に回って。", "The seventh world.\nVisit its middle planets in turn.")}},
  };
}

// Every entry uses named, so no face tag is sent and the speaker's name opens the text in both
// languages. The last call is split over "RCV-OMEGA04-1" and "RCV-OMEGA04-2", which stand in the
// order they are meant to be read.
ReceiverLines omegaReceiverLines() {
  return {
      {"RCV-OMEGA01", {named("オメル：この底では光が弱いわ。\n足元に気をつけて。", "Omelle: The light is weak down here.\nWatch your step.")}},
      {"RCV-OMEGA02", {named("オメル：道は一番深い部屋へ続いているわ。", "Omelle: The way leads to the deepest room.")}},
      {"RCV-OMEGA03", {named("オメル：門番はまだ先よ。進んで。", "Omelle: The gatekeeper is further on.\nKeep going.")}},
      {"RCV-OMEGA04-1", {named("オメル：聞こえる？　私よ。", "Omelle: Can you hear me? It is me.")}},
      {"RCV-OMEGA04-2", {named("オメル：タンクはすぐそこ。\n乗れば戦えるわ。", "Omelle: The tank is close by.\nGet in and you can fight.")}},
  };
}

}  // namespace qeldemo
