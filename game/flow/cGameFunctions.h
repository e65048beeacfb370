#pragma once
// Game-wide functions on the player kinds.
#include <cstdint>

// Maximum hit points and gauge of a player kind (character x 3 + form),
// grown by the items collected.
int32_t getPlayerMaxHp(int32_t kind);
int32_t getPlayerMaxGauge(int32_t kind);
