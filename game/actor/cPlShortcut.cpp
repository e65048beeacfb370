/*
 * Turns shortcut numbers into logical keys for the player work to test, and reads shortcut
 * assignments from the game record.
 */
#include "game/actor/cPlShortcut.h"

#include "game/actor/cWork.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"

QEL_DEFINE_DTI(cPlShortcut, QelObject)

namespace {

// The logical key of shortcut `which`, or -1.
int32_t shortcutKey(int32_t which) {
  switch (which) {
    case 0:
      return kKeyShortCut1;
    case 1:
      return kKeyShortCut2;
    default:
      // The key tests check for this negative value before they ask the work about a key.
      return -1;
  }
}

uint8_t recordEntry(uint32_t table, int32_t slot) {
  const cGameManager* game = getGameManager();
  // A negative slot is turned away before the cast, which would wrap it to a huge offset. Slot 1
  // reads byte 57 for the top view and byte 63 for the vehicle.
  if (!game || slot < 0) return 0;
  return game->recordByte(table + static_cast<uint32_t>(slot));
}

}  // namespace

bool cPlShortcut::isShortcutKeyTrigger(cWork* work, int32_t which) {
  const int32_t key = shortcutKey(which);
  return work && key >= 0 && work->isKeyInput(key);
}

bool cPlShortcut::isShortcutKeyHold(cWork* work, int32_t which) {
  const int32_t key = shortcutKey(which);
  return work && key >= 0 && work->isKeyHold(key);
}

uint8_t cPlShortcut::getShortcutEntry(int32_t slot) { return recordEntry(kTopViewTable, slot); }
uint8_t cPlShortcut::getVehicleShortcutEntry(int32_t slot) { return recordEntry(kVehicleTable, slot); }

float cPlShortcut::getShortcutAxis(cWork* work) {
  if (!work) return 0.0f;
  if (work->isKeyHold(kKeyMultiUp)) return 1.0f;
  if (work->isKeyHold(kKeyMultiDown)) return -1.0f;
  return 0.0f;
}
