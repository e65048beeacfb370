#pragma once
// A named node's child index: name hash -> child, one entry per hash, in an
// open-addressed table (linear probing, entries shifted back on erase), so
// that appending, finding and removing a child cost the same for a node of
// thousands of children as for one of a few, and an entry costs no
// allocation of its own. Nothing walks the index in order.
#include <cstdint>
#include <memory>

template <class T>
class QelHashIndex {
 public:
  QelHashIndex() = default;
  QelHashIndex(const QelHashIndex&) = delete;
  QelHashIndex& operator=(const QelHashIndex&) = delete;

  T* find(std::uint32_t hash) const {
    if (mCount == 0) return nullptr;
    for (std::uint32_t i = hash & mMask;; i = (i + 1) & mMask) {
      const Slot& s = mSlots[i];
      if (s.value == nullptr) return nullptr;
      if (s.hash == hash) return s.value;
    }
  }
  // Sets the entry of `hash` (replacing an earlier one); `value` is not null.
  void set(std::uint32_t hash, T* value) {
    if (2 * (mCount + 1) > capacity()) grow();
    for (std::uint32_t i = hash & mMask;; i = (i + 1) & mMask) {
      Slot& s = mSlots[i];
      if (s.value == nullptr) {
        s = {hash, value};
        ++mCount;
        return;
      }
      if (s.hash == hash) {
        s.value = value;
        return;
      }
    }
  }
  void erase(std::uint32_t hash) {
    if (mCount == 0) return;
    std::uint32_t i = hash & mMask;
    for (;; i = (i + 1) & mMask) {
      if (mSlots[i].value == nullptr) return;
      if (mSlots[i].hash == hash) break;
    }
    // Later entries of the run whose home slot the hole lies between move
    // back into it, so that every entry stays reachable from its home.
    for (std::uint32_t j = (i + 1) & mMask; mSlots[j].value != nullptr; j = (j + 1) & mMask) {
      const std::uint32_t home = mSlots[j].hash & mMask;
      if (((j - home) & mMask) >= ((j - i) & mMask)) {
        mSlots[i] = mSlots[j];
        i = j;
      }
    }
    mSlots[i] = {};
    --mCount;
  }
  void clear() {
    mSlots.reset();
    mMask = 0;
    mCount = 0;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    T* value = nullptr;  // null: empty
  };
  std::uint32_t capacity() const { return mSlots ? mMask + 1 : 0; }
  void grow() {
    const std::uint32_t oldSize = capacity();
    const std::uint32_t size = oldSize == 0 ? 4 : 2 * oldSize;
    std::unique_ptr<Slot[]> old = std::move(mSlots);
    mSlots = std::make_unique<Slot[]>(size);
    mMask = size - 1;
    mCount = 0;
    for (std::uint32_t i = 0; i < oldSize; ++i)
      if (old[i].value != nullptr) set(old[i].hash, old[i].value);
  }

  std::unique_ptr<Slot[]> mSlots;
  std::uint32_t mMask = 0;
  std::uint32_t mCount = 0;
};
