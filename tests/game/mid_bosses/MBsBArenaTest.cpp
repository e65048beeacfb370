// The second area's mid-bosses fought headless in their demo arenas, on
// the maps and set entries the demo writer makes: B01 in its bush room
// runs its cycle through the room and its walls, shaking the bushes as it runs,
// until the pilot's blows beat it; B02's manager and its three clones
// fight until the last clone's points are gone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/actor/cEventNotices.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkB01.h"
#include "game/mid_bosses/cMBsWorkB01Shots.h"
#include "game/mid_bosses/cMBsWorkB02.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsB01.h"
#include "tools/demo/QelDemoMbsB02.h"
#include "tools/demo/QelDemoMbsBArenas.h"

namespace {

using Flags = cEventBossRecord::Flags;

// The attacker's side of a hit, with one attack record of type 1. It is never brought into overlap
// with a target: strike() hands its contact straight to receiveHit(), and the damage comes from
// there, not from mPower.
struct Blow : HitRects<cHitWork> {
  Blow() : HitRects<cHitWork>(0, 0.0f, 0.0f) {
    HitAttackData d;
    d.mPower = 1.0f;
    d.mAttackType = 1;
    setAttacks({d});
    rect.mAttr = 0;
  }
  // The contact points into this object, so it must not be used after the Blow is gone. The
  // target's side, mOwn, stays unset.
  QelHitContact contact() {
    QelHitContact c;
    c.mOther.mParams = mHitParams.get();
    c.mOther.mRect = &rect;
    return c;
  }
  QelHitRect rect{};
};

// The set kinds of a fight's box, walk-in mark and camera frame.
constexpr uint32_t kFightBox = 0x600FF, kWalkInMark = 0x600FE, kCameraFrame = 0x600FC;

// enter() builds an arena and starts the fight, until() runs it frame by frame, and strike() deals
// damage. strike() needs the Blow that enter() makes, so it cannot be called earlier.
class MBsBArenaTest : public EnemySceneTest {
 protected:
  void TearDown() override {
    held.clear();
    blow = nullptr;
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  // The arena's map, its set entries made by their kinds' creators, and
  // the pilot at the given point, the view on `view`.
  std::vector<cWork*> enter(const qelscroll::Map& map, const std::vector<qelsetdata::Set>& sets,
                            const QelVec3& pilot, const QelVec3& at) {
    startStageScroll(map);
    setEventStateLink(&states);
    frames(1);
    view = at;
    camera = mScene->getCamera();
    // Both follow targets are dropped so that the camera does not trail the pilot; frames() then
    // holds it on the view.
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    player = playerAt(pilot, cTestPlayer::kPilot, cActWork::kViewTop);
    std::vector<cWork*> made;
    for (const qelsetdata::Entry& e : sets[0].entries) {
      // The fight's box, walk-in mark and camera frame belong to the boss
      // event, which the fixture's flags stand in for.
      if (e.kind == kFightBox || e.kind == kWalkInMark || e.kind == kCameraFrame) continue;
      const QelVec3 p(e.x, e.y, 0.0f);
      QelWorkBase* w = nullptr;
      int32_t layer = 6;
      if (e.kind == cMBsWorkB01::kSetKind) w = cMBsWorkB01::createFromSet(p, e.kind, e.param, e.a, e.b, e.c, 0);
      if (e.kind == cGmkWorkMBsB01BushManager::kSetKind) {
        w = cGmkWorkMBsB01BushManager::createFromSet(p, e.kind, e.param, e.a, e.b, e.c, 0);
        layer = 2;
      }
      if (e.kind == cMBsWorkB02::kSetKind) w = cMBsWorkB02::createFromSet(p, e.kind, e.param, e.a, e.b, e.c, 0);
      // A kind that none of the three creators handles leaves w null. The test is marked as failed
      // with the kind in hex, and the entry is skipped so that the rest are still made.
      EXPECT_NE(w, nullptr) << std::hex << e.kind;
      if (w == nullptr) continue;
      cWork* work = place(static_cast<cWork*>(w), layer);
      held.push_back(work);
      made.push_back(work);
    }
    blow = place(new Blow, 5);
    frames(2);
    // Both flags are raised together after two frames, in place of the boss event's walk-in, so
    // the fight starts without one.
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    return made;
  }
  // Hides the base class's frames() and steps one frame at a time, because the camera has to be
  // put back before each. Until enter() has set the camera, frames run without this.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (camera != nullptr) camera->mPosition = view;
      EnemySceneTest::frames(1);
    }
  }
  template <class F>
  int until(F&& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (done()) return n;
    }
    return -1;
  }
  void strike(cHitWork* target, int16_t damage) {
    cHitResultData r;
    r.mDamage = damage;
    target->receiveHit(blowOf()->contact(), 1, r);
  }

  RecordingEventStates states;
  cTaskCamera* camera = nullptr;
  QelVec3 view;
  cTestPlayer* player = nullptr;
  std::vector<cWork::SPtr> held;
  cWork::SPtr blow;
  Blow* blowOf() { return static_cast<Blow*>(blow.get()); }
};

