// qel_fight_search: finds a player's inputs that win a fight of a replay
// log, for re-recording the log. It boots the game headless and frame exact
// on the leg's start save, plays the log's inputs up to the fight, then
// tries continuations chunk by chunk (each key set the command line offers,
// held for a chunk and a look ahead), keeps the one (or the few, --beam)
// that took the most of the fighter's hit points for the least of the
// player's, and goes on until the fighter falls. It only chooses inputs: every try is a fresh run of the
// game from its boot, watched by the fight check, and what the game does is
// the game's own. Tries run side by side in processes of their own.
//
// Build it in the search preset (optimised, with the test code):
//   cmake --preset search && cmake --build --preset search --target qel_fight_search
// and run it from anywhere:
//   build/search/tests/game/replay/qel_fight_search
//     --log road-02-area-a-dungeon.replay --from road-01-area-a-stage.replay
//     --body cBsWork01 --start 5345
//     --try "Attack1/7/10" --try "Attack1/7/10 MultiLeft" --try "Attack1/7/10 MultiRight"
//     --resume 5943 --walk-from 6481 --back --out /tmp/road-02.replay
//
//   --log NAME      the log under tests/replays whose fight is searched (a
//                   name with a slash is a path: a log the search wrote)
//   --from NAMES    legs (comma-separated, under tests/replays) played first,
//                   each on the save the one before left, to make the save
//                   the log starts on; or --save FILE, a save file itself;
//                   or --demo-save, the tests' demo save; both --from and
//                   --save: the legs are played from that file; none: the
//                   log starts without a save (the road test keeps each
//                   leg's start save with QEL_ROAD_SAVES=FOLDER).
//                   --keep-save FILE writes the start save there, for a
//                   later --save
//   --talk N        a talk the log's game counts as read (repeatable), as a
//                   replay's setup gives it
//   --body CLASS    a class of the fighter's bodies (repeatable); --part
//                   CLASS a class of its parts; --falls N bodies to fell;
//                   --until-lost N: the search's part of the fight is won
//                   once the fighter has lost N hit points (a phase of a
//                   boss that stops at a limit), whether or not it fell;
//                   --follows: the bodies keep the sum of their parts' hit
//                   points; --fighter NAME instead a fighter of the road's
//                   own making: "mid-boss-c01" (the master and its cores),
//                   "mid-boss-o01" (its two matches' managers and bodies,
//                   both to fell),
//                   "first-form" (the final boss's first form, hurt by its
//                   hidden attacks, fallen when its death begins)
//   --start FRAME   the log's inputs before this frame are kept; the search's
//                   begin here
//   --try KEYS      a candidate: the logical keys held through a chunk, a key
//                   written KEY/ON/PERIOD being held the first ON frames of
//                   every PERIOD (repeatable; the first is preferred on ties)
//   --chunk N       frames a chosen candidate holds (60); --look N frames it
//                   is played further to judge it (60); --max N frames the
//                   fight may take (7200); --care W what a hit point of the
//                   player's life weighs against one of the fighter's (4; life
//                   picked up again counts against the life lost);
//                   --others W what one of the other enemies' weighs (0.25:
//                   minions and shots that keep a boss away count a little);
//                   --aim W what a pixel weighs by which the player stands,
//                   at a try's end, off the nearest of the eight lines of
//                   fire to a live target of the fighter in the view (its
//                   parts', or its bodies' where it has none; a top-view
//                   pilot's own line where he faces, 40 more to turn), a player
//                   out of the view counting 100 and how far out (0: none; a
//                   fight whose targets move in and out of the player's
//                   line needs it to choose a walk that gains nothing yet)
//   --resume FRAME  the log's inputs from this frame on follow the fight:
//                   they start --wait frames after the fall (0), shifted
//   --back          walks the player back to where he stood at --start
//                   before the log's inputs go on (with --back-try
//                   candidates, the eight directions of the Multi keys by
//                   default), until within --near PIXELS (0.5) of it; with
//                   --walk-from FRAME the log's inputs from
//                   --resume to that frame (an end talk) come first;
//                   with --to-door N it walks instead to the warp table's
//                   gate N (a boss's open door) once it is published
//   --beam N        plans kept from chunk to chunk, each tried with every
//                   candidate (1: the greedy search)
//   --finish        searches no fight: the log's inputs before --start hold
//                   it (a log the search wrote, cut at the fall), and only
//                   what follows is made; --after NAME is then the log whose
//                   inputs --resume and --walk-from copy, and --back-to
//                   FRAME the frame whose place --back walks to; --back-at
//                   X,Y a place it walks to instead (where an end demo
//                   left the player in the original, a pad)
//   --counter CLASS a class whose hits on the fighter count as the player's
//                   (repeatable): works only the player's doing makes, such
//                   as the first form's hidden attacks
//   --bot NAME      plays the fight by a rule of its own from --start instead
//                   of searching: "first-form", the final boss's first form
//                   in the second pilot's vehicle (catch a hanging gale shell
//                   with the binding shot, tackle its bubble with the spark),
//                   until the form's death begins or --max frames; or
//                   "first-form-guest", the same form fought by the guest:
//                   she drives her vehicle in among the shells and leaves
//                   it, catches a hanging shell with her TideSnare (a jump,
//                   and a hover at its top, to its height) and dashes into
//                   its bubble, and once the form's death begins she gets
//                   back into the vehicle, which then meets the second
//                   form; her run ends there; the log
//                   it made, cut there, goes to --out for a --finish;
//                   --bot-hits N stops it once the form has taken N hits
//                   (the log cut there, for a later --bot on it); with
//                   --bot-seed S (not 0) it strays now and then, a window
//                   of frames at a time, into a move of the seed's choosing,
//                   so that runs of several seeds can be weighed;
//                   --bot-seeds N plays it hit by hit: runs of the seeds 0
//                   to N-1 play on to the next hit, the one that reached it
//                   with the most life left (the earliest of equals) is
//                   kept and the next hit played from it, until the death
//                   begins
//   --jobs N        tries run at once (6)
//   --out FILE      where the new log goes (hash lines are left for
//                   scripts/record-replays to write); once the fighter
//                   falls, FILE.fight holds the log cut there, for a
//                   --finish that makes what follows again
//   --play          plays the log as it is and tells what the fight check saw;
//                   with --trace FILE it writes each frame's place and life
//                   of the player, the fighter's loss, the open gates and
//                   the second boss's footholds;
//                   with --picture FRAMES (comma-separated) it also writes
//                   the screen of each of those frames as FRAME.png into the
//                   folder --pictures names (the current one by default)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/final_boss/BsWork07Gale.h"
#include "game/final_boss/BsWork07Rain.h"
#include "game/final_boss/BsWork07WaterBind.h"
#include "game/final_boss/cFirstForm.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "game/guest/cPsh_Skarle_S02Shots.h"
#include "game/player_shots/cPshWorkS08.h"
#include "game/players/cPlSMABase.h"
#include "game/players/cPlSMAOmelle.h"
#include "game/players/cPlTHumanBase.h"
#include "tests/game/replay/FinalAreaWatch.h"
#include "tests/game/replay/MbsC01Fight.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/game/replay/RoadReplay.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

struct Options {
  std::string log, save, out, keepSave;
  std::string pictures = ".", trace;
  std::vector<std::string> from, body, part, counter, tries, backTries;
  std::set<uint32_t> pictureFrames;
  int32_t falls = 1, untilLost = 0;
  uint32_t start = 0, chunk = 60, look = 60, max = 7200, wait = 0;
  int64_t resume = -1, walkFrom = -1, backTo = -1;
  // --back-at: the place --back walks to, when given.
  bool backAtGiven = false;
  float backAtX = 0, backAtY = 0;
  std::string after, fighter, bot;
  uint32_t botHits = 0, botSeed = 0, botSeeds = 0;
  bool finish = false;
  float care = 4.0f, others = 0.25f, near = 0.5f, aim = 0.0f;
  bool back = false, play = false, follows = false, demoSave = false;
  std::vector<int32_t> talks;
  int jobs = 6, beam = 1, door = -1;
};

