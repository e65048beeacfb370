// The in-play overlays on the demo data, as the window shows them: every
// package a stage lists for them is in the data folder in both languages;
// a boss fight opens with the long warning, its name shown in the opened
// frame, then the gauge slides in, fills and shows the trail of a hit, its
// words in the game's language; and
// a button prompt stands beside the guest's start caption and the timer;
// and the special attack's panel charged past its red switch, with the talk
// window's bar below it, and on to its full charge.
#include <string>
#include <vector>

#include "engine/core/object/QelDTI.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneContext.h"
#include "game/hud/cHudBossBase.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/hud/cHudBossWarning.h"
#include "game/hud/cHudButton.h"
#include "game/hud/cHudStartDemo.h"
#include "game/hud/cHudTimer.h"
#include "game/hud/cHudWorkAxelBlastDemo.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"
#include "tests/game/hud/HudFixture.h"
#include "tests/game/support/ProgramPicture.h"

namespace {

class OverlayPicture : public ProgramPictureTest {
 protected:
  void SetUp() override {
    start(true);
    ASSERT_TRUE(runTo("cSceneLogo", 60));
    ASSERT_TRUE(mEngine->runUntil([&] { return !manager()->fadeOverlay()->mParams.mVisible; }, 60, "the fade-in"));
    manager()->changeScene(&cScene::sDTI, nullptr, 1);
    ASSERT_TRUE(runTo("cScene", 10));
    // What a stage lists for the overlays, in either language, and the
    // packages the overlays load by name.
    std::vector<QelString> names;
    const int32_t language = mApp->getLanguage();
    for (int32_t l : {0, 1}) {
      mApp->setLanguage(l);
      cHudBossBase::addResources(names);
    }
    mApp->setLanguage(language);
    cHudButton::addResources(names);
    cHudStartDemo::addResources(names, cHudStartDemo::kCaptionGroup);
    for (const char* name : {"Cokpit02.osb", "Cokpit02_En.osb", "Warning_Frame.osb", "Warning_Text.osb", "Timer.osb",
                             "Warning_Bs03_01.osb", "Warning_Bs03_01_En.osb", "Demo_Hud01.osb", "Demo_Hud02.osb",
                             "Demo31.osb", "Demo_Window.osb", "Demo_Window_En.osb"})
      names.emplace_back(name);
    for (QelString& name : names) mPackages.emplace_back(new QelResUpdaterLoadOSB(name.c_str()));
    mEngine->runUntil([&] { return missing().empty(); }, 60, "the overlays' packages");
    EXPECT_EQ(missing(), "");
  }
  void TearDown() override {
    for (cWork::SPtr& w : mWorks)
      if (w) w->detach(true);
    mWorks.clear();
    mPackages.clear();
    ProgramPictureTest::TearDown();
  }
  std::string missing() const {
    std::string out;
    for (const auto& p : mPackages)
      if (!p->resource() || !p->resource()->isReady()) out += (p->resource() ? p->resource()->name() : "?") + " ";
    return out;
  }
  cScene* scene() const { return manager()->topScene(); }
  template <class W>
  W* keep(W* work) {
    mWorks.emplace_back(work);
    return work;
  }
  void expectPicture(const std::string& name) {
    const std::string diff = matchGolden(capture(), "game/hud", name);
    EXPECT_TRUE(diff.empty()) << diff;
  }

