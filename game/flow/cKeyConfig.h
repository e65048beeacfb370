#pragma once
// Logical keys and one device's key configuration: every logical key maps to
// up to four codes of one input-engine device. The game asks whether a
// logical key is held, pressed or repeating, never about raw keys.
#include <cstdint>

enum cLogicalKey : int32_t {
  kKeyLStkLeft = 0, kKeyLStkRight, kKeyLStkUp, kKeyLStkDown,
  kKeyRStkLeft, kKeyRStkRight, kKeyRStkUp, kKeyRStkDown,
  kKeyBtnA, kKeyBtnB, kKeyBtnX, kKeyBtnY,
  kKeyBtnLeft, kKeyBtnRight, kKeyBtnUp, kKeyBtnDown,
  kKeyBtnL, kKeyBtnR, kKeyBtnL2, kKeyBtnR2, kKeyBtnL3, kKeyBtnR3,
  kKeyMultiLeft, kKeyMultiRight, kKeyMultiUp, kKeyMultiDown,
  kKeyJump, kKeyAttack1, kKeyAttack2, kKeyRide, kKeyWepChange, kKeyRotFix,
  kKeyShortCut1, kKeyShortCut2, kKeyShortCut3,
  kKeyMenu, kKeyDecide, kKeyCancel, kKeyStart, kKeySelect,
  kKeyDebug0, kKeyDebug1,
  kLogicalKeyCount,
};
// Keys from here on exist in the configurations but are never reported.
constexpr int32_t kReportedKeyCount = kKeyDebug0;
constexpr int32_t kKeyCodesPerKey = 4;
// The first logical key of the nine assignable actions (Jump ... ShortCut3).
constexpr int32_t kFirstActionKey = kKeyJump;
constexpr int32_t kActionCount = 9;

extern const char* const kLogicalKeyNames[kLogicalKeyCount];

enum class cKeyTest : uint8_t { kHeld, kPressed, kRepeat };

struct cKeyConfig {
  // The input-engine device consulted: 16 (the first pad) or 0 (the keyboard).
  int32_t mDeviceId = 0;
  uint8_t mCount[kLogicalKeyCount] = {};
  uint8_t mCodes[kLogicalKeyCount][kKeyCodesPerKey] = {};

  bool isPad() const { return mDeviceId != 0; }
  // Each key its one default code (a keyboard code, count 0 where it has
  // none), then the fixed codes.
  void buildDefault(int32_t deviceId);
  // The codes the rebuild from the button slots leaves alone: the Multi keys
  // on both devices, the second codes of L, R, Decide and Cancel on the keyboard.
  void applyFixedCodes();
  void setFirstCode(int32_t key, uint8_t code) { mCodes[key][0] = code; }
  // The predicate over the first count codes of `key` on the device's state;
  // a device without state answers false. No range or focus checks.
  bool test(int32_t key, cKeyTest kind) const;
};
