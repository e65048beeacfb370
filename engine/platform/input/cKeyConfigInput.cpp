#include "engine/platform/input/cKeyConfigInput.h"

#include "engine/core/task/QelFrameState.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/input/QelPortKeys.h"

namespace {
bool validSlot(int32_t v) { return v >= 0 && v <= 23; }

QelInputDevice* deviceRecord(int32_t id) {
  QelSInputEng* eng = QelSInputEng::getInstance();
  return eng ? &eng->findDevice(id) : nullptr;
}

// Binds `key` to `target`; a slot that already had the key takes the target's
// old binding, so the two swap.
void assignWithSwap(const int32_t* order, int32_t* bindings, int32_t scanCount, int32_t position,
                    int32_t target, int32_t key) {
  for (int32_t i = 0; i < scanCount; ++i) {
    if (validSlot(order[i]) && order[i] != position && bindings[i] == key) {
      bindings[i] = bindings[target];
      break;
    }
  }
  bindings[target] = key;
}
}  // namespace

cKeyConfigInput::cKeyConfigInput() {
  for (int32_t i = 0; i < 24; ++i) order[i] = i;
  navKeys[kQelSlotLeft] = NavKey{qelvk::kLeft, 0};
  navKeys[kQelSlotRight] = NavKey{qelvk::kRight, 0};
  navKeys[kQelSlotEscape] = NavKey{qelvk::kEscape, 0};
}

void cKeyConfigInput::start(int32_t deviceId) {
  device = deviceId;
  position = 0;
  if (!validSlot(order[0])) nextPosition();
  timer = 0.0f;
}

void cKeyConfigInput::pollKeys() {
  QelInputDevice* kb = deviceRecord(kQelKeyboardDevice);
  for (auto& [slot, nav] : navKeys) {
    bool down = kb != nullptr && kb->held(slot);
    nav.state = static_cast<uint8_t>(((nav.state >> 1) & 1) | (down ? 2 : 0));
  }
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
  position = 24;
}

void cKeyConfigInput::previousPosition() {
  for (int32_t p = position - 1; p >= 0; --p) {
    if (validSlot(order[p])) {
      position = p;
      return;
    }
  }
}

int32_t cKeyConfigInput::waitAssignKey() {
  pollKeys();
  const int32_t key = findPressedSlot();
  if (position >= 24) return kFinished;
  if (timer < kQelKeyAssignDelay) {
    timer += qelFrameStep();
    return kWaiting;
  }
  auto newly = [this](int32_t slot) { return (navKeys[slot].state & 3) == 2; };
  if (key >= 0) {
    const int32_t target = order[position];
    assignWithSwap(order, bindings, 24, position, target, key);
    lastKey = key;
    lastSlot = target;
    nextPosition();
    timer = 0.0f;
    return kAssigned;
  }
  if (newly(kQelSlotRight)) {
    if (bindings[position] == -1) return kNothingToSkip;
    nextPosition();
    return kSkipped;
  }
  if (newly(kQelSlotLeft)) {
    previousPosition();
    return kBack;
  }
  if (newly(kQelSlotEscape)) return kCancelled;
  return kWaiting;
}

void cKeyConfigInput::setKeyOrder(cKeyOrderList& list, const int32_t* source) {
  for (int32_t i = 0; i < 24 && list.count < 24; ++i) {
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
  assignWithSwap(list.order, list.bindings, list.count, list.position, list.order[list.position], key);
  list.timer = 0.0f;
  return 2;
}
