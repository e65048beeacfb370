/*
 * Cross-casts a work to the boss side its class adds as a second base; null stays null.
 */
#include "game/enemy_shots/cEshBossLinks.h"

#include "game/actor/cWork.h"

cEshBs02Boss* cEshBs02Boss::cast(cWork* work) { return dynamic_cast<cEshBs02Boss*>(work); }

cEshBs04Head* cEshBs04Head::cast(cWork* work) { return dynamic_cast<cEshBs04Head*>(work); }

cEshGmk06Master* cEshGmk06Master::cast(cWork* work) { return dynamic_cast<cEshGmk06Master*>(work); }
