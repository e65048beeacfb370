#pragma once
// What the middle-area and final-area scripts share: the camera-limit areas
// they register when they are made, and the one-at-a-time drop of a
// cleared rush's reward item.
#include <cstdint>
#include <span>

#include "engine/core/object/QelSharedInstance.h"

class cTaskEvent;

// A limit and the trigger that selects it, each left, top, right, bottom in
// map pixels. Bit i of `fromHeight` (limit 0 to 3, trigger 4 to 7) marks a
// value given as a distance up from the map's bottom: it becomes H - value,
// H the map's pixel height (0 without a scroll).
struct cEvCamArea {
  float limit[4];
  float trigger[4];
  uint8_t fromHeight;
};
inline constexpr uint8_t kTriggerTopBottomFromHeight = (1u << 5) | (1u << 7);

// Registers the areas in order through the game's demo controller and its
// event-state controller; nothing when a link is missing.
void addCamAreas(cTaskEvent& task, std::span<const cEvCamArea> areas);

// A cleared rush's reward: the item (type, kind) at the point and the game
// flag its collection sets.
struct cEvRushItem {
  float x, y;
  int32_t type, kind, gotFlag;
};

// Drops the item unless its got-flag is set or the link still holds an
// earlier drop; the link then holds the new item. Without a game manager,
// or for a got-flag outside the game flags (said once), nothing drops.
void dropRushItem(cTaskEvent& task, QelTWeakPointer<QelObject>& link, const cEvRushItem& item);
