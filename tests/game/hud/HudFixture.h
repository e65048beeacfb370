#pragma once
// Fixture of the in-play HUD tests: a running scene, packages of known
// track lengths built with the writer in tools/objseq, a recording double
// of an element's sounds, and a test boss with a character hit control
// whose damage record the test sets.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cEmWork.h"
#include "game/actor/record/HitParamData.h"
#include "tests/game/support/GameTestEnv.h"

namespace hudtest {

namespace w = qelosbwriter;

struct NodeSpec {
  std::string name;
  float x = 0, y = 0;
};
struct TrackSpec {
  std::string name;
  float length = 1;
  std::vector<NodeSpec> nodes = {};  // still nodes of this track
};

// One 4 x 4 quad node "picture" per track, shown for the track's length,
// with the track's own still nodes; `nodes` adds still nodes of those names
// to every track.
inline w::Package trackPackage(const std::vector<TrackSpec>& tracks, const std::vector<std::string>& nodes = {}) {
  w::Package p = w::whiteQuadPackage(4);
  for (const TrackSpec& t : tracks) {
    w::Track track{t.name, t.length, {}};
    std::vector<NodeSpec> all = {{"picture"}};
    for (const std::string& n : nodes) all.push_back({n});
    all.insert(all.end(), t.nodes.begin(), t.nodes.end());
    // A key track ends at its next-to-last key: the last one closes it.
    const float end = t.length, close = t.length + 1;
    for (const NodeSpec& n : all) {
      w::Node node;
      node.name = n.name;
      node.tracks = {{w::kCell, {{0, w::kStep, 0}, {end, w::kStep, 0}, {close, w::kStep, 0}}},
                     {w::kPosX, {{0, w::kStep, n.x}, {end, w::kStep, n.x}, {close, w::kStep, n.x}}},
                     {w::kPosY, {{0, w::kStep, n.y}, {end, w::kStep, n.y}, {close, w::kStep, n.y}}}};
      track.nodes.push_back(node);
    }
    p.tracks.push_back(track);
  }
  return p;
}

// A sound heard by an element: the engine frame and the label.
struct Heard {
  uint32_t frame;
  uint32_t label;
  uint32_t group;
  QelSSoundEng::QelPlayerSPtr sound;
};

// The element with its sounds recorded; each sound plays until stopped.
template <class H>
struct Hearing : H {
  using H::H;
  void playSound(cWork::SoundSPtr& out, uint32_t label, uint32_t group, float, int32_t) override {
    out = new QelSSoundEng::QelPlayer(128, 0);
    heard.push_back({qelFrameCounter(), label, group, out});
  }
  int count(uint32_t label) const {
    int n = 0;
    for (const Heard& h : heard) n += h.label == label ? 1 : 0;
    return n;
  }
  std::vector<Heard> heard;
};

// A boss of `hp` hit points; `critical` leaves a damage record of the
// strongest reaction for the next frame's coroutines.
struct TestBoss : cEmWork {
  explicit TestBoss(int16_t hp = 160) : cEmWork(0, 0, 0, 0, 0), maxHp(hp) { setWorkDef(4); }
  void loadHitParam(HitParamData& out) override { out.mHp = maxHp; }
  void critical() {
    mDamageInfo = new cEmDamageCommonInfo;
    mDamageInfo->mMaxReaction = 5;
  }
  int16_t maxHp;
};

}  // namespace hudtest

class HudTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    frames(1);
  }
  // The frame counter of the engine: the frame the next step runs.
  static uint32_t now() { return qelFrameCounter(); }
  // Puts an element made by the test on a HUD layer, as create does.
  template <class H>
  H* attach(H* hud, int32_t layer) {
    hud->attachToLayer(mScene.get(), layer);
    return hud;
  }
};