TEST_F(MBsBArenaTest, TheAmbusherFightsInItsBushRoomUntilBeaten) {
  addPackage(qeldemo::kMbsB01Package, qeldemo::mbsB01Package());
  addPackage(qeldemo::kMbsB01BushPackage, qeldemo::mbsB01BushPackage());
  const QelVec3 home(qeldemo::kMbsB01HomeX, qeldemo::kMbsB01HomeY, 0.0f);
  std::vector<cWork*> made =
      enter(qeldemo::mbsB01ArenaScroll(), qeldemo::mbsB01ArenaSets(), home + QelVec3(0, -70, 0), home);
  ASSERT_EQ(made.size(), 2u);
  cMBsWorkB01* b = cMBsWorkB01::dtiCast(made[0]);
  ASSERT_NE(b, nullptr);
  // These raw pointers are read again after the fight, so the test relies on the bushes outliving
  // the boss.
  std::vector<cEffWorkMBsB01Bush*> bushes = live<cEffWorkMBsB01Bush>(8);
  ASSERT_EQ(bushes.size(), 24u);
  std::set<int32_t> actions;
  // Just over a tenth of the full points, so ten full strikes are enough: with 100 points a chip
  // is 11, and ten make 110.
  const int32_t chip = b->getHpMax() / 10 + 1;
  int n = 0;
  const int end = until(
      [&] {
        actions.insert(b->params().mAction);
        // The counter comes first in the condition so that it advances every frame. A chance that
        // falls while the boss cannot be hit or is outside the arena is lost until the next
        // multiple of 300; 12000 frames give 40 chances.
        if (++n % 300 == 0 && (b->mHitFlags & cHitWork::kHitEnable) && b->flag(cMBsWorkB01::kInArena))
          strike(b, static_cast<int16_t>(chip));
        return (states.boss.mFlags & Flags::kDeathEnded) != 0;
      },
      12000);
  ASSERT_GT(end, 0) << "actions seen " << actions.size();
  EXPECT_TRUE(actions.count(cMBsWorkB01::kActSickle) && actions.count(cMBsWorkB01::kActRush));
  int shaken = 0;
  for (cEffWorkMBsB01Bush* bush : bushes) shaken += bush->mShakes > 0 ? 1 : 0;
  EXPECT_GT(shaken, 4) << "the run in the walls shakes the bushes";
}

TEST_F(MBsBArenaTest, TheBeetleClonesFightUntilTheirSharedPointsAreGone) {
  addPackage(qeldemo::kMbsB02Package, qeldemo::mbsB02Package());
  const QelVec3 home(qeldemo::kMbsB02HomeX, qeldemo::kMbsB02HomeY, 0.0f);
  std::vector<cWork*> made =
      enter(qeldemo::mbsB02ArenaScroll(), qeldemo::mbsB02ArenaSets(), home + QelVec3(0, -120, 0), home);
  // The set data places the manager alone; the three clones come from it.
  ASSERT_EQ(made.size(), 1u);
  cMBsWorkB02* m = cMBsWorkB02::dtiCast(made[0]);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->isManager());
  // The maximum is still zero at first, so the test waits up to 60 frames for it before counting
  // clones.
  ASSERT_GT(until([&] { return m->getHpMax() > 0; }, 60), 0);
  EXPECT_EQ(m->countLiveClones(), 3);
  std::set<int32_t> modes;
  int n = 0;
  const int end = until(
      [&] {
        ++n;
        for (int32_t i = 0; i < 3; ++i)
          if (cMBsWorkB02* c = m->clone(i); c != nullptr && !c->isKill()) {
            modes.insert(c->mAttackMode);
            if (n % 300 == 0 && !c->isHpEmpty() && (c->mHitFlags & cHitWork::kHitEnable))
              strike(c, static_cast<int16_t>(c->getHpMax() / 5 + 1));
          }
        // Stops at the defeat, not at the end of the death, so that the clones' removal can be
        // awaited separately below.
        return (states.boss.mFlags & Flags::kDefeated) != 0;
      },
      20000);
  ASSERT_GT(end, 0) << "modes seen " << modes.size();
  EXPECT_GE(modes.size(), 3u) << "the wait and at least two attacks";
  ASSERT_GT(until([&] { return m->countLiveClones() == 0; }, 600), 0) << "the manager's death ends its clones";
}

}  // namespace
