// The monitors as the hosts drive them: a page asked for before the start,
// the pilot's animated change frame by frame, the slide under a time scale,
// the reset and the track-swap monitors' one-frame change.
#include <gtest/gtest.h>

#include "game/pause_screen/windows/cHudWorkSubMonitor.h"
#include "tests/game/pause_screen/SubScreenTestEnv.h"

namespace {

using subtest::kPagePos;

// The tests set request fields, step frames, then read the sequences and page fields. A check
// placed straight after a call, with no frames between, sees that call's own effect.
class MonitorTest : public SubScreenTest {
 protected:
  cHudWorkSubMonitor* open() {
    cHudWorkSubMonitor* m = cHudWorkSubMonitor::create(host());
    m->setStartRequest(1);
    // Two frames past the entry track, so that a page asked for afterwards starts its change at
    // once instead of waiting as in the first test.
    frames(uint32_t(subtest::kMonitorInLength) + 2);
    return m;
  }
  static QelVec3 rootOf(cHudWorkSubMonitor* m) { return subNodeLocalPos(m->mPictureSeq.get(), hashName("Root")); }
  // Frames until the change request clears, at most 40.
  int framesOfChange(cHudWorkSubMonitor* m) {
    // The frame in which the request clears is counted too, and 0 comes back when none is pending.
    // A request that never clears ends the loop at 40 without a failure of its own, so callers
    // check the page or the request afterwards.
    int n = 0;
    while (m->mChangeRequest != 0 && n < 40) {
      frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(MonitorTest, ARequestBeforeTheStartWaitsForTheMonitorToOpen) {
  cHudWorkSubMonitor* m = cHudWorkSubMonitor::create(host());
  m->requestPage(1);
  frames(20);
  EXPECT_EQ(m->mChangeRequest, 1);
  EXPECT_EQ(m->mCurrentPage, 0);
  EXPECT_EQ(m->mActionHash, hashName("coActionWait"));
  m->setStartRequest(1);
  // These frames cover the entry as well as the change, so both together have to fit in the
  // helper's 40.
  framesOfChange(m);
  EXPECT_EQ(m->mChangeRequest, 0);
  EXPECT_EQ(m->mCurrentPage, 1);
  EXPECT_TRUE(plays(m->mPartSeq.get(), "Dorran_Sub"));
}

TEST_F(MonitorTest, TheFigureSlidesBetweenPagesAndTheRequestLastsTheWholeChange) {
  cHudWorkSubMonitor* m = open();
  EXPECT_TRUE(plays(m->mBaseSeq.get(), "KeyRifle"));
  m->requestPage(1);
  const int toFigure = framesOfChange(m);
  EXPECT_EQ(rootOf(m).x, kPagePos[1][0]);
  EXPECT_TRUE(shown(m->mPartSeq.get()));
  EXPECT_TRUE(hangsOn(m->mPartSeq.get(), m->mPictureSeq.get(), "Root"));
  EXPECT_GT(toFigure, int(subtest::kFadeLength));

  // Page 1 to page 3: the fade, then five placements of the slide.
  m->requestPage(3);
  const float from = kPagePos[1][0], to = kPagePos[3][0];
  // The loop is written out here to record the position in each frame. Since n counts from zero, a
  // figure first on the target in the tenth frame gives arrived = 9, and a request that clears one
  // frame later leaves n = 11.
  std::vector<float> xs;
  int n = 0, arrived = -1;
  while (m->mChangeRequest != 0 && n < 40) {
    frames(1);
    xs.push_back(rootOf(m).x);
    if (arrived < 0 && xs.back() == to) arrived = n;
    ++n;
  }
  const std::vector<float> slide = {from, from + (to - from) / 4, from + (to - from) / 2, from + 3 * (to - from) / 4, to};
  // The four placements after the start must come in consecutive frames and match as exact floats.
  // The start is left out of the search.
  auto at = std::search(xs.begin(), xs.end(), slide.begin() + 1, slide.end());
  EXPECT_NE(at, xs.end()) << "the slide's quarter steps";
  EXPECT_EQ(rootOf(m).y, kPagePos[3][1]);
  EXPECT_TRUE(plays(m->mPartSeq.get(), "Dorran_Counter"));
  EXPECT_EQ(m->mCurrentPage, 3);
  EXPECT_EQ(n, arrived + 2) << "the request clears a frame after the figure has arrived";

  // The page already shown: the in-place path.
  m->requestPage(3);
  framesOfChange(m);
  EXPECT_EQ(rootOf(m).x, to);
  EXPECT_TRUE(plays(m->mPartSeq.get(), "Dorran_Counter"));

  // Back to page 0: the part fades and the rifle picture returns.
  m->requestPage(0);
  framesOfChange(m);
  EXPECT_FALSE(shown(m->mPartSeq.get()));
  EXPECT_TRUE(plays(m->mBaseSeq.get(), "KeyRifle"));
  EXPECT_EQ(m->mCurrentPage, 0);
}

TEST_F(MonitorTest, ALargerTimeScaleSlidesInFewerFramesAndEndsOnTheNode) {
  cHudWorkSubMonitor* m = open();
  m->requestPage(1);
  framesOfChange(m);
  m->requestPage(2);
  const int normal = framesOfChange(m);
  // Set after the normal change has been counted, so only the second count feels it.
  m->mLocalTimeScale = 2.0f;
  m->requestPage(4);
  const int fast = framesOfChange(m);
  EXPECT_LT(fast, normal);
  EXPECT_EQ(rootOf(m).x, kPagePos[4][0]);
  EXPECT_EQ(rootOf(m).y, kPagePos[4][1]);
}

TEST_F(MonitorTest, ResetShowsPageZeroAtOnceAndKeepsTheTarget) {
  cHudWorkSubMonitor* m = open();
  m->requestPage(4);
  framesOfChange(m);
  m->resetPage();
  EXPECT_EQ(m->mCurrentPage, 0);
  // The target stays at 4 here, whereas resetting the track-swap monitors below also puts their
  // target back to 0.
  EXPECT_EQ(m->mTargetPage, 4);
  EXPECT_FALSE(shown(m->mPartSeq.get()));
  EXPECT_EQ(rootOf(m).x, kPagePos[0][0]);
  EXPECT_TRUE(plays(m->mBaseSeq.get(), "KeyRifle"));
}

TEST_F(MonitorTest, TheTrackSwapMonitorsChangeInOneFrame) {
  struct Case {
    // Lambdas without captures convert to this pointer type; their written return type turns each
    // class's pointer into the shared base.
    cHudWorkSubMaMonitor* (*make)(cHudWork*);
    const char* page2;
  };
  const Case cases[] = {{[](cHudWork* h) -> cHudWorkSubMaMonitor* { return cHudWorkSubMaMonitor::create(h); }, "G-Vantor_Maneuver"},
                        {[](cHudWork* h) -> cHudWorkSubMaMonitor* { return cHudWorkSubOmlMonitor::create(h); }, "G-Vantor_Maneuver"},
                        {[](cHudWork* h) -> cHudWorkSubMaMonitor* { return cHudWorkSubLismeMonitor::create(h); }, "Lisme_KeyEx"}};
  for (const Case& c : cases) {
    cHudWorkSubMaMonitor* m = c.make(host());
    m->setStartRequest(1);
    frames(uint32_t(subtest::kMonitorInLength) + 2);
    EXPECT_TRUE(shown(m->mPictureSeq.get()));
    m->requestPage(2);
    EXPECT_EQ(framesOfChange(m), 2) << c.page2 << ": the change frame and the one it yields";
    EXPECT_TRUE(plays(m->mPictureSeq.get(), c.page2));
    m->resetPage();
    EXPECT_EQ(m->mTargetPage, 0);
    EXPECT_EQ(m->mCurrentPage, 0);
    m->setKill(true);
  }
}

}  // namespace
