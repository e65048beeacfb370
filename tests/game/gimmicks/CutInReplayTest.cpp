// A replay of the special attack's cut-in demo from its effect, as set kind
// 0x5000F places it, on a test stage: the demo is started as an event
// script starts it, the charge key is pressed 120 times, and 48 frames after
// each cut-in Pellit, Oyla and Zudrel come at the demo's target point and
// attack it with all their shots. Every 60 frames the hash also folds in
// what the three and their shots do.
#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/effects/cEffWorkAxelBlastDemo.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cNpcWorkCutIn.h"
#include "game/hud/cHudWorkAxelBlastDemo.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/demo/QelDemoNpcs.h"
#include "tools/demo/QelDemoOverlays.h"
#include "tools/demo/QelDemoPlayerEffects.h"

namespace {

// Where the set entry puts the demo: its HUD aims the allies here.
const QelVec3 kTarget(120.0f, 40.0f, 0.0f);

class CutInStage : public GameTest {
 public:
  CutInStage() { mExtraSingletons = {"QelSInputEng"}; }
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    std::vector<std::pair<std::string, qelosbwriter::Package>> overlays;
    std::string error;
    ASSERT_TRUE(qeldemo::overlayPackages(overlays, &error)) << error;
    for (const auto& [name, package] : overlays) addPackage(name, package);
    for (const auto& [name, package] : qeldemo::cutInPackages()) addPackage(name, package);
    addPackage(qeldemo::kBlastDemoPackage, qeldemo::playerEffectPackage(qeldemo::kBlastDemoPackage));
    installGameSetKinds();
    startScene();
    frames(1);
    const QelSetKindRecord record = QelSSetEng::findSetKind(5, 0xF);
    ASSERT_NE(record.create, nullptr);
    demo = cEffWorkAxelBlastDemo::dtiCast(record.create(kTarget, 0x5000F, 0, 0, 0, 0, 0));
    ASSERT_NE(demo, nullptr);
    held = demo;
    place(demo, 8);
    frames(1);
    getGameManager()->getDemo()->sendWorkMessage(hashName("AXEL_BLAST_EFF"), 7, 0);
    qelAddStateHashField(&hashAllies, this);
  }
  void end() {
    qelRemoveStateHashField(&hashAllies, this);
    held.reset();
    cHudWorkAxelBlastDemo::setLinks(nullptr);
    TearDown();
  }
  // The allies and the shots in their group, in the group's order.
  template <class F>
  void forEachInGroup(F f) {
    if (QelTaskNode* group = mScene->context().layerTask(cNpcWorkCutIn::kAllyGroup))
      for (const auto& child : group->getChildren()) f(child.get());
  }
  static void hashAllies(QelStateHasher& h, void* user) {
    static_cast<CutInStage*>(user)->forEachInGroup([&](QelTaskNode* node) {
      cActWork* w = cActWork::dtiCast(node);
      if (w == nullptr) return;
      h.addValue(w->mActionHash);
      h.addValue(static_cast<uint32_t>(static_cast<int32_t>(w->mObjController.mPosition.x * 16.0f)));
      h.addValue(static_cast<uint32_t>(static_cast<int32_t>(w->mObjController.mPosition.y * 16.0f)));
      h.addValue(static_cast<uint32_t>(w->isKill()));
    });
  }

  cEffWorkAxelBlastDemo* demo = nullptr;
  cEffWorkAxelBlastDemo::SPtr held;
};

TEST(CutInReplay, TheRecordedLogPasses_ThePlacedDemosAlliesAttackItsTarget) {
  qelSetReplayKeyResolver(&gameReplayKey);
  qelCheckReplayLog(gameReplayPath("cut-in-allies.replay"), [&](const QelReplayLog& log) {
    CutInStage s;
    s.begin();
    std::vector<QelReplayLog::Checkpoint> played;
    if (!::testing::Test::HasFatalFailure()) {
      std::vector<const QelDTI*> allies;
      size_t shells = 0;
      std::string error;
      played = qelPlayReplay(s.engine(), log, &error);
      EXPECT_EQ(error, "");
      s.forEachInGroup([&](QelTaskNode* node) {
        if (cNpcWorkCutIn* npc = cNpcWorkCutIn::castFrom(node)) {
          allies.push_back(npc->getDTI());
          EXPECT_EQ(npc->mTarget, kTarget);
        }
        shells += cEffWorkCutIn::castFrom(node) != nullptr;
      });
      EXPECT_EQ(allies, (std::vector<const QelDTI*>{cNpcWorkPellit::staticDTI(), cNpcWorkOyla::staticDTI(),
                                                    cNpcWorkZudrel::staticDTI()}));
      EXPECT_GT(shells, 0u) << "their shots are out";
    }
    s.end();
    return played;
  });
  qelSetReplayKeyResolver(nullptr);
}

}  // namespace
