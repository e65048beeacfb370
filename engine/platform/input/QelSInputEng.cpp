/*
 * Samples the keyboard into previous and current slot bytes once per update, lets the controller
 * layer fill its records, then steps the repeat counters. A record that was not sampled in that
 * update is released at the end, so keys do not stay down when the window loses focus. Window,
 * text and key events take a separate path: they are pushed under the lock and collected together
 * by takeEvents(). The device records are not covered by that lock.
 */
#include "engine/platform/input/QelSInputEng.h"

#include "engine/core/task/QelStateHash.h"

#include <cstring>

#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/input/QelSDirectInput.h"
#include "port/input/QelPortKeys.h"

// Returns 0 for slot 0 and for numbers outside the table, which update() reads as a key that is
// up. Slot 3, for example, gives kA + 2.
int keyboardSlotVirtualKey(int slot) {
  using namespace qelvk;
  if (slot >= 1 && slot <= 26) return kA + (slot - 1);
  if (slot >= 37 && slot <= 48) return kF1 + (slot - 37);
  if (slot >= 49 && slot <= 58) return k0 + (slot - 49);
  if (slot >= 59 && slot <= 68) return kNumpad0 + (slot - 59);
  switch (slot) {
    case 27: return kReturn;
    case 28: return kLeft;
    case 29: return kRight;
    case 30: return kUp;
    case 31: return kDown;
    case 32: return kTab;
    case 33: case 34: return kDelete;
    case 35: return kBack;
    case 36: return kEscape;
    case 69: return kSpace;
    case 70: return kLButton;
    case 71: return kMButton;
    case 72: return kRButton;
    case 73: return kXButton1;
    case 74: return kXButton2;
    case 75: return kLShift;
    case 76: return kRShift;
    case 77: return kLControl;
    case 78: return kRControl;
    case 79: return kLMenu;
    case 80: return kRMenu;
    case 81: return kEnd;
    case 82: return kHome;
    default: return 0;
  }
}

// Not an exact inverse of keyboardSlotVirtualKey(): Delete gives 33 and never 34, and the left and
// right Shift, Control and Alt codes give 0.
int32_t messageKeySlot(int vk) {
  using namespace qelvk;
  if (vk >= kA && vk < kA + 26) return 1 + (vk - kA);
  if (vk >= k0 && vk < k0 + 10) return 49 + (vk - k0);
  if (vk >= kNumpad0 && vk < kNumpad0 + 10) return 59 + (vk - kNumpad0);
  if (vk >= kF1 && vk <= kF12) return 37 + (vk - kF1);
  switch (vk) {
    case kLButton: return 70;
    case kRButton: return 72;
    case kMButton: return 71;
    case kXButton1: return 73;
    case kXButton2: return 74;
    case kBack: return 35;
    case kTab: return 32;
    case kReturn: return 27;
    case kEscape: return 36;
    case kSpace: return 69;
    case kEnd: return 81;
    case kHome: return 82;
    case kLeft: return 28;
    case kUp: return 30;
    case kRight: return 29;
    case kDown: return 31;
    case kDelete: return 33;
    default: return 0;
  }
}

namespace {
void hashInput(QelStateHasher& hasher, void* user) { static_cast<const QelSInputEng*>(user)->hashState(hasher); }
}  // namespace

QelSInputEng::QelSInputEng() {
  addDevice(kQelKeyboardDevice, "Keyboard");
  qelAddStateHashField(&hashInput, this);
}

void QelSInputEng::hashState(QelStateHasher& hasher) const {
  // The map walks its ids in ascending order, so equal states are fed to the hasher in the same
  // sequence.
  for (const auto& [id, d] : mDevices) {
    hasher.addValue(id);
    hasher.add(d.current, sizeof(d.current));
    for (float a : d.axes) hasher.addValue(a);
  }
}

QelSInputEng::~QelSInputEng() {
  // The field was registered with this object's address, so it has to go before the records do.
  qelRemoveStateHashField(&hashInput, this);
  // The controller layer fills our records; it must not outlive them.
  QelSDirectInput::destroy();
}

void QelSInputEng::addDevice(int32_t id, const QelString& name) {
  // Creates a zeroed record for a new id; a known id keeps its key state and only gets the new
  // name.
  QelInputDevice& d = mDevices[id];
  d.id = id;
  d.name = name;
}

