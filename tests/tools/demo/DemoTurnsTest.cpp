// The demo's vehicles and pilots as their packages turn them: turns are in
// radians, as the node's rotation takes them, and a node that one track
// tilts or squashes is set straight again by every other track, since a
// node keeps what the last track gave a slot the next leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "tools/demo/QelDemoOmelle.h"
#include "tools/demo/QelDemoPilots.h"
#include "tools/demo/QelDemoTank.h"

namespace {

namespace w = qelosbwriter;

constexpr float kPi = 3.14159265f;

const w::Track* findTrack(const w::Package& p, const std::string& name) {
  for (const w::Track& t : p.tracks)
    if (t.name == name) return &t;
  return nullptr;
}

struct Turn {
  const char* package;
  const char* track;
  const char* node;
  float time;
  float radians;
};

w::Package packageNamed(const std::string& name) {
  if (name == "tank") return qeldemo::tankBodyPackage();
  if (name == "tyre") return qeldemo::tankTirePackage();
  if (name == "omelle") return qeldemo::omelleBodyPackage();
  return qeldemo::dorranBodyPackage();
}

TEST(DemoTurns, KeysTurnByRadians) {
  const Turn turns[] = {
      {"tank", "Jump_00", "body", 0, 4 * kPi / 180},
      // The spin's start ends a whole turn round, where the spin starts.
      {"tank", "Spiral_Rot_Start_00", "body", 12, 2 * kPi},
      {"tank", "Spiral_Rotation_00", "body", 10, 2 * kPi},
      {"tank", "Spiral_Drill_Naname", "drill", 0, kPi / 6},
      {"tyre", "Rolling", "wheel", 1, -kPi / 2},
      {"tyre", "Dive", "wheel", 0, kPi / 2},
      {"omelle", "Jump_45", "body", 0, 6 * kPi / 180},
      {"pilot", "Jump", "body", 0, 8 * kPi / 180},
      {"pilot", "Death", "body", 12, kPi / 2},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(std::string(turn.package) + " " + turn.track);
    const w::Package p = packageNamed(turn.package);
    const w::Track* t = findTrack(p, turn.track);
    ASSERT_NE(t, nullptr);
    bool seen = false;
    for (const w::Node& n : t->nodes)
      for (const w::KeyTrack& k : n.tracks)
        if (n.name == turn.node && k.slot == w::kRotZ)
          for (const w::Key& key : k.keys)
            if (key.time == turn.time) {
              EXPECT_NEAR(key.value, turn.radians, 1e-4f);
              seen = true;
            }
    EXPECT_TRUE(seen);
  }
}

TEST(DemoTurns, EveryTrackSetsTheTurnsAndSquashesOfItsNodes) {
  for (const char* name : {"tank", "tyre", "omelle", "pilot"}) {
    const w::Package p = packageNamed(name);
    std::set<std::pair<std::string, uint32_t>> moved;
    for (const w::Track& t : p.tracks)
      for (const w::Node& n : t.nodes)
        for (const w::KeyTrack& k : n.tracks)
          if (k.slot == w::kRotZ || k.slot == w::kScaleX || k.slot == w::kScaleY) moved.insert({n.name, k.slot});
    for (const w::Track& t : p.tracks)
      for (const w::Node& n : t.nodes)
        for (const auto& [node, slot] : moved) {
          if (n.name != node) continue;
          bool given = false;
          for (const w::KeyTrack& k : n.tracks) given = given || k.slot == slot;
          EXPECT_TRUE(given) << name << " " << t.name << " " << node << " slot " << slot;
        }
  }
}

}  // namespace
