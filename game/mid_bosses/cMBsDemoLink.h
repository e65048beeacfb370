#pragma once
// What the mid-bosses share with event scripts: the demo name they register
// under once their stage's events are booted, and event command 5, which
// shows or hides a mid-boss that shares its stage with an NPC.
#include <cstdint>

class cEmWork;

// Registers the work under the name with the game manager's demo
// controller, once the current in-game scene has booted its events (at once
// in any other scene); true when done, false to try again next frame.
bool registerMidBossDemoName(cEmWork& work, const char* name);
// Event command 5 with byte v: the hit-active byte, the shadow flag, the hit
// registration (on for v non-zero) and the task's suspended flag take v.
void applyMidBossCommand5(cEmWork& work, uint8_t v);

// The mid-bosses' event command that the above applies.
constexpr int32_t kMidBossCmdShow = 5;
