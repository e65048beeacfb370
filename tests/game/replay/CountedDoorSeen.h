#pragma once
// What a player meets at area B's second middle stage's north end, seen
// frame by frame: the counted door, how many of the map's counted keys were
// held when it opened, whether the pilot got north of it, and the two rush
// rooms behind it with the marks each read ("enemies+players", " missing"
// added when a mark the set lacks was read as the map's origin).
#include <algorithm>
#include <string>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork05.h"
#include "game/gimmicks/cGmkWorkGnrtAreas.h"
#include "tools/demo/QelDemoTopGimmickRoom.h"

struct CountedDoorSeen {
  // Map 22's counted flags.
  static constexpr int32_t kFirstKeyFlag = 400;

  void look() {
    cGameManager* game = getGameManager();
    QelSSceneContext* contexts = QelSSceneContext::getInstance();
    QelSceneContext* context = contexts ? contexts->current() : nullptr;
    if (game == nullptr || context == nullptr || game->getAreaCode() != qeldemo::kTopGimmickRoomArea) return;
    if (QelWorkBase* pilot = game->getPlayer(); pilot && pilot->mLocalMatrix[13] > qeldemo::kTopGimmickDoorY + 16.0f)
      throughDoor = true;
    for (int32_t layer = 0; layer < QelSceneContext::kLayerCount; ++layer)
      for (const auto& child : context->layerTask(layer)->getChildren()) {
        if (auto* door = cGmkWork05::dtiCast(child.get())) {
          const int32_t keys = game->isGameFlag(kFirstKeyFlag) + game->isGameFlag(kFirstKeyFlag + 1);
          if (door->isOpen() && !doorOpen) keysWhenOpened = keys;
          doorOpen = doorOpen || door->isOpen();
          continue;
        }
        auto* room = GmkWorkGnrt::cAreaRoomGnrt::dtiCast(child.get());
        if (room == nullptr || room->mEnemyMarkers.empty()) continue;
        const auto atOrigin = [](const QelVec3& at) { return at.x == 0.0f && at.y == 0.0f; };
        std::string& seen = GmkWorkGnrt::cAreaB::dtiCast(room) ? roomB : roomF;
        seen = std::to_string(room->mEnemyMarkers.size()) + "+" + std::to_string(room->mPlayerMarkers.size());
        if (std::ranges::any_of(room->mEnemyMarkers, atOrigin) || std::ranges::any_of(room->mPlayerMarkers, atOrigin))
          seen += " missing";
      }
  }

  // The door opened for both keys, the pilot walked through, and each room
  // read all its own marks.
  void expectMet() const {
    EXPECT_TRUE(doorOpen) << "the counted door opened";
    EXPECT_EQ(keysWhenOpened, qeldemo::kTopGimmickDoorKeys) << "with both keys taken";
    EXPECT_TRUE(throughDoor) << "the pilot walked through it";
    EXPECT_EQ(roomB, "3+1") << "area B's room read its marks";
    EXPECT_EQ(roomF, "6+1") << "area F's third room read its marks";
  }

  bool doorOpen = false, throughDoor = false;
  int32_t keysWhenOpened = -1;
  std::string roomB, roomF;
};
