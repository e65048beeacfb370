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

using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;

constexpr const char kMain[] = "<MAIN><TFACE/FACE_DORRAN_00>";
constexpr const char kSub[] = "<SUB><TFACE/FACE_LISME_00>";

std::string me(const char* text) { return std::string(kMain) + text; }
std::string base(const char* text) { return std::string(kSub) + text; }
// A speaker without a face, named in the line.
std::string other(const char* text) { return std::string("<SUB>") + text; }

Lines areaB() {
  return {
      {"B-01", {me("Green below us. Water, too."), base("The second gate is under the forest.\nWatch the canopy.")}},
      {"B-02", {base("Something big is nesting here.\nIt will not let you pass.")}},
      {"B-03-1", {me("It is down. What was it guarding?")}},
      {"B-03-2", {base("A small one. It is not afraid of you.")}},
      {"B-03-3", {me("Go home, little one. It is safe now.")}},
      {"B-04-1", {base("These cells change when you touch them.")}},
      {"B-04-2", {base("The keepers drew the field like this.\nEvery cell in its place.")}},
      {"B-04-3", {me("Then we put them back.")}},
      {"B-05", {base("Half the field is done.\nThe ground shook when it settled.")}},
      {"B-06-1", {me("The second guard is down.")}},
      {"B-06-2", {base("Wait. The whole valley is moving.")}},
      {"B-06-3", {me("Something woke up under the trees.")}},
      {"B-06-4", {base("That is the giant of the forest.\nAim for its footholds!")}},
      {"B-06-SP", {me("The field's song again...\nIt knows we finished it.")}},
      {"B-07-1", {base("It fell. And someone is standing there.")}},
      {"B-07-2", {me("Zudrel? You came all this way?")}},
      {"B-08", {base("The second gate is open.\nTwo worlds are lit again.")}},
      {"B-09", {base("The field is answering.\nFinish the pattern.")}},
      {"B-10", {me("Not yet. Some keys are still missing.")}},
      {"B-11-1", {base("Every key is in. The field is whole.")}},
      {"B-11-2", {me("And it gave us something back.")}},
      {"RCV-B-01", {base("The forest hides the way down.\nLook under the roots.")}},
      {"RCV-B-02", {base("That corner of the field is different.\nTry the cells there.")}},
  };
}

Lines areaC() {
  return {
      {"C-01-1", {me("Ice, as far as I can see.")}},
      {"C-01-2", {base("The tank's treads will hold. Go slowly.")}},
      {"C-01-3", {me("Slowly. Right.")}},
      {"C-02", {base("A warm draught from below.\nSomething is alive down there.")}},
      {"C-03", {me("The little machine is beaten.\nIt dropped a part.")}},
      {"C-04", {base("The guardian of the ice!\nKeep moving or it freezes you.")}},
      {"C-05-1", {me("It is cracking apart.")}},
      {"C-05-2", {base("The third gate is free. Come back up.")}},
      {"C-06-1", {base("Three gates now.")}},
      {"C-06-2", {me("Halfway there.")}},
      {"RCV-C-01-1", {base("Can you hear me? The ice is loud.")}},
      {"RCV-C-01-2", {base("The gate is deep. Find a way down.")}},
      {"RCV-C-01-3", {me("Down it is.")}},
      {"RCV-C-02", {base("The guardian sleeps in the lowest cave.")}},
      {"RCV-C-03", {base("Well done down there.")}},
  };
}

Lines areaD() {
  return {
      {"D-01", {base("No light at all on this world.\nWe land blind.")}},
      {"D-02", {other("Guardian: This line ends at my post.\nTurn back."), me("Then I go through your post.")}},
      {"D-03-1", {other("Guardian: Systems failing...\nfalling back.")}},
      {"D-03-1-SE", {other("(Far off, a heavy door grinds shut.)")}},
      {"D-03-2", {base("It ran. It will be waiting\nfurther down the rails.")}},
      {"D-03-3", {me("Let it wait.")}},
      {"D-03-4", {base("The way east is open now.")}},
      {"D-04", {other("Sorrim: So you are the one\nbreaking the gates."), me("And you are in my way.")}},
      {"D-05", {other("Sorrim: Not bad... for a tank.\nWe will meet again.")}},
      {"D-06", {me("The fourth gate is lit.\nThe dark world has its colour back.")}},
      {"RCV-D-01-1", {base("Signal is weak here.")}},
      {"RCV-D-01-2", {base("Follow the old rails.")}},
      {"RCV-D-02", {base("The guardian waits behind the last door.")}},
  };
}

