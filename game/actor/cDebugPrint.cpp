/*
 * Holds the one static type-info object that cDebugPrint returns as its runtime type.
 */
#include "game/actor/cDebugPrint.h"

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "game/actor/cKVRNodeOps.h"

namespace {
QelTKVRTypeInfoImpl<cKVRNodeOps<cDebugPrint>> gDebugPrint(nullptr, "cDebugPrint");
}  // namespace

const QelKVRTypeInfo* cDebugPrint::getKVRTypeInfo() const { return &gDebugPrint; }
