// Actors leave when the camera shows another room: a stage of two rooms,
// the game manager's room grid built from it and the scene camera moving
// from one to the other as a player would walk.
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cMapRoomMgr.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/ActActors.h"

namespace {

struct Walker : cWork {
  void moveTo(float x, float y) { mObjController.mPosition = QelVec3(x, y, 0); }
};

class RoomRemoval : public ActTest {
 protected:
  void SetUp() override {
    ActTest::SetUp();
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    // Column 0 is camera area 3, everything to its right area 5.
    startStageScroll(cellMap(2, 1, {3, 5}));
    frames(1);
    game->getRoomMgr()->buildRooms();
    camera = mScene->getCamera();
    walker = place(new Walker, 2);
    camera->mFollow[0] = walker;
    walkTo(200, 120);
    settle();
  }
  // The followed work and the game's room position move together.
  void walkTo(float x, float y) {
    walker->moveTo(x, y);
    game->updatePlayerRoom(QelVec3(x, y, 0));
  }
  // Frames until the camera no longer moves between rooms.
  int settle() {
    int n = 0;
    do {
      frames(1);
      ++n;
    } while (camera->mRoomMove && n < 600);
    return n;
  }
  cActWork* placed(const char* layer, float x, float y) {
    cActWork* a = actor();
    QelSetPlacement placement{};
    placement.setName = hashName(layer);
    a->applySetParams(placement);
    a->setPosition(x, y, 0);
    return a;
  }

  cGameManager* game = nullptr;
  cTaskCamera* camera = nullptr;
  Walker* walker = nullptr;
};

TEST_F(RoomRemoval, ActorsEndOnceTheCameraHasArrivedInAnotherRoom) {
  ASSERT_EQ(game->getRoomId(QelVec3(200, 120, 0)), 1);
  ASSERT_EQ(game->getRoomId(QelVec3(616, 120, 0)), 2);
  cActWork::SPtr roaming(placed("Layer1", 150, 100));
  cActWork::SPtr kept(placed("Layer3", 160, 100));
  cActWork::SPtr keptToo(placed("Layer4", 170, 100));
  cActWork::SPtr offGrid(placed("Layer1", -40, 100));
  cActWork::SPtr there(placed("Layer2", 700, 100));
  frames(30);
  EXPECT_FALSE(roaming->isKill()) << "its own room is shown";
  EXPECT_TRUE(there->isKill()) << "placed in a room the camera does not show";

  // The camera starts its move first; the game's room changes during it.
  walker->moveTo(616, 120);
  frames(1);
  ASSERT_TRUE(camera->mRoomMove) << "the area change starts a room move";
  game->updatePlayerRoom(QelVec3(616, 120, 0));
  int moving = 1;
  while (camera->mRoomMove && moving < 600) {
    EXPECT_FALSE(roaming->isKill()) << "removed while the camera scrolls, frame " << moving;
    frames(1);
    ++moving;
  }
  ASSERT_FALSE(camera->mRoomMove);
  EXPECT_GT(moving, 2);
  // The camera arrived at the end of the last frame; the check runs in the next.
  EXPECT_FALSE(roaming->isKill());
  frames(1);
  EXPECT_TRUE(roaming->isKill());
  frames(30);
  EXPECT_FALSE(kept->isKill());
  EXPECT_FALSE(keptToo->isKill());
  EXPECT_FALSE(offGrid->isKill()) << "outside the room grid an actor is never removed by room";
  EXPECT_NE(kept->getParent(), nullptr);
  EXPECT_EQ(roaming->getParent(), nullptr) << "the killed actor has ended";
}

}  // namespace
