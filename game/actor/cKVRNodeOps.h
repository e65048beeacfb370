#pragma once
// Value operations of game classes registered as script types. Works and
// scenes own tree links and handles that cannot be copied, so their
// assignment copies nothing, as the engine's node types do.
#include "engine/core/kvr/QelKVRTypeInfo.h"

template <class T>
struct cKVRNodeOps : QelKVRClassOps<T> {
  static void assign(void*, const void*) {}
};
