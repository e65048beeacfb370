#pragma once
// The mark some area scripts keep of the player being near one place: a
// demo-flag bit set while the point lies strictly inside the screen box
// (416 by 240) centred on the player, cleared otherwise.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class cTaskEvent;

// The current player's centre, the zero vector without a player.
QelVec3 currentPlayerCentre();
bool isNearPoint(const QelVec3& player, float x, float y);
void updateNearPointFlag(cTaskEvent& task, float x, float y, int32_t bit);
