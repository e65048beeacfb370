// A replay of the story NPCs' room high over area A's first stage, from boot
// on the demo data: the demo save's sixth slot is continued from the file
// select, the tank at the door pair by the east wall. It goes in at Inner2,
// comes out behind the wall and goes in again at Inner14 beside it; from
// the room's door it drives east past the lying second pilot, Hobb, the
// hovering dragonfly and Ostrel to the downed machine, whose body stops it.
// As it comes near, event commands as a script sends them get the second
// pilot up and hide Hobb.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cNpcWork95_1.h"
#include "game/gimmicks/cNpcWorkStory.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the room's NPCs showed, seen every frame; it sends the commands as
// the tank comes within 80 pixels of the second pilot and of Hobb.
struct NpcWatch : ReplayWatch {
  static constexpr float kReach = 80.0f;
  void look() override {
    cGameManager* game = getGameManager();
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes ? scenes->current() : nullptr;
    cWork* player = game ? game->getPlayer() : nullptr;
    if (context == nullptr || player == nullptr) return;
    const float x = player->mObjController.mPosition.x;
    furthest = std::max(furthest, x);
    for (int i = 0; i < QelSceneContext::kLayerCount; ++i)
      if (QelTaskNode* layer = context->layerTask(i))
        for (const auto& child : layer->getChildren()) see(child.get(), x, *game);
  }
  void see(QelTaskNode* node, float playerX, cGameManager& game) {
    cNpcWork* npc = cNpcWork::castFrom(node);
    if (npc == nullptr || npc->mObjSeq == nullptr) return;
    const float at = npc->mObjController.mPosition.x;
    EvCmdSeq::cDemo* demo = game.peekDemo();
    if (cNpcWorkLisme::castFrom(node)) {
      lisme = true;
      if (!lismeTold && demo && playerX > at - kReach) {
        demo->sendWorkMessage(hashName("NPC Lisme"), 7, cNpcWorkLisme::kStandUp);
        lismeTold = true;
      }
      lismeStood |= npc->mObjSeq->trackHash() == hashName("Wait");
    }
    if (cNpcWorkHobb::castFrom(node)) {
      hobb = true;
      if (!hobbTold && demo && playerX > at - kReach) {
        demo->sendWorkMessage(hashName("NPC Hobb"), 5, 0);
        hobbTold = true;
      }
      hobbHidden = npc->mObjSeq->mParams.mVisible == 0;
    }
    if (const cNpcWorkPukka* pukka = cNpcWorkPukka::castFrom(node)) hovered |= pukka->mHoverTime > 0.0f;
    if (cNpcWorkOstrel::castFrom(node)) ostrelShown |= npc->mObjSeq->mParams.mVisible != 0;
    if (cNpcWork95_1::castFrom(node)) machine = true;
  }
  float furthest = 0.0f;
  bool lisme = false, lismeTold = false, lismeStood = false, hobb = false, hobbTold = false, hobbHidden = false,
       hovered = false, ostrelShown = false, machine = false;
};

TEST(NpcRoomReplay, TheRecordedLogPasses_TheTankPassesTheStoryNpcs) {
  QelTSharedPointer<NpcWatch> watch;
  GameReplaySetup setup;
  setup.name = "npc-room";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoSequenceSlot));
    EXPECT_TRUE(watch->lisme && watch->hobb && watch->hovered && watch->ostrelShown && watch->machine)
        << "every story NPC is in the room";
    EXPECT_TRUE(watch->lismeTold && watch->lismeStood) << "the second pilot got up";
    EXPECT_TRUE(watch->hobbTold && watch->hobbHidden) << "Hobb was hidden";
    EXPECT_GT(watch->furthest, qeldemo::kNpcRoomMachineX - 120.0f) << "the tank drove up to the machine";
    EXPECT_LT(watch->furthest, qeldemo::kNpcRoomMachineX) << "whose body stopped it";
  });
  checkGameReplay("npc-room.replay", setup);
}

}  // namespace
