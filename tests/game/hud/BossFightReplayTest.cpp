// A boss fight replayed as a player meets it, on the demo's overlay art: the
// test stage's boss trigger fires 30 frames in and the long warning flashes
// and opens its frame; once its last flash is over the gauge slides in and
// fills; Decide lands a shot of 16 hit points, Cancel a charged shot of 24
// with the critical reaction that shakes the frame; with the boss down to a
// quarter of its life the final-area script asks the gauge to leave. The
// hash takes the gauge's flags, bar widths and shake, the warning's action,
// closing flag and flashes, and the mask.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cScreenMask.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/hud/cHudBossWarning.h"
#include "tests/game/hud/HudFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoOverlays.h"

namespace {

using namespace hudtest;

// The stage's boss trigger and the fight's state in one: it starts the
// warning, then the gauge, turns the player's shots into damage and, as
// the final-area script does, asks the gauge to leave.
class BossTrigger : public cWork {
 public:
  static constexpr uint32_t kFireFrame = 30;
  static constexpr int16_t kShot = 16, kChargedShot = 24, kLeaveAt = 40;

  BossTrigger(cScene* scene, TestBoss* boss) : mScene(scene), mBoss(boss) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      step();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void step() {
    ++mFrame;
    if (mFrame == kFireFrame) mWarning = cHudBossWarning::create(0);
    if (mWarning && !mGauge && mWarning->getParent() == nullptr) {
      mGauge = cHudBossCockpit::create(0);
      mGauge->setBoss(mBoss);
    }
    if (!mGauge || !(mGauge->mFlags & cHudBossCockpit::kFlagAppeared)) return;
    const int32_t hp = mBoss->getHp();
    if (mScene->isKeyTrigger(kKeyDecide)) mBoss->setHp(std::max(0, hp - int32_t{kShot}));
    if (mScene->isKeyTrigger(kKeyCancel)) {
      mBoss->setHp(std::max(0, hp - int32_t{kChargedShot}));
      mBoss->critical();
    }
    if (mBoss->getHp() <= kLeaveAt) cHudBossCockpit::requestDisappear();
  }

  cScene* mScene;
  TestBoss* mBoss;
  uint32_t mFrame = 0;
  cHudBossWarning::SPtr mWarning;
  cHudBossCockpit::SPtr mGauge;
};

class ReplayFight : public HudTest {
 public:
  ReplayFight() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<std::pair<std::string, qelosbwriter::Package>> packages;
    std::string error;
    ASSERT_TRUE(qeldemo::overlayPackages(packages, &error)) << error;
    for (const auto& [name, package] : packages) addPackage(name, package);
    addPackage("black.osb", trackPackage({{"BlackBg"}}, {"Root"}));
    boss = place(new TestBoss(160), 6);
    getWorkGroup(cWorkGroup::kHitWorks)->add(boss.get());
    trigger = place(new BossTrigger(mScene.get(), boss.get()), 4);
    qelAddStateHashField(&hashFight, this);
  }
  void end() {
    qelRemoveStateHashField(&hashFight, this);
    trigger.reset();
    boss.reset();
    TearDown();
  }
  static void hashFight(QelStateHasher& h, void* user) {
    const BossTrigger& t = *static_cast<ReplayFight*>(user)->trigger;
    if (const cHudBossWarning* w = t.mWarning.get()) {
      h.addValue(w->getParent() != nullptr);
      h.addValue(w->mActionHash);
      h.addValue(w->mClosing);
      for (const QelTaskNode::SPtr& child : w->getChildren())
        if (const cScreenMask* m = cScreenMask::castFrom(child.get())) {
          h.addValue(m->isFading());
          h.addValue(m->mask()->mParams.mVisible);
          h.addValue(m->mask()->mParams.mLocalColor[3]);
        }
    }
    if (const cHudBossCockpit* g = t.mGauge.get()) {
      h.addValue(g->mFlags);
      h.addValue(g->mShakeTime);
      h.addValue(g->mObjController.mPosition.y);
      for (int32_t bar : {cHudBossCockpit::kDamageBar, cHudBossCockpit::kLifeBar}) {
        const QelObjSeq* s = g->seq(bar);
        h.addValue(s ? s->mParams.mVisible : 0);
        h.addValue(s ? s->mParams.mLocalMatrix[0] : 0.0f);
      }
    }
  }

  QelTSharedPointer<TestBoss> boss;
  QelTSharedPointer<BossTrigger> trigger;
};

TEST(BossFightReplay, TheWarningTheGaugeHitsAndTheLeave) {
  checkFixtureReplay<ReplayFight>("boss-warning-gauge.replay", [](ReplayFight& s) {
    EXPECT_EQ(s.boss->getHp(), 32) << "five shots and two charged shots";
    const cHudBossCockpit* gauge = s.trigger->mGauge.get();
    EXPECT_NE(gauge, nullptr);
    if (gauge) {
      EXPECT_EQ(gauge->mFlags, uint32_t{cHudBossCockpit::kFlagAppeared | cHudBossCockpit::kFlagLeaveRequest |
                                        cHudBossCockpit::kFlagLeft});
      EXPECT_EQ(gauge->getParent(), nullptr) << "it has left and ended";
    }
    EXPECT_FALSE(cHudBossCockpit::getCurrent());
  });
}

}  // namespace
