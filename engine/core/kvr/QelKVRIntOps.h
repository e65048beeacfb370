#pragma once
// The operator tables of the two 32-bit integer types ("KVRUInt32",
// "KVRSInt32"), declared by their member registration.
#include "engine/core/kvr/QelKVRTypeInfo.h"

namespace kvr {
void registerUInt32Operators(QelKVRTypeInfo& type);
void registerSInt32Operators(QelKVRTypeInfo& type);
}  // namespace kvr
