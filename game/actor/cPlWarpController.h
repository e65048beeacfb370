#pragma once
// The player's warp check: turns the held warp key ("MultiUp") into a
// request in the game manager's warp table. Data-less; its operations take
// the player work. Beside it, the queries on the warp table that the player
// kinds use.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cPlWork;
class cWork;

class cPlWarpController : public QelObject {
  QEL_DECLARE_DTI(cPlWarpController)
 public:
  using SPtr = QelTSharedPointer<cPlWarpController>;
  // Marker distance that still counts as standing on the start marker.
  static constexpr float kStartMarkerReach = 10.0f;
  // The one area whose start marker is "Start1".
  static constexpr uint32_t kStart1Area = 0x600002a;

  // Run every frame by the player's warp coroutine: on the held warp key,
  // when a warp may start, the first warp that applies is requested.
  static void checkWarpStart(cWork* work);
  // The player stands within reach of the area's start marker and the area
  // is one of those left through it.
  static bool isAtStartMarker(cPlWork* player);
  // The nine top-view areas left through their start marker.
  static bool isStartWarpMap(uint32_t areaCode);
};

// Whether the work is a player that may request a warp now.
bool canStartWarp(cWork* work);

// Queries on the game manager's warp table. Without an application or game
// manager the tests answer false, getWarpScaleState true and the slot
// readers -1.
bool hasWarpSlot0();
// A warp is requested or under way: any bit of 0x795.
bool isWarpBusy();
bool isWarpFlag2Set();
bool isWarpFlag20Clear();
// Slots 1 and 2 are open when set and the doors are not closed.
bool isWarpSlot1Open();
bool isWarpSlot2Open();
// False only for an open slot 2 whose warp object has a scale of exactly 1.0.
bool getWarpScaleState();
int32_t getWarpSlot0();
int32_t getWarpSlot1();
int32_t getWarpSlot2();
int32_t getWarpSlot3();
// The warp table's return slot (the Dungeon number a top-view map was
// entered from), -1 without a game manager.
int32_t getWarpSlot4();
