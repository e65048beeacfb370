#pragma once
// The state hash of replays: a 64-bit FNV-1a over what the player can see of
// the game. Each subsystem registers a function that folds in its own fields
// (the frame state, the input engine, the game's managers); a replay reads
// the hash after every frame and compares checkpoints with a recorded log.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class QelStateHasher {
 public:
  void add(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      mValue ^= p[i];
      mValue *= 0x100000001b3ull;
    }
  }
  // Integers and floats by their bytes (floats by bit pattern: the replay
  // must see a sub-pixel change).
  template <class T>
  void addValue(const T& v) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "fold in fields one by one");
    add(&v, sizeof(v));
  }
  uint64_t value() const { return mValue; }

 private:
  uint64_t mValue = 0xcbf29ce484222325ull;
};

using QelStateHashFn = void (*)(QelStateHasher& hasher, void* user);

// Registers a contributor; the same (fn, user) pair registered again is kept
// once. Contributors run in registration order.
void qelAddStateHashField(QelStateHashFn fn, void* user);
void qelRemoveStateHashField(QelStateHashFn fn, void* user);
// The hash of the frame state and every contributor.
uint64_t qelStateHash();
