// Replays of this share of the side-view enemies on fixture stages. The
// tank parks before a slab on which an S03 stands: its bubbles crawl over
// the slab's edge, down its face and along the floor, and burst on the tank
// or at the end of their crawl. A pilot on foot walks right through a pool
// where an HP-form S14 hides, past an SP form, under a single S15 until it
// dives and up to a retry point that fires at it. The hashes take every
// enemy's and bubble's position and action and the player's hit points.
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/enemies_side/cEmWorkS03.h"
#include "game/enemies_side/cEmWorkS14.h"
#include "game/enemies_side/cEmWorkS15.h"
#include "game/enemy_shots/cEshWorkEmS14.h"
#include "game/flow/cApplication.h"
#include "tests/game/players/SidePlayerFixture.h"
#include "tests/game/players/TankFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoSideEnemies.h"

namespace {

// The works of the class among the children of the scene task group.
template <class T>
std::vector<T*> inGroup(cScene& scene, int32_t group) {
  std::vector<T*> out;
  for (const auto& c : scene.context().layerTask(group)->getChildren())
    if (T* t = dynamic_cast<T*>(c.get()))
      if (!t->isKill()) out.push_back(t);
  return out;
}

void hashWork(QelStateHasher& h, const cWork* w) {
  h.addValue(w->mObjController.mPosition.x);
  h.addValue(w->mObjController.mPosition.y);
  h.addValue(w->mActionHash);
}

class BubbleSlabStage : public TankTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    if (cApplication* app = getCurrentApplication()) app->mRand.reset();
    addPackage(qeldemo::kS03Package, qeldemo::s03Package());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    // A slab four tiles high over columns 16 to 21 (x 256 to 352), its top at y 80.
    std::vector<std::string> rows(14, std::string(40, '.'));
    for (std::string& r : rows) r[0] = r[39] = '#';
    for (int r = 10; r < 14; ++r) rows[static_cast<size_t>(r)].replace(16, 6, std::string(6, '#'));
    rows.push_back(std::string(40, '#'));
    stage(rows);
    vehicle = tank({120, 16, 0});
    blower = new cEmWorkS03(0, 0, 0, 0, 0);
    place(blower.get(), 6);
    blower->setPosition(304, 80, 0);
    frames(1);
    place(new CallWork([this] { watch(); }), 3);
    qelAddStateHashField(&hashStage, this);
  }
  void end() {
    qelRemoveStateHashField(&hashStage, this);
    blower.reset();
    TearDown();
  }
  void watch() {
    for (cEshWorkS03* b : inGroup<cEshWorkS03>(*mScene, cEshWorkS03::kTaskGroup)) {
      const QelVec3& p = b->mObjController.mPosition;
      if (p.x < 256.0f && p.x > 240.0f && p.y < 76.0f && p.y > 20.0f) downTheFace = true;
      if (b->mSeq.get() != nullptr && b->mSeq.get()->trackHash() == hashName("Bubble_End")) ++bursting;
    }
  }
  static void hashStage(QelStateHasher& h, void* user) {
    BubbleSlabStage* s = static_cast<BubbleSlabStage*>(user);
    h.addValue(s->vehicle->getHp());
    hashWork(h, s->blower.get());
    for (const cEshWorkS03* b : inGroup<cEshWorkS03>(*s->mScene, cEshWorkS03::kTaskGroup)) hashWork(h, b);
  }

  cPlSMATerrun* vehicle = nullptr;
  cEmWork::SPtr blower;
  bool downTheFace = false;
  int bursting = 0;
};

TEST(TricksterReplay, TheRecordedLogPasses_TheBlowersBubblesCrawlOverTheSlab) {
  checkFixtureReplay<BubbleSlabStage>("enemy-s03-bubbles.replay", [](BubbleSlabStage& s) {
    EXPECT_TRUE(s.downTheFace) << "a bubble crawled down the slab's face";
    EXPECT_GT(s.bursting, 0) << "and bubbles burst";
  });
}

class TricksterStage : public SidePlayerTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    if (cApplication* app = getCurrentApplication()) app->mRand.reset();
    addPackage(qeldemo::kS14Package, qeldemo::s14Package());
    addPackage(qeldemo::kS14RetryPackage, qeldemo::s14RetryPackage());
    addPackage(qeldemo::kS15Package, qeldemo::s15Package());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    // Floor at y 16; over columns 8 to 15 a pool of water four tiles deep
    // stands on it; the stage is 60 tiles wide.
    std::vector<std::string> rows(14, std::string(60, '.'));
    for (std::string& r : rows) r[0] = r[59] = '#';
    for (int r = 10; r < 14; ++r) rows[static_cast<size_t>(r)].replace(8, 8, "wwwwwwww");
    rows.push_back(std::string(60, '#'));
    stage(rows);
    body = pilot<cTestSideHuman>({40, 16, 0});
    body->mWorkDef = 1;
    bodyRef = body;
    frames(1);
    hp = keep(new cEmWorkS14(cEmWorkS14::kHpForm, 0, 0, 0, 0), 200, 30);
    sp = keep(new cEmWorkS14(cEmWorkS14::kSpForm, 0, 0, 0, 0), 360, 16);
    flier = keep(new cEmWorkS15(0, 0, 0, 0, 0), 520, 70);
    retry = keep(new cEmWorkS14(cEmWorkS14::kRetryForm, 0, 0, 0, 0), 760, 16);
    frames(1);
    place(new CallWork([this] { dived = dived || flier->mActionHash == hashName("coActionSingleAttack"); }), 3);
    qelAddStateHashField(&hashStage, this);
  }
  void end() {
    qelRemoveStateHashField(&hashStage, this);
    enemies.clear();
    bodyRef.reset();
    TearDown();
  }
  cEmWork* keep(cEmWork* e, float x, float y) {
    place(e, 6);
    e->setPosition(x, y, 0);
    enemies.emplace_back(e);
    return e;
  }
  static void hashStage(QelStateHasher& h, void* user) {
    TricksterStage* s = static_cast<TricksterStage*>(user);
    if (s->bodyRef) {
      hashWork(h, s->bodyRef.get());
      h.addValue(s->bodyRef->getHp());
    }
    for (const cEmWork::SPtr& e : s->enemies) {
      h.addValue(e->isKill());
      if (!e->isKill()) hashWork(h, e.get());
    }
    for (const cEshWorkEmS14* b : inGroup<cEshWorkEmS14>(*s->mScene, cEmWorkS14::kBeamGroup)) hashWork(h, b);
  }
  cTestSideHuman* body = nullptr;
  cPlSideHumanBase::SPtr bodyRef;
  cEmWork* hp = nullptr;
  cEmWork* sp = nullptr;
  cEmWork* retry = nullptr;
  cEmWork* flier = nullptr;
  std::vector<cEmWork::SPtr> enemies;
  bool dived = false;
};

TEST(TricksterReplay, TheRecordedLogPasses_APilotUnmasksEachMimicAndDrawsTheFliersDive) {
  checkFixtureReplay<TricksterStage>("enemy-s14-s15-tricksters.replay", [](TricksterStage& s) {
    for (cEmWork* e : {s.hp, s.sp, s.retry})
      EXPECT_NE(e->mActionHash, hashName("coActionFakeStay")) << e->getHitParamLabel() << " unmasked";
    EXPECT_TRUE(s.dived) << "the flier dived";
    if (s.bodyRef) EXPECT_GT(s.bodyRef->mObjController.mPosition.x, 620.0f) << "the pilot walked up to the retry point";
  });
}

}  // namespace
