/*
 * Rebinds up to 24 slots, one key press at a time. waitAssignKey() works on the object's own order
 * and bindings, while the static stepKeyOrder() works on a list the caller holds; both share the
 * swap rule and the delay, and expect one call per frame. Keys to bind come from the input
 * engine's records, so those must be updated first, whereas navigation keys come from pollKeys().
 * Order entries outside 0 to 23 are gaps.
 */
#include "engine/platform/input/cKeyConfigInput.h"

#include "engine/core/task/QelFrameState.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/input/QelPortKeys.h"

namespace {
bool validSlot(int32_t v) { return v >= 0 && v <= 23; }

QelInputDevice* deviceRecord(int32_t id) {
  QelSInputEng* eng = QelSInputEng::getInstance();
  // Answers null for an absent device, so the engine's shared default record is never handed out.
  return eng && eng->hasDevice(id) ? &eng->findDevice(id) : nullptr;
}

// Binds `key` to slot `target`; another slot of the order that had the key
// takes the target's old binding, so the two swap.
void assignWithSwap(const int32_t* order, int32_t* bindings, int32_t scanCount, int32_t target, int32_t key) {
  for (int32_t i = 0; i < scanCount; ++i) {
    const int32_t slot = order[i];
    if (validSlot(slot) && slot != target && bindings[slot] == key) {
      // The old binding must move before the target is overwritten. With bindings 5 and 9 on slots
      // 0 and 1, giving 9 to slot 0 leaves 9 and 5.
      bindings[slot] = bindings[target];
      break;
    }
  }
  bindings[target] = key;
}
}  // namespace

cKeyConfigInput::cKeyConfigInput() : cKeyConfigInput({kQelSlotRight, kQelSlotLeft, kQelSlotEscape}) {}

cKeyConfigInput::cKeyConfigInput(std::initializer_list<int32_t> keys) {
  for (int32_t i = 0; i < 24; ++i) order[i] = i;
  for (int32_t id : keys) insertKey(id);
}

void cKeyConfigInput::insertKey(int32_t id) { navKeys.emplace(id, uint8_t{0}); }

void cKeyConfigInput::start(int32_t deviceId) {
  device = deviceId;
  position = 0;
  if (!validSlot(order[0])) nextPosition();
  timer = 0.0f;
}

void cKeyConfigInput::pollKeys() {
  for (auto& [id, state] : navKeys) {
    const int vk = keyboardSlotVirtualKey(id);
    const bool down = vk != 0 && (qelPortGetAsyncKeyState(vk) & 0x8000) != 0;
    // The last reading shifts into bit 0 and the new one enters bit 1. A key held for two polls
    // and then let go reads 2, 3, 1, 0, and only 2 counts as pressed.
    state = static_cast<uint8_t>((state & ~3u) | ((state >> 1) & 1u) | (down ? 2u : 0u));
  }
}

bool cKeyConfigInput::isPressed(int32_t id) const {
  const auto it = navKeys.find(id);
  return it != navKeys.end() && (it->second & 3) == 2;
}

int32_t cKeyConfigInput::findPressedSlot() const {
  QelInputDevice* d = deviceRecord(device);
  if (d == nullptr) return -1;
  for (int32_t slot = 0; slot < 128; ++slot) {
    if (d->pressed(slot)) return slot;
  }
  return -1;
}

void cKeyConfigInput::nextPosition() {
  for (int32_t p = position + 1; p < 24; ++p) {
    if (validSlot(order[p])) {
      position = p;
      return;
    }
  }
  // 24 means past the end, which waitAssignKey() reports as finished.
  position = 24;
}

// Stays where it is when no earlier entry is valid.
void cKeyConfigInput::previousPosition() {
  for (int32_t p = position - 1; p >= 0; --p) {
    if (validSlot(order[p])) {
      position = p;
      return;
    }
  }
}

int32_t cKeyConfigInput::waitAssignKey() {
  // Polled in every call, even during the delay, so a key pressed in the delay and still held
  // afterwards is no longer a new press.
  pollKeys();
  const int32_t key = findPressedSlot();
  // A position set from outside onto a gap or below the order moves on to
  // the next slot asked for, so a binding is never indexed by a gap.
  if (position < 0) position = -1;
  if (position < 24 && (position < 0 || !validSlot(order[position]))) nextPosition();
  if (position >= 24) return kFinished;
  // With a frame step of 1, fourteen calls wait and the fifteenth accepts a key.
  if (timer < kQelKeyAssignDelay) {
    timer += qelFrameStep();
    return kWaiting;
  }
  // The configured device comes before navigation: a new press on it is bound and the tests below
  // are not reached.
  if (key >= 0) {
    const int32_t target = order[position];
    assignWithSwap(order, bindings, 24, target, key);
    lastKey = key;
    lastSlot = target;
    nextPosition();
    timer = 0.0f;
    return kAssigned;
  }
  if (isPressed(kQelSlotRight)) {
    // -1 marks an unbound slot, which Right may not skip.
    if (bindings[order[position]] == -1) return kNothingToSkip;
    nextPosition();
    return kSkipped;
  }
  if (isPressed(kQelSlotLeft)) {
    previousPosition();
    return kBack;
  }
  if (isPressed(kQelSlotEscape)) return kCancelled;
  return kWaiting;
}

void cKeyConfigInput::setKeyOrder(cKeyOrderList& list, const int32_t* source) {
  for (int32_t i = 0; i < 24 && list.count < 24; ++i) {
    // Gaps are dropped: 3, -1, 5 put into an empty list become 3, 5.
    if (validSlot(source[i])) list.order[list.count++] = source[i];
  }
  list.device = 0;
  list.position = 0;
  list.timer = 0.0f;
}

void cKeyConfigInput::copyBindings(cKeyOrderList& list, const int32_t* source) {
  copyTable24(list.bindings, source);
}

void cKeyConfigInput::copyTable24(int32_t* destination, const int32_t* source) {
  for (int32_t i = 0; i < 24; ++i) destination[i] = source[i];
}

int32_t cKeyConfigInput::findPressedSlotExceptNavigation(const QelInputDevice& d) {
  for (int32_t slot = 0; slot < 128; ++slot) {
    // Return, the arrows and End cannot be bound in this form. Escape is let through because
    // stepKeyOrder() ends on it.
    if ((slot >= kQelSlotReturn && slot <= kQelSlotDown) || slot == kQelSlotEnd) continue;
    if (d.pressed(slot)) return slot;
  }
  return -1;
}

int32_t cKeyConfigInput::stepKeyOrder(cKeyOrderList& list) {
  if (list.position >= list.count || list.position < 0 || !validSlot(list.order[list.position])) return 1;
  if (list.timer < kQelKeyAssignDelay) {
    list.timer += qelFrameStep();
    return 0;
  }
  QelInputDevice* d = deviceRecord(list.device);
  const int32_t key = d ? findPressedSlotExceptNavigation(*d) : -1;
  if (key == kQelSlotEscape) return 1;
  if (key < 0) return 0;
  assignWithSwap(list.order, list.bindings, list.count, list.order[list.position], key);
  // The position is left alone; moving to the next entry is up to the caller.
  list.timer = 0.0f;
  return 2;
}
