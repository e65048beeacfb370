#pragma once
// The input hub: one record per device with the previous and current state of
// up to 128 key slots and a repeat counter each; the keyboard is sampled once
// per frame, the controllers are filled by QelSDirectInput, and the window's
// pointer, key and text events wait in three lists for the window engine.
#include <map>
#include <vector>

#include "engine/core/object/QelSingleton.h"
#include "engine/platform/app/QelSync.h"
#include "engine/platform/input/QelInputTypes.h"

class QelStateHasher;

class QelSInputEng : public QelTSingleton<QelSInputEng> {
 public:
  QelSInputEng();
  ~QelSInputEng() override;

  void addDevice(int32_t id, const QelString& name);
  // The record of the id, or the all-zero default record when there is none.
  QelInputDevice& findDevice(int32_t id);
  // Folds every device's key slots and axes into a replay's state hash.
  void hashState(QelStateHasher& hasher) const;
  bool hasDevice(int32_t id) const { return mDevices.count(id) != 0; }

  void update();
  // A key a toolkit window acted on: its keyboard slot reads as up from now
  // until the key is let go, so no game key test takes the same press.
  void consumeKey(int32_t slot);

  void pushWindowEvent(const QelWindowEvent& e);
  void pushTextEvent(const QelTextEvent& e);
  void pushKeyEvent(const QelKeyEvent& e);
  // Under the lock: copies each list out and empties it.
  void takeEvents(std::vector<QelWindowEvent>& window, std::vector<QelTextEvent>& text,
                  std::vector<QelKeyEvent>& keys);

  uint8_t repeatDelay = 16;
  uint8_t repeatInterval = 3;
  uint8_t suspended = 0;
  uint8_t active = 1;

 private:
  QelLockHandle mLock;
  std::vector<QelWindowEvent> mWindowEvents;
  std::vector<QelTextEvent> mTextEvents;
  std::vector<QelKeyEvent> mKeyEvents;
  std::map<int32_t, QelInputDevice> mDevices;
  QelInputDevice mDefault;
  // Keyboard slots consumed while held; each clears once its key is up.
  uint8_t mConsumed[kQelKeyboardSlotCount] = {};
};

// The virtual key each keyboard slot samples (slots 0-82).
int keyboardSlotVirtualKey(int slot);
// The slot a key message of the virtual key maps to; 0 for every other code.
int32_t messageKeySlot(int virtualKey);
