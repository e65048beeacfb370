// The demo data's "Battle.osb" as the effects play it: loaded from the demo
// data folder the way a scene loads its packages, every battle-effect kind
// finds its track and shows its nodes, the one-shots play out and end, the
// looping spark goes on until told to end; the shadows, the status marks,
// the purification glow and the attack signs all find their tracks.
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cObjSeq.h"
#include "game/effects/cEffSpawners.h"
#include "game/effects/cEffWork01.h"
#include "game/effects/cEffWork02.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoWriter.h"

namespace {

class DemoBattleTest : public GameTest {
 protected:
  DemoBattleTest() {
    mExtraSingletons = {"QelSStorageEng"};
    mWriteData = &writeDemoDataOnce;
  }
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    installEffectSpawners();
    QelResUpdaterLoadOSB::SPtr loader(new QelResUpdaterLoadOSB(qeldemo::kBattlePackage));
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          return loader->status() == QelResUpdater::kStatusUnreadable ||
                 (loader->resource() && loader->resource()->isReady());
        },
        60, "the package"));
    ASSERT_NE(loader->status(), QelResUpdater::kStatusUnreadable);
    mPackages.push_back(loader->resource());
  }
  void TearDown() override {
    removeEffectSpawners();
    GameTest::TearDown();
  }
};

TEST_F(DemoBattleTest, EveryBattleKindPlaysItsTrackOutAndTheSparkLoopsUntilItsEnd) {
  for (int32_t kind = 0; kind < kBattleEffectKindCount; ++kind) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    QelWorkBase::SPtr effect(cEffWork01::createBattleEffect(nullptr, kind, 0.0f, {0, 0, 0}, 23, false));
    cEffWork00* e = static_cast<cEffWork00*>(effect.get());
    frames(1);
    QelObjSeq* seq = e->seq();
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->trackHash(), hashName(cEffWork01::kindInfo(kind).track));
    ASSERT_NE(seq->player(), nullptr);
    const float length = seq->player()->mLength;
    EXPECT_GT(length, 1.0f) << "a track of its own length";
    EXPECT_FALSE(seq->usedNodes().empty()) << "the track shows its nodes";
    // A one-shot ends the frame after its track's end; the spark loops.
    for (int f = 1; f < static_cast<int>(length) && !e->isKill(); ++f) frames(1);
    EXPECT_FALSE(e->isKill()) << "alive while its track plays";
    frames(2);
    if (kind == kBattleEffectThunder) {
      EXPECT_FALSE(e->isKill());
      frames(50);
      EXPECT_FALSE(e->isKill()) << "the spark loops";
      EXPECT_FALSE(seq->usedNodes().empty());
      e->requestEnd();
      frames(1);
    }
    EXPECT_TRUE(e->isKill());
    frames(1);
  }
}

TEST_F(DemoBattleTest, ShadowsMarksGlowAndSignsAllHaveTheirTracks) {
  const std::vector<std::string> tracks = {
      "Shadow_PL", "Shadow_SS",   "Shadow_S",  "Shadow_M", "Shadow_L",  "Shadow_LL",     "Shadow_Boss01",
      "Stan",      "Thunder_M",   "Frame_M",   "Frame_M_End", "Frozen_M", "HyperStan", "Purify_S",
      "Purify_T",  "Attack_Sign_S", "Attack_Sign_M"};
  cWork* holder = place(new cWork, 5);
  for (const std::string& name : tracks) {
    SCOPED_TRACE(name);
    cObjSeq seq;
    seq.load(qeldemo::kBattlePackage, holder, 23);
    QelObjSeq::QelPlayer* player = seq.play(hashName(name.c_str()));
    ASSERT_NE(player, nullptr) << "the track is in the package";
    EXPECT_GT(player->mLength, 0.0f);
    frames(1);
    EXPECT_FALSE(seq.get()->usedNodes().empty());
  }
}

}  // namespace