// A key of a candidate: held through the chunk, or the first `on` frames of
// every `period` (counted from frame 0 of the log, so that chunks join).
struct Key {
  std::string name;
  uint32_t on = 0, period = 0;
};
using KeySet = std::vector<Key>;

KeySet parseKeys(const std::string& text) {
  KeySet keys;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    Key k;
    const size_t a = word.find('/');
    k.name = word.substr(0, a);
    if (a != std::string::npos) {
      const size_t b = word.find('/', a + 1);
      k.on = uint32_t(std::stoul(word.substr(a + 1, b - a - 1)));
      k.period = b != std::string::npos ? uint32_t(std::stoul(word.substr(b + 1))) : 2 * k.on;
    }
    keys.push_back(k);
  }
  return keys;
}

std::vector<std::string> heldAt(const KeySet& keys, uint32_t frame) {
  std::vector<std::string> held;
  for (const Key& k : keys)
    if (k.period == 0 || frame % k.period < k.on) held.push_back(k.name);
  return held;
}

// A stretch of the new inputs over [from, to): a key set held, or the
// original's inputs from its frame `copy` on.
struct Stretch {
  uint32_t from, to;
  KeySet keys;
  int64_t copy = -1;
  // The log copied; the original when null.
  const QelReplayLog* source = nullptr;
};

// What the original holds in the frame.
std::vector<std::string> heldInOriginal(const QelReplayLog& original, int64_t frame) {
  std::vector<std::string> held;
  for (const QelReplayLog::Change& c : original.changes) {
    if (c.frame > frame) break;
    held = c.held;
  }
  return held;
}

// The log the plan makes: the original's inputs before `start`, then the
// stretches, nothing held after them, `frames` long. A stretch that copies
// the original to its end carries its end frame along.
QelReplayLog buildLog(const QelReplayLog& original, uint32_t start, const std::vector<Stretch>& plan, uint32_t frames) {
  QelReplayLog log;
  std::vector<std::string> last = {"<none>"};
  auto put = [&](uint32_t frame, const std::vector<std::string>& held) {
    if (held == last) return;
    last = held;
    if (!log.changes.empty() && log.changes.back().frame == frame) log.changes.back().held = held;
    else log.changes.push_back({frame, held});
  };
  for (const QelReplayLog::Change& c : original.changes)
    if (c.frame < start) put(c.frame, c.held);
  for (const Stretch& s : plan) {
    if (s.copy < 0) {
      for (uint32_t f = s.from; f < s.to; ++f) put(f, heldAt(s.keys, f));
      continue;
    }
    const QelReplayLog& source = s.source != nullptr ? *s.source : original;
    const int64_t shift = int64_t(s.from) - s.copy;
    put(s.from, heldInOriginal(source, s.copy));
    for (const QelReplayLog::Change& c : source.changes)
      if (c.frame > s.copy && c.frame + shift < s.to) put(uint32_t(c.frame + shift), c.held);
    if (source.ends && source.endFrame + shift < s.to) {
      log.ends = true;
      log.endFrame = uint32_t(source.endFrame + shift);
    }
  }
  put(plan.empty() ? start : plan.back().to, {});
  log.frames = frames;
  std::erase_if(log.changes, [&](const QelReplayLog::Change& c) { return c.frame >= log.frames; });
  return log;
}

std::string logText(const QelReplayLog& original, const QelReplayLog& log) {
  std::ostringstream out;
  for (const std::string& line : original.lines) {
    if (line.rfind("frames", 0) == 0) break;
    out << line << "\n";
  }
  out << "frames " << log.frames << "\n";
  for (const QelReplayLog::Change& c : log.changes) {
    out << c.frame;
    for (const std::string& k : c.held) out << " " << k;
    out << "\n";
  }
  if (log.ends) out << "ends " << log.endFrame << "\n";
  return out.str();
}

// What one run saw.
struct Outcome {
  int32_t lost = 0, fallen = 0, fellAt = -1;
  int32_t playerLost = 0, playerHp = 0, firstHit = -1, lastHit = -1, othersLost = 0;
  bool died = false, ran = false;
  float x = 0, y = 0, startX = 0, startY = 0;
  // Where the gate --to-door names stood on the last frame; 0, 0 while shut.
  float gateX = 0, gateY = 0;
  // How far the player stood off a line of fire to a live target on the
  // last frame; -1 with no target in the view.
  float offLine = -1;
  std::vector<std::string> faults;
};

// Reads the player each frame beside the fight check.
struct Probe : ReplayWatch {
  Probe(RoadFight* fight, int32_t falls, int32_t untilLost, uint32_t startFrame, int door, const std::string& trace = {})
      : fight(fight), falls(falls), untilLost(untilLost), startFrame(startFrame), door(door) {
    if (!trace.empty()) traceFile.open(trace);
  }
  void look() override {
    ++frame;
    cGameManager* game = getGameManager();
    if (traceFile.is_open() && game != nullptr) {
      // Frame, the player's place and life, what the fighter lost, the gates.
      traceFile << frame;
      if (cHitWork* p = cHitWork::dtiCast(game->getPlayer()))
        traceFile << " player " << p->mObjController.mPosition.x << " " << p->mObjController.mPosition.y << " "
                  << p->getHp();
      traceFile << " lost " << fight->lost(0) << " area " << std::hex << game->getAreaCode() << std::dec;
      if (game->mWarp)
        for (const QelVec3& g : game->mWarp->mGates)
          if (g.x != 0.0f || g.y != 0.0f) traceFile << " gate " << &g - &game->mWarp->mGates[0] << " " << g.x << " " << g.y;
      // The second boss's footholds, which a climb to its doors lands on.
      if (cWorkGroup* enemies = game->getWorkGroup(cWorkGroup::kEnemies))
        enemies->forEach([&](QelWorkBase* base) {
          if (cBsWork02* giant = cBsWork02::dtiCast(base))
            for (int32_t part = 0; part < cBsWork02::kPartCount; ++part) {
              const QelVec3 at = giant->getFootholdPos(part);
              traceFile << " foothold " << part << " " << at.x << " " << at.y;
            }
        });
      traceFile << "\n";
    }
    cHitWork* player = game ? cHitWork::dtiCast(game->getPlayer()) : nullptr;
    if (player != nullptr) {
      // A new player work (a room change, a boarding) starts its own count.
      if (player != lastPlayer) lastHp = player->getHp();
      lastPlayer = player;
      const int32_t hp = player->getHp();
      // What he picks up again counts against what he lost.
      if (hp != lastHp) seen.playerLost += lastHp - hp;
      if (hp <= 0 && lastHp > 0) seen.died = true;
      lastHp = hp;
      seen.playerHp = hp;
      seen.x = player->mObjController.mPosition.x;
      seen.y = player->mObjController.mPosition.y;
      if (uint32_t(frame) == startFrame) {
        seen.startX = seen.x;
        seen.startY = seen.y;
      }
    }
    if (door >= 0 && door < 4 && game && game->mWarp) {
      seen.gateX = game->mWarp->mGates[door].x;
      seen.gateY = game->mWarp->mGates[door].y;
    }
    if (seen.fellAt < 0 && (fight->fallen(0) >= falls || (untilLost > 0 && fight->lost(0) >= untilLost)))
      seen.fellAt = frame;
    if (player != nullptr && target) seen.offLine = offLine(player);
    // The other enemies' losses, whatever took them.
    cWorkGroup* enemies = game ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr;
    if (enemies == nullptr) return;
    std::map<uint64_t, int32_t> now;
    enemies->forEach([&](QelWorkBase* base) {
      cHitWork* work = cHitWork::dtiCast(base);
      if (work == nullptr || !work->mHitParams) return;
      const int32_t hp = std::max(work->getHp(), 0);
      auto was = othersHp.find(work->hitSerial());
      if (was != othersHp.end() && hp < was->second) seen.othersLost += was->second - hp;
      now[work->hitSerial()] = hp;
    });
    othersHp = std::move(now);
  }
  // The distance of the player from the nearest line of fire (the four
  // axes and the diagonals through him) to a live, hittable target in the
  // camera's view; -1 for none.
  float offLine(cHitWork* player) {
    cGameManager* game = getGameManager();
    cWorkGroup* works = game ? game->getWorkGroup(cWorkGroup::kHitWorks) : nullptr;
    if (works == nullptr) return -1;
    float view[4];
    getCameraViewRect(view);
    const QelVec3 at = player->mObjController.mPosition;
    // The facing of a top-view pilot in radians (direction indices 0 to 7:
    // 225, 270, 315, 180, 0, 135, 90 and 45 degrees), -1 for others.
    constexpr float kDegrees[8] = {225, 270, 315, 180, 0, 135, 90, 45};
    constexpr float kTurn = 40;
    const cPlTHumanBase* top = cPlTHumanBase::dtiCast(player);
    const float facing = top != nullptr && top->mFacingDir >= 0 && top->mFacingDir < 8
                             ? kDegrees[top->mFacingDir] * 3.14159265f / 180.0f
                             : -1.0f;
    float best = -1;
    works->forEach([&](QelWorkBase* base) {
      cHitWork* work = cHitWork::dtiCast(base);
      if (work == nullptr || !target(work) || work->getHp() <= 0) return;
      if ((work->mHitFlags & cHitWork::kHitEnable) == 0) return;
      const QelVec3 p = work->mObjController.mPosition;
      if (p.x < view[0] || p.x > view[2] || p.y < view[1] || p.y > view[3]) return;
      const float dx = std::fabs(p.x - at.x), dy = std::fabs(p.y - at.y);
      float off = std::min({dx, dy, std::fabs(dx - dy) / std::sqrt(2.0f)});
      // A top-view pilot fires where he faces: a target ahead counts by its
      // distance from that ray, one elsewhere needs a turn as well.
      if (facing >= 0) {
        const float ux = std::cos(facing), uy = std::sin(facing);
        const float along = (p.x - at.x) * ux + (p.y - at.y) * uy;
        off = along > 0 ? std::fabs((p.x - at.x) * uy - (p.y - at.y) * ux) : off + kTurn;
      }
      if (best < 0 || off < best) best = off;
    });
    // A player out of the camera's view, where he cannot see himself,
    // stands off every line by 100 pixels and how far he is out.
    const float out = std::max({view[0] - at.x, at.x - view[2], 0.0f}) + std::max({view[1] - at.y, at.y - view[3], 0.0f});
    if (out > 0) best = std::max(best, 0.0f) + 100 + out;
    return best;
  }
  // The targets --aim looks for; empty for none.
  std::function<bool(QelWorkBase*)> target;
  std::map<uint64_t, int32_t> othersHp;
  RoadFight* fight;
  int32_t falls, untilLost;
  uint32_t startFrame;
  int door;
  std::ofstream traceFile;
  int32_t frame = -1, lastHp = 0;
  const void* lastPlayer = nullptr;
  Outcome seen;
};

