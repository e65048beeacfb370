#pragma once
// The script types of the engine's own classes: task nodes, tasks, argument
// records, object parameters and their shared-handle types.
#include "engine/core/kvr/QelKVRTypeInfo.h"

namespace kvr {
const QelKVRTypeInfo& tNodeBaseType();
const QelKVRTypeInfo& tNodeAtomicBaseType();
const QelKVRTypeInfo& taskNodeType();
const QelKVRTypeInfo& taskNodeAtomicType();
const QelKVRTypeInfo& taskType();
const QelKVRTypeInfo& coArgsType();
const QelKVRTypeInfo& objParamsType();
const QelKVRTypeInfo& taskScriptType();
const QelKVRTypeInfo& workBaseType();
}  // namespace kvr
