// The new-planet notice and the warp demo, driven through their flag word
// by a recording owner: the notice's two sounds and its done bit, the finish
// bit ending the element mid-notice, the warp demo's show, play, done and
// return bits over repeated cycles (play before show waits for the show),
// and a package without the warp demo's track still ended by the owner.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/menus/cHudNewPlanet.h"
#include "tests/game/menus/StageSelectTestEnv.h"

namespace {

using Notice = menutest::Hearing<cHudNewPlanet>;

// The owner: records per frame the element's flag word and what it heard.
struct Owner : cWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (cHudNewPlanet* n = notice.get()) {
        log.push_back(n->mFlags);
        heard = static_cast<Notice*>(n)->heard;
      }
      ++frame;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHudNewPlanet::WPtr notice;
  std::vector<uint32_t> log;
  std::vector<uint32_t> heard;
  int frame = 0;
};

class NewPlanetNotice : public StageSelectTest {
 protected:
  Notice* start(int32_t mode) {
    mNotice = new Notice(mode, 0, 0, 0);
    mNotice->attachToLayer(mScene.get(), cHudNewPlanet::kSceneLayer);
    mOwner = new Owner;
    mOwner->notice = mNotice.get();
    place(mOwner.get(), 1);
    return mNotice.get();
  }
  // Frames until the element has heard `n` sounds.
  int framesToSound(size_t n, int limit = 200) {
    for (int f = 1; f <= limit; ++f) {
      frames(1);
      if (mNotice->heard.size() >= n) return f;
    }
    return -1;
  }
  int framesToDone(int limit = 200) {
    for (int f = 1; f <= limit; ++f) {
      frames(1);
      if (mNotice->mFlags & cHudNewPlanet::kDone) return f;
    }
    return -1;
  }
  bool shown() const { return mNotice->seq()->mParams.mVisible != 0; }

  QelTSharedPointer<Notice> mNotice;
  QelTSharedPointer<Owner> mOwner;
};

TEST_F(NewPlanetNotice, TheNoticeSoundsTwiceAndStaysDoneUntilItsOwnerFinishesIt) {
  start(cHudNewPlanet::kNotice);
  frames(1);
  EXPECT_TRUE(shown());
  EXPECT_EQ(mNotice->seq()->trackHash(), hashName("New_Frame"));
  EXPECT_EQ(framesToSound(1), 4);
  EXPECT_EQ(mNotice->heard.back(), cHudNewPlanet::kNoticeSounds[0]);
  EXPECT_EQ(framesToSound(2), 53);
  EXPECT_EQ(mNotice->heard.back(), cHudNewPlanet::kNoticeSounds[1]);
  const int done = framesToDone();
  EXPECT_EQ(1 + 4 + 53 + done, int(stageselecttest::kNoticeLength) + 1) << "done as the banner's track ends";
  frames(20);
  EXPECT_TRUE(mNotice->mFlags & cHudNewPlanet::kDone) << "the done bit stays in mode 0";
  cHudNewPlanet::WPtr link(mNotice.get());
  mNotice->mFlags |= cHudNewPlanet::kFinish;
  mNotice.reset();
  frames(2);
  EXPECT_EQ(link.get(), nullptr);
}

TEST_F(NewPlanetNotice, TheFinishBitEndsTheNoticeWhileItPlays) {
  start(cHudNewPlanet::kNotice);
  frames(10);
  cHudNewPlanet::WPtr link(mNotice.get());
  mNotice->mFlags |= cHudNewPlanet::kFinish;
  mNotice.reset();
  frames(2);
  EXPECT_EQ(link.get(), nullptr);
  EXPECT_EQ(mOwner->heard.size(), 1u) << "the second sound never came";
  EXPECT_FALSE(mOwner->log.back() & cHudNewPlanet::kDone);
}

TEST_F(NewPlanetNotice, TheWarpDemoCyclesOnItsOwnersBits) {
  start(cHudNewPlanet::kWarpDemo);
  frames(3);
  EXPECT_FALSE(shown()) << "waiting hidden";
  for (int cycle = 0; cycle < 3; ++cycle) {
    const std::string what = "cycle " + std::to_string(cycle);
    mNotice->heard.clear();
    // Play before show: nothing until the show bit, then it plays at once.
    mNotice->mFlags |= cHudNewPlanet::kPlay;
    frames(5);
    EXPECT_FALSE(shown()) << what;
    EXPECT_TRUE(mNotice->heard.empty()) << what;
    mNotice->mFlags |= cHudNewPlanet::kShow;
    EXPECT_EQ(framesToSound(1), 1) << what;
    EXPECT_TRUE(shown()) << what;
    EXPECT_EQ(mNotice->heard.back(), cHudNewPlanet::kWarpSounds[0]) << what;
    EXPECT_EQ(framesToSound(2), 71) << what;
    EXPECT_EQ(mNotice->heard.back(), cHudNewPlanet::kWarpSounds[1]) << what;
    EXPECT_EQ(framesToDone(), 36) << what;
    frames(10);
    EXPECT_TRUE(shown()) << what << ": the demo stays until the owner returns it";
    mNotice->mFlags |= cHudNewPlanet::kReturn;
    frames(3);
    EXPECT_EQ(mNotice->mFlags & 0xFu, 0u) << what << ": back to waiting, every request cleared";
    EXPECT_FALSE(shown()) << what;
  }
}

TEST_F(NewPlanetNotice, TheWarpDemoStartsPausedOnItsFirstFrame) {
  start(cHudNewPlanet::kWarpDemo);
  frames(2);
  mNotice->mFlags |= cHudNewPlanet::kShow;
  frames(5);
  EXPECT_TRUE(shown());
  ASSERT_NE(mNotice->seq()->player(), nullptr);
  EXPECT_FLOAT_EQ(mNotice->seq()->player()->mTime, 0.0f) << "paused on the first frame";
}

// A package without the warp demo's track: the element waits, and its
// owner's finish bit still ends it.
class NewPlanetWithoutDemo : public NewPlanetNotice {
 protected:
  void SetUp() override {
    NewPlanetNotice::SetUp();
    mPackages.clear();
    using stageselecttest::standing;
    addPackage("Planet_Select.osb", menutest::package({{"New_Frame", 10, {standing("notice", 0, 0, 10)}}}));
  }
};

TEST_F(NewPlanetWithoutDemo, TheFinishBitStillEndsTheElement) {
  start(cHudNewPlanet::kWarpDemo);
  frames(3);
  mNotice->mFlags |= cHudNewPlanet::kShow | cHudNewPlanet::kPlay;
  frames(10);
  EXPECT_FALSE(mNotice->mFlags & cHudNewPlanet::kDone);
  cHudNewPlanet::WPtr link(mNotice.get());
  mNotice->mFlags |= cHudNewPlanet::kFinish;
  mNotice.reset();
  frames(2);
  EXPECT_EQ(link.get(), nullptr);
}

}  // namespace