QelInputDevice& QelSInputEng::findDevice(int32_t id) {
  auto it = mDevices.find(id);
  // The default record is shared by all absent ids, so a caller that wants to write checks
  // hasDevice() first.
  return it == mDevices.end() ? mDefault : it->second;
}

void QelSInputEng::update() {
  // While suspended the records stay frozen: a key that was held still reads as held.
  if (suspended) {
    qelPortKeysSampled();
    return;
  }
  bool keyboardSampled = false;
  if (active) {
    QelInputDevice& kb = findDevice(kQelKeyboardDevice);
    for (int slot = 0; slot < kQelKeyboardSlotCount; ++slot) {
      kb.previous[slot] = kb.current[slot];
      int vk = keyboardSlotVirtualKey(slot);
      // A key tapped and let go since the last frame counts as down for
      // this one frame.
      uint8_t down = vk != 0 && (qelPortGetAsyncKeyState(vk) & 0x8001) != 0 ? 1 : 0;
      // The mark follows the real key while the slot reads as up. Held for two more samples it
      // stays 1, the first sample with the key up clears it, and the next press counts again.
      if (mConsumed[slot] != 0) {
        mConsumed[slot] = down;
        down = 0;
      }
      kb.current[slot] = down;
    }
    keyboardSampled = &kb != &mDefault;
  }
  // Taps while the window is inactive are not kept for later.
  qelPortKeysSampled();
  bool padsPolled = false;
  if (active || (qelStartConfig().flags & kQelStartPollPadsInactive) != 0) {
    if (QelSDirectInput* pads = QelSDirectInput::getInstance()) pads->update();
    padsPolled = true;
  }
  // With delay 16 and interval 3, a press in frame 0 loads 16 and the counter reaches 0 in frame
  // 16, where repeating() answers true. Frame 17 loads 3, so the next repeats fall in frames 20
  // and 24.
  for (auto& [id, d] : mDevices) {
    for (int slot = 0; slot < 128; ++slot) {
      if (d.previous[slot] == 0 && d.current[slot] != 0) {
        d.repeat[slot] = repeatDelay;
      } else if (d.current[slot] != 0) {
        if (d.repeat[slot] == 0) d.repeat[slot] = repeatInterval;
        else --d.repeat[slot];
      }
    }
  }
  for (auto& [id, d] : mDevices) {
    bool sampled = id == kQelKeyboardDevice ? keyboardSampled : padsPolled;
    if (sampled) continue;
    // The first unsampled update still shows the held keys in previous, which gives a release
    // edge; the second leaves both arrays zero.
    std::memcpy(d.previous, d.current, sizeof(d.current));
    std::memset(d.current, 0, sizeof(d.current));
    std::memset(d.repeat, 0, sizeof(d.repeat));
    for (float& a : d.axes) a = 0.0f;
  }
}

void QelSInputEng::consumeKey(int32_t slot) {
  if (slot <= kQelSlotNone || slot >= kQelKeyboardSlotCount) return;
  mConsumed[slot] = 1;
  // Clearing the slot at once hides the key from tests later in this frame; the mark takes over
  // from the next sample.
  findDevice(kQelKeyboardDevice).current[slot] = 0;
}

void QelSInputEng::pushWindowEvent(const QelWindowEvent& e) {
  QelLockScope lock(mLock);
  mWindowEvents.push_back(e);
}

void QelSInputEng::pushTextEvent(const QelTextEvent& e) {
  QelLockScope lock(mLock);
  mTextEvents.push_back(e);
}

void QelSInputEng::pushKeyEvent(const QelKeyEvent& e) {
  QelLockScope lock(mLock);
  mKeyEvents.push_back(e);
}

void QelSInputEng::takeEvents(std::vector<QelWindowEvent>& window, std::vector<QelTextEvent>& text,
                              std::vector<QelKeyEvent>& keys) {
  QelLockScope lock(mLock);
  window = std::move(mWindowEvents);
  text = std::move(mTextEvents);
  keys = std::move(mKeyEvents);
  // A moved-from vector has no guaranteed content, so each list is cleared explicitly before the
  // next push.
  mWindowEvents.clear();
  mTextEvents.clear();
  mKeyEvents.clear();
}
