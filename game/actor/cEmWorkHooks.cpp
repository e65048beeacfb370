/*
 * Supplies the do-nothing answers of the hook class and keeps one shared pointer to the hooks in
 * use, which emWorkHooks reads at each call, so a change made by setEmWorkHooks takes effect from
 * the next call on.
 */
#include "game/actor/cEmWorkHooks.h"

cWork* cEmWorkHooks::createEnemyShell(const cEmShellInfo&, cEmWork*, int32_t, float) { return nullptr; }
float cEmWorkHooks::shellTrackLength(cWork*) { return 0.0f; }
cWork* cEmWorkHooks::createStatusEffect(cEmWork*) { return nullptr; }
cWork* cEmWorkHooks::attachShadow(cEmWork*, int32_t) { return nullptr; }
QelObjSeq* cEmWorkHooks::shadowSeq(cWork*) { return nullptr; }
uint32_t cEmWorkHooks::effectTrack(QelWorkBase*) { return 0; }
void cEmWorkHooks::playEffectTrack(QelWorkBase*, uint32_t) {}
cWork* cEmWorkHooks::createStopBlock(const cEmStopInfo&) { return nullptr; }
cWork* cEmWorkHooks::createClothStop(const cEmStopInfo&) { return nullptr; }
float cEmWorkHooks::stopTimeLeft(cWork*) { return 0.0f; }
void cEmWorkHooks::releaseClothStop(cWork*) {}

namespace {
cEmWorkHooks gNone;
// Starts at gNone, and null is replaced by gNone, so emWorkHooks needs no check.
cEmWorkHooks* gHooks = &gNone;
}  // namespace

cEmWorkHooks& emWorkHooks() { return *gHooks; }
void setEmWorkHooks(cEmWorkHooks* hooks) { gHooks = hooks != nullptr ? hooks : &gNone; }
