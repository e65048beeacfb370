#pragma once
// A recorded log under tests/replays played on a fixture of the game's
// tests instead of the booted program: the fixture's begin() sets its scene
// up (and the state it hashes), engine() is its test engine and end() takes
// it down. Logical key names are understood while it runs.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelReplay.h"

// Plays the log on a fresh fixture and compares (or records) its
// checkpoints; `atEnd` checks the fixture after the last frame, its engine
// still up. A fatal failure in begin() plays nothing.
template <class Fixture>
void checkFixtureReplay(const std::string& logName, const std::function<void(Fixture&)>& atEnd) {
  qelSetReplayKeyResolver(&gameReplayKey);
  qelCheckReplayLog(gameReplayPath(logName), [&](const QelReplayLog& log) {
    Fixture s;
    s.begin();
    std::vector<QelReplayLog::Checkpoint> played;
    if (!::testing::Test::HasFatalFailure()) {
      std::string error;
      played = qelPlayReplay(s.engine(), log, &error);
      EXPECT_EQ(error, "");
      atEnd(s);
    }
    s.end();
    return played;
  });
  qelSetReplayKeyResolver(nullptr);
}
