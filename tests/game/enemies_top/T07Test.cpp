/*
 * Tests a turret that fires shells in pairs, both on one axis and in opposite directions, the axis
 * changing from volley to volley as its creation values say. A recording subclass notes the track
 * playing at each volley sound, and the fixture's watch() notes each new shell's axis and flag, so
 * a test can match the two lists volley by volley. Turrets and noted shells are held by SPtr for
 * the length of a test. The other tests cover the timing of the cycle, the flight of a pair, a
 * volley whose shells cannot be made, and placement from set data.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/enemies_top/cEmWorkT07.h"
#include "game/enemy_shots/cEshWorkT07.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "tests/game/support/AreaSetData.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// A T07 that notes, for each volley sound, the track then playing.
struct RecT07 : cEmWorkT07 {
  using cEmWorkT07::cEmWorkT07;
  // Only the volley sound is noted, with the track at that very moment, so the turret must have
  // started the shot track before it asks for the sound. A turret without a sequence notes 0. The
  // caller gets a null sound back.
  void playSound(SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    if (label == kVolleySound) volleyTracks.push_back(mSeq.get() != nullptr ? mSeq.get()->trackHash() : 0);
    out = nullptr;
  }
  std::vector<uint32_t> volleyTracks;
};

// One shell of a volley: its axis in whole degrees in [0, 360) and its flag.
struct Fired {
  int axis;
  bool reversed;
};

class T07Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    for (int v = 0; v < 3; ++v) addPackage(qeldemo::kT07Packages[v], qeldemo::t07Package(v));
  }
  // A map of 15 open rows, so no wall gets in the way of a shell.
  void openTop() { startStageScroll(qelscroll::terrainMap(std::vector<std::string>(15, std::string(26, '.')), {})); }
  RecT07* t07(const QelVec3& at, int32_t a, int32_t b, int32_t c, int32_t d = 0) {
    RecT07* e = place(new RecT07(a, b, c, d), 6);
    e->setPosition(at.x, at.y, at.z);
    // The fixture shares ownership until the test ends, so the returned pointer can still be read
    // after the scene has let go of a killed turret.
    held.push_back(cEmWorkT07::SPtr(e));
    return e;
  }
  std::vector<cEshWorkT07*> t07Shells() {
    std::vector<cEshWorkT07*> out;
    for (const auto& c : mScene->context().layerTask(7)->getChildren())
      if (cEshWorkT07* s = cEshWorkT07::dtiCast(c.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  // Steps the frames, noting every shell the first frame it is seen.
  std::vector<Fired> watch(int frameCount) {
    std::vector<Fired> fired;
    for (int n = 0; n < frameCount; ++n) {
      frames(1);
      for (cEshWorkT07* s : t07Shells()) {
        // The insert fails for a shell seen before, so each shell is noted once, even over several
        // calls. The reference taken below is part of this: a freed shell's address could be given
        // to a new one, which would then pass for an old one.
        if (!seen.insert(s).second) continue;
        shellsHeld.emplace_back(s);
        const float deg = s->mFlightAngle * 180.0f / kPi;
        // Adding 720 lifts negative angles before the fold: -90 gives 630 and then 270. Rounding
        // can still reach 360, as 359.7 does, and the last % 360 turns that into 0.
        fired.push_back({static_cast<int>(std::lround(std::fmod(deg + 720.0f, 360.0f))) % 360,
                         (s->mStateFlags & cEshWorkT07::kReversed) != 0});
      }
    }
    return fired;
  }
  std::vector<cEmWorkT07::SPtr> held;
  std::set<cEshWorkT07*> seen;
  std::vector<cEshWorkT07::SPtr> shellsHeld;
};

TEST_F(T07Test, TheVolleyAxesAndTracksFollowTheCreationValues) {
  // With a at 0 the axes are 0 and 90, with a at 1 they are 45 and 135, and b at 1 starts with the
  // second of the two. A c of 1 turns the axis by 45 after each volley and a c of 2 by -45, both
  // within half a turn, so 0 is followed by 45 in one case and by 135 in the other.
  struct Case {
    const char* what;
    int32_t a, b, c;
    std::vector<int> axes;
    std::vector<const char*> tracks;
  };
  const Case cases[] = {
      {"standing", 0, 0, 0, {0, 90, 0, 90}, {"Tate_Shot", "Yoko_Shot", "Tate_Shot", "Yoko_Shot"}},
      {"standing, second kind first", 0, 1, 0, {90, 0, 90}, {"Yoko_Shot", "Tate_Shot", "Yoko_Shot"}},
      {"standing diagonal", 1, 0, 0, {45, 135, 45}, {"Naname_Shot1", "Naname_Shot2", "Naname_Shot1"}},
      {"rotating", 0, 0, 1, {0, 45, 90, 135, 0},
       {"Tate_Shot", "Naname_Shot1", "Yoko_Shot", "Naname_Shot2", "Tate_Shot"}},
      {"rotating the other way", 0, 0, 2, {0, 135, 90, 45, 0},
       {"Tate_Shot", "Naname_Shot2", "Yoko_Shot", "Naname_Shot1", "Tate_Shot"}},
  };
  openTop();
  for (const Case& c : cases) {
    RecT07* e = t07({200, 120, 0}, c.a, c.b, c.c);
    // Each cycle: 20 frames of wind-up, the volley track, 60 frames of rest.
    const int cycle = 20 + static_cast<int>(qeldemo::kT07ShotLength) + 60;
    // Stops 40 frames short of the last cycle's end. That lies within the last rest of 60 frames,
    // after the final volley and before another can go off.
    const std::vector<Fired> fired = watch(cycle * static_cast<int>(c.axes.size()) - 40);
    ASSERT_EQ(fired.size(), 2 * c.axes.size()) << c.what;
    ASSERT_EQ(e->volleyTracks.size(), c.axes.size()) << c.what << ": one sound a volley";
    for (size_t i = 0; i < c.axes.size(); ++i) {
      // Shells 2i and 2i + 1 belong to volley i. Both report the same axis, and only the flag
      // tells which one flies backwards along it.
      EXPECT_EQ(fired[2 * i].axis, c.axes[i]) << c.what << ", volley " << i;
      EXPECT_EQ(fired[2 * i + 1].axis, c.axes[i]) << c.what << ", volley " << i;
      EXPECT_FALSE(fired[2 * i].reversed) << c.what;
      EXPECT_TRUE(fired[2 * i + 1].reversed) << c.what;
      EXPECT_EQ(e->volleyTracks[i], hashName(c.tracks[i])) << c.what << ", volley " << i;
    }
    EXPECT_EQ(e->mActionHash, hashName(c.c == 0 ? "coActionStand" : "coActionRotate")) << c.what;
    e->setKill(true);
    for (cEshWorkT07* s : t07Shells()) s->setKill(true);
    frames(1);
  }
}

TEST_F(T07Test, EachVolleyComesAtTheEndOfA20FrameCounterWindowAndRestsInTheWaitPose) {
  openTop();
  RecT07* e = t07({200, 120, 0}, 0, 0, 1);
  std::vector<int> opened, volleys;
  float last = 0.0f;
  for (int n = 1; n <= 300 && volleys.size() < 3; ++n) {
    frames(1);
    // A time that is running down never rises, so a jump of more than 1 since the last frame marks
    // a window being opened.
    if (e->mCounterTime > last + 1.0f) opened.push_back(n);
    last = e->mCounterTime;
    if (e->volleyTracks.size() > volleys.size()) volleys.push_back(n);
  }
  ASSERT_EQ(volleys.size(), 3u);
  // The first wind-up starts in the enemy's first frame, before its counter
  // reception starts and clears the window; every later one is open.
  ASSERT_EQ(opened.size(), 2u);
  // The first window seen belongs to the second volley, hence the shift by one between the two
  // lists.
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(volleys[i + 1] - opened[i], 20) << "volley " << i + 1;
  EXPECT_EQ(volleys[0], 21) << "after the first wind-up";
  // From volley to volley the cycle takes one frame more than its three stages add up to.
  EXPECT_EQ(volleys[1] - volleys[0], 20 + static_cast<int>(qeldemo::kT07ShotLength) + 60 + 1);
  // After its third volley (right and left) a rotating turret rests on the diagonal axes.
  EXPECT_EQ(track(e->mSeq.get()), hashName("Yoko_Shot"));
  // Two frames more than the shot track lasts, so that the turret has changed over to its rest
  // pose.
  frames(static_cast<uint32_t>(qeldemo::kT07ShotLength) + 2);
  EXPECT_EQ(track(e->mSeq.get()), hashName("Naname_Wait"));
  e->freezeSeq();
  EXPECT_EQ(track(e->mSeq.get()), hashName("Naname_Wait")) << "frozen in the current mode's wait pose";
  EXPECT_EQ(e->mSeq.get()->mParams.mLocalTimeScale, 0.0f);
}

TEST_F(T07Test, APairLeavesFromOppositeSidesAndFliesApart) {
  openTop();
  for (int32_t a : {0, 1}) {
    RecT07* e = t07({200, 120, 0}, a, 0, 0);
    std::vector<cEshWorkT07*> pair;
    ASSERT_GT(until([&] { return (pair = t07Shells()).size() == 2; }, 30), 0);
    const QelVec3 at = pos(e);
    for (int k = 0; k < 2; ++k) {
      // 18 pixels out, and the first frame's flight.
      const QelVec3 out = pos(pair[k]) - at;
      EXPECT_NEAR(std::sqrt(out.x * out.x + out.y * out.y), 18.0f + 3.0f, 1e-3f) << "a " << a;
    }
    frames(5);
    const float vx0 = pair[0]->getTweenVelocity(QelObjController::kPosX);
    const float vy0 = pair[0]->getTweenVelocity(QelObjController::kPosY);
    EXPECT_NEAR(std::sqrt(vx0 * vx0 + vy0 * vy0), 3.0f, 1e-4f);
    // Compared without tolerance: the second velocity has to be the exact negative of the first. A
    // sine and cosine taken of the opposite angle could differ in the last bits.
    EXPECT_EQ(pair[1]->getTweenVelocity(QelObjController::kPosX), -vx0) << "exactly opposite";
    EXPECT_EQ(pair[1]->getTweenVelocity(QelObjController::kPosY), -vy0);
    // If both shells have flown equally far in opposite directions, the point halfway between them
    // is the turret's own position.
    const QelVec3 mid = (pos(pair[0]) + pos(pair[1])) * 0.5f;
    EXPECT_NEAR(mid.x, at.x, 1e-3f) << "both flew as far";
    EXPECT_NEAR(mid.y, at.y, 1e-3f);
    const QelVec3 d0 = pos(pair[0]) - at;
    // The shells started 18 out and have flown 6 frames at 3, so they are 36 away. On a diagonal
    // axis that is about 25 each way, hence the lower bound of 20.
    if (a == 0) EXPECT_GT(d0.y, 30.0f) << "the first flies up";
    else EXPECT_TRUE(d0.x > 20.0f && d0.y > 20.0f) << "the first flies up and right";
    e->setKill(true);
    for (cEshWorkT07* s : pair) s->setKill(true);
    frames(1);
  }
}

TEST_F(T07Test, AVolleyWhoseShellsCannotBeMadeFiresNothingAndTheCycleRunsOn) {
  openTop();
  // No scene takes enemy shots while the turret runs, for as long as `dark` holds.
  bool dark = false;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes->current();
  // The three works are placed in this order on one layer so that the scene is taken away just
  // before the turret's turn and given back right after it. The rest of the frame, and the checks,
  // still find the scene in place.
  place(new CallWork([&] {
    if (dark) scenes->setCurrent(nullptr);
  }), 6);
  RecT07* e = t07({200, 120, 0}, 0, 0, 0);
  place(new CallWork([&] { scenes->setCurrent(current); }), 6);
  // The first volley goes off in frame 21, so it falls within the dark stretch from frame 16 to
  // frame 30.
  frames(15);
  dark = true;
  frames(15);
  ASSERT_EQ(e->volleyTracks.size(), 1u) << "the volley went off";
  EXPECT_TRUE(t07Shells().empty()) << "without its shells";
  dark = false;
  const std::vector<Fired> next = watch(100);
  ASSERT_EQ(next.size(), 2u) << "the next volley fires its pair";
  // Standing turrets alternate between 0 and 90, so a 90 here shows that the failed volley still
  // counted as a turn.
  EXPECT_EQ(next[0].axis, 90) << "and it is of the second kind";
  EXPECT_EQ(e->volleyTracks.size(), 2u);
}

TEST_F(T07Test, ASetRowOfItsKindPlacesAVariantInTheTopViewMap) {
  openTop();
  // The kinds are registered and the area data is in place before the layer is added, because the
  // layer is asked for by the name of a set in that data.
  QelSSetEng::getInstance()->registerSetKinds();
  const qelsetdata::Set set{"main", {0x10107}, {{0x10107, 160, 100, 0, 0, 0, 1, 2, 0}}};
  mScene->context().mAreaHolder = areaSetData({set});
  QelSetLayer* layer = QelSSceneContext::getInstance()->addSetLayer(0.0f, 64.0f, set.name.c_str());
  ASSERT_NE(layer, nullptr);
  // The layer loads its kinds' packages first, a frame or more each.
  for (int i = 0; i < 60 && !layer->isReady(); ++i) frames(1);
  frames(2);
  ASSERT_EQ(layer->slots().size(), 1u);
  cEmWorkT07* e = cEmWorkT07::dtiCast(layer->slots().begin()->second.work.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(pos(e), QelVec3(160, 100, 0));
  EXPECT_STREQ(e->mOsbName, "Emh07_03.osb");
  // A third creation value of 0 would make it stand, so the rotating action shows that the values
  // of the row reached the turret.
  EXPECT_EQ(e->mActionHash, hashName("coActionRotate"));
  EXPECT_EQ(e->mWorkDef, cEmWorkT07::kWorkDef);
  EXPECT_EQ(e->getViewType(), cActWork::kViewTop);
  ASSERT_GT(until([&] { return t07Shells().size() == 2; }, 30), 0) << "it fires";
}

}  // namespace
