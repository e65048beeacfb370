// The S10 growths as a player meets them: mounted on a floor, a ceiling or
// either wall, the attackers release their pair at once and then every 180
// frames plus their tracks, shots from the Normal and bouncing capsules
// from the Item member; the Flower only waits.
#include <cmath>
#include <vector>

#include "game/actor/cWorkDTI.h"
#include "game/enemies_side/cEmWorkS10.h"
#include "game/enemy_shots/cEshWorkEmS10.h"
#include "game/gimmicks/cItmWork00.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/gimmicks/ItemFixture.h"
#include "tools/demo/QelDemoSideFliers.h"

namespace {

// Wraps an S10 member so that a test can read back which sounds it asked for. The override
// replaces playback entirely: it stores the label and hands back a null sound, so `sounds` holds
// the labels in request order and nothing is played. Comparing it with a one-element vector
// therefore also proves that the sound was requested exactly once.
template <class E>
struct Rec : E {
  // Only the first creation argument, the mount, varies; the other four stay zero.
  explicit Rec(int32_t a = 0) : E(a, 0, 0, 0, 0) {}
  void playSound(cWork::SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  std::vector<uint32_t> sounds;
};

// One release: its start point and its diagonal.
struct Release {
  float x, y;
  int32_t dir;
};

// `held` keeps a reference to each placed work, so a test can go on reading its raw pointer after
// the scene has dropped the work.
class S10Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS10Package, qeldemo::s10Package());
    addPackage("Item.osb", itemtest::itemPackage({"Life_S", "Life_L", "Life_S_T"}));
    // The factory is a static hook on the item class, so it outlives a single test; TearDown sets
    // it back to null to keep it from reaching tests that run later.
    cItmWork00::setPathMoveFactory(&cEshWorkEmS10::createItemPathMove);
    openStage();
    playerAt({380, 200, 0});
  }
  // The references go first, while the scene they belong to still exists.
  void TearDown() override {
    held.clear();
    cItmWork00::setPathMoveFactory(nullptr);
    EnemySceneTest::TearDown();
  }
  template <class E>
  E* at(E* e, float x, float y) {
    place(e, 6);
    e->setPosition(x, y, 0);
    held.emplace_back(e);
    return e;
  }
  // Lists the live shots in the child order of group 7. Killed ones are skipped, so a test can
  // kill a volley and wait for the list to fill again; the pair test also relies on the order to
  // match shots with its table.
  std::vector<cEshWorkEmS10*> shots() {
    std::vector<cEshWorkEmS10*> out;
    for (const auto& c : mScene->context().layerTask(7)->getChildren())
      if (cEshWorkEmS10* s = cEshWorkEmS10::dtiCast(c.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }
  std::vector<cItmWork00*> items() {
    std::vector<cItmWork00*> out;
    for (const auto& c : mScene->context().layerTask(10)->getChildren())
      if (cItmWork00* i = cItmWork00::dtiCast(c.get()))
        if (!i->isKill()) out.push_back(i);
    return out;
  }
  // The work left `r`'s point along its diagonal, at most `reach` pixels.
  static void expectLeft(const cActWork* w, const Release& r, float reach, int a) {
    // Splits the offset from the release point into a part across the diagonal, which must be
    // zero, and a part along it. With dir 0 at 45 degrees, an offset of (3, 3) gives 0 across and
    // 4.24 along, within a reach of 6.5.
    const float angle = cEshWorkEmS10::dirAngle(r.dir) * 3.14159265f / 180.0f;
    const float dx = pos(w).x - r.x, dy = pos(w).y - r.y;
    EXPECT_NEAR(dx * std::sin(angle) - dy * std::cos(angle), 0.0f, 0.01f) << "mount " << a << " dir " << r.dir;
    const float along = dx * std::cos(angle) + dy * std::sin(angle);
    EXPECT_GE(along, -0.01f) << "mount " << a;
    EXPECT_LE(along, reach) << "mount " << a;
  }
  std::vector<cWork::SPtr> held;
};

TEST_F(S10Test, EachMountReleasesItsShotPairTurnedAwayFromItsSurface) {
  const float x = 200, y = 120;
  // Indexed by mount, then by release order. A floor mount at (200, 120) releases from (206, 150)
  // and (194, 150); the other rows are the same two offsets turned by 180, -90 and 90 degrees.
  const Release rows[4][2] = {{{x + 6, y + 30, 0}, {x - 6, y + 30, 1}},
                              {{x - 6, y - 30, 3}, {x + 6, y - 30, 2}},
                              {{x + 30, y - 6, 2}, {x + 30, y + 6, 0}},
                              {{x - 30, y + 6, 1}, {x - 30, y - 6, 3}}};
  for (int a = 0; a < 4; ++a) {
    auto* s = at(new Rec<cEmWorkS10Normal>(a), x, y);
    EXPECT_EQ(s->mountRow(), a);
    // An ASSERT, because the lines below index both entries of the pair.
    ASSERT_GT(until([&] { return shots().size() == 2; }, 40), 0) << "mount " << a;
    EXPECT_EQ(s->sounds, std::vector<uint32_t>{cEmWorkS10Normal::kFireSound});
    const std::vector<cEshWorkEmS10*> pair = shots();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(pair[static_cast<size_t>(i)]->mDirCode, rows[a][i].dir) << "mount " << a << " release " << i;
      expectLeft(pair[static_cast<size_t>(i)], rows[a][i], 6.5f, a);
    }
    // Shots left alive would count toward the next mount's pair, so both they and the attacker go
    // before the loop continues.
    for (cEshWorkEmS10* shot : pair) shot->setKill(true);
    s->setKill(true);
    frames(1);
  }
}

