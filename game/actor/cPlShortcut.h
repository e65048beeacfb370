#pragma once
// The player's shortcut keys and its up/down axis: a data-less companion
// every player work holds, whose tests take the player work. The key tests
// pass the work's key lock and the scene's input lock.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cWork;

class cPlShortcut : public QelObject {
  QEL_DECLARE_DTI(cPlShortcut)
 public:
  using SPtr = QelTSharedPointer<cPlShortcut>;
  // Game-record bytes of the top-view and the vehicle shortcut tables; slot 0
  // belongs to ShortCut1, slot 1 to ShortCut2.
  static constexpr uint32_t kTopViewTable = 56, kVehicleTable = 62;

  // Shortcut `which` (0 or 1) pressed this frame; any other is never pressed.
  static bool isShortcutKeyTrigger(cWork* work, int32_t which);
  // Shortcut `which` (0 or 1) held; any other is never held.
  static bool isShortcutKeyHold(cWork* work, int32_t which);
  // The weapon assigned to the shortcut slot; 0 without a game manager or
  // past the game record.
  static uint8_t getShortcutEntry(int32_t slot);
  static uint8_t getVehicleShortcutEntry(int32_t slot);
  // 1.0 while MultiUp is held (it wins over MultiDown), -1.0 while only
  // MultiDown is, else 0.0.
  static float getShortcutAxis(cWork* work);
};
