#include "game/flow/cKeyAssignment.h"

#include "game/flow/cDataManager.h"
#include "game/flow/cKeyConfig.h"

// Slots 0-23: pad up, down, left, right, A, B, X, Y, L, R, L2, R2, L3, R3,
// Select, Start, left stick up, down, left, right, right stick up, down,
// left, right. Pad codes 0-31 buttons, 32-43 stick and trigger directions,
// 44-47 hat up, right, down, left.
const int32_t kDefaultPadCodes[kButtonSlots] = {
    44, 46, 47, 45, 0, 1, 2, 3, 4, 5, 36, 37, 8, 9, 6, 7, 34, 35, 32, 33, 40, 41, 38, 39,
};
// W S A D, Space L J I, Q K U O, Y P; the sticks have no keys.
const int32_t kDefaultKeyboardCodes[kButtonSlots] = {
    23, 19, 1, 4, 69, 12, 10, 9, 17, 11, 21, 15, 0, 0, 25, 16, 0, 0, 0, 0, 0, 0, 0, 0,
};
const uint8_t kDefaultAssignment[9] = {4, 5, 6, 7, 8, 9, 10, 11, 13};

namespace {

constexpr int32_t kNotMapped = -1;   // the Multi keys: fixed codes only
constexpr int32_t kByAssignment = -2;
constexpr int32_t kDecide = -3;
constexpr int32_t kCancel = -4;

// The button slot each logical key takes its first code from.
constexpr int32_t kSlotOfKey[kLogicalKeyCount] = {
    18, 19, 16, 17,              // left stick left, right, up, down
    22, 23, 20, 21,              // right stick
    4, 5, 6, 7,                  // A B X Y
    2, 3, 0, 1,                  // pad left, right, up, down
    8, 9, 10, 11, 12, 13,        // L R L2 R2 L3 R3
    kNotMapped, kNotMapped, kNotMapped, kNotMapped,
    kByAssignment, kByAssignment, kByAssignment, kByAssignment, kByAssignment,
    kByAssignment, kByAssignment, kByAssignment, kByAssignment,
    15, kDecide, kCancel, 15, 14,  // Menu, Decide, Cancel, Start, Select
    12, 13,                      // Debug0, Debug1
};

constexpr int32_t kDecideSlot = 4, kCancelSlot = 5;

// An assignment entry indexes the 24-entry columns: a loaded entry beyond
// them takes the default.
int32_t assignedSlot(const uint8_t* assignment, int32_t action) {
  const uint8_t slot = assignment[action];
  return slot < kButtonSlots ? slot : kDefaultAssignment[action];
}

int32_t slotOfKey(int32_t key, const uint8_t* assignment, uint8_t confirmSwap) {
  const int32_t s = kSlotOfKey[key];
  if (s == kByAssignment) return assignedSlot(assignment, key - kFirstActionKey);
  if (s == kDecide) return confirmSwap == 0 ? kDecideSlot : kCancelSlot;
  if (s == kCancel) return confirmSwap == 0 ? kCancelSlot : kDecideSlot;
  return s;
}

// Device codes are bytes indexing 128 key slots; anything larger names none.
bool isDeviceCode(int32_t code) { return code >= 0 && code < 128; }

}  // namespace

cKeyCodeColumns readKeyCodeColumns(const cDataManager& data) {
  cKeyCodeColumns c;
  const cSaveBlock settings = data.systemBlock(cDataManager::kSettings);
  if (!settings) return c;
  for (int32_t s = 0; s < kButtonSlots; ++s) {
    auto at = [&](uint32_t base) {
      const uint8_t* p = settings.data + base + 4 * s;
      return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    };
    c.pad[s] = at(cDataManager::kSetPadCodes);
    c.keyboard[s] = at(cDataManager::kSetKeyboardCodes);
  }
  return c;
}

namespace {
void writeColumn(cDataManager& data, uint32_t base, const int32_t* codes) {
  const cSaveBlock settings = data.systemBlock(cDataManager::kSettings);
  if (!settings) return;
  for (int32_t s = 0; s < kButtonSlots; ++s) {
    uint8_t* p = settings.data + base + 4 * s;
    const uint32_t v = static_cast<uint32_t>(codes[s]);
    for (int32_t b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(v >> (8 * b));
  }
}
}  // namespace

void writePadCodes(cDataManager& data, const int32_t* codes) { writeColumn(data, cDataManager::kSetPadCodes, codes); }

void writeKeyboardCodes(cDataManager& data, const int32_t* codes) {
  writeColumn(data, cDataManager::kSetKeyboardCodes, codes);
}

void applyAssignment(cKeyConfig& config, const cKeyCodeColumns& columns, const uint8_t* assignment,
                     uint8_t confirmSwap) {
  const bool pad = config.isPad();
  const int32_t* column = pad ? columns.pad : columns.keyboard;
  for (int32_t key = 0; key < kLogicalKeyCount; ++key) {
    if (kSlotOfKey[key] == kNotMapped) continue;
    const int32_t code = column[slotOfKey(key, assignment, confirmSwap)];
    if (isDeviceCode(code)) {
      config.setFirstCode(key, static_cast<uint8_t>(code));
    } else if (!pad) {
      config.setFirstCode(key, 0);
    }
  }
}

int32_t findPadSlot(const cKeyConfig& pad, const cKeyCodeColumns& columns, int32_t value) {
  if (!pad.isPad()) return value;
  for (int32_t s = 0; s < kButtonSlots; ++s) {
    if (columns.pad[s] == value) return s;
  }
  return -1;
}

void setAssignment(cKeyConfig& pad, const cKeyCodeColumns& columns, uint8_t* assignment, int32_t action,
                   int32_t value) {
  if (action < 0 || action >= kActionCount) return;
  const int32_t key = kFirstActionKey + action;
  const uint32_t slot = static_cast<uint32_t>(findPadSlot(pad, columns, value));
  if (slot >= static_cast<uint32_t>(kButtonSlots)) {
    pad.setFirstCode(key, 0);
    return;
  }
  if (assignment[action] == value) return;
  for (int32_t i = 0; i < kActionCount; ++i) {
    if (i == action || assignment[i] != value) continue;
    assignment[i] = assignment[action];
    const int32_t code = columns.pad[assignedSlot(assignment, i)];
    pad.setFirstCode(kFirstActionKey + i, isDeviceCode(code) ? static_cast<uint8_t>(code) : 0);
  }
  assignment[action] = static_cast<uint8_t>(value);
  pad.setFirstCode(key, static_cast<uint8_t>(value));
}
