// The demo data folder carries everything the front end loads: the first run
// goes from the calibration through both logos and the opening to the title,
// whose packages, music and menu sounds are all there.
#include "engine/platform/sound/QelResSound.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/flow/cKeyConfig.h"
#include "game/menus/cHudTitleMenu.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneCalibration.h"
#include "game/scenes/cSceneTitle.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoWriter.h"

namespace {

class DemoFrontEnd : public FrontEndTest {
 protected:
  DemoFrontEnd() { mWriteData = &writeDemoDataOnce; }
};

std::vector<std::string> loaded(const cScene* scene) {
  std::vector<std::string> names;
  for (const QelResObjSeq::SPtr& res : scene->mLoadedOSB) names.push_back(res->name());
  return names;
}

// How many players of the cue are playing, over every slot.
int playing(uint32_t cue) {
  int n = 0;
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  for (uint32_t slot = 0; sound && slot < kQelSoundSlotCount; ++slot)
    for (const QelSSoundEng::QelPlayerSPtr& p : sound->slotPlayers(slot))
      if (p->cueKey() == cue && p->isPlaying()) ++n;
  return n;
}

TEST_F(DemoFrontEnd, AFirstRunReachesTheTitleWithEveryFileLoaded) {
  // The output and the bank, as the game's start-up makes them, so the cues
  // really play.
  QelSSoundEng::getInstance()->createXAudio2();
  QelResUpdaterLoadSound::SPtr common(new QelResUpdaterLoadSound(qeldemo::kCommonSoundGroup));
  boot();
  ASSERT_TRUE(runTo("cSceneCalibration"));
  auto* calibration = static_cast<cSceneCalibration*>(mMgr->topScene());
  ASSERT_TRUE(mEngine->runUntil([&] { return calibration->mStep >= cSceneCalibration::kStepFadeIn; }, 30, "loaded"));
  EXPECT_EQ(loaded(mMgr->topScene()), (std::vector<std::string>{"Calibration.osb", "parts.osb", "GraphicText02.osb"}));
  stopCalibration();
  ASSERT_TRUE(runTo("cSceneLogo", 60));
  cScene* logo = mMgr->topScene();
  ASSERT_TRUE(mEngine->runUntil([&] { return showsTrack(logo, "Boot01"); }, 30, "the first logo"));
  EXPECT_EQ(loaded(logo), (std::vector<std::string>{"Boot01_En.osb", "Boot02.osb"})) << "a first start in English";
  ASSERT_TRUE(runTo("cSceneOPDemo", 400));
  ASSERT_TRUE(mEngine->runUntil(
      [&] {
        EvCmdSeq::cEventSequence* seq = mApp->getGameManager()->getDemo()->getEventSequence();
        return seq && seq->state() == EvCmdSeq::cEventSequence::kRunning;
      },
      120, "the opening"));
  tap(kKeyStart);
  ASSERT_TRUE(runTo("cSceneTitle", 60)) << "the opening is skipped";
  auto* title = static_cast<cSceneTitle*>(mMgr->topScene());
  ASSERT_TRUE(mEngine->runUntil([&] { return title->menu() != nullptr; }, 30, "the menu"));
  EXPECT_EQ(loaded(title), (std::vector<std::string>{"Title_En.osb", "parts.osb"}));
  EXPECT_NE(title->menu()->logo()->resource(), nullptr) << "the title logo is bound";
  EXPECT_TRUE(mApp->isBGMPlaying()) << "the title music is in the common sound group";
  EXPECT_EQ(mApp->mBgmCue, static_cast<int32_t>(qeldemo::kTitleMusicCue));
  EXPECT_EQ(playing(qeldemo::kTitleMusicCue), 1);

  // The menu sounds come from the same group: one per cursor move, and the
  // decide sound on the choice.
  frames(20);
  EXPECT_EQ(playing(qeldemo::kCursorSoundCue), 0);
  tap(kKeyMultiDown);
  EXPECT_EQ(playing(qeldemo::kCursorSoundCue), 1) << "a cursor move";
  tap(kKeyMultiUp);
  EXPECT_EQ(playing(qeldemo::kCursorSoundCue), 2) << "a second move while the first still plays";
  EXPECT_EQ(playing(qeldemo::kDecideSoundCue), 0);
  tap(kKeyDecide);
  EXPECT_EQ(playing(qeldemo::kDecideSoundCue), 1) << "the choice";
}

}  // namespace