TEST_F(S10Test, AnAttackerAttacksAtOnceThenEvery180FramesPlusItsTracks) {
  auto* s = at(new Rec<cEmWorkS10Normal>(0), 200, 16);
  frames(1);
  EXPECT_EQ(s->mActionHash, hashName("coActionAttack"));
  EXPECT_EQ(track(s->mSeq.get()), hashName("Nomal_Attack_Sign"));
  const int first = until([&] { return !shots().empty(); }, 40);
  ASSERT_GT(first, 0);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Nomal_Attack"));
  // Empties the live list so that the next wait measures from this release to the following one.
  for (cEshWorkEmS10* shot : shots()) shot->setKill(true);
  const int second = until([&] { return !shots().empty(); }, 400);
  ASSERT_GT(second, 0);
  // The 180-frame wait does not overlap the tracks: the sign and attack lengths are added in full,
  // and the sum is cut to whole frames once.
  const int period = 180 + static_cast<int>(qeldemo::kS10SignLength + qeldemo::kS10AttackLength);
  EXPECT_NEAR(second, period, 4) << "the wait and both tracks";
  EXPECT_FALSE(s->getStopBlockOption());
  EXPECT_STREQ(s->getHitParamLabel(), "EMV10_01");
}

TEST_F(S10Test, TheItemMemberLaunchesTypesTwoThenZeroAsBouncingCapsules) {
  auto* s = at(new Rec<cEmWorkS10Item>(0), 200, 16);
  EXPECT_EQ(track(s->mSeq.get()), hashName("Item_Wait"));
  ASSERT_GT(until([&] { return items().size() == 2; }, 40), 0);
  EXPECT_EQ(s->sounds, std::vector<uint32_t>{cEmWorkS10Item::kFireSound});
  const std::vector<cItmWork00*> launched = items();
  EXPECT_EQ(launched[0]->itemType(), 2);
  EXPECT_EQ(launched[1]->itemType(), 0);
  // Item releases start 10 to either side and 34 above the mount point, where the shots use 6 and
  // 30.
  const Release rows[2] = {{210, 50, 0}, {190, 50, 1}};
  for (int i = 0; i < 2; ++i) {
    expectLeft(launched[static_cast<size_t>(i)], rows[i], 6.5f, 0);
    // The cast gives null unless the capsule moves by the S10 control, which is what the factory
    // set in SetUp supplies. The ASSERT guards the reads that follow.
    auto* c = cEshWorkEmS10MoveControl::dtiCast(launched[static_cast<size_t>(i)]->getMoveControl());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mSpeed, 3.0f);
    EXPECT_NEAR(c->mAngle, i == 0 ? 45.0f : 135.0f, 1e-3f);
    EXPECT_EQ(c->mBounceMax, 4);
    EXPECT_EQ(c->mSeIndex, 1);
  }
  EXPECT_FALSE(launched[0]->hasTimer()) << "the life value's flag is clear";
}

TEST_F(S10Test, TheFlowerNeverAttacksButTakesHits) {
  auto* f = at(new Rec<cEmWorkS10Flower>(1), 200, 200);
  // Well beyond the 180-frame wait of an attacker, so a first or repeated attack would have shown.
  frames(300);
  EXPECT_EQ(f->mActionHash, hashName("coActionStay"));
  EXPECT_EQ(track(f->mSeq.get()), hashName("Flower_Wait"));
  EXPECT_TRUE(shots().empty());
  EXPECT_TRUE(f->sounds.empty());
  EXPECT_NE(f->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_NEAR(f->mObjController.mRotation.z, 3.14159265f, 1e-5f) << "hangs from a ceiling";
}

TEST_F(S10Test, AnUnknownMountSitsOnAFloorAndTheSetKindsPlaceTheirMembers) {
  // 7 is outside the four mounts 0 to 3 and falls back to the floor row, with no rotation.
  auto* s = at(new cEmWorkS10Normal(7, 0, 0, 0), 200, 16);
  EXPECT_EQ(s->mountRow(), cEmWorkS10Base::kFloor);
  EXPECT_EQ(s->mObjController.mRotation.z, 0.0f);
  struct Case {
    QelWorkBase* (*create)(const QelVec3&, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t);
    uint32_t workDef;
  };
  for (const Case& c : {Case{&cEmWorkS10Normal::createFromSet, 0x10}, Case{&cEmWorkS10Item::createFromSet, 0x81},
                        Case{&cEmWorkS10Flower::createFromSet, 0x82}}) {
    // The third argument, 3, is the mount; the last wall row turns the body by a quarter turn,
    // checked below as pi / 2.
    cEmWorkS10Base::SPtr e(cEmWorkS10Base::dtiCast(c.create(QelVec3(120, 40, 0), 0, 3, 0, 0, 0, 9)));
    ASSERT_TRUE(e);
    EXPECT_EQ(pos(e.get()), QelVec3(120, 40, 0));
    EXPECT_EQ(e->mountRow(), 3);
    EXPECT_EQ(e->mWorkDef, c.workDef);
    EXPECT_NEAR(e->mObjController.mRotation.z, 3.14159265f / 2.0f, 1e-5f);
  }
  cWork::SPtr named(createWorkByName("cEmWorkS10Item", 2, 0, 0, 0));
  ASSERT_TRUE(named);
  EXPECT_EQ(cEmWorkS10Base::dtiCast(named.get())->mountRow(), 2);
}

}  // namespace