std::vector<RoadFighter> fighters(const Options& o) {
  if (o.fighter == "mid-boss-c01") return {midBossC01Fighter()};
  if (o.fighter == "mid-boss-o01") return {midBossO01Fighter()};
  if (o.fighter == "first-form") return {firstFormFighter()};
  if (!o.fighter.empty()) std::fprintf(stderr, "no fighter %s: --body names it\n", o.fighter.c_str());
  auto named = [](std::vector<std::string> names) -> std::function<bool(QelWorkBase*)> {
    if (names.empty()) return {};
    return [names](QelWorkBase* w) {
      return std::any_of(names.begin(), names.end(), [w](const std::string& n) { return isWorkNamed(w, n); });
    };
  };
  RoadFighter fighter("the fighter", named(o.body), named(o.part), o.falls, true, named(o.counter));
  fighter.followsParts = o.follows;
  return {fighter};
}

void tell(const char* what, const Outcome& s) {
  std::printf(
      "%s: fighter lost %d between frames %d and %d, fallen %d (at frame %d); player lost %d, life %d%s, at (%.0f, "
      "%.0f)\n",
      what, s.lost, s.firstHit, s.lastHit, s.fallen, s.fellAt, s.playerLost, s.playerHp, s.died ? ", died" : "", s.x,
      s.y);
  for (const std::string& f : s.faults) std::printf("  %s\n", f.c_str());
}

// ---- The first form's player ----

// A player of the final boss's first form, for --bot first-form: each
// frame it reads the screen's state as a player would (the vehicle, the
// hanging gale shells, the bubbles and its own binding shots) and chooses
// the keys of the next frame: it selects the binding shot, drives under a
// hanging shell and fires it straight up (or level, at the gun's height)
// to catch it, then selects the spark and tackles the bubble from beside
// it, jumping first when it hangs high, so that the shell flies back at
// the form. It only presses keys; what follows is the game's.
struct FirstFormBot {
  // What both rules read of the form's hall in a frame: the form, the
  // shells hanging (since when each was first seen) and the bubbles of
  // those caught, the floor gales, the rain's lasers, and the player's
  // binding shots and snares out.
  struct Hanging {
    float x, y;
    uint32_t since;
  };
  struct Hall {
    BsWork07::cFirstForm* form = nullptr;
    std::vector<Hanging> shells, bubbles, gales;
    std::vector<float> lasers;
    int binds = 0, snares = 0;
  };
  Hall readHall(cGameManager& game, uint32_t frame);
  std::vector<std::string> keys(uint32_t frame);
  // The guest's rule (--bot first-form-guest): out of her vehicle, the
  // TideSnare on a hanging shell, her dash into its bubble.
  std::vector<std::string> guestKeys(uint32_t frame);
  bool guest = false;
  float lastY = 0.0f;
  // The keys of the frame, strayed from now and then by the seed.
  std::vector<std::string> strayed(uint32_t frame);
  uint32_t seed = 0;
  std::vector<std::string> last;
  bool tapped = false, fired = false;
  uint32_t firedAt = 0;
  // The shell the binding shot was fired at, by its place.
  float targetX = 0, targetY = 0;
  uint32_t hits = 0;
  int32_t deadAt = -1;
  // The floor's height, as the vehicle last stood, and how far over it a
  // jump and a mid-air jump still meet a bubble.
  float floorY = 0.0f;
  // When each hanging shell was first seen, by its place.
  std::map<uint64_t, uint32_t> born;
  static constexpr float kReach = 120.0f;
  // How far over the floor the guest's centre gets at a jump's top.
  static constexpr float kGuestReach = 92.0f;
  // Where the guest leaves her vehicle in the form's hall: among the
  // shells, so that it is near when the form's death begins.
  static constexpr float kParkX = 16420.0f;
};

FirstFormBot::Hall FirstFormBot::readHall(cGameManager& game, uint32_t frame) {
  using namespace BsWork07::FirstForm;
  Hall h;
  game.getWorkGroup(cWorkGroup::kHitWorks)->forEach([&](QelWorkBase* b) {
    if (auto* f = BsWork07::cFirstForm::dtiCast(b)) h.form = f;
    if (auto* sh = cGaleShell::dtiCast(b)) {
      const QelVec3 at = sh->mObjController.mPosition;
      const uint64_t key = (uint64_t(uint32_t(int32_t(at.x))) << 32) | uint32_t(int32_t(at.y));
      if (!sh->isKill() && sh->mActionHash == hashName("coActionStay") && sh->mVisible)
        h.shells.push_back({at.x, at.y, born.emplace(key, frame).first->second});
      if (!sh->isKill() && sh->mActionHash == hashName("coActionCatched"))
        if (cEffWaterBind* w = sh->waterBind()) h.bubbles.push_back({w->worldPos().x, w->worldPos().y, 0});
    }
    if (cPsh_Skarle_S02_T_Snare::dtiCast(b)) ++h.snares;
    if (cPshWorkS08W_Bind::dtiCast(b)) ++h.binds;
  });
  for (int32_t group : {int32_t(cWorkGroup::kEnemyShots), int32_t(cWorkGroup::kEnemies), int32_t(cWorkGroup::kPlayerShots)})
    if (cWorkGroup* g = game.getWorkGroup(group))
      g->forEach([&](QelWorkBase* b) {
        if (auto* l = cRainLaser::dtiCast(b))
          if (!l->isKill() && l->mVisible && l->mActionHash == hashName("coActionActive"))
            h.lasers.push_back(l->mObjController.mPosition.x);
        if (auto* a = cGale::dtiCast(b))
          if (!a->isKill() && a->mVisible) h.gales.push_back({a->mObjController.mPosition.x, a->mObjController.mPosition.y, 0});
        if (cPsh_Skarle_S02_T_Snare::dtiCast(b)) ++h.snares;
      });
  return h;
}

