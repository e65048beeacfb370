// A replay of the effects on a test stage: a striker's keys hit an enemy of
// two display rectangles with a stun, a strong hit that extends the stun
// (the hyper-stun burst), a flame and, once the flame is out, a freeze that
// thaws by itself; then it dashes right and left, raising its dust. The
// effects come from the demo's "Battle.osb". The hash folds in the enemy's
// ailments and every work of the effect groups with its track and time.
#include <set>
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffCharaState.h"
#include "game/effects/cEffSpawners.h"
#include "game/effects/cEffWork01.h"
#include "game/flow/cKeyConfig.h"
#include "tests/game/actor/EnemyActors.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoBattle.h"

namespace {

using enemytest::typedAttack;

// The enemy: the enemy tests' one of the middle ailment class (a freeze of
// 150 frames), with two display rectangles on sprites of its own and a
// shorter burn.
struct StageEnemy : TestEnemy {
  static constexpr float kBurn = 120.0f;
  static Setup setup() {
    Setup s;
    s.ailmentClass = 1;
    return s;
  }
  explicit StageEnemy(const QelRecordTable* table) : TestEnemy(table, setup()) {
    mAdjustControl->mNextState = QelAdjustControl::kFree;
    for (int i = 0; i < 2; ++i) {
      QelObjSeq* s = createObjSeq(qeldemo::kBattlePackage, nullptr, false);
      s->playTrack(hashName("Shadow_S"));
      s->mParams.mLocalMatrix.setTranslation(QelVec3(12.0f * i - 6.0f, 8.0f, 0.0f));
      const int32_t rect[4] = {0, 8, 16, 16};
      setDispSortRect(this, s, rect);
    }
  }
  float getFlameTime() override { return kBurn; }
};

// The striker: each key press lands one hit on its target (a one-frame
// attacker over the target's centre) or starts a dash with its dust.
struct Striker : cActWork {
  static constexpr float kDashSpeed = 4.0f;
  static constexpr int kDashFrames = 10;

  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      for (QelTWeakPointer<HitActor>& strike : strikes)
        if (HitActor* a = strike.get()) a->setKill(true);
      strikes.clear();
      if (isKeyInput(kKeyAttack1)) strike(typedAttack(enemytest::kTypeStun, 10.0f));
      if (isKeyInput(kKeyAttack2)) strike(typedAttack(enemytest::kTypeStrong, 5.0f));
      if (isKeyInput(kKeyShortCut1)) strike(typedAttack(enemytest::kTypePlain, 1.0f, HitAttackData::kFlame));
      if (isKeyInput(kKeyShortCut2)) strike(typedAttack(enemytest::kTypePlain, 1.0f, HitAttackData::kFreeze));
      if (isKeyInput(kKeyMultiRight)) dash(1);
      if (isKeyInput(kKeyMultiLeft)) dash(-1);
      if (dashLeft > 0) {
        --dashLeft;
        mObjController.mPosition.x += kDashSpeed * static_cast<float>(facing);
      }
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void strike(const HitAttackData& record) {
    cEmWork* enemy = target.get();
    if (enemy == nullptr) return;
    QelVec3 c;
    enemy->getCenterPos(c);
    HitActor* a = new HitActor(nullptr, "S", 0, c.x, c.y);
    layer->addChild(a);
    a->QelObjParams::mParent = &layer->mParams;
    a->setAttacks({record});
    a->attack(0, 0, 8, 0);
    strikes.emplace_back(a);
  }
  // The dust rises behind the feet: kind 22 going right, 26 (mirrored) left.
  void dash(int way) {
    facing = way;
    dashLeft = kDashFrames;
    const QelVec3& p = mObjController.mPosition;
    actEffects().createBattleEffect(QelVec3(p.x - 8.0f * static_cast<float>(way), p.y, 0.0f),
                                    cActEffects::kBattleLayer, 0, this,
                                    way > 0 ? kBattleEffectDashRight : kBattleEffectDashLeft, 0.0f);
  }

  QelTWeakPointer<cEmWork> target;
  QelSceneTaskRoot* layer = nullptr;
  std::vector<QelTWeakPointer<HitActor>> strikes;
  int facing = 1;
  int dashLeft = 0;
};

// One run of the stage, made and torn down per play so two plays of one
// log start from the same state.
class EffectStage : public GameTest {
 public:
  EffectStage() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    addPackage(enemytest::kPackage, enemytest::enemyPackage());
    image = enemytest::tableImage();
    table = std::make_unique<QelRecordTable>(image.data(), image.size());
    startScene();
    installEffectSpawners();
    frames(1);
    enemy = place(new StageEnemy(table.get()), 6);
    enemy->setPosition(200.0f, 60.0f, 0.0f);
    striker = place(new Striker, 5);
    striker->setPosition(100.0f, 60.0f, 0.0f);
    striker->target = enemy;
    striker->layer = mScene->context().layerTask(5);
    qelAddStateHashField(&hashStage, this);
  }
  void end() {
    qelRemoveStateHashField(&hashStage, this);
    removeEffectSpawners();
    TearDown();
    QelMapCodeManager::destroy();
  }

