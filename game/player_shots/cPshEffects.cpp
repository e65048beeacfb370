/*
 * Keeps one program-wide pointer to the shot effects, with a static default object behind it.
 */
#include "game/player_shots/cPshEffects.h"

namespace {
cPshEffects gDefault;
cPshEffects* gInstalled = nullptr;
}  // namespace

cPshEffects& shotEffects() { return gInstalled != nullptr ? *gInstalled : gDefault; }
void setShotEffects(cPshEffects* effects) { gInstalled = effects; }