std::vector<std::string> FirstFormBot::keys(uint32_t frame) {
  using namespace BsWork07::FirstForm;
  if (guest) return guestKeys(frame);
  cGameManager* game = getGameManager();
  cPlSMAOmelle* v = game ? cPlSMAOmelle::dtiCast(game->getPlayer()) : nullptr;
  if (v == nullptr) return {};
  Hall hall = readHall(*game, frame);
  BsWork07::cFirstForm* form = hall.form;
  std::vector<Hanging>& shells = hall.shells, &bubbles = hall.bubbles, &gales = hall.gales;
  const std::vector<float>& lasers = hall.lasers;
  const int binds = hall.binds;
  if (form == nullptr) return {};
  hits = form->mHitCount;
  if (form->mActionHash == hashName("coActionDead")) {
    if (deadAt < 0) deadAt = int32_t(frame);
    return {};
  }
  if (form->mActionHash == 0 || form->mActionHash == hashName("coActionDamage")) return {};
  const QelVec3 p = v->mObjController.mPosition;
  if (v->isGrounded()) floorY = p.y;
  const uint8_t sub = game->vehicle2SubWeapon();
  auto nearLaser = [&](float x) {
    for (float l : lasers)
      if (std::fabs(l - x) < 30.0f) return l;
    return -1.0f;
  };
  // Away from a gale along the floor, over it when it is close, and away
  // from a shell about to burst.
  if (!v->hasState(cPlSMABase::kStateBurnSpark)) {
    for (const Hanging& g : gales)
      if (std::fabs(g.y - (p.y + 12.0f)) < 44.0f && std::fabs(g.x - p.x) < 72.0f) {
        if (std::fabs(g.x - p.x) < 36.0f && (v->isGrounded() || v->mSpeedY > 0.0f)) return {"Jump", g.x < p.x ? "MultiRight" : "MultiLeft"};
        return {g.x < p.x ? "MultiRight" : "MultiLeft"};
      }
    for (const Hanging& h : shells) {
      const uint64_t key = (uint64_t(uint32_t(int32_t(h.x))) << 32) | uint32_t(int32_t(h.y));
      const uint32_t since = born.emplace(key, frame).first->second;
      if (frame - since > 250 && std::fabs(h.x - p.x) < 80.0f && h.y - p.y < 110.0f)
        return {h.x < p.x ? "MultiRight" : "MultiLeft"};
    }
  }
  // A shell too high for a jump's tackle is left hanging.
  std::erase_if(shells, [&](const Hanging& h) { return h.y - floorY > kReach; });
  const int want = !bubbles.empty() ? cPshWorkS08Control::kSpark : !shells.empty() ? cPshWorkS08Control::kBind : -1;
  if (want < 0) {
    // Nothing to catch: out of the rain's beams.
    if (!v->isGrounded()) return {};
    if (const float l = nearLaser(p.x); l >= 0.0f) return {p.x < l ? "MultiLeft" : "MultiRight"};
    return {};
  }
  if (sub != want) {
    // A tap of the weapon key cycles the sub weapon as it is let go.
    if (tapped) {
      tapped = false;
      return {};
    }
    tapped = true;
    return {"WepChange"};
  }
  tapped = false;
  auto toward = [&](float dx) -> std::string { return dx < 0 ? "MultiLeft" : "MultiRight"; };
  if (want == cPshWorkS08Control::kBind) {
    if (binds > 0 || (fired && frame < firedAt + 20)) return {};
    fired = false;
    // The nearest shell.
    const Hanging* s = &shells.front();
    for (const Hanging& h : shells)
      if (std::fabs(h.x - p.x) < std::fabs(s->x - p.x)) s = &h;
    const float dx = s->x - p.x, dy = s->y - (p.y + 10.0f);
    if (std::fabs(dy) < 10.0f) {
      // Level with the gun: face it and fire.
      const bool facing = (dx < 0) == v->isFacingLeft();
      if (!facing) return {toward(dx)};
      if (v->mAimLevel != 0) return {};
      fired = true, firedAt = frame;
      return {"Attack2"};
    }
    if (std::fabs(dx) > 3.0f) return {toward(dx)};
    if (v->mAimLevel < 2) return {"MultiUp"};
    if (!v->isGrounded()) return {"MultiUp"};
    fired = true, firedAt = frame;
    return {"MultiUp", "Attack2"};
  }
  // The spark: from beside the bubble, at its height.
  const Hanging& b = bubbles.front();
  const float dx = b.x - p.x, dy = b.y - (p.y + 8.0f);
  if (v->hasState(cPlSMABase::kStateBurnSpark)) return {};
  const float side = std::fabs(dx);
  if (side < 48.0f) return {dx < 0 ? "MultiRight" : "MultiLeft"};
  if (side > 72.0f) return {toward(dx)};
  const bool facing = (dx < 0) == v->isFacingLeft();
  if (!facing) return {toward(dx)};
  if (std::fabs(dy) < 14.0f) return {"Attack2"};
  if (dy <= 0) return {};
  // Up to its height: a jump, held while it rises, and a mid-air jump when
  // it falls short.
  const bool held = std::find(last.begin(), last.end(), "Jump") != last.end();
  if (v->isGrounded() || v->mSpeedY > 0.0f) return {"Jump"};
  return held ? std::vector<std::string>{} : std::vector<std::string>{"Jump"};
}

