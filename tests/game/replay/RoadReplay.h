#pragma once
// The road: the demo game from a new game onward as one chain of logs under
// tests/replays (road-NN-<leg>.replay), played in order. Every leg boots the
// game afresh on one save: the backup file the leg before it left (its
// auto-save or a save point) is put back before the leg's first frame, so a
// leg that ends in the wrong state breaks the next one.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/game/replay/ScreenCheck.h"

class QelWorkBase;

// Whether the player has a shot out: any shot, or one `kind` accepts.
bool playerShotOut(bool (*kind)(QelWorkBase*) = nullptr);
// The area code of the stage on top of the scenes; 0 off a stage.
uint32_t topArea();

// The save file with the setting's language and window, as a leg played in
// that setting is given it; false when it cannot be read.
bool giveRoadSetting(std::vector<uint8_t>& file, const ScreenSetting& setting);

struct RoadLeg {
  // The log's name under tests/replays.
  std::string name;
  QelReplayLog log;
  // Checks of where the leg ended, the engine still up; null for none.
  std::function<void()> finished;
  // Makes the watch that plays beside the leg (a gunner), or null for none.
  std::function<QelTSharedPointer<ReplayWatch>()> helper;
  // The fights the leg wins, each checked by the fight check: won by the
  // player's shots alone, on the screen, the gauge following.
  std::vector<RoadFighter> fights;
  // Called after each frame of the leg (checks of what it showed), or null.
  QelReplayFrameWatch watch;
  // A leg expected to part from its log, whose end nothing checks, stops at
  // the checkpoint it parts at.
  bool stopOnceParted = false;
  // A fork whose log stops soon after its last screen, short of the leg's
  // end: what the leg comes to (`finished`, its fights won, `creates`) is
  // the English leg's to check; its hashes, screens, cues and its fights'
  // hits up to there are its own.
  bool cutShort = false;
  // The language and window the leg is played in: the save it starts on
  // (or, for a first start, the system's language) is given them. Null
  // keeps the save's own (English in the window for a first start). The
  // screens its log names are captured and checked in it (RoadScreens.h).
  const ScreenSetting* setting = nullptr;
  // Each called after each frame: a screen's name asks that the next frame
  // be captured and checked as that screen (one a log cannot name by its
  // frame: a boss's warning between two flashes), "" for none. Each must
  // ask once on the leg.
  std::vector<std::function<std::string(uint32_t frame)>> screenCues;
  // The classes, by their type names, of works the leg must meet: each
  // must stand on the scene's layers in some frame of the leg.
  std::vector<std::string> creates;
  // A side trip: legs played in order on a copy of the save this leg left,
  // right after it; the road goes on from its own save untouched.
  std::vector<RoadLeg> sideTrip;
  // Legs each played alone on a copy of the save this leg left, right after
  // it and before its side trip: the next leg, or the first of the side
  // trip, as a Japanese player plays it.
  std::vector<RoadLeg> forks;
};

struct RoadLegRun {
  std::string name;
  std::vector<QelReplayLog::Checkpoint> played;
  // Empty when the played checkpoints are the recorded ones, else the leg's
  // name and the first frame whose hash differs.
  std::string mismatch;
  // The screens captured and checked, in order.
  std::vector<std::string> screens;
};

// Plays the legs in order, the first from a program folder holding the
// save file `firstSave` (none when empty), each leg's side trip after it;
// each leg's run, in the order played. Every picture a leg draws (its
// screens, each stage's start, the frame after each hit a fighter takes)
// holds no stand-in checkerboard, no side-view vehicle pad off its floor,
// no top-view pilot on a floor drawn black round him, no top-view view
// past its map's drawn tiles and no talk portrait but the speaker's, and
// each fighter's gauge is read on the frame after each hit it takes. With `stagePictures`, each stage's
// start is also a screen of the road's table: the prefix and the stage's
// area code in hex ("stage_1000002"), held to its golden.
std::vector<RoadLegRun> playRoad(const std::vector<RoadLeg>& legs, const std::vector<uint8_t>& firstSave = {},
                                 const char* stagePictures = nullptr);
// The stages (area codes) the last playRoad looked at. Every stage is looked
// at once, a second after its first start on the road.
const std::set<uint32_t>& roadStagesLooked();
// The legs with their forks and side trips, in the order playRoad plays
// them.
std::vector<const RoadLeg*> roadInPlayOrder(const std::vector<RoadLeg>& legs);
// After a run of the legs: while logs are being recorded, writes each leg's
// log with the hashes it played and answers true (the test then skips);
// otherwise reports every leg that parted from its log and answers false.
bool recordedRoad(const std::vector<RoadLeg>& legs, const std::vector<RoadLegRun>& runs);
