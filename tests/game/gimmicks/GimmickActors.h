#pragma once
// Fixture of the gimmick and NPC tests: the acting-work fixture (a running
// scene with recording event states) plus membership and frame helpers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/support/AreaSetData.h"
#include "tools/setdata/QelSetDataWriter.h"

// A player stand-in: a targetable actor in the players' group.
struct TestPlayer : cActWork {
  TestPlayer() {
    mStatusFlags |= kStatusTargetable;
    if (cWorkGroup* players = getWorkGroup(cWorkGroup::kPlayers)) players->add(this);
  }
  void moveTo(float x, float y) { setPosition(x, y, 0); }
};

class GmkTest : public ActTest {
 protected:
  // Runs the scene manager, whose fades cover the screen from the start,
  // and uncovers the screen.
  void uncoverScreen() {
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
    mManager->startFadeIn(2);
    frames(4);
    ASSERT_FALSE(mManager->isFading());
    ASSERT_EQ(mManager->fadeState(), cSceneManager::kClear);
  }
  // Set data of one set "main" made the running scene's area, with a set
  // layer over it; the registry indexes the set kinds as at start-up.
  QelSetLayer* startSetLayer(const qelsetdata::Set& set) {
    QelSSetEng::getInstance()->registerSetKinds();
    mScene->context().mAreaHolder = areaSetData({set});
    return QelSSceneContext::getInstance()->addSetLayer(0.0f, 64.0f, set.name.c_str());
  }
  // The work the layer made for its only entry.
  static QelWorkBase* onlyWork(QelSetLayer* layer) {
    return layer->slots().size() == 1 ? layer->slots().begin()->second.work.get() : nullptr;
  }
  void TearDown() override {
    if (mManager) mManager->detach();
    ActTest::TearDown();
  }
  static bool inGroup(int32_t group, const QelWorkBase* work) {
    const QelWorkGroup::List& m = getWorkGroup(group)->members();
    return std::find(m.begin(), m.end(), work) != m.end();
  }
  cGameManager& game() { return *getGameManager(); }
  // The boss state's code, as a boss reports its appearance.
  void reportBoss(int32_t code) {
    states.boss.mCode = code;
    states.boss.mFlags |= cEventBossRecord::kCodeSet;
  }
};