std::vector<std::string> FirstFormBot::guestKeys(uint32_t frame) {
  using namespace BsWork07::FirstForm;
  cGameManager* game = getGameManager();
  cHitWork* player = game ? cHitWork::dtiCast(game->getPlayer()) : nullptr;
  if (player == nullptr) return {};
  Hall hall = readHall(*game, frame);
  BsWork07::cFirstForm* form = hall.form;
  std::vector<Hanging>& shells = hall.shells, &bubbles = hall.bubbles, &gales = hall.gales;
  const std::vector<float>& lasers = hall.lasers;
  const int snares = hall.snares;
  if (form == nullptr) return {};
  hits = form->mHitCount;
  auto tap = [&](const std::string& k) -> std::vector<std::string> {
    if (std::find(last.begin(), last.end(), k) != last.end()) return {};
    return {k};
  };
  const bool dead = form->mActionHash == hashName("coActionDead");
  cPlSMABase* vehicle = cPlSMABase::dtiCast(player);
  // Back in the vehicle while the death plays: the form's end keeps the
  // player's form for the second form's fight.
  if (dead && vehicle != nullptr) {
    if (deadAt < 0) deadAt = int32_t(frame);
    return {};
  }
  if (form->mActionHash == 0) return {};
  // Out of the vehicle once the battle runs, where the shells hang.
  if (vehicle != nullptr) {
    const float dx = kParkX - vehicle->mObjController.mPosition.x;
    if (std::fabs(dx) > 4.0f) return {dx < 0 ? "MultiLeft" : "MultiRight"};
    return vehicle->isGrounded() ? tap("Ride") : std::vector<std::string>{};
  }
  cPlSSkarle* g = cPlSSkarle::dtiCast(player);
  cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
  if (g == nullptr || info == nullptr) return {};
  if (dead) {
    // To the parked vehicle and into it.
    QelVec3 at;
    game->getParkedVehiclePos(at);
    const float dx = at.x - g->mObjController.mPosition.x;
    const std::string to = dx < 0 ? "MultiLeft" : "MultiRight";
    const bool facingIt = (dx < 0) == g->isFacingLeft();
    // A jump's press ends a hover: down at once.
    if (std::fabs(dx) < 6.0f)
      return g->isGrounded()                               ? tap("Ride")
             : g->mStateCode[0] == cPlSSkarle::kStateHover ? tap("Jump")
                                                           : std::vector<std::string>{};
    if (!g->isGrounded() && std::fabs(dx) > 60.0f && info->mDashCharges >= 1 && facingIt &&
        g->mStateCode[0] != cPlSSkarle::kStateRiftSprint)
      return {to, "WepChange"};
    return {to};
  }
  if (form->mActionHash == hashName("coActionDamage")) return {};
  const QelVec3 p = g->mObjController.mPosition;
  QelVec3 c;
  g->getCenterPos(c);
  if (g->isGrounded()) floorY = p.y;
  const bool rising = p.y > lastY;
  lastY = p.y;
  const uint8_t state = g->mStateCode[0];
  const bool dashing = state == cPlSSkarle::kStateGroundDash || state == cPlSSkarle::kStateRiftSprint;
  auto toward = [&](float dx) -> std::string { return dx < 0 ? "MultiLeft" : "MultiRight"; };
  auto facing = [&](float dx) { return (dx < 0) == g->isFacingLeft(); };
  if (dashing) {
    if (bubbles.empty()) return {};
    return {g->isFacingLeft() ? "MultiLeft" : "MultiRight", "WepChange"};
  }
  // Away from a gale at her height.
  for (const Hanging& a : gales)
    if (std::fabs(a.y - c.y) < 40.0f && std::fabs(a.x - p.x) < 72.0f) {
      if (std::fabs(a.x - p.x) < 40.0f && g->isGrounded()) return {"Jump", a.x < p.x ? "MultiRight" : "MultiLeft"};
      return {a.x < p.x ? "MultiRight" : "MultiLeft"};
    }
  // Away from a shell about to burst.
  for (const Hanging& h : shells)
    if (frame - h.since > 250 && std::fabs(h.x - p.x) < 80.0f && std::fabs(h.y - c.y) < 90.0f)
      return {h.x < p.x ? "MultiRight" : "MultiLeft"};
  const bool held = std::find(last.begin(), last.end(), "Jump") != last.end();
  // Up to a height: the jump held while she rises, and at its top a fresh
  // press that hovers there, sinking slowly past the height.
  auto riseTo = [&](float y, std::vector<std::string> k) {
    if (c.y >= y) return k;
    if (g->isGrounded() || (held && rising)) k.push_back("Jump");
    else if (!held && !rising && state != cPlSSkarle::kStateHover) k.push_back("Jump");
    return k;
  };
  // A reachable shell first, while it hangs (a bubble waits longer), then
  // the bubbles.
  std::erase_if(shells, [&](const Hanging& h) { return h.y - floorY > kGuestReach || frame - h.since > 230; });
  const bool canSnare =
      info->canPayWeaponCost(cPlSkarleInformation::sideGaugeOf(cPsh_Skarle_S02Control::kTideSnare));
  if (!shells.empty() && canSnare) {
    if (info->mSideWeapon != cPsh_Skarle_S02Control::kTideSnare) return tap("RotFix");
    if (snares > 0) return {};
    const Hanging* t = &shells.front();
    for (const Hanging& h : shells)
      if (std::fabs(h.x - p.x) < std::fabs(t->x - p.x)) t = &h;
    const float dx = t->x - p.x, dy = t->y - c.y;
    const float side = std::fabs(dx);
    if (side < 40.0f) return {dx < 0 ? "MultiRight" : "MultiLeft"};
    if (side > 160.0f) return {toward(dx)};
    if (!facing(dx)) return {toward(dx)};
    if (std::fabs(dy) < 6.0f) return tap("Attack2");
    if (dy < 0) return {};
    return riseTo(t->y, {});
  }
  if (!bubbles.empty()) {
    const Hanging* b = &bubbles.front();
    for (const Hanging& h : bubbles)
      if (std::fabs(h.x - p.x) < std::fabs(b->x - p.x)) b = &h;
    const float dx = b->x - p.x, dy = b->y - c.y;
    const float side = std::fabs(dx);
    if (info->mDashCharges < 1 && !g->isGrounded()) return {};
    if (side < 40.0f) return {dx < 0 ? "MultiRight" : "MultiLeft"};
    if (side > 140.0f) return {toward(dx)};
    if (!facing(dx)) return {toward(dx)};
    if (std::fabs(dy) < 10.0f) return tap("WepChange");
    if (dy < 0) return {};
    return riseTo(b->y, {});
  }
  if (!g->isGrounded()) return {};
  for (float l : lasers)
    if (std::fabs(l - p.x) < 30.0f) return {p.x < l ? "MultiLeft" : "MultiRight"};
  return {};
}

std::vector<std::string> FirstFormBot::strayed(uint32_t frame) {
  std::vector<std::string> k = keys(frame);
  if (seed == 0 || deadAt >= 0) return k;
  // One window of kWindow frames in kOdds strays into one of the moves.
  constexpr uint32_t kWindow = 12, kOdds = 7;
  uint32_t h = seed * 2654435761u ^ (frame / kWindow) * 40503u;
  h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
  if (h % kOdds != 0) return k;
  static const std::vector<std::vector<std::string>> kMoves = {{}, {"MultiLeft"}, {"MultiRight"}, {"Jump"}};
  return kMoves[(h / kOdds) % kMoves.size()];
}

// Puts the leg's start save where the game reads its save, once the
// engine has booted.
void placeSave(const qelsave::Bytes& save) {
  if (save.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path(), ec);
  qelsave::writeFile(cTaskBackup::filePath(), save);
}

// What a finished play showed: the probe's view with the fight check's
// account of the fighter; both watches are detached.
Outcome outcomeOf(RoadFight& fight, Probe& probe) {
  fight.detach();
  probe.detach();
  Outcome seen = probe.seen;
  seen.lost = fight.lost(0);
  seen.fallen = fight.fallen(0);
  seen.firstHit = fight.firstHitFrame(0);
  seen.lastHit = fight.lastHitFrame(0);
  seen.faults = fight.faults();
  return seen;
}

// Plays the log on the save in this process.
Outcome playHere(const Options& o, const QelReplayLog& log, const qelsave::Bytes& save) {
  QelTSharedPointer<RoadFight> fight;
  QelTSharedPointer<Probe> probe;
  GameReplaySetup setup;
  setup.name = "search";
  setup.talksRead = o.talks;
  if (!o.pictureFrames.empty()) {
    // Only the frames pictured are rasterised.
    setup.pixels = true;
    setup.watch = [&o](uint32_t frame) {
      qelGpuSetPixelsSkipped(o.pictureFrames.count(frame + 1) == 0);
      if (o.pictureFrames.count(frame) == 0) return;
      QelGpuImage img;
      if (!qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img))) return;
      qelPngWrite(o.pictures + "/" + std::to_string(frame) + ".png", img.width, img.height, img.pixels.data());
    };
  }
  setup.started = [&](QelTestEngine& engine) {
    if (!o.pictureFrames.empty()) qelGpuSetPixelsSkipped(o.pictureFrames.count(0) == 0);
    if (o.demoSave) writeDemoSave(engine);
    fight = new RoadFight(o.log, fighters(o));
    probe = new Probe(fight.get(), fighters(o).front().falls, o.untilLost,
                      o.backTo >= 0 ? uint32_t(o.backTo) : o.start, o.door, o.play ? o.trace : std::string());
    if (o.aim > 0) {
      const RoadFighter f = fighters(o).front();
      probe->target = f.part ? f.part : f.body;
    }
    attachReplayWatch(fight.get());
    attachReplayWatch(probe.get());
    placeSave(save);
  };
  Outcome seen;
  setup.finished = [&](QelTestEngine&) {
    seen = outcomeOf(*fight, *probe);
    seen.ran = true;
  };
  playGameReplay(log, setup);
  if (!o.pictureFrames.empty()) qelGpuSetPixelsSkipped(false);
  return seen;
}

