#pragma once
// Fixture of the event tests: the window fixture's packages (the fade's
// wipes among them) and a background package "Bg.osb" whose track "Demo"
// lasts kBgTrackLength frames and whose palette group "Bg.osp" has "In" and
// "Out" of kBgInLength and kBgOutLength frames; a running scene with the
// game's demo controller serving it.
#include "engine/core/text/QelHashName.h"
#include "game/events/EvCmdSeqBg.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/menus/HudWorkFade.h"
#include "tests/game/menus/MenuTestEnv.h"

namespace eventtest {

constexpr float kBgTrackLength = 10, kBgInLength = 6, kBgOutLength = 4;

inline qelosbwriter::Package bgPackage() {
  namespace w = qelosbwriter;
  w::Package p = menutest::package({{"Demo", kBgTrackLength, {menutest::standing("picture", 0, 0, kBgTrackLength)}},
                                    {"Other", 3, {menutest::standing("picture", 0, 0, 3)}}});
  p.paletteRows = 2;
  p.palette.assign(size_t{2} * 256 * 4, 0);
  p.paletteGroups = {{hashName("Bg.osp"),
                      0,
                      0,
                      1,
                      {1, 2},
                      {{hashName("In"), 0xFFFF, {{0, static_cast<uint16_t>(kBgInLength)}}},
                       {hashName("Out"), 0xFFFF, {{1, static_cast<uint16_t>(kBgOutLength)}}}}}};
  return p;
}

}  // namespace eventtest

class EventTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    addPackage("Bg.osb", eventtest::bgPackage());
    startScene();
    frames(1);
    demo = getGameManager()->getDemo();
    demo->mBootFlags = mStartBootFlags;
    demo->setScene(mScene.get());
    seq = demo->getEventSequence();
    bg = demo->getBg();
    // The sequence makes its fade in its first frame.
    frames(1);
    if (mStartBootFlags & EvCmdSeq::cDemo::kBootCoverStart) return;
    for (int n = 0; n < 5 && !(demo->mStartFadeDone && fade()->mState == HudWorkFade::cFade::kClear); ++n) frames(1);
    ASSERT_EQ(fade()->mState, HudWorkFade::cFade::kClear);
  }
  void TearDown() override {
    if (cGameManager* game = getGameManager()) game->dropDemo();
    frames(1);
    MenuTest::TearDown();
  }
  HudWorkFade::cFade* fade() const { return seq->getFade(); }
  // Runs the commands from the next frame.
  void run(std::initializer_list<EvCmdSeq::cEvCmd> commands) {
    for (const EvCmdSeq::cEvCmd& c : commands) seq->pushCommand(c);
    seq->run();
  }
  // Frames until the sequence has finished, at most `limit`.
  int framesUntilEnd(int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (seq->isEnd()) return n;
    }
    return -1;
  }

  // The boot flags the start fade reads; by default no covered start, so
  // the screen is clear at once.
  uint32_t mStartBootFlags = 0;
  EvCmdSeq::cDemo* demo = nullptr;
  EvCmdSeq::cEventSequence* seq = nullptr;
  EvCmdSeq::cBg* bg = nullptr;
};
