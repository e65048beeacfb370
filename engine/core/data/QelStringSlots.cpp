#include "engine/core/data/QelStringSlots.h"

#include <list>
#include <vector>

#include "engine/core/text/QelString.h"

namespace {
struct SlotTable {
  std::vector<QelString> strings;
  std::list<uint32_t> freeList;
};
SlotTable& table() {
  static SlotTable* t = new SlotTable();  // outlives every static destructor
  return *t;
}
}  // namespace

uint32_t allocStringSlot() {
  SlotTable& t = table();
  if (!t.freeList.empty()) {
    uint32_t index = t.freeList.back();
    t.freeList.pop_back();
    return index;
  }
  t.strings.emplace_back();
  return static_cast<uint32_t>(t.strings.size() - 1);
}

// An index the table never handed out is not taken into the free list, so it
// can never be handed out as if it were a slot.
void freeStringSlot(uint32_t index) {
  SlotTable& t = table();
  if (index < t.strings.size()) t.freeList.push_back(index);
}

QelString* stringSlot(uint32_t index) {
  SlotTable& t = table();
  return index < t.strings.size() ? &t.strings[index] : nullptr;
}

uint32_t stringSlotTableSize() { return static_cast<uint32_t>(table().strings.size()); }
