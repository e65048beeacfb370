#pragma once
// Device records and the window's event records that the input engine keeps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text/QelString.h"

struct QelInputDevice {
  int32_t id = 0;
  // Per key slot: 0 up, 1 down.
  uint8_t previous[128] = {};
  uint8_t current[128] = {};
  uint8_t repeat[128] = {};
  // Controllers only: left x, right x, left y, right y, each -1..1, y upwards.
  float axes[4] = {};
  QelString name;

  bool held(int slot) const { return slot >= 0 && slot < 128 && current[slot] != 0; }
  bool pressed(int slot) const { return held(slot) && previous[slot] == 0; }
  bool repeating(int slot) const { return pressed(slot) || (held(slot) && repeat[slot] == 0); }
};

enum QelKeySlot : int32_t {
  kQelSlotNone = 0,
  kQelSlotA = 1,  // A-Z are 1-26
  kQelSlotReturn = 27,
  kQelSlotLeft = 28, kQelSlotRight = 29, kQelSlotUp = 30, kQelSlotDown = 31,
  kQelSlotTab = 32, kQelSlotDelete = 33, kQelSlotDelete2 = 34, kQelSlotBackspace = 35,
  kQelSlotEscape = 36, kQelSlotF1 = 37,  // F1-F12 are 37-48
  kQelSlot0 = 49,                        // 0-9 are 49-58
  kQelSlotNumpad0 = 59,                  // 59-68
  kQelSlotSpace = 69,
  kQelSlotMouseLeft = 70, kQelSlotMouseMiddle = 71, kQelSlotMouseRight = 72,
  kQelSlotMouseX1 = 73, kQelSlotMouseX2 = 74,
  kQelSlotLShift = 75, kQelSlotRShift = 76, kQelSlotLControl = 77, kQelSlotRControl = 78,
  kQelSlotLAlt = 79, kQelSlotRAlt = 80, kQelSlotEnd = 81, kQelSlotHome = 82,
  kQelKeyboardSlotCount = 83,
};

enum QelWindowEventKind : int32_t {
  kQelEvMove = 0, kQelEvLeftDown = 1, kQelEvLeftUp = 2, kQelEvMiddleDown = 3, kQelEvMiddleUp = 4,
  kQelEvRightDown = 5, kQelEvRightUp = 6, kQelEvWheel = 7,
  kQelEvDragEnter = 8, kQelEvDragOver = 9, kQelEvDragLeave = 10, kQelEvDrop = 11,
};

// Pointer and drop events. Positions are relative to the back-buffer centre, y upwards.
struct QelWindowEvent {
  int32_t kind = 0;
  float x = 0, y = 0, reserved0 = 0;
  float deltaX = 0, deltaY = 0, reserved1 = 0;
  // One value: 4 Alt, else 2 Control, else 1 Shift, else 0.
  int32_t modifiers = 0;
  // Drag enter and drop only.
  std::vector<QelString> fileNames;
};

enum : int32_t { kQelModShift = 1, kQelModControl = 2, kQelModAlt = 4 };

struct QelKeyEvent {
  int32_t kind = 0;  // always 0, key down
  int32_t slot = 0;
  int32_t modifiers = 0;  // Shift 1, Control 2, Alt 4, combined
};

enum QelTextEventKind : int32_t {
  kQelTextComposing = 0, kQelTextCompositionEnded = 1, kQelTextEntered = 2,
  kQelTextDelete = 3, kQelTextBackspace = 4,
};

struct QelTextEvent {
  int32_t kind = 0;
  QelString text;  // UTF-8
  // Composition only, in UTF-16 units.
  int32_t clauseStart = 0;
  int32_t clauseLength = 0;
};

// The device ids: the keyboard, then one per controller from 16.
constexpr int32_t kQelKeyboardDevice = 0;
constexpr int32_t kQelFirstPadDevice = 16;