// One run of the bot from `start` on the log `from` (whose inputs before
// `start` are kept): the log it made, cut where it stopped, what the run
// saw, the hits the form had taken, the frame it stopped at (-1: it did not
// stop) and whether the form's death had begun there.
struct BotRun {
  QelReplayLog log;
  Outcome seen;
  uint32_t hits = 0;
  int32_t ended = -1;
  bool dying = false;
};

// Plays the bot with the seed until the form's death begins or it has
// taken `stopAt` hits (0: its death only), or --max frames.
BotRun runBot(const Options& o, const QelReplayLog& from, uint32_t start, const qelsave::Bytes& save, uint32_t seed,
              uint32_t stopAt) {
  BotRun run;
  QelReplayLog& live = run.log;
  live.frames = start + o.max;
  for (const QelReplayLog::Change& c : from.changes)
    if (c.frame < start) live.changes.push_back(c);
  FirstFormBot bot;
  bot.seed = seed;
  bot.guest = o.bot == "first-form-guest";
  GameReplaySetup setup;
  setup.name = "search";
  setup.talksRead = o.talks;
  QelTSharedPointer<RoadFight> fight;
  QelTSharedPointer<Probe> probe;
  setup.started = [&](QelTestEngine&) {
    fight = new RoadFight(o.log, fighters(o));
    probe = new Probe(fight.get(), fighters(o).front().falls, o.untilLost, start, o.door);
    attachReplayWatch(fight.get());
    attachReplayWatch(probe.get());
    placeSave(save);
  };
  setup.watch = [&](uint32_t frame) {
    if (frame + 1 < start || run.ended >= 0) return;
    std::vector<std::string> k = bot.strayed(frame + 1);
    run.dying = bot.deadAt >= 0;
    if (bot.deadAt < 0 && stopAt > 0 && bot.hits >= stopAt) bot.deadAt = int32_t(frame + 1);
    if (bot.deadAt >= 0) {
      run.ended = bot.deadAt;
      k.clear();
      live.frames = frame + 2;
    }
    if (k != bot.last || live.changes.empty()) live.changes.push_back({frame + 1, k});
    bot.last = k;
  };
  setup.finished = [&](QelTestEngine&) { run.seen = outcomeOf(*fight, *probe); };
  playGameReplay(live, setup);
  run.hits = bot.hits;
  return run;
}

// Plays the log to --start and the bot from there until the form's death
// begins (or its --bot-hits); writes the log it made to --out.
int playBot(const Options& o, const QelReplayLog& original, const qelsave::Bytes& save) {
  const BotRun run = runBot(o, original, o.start, save, o.botSeed, o.botHits);
  tell("the bot's log", run.seen);
  std::printf("the bot: %u hits, stopped at frame %d%s, %u frames\n", run.hits, run.ended,
              run.dying ? " (the death begun)" : "", run.log.frames);
  if (!o.out.empty()) {
    std::ofstream out(o.out);
    out << logText(original, run.log);
    std::printf("wrote %s\n", o.out.c_str());
  }
  return run.ended >= 0 ? 0 : 1;
}

// The run's scratch folder: made afresh for each run, readable by its user
// alone, so that two runs (or two users) never share or race for one; the
// children work in folders of their own inside it. Removed when main ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-fight-search-XXXXXX").string();
    if (mkdtemp(pattern.data())) mPath = pattern;
  }
  ~ScratchFolder() {
    if (mPath.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return mPath; }

 private:
  std::string mPath;
};
const ScratchFolder* sScratch = nullptr;

std::string scratchBase() { return sScratch->path(); }

// Runs `work` in a child process of its own (its own scratch folder, its
// output silenced); the parent never boots the game, so that it can fork.
template <class Work>
pid_t spawn(const std::string& resultFile, Work work) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const std::string scratch = scratchBase() + "/" + std::to_string(long(getpid()));
  std::filesystem::create_directories(scratch);
  setenv("QEL_TEST_TMP", scratch.c_str(), 1);
  if (!std::getenv("QEL_SEARCH_VERBOSE")) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
  }
  work(resultFile);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  _exit(0);
}

void writeOutcome(const std::string& file, const Outcome& s) {
  std::ofstream out(file);
  out << s.ran << " " << s.lost << " " << s.fallen << " " << s.fellAt << " " << s.playerLost << " " << s.playerHp
      << " " << s.died << " " << s.x << " " << s.y << " " << s.startX << " " << s.startY << " " << s.firstHit << " "
      << s.lastHit << " " << s.othersLost << " " << s.gateX << " " << s.gateY << " " << s.offLine << "\n";
  for (const std::string& f : s.faults) out << f << "\n";
}

Outcome readOutcome(const std::string& file) {
  Outcome s;
  std::ifstream in(file);
  in >> s.ran >> s.lost >> s.fallen >> s.fellAt >> s.playerLost >> s.playerHp >> s.died >> s.x >> s.y >> s.startX >>
      s.startY >> s.firstHit >> s.lastHit >> s.othersLost >> s.gateX >> s.gateY >> s.offLine;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) s.faults.push_back(line);
  return s;
}

