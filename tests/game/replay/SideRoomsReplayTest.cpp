// Replays of the gimmick rooms high over area A's first stage, from boot on
// the demo data: the save's sixth slot is continued from the file select,
// the tank at the door pair by the east wall. Into room A through Inner4:
// the tank shoots the rock formation open, crosses the fire row's sweep,
// cuts the barrier, which flashes white as the shot cuts it, and drives
// through while it grows back, and the pilot
// gets off, jumps onto the ledge and shoots the push block off it. Into
// room B through Inner6: the tank crosses the machine's trigger line, the
// machine drives off to its end marker, and at the pit's edge the tank
// jumps onto a platform arriving there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork02.h"
#include "game/gimmicks/cGmkWork09.h"
#include "game/gimmicks/cGmkWork11.h"
#include "game/gimmicks/cGmkWork15.h"
#include "game/gimmicks/cGmkWork18.h"
#include "game/gimmicks/cGmkWorkMBsD01.h"
#include "port/gpu/QelGpuDevice.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/ScreenCheck.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// What the rooms' gimmicks did, seen every frame on the scene's layers.
struct RoomWatch : ReplayWatch {
  void look() override {
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes ? scenes->current() : nullptr;
    if (context == nullptr) return;
    for (int i = 0; i < QelSceneContext::kLayerCount; ++i)
      if (QelTaskNode* layer = context->layerTask(i))
        for (const auto& child : layer->getChildren()) see(child.get());
  }
  void see(QelTaskNode* node) {
    if (const cGmkWork02* rock = cGmkWork02::castFrom(node); rock && (rock->mState & cGmkWork02::kBroken))
      rockBroken = true;
    if (const cGmkWork11* row = cGmkWork11::castFrom(node); row && row->mActiveMask != 0) fireBurned = true;
    if (const cGmkWork15* barrier = cGmkWork15::castFrom(node)) {
      if (barrier->mState == cGmkWork15::kCut) barrierCut = true;
      if (barrierCut && barrier->mState == cGmkWork15::kOn) barrierRevived = true;
    }
    if (const cGmkWork18* block = cGmkWork18::castFrom(node)) {
      if (block->mMode == cGmkWork18::kFalling) blockFell = true;
      if (blockFell && block->mMode == cGmkWork18::kResting) blockY = block->mObjController.mPosition.y;
    }
    if (const cGmkWork09* machine = cGmkWork09::castFrom(node)) {
      if (machine->mActionHash == hashName("coActionMove")) machineDrove = true;
      machineX = machine->mObjController.mPosition.x;
    }
    if (cGmkWorkMBsD01* platform = cGmkWorkMBsD01::castFrom(node); platform && platform->isRidden())
      ridden.insert(platform);
  }
  bool rockBroken = false, fireBurned = false, barrierCut = false, barrierRevived = false, blockFell = false;
  float blockY = 0.0f;
  bool machineDrove = false;
  float machineX = 0.0f;
  std::set<const void*> ridden;
};

cWork* player() { return getCurrentApplication()->getGameManager()->getPlayer(); }

// The barrier as the player sees it: one frame pictured while it stands on
// the screen, one as the shot cuts it, and how green its sprite is in each
// (the mean of green over the other two channels' middle, 0 to 255); -1
// before it was pictured.
struct BarrierLook {
  float standing = -1.0f, cut = -1.0f;
  int32_t state = -1, frames = 0;
  bool capturing = false;
  float* into = nullptr;

