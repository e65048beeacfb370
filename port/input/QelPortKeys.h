#pragma once
// Keyboard and mouse-button state by virtual-key code, the way the engine
// samples it once per frame. Codes follow the classic desktop numbering the
// engine's slot tables are written in.
#include <cstdint>

namespace qelvk {
enum : int {
  kLButton = 0x01, kRButton = 0x02, kMButton = 0x04, kXButton1 = 0x05, kXButton2 = 0x06,
  kBack = 0x08, kTab = 0x09, kReturn = 0x0D,
  kShift = 0x10, kControl = 0x11, kMenu = 0x12,
  kEscape = 0x1B, kSpace = 0x20, kEnd = 0x23, kHome = 0x24,
  kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kDelete = 0x2E,
  k0 = 0x30, kA = 0x41,
  kNumpad0 = 0x60, kF1 = 0x70, kF11 = 0x7A, kF12 = 0x7B,
  kLShift = 0xA0, kRShift = 0xA1, kLControl = 0xA2, kRControl = 0xA3, kLMenu = 0xA4, kRMenu = 0xA5,
};
}  // namespace qelvk

// Bit 15 set while the key is down; bit 0 set when the key went down since
// the last qelPortKeysSampled, even if it is up again: a tap shorter than a
// frame still reaches the frame's sample. Needs the video subsystem for real
// keys.
int16_t qelPortGetAsyncKeyState(int virtualKey);
// A key went down (a key message that is no auto-repeat).
void qelPortNoteKeyPressed(int virtualKey);
// The frame's sample has read every key: the presses noted so far are spent.
void qelPortKeysSampled();

// The virtual key of a platform scancode (an SDL_Scancode value), 0 when none.
int qelPortVirtualKeyFromScancode(int scancode);

// Headless seam: while scripted, key states come from this table instead of
// the platform (tests, replays).
void qelPortSetScriptedKeys(bool scripted);
void qelPortSetScriptedKey(int virtualKey, bool down);
