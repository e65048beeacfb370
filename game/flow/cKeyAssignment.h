#pragma once
// The 24 physical button slots and the nine-entry button assignment: the pad
// and keyboard code of each slot live in the image's settings block, the
// assignment names the slot of each game action, and the two together
// rebuild the key configurations.
#include <cstdint>

class cDataManager;
struct cKeyConfig;

constexpr int32_t kButtonSlots = 24;

// The default code columns: DirectInput-style pad codes (-1 none) and
// keyboard codes (0 none) of slots 0 to 23.
extern const int32_t kDefaultPadCodes[kButtonSlots];
extern const int32_t kDefaultKeyboardCodes[kButtonSlots];
// The default slot of Jump, Attack1, Attack2, Ride, WepChange, RotFix,
// ShortCut1, ShortCut2, ShortCut3.
extern const uint8_t kDefaultAssignment[9];

struct cKeyCodeColumns {
  int32_t pad[kButtonSlots] = {};
  int32_t keyboard[kButtonSlots] = {};
};

// The code columns of the image's settings block (all zero without an image).
cKeyCodeColumns readKeyCodeColumns(const cDataManager& data);
void writePadCodes(cDataManager& data, const int32_t* codes);
void writeKeyboardCodes(cDataManager& data, const int32_t* codes);

// Rebuilds the first code of every slot-mapped key of one configuration from
// its device's column (the pad column for a pad configuration). A pad code of
// -1 leaves the key's code, a keyboard code of 0 clears it. Values from the
// save are checked before they index anything: an assignment entry above 23
// takes the default entry, and a code that is no device code (above 127)
// counts as none.
void applyAssignment(cKeyConfig& config, const cKeyCodeColumns& columns, const uint8_t* assignment,
                     uint8_t confirmSwap);

// With a pad configuration (device id not 0): the first slot whose pad code
// is `value`, or -1; without one, `value` itself.
int32_t findPadSlot(const cKeyConfig& pad, const cKeyCodeColumns& columns, int32_t value);

// Gives action 0 to 8 the value `value`: another action holding it takes this
// action's former entry, and the first pad codes of both keys follow. A value
// that names no pad slot clears the action key's first pad code instead.
void setAssignment(cKeyConfig& pad, const cKeyCodeColumns& columns, uint8_t* assignment, int32_t action,
                   int32_t value);