  // What the player sees of the fight: the enemy's ailments and hit points,
  // the striker's place, and every effect work of the groups with its kind,
  // place, track and time, and the marks of the status effect.
  static void hashStage(QelStateHasher& h, void* user) {
    EffectStage* s = static_cast<EffectStage*>(user);
    if (cEmWork* e = s->enemy.get()) {
      cHitControlChara& c = static_cast<StageEnemy*>(e)->chara();
      h.addValue(e->getHp());
      for (float t : {c.mStun.mTime, c.mFlame.mTime, c.mElectrical.mTime, c.mFreeze.mTime}) h.addValue(t);
    }
    h.addValue(s->striker->mObjController.mPosition.x);
    for (int g : {3, 8}) {
      h.addValue(g);
      for (const QelTaskNode::SPtr& child : s->group(g)->getChildren()) {
        cEffWork* work = cEffWork::dtiCast(child.get());
        if (work == nullptr) continue;
        s->note(work);
        h.addValue(work->mWorkDef);
        h.addValue(work->mCreateArgs[0]);
        h.addValue(work->mObjController.mPosition.x);
        h.addValue(work->mObjController.mPosition.y);
        h.addValue(work->isKill());
        for (const QelTaskNode::SPtr& part : work->getChildren())
          if (auto* seq = dynamic_cast<QelObjSeq*>(part.get()); seq != nullptr && !seq->endRequested()) {
            s->seen.insert(seq->trackHash());
            h.addValue(seq->trackHash());
            h.addValue(seq->player() != nullptr ? seq->player()->mTime : -1.0f);
            h.addValue(seq->mParams.mLocalMatrix[0]);
            h.addValue(seq->mParams.mLocalMatrix[12]);
            h.addValue(seq->mParams.mLocalMatrix[13]);
          }
      }
    }
  }
  // What the run showed, for the checks after it.
  void note(cEffWork* work) {
    if (auto* b = dynamic_cast<cEffWork01*>(work)) battleKinds.insert(b->mCreateArgs[0]);
    if (dynamic_cast<cEffCharaState_HyperStun*>(work) != nullptr) hyperStun = true;
    if (cEmWork* e = enemy.get(); e != nullptr && static_cast<StageEnemy*>(e)->chara().mFreeze.mTime > 0.0f)
      frozenSeen = true;
  }
  QelSceneTaskRoot* group(int index) { return mScene->context().layerTask(index); }

  std::vector<uint8_t> image;
  std::unique_ptr<QelRecordTable> table;
  QelTWeakPointer<cEmWork> enemy;
  Striker* striker = nullptr;
  std::set<int32_t> battleKinds;
  std::set<uint32_t> seen;
  bool hyperStun = false;
  bool frozenSeen = false;
};

// What the run must have shown, and the stage at its end.
void checkRun(EffectStage& s) {
  for (const char* track : {"Stan", "Frame_M", "Frame_M_End", "Frozen_M", "HyperStan"})
    EXPECT_TRUE(s.seen.count(hashName(track))) << track << " was shown";
  EXPECT_TRUE(s.hyperStun);
  EXPECT_TRUE(s.frozenSeen);
  for (int32_t kind : {kBattleEffectFrozen, kBattleEffectDashRight, kBattleEffectDashLeft})
    EXPECT_TRUE(s.battleKinds.count(kind)) << "kind " << kind << ": the thaw's shatter and the dust both ways";
  cEmWork* e = s.enemy.get();
  ASSERT_NE(e, nullptr) << "the enemy stands to the end";
  const cHitControlChara& c = static_cast<StageEnemy*>(e)->chara();
  EXPECT_EQ(c.mFreeze.mTime, 0.0f) << "thawed";
  EXPECT_EQ(c.mStun.mTime, 0.0f);
  EXPECT_EQ(c.mFlame.mTime, 0.0f);
  EXPECT_EQ(s.striker->mObjController.mPosition.x, 100.0f) << "dashed right and back";
}

TEST(EffectReplay, TheRecordedLogPasses_AilmentsHyperStunAndDashDust) {
  checkFixtureReplay<EffectStage>("effects-ailments-dash.replay", checkRun);
}

}  // namespace
