#pragma once
// Fixture of the acting-work tests: a running scene (GameTest) with recording
// doubles installed for the effects and the event states, so tests see
// which effects an actor spawns and can drive the boss and other states.
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cActWork.h"
#include "game/actor/cEventNotices.h"
#include "tests/game/support/GameTestEnv.h"

// Records every effect call; sequence effects are plain works placed under
// the scene's layer 8 so tests can watch them end.
struct RecordingEffects : cActEffects {
  struct Battle {
    QelVec3 position;
    int32_t layer, sound;
    cWork* owner;
    int32_t kind;
    float angle;
  };
  void createBattleEffect(const QelVec3& p, int32_t layer, int32_t sound, cWork* owner, int32_t kind,
                          float angle) override {
    battles.push_back({p, layer, sound, owner, kind, angle});
  }
  QelWorkBase* createSeqEffect(const cSeqEffectInfo& info) override {
    seqInfos.push_back(info);
    if (!scene) return nullptr;
    cWork* e = new cWork;
    scene->context().layerTask(8)->addChild(e);
    seqEffects.push_back(e);
    return e;
  }
  void finishEffect(QelWorkBase* effect) override {
    finished.push_back(effect);
    effect->setKill(true);
  }
  void detachEffect(QelWorkBase* effect) override { detached.push_back(effect); }

  cScene* scene = nullptr;
  std::vector<Battle> battles;
  std::vector<cSeqEffectInfo> seqInfos;
  std::vector<cWork::SPtr> seqEffects;
  std::vector<QelWorkBase*> finished, detached;
};

// Event states as plain records the test owns; each can be taken away.
struct RecordingEventStates : cEventStateLink {
  cEventPlDeadRecord* plDeadState(EvCmdSeq::cDemo&) override { return hasPlDead ? &plDead : nullptr; }
  int32_t* warpKind(EvCmdSeq::cDemo&) override { return hasWarp ? &warp : nullptr; }
  cEventBossRecord* bossState(EvCmdSeq::cDemo&) override { return hasBoss ? &boss : nullptr; }
  cEventWormholeRecord* wormholeState(EvCmdSeq::cDemo&) override { return hasWormhole ? &wormhole : nullptr; }

  bool hasPlDead = true, hasWarp = true, hasBoss = true, hasWormhole = true;
  cEventPlDeadRecord plDead;
  int32_t warp = 0;
  cEventBossRecord boss;
  cEventWormholeRecord wormhole;
};

class ActTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    effects.scene = mScene.get();
    setActEffects(&effects);
    setEventStateLink(&states);
    frames(1);
  }
  void TearDown() override {
    setActEffects(nullptr);
    setEventStateLink(nullptr);
    effects.seqEffects.clear();
    GameTest::TearDown();
  }
  // Puts a new actor last on layer 5; it runs from the next frame.
  template <class A = cActWork>
  A* actor(A* a = new A) {
    return place(a, 5);
  }

  RecordingEffects effects;
  RecordingEventStates states;
};