  std::vector<QelResUpdaterLoadOSB::SPtr> mPackages;
  std::vector<cWork::SPtr> mWorks;
};

TEST_F(OverlayPicture, TheBossFightOpensWithTheWarningThenTheGaugeShowsAHit) {
  cHudBossWarning* warning = keep(cHudBossWarning::create(2).get());
  ASSERT_NE(warning->seq(cHudBossWarning::kName), nullptr);
  stepFramesToPicture(215);
  ASSERT_NE(warning->getParent(), nullptr);
  EXPECT_TRUE(warning->seq(cHudBossWarning::kName)->mParams.mVisible) << "the name shows in the open frame";
  expectPicture("boss_warning_name");
  ASSERT_TRUE(mEngine->runUntil([&] { return warning->getParent() == nullptr; }, 200, "the warning's end"));

  auto* boss = new hudtest::TestBoss(160);
  keep(boss);
  scene()->context().layerTask(6)->addChild(boss);
  mEngine->stepFrames(1);
  cHudBossCockpit* gauge = keep(cHudBossCockpit::create(2).get());
  gauge->setBoss(boss);
  ASSERT_TRUE(mEngine->runUntil([&] { return (gauge->mFlags & cHudBossCockpit::kFlagAppeared) != 0; }, 120,
                                "the gauge's fill"));
  boss->setHp(100);
  stepFramesToPicture(30);
  expectPicture("boss_gauge_trail");
}

// An English game reads the warning's name, the gauge's label and the
// boss's plate from the English packages; the fight above is a Japanese
// game's.
TEST_F(OverlayPicture, AnEnglishGamesWarningAndGaugeReadEnglish) {
  mApp->setLanguage(1);
  cHudBossWarning* warning = keep(cHudBossWarning::create(2).get());
  ASSERT_NE(warning->seq(cHudBossWarning::kName), nullptr);
  mEngine->stepFrames(215);
  expectPicture("boss_warning_name_english");
  ASSERT_TRUE(mEngine->runUntil([&] { return warning->getParent() == nullptr; }, 200, "the warning's end"));
  auto* boss = new hudtest::TestBoss(160);
  keep(boss);
  scene()->context().layerTask(6)->addChild(boss);
  mEngine->stepFrames(1);
  cHudBossCockpit* gauge = keep(cHudBossCockpit::create(2).get());
  gauge->setBoss(boss);
  ASSERT_TRUE(mEngine->runUntil([&] { return (gauge->mFlags & cHudBossCockpit::kFlagAppeared) != 0; }, 120,
                                "the gauge's fill"));
  expectPicture("boss_gauge_english");
}

TEST_F(OverlayPicture, APromptBesideTheGuestsCaptionAndTheTimer) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  cHudButton* prompt = keep(cHudButton::create(0).get());
  prompt->setControllerPosition(QelVec3(-150.0f, -60.0f, 0.0f));
  prompt->mRequestedButton = cHudButton::kA;
  auto* caption = keep(new cHudStartDemo(cHudStartDemo::kCaptionGroup));
  caption->attachToLayer(scene(), cHudStartDemo::kSceneLayer);
  cHudTimer* timer = keep(cHudTimer::castFrom(QelDTI::findByName("cHudTimer")->create()));
  ASSERT_NE(timer, nullptr);
  timer->attachToLayer(scene(), 18);
  stepFramesToPicture(40);
  expectPicture("prompt_caption_timer");
  ASSERT_TRUE(mEngine->runUntil([&] { return caption->getParent() == nullptr; }, 150, "the caption's end"));
}

TEST_F(OverlayPicture, TheSpecialAttacksPanelTurnsRedPastEightyPercent) {
  // Past the set-up, only the frames a picture is taken after draw their pixels.
  skipPixels();
  cHitWork* owner = keep(new cHitWork);
  scene()->context().layerTask(8)->addChild(owner);
  cHudWorkAxelBlastDemo* panel = keep(cHudWorkAxelBlastDemo::create(QelVec3(0.0f, 40.0f, 0.0f), owner).get());
  panel->QelWorkBase::attachToLayer(cHudWorkAxelBlastDemo::kSceneLayer, nullptr);
  mEngine->stepFrames(1);
  panel->mStartRequest = 1;
  ASSERT_TRUE(mEngine->runUntil([&] { return panel->mActionHash == hashName("coActionCharge"); }, 200, "the charge"));
  for (int i = 0; i < 100; ++i) {
    tap(cHudWorkAxelBlastDemo::kPressKey);
    mEngine->stepFrames(1);
  }
  EXPECT_EQ(panel->mPressCount, 100);
  EXPECT_EQ(panel->mChargeLevel, 83.0f);
  ASSERT_TRUE(mEngine->runUntil([&] { return panel->mRedSwitched != 0; }, 60, "the red layout"));
  ASSERT_NE(panel->mTalk.get(), nullptr);
  EXPECT_EQ(panel->mTalk.get()->mShownCount, 100);
  stepFramesToPicture(10);
  expectPicture("charge_panel_red_layout");
  // Pressed on to the full charge, the panel calls it in both languages.
  for (int i = 0; i < 100 && panel->mActionHash != hashName("coActionFullCharge"); ++i) {
    tap(cHudWorkAxelBlastDemo::kPressKey);
    mEngine->stepFrames(1);
  }
  ASSERT_EQ(panel->mActionHash, hashName("coActionFullCharge")) << "the full charge";
  // The call stands once the A button has gone.
  stepFramesToPicture(30);
  expectPicture("charge_panel_full_charge");
}

}  // namespace
