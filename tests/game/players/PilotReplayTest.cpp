// Replays of the characters on foot from a test stage's start: the first
// one walks, jumps, climbs a ladder, swims and fires; the second one
// attacks, uses her special under the pause, is downed by an event and gets
// up. The hash also takes the pilot's own state every frame.
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "game/effects/cEffLismeUnchainDDF.h"
#include "tests/game/players/PilotFixture.h"
#include "tests/game/replay/FixtureReplay.h"

namespace {

using H = cPlSHumanBase;

class PilotReplayStage : public PilotTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin(int32_t kind) {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    replayStage();
    game->mGameRecord[cGameManager::kRecPlayerKind] = static_cast<uint8_t>(kind);
    game->setGameFlag(cPlSLisme::kFlagAttack, true);
    game->mSpecialGauge = 60;
    if (kind == cPlSLisme::kPlayerKind) body = pilot<cPlSLisme>({40, 48, 0});
    else body = pilot<cPlSDorran>({40, 48, 0});
    qelAddStateHashField(&hashPilot, this);
  }
  void end() {
    qelRemoveStateHashField(&hashPilot, this);
    TearDown();
  }
  static void hashPilot(QelStateHasher& h, void* user) {
    cPlSHumanBase* p = static_cast<PilotReplayStage*>(user)->body;
    h.addValue(p->mStatus);
    h.addValue(p->mSpeedX);
    h.addValue(p->mSpeedY);
    h.addValue(p->mWaterBits);
    h.addValue(p->mShotCount);
    h.addValue(p->mActionHash);
    h.addValue(p->mSubActionHash);
    h.addValue(p->getTrackIndex());
  }
  cPlSHumanBase* body = nullptr;
};

struct FirstOnFoot : PilotReplayStage {
  void begin() { PilotReplayStage::begin(cPlSDorran::kPlayerKind); }
};

// The second character; an event downs her at frame 300 and raises her at
// frame 360, as an area script would.
struct SecondOnFoot : PilotReplayStage {
  void begin() {
    PilotReplayStage::begin(cPlSLisme::kPlayerKind);
    if (::testing::Test::HasFatalFailure()) return;
    place(new Script(this), 0);
  }
  struct Script : cWork {
    explicit Script(SecondOnFoot* owner) : owner(owner) {}
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      QEL_CO_WAIT(300);
      {
        cPlEventData down;
        down.mType = H::kEventDowned;
        owner->body->setEventData(down);
      }
      QEL_CO_WAIT(60);
      {
        cPlEventData stop;
        stop.mType = H::kEventStop;
        owner->body->setEventData(stop);
        owner->body->onEventCommand(7, 1, 0);
      }
      for (;;) QEL_CO_YIELD();
      QEL_CO_END();
    }
    SecondOnFoot* owner;
  };
};

TEST(PilotReplay, TheRecordedLogPasses_FirstCharacter) {
  checkFixtureReplay<FirstOnFoot>("pilot-first-character.replay", [](PilotReplayStage& s) {
    EXPECT_NE(s.body->mWaterBits, 0u) << "it ends in the pool";
    EXPECT_EQ(s.body->getHp(), 8);
  });
}

TEST(PilotReplay, TheRecordedLogPasses_SecondCharacter) {
  checkFixtureReplay<SecondOnFoot>("pilot-second-character.replay", [](PilotReplayStage& s) {
    auto* lisme = static_cast<cPlSLisme*>(s.body);
    EXPECT_TRUE(lisme->isActionNamed("co_updateCommonAction")) << "up again after the event";
    EXPECT_LT(lisme->mUnchainControl->mGauge, 50.0f) << "one special paid";
  });
}

}  // namespace
