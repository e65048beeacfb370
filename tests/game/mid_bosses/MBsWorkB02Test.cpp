// Mid-boss B02 in an open top-view room: the roles and boss ids, the
// attack weights and the repeat rule, the clone layouts, the teleport
// points (different within a turn, never the last, the origin when it lies
// far off the view, a bounded draw), the fans by live clones, the release
// of dying clones, a clone of a beaten fight, the manager's death through
// its white fades to its end, also without a live clone, and a single
// body's fight through its three attacks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/events/cEventBossTable.h"
#include "game/flow/cTaskCamera.h"
#include "game/mid_bosses/cMBsWorkB02.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsB02.h"

namespace {

using Flags = cEventBossRecord::Flags;
using B02 = cMBsWorkB02;

// The room is open throughout, and the boss is placed as a single body, a manager or a clone by
// its variant. fighting() returns once the battle's own action runs, so the tests can then call
// single steps of the boss directly.
class MBsWorkB02Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    // The scene manager runs, so the death's white fades play out.
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    addPackage(qeldemo::kMbsB02Package, qeldemo::mbsB02Package());
    std::vector<std::string> rows(60, std::string(80, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
    setEventStateLink(&states);
    frames(1);
    home = QelVec3(640.0f, 480.0f, 0.0f);
    player = playerAt(home + QelVec3(0.0f, -100.0f, 0.0f), cTestPlayer::kPilot, cActWork::kViewTop);
    camera = mScene->getCamera();
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    frames(2);
  }
  void TearDown() override {
    held.clear();
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  // Frames with the view standing on the room's centre.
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
  B02* placed(int32_t variant, int32_t clones = 0, const QelVec3* at = nullptr) {
    B02* b = place(new B02(variant, clones, 0, 0), 6);
    // Without a given point the body stands on the room's centre. That point is also its origin,
    // which the layouts and teleports are measured from.
    const QelVec3 p = at != nullptr ? *at : home;
    b->setPosition(p.x, p.y, p.z);
    held.push_back(b);
    return b;
  }
  B02* fighting(int32_t variant, int32_t clones = 0) {
    B02* b = placed(variant, clones);
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    // A manager settles in one action, but a single body may already have gone from its wait into
    // an attack when it is looked at, so any of the four counts as started.
    const std::set<uint32_t> started =
        b->isManager() ? std::set<uint32_t>{hashName("coActionMgr")}
                       : std::set<uint32_t>{hashName("coActionWait"), hashName("coActionAttackNormalMove"),
                                            hashName("coActionAttackTeleportMove"),
                                            hashName("coActionAttackAfterImageMove")};
    EXPECT_GT(until([&] { return started.count(b->mActionHash) != 0; }, 60), 0) << "the fight began";
    frames(2);
    return b;
  }

  RecordingEventStates states;
  cTaskCamera* camera = nullptr;
  QelVec3 home;
  QelVec3 view{640.0f, 480.0f, 0.0f};
  cTestPlayer* player = nullptr;
  std::vector<B02::SPtr> held;
};

TEST_F(MBsWorkB02Test, EachVariantHasItsRoleBossIdAndLabel) {
  struct Case {
    int32_t variant;
    int32_t bossId;
    const char* label;
    bool manager;
  };
  // Variant 0 is a single body, the tested variants from 1 to 8 are managers and 9 is a clone. The
  // clone shares boss id 22 and the label with manager 5, but it is no manager and carries no boss
  // marker.
  for (const Case& c : {Case{0, 5, "MBS_B02_01", false}, Case{1, 6, "MBS_B02_02", true},
                        Case{4, 9, "MBS_B02_02", true}, Case{5, 22, "MBS_B02_02", true},
                        Case{8, 25, "MBS_B02_02", true}, Case{9, 22, "MBS_B02_02", false}}) {
    // These bodies never enter the scene, so role, id and label have to be settled by the
    // constructor.
    B02::SPtr b = new B02(c.variant, 0, 0, 0);
    EXPECT_EQ(b->getBossId(), c.bossId) << c.variant;
    EXPECT_STREQ(b->getHitParamLabel(), c.label);
    EXPECT_EQ(b->isManager(), c.manager);
    EXPECT_EQ(b->mBossMarker, c.variant == 9 ? 0 : 1);
    EXPECT_EQ(b->mWorkDef, 274u);
  }
}

TEST_F(MBsWorkB02Test, NoAttackComesThreeTimesRunningAndTheRestKeepTheirWeights) {
  B02* m = placed(1);
  frames(1);
  int run = 0, last = -1;
  int seen[4] = {};
  for (int n = 0; n < 600; ++n) {
    m->selectAttack();
    const int a = m->mLastAttack;
    ASSERT_GE(a, 1);
    ASSERT_LE(a, 3);
    ++seen[a];
    // The run is counted here independently of the boss and then compared with its own counter,
    // which starts again at 1 when the attack changes.
    run = a == last ? run + 1 : 1;
    last = a;
    EXPECT_LE(run, 2) << "draw " << n;
    EXPECT_EQ(m->mRepeatCount, run);
  }
  // Roughly 4 : 7 : 5 less the forced changes.
  EXPECT_GT(seen[2], seen[1]);
  // The expected shares are 4, 7 and 5 of 16. The limit of two in a row takes most from the
  // heaviest attack, so the check asks for an order and not for exact shares.
  EXPECT_GT(seen[3], seen[1] / 2);
  for (int a = 1; a <= 3; ++a) {
    // Setting the last attack and a count of 2 by hand makes sure that the exclusion is tried for
    // each attack, whatever the draws above gave.
    m->mLastAttack = a;
    m->mRepeatCount = 2;
    m->selectAttack();
    EXPECT_NE(m->mLastAttack, a) << "two in a row exclude " << a;
  }
}

TEST_F(MBsWorkB02Test, ClonesStandInTheLayoutOfTheirCount) {
  struct Case {
    int32_t selector;
    std::vector<QelVec3> offsets;
  };
  // The selector is not the number of clones: 0 makes one, 2 makes two and 5 makes three. A single
  // clone stands on the origin; pairs stand evenly to both sides of it.
  for (const Case& c : {Case{0, {{0, 0, 0}}}, Case{2, {{-96, 0, 0}, {96, 0, 0}}},
                        Case{5, {{0, 0, 0}, {-152, -32, 0}, {152, -32, 0}}}}) {
    SCOPED_TRACE(c.selector);
    // Made in the manager's first frame, before the appearance.
    B02* m = placed(1, c.selector);
    frames(2);
    // The layout is read by index below, so a wrong count has to stop the test first.
    ASSERT_EQ(m->getCloneCount(), static_cast<int32_t>(c.offsets.size()));
    ASSERT_EQ(m->countLiveClones(), m->getCloneCount());
    for (int32_t i = 0; i < m->getCloneCount(); ++i) {
      EXPECT_TRUE(m->clone(i)->isClone());
      EXPECT_EQ(m->clone(i)->mDamageShare.get(), m);
      EXPECT_NEAR((pos(m->clone(i)) - (home + c.offsets[i])).length(), 0.0f, 1e-3f) << i;
    }
    states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    // The manager has no hit points of its own until the battle starts; they are then the sum over
    // its clones.
    ASSERT_GT(until([&] { return m->getHpMax() > 0; }, 30), 0);
    EXPECT_EQ(m->getHpMax(), m->sumCloneHp()) << "the manager's hit points are its clones'";
    // The next case needs a fresh start: the old manager gone, its reference dropped and the event
    // flags lowered, so that the new clones are again made before the appearance.
    m->setKill(true);
    held.clear();
    frames(2);
    states.boss.mFlags = 0;
  }
}

TEST_F(MBsWorkB02Test, TeleportPointsDifferWithinATurnAndNeverRepeatForABody) {
  B02* m = fighting(5, 3);
  ASSERT_EQ(m->countLiveClones(), 3);
  // 255 is no valid index, so the first turn has nothing to repeat.
  std::vector<int> last(3, 255);
  for (int turn = 0; turn < 40; ++turn) {
    // Clearing the mask begins a new turn. Within the turn each assigned point is marked in it,
    // which keeps the three clones apart; mLastTeleportIndex keeps each clone from its own
    // previous point.
    m->mUsedTeleportMask = 0;
    m->assignTeleportDest();
    std::set<int> points;
    for (int i = 0; i < 3; ++i) {
      const int index = m->clone(i)->mLastTeleportIndex;
      ASSERT_LT(index, 8);
      EXPECT_NE(index, last[i]) << "turn " << turn;
      points.insert(index);
      last[i] = index;
      const QelVec3 want = m->getTeleportPos(index);
      EXPECT_NEAR((m->clone(i)->mTeleportDest - want).length(), 0.0f, 1e-3f);
    }
    EXPECT_EQ(points.size(), 3u) << "turn " << turn;
  }
  // The points lie in the view: point 4 is (288, 120) from its lower left.
  QelVec3 cam;
  getCameraPos(cam);
  // The view's lower left is 208 by 120 pixels from its centre, so (288, 120) lies 288 - 208 = 80
  // to the right of the centre and level with it.
  EXPECT_NEAR((m->getTeleportPos(4) - (cam + QelVec3(80.0f, 0.0f, 0.0f))).length(), 0.0f, 1e-3f);
  // With seven points taken the one left comes, whatever the generator.
  m->clone(0)->mLastTeleportIndex = 0;
  // Of the eight bits only number 6 stays clear once bit 0 is put back. Point 0 is barred twice,
  // by the mask and as the clone's last one.
  m->mUsedTeleportMask = 0xffu & ~(1u << 6) & ~(1u << 0);
  m->mUsedTeleportMask |= 1u << 0;
  B02* c1 = m->clone(1);
  B02* c2 = m->clone(2);
  // The other two slots are emptied so that one clone draws the one free point. They are filled
  // again afterwards, so the manager ends the test with its full set.
  m->mClones[1] = nullptr;
  m->mClones[2] = nullptr;
  m->assignTeleportDest();
  EXPECT_EQ(m->clone(0)->mLastTeleportIndex, 6);
  m->mClones[1] = c1;
  m->mClones[2] = c2;
}

TEST_F(MBsWorkB02Test, AnOriginFarOffTheViewIsEveryTeleportsPoint) {
  const QelVec3 far = home + QelVec3(0.0f, 600.0f, 0.0f);
  B02* b = placed(0, 0, &far);
  frames(1);
  // The view stays on the room's centre, 600 pixels from this origin. Beyond 256 pixels the index
  // no longer matters and each tested one gives the origin itself.
  for (int i : {0, 3, 7}) EXPECT_NEAR((b->getTeleportPos(i) - far).length(), 0.0f, 1e-3f) << i;
  const QelVec3 near = home + QelVec3(0.0f, 250.0f, 0.0f);
  B02* n = placed(0, 0, &near);
  frames(1);
  EXPECT_GT((n->getTeleportPos(0) - near).length(), 1.0f) << "less than 256 pixels off";
}

TEST_F(MBsWorkB02Test, FansOfFourAndThreeAndOnlyTheFirstWithOtherClonesAlive) {
  B02* m = fighting(1, 3);
  B02* c = m->clone(0);
  ASSERT_NE(c, nullptr);
  frames(1);
  const size_t before = shells().size();
  c->fireFanShots(0);
  EXPECT_EQ(shells().size() - before, 4u);
  // The second fan adds 3 to the first one's 4, so the difference from the start is 7.
  c->fireFanShots(1);
  EXPECT_EQ(shells().size() - before, 7u);
  // The case with three alive has to come first, since the clones killed for the second case do
  // not return.
  for (uint8_t alive : {uint8_t{3}, uint8_t{1}}) {
    SCOPED_TRACE(int(alive));
    if (alive == 1) {
      // The others gone, the manager counts one.
      m->clone(1)->setKill(true);
      m->clone(2)->setKill(true);
    }
    for (cEshWork00* s : shells()) s->setKill(true);
    frames(2);
    // The clone's own action is stopped first, or its shots would mix with those of the attack
    // started here.
    c->stopCoroutines(cActWork::kActionPriority);
    c->mLiveCloneCount = alive;
    QelTask::QelCoArgs::SPtr done = new QelTask::QelCoArgs;
    c->startCoroutine(&B02::coSubAfterImageAttack, done.get(), cActWork::kActionPriority);
    // Shots are gathered frame by frame in a set, so one that vanishes before the attack ends is
    // still counted, and one that lives for many frames is counted once.
    std::set<cEshWork00*> fired;
    for (int n = 0; n < 120 && !done->isEnd(); ++n) {
      frames(1);
      for (cEshWork00* s : shells()) fired.insert(s);
    }
    // With other clones alive the attack ends after the fan of 4; the last clone fires both, 4 + 3
    // = 7.
    EXPECT_EQ(fired.size(), alive > 1 ? 4u : 7u);
  }
}

TEST_F(MBsWorkB02Test, DyingClonesAreReleasedButNeverTheLast) {
  B02* m = fighting(1, 3);
  ASSERT_EQ(m->countLiveClones(), 3);
  m->clone(0)->mCloneFlags |= B02::kDying;
  m->clone(2)->mCloneFlags |= B02::kDying;
  // References are taken before the release, because the manager's slots may no longer give these
  // clones afterwards.
  B02::SPtr a = m->clone(0), c = m->clone(2), b = m->clone(1);
  m->releaseDyingClones();
  EXPECT_NE(a->mCloneFlags & B02::kReleased, 0u);
  EXPECT_NE(c->mCloneFlags & B02::kReleased, 0u);
  EXPECT_EQ(m->countLiveClones(), 1);
  b->mCloneFlags |= B02::kDying;
  // Dying alone does not release the last clone: the manager keeps one body for its own death
  // sequence to work on.
  m->releaseDyingClones();
  EXPECT_EQ(b->mCloneFlags & B02::kReleased, 0u) << "the last clone stays";
  EXPECT_EQ(m->getFirstLiveClone(), b.get());
}

TEST_F(MBsWorkB02Test, AManagerDiesWithItsClonesAndWithoutOneExplodesWhereItStands) {
  B02* m = fighting(1, 3);
  ASSERT_EQ(m->countLiveClones(), 3);
  // Two clones lose their hit points together with the third alive: both
  // are released and explode.
  B02::SPtr a = m->clone(0), b = m->clone(1), c = m->clone(2);
  for (B02* d : {a.get(), b.get()}) {
    d->setHp(0);
    d->startActionDieCommon();
  }
  // The two clones go within 30 frames, while the manager and the third clone carry on. This shows
  // that their deaths do not start the manager's.
  ASSERT_GT(until([&] { return a->isKill() && b->isKill(); }, 30), 0);
  EXPECT_FALSE(m->isKill());
  EXPECT_EQ(m->countLiveClones(), 1);
  // The last one empties the shared points: it stays until the manager's
  // death sequence ends it.
  c->setHp(0);
  c->startActionDieCommon();
  frames(5);
  EXPECT_FALSE(c->isKill());
  EXPECT_EQ(c->mCloneFlags & B02::kReleased, 0u);
  // With the last clone's points gone the manager changes to its death action, and the defeat is
  // reported at that moment, long before the death's end is.
  EXPECT_GT(until([&] { return m->mActionHash == hashName("coActionDieDef"); }, 5), 0);
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
  // The explosions over it, the manager's death ends the last clone.
  ASSERT_GT(until([&] { return c->isKill(); }, 600), 0);
  EXPECT_EQ(m->countLiveClones(), 0);
  // The white fade out and back in, then the manager ends as defeated.
  ASSERT_GT(until([&] { return m->isKill(); }, 600), 0);
  EXPECT_NE(m->mWorkFlags & QelWorkBase::kWorkFlagDead, 0u) << "the set entry is spent";
  EXPECT_NE(states.boss.mFlags & Flags::kDeathEnded, 0u);
  // The end must not come with the screen still white: the fade has to be over when the manager is
  // gone.
  EXPECT_FALSE(mManager->isFading());
  held.clear();
  frames(2);
  // The flags are lowered so that the reports checked for the second manager cannot be left over
  // from the first.
  states.boss.mFlags = 0;
  // A manager whose clones are gone at once dies where it stands.
  B02* lone = fighting(1, 1);
  // The clones are removed without losing hit points, so the missing body alone has to bring the
  // manager to its death.
  lone->killClones();
  ASSERT_GT(until([&] { return lone->mActionHash == hashName("coActionDieDef"); }, 5), 0);
  ASSERT_GT(until([&] { return lone->isKill(); }, 600), 0);
  EXPECT_NE(states.boss.mFlags & Flags::kDefeated, 0u);
  EXPECT_NE(states.boss.mFlags & Flags::kDeathEnded, 0u);
}

TEST_F(MBsWorkB02Test, ACloneOfABeatenFightRemovesItself) {
  const int32_t beaten = getBossBeatenFlag(22);
  ASSERT_GE(beaten, 0);
  setGameFlag(beaten, true);
  // A clone has boss id 22, so the flag of that fight is the one it looks up. Two frames are
  // enough for it to go.
  B02* c = placed(B02::kCloneVariant);
  frames(2);
  EXPECT_TRUE(c->isKill());
  setGameFlag(beaten, false);
}

TEST_F(MBsWorkB02Test, TheSingleBodyGlidesTeleportsAndDashesAndCannotBeHitWhileFlashing) {
  B02* b = fighting(0);
  std::set<int32_t> modes;
  bool flashingHittable = false, teleported = false;
  const QelVec3 start = pos(b);
  // The loop ends as soon as four different modes have been seen. The limit of 3000 frames leaves
  // room for an unlucky row of draws.
  for (int n = 0; n < 3000 && modes.size() < 4; ++n) {
    frames(1);
    modes.insert(b->mAttackMode);
    if (b->mInvincible) {
      // During a flash the body must be neither hittable nor a target; one frame with either is
      // remembered and fails the test at the end.
      flashingHittable = flashingHittable || (b->mHitFlags & cHitWork::kHitEnable) != 0 || b->isTargetable();
      teleported = teleported || (pos(b) - start).length() > 1.0f;
    }
  }
  // The sets are compared whole, so a mode outside 0 to 3 fails as surely as a missing one.
  EXPECT_EQ(modes, (std::set<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(teleported);
  EXPECT_FALSE(flashingHittable);
}

}  // namespace
