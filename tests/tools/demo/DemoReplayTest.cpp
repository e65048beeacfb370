// Replays of the program with the demo boot: the recorded log passes, two
// runs agree at every checkpoint, and a changed input line is reported at the
// first checkpoint after it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/QelDemoBoot.h"
#include "tests/support/QelReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoWriter.h"

namespace {

const std::string kLog = QEL_SOURCE_DIR "/tests/replays/demo-boot.replay";

std::vector<QelReplayLog::Checkpoint> play(const QelReplayLog& log) {
  QelTestEngineSetup setup;
  setup.name = "demo-replay";
  setup.writeData = &qeldemo::writeDemoData;
  setup.installHooks = &qelInstallDemoBoot;
  QelTestEngine engine(setup);
  for (int i = 0; i < log.padCount(); ++i) EXPECT_EQ(engine.attachPad(), i);
  EXPECT_TRUE(engine.start());
  EXPECT_NE(QelDemoBoot::getInstance(), nullptr) << "the demo did not boot";
  std::string error;
  std::vector<QelReplayLog::Checkpoint> played = qelPlayReplay(engine, log, &error);
  EXPECT_EQ(error, "");
  return played;
}

TEST(DemoReplay, TheRecordedLogPasses) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(log.load(kLog, &error)) << error;
  const std::vector<QelReplayLog::Checkpoint> played = play(log);
  if (qelReplayRecording()) {
    std::ofstream(kLog) << log.withCheckpoints(played);
    GTEST_SKIP() << "recorded " << played.size() << " checkpoints into " << kLog;
  }
  EXPECT_TRUE(qelReplayCheckpointsMatch(log.checkpoints, played));
}

TEST(DemoReplay, TwoRunsGiveTheSameHashAtEveryCheckpoint) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(log.load(kLog, &error)) << error;
  const std::vector<QelReplayLog::Checkpoint> first = play(log);
  const std::vector<QelReplayLog::Checkpoint> second = play(log);
  ASSERT_EQ(first.size(), log.frames / kQelReplayCheckpointFrames);
  EXPECT_TRUE(qelReplayCheckpointsMatch(first, second));
}

TEST(DemoReplay, AChangedInputLineIsReportedAtTheFirstCheckpointAfterIt) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(log.load(kLog, &error)) << error;
  ASSERT_FALSE(log.checkpoints.empty());
  // The same log with one line changed: a key held from frame 130 on.
  std::string text;
  for (const std::string& line : log.lines) text += (line.rfind("130 ", 0) == 0 ? "130 Left Pad0.B" : line) + "\n";
  QelReplayLog changed;
  ASSERT_TRUE(changed.parse(text, &error)) << error;
  const ::testing::AssertionResult r = qelReplayCheckpointsMatch(log.checkpoints, play(changed));
  ASSERT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("first differs at frame 180"), std::string::npos) << r.message();

  EXPECT_FALSE(changed.parse("frames 10\n5 Right\n3 Left\n", &error));
  EXPECT_EQ(error, "line 3: frames must increase");
  EXPECT_FALSE(changed.parse("frames 10\n0 Banana\n", &error));
  EXPECT_EQ(error, "line 2: unknown key Banana");
}

}  // namespace