// Plays each log in a child, `jobs` at a time; their outcomes in order.
std::vector<Outcome> playAll(const Options& o, const std::vector<QelReplayLog>& logs, const qelsave::Bytes& save) {
  std::vector<Outcome> outcomes(logs.size());
  std::map<pid_t, size_t> running;
  const std::string base = scratchBase() + "/results-" + std::to_string(long(getpid()));
  std::filesystem::create_directories(base);
  auto file = [&](size_t i) { return base + "/" + std::to_string(i); };
  size_t next = 0;
  while (next < logs.size() || !running.empty()) {
    while (next < logs.size() && int(running.size()) < o.jobs) {
      const size_t i = next++;
      running[spawn(file(i), [&, i](const std::string& f) { writeOutcome(f, playHere(o, logs[i], save)); })] = i;
    }
    int status = 0;
    const pid_t done = wait(&status);
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    outcomes[it->second] = readOutcome(file(it->second));
    running.erase(it);
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return outcomes;
}

// The save the --from legs leave, or the --save file.
bool startSave(const Options& o, qelsave::Bytes& save) {
  qelsave::Bytes first;
  if (!o.save.empty() && !qelsave::readFile(o.save, first)) return false;
  if (o.from.empty()) {
    save = first;
    return true;
  }
  const std::string file = scratchBase() + "/save-" + std::to_string(long(getpid()));
  const pid_t pid = spawn(file, [&](const std::string& f) {
    std::vector<RoadLeg> legs;
    for (const std::string& name : o.from) {
      RoadLeg leg;
      leg.name = name;
      if (!readGameReplay(name, leg.log, nullptr)) return;
      legs.push_back(std::move(leg));
    }
    // The last leg's save: played through playRoad, which carries it.
    legs.back().finished = [f] {
      qelsave::Bytes bytes;
      if (qelsave::readFile(cTaskBackup::filePath(), bytes)) qelsave::writeFile(f, bytes);
    };
    playRoad(legs, first);
  });
  int status = 0;
  waitpid(pid, &status, 0);
  const bool ok = qelsave::readFile(file, save);
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return ok;
}

float score(const Options& o, const Outcome& s) {
  if (!s.ran) return -1e9f;
  // A try the fight check faults (a hit off the screen) is worth little.
  return float(s.lost) + o.others * float(s.othersLost - s.lost) - o.care * float(s.playerLost) - (s.died ? 1e6f : 0.0f) +
         (s.fellAt >= 0 ? 1e5f : 0.0f) - 1e4f * float(s.faults.size()) - o.aim * std::max(s.offLine, 0.0f);
}


std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, by);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--log") o.log = value();
    else if (a == "--from") o.from = split(value(), ',');
    else if (a == "--save") o.save = value();
    else if (a == "--keep-save") o.keepSave = value();
    else if (a == "--body") o.body.push_back(value());
    else if (a == "--part") o.part.push_back(value());
    else if (a == "--counter") o.counter.push_back(value());
    else if (a == "--falls") o.falls = std::stoi(value());
    else if (a == "--follows") o.follows = true;
    else if (a == "--fighter") o.fighter = value();
    else if (a == "--start") o.start = uint32_t(std::stoul(value()));
    else if (a == "--try") o.tries.push_back(value());
    else if (a == "--back-try") o.backTries.push_back(value());
    else if (a == "--chunk") o.chunk = uint32_t(std::stoul(value()));
    else if (a == "--look") o.look = uint32_t(std::stoul(value()));
    else if (a == "--max") o.max = uint32_t(std::stoul(value()));
    else if (a == "--care") o.care = std::stof(value());
    else if (a == "--others") o.others = std::stof(value());
    else if (a == "--aim") o.aim = std::stof(value());
    else if (a == "--resume") o.resume = std::stoll(value());
    else if (a == "--walk-from") o.walkFrom = std::stoll(value());
    else if (a == "--near") o.near = std::stof(value());
    else if (a == "--until-lost") o.untilLost = std::stoi(value());
    else if (a == "--talk") o.talks.push_back(std::stoi(value()));
    else if (a == "--demo-save") o.demoSave = true;
    else if (a == "--bot") o.bot = value();
    else if (a == "--bot-hits") o.botHits = uint32_t(std::stoul(value()));
    else if (a == "--bot-seed") o.botSeed = uint32_t(std::stoul(value()));
    else if (a == "--bot-seeds") o.botSeeds = uint32_t(std::stoul(value()));
    else if (a == "--to-door") o.door = std::stoi(value());
    else if (a == "--back-to") o.backTo = std::stoll(value());
    else if (a == "--back-at") {
      const std::vector<std::string> xy = split(value(), ',');
      if (xy.size() != 2) {
        std::fprintf(stderr, "--back-at takes X,Y\n");
        return false;
      }
      o.backAtGiven = true;
      o.backAtX = std::stof(xy[0]);
      o.backAtY = std::stof(xy[1]);
    }
    else if (a == "--after") o.after = value();
    else if (a == "--finish") o.finish = true;
    else if (a == "--wait") o.wait = uint32_t(std::stoul(value()));
    else if (a == "--back") o.back = true;
    else if (a == "--jobs") o.jobs = std::max(1, std::stoi(value()));
    else if (a == "--beam") o.beam = std::max(1, std::stoi(value()));
    else if (a == "--out") o.out = value();
    else if (a == "--play") o.play = true;
    else if (a == "--pictures") o.pictures = value();
    else if (a == "--trace") o.trace = value();
    else if (a == "--picture")
      for (const std::string& f : split(value(), ',')) o.pictureFrames.insert(uint32_t(std::stoul(f)));
    else {
      std::fprintf(stderr, "unknown option %s (the opening comment of FightSearch.cpp tells them)\n", a.c_str());
      return false;
    }
  }
  if (o.log.empty() || (o.body.empty() && o.fighter.empty())) {
    std::fprintf(stderr, "--log and --body (or --fighter) are needed\n");
    return false;
  }
  if (!o.play && !o.finish && o.bot.empty() && o.tries.empty()) {
    std::fprintf(stderr, "a search needs at least one --try\n");
    return false;
  }
  if (o.backTries.empty())
    o.backTries = {"MultiLeft", "MultiRight", "MultiUp", "MultiDown", "MultiLeft MultiUp", "MultiLeft MultiDown",
                   "MultiRight MultiUp", "MultiRight MultiDown"};
  return true;
}

// Reads a log under tests/replays, or at a path (a name with a slash).
bool readLog(const std::string& name, QelReplayLog& log) {
  std::string error;
  bool read = false;
  if (name.find('/') == std::string::npos) {
    read = readGameReplay(name, log, &error);
  } else {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    read = in && parseGameReplay(log, text.str(), &error);
    if (!in) error = "cannot read " + name;
  }
  if (!read) std::fprintf(stderr, "%s\n", error.c_str());
  return read;
}

// Walks the player back to (x, y) after the plan's end: stretches of the
// back candidates, each judged by the distance left; the frame it ends.
uint32_t walkBack(const Options& o, const QelReplayLog& original, const qelsave::Bytes& save,
                  std::vector<Stretch>& plan, float x, float y) {
  // Long steps while far, short ones for the last pixels: the inputs that
  // follow were made for the very place.
  constexpr uint32_t kSteps[] = {20, 8, 3, 1};
  constexpr uint32_t kMaxFrames = 1800;
  uint32_t at = plan.empty() ? o.start : plan.back().to;
  const uint32_t until = at + kMaxFrames;
  float left = 1e30f;
  while (at < until && left >= o.near) {
    std::vector<QelReplayLog> logs;
    std::vector<std::pair<size_t, uint32_t>> made;
    // Standing still is a try too: the walk may be held up (a talk).
    for (size_t t = 0; t <= o.backTries.size(); ++t)
      for (uint32_t step : kSteps) {
        if (t == o.backTries.size() && step != kSteps[0]) continue;
        std::vector<Stretch> p = plan;
        p.push_back({at, at + step, t < o.backTries.size() ? parseKeys(o.backTries[t]) : KeySet{}});
        logs.push_back(buildLog(original, o.start, p, at + step));
        made.push_back({t, step});
      }
    const std::vector<Outcome> seen = playAll(o, logs, save);
    // Standing still, the last try, wins a tie: a walk that is held up (a
    // door not open yet) waits where it is.
    size_t best = seen.size();
    float bestLeft = 1e30f;
    for (size_t n = 0; n < seen.size(); ++n) {
      const size_t i = (n + seen.size() - 1) % seen.size();
      const bool toGate = o.door >= 0;
      const bool shut = toGate && seen[i].gateX == 0.0f && seen[i].gateY == 0.0f;
      const float d = (shut ? 1e6f
                       : toGate ? std::hypot(seen[i].x - seen[i].gateX, seen[i].y - seen[i].gateY)
                                : std::hypot(seen[i].x - x, seen[i].y - y)) +
                      (seen[i].died ? 1e6f : 0.0f);
      if (d < bestLeft) best = i, bestLeft = d;
    }
    if (best == seen.size()) best = seen.size() - 1;
    const auto [t, step] = made[best];
    const bool still = t == o.backTries.size();
    plan.push_back({at, at + step, still ? KeySet{} : parseKeys(o.backTries[t])});
    at += step;
    left = bestLeft;
    std::printf("back at frame %u: %.1f from where the fight began (%s for %u)\n", at, left,
                still ? "nothing" : o.backTries[t].c_str(), step);
    std::fflush(stdout);
  }
  return at;
}

}  // namespace

