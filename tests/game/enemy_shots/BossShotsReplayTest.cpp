// A replay of the boss shots met on foot, from a stage's start with
// stand-in masters in boss 02's second arena (x 4576 to 5408): the first
// character backs out of the arena ahead of a bomb's flame spread and a
// rock bouncing after it, and once both are gone walks back under a boss-04
// gravity beam that knocks it up. The hash also takes the character's state and the live shots.
#include "engine/core/task/QelStateHash.h"
#include "game/enemy_shots/cEshBossLinks.h"
#include "game/enemy_shots/cEshWorkBs02.h"
#include "game/enemy_shots/cEshWorkBs04.h"
#include "tests/game/players/PilotFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoBossShots.h"

namespace {

struct Boss02 : cEmWork {
  Boss02() : cEmWork(1, 0, 0, 0) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

// A head holding its gravity beam from frame 300 on.
struct Head04 : cEmWork, cEshBs04Head {
  int32_t getHeadAction() override { return action; }
  float getHeadAngle() override { return 0.0f; }
  float getDispSortValue() override { return 0.0f; }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  int32_t action = 0;
};

class BossShotsReplayStage : public PilotTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    addPackage(qeldemo::kBs02Package, qeldemo::bs02ShotPackage());
    addPackage(qeldemo::kBs04Package, qeldemo::bs04ShotPackage());
    std::vector<std::string> rows(14, std::string(345, '.'));
    rows.push_back(std::string(345, '#'));
    stage(rows);
    boss = place(new Boss02, 6);
    head = place(new Head04, 6);
    head->setPosition(4924, 36, 0);
    body = dorran({4700, 16, 0});
    place(new Script(this), 0);
    qelAddStateHashField(&hashState, this);
  }
  void end() {
    qelRemoveStateHashField(&hashState, this);
    TearDown();
  }
  static void hashState(QelStateHasher& h, void* user) {
    auto* s = static_cast<BossShotsReplayStage*>(user);
    h.addValue(s->body->mStatus);
    h.addValue(s->body->mSpeedX);
    h.addValue(s->body->mSpeedY);
    h.addValue(s->body->mActionHash);
    uint32_t shots = 0;
    for (const auto& c : s->mScene->context().layerTask(7)->getChildren())
      if (cEshWork::dtiCast(c.get()) != nullptr) ++shots;
    h.addValue(shots);
  }
  struct Script : cWork {
    explicit Script(BossShotsReplayStage* owner) : owner(owner) {}
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      QEL_CO_WAIT(30);
      cEshWorkBs02::create(owner->boss, cEshWorkBs02::kFlameLeft, {4944, 16, 0}, {}, 0);
      cEshWorkBs02::create(owner->boss, cEshWorkBs02::kFlameRight, {4976, 16, 0}, {}, 0);
      cEshWorkBs02::create(owner->boss, cEshWorkBs02::kRockLeft, {5000, 100, 0}, {}, 0);
      cEshWorkBs02::create(owner->boss, cEshWorkBs02::kRockRight, {4900, 100, 0}, {}, 0);
      QEL_CO_WAIT(270);
      owner->hpBeforeBeam = owner->body->getHp();
      owner->head->action = cEshBs04Head::kActionGravity;
      // Pattern 7 stays put: a beam level with the character's chest.
      cEshWorkBs04::create(owner->head, cEshWorkBs04::kGravity, 7, {5330, 24, 0}, {}, 0);
      for (;;) {
        if ((owner->body->mStatus & cPlSHumanBase::kStatusLaunched) != 0) owner->launched = true;
        QEL_CO_YIELD();
      }
      QEL_CO_END();
    }
    BossShotsReplayStage* owner;
  };
  Boss02* boss = nullptr;
  Head04* head = nullptr;
  cPlSHumanBase* body = nullptr;
  bool launched = false;
  int32_t hpBeforeBeam = 0;
};

TEST(BossShotsReplay, TheRecordedLogPasses_OnFootInTheShots) {
  checkFixtureReplay<BossShotsReplayStage>("boss-shots-on-foot.replay", [](BossShotsReplayStage& s) {
    EXPECT_EQ(s.hpBeforeBeam, 8) << "it dodged the flames and rocks";
    EXPECT_TRUE(s.launched) << "the gravity beam knocked the character up";
  });
}

}  // namespace
