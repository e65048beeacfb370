// The sixth boss as the player meets it in the floor of its side-view
// arena: the eye that opens when the player steps on it, the one-frame
// damage hits of hard landings (and nothing else) that hurt it, the rush
// waves of its own generator, the heal of a wave not cleared, and the
// escape along the floor in its low-hit-point mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cHitRectDebug.h"
#include "game/actor/cWorkKind.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/bosses/boss06/cBsWork06.h"
#include "game/bosses/boss06/cEshBsWork06DamageHit.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/gimmicks/GnrtFixture.h"
#include "tools/demo/QelDemoBs06Body.h"

namespace {

using namespace gnrttest;
using Flags = cEventBossRecord::Flags;

// A player that lands with the given notice level for one frame when told.
struct Lander : cPlWork {
  bool isOnFloor() override { return onFloor; }
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      // Held for this frame only, as the vehicles report a landing.
      mActionNotice->mNoticeKind = landing >= 0 ? static_cast<uint8_t>(landing) : cPlActionNoticeData::kNoKind;
      landing = -1;
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  int32_t landing = -1;
  bool onFloor = true;
};

// A hit work with hit points and one defence square around (0, 64).
struct Target : HitRects<cHitWork> {
  Target(uint32_t group, float x, float y) : HitRects<cHitWork>(group, x, y) {
    useCharaHitControl(1000);
    setDefenceKinds({0});
    defend(0, 64, 32);
  }
};

class DamageHitTest : public GmkTest {
 protected:
  // A damage hit of the level owned by `owner`, hung under it as the boss does.
  cEshBsWork06DamageHit* hit(cHitWork* owner, int32_t level) {
    cEshBsWork06DamageHit* h = cEshBsWork06DamageHit::create(owner, level);
    owner->addChild(h);
    h->QelObjParams::mParent = owner;
    return h;
  }
};

TEST_F(DamageHitTest, AHitLastsOneFrameAndHurtsOnlyItsOwnerByItsLevel) {
  Target* owner = place(new Target(1, 100, 100), 6);
  Target* other = place(new Target(1, 100, 100), 6);
  Target* player = place(new Target(0, 100, 100), 5);
  player->setType(kWorkKindPlayer);
  frames(1);
  struct Case {
    int32_t level, damage;
  };
  // A level outside the table deals level 0's damage.
  for (const Case& c : {Case{0, 5}, Case{1, 10}, Case{2, 20}, Case{7, 5}, Case{-1, 5}}) {
    const int32_t before = owner->getHp();
    QelTWeakPointer<cEshBsWork06DamageHit> h = hit(owner, c.level);
    frames(3);
    EXPECT_EQ(before - owner->getHp(), c.damage) << "level " << c.level;
    EXPECT_TRUE(!h || h->isKill()) << "level " << c.level;
  }
  EXPECT_EQ(other->getHp(), 1000);
  EXPECT_EQ(player->getHp(), 1000);
  // Two in consecutive frames are two hits.
  const int32_t before = owner->getHp();
  hit(owner, 2);
  frames(1);
  hit(owner, 2);
  frames(3);
  EXPECT_EQ(before - owner->getHp(), 40);
  EXPECT_FALSE(isHitRectDebugOn());
}

TEST_F(DamageHitTest, AHitWhoseOwnerIsGoneHitsNothingAndStillEnds) {
  Target* other = place(new Target(1, 100, 100), 6);
  QelTSharedPointer<Target> owner(place(new Target(1, 100, 100), 6));
  cEshBsWork06DamageHit* h = hit(owner.get(), 1);
  // Moved under the shots' task: the owner's end no longer takes it along.
  h->attachToLayer(7, nullptr);
  QelTWeakPointer<cEshBsWork06DamageHit> weak = h;
  owner->detach();
  owner = nullptr;
  frames(3);
  EXPECT_TRUE(!weak || weak->isKill());
  EXPECT_EQ(other->getHp(), 1000);
}

class BsWork06Test : public GnrtTest {
 protected:
  void SetUp() override {
    GnrtTest::SetUp();
    setupMapCodeTable(false);
    // The gates the waves come out of; then this test's own floor and player.
    setUpRoom();
    game().getDemo()->setScene(mScene.get());
    addPackage(qeldemo::kBs06Package, qeldemo::bs06Package());
    // A floor whose top is y 32 across 60 tiles.
    std::vector<std::string> rows(13, std::string(60, '.'));
    rows.push_back(std::string(60, '#'));
    rows.push_back(std::string(60, '#'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', 16}}));
    std::vector<qelgtb::Group> waves;
    // Each wave lasts until its one enemy is gone.
    for (uint8_t g = 0; g < 4; ++g) waves.push_back({g, {row(kSmall, Delay::frames(-1))}});
    writeGroups(waves, GmkWorkGnrt::cGmkWorkGnrtBs06::kTableName);
    lander = place(new Lander, 5);
    game().setPlayer(lander);
    lander->setPosition(480, 32, 0);
    frames(1);
  }
  void TearDown() override {
    held.clear();
    GnrtTest::TearDown();
    QelMapCodeManager::destroy();
  }
  cBsWork06* boss() {
    cBsWork06* b = place(new cBsWork06(0, 0, 0, 0), 6);
    b->setPosition(480, 40, 0);
    held.emplace_back(b);
    return b;
  }
  // The boss through its appearance, its battle begun.
  cBsWork06* fighting() {
    cBsWork06* b = boss();
    EXPECT_GT(until([&] { return b->mEyeState == cBsWork06::kEyeOpen; }, 200), 0u);
    states.boss.mFlags |= Flags::kBattleStarted;
    EXPECT_GT(until([&] { return b->mMoveState == cBsWork06::kStaying; }, 200), 0u);
    return b;
  }
  void killWave() {
    for (auto& e : createdEnemies())
      if (e) e->setKill(true);
  }
  Lander* lander = nullptr;
  std::vector<cWork::SPtr> held;
};

TEST_F(BsWork06Test, DrawsUseEveryEntryOnceAndLowHitPointModeHasHysteresis) {
  cBsWork06* b = boss();
  frames(2);
  uint8_t bag = 0;
  std::set<int32_t> seen;
  for (int i = 0; i < 4; ++i) seen.insert(b->drawFromBag(bag));
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(bag, 0x0f);
  const int32_t fifth = b->drawFromBag(bag);
  EXPECT_EQ(bag, 1u << fifth) << "a used-up bag starts again";

  struct Level {
    int32_t notice, level;
  };
  for (const Level& l : {Level{3, 2}, Level{2, 1}, Level{1, 0}, Level{0, -1}, Level{-1, -1}})
    EXPECT_EQ(cBsWork06::damageLevelOf(l.notice), l.level) << "notice " << l.notice;

  struct Hp {
    int32_t hp;
    bool low;
  };
  for (const Hp& h : {Hp{21, false}, Hp{20, true}, Hp{49, true}, Hp{30, true}, Hp{50, false}, Hp{21, false}}) {
    b->setHp(h.hp);
    EXPECT_EQ(b->isLowHpMode(), h.low) << "hp " << h.hp;
  }
}

TEST_F(BsWork06Test, SteppingOnItOpensTheEyeAndOnlyHardLandingsHurtIt) {
  cBsWork06* b = boss();
  frames(2);
  EXPECT_FLOAT_EQ(b->mObjController.mPosition.y, 32.0f - 64.0f) << "set into the floor";
  EXPECT_EQ(b->mEyeState, cBsWork06::kEyeOpening);
  EXPECT_EQ(states.boss.mCode, cBsWork06::kFightId);
  ASSERT_GT(until([&] { return b->mEyeState == cBsWork06::kEyeOpen; }, 200), 0u);
  states.boss.mFlags |= Flags::kBattleStarted;
  ASSERT_GT(until([&] { return b->mMoveState == cBsWork06::kStaying; }, 200), 0u);
  ASSERT_TRUE(b->mGenerator);

  struct Case {
    int32_t notice;
    bool onFloor;
    int32_t damage;
  };
  for (const Case& c : {Case{3, true, 20}, Case{2, true, 10}, Case{1, true, 5}, Case{0, true, 0},
                        Case{255, true, 0}, Case{3, false, 0}}) {
    const int32_t hp = b->getHp();
    lander->onFloor = c.onFloor;
    lander->landing = c.notice;
    frames(4);
    EXPECT_EQ(hp - b->getHp(), c.damage) << "notice " << c.notice << " floor " << c.onFloor;
  }
  lander->onFloor = true;
  const int32_t hp = b->getHp();
  lander->landing = 3;
  frames(1);
  lander->landing = 3;
  frames(4);
  EXPECT_EQ(hp - b->getHp(), 40) << "two landings in consecutive frames";
  // A player shot in the floor strip does nothing.
  struct Shot : HitRects<cHitWork> {
    Shot() : HitRects<cHitWork>(0, 480, 32) {
      setType(kWorkKindPlayerShot);
      HitAttackData d;
      d.mPower = 50;
      setAttacks({d});
      attack(0, 0, 32, 0);
    }
  };
  const int32_t before = b->getHp();
  place(new Shot, 5);
  frames(4);
  EXPECT_EQ(b->getHp(), before);
}

TEST_F(BsWork06Test, WavesComeOneOfEachAndAnUnclearedOneHealsTen) {
  cBsWork06* b = fighting();
  GmkWorkGnrt::cGmkWorkGnrtBs06* gen = b->generator();
  ASSERT_NE(gen, nullptr);
  std::set<int32_t> groups;
  for (int wave = 0; wave < 4; ++wave) {
    ASSERT_GT(until([&] { return b->mBodyState == cBsWork06::kBodyRush && gen->mRushActive; }, 400), 0u) << wave;
    groups.insert(gen->mRushGroup);
    ASSERT_GT(until([&] { return !createdEnemies().empty() && createdEnemies().back(); }, 100), 0u) << wave;
    killWave();
    // The real generator ends the wave; the boss takes it as cleared.
    ASSERT_GT(until([&] { return !gen->mRushActive; }, 100), 0u) << wave;
    ASSERT_GT(until([&] { return b->mBodyState == cBsWork06::kBodyNormal; }, 10), 0u) << wave;
  }
  EXPECT_EQ(groups, (std::set<int32_t>{0, 1, 2, 3}));
  // The fifth wave is left alone: after 1200 frames its enemies go and the
  // boss heals.
  ASSERT_GT(until([&] { return gen->mRushActive; }, 400), 0u);
  b->setHp(60);
  ASSERT_GT(until([&] { return !gen->mRushActive; }, 1300), 1100u);
  frames(2);
  EXPECT_EQ(b->getHp(), 70);
  for (auto& e : createdEnemies()) EXPECT_TRUE(!e || e->isKill());
}

TEST_F(BsWork06Test, LowOnHitPointsItSlidesAwayLoopsAndStopsExactlyAtHome) {
  cBsWork06* b = fighting();
  const float home = b->mHomeX;
  b->setHp(20);
  ASSERT_GT(until([&] { return b->mMoveState == cBsWork06::kSliding; }, 400), 0u);
  EXPECT_EQ(b->mHitFlags & cHitWork::kHitEnable, 0u) << "out of reach while away";
  float lowest = home;
  float highest = home;
  ASSERT_GT(until(
                [&] {
                  lowest = std::min(lowest, b->mObjController.mPosition.x);
                  highest = std::max(highest, b->mObjController.mPosition.x);
                  return b->mMoveState == cBsWork06::kStaying;
                },
                900),
            0u);
  EXPECT_GT(lowest, home - 1024.0f - 6.5f);
  EXPECT_LE(lowest, home - 1024.0f + 6.0f);
  EXPECT_GT(highest, home + 512.0f) << "back from the far side";
  EXPECT_EQ(b->mObjController.mPosition.x, home);
  EXPECT_NE(b->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(__builtin_popcount(b->mStayBag), 2) << "a second, different stay";
}

}  // namespace
