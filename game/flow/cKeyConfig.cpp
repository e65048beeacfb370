/*
 * Keeps one device's table of codes per logical key and answers whether a logical key is active on
 * that device. buildDefault writes one code per key and ends in applyFixedCodes, which derives
 * further codes from the first codes already in the table. The fixed codes must therefore be
 * applied again whenever first codes change. test then compares the table with the input engine's
 * state for the device.
 */
#include "game/flow/cKeyConfig.h"

#include "engine/platform/input/QelSInputEng.h"

const char* const kLogicalKeyNames[kLogicalKeyCount] = {
    "LStkLeft", "LStkRight", "LStkUp", "LStkDown", "RStkLeft", "RStkRight", "RStkUp", "RStkDown",
    "BtnA", "BtnB", "BtnX", "BtnY", "BtnLeft", "BtnRight", "BtnUp", "BtnDown",
    "BtnL", "BtnR", "BtnL2", "BtnR2", "BtnL3", "BtnR3",
    "MultiLeft", "MultiRight", "MultiUp", "MultiDown",
    "Jump", "Attack1", "Attack2", "Ride", "WepChange", "RotFix", "ShortCut1", "ShortCut2", "ShortCut3",
    "Menu", "Decide", "Cancel", "Start", "Select", "Debug0", "Debug1",
};

namespace {

// Keyboard codes: 1-26 A-Z, 27 Return, 28-31 Left, Right, Up, Down,
// 36 Escape, 49-58 digits, 59-68 numeric pad; 0 means none.
constexpr uint8_t kDefaultCode[kLogicalKeyCount] = {
    28, 29, 30, 31, 63, 65, 67, 61,   // sticks: arrows, numeric pad 4 6 8 2
    24, 3, 22, 26,                    // X C V Z
    28, 29, 30, 31,                   // arrows
    1, 19, 4, 6, 0, 0,                // A S D F, L3 and R3 none
    28, 29, 30, 31,                   // Multi
    3, 26, 24, 22, 1, 19, 4, 6, 0,    // actions: C Z X V A S D F, ShortCut3 none
    16, 27, 36, 16, 9,                // P Return Escape P I
    49, 58,                           // 0 9
};

constexpr uint8_t kKeyQ = 17, kKeyE = 5, kKeyReturn = 27, kKeyEscape = 36;
constexpr uint8_t kArrows[4] = {28, 29, 30, 31};

// The count becomes 2 whatever the codes are, and slots 2 and 3 keep their contents.
void setCodes(cKeyConfig& c, int32_t key, uint8_t first, uint8_t second) {
  c.mCodes[key][0] = first;
  c.mCodes[key][1] = second;
  c.mCount[key] = 2;
}

}  // namespace

void cKeyConfig::buildDefault(int32_t deviceId) {
  mDeviceId = deviceId;
  for (int32_t k = 0; k < kLogicalKeyCount; ++k) {
    for (uint8_t& code : mCodes[k]) code = 0;
    mCodes[k][0] = kDefaultCode[k];
    // A count of 0 keeps test from ever asking the device about code 0, as for BtnL3.
    mCount[k] = kDefaultCode[k] != 0 ? 1 : 0;
  }
  applyFixedCodes();
}

void cKeyConfig::applyFixedCodes() {
  if (isPad()) {
    // The loop relies on the stick, button and Multi groups all being listed in the order Left,
    // Right, Up, Down.
    for (int32_t i = 0; i < 4; ++i)
      setCodes(*this, kKeyMultiLeft + i, mCodes[kKeyLStkLeft + i][0], mCodes[kKeyBtnLeft + i][0]);
    return;
  }
  // The first code is passed back unchanged, so repeated calls give the same result: BtnL goes
  // from {1} to {1, 17} and stays there.
  setCodes(*this, kKeyBtnL, mCodes[kKeyBtnL][0], kKeyQ);
  setCodes(*this, kKeyBtnR, mCodes[kKeyBtnR][0], kKeyE);
  for (int32_t i = 0; i < 4; ++i) setCodes(*this, kKeyMultiLeft + i, mCodes[kKeyBtnLeft + i][0], kArrows[i]);
  setCodes(*this, kKeyDecide, mCodes[kKeyDecide][0], kKeyReturn);
  setCodes(*this, kKeyCancel, mCodes[kKeyCancel][0], kKeyEscape);
}

bool cKeyConfig::test(int32_t key, cKeyTest kind) const {
  if (key < 0 || key >= kLogicalKeyCount) return false;
  QelSInputEng* input = QelSInputEng::getInstance();
  if (input == nullptr) return false;
  const QelInputDevice& d = input->findDevice(mDeviceId);
  // The cap keeps a count above 4 from reading past the key's row of codes.
  const int32_t count = mCount[key] < kKeyCodesPerKey ? mCount[key] : kKeyCodesPerKey;
  for (int32_t i = 0; i < count; ++i) {
    const int code = mCodes[key][i];
    const bool hit = kind == cKeyTest::kHeld ? d.held(code) : kind == cKeyTest::kPressed ? d.pressed(code) : d.repeating(code);
    if (hit) return true;
  }
  return false;
}