// The bot hit by hit (--bot-seeds N): from the log so far, a run of each
// seed 0 to N-1 (--jobs at a time, each in a child) plays on to the form's
// next hit; the run that reached it with the most of the player's life
// left, the earliest of equals, is kept, and the next hit is played from
// where it stopped, until the form's death begins. Seed 0 is the bot's
// rule itself.
int searchBot(const Options& o, const QelReplayLog& original, const qelsave::Bytes& save) {
  const std::string base = scratchBase() + "/bot-" + std::to_string(long(getpid()));
  std::filesystem::create_directories(base);
  QelReplayLog log = original;
  uint32_t start = o.start;
  int result = 1;
  for (uint32_t hit = 1; hit <= 64; ++hit) {
    auto file = [&](uint32_t seed) { return base + "/" + std::to_string(seed); };
    std::map<pid_t, uint32_t> running;
    uint32_t next = 0;
    while (next < o.botSeeds || !running.empty()) {
      while (next < o.botSeeds && int(running.size()) < o.jobs) {
        const uint32_t seed = next++;
        running[spawn(file(seed), [&, seed](const std::string& f) {
          const BotRun run = runBot(o, log, start, save, seed, hit);
          std::ofstream out(f);
          out << run.hits << " " << run.ended << " " << run.dying << " " << run.seen.playerHp << " " << run.seen.died
              << "\n";
          std::ofstream(f + ".replay") << logText(original, run.log);
        })] = seed;
      }
      int status = 0;
      const pid_t done = wait(&status);
      if (done < 0) break;
      running.erase(done);
    }
    struct Reached {
      uint32_t seed = 0, hits = 0;
      int32_t ended = -1, life = 0;
      bool dying = false, died = false;
    };
    std::optional<Reached> best;
    for (uint32_t seed = 0; seed < o.botSeeds; ++seed) {
      Reached r;
      r.seed = seed;
      std::ifstream in(file(seed));
      if (!(in >> r.hits >> r.ended >> r.dying >> r.life >> r.died)) continue;
      if (r.ended < 0 || r.died || (r.hits < hit && !r.dying)) continue;
      if (!best || r.life > best->life || (r.life == best->life && r.ended < best->ended)) best = r;
    }
    if (!best) {
      std::printf("no seed reached hit %u from frame %u\n", hit, start);
      break;
    }
    std::printf("hit %u: seed %u at frame %d, life %d%s\n", best->hits, best->seed, best->ended, best->life,
                best->dying ? ", the death begun" : "");
    std::fflush(stdout);
    QelReplayLog made;
    if (!readLog(file(best->seed) + ".replay", made)) break;
    log = std::move(made);
    start = uint32_t(best->ended);
    hit = std::max(hit, best->hits);
    if (best->dying) {
      result = 0;
      break;
    }
  }
  if (!o.out.empty()) {
    std::ofstream(o.out) << logText(original, log);
    std::printf("wrote %s (cut at frame %u, for a --finish --start %u)\n", o.out.c_str(), start, start);
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return result;
}

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (const char* locale : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(locale);
  ::testing::InitGoogleTest(&argc, argv);
  Options o;
  if (!parseOptions(argc, argv, o)) return 2;
  const ScratchFolder scratch;
  if (scratch.path().empty()) {
    std::perror("cannot make a scratch folder");
    return 1;
  }
  sScratch = &scratch;
  QelReplayLog original, after;
  if (!readLog(o.log, original) || (!o.after.empty() && !readLog(o.after, after))) return 1;
  const QelReplayLog* afterLog = o.after.empty() ? nullptr : &after;
  qelsave::Bytes save;
  if (!startSave(o, save)) {
    std::fprintf(stderr, "the start save could not be made\n");
    return 1;
  }
  if (!o.keepSave.empty() && !qelsave::writeFile(o.keepSave, save)) {
    std::fprintf(stderr, "cannot write %s\n", o.keepSave.c_str());
    return 1;
  }
  if (!o.bot.empty()) return o.botSeeds > 0 ? searchBot(o, original, save) : playBot(o, original, save);
  if (o.play) {
    const std::vector<Outcome> seen = playAll(o, {original}, save);
    tell(o.log.c_str(), seen[0]);
    return 0;
  }
  // The plans kept (one for the greedy search, --beam of them else), each
  // with what its last try saw.
  struct Kept {
    std::vector<Stretch> plan;
    Outcome seen;
    std::string tried;
  };
  std::vector<Kept> beam = {Kept{}};
  uint32_t at = o.start;
  bool fallen = false;
  if (o.finish) {
    // The fight is in the log before --start: only what follows it is made.
    beam.front().seen = playAll(o, {buildLog(original, o.start, {}, o.start)}, save)[0];
    beam.front().seen.fellAt = int32_t(o.start) - 1;
    fallen = true;
  }
  while (at < o.start + o.max && !fallen) {
    std::vector<QelReplayLog> logs;
    std::vector<std::pair<size_t, size_t>> made;
    for (size_t k = 0; k < beam.size(); ++k)
      for (size_t t = 0; t < o.tries.size(); ++t) {
        std::vector<Stretch> p = beam[k].plan;
        p.push_back({at, at + o.chunk + o.look, parseKeys(o.tries[t])});
        logs.push_back(buildLog(original, o.start, p, at + o.chunk + o.look));
        made.push_back({k, t});
      }
    const std::vector<Outcome> seen = playAll(o, logs, save);
    // The best tries, first found first on ties; a try that felled the
    // fighter within its chunk ends the search.
    std::vector<size_t> order(seen.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return score(o, seen[a]) > score(o, seen[b]); });
    std::vector<Kept> next;
    for (size_t i : order) {
      if (next.size() >= size_t(o.beam)) break;
      const auto [k, t] = made[i];
      const bool fell = seen[i].fellAt >= 0 && uint32_t(seen[i].fellAt) < at + o.chunk;
      Kept kept{beam[k].plan, seen[i], o.tries[t]};
      kept.plan.push_back({at, fell ? uint32_t(seen[i].fellAt) + 1 : at + o.chunk, parseKeys(o.tries[t])});
      next.push_back(std::move(kept));
      if (fell) {
        next = {next.back()};
        fallen = true;
        break;
      }
    }
    beam = std::move(next);
    const Outcome& best = beam.front().seen;
    at = beam.front().plan.back().to;
    std::printf("frame %u: %s -> fighter lost %d, others %d, player lost %d%s\n", at, beam.front().tried.c_str(),
                best.lost, best.othersLost - best.lost, best.playerLost, best.died ? ", died" : "");
    std::fflush(stdout);
  }
  std::vector<Stretch> plan = beam.front().plan;
  const Outcome last = beam.front().seen;
  if (last.fellAt < 0) {
    std::printf("the fighter did not fall within %u frames\n", o.max);
    // What was found, for a look at it (--play --picture).
    if (!o.out.empty()) {
      std::ofstream out(o.out);
      out << logText(original, buildLog(original, o.start, plan, at));
      std::printf("wrote %s\n", o.out.c_str());
    }
    return 1;
  }
  const uint32_t fell = uint32_t(last.fellAt);
  if (!o.finish)
    std::printf("the fighter fell at frame %u, %u frames (%.1f s) into the fight\n", fell, fell - o.start,
                (fell - o.start) / 60.0);
  if (!o.finish && !o.out.empty()) {
    // The fight's log cut after the fall, for a later --finish when what
    // follows has to be made again.
    const uint32_t cut = plan.empty() ? o.start : plan.back().to;
    std::ofstream out(o.out + ".fight");
    out << logText(original, buildLog(original, o.start, plan, cut));
    std::printf("wrote %s.fight (--finish --start %u)\n", o.out.c_str(), cut);
  }
  // After the fall: the wait, the original's inputs from --resume on (to
  // --walk-from, when given), the walk back, the rest of the original.
  uint32_t at2 = plan.empty() ? o.start : plan.back().to;
  if (o.wait > 0) plan.push_back({at2, at2 + o.wait, {}});
  at2 = plan.empty() ? o.start : plan.back().to;
  if (o.resume >= 0 && o.walkFrom > o.resume) {
    plan.push_back({at2, uint32_t(at2 + o.walkFrom - o.resume), {}, o.resume, afterLog});
    at2 = plan.back().to;
  }
  if (o.back)
    at2 = o.backAtGiven ? walkBack(o, original, save, plan, o.backAtX, o.backAtY)
                        : walkBack(o, original, save, plan, last.startX, last.startY);
  uint32_t frames = at2;
  if (o.resume >= 0) {
    const int64_t from = o.walkFrom > o.resume ? o.walkFrom : o.resume;
    frames = uint32_t(at2 + int64_t((afterLog ? *afterLog : original).frames) - from);
    plan.push_back({at2, frames, {}, from, afterLog});
  }
  const QelReplayLog log = buildLog(original, o.start, plan, frames);
  const std::vector<Outcome> check = playAll(o, {log}, save);
  tell("the new log", check[0]);
  if (!o.out.empty()) {
    std::ofstream out(o.out);
    out << logText(original, log);
    std::printf("wrote %s\n", o.out.c_str());
  }
  return check[0].fellAt >= 0 && check[0].faults.empty() ? 0 : 1;
}