  static const cGmkWork15* find() {
    QelSSceneContext* scenes = QelSSceneContext::getInstance();
    QelSceneContext* context = scenes ? scenes->current() : nullptr;
    for (int i = 0; context && i < QelSceneContext::kLayerCount; ++i)
      if (QelTaskNode* layer = context->layerTask(i))
        for (const auto& child : layer->getChildren())
          if (const cGmkWork15* barrier = cGmkWork15::castFrom(child.get())) return barrier;
    return nullptr;
  }
  static float greenness(const ScreenShot& shot) {
    for (const ScreenShape& s : shot.shapes) {
      if (s.package != "Set15_01.osb") continue;
      double sum = 0;
      size_t count = 0;
      for (float y = s.box.bottom; y < s.box.top; y += 1.0f)
        for (float x = s.box.left; x < s.box.right; x += 1.0f) {
          const int px = int(shot.originX + (x + 208.0f) * shot.scale), py = int(shot.originY + (120.0f - y) * shot.scale);
          if (px < 0 || py < 0 || px >= int(shot.image.width) || py >= int(shot.image.height)) continue;
          const uint32_t c = shot.image.pixels[size_t(py) * shot.image.width + size_t(px)];
          sum += std::max(0.0, double(c >> 8 & 0xFF) - ((c >> 16 & 0xFF) + (c & 0xFF)) / 2.0);
          ++count;
        }
      if (count > 0) return float(sum / double(count));
    }
    return -1.0f;
  }
  void after() {
    if (capturing) {
      capturing = false;
      qelGpuSetPixelsSkipped(true);
      *into = greenness(endScreenCapture(false));
    }
    const cGmkWork15* barrier = find();
    const int32_t now = barrier ? barrier->mState : -1;
    frames = now == state ? frames + 1 : 0;
    const bool cutNow = now == cGmkWork15::kCut && state != cGmkWork15::kCut;
    state = now;
    // Standing: looked at every 20 frames until its sprite is on the screen.
    if (now == cGmkWork15::kOn && standing < 0.0f && frames > 0 && frames % 20 == 0) into = &standing;
    else if (cutNow && cut < 0.0f) into = &cut;
    else return;
    capturing = true;
    qelGpuSetPixelsSkipped(false);
    beginScreenCapture();
  }
};

TEST(SideRoomsReplay, TheTankAndItsPilotMeetTheStageGimmicksOfRoomA) {
  QelTSharedPointer<RoomWatch> watch;
  GameReplaySetup setup;
  setup.name = "side-room-stage-gimmicks";
  BarrierLook look;
  setup.watch = [&look](uint32_t) { look.after(); };
  watchDemoSaveReplay(setup, watch, [&] {
    EXPECT_EQ(getCurrentApplication()->getGameManager()->mSlot, uint32_t(qelsave::kDemoSequenceSlot));
    EXPECT_GT(player()->mObjController.mPosition.y, qeldemo::kRoomFloorY - 1.0f) << "the player is in the room";
    EXPECT_TRUE(watch->rockBroken) << "the tank's shots broke the formation";
    EXPECT_TRUE(watch->fireBurned) << "the fire row swept";
    EXPECT_TRUE(watch->barrierCut) << "the barrier was cut";
    EXPECT_TRUE(watch->barrierRevived) << "and grew back";
    ASSERT_GE(look.standing, 0.0f) << "the standing barrier was on the screen";
    ASSERT_GE(look.cut, 0.0f) << "the barrier was on the screen as it was cut";
    EXPECT_LT(look.cut, look.standing / 3.0f) << "the hit that cut it flashed it: its green " << look.cut
                                              << ", standing " << look.standing;
    EXPECT_TRUE(watch->blockFell) << "the pushed block fell off its ledge";
    EXPECT_LT(watch->blockY, qeldemo::kRoomFloorY + 32.0f) << "and rests on the floor below it";
  });
  checkGameReplay("side-room-stage-gimmicks.replay", setup);
}

TEST(SideRoomsReplay, TheTankTriggersTheMachineAndRidesAPlatformInRoomB) {
  QelTSharedPointer<RoomWatch> watch;
  GameReplaySetup setup;
  setup.name = "side-room-machine-platforms";
  watchDemoSaveReplay(setup, watch, [&] {
    EXPECT_EQ(getCurrentApplication()->getGameManager()->mSlot, uint32_t(qelsave::kDemoSequenceSlot));
    EXPECT_TRUE(watch->machineDrove) << "crossing the trigger line sent the machine off";
    EXPECT_NEAR(watch->machineX, 1420.0f, 0.5f) << "to its end marker";
    EXPECT_TRUE(getCurrentApplication()->getGameManager()->isGameFlag(299)) << "its flag keeps it gone";
    EXPECT_FALSE(watch->ridden.empty()) << "the tank landed on a platform as it reached the pit's edge";
  });
  checkGameReplay("side-room-machine-platforms.replay", setup);
}

}  // namespace
