// The D01 room's platforms: the manager launches a two-cell and a one-cell
// platform at random from the rows the room allows; a ridden platform
// cracks and breaks into debris 60 frames later; one past its target
// vanishes without debris, even in the frame the player lands on it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/gimmicks/cGmkWorkMBsD01.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

using Manager = cGmkWorkMBsD01::cGmkWorkMBsD01Manager;

class GmkMBsD01Test : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    startStageScroll();
    addPackage("Set98_01.osb",
               movingPackage({"2cell", "2cell_Crack", "1cell", "1cell_Crack", "Hahen01", "Hahen02", "Hahen03"}));
    player = actor(new TestPlayer);
    player->moveTo(-500, -500);
    game().setPlayer(player);
  }
  void TearDown() override {
    game().setPlayer(nullptr);
    GmkTest::TearDown();
  }
  cGmkWorkMBsD01* platform(QelVec3 start, QelVec3 target, int32_t variant) {
    cGmkWorkMBsD01::SPtr p = cGmkWorkMBsD01::create(start, target, variant, 0);
    p->attachToLayer(2, nullptr);
    held.push_back(p);
    return p.get();
  }
  size_t debris() {
    size_t n = 0;
    for (const auto& child : mScene->context().layerTask(8)->getChildren())
      n += cEffBrokenPiece02::castFrom(child.get()) != nullptr;
    return n;
  }
  void ride(cGmkWorkMBsD01* p, bool on) {
    if (on) p->mAdjustControl->addRider(player->mAdjustControl.get());
    else p->mAdjustControl->removeRider(player->mAdjustControl.get());
  }
  static float x(cWork* w) { return w->mObjController.mPosition.x; }

  TestPlayer* player = nullptr;
  std::vector<cGmkWorkMBsD01::SPtr> held;
};

TEST_F(GmkMBsD01Test, TheManagerLaunchesBothPlatformsFromTheRowsOfItsRectangle) {
  Manager* m = actor(new Manager(0, 800, 400, 0, 0));
  m->setPosition(400, 300, 0);  // lower edge 100, left 0, right 800
  // Held, so that no platform's address is reused by a later one.
  std::map<cGmkWorkMBsD01*, std::pair<cGmkWorkMBsD01::SPtr, QelVec3>> seen;
  for (int f = 0; f < 1200; ++f) {
    frames(1);
    for (QelWorkBase* w : getWorkGroup(cWorkGroup::kGimmicks)->members())
      if (cGmkWorkMBsD01* p = cGmkWorkMBsD01::dtiCast(w))
        if (!seen.count(p)) seen[p] = {cGmkWorkMBsD01::SPtr(p), p->mObjController.mPosition};
    if (f == 0) EXPECT_EQ(seen.size(), 2u) << "both countdowns start at 0";
  }
  EXPECT_EQ(m->mRect[1], 100.0f);
  int twoCells = 0, oneCells = 0;
  std::set<float> sides;
  for (const auto& [p, entry] : seen) {
    const QelVec3 start = entry.second;
    const float above = start.y - 100.0f;
    const float aim = p->mTarget.y - 100.0f;
    if (p->variant() == 0) {
      ++twoCells;
      EXPECT_GE(above, 112.0f);
      EXPECT_LE(above, 144.0f);
    } else {
      ++oneCells;
      EXPECT_GE(above, 160.0f);
      EXPECT_LE(above, 224.0f);
    }
    EXPECT_GE(aim, 32.0f);
    EXPECT_LE(aim, 96.0f);
    EXPECT_EQ(std::fmod(above, 16.0f), 0.0f);
    EXPECT_TRUE(start.x == 0.0f || start.x == 800.0f) << start.x;
    EXPECT_EQ(p->mTarget.x, 800.0f - start.x) << "from one side to the other";
    sides.insert(start.x);
  }
  // Reloads of 150 to 270 frames: four to eight launches of each in 1200.
  EXPECT_GE(twoCells, 5);
  EXPECT_LE(twoCells, 9);
  EXPECT_GE(oneCells, 5);
  EXPECT_LE(oneCells, 9);
  EXPECT_EQ(sides.size(), 2u);
}

TEST_F(GmkMBsD01Test, ARiddenPlatformCracksAndBreaksSixtyFramesLaterEvenWhenLeft) {
  cGmkWorkMBsD01* p = platform({100, 100, 0}, {700, 60, 0}, 0);
  frames(2);
  const float speed = x(p) - 100.0f;
  EXPECT_GT(speed, 0.0f);
  ride(p, true);
  frames(1);
  EXPECT_EQ(p->mSeq.get()->trackHash(), hashName("2cell_Crack"));
  ride(p, false);  // the player jumps off
  frames(58);
  EXPECT_FALSE(p->isKill());
  EXPECT_EQ(debris(), 0u);
  const float before = x(p);
  frames(2);
  EXPECT_TRUE(p->isKill());
  EXPECT_GT(x(p), before) << "it kept flying while it cracked";
  EXPECT_EQ(debris(), 4u) << "two pieces at each of x + 8 and x - 8";
}

TEST_F(GmkMBsD01Test, APlatformPastItsTargetVanishesWithoutDebrisEvenWhenLandedOn) {
  cGmkWorkMBsD01* p = platform({100, 100, 0}, {84, 100, 0}, 1);
  frames(1);
  EXPECT_EQ(p->mLeftward, 1);
  EXPECT_FALSE(p->hasPassed());
  // 16 to go at 1.2 to 1.6 a frame: it passes by half its width (8) in 5 or 6.
  int f = 0;
  while (!p->hasPassed() && f < 20) {
    frames(1);
    ++f;
  }
  ride(p, true);
  frames(1);
  EXPECT_TRUE(p->isKill());
  frames(61);
  EXPECT_EQ(debris(), 0u);
}

TEST_F(GmkMBsD01Test, APlatformWithoutABodyIsNeverRiddenAndEqualPointsStandStill) {
  cGmkWorkMBsD01* ghost = platform({100, 100, 0}, {400, 100, 0}, 2);
  EXPECT_FALSE(ghost->hasBody());
  cGmkWorkMBsD01* still = platform({300, 100, 0}, {300, 100, 0}, 1);
  ride(still, true);
  frames(2);
  EXPECT_FALSE(ghost->isRidden());
  ASSERT_TRUE(mEngine->runUntil([&] { return ghost->isKill(); }, 300, "the ghost passes"));
  EXPECT_EQ(debris(), 0u);
  EXPECT_EQ(x(still), 300.0f);
  EXPECT_FALSE(std::isnan(still->mObjController.mPosition.y));
}

}  // namespace
