// A replay of an S09 from a room's start: the demo's first stage with its
// S09 in the lane the rocks wall in, and the player on foot inside it. The S09 charges in its barrier to the right wall and back,
// the player's strike (Attack1) breaks the barrier during the charge, and
// the bare S09 charges on, recoiling from the wall it runs into. The hash
// folds in the S09's place, facing, action and track and its barrier's
// life and hit points.
#include <set>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/enemies_side/cEmWorkS09.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoStage.h"

namespace {

// The player on foot: walks 2 pixels a frame while a direction is held and
// strikes what stands over the point ahead of it at a press of Attack1.
struct Walker : cTestPlayer {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    setUp();
    for (;;) {
      for (QelTWeakPointer<HitActor>& s : strikes)
        if (HitActor* a = s.get()) a->setKill(true);
      strikes.clear();
      if (isKeyHold(kKeyMultiRight)) mObjController.mPosition.x += 2.0f;
      if (isKeyHold(kKeyMultiLeft)) mObjController.mPosition.x -= 2.0f;
      if (isKeyInput(kKeyAttack1)) strike();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // A one-frame attacker of the player's side over the S09's barrier, or
  // over the S09 once the barrier is gone.
  void strike() {
    cEmWorkS09* s = target.get();
    if (s == nullptr) return;
    cWork* at = s->liveBarrier() ? static_cast<cWork*>(s->liveBarrier()) : s;
    QelVec3 c;
    at->getCenterPos(c);
    HitAttackData record = attackOf(1.0f);
    record.mAttackType = 7;
    HitActor* a = new HitActor(nullptr, "P", 0, c.x, c.y);
    layer->addChild(a);
    a->QelObjParams::mParent = &layer->mParams;
    a->setAttacks({record});
    a->attack(0, 0, 8, 0);
    strikes.emplace_back(a);
  }
  QelTWeakPointer<cEmWorkS09> target;
  QelSceneTaskRoot* layer = nullptr;
  std::vector<QelTWeakPointer<HitActor>> strikes;
};

class S09Room : public EnemySceneTest {
 public:
  S09Room() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    startStageScroll(qeldemo::stageScroll());
    mScene->getCamera()->mPosition = QelVec3(1456, 120, 0);  // the last screen
    const std::vector<qelsetdata::Set> sets = qeldemo::stageSets();
    for (const qelsetdata::Entry& e : sets[0].entries)
      if (e.kind == 0x10009 && s09 == nullptr)
        s09 = place(static_cast<cEmWorkS09*>(
                        cEmWorkS09::createFromSet(QelVec3(e.x, e.y, 0), e.kind, e.param, e.a, e.b, e.c, 0)),
                    6);
    ASSERT_NE(s09, nullptr) << "the first stage places an S09";
    walker = place(new Walker, 5);
    walker->setPosition(1570, 40, 0);
    walker->target = s09.get();
    walker->layer = mScene->context().layerTask(5);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(walker);
    qelAddStateHashField(&hashRoom, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRoom, this);
    s09 = nullptr;
    TearDown();
  }

  static void hashRoom(QelStateHasher& h, void* user) {
    S09Room* r = static_cast<S09Room*>(user);
    h.addValue(r->walker->mObjController.mPosition.x);
    cEmWorkS09* s = r->s09.get();
    h.addValue(s != nullptr && !s->isKill());
    if (s == nullptr) return;
    const uint32_t shown = track(s->mSeq.get());
    r->seen.insert(shown);
    h.addValue(s->mObjController.mPosition.x);
    h.addValue(s->mObjController.mPosition.y);
    h.addValue(s->isFacingLeft());
    h.addValue(s->mActionHash);
    h.addValue(shown);
    cEmWorkS09Barrier* b = s->liveBarrier();
    h.addValue(b != nullptr);
    if (b) h.addValue(b->getHp());
  }

  cEmWorkS09::SPtr s09;
  Walker* walker = nullptr;
  std::set<uint32_t> seen;
};

TEST(S09Replay, TheRecordedLogPasses_ChargeBreakAndRecoil) {
  checkFixtureReplay<S09Room>("enemy-s09-charge-break.replay", [](S09Room& r) {
    for (const char* t : {"Barrier_Rush_Sign", "Barrier_Rush", "Barrier_Rush_Back", "Barrier_Rush_Break", "Rush",
                          "Rush_Back"})
      EXPECT_TRUE(r.seen.count(hashName(t))) << t << " was shown";
    ASSERT_NE(r.s09, nullptr);
    EXPECT_FALSE(r.s09->isKill()) << "a broken barrier leaves the S09 standing";
    EXPECT_EQ(r.s09->liveBarrier(), nullptr);
    EXPECT_GT(r.s09->mObjController.mPosition.x, 1552.0f) << "inside the lane between the rocks";
    EXPECT_LT(r.s09->mObjController.mPosition.x, 1648.0f);
  });
}

}  // namespace
