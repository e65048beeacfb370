#pragma once
// The screens a player reads or watches on the road and on the guest's
// road, by name: a leg's log names each with a "screen <frame> <name>" line
// after the frame it stands (see ScreenCheck.h), and the leg captures that
// frame and checks it in the leg's setting. Every name a log gives must be
// in this table, which says what the screen is and what it may show beyond
// the common rules; a screen's own checks go into its rules' `check`.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tests/game/replay/ScreenCheck.h"

struct RoadScreen {
  // What the player meets there, for the table's reader.
  std::string what;
  ScreenRules rules;
};

// The table, by screen name.
std::map<std::string, RoadScreen>& roadScreens();

// A leg's cue (RoadLeg::screenCues) for the first boss warning of the leg,
// or the first of the warning index `index`: it asks for `screen` once the
// warning names its boss and its red flash has faded out, between two
// flashes.
std::function<std::string(uint32_t)> bossWarningCue(const std::string& screen, int32_t index = -1);
// A leg's cue for the boss warning's first call, the "Warning" words shown
// in full once the first red flash has faded out.
std::function<std::string(uint32_t)> warningCallCue(const std::string& screen);
// A leg's cue for the guest's stage-start caption once its words stand.
std::function<std::string(uint32_t)> startCaptionCue(const std::string& screen);
// A leg's cue for the planet map's new-planet banner once its words stand.
std::function<std::string(uint32_t)> newPlanetCue(const std::string& screen);
// A leg's cue for the first hit the fighter `fighter` of the leg's fights
// takes from the player (RoadFight::firstHitFrame): it asks for `screen` on
// the frame after it, where the hit's flash and the gauge's first step
// show.
std::function<std::string(uint32_t)> firstHitCue(const std::string& screen, size_t fighter = 0);
// A leg's cue for the special attack's charge panel in the first form's
// finale once its three allies have cut in and stand beside the boss.
std::function<std::string(uint32_t)> cutInCue(const std::string& screen);
// A leg's cue for the charge panel's full-charge words once they stand.
std::function<std::string(uint32_t)> fullChargeCue(const std::string& screen);
// A leg's cue for the thank-you picture at the end of a staff roll: it asks
// for `screen` once the picture has come in and waits for Decide.
std::function<std::string(uint32_t)> thanksCue(const std::string& screen);
