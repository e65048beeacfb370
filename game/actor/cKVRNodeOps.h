#pragma once
// Value operations of game classes registered as script types. Works and
// scenes own tree links and handles that cannot be copied, so their
// assignment copies nothing, as the engine's node types do.
#include <cstdint>
#include <new>
#include <type_traits>

template <class T>
struct cKVRNodeOps {
  static void* create() { return new T(); }
  static void construct(void* a, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) new (static_cast<T*>(a) + i) T();
  }
  static void destruct(void* a, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) (static_cast<T*>(a) + i)->~T();
  }
  static void assign(void* d, const void* s) {
    if constexpr (std::is_copy_assignable_v<T>) *static_cast<T*>(d) = *static_cast<const T*>(s);
  }
  static constexpr uint32_t kSize = sizeof(T);
  static constexpr uint32_t kStorage = sizeof(T);
};