Lines areaE() {
  return {
      {"E-01", {me("Sand and ruins. A city once.")}},
      {"E-02-1", {base("Careful. Something is circling.")}},
      {"E-02-2", {base("The city's watcher. It still obeys.")}},
      {"E-02-3", {me("Then it obeys no one now.")}},
      {"E-02-4", {base("Here it comes!")}},
      {"E-03-1", {me("It stopped.")}},
      {"E-03-2", {base("Oyla? Is that you in there?")}},
      {"E-03-3", {base("She was keeping it in check all along.")}},
      {"E-03-4", {me("Then she is with us now.")}},
      {"E-03-5", {base("She knows where the parts are.")}},
      {"E-03-6", {me("Three parts. Scattered in the sand.")}},
      {"E-03-7", {base("Find them and the gate will open.")}},
      {"E-04", {base("Not all the parts are here yet.")}},
      {"E-05-1", {me("That is the last part.")}},
      {"E-05-2", {base("Put them together. There.")}},
      {"E-05-3", {me("It is a map.")}},
      {"E-05-4", {base("The gate lies under the old tower.")}},
      {"E-06", {base("Three heads on one body.\nStrike the heads before they bite."), me("Here it comes.")}},
      {"E-07", {me("It is down."), base("The city is quiet again.")}},
      {"E-08", {base("The fifth gate is open.")}},
      {"E-09", {me("The tower door is sealed.")}},
      {"E-10", {base("Something else still holds it shut.")}},
      {"E-11-1", {me("It opened.")}},
      {"E-11-2", {base("There is a key inside.")}},
      {"E-11-3", {me("Taking it.")}},
      {"RCV-E-01", {base("The city is bigger than it looks.")}},
      {"RCV-E-02", {base("That spot. Something is buried there.")}},
  };
}

Lines areaF() {
  return {
      {"F-01", {me("The air is thin up here.")}},
      {"F-02-1", {base("Look at the wall. It is split.")}},
      {"F-02-2", {me("Light coming through the crack.")}},
      {"F-02-3", {base("It is opening! Stand back.")}},
      {"F-03", {me("The wind carries voices.")}},
      {"F-04", {base("A machine blocks the pass.\nIt fires its whole battery at once!")}},
      {"F-05-1", {me("It stopped firing.")}},
      {"F-05-2", {base("Pellit! You were driving that?")}},
      {"F-05-3", {base("She was trying to keep us out.")}},
      {"F-05-4", {me("To keep us safe, she says.")}},
      {"F-05-5", {base("She will show you the blast trick.")}},
      {"F-06", {base("The master of the heights!\nIts eye sees everything.")}},
      {"F-07-1", {me("The eye is closed.")}},
      {"F-07-2", {base("The sixth gate shines.")}},
      {"F-07-3", {me("One world left.")}},
      {"F-08", {base("The pass beyond is still locked.")}},
      {"F-09", {me("Not open yet.")}},
      {"F-10", {base("The lock gives. The key is yours.")}},
      {"F-11", {base("Six gates lit. One more.")}},
      {"RCV-F-01", {base("Stay inside the cliffs. The wind is wild.")}},
      {"RCV-F-02", {base("You are outside the cliffs. Careful.")}},
      {"RCV-F-03", {base("The crack is open. Go through.")}},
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

bool writeAreaTalkData(const QelDataPathContext& ctx, std::string* error) {
  const std::pair<const char*, Lines> tables[] = {{"demo_area_b.tb2", areaB()}, {"demo_area_c.tb2", areaC()},
                                                 {"demo_area_d.tb2", areaD()}, {"demo_area_e.tb2", areaE()},
                                                 {"demo_area_f.tb2", areaF()}};
  for (const auto& [file, lines] : tables)
    if (!qeltexttable::writeTable(ctx, file, table(lines), error)) return false;
  const Picture pictures[] = {
      {"Demo11", "Demo11.osp", world(0xFF102040u, 0xFF304828u, 0xFF80C0FFu, 30, 20, 10)},
      {"Demo12", "Demo12.osp", world(0xFF000010u, 0xFF000010u, 0xFFF0E0A0u, 52, 30, 18)},
      {"Demo13", "Demo13.osp", world(0xFF080808u, 0xFF202020u, 0xFF6080A0u, 70, 24, 12)},
      {"Demo14", "Demo14.osp", caller(0xFFE0C8B0u, 0xFF405030u)},
      {"Demo15", "Demo15.osp", caller(0xFFF0D8C0u, 0xFF503040u)},
      {"Demo20", "Demo20.osp", world(0xFF304830u, 0xFF60A040u, 0xFFE0E040u, 52, 46, 8)},
      {"Demo23", "Demo23.osp", world(0xFF6080B0u, 0xFF808890u, 0xFFFFFFFFu, 52, 30, 3)},
  };
  for (const Picture& p : pictures)
    if (!put(ctx, "osb", std::string(p.name) + ".osb", w::writePackage(screenPicture(p.name, p.palette, p.texel)),
             error))
      return false;
  return true;
}

}  // namespace qeldemo
