/*
 * Puts the pad and keyboard configurations behind one gate: keys count only while the input engine
 * is active and no toolkit window other than the main view holds the focus. After the gate the pad
 * is asked first and the keyboard second, and one hit is enough.
 */
#include "game/flow/cKeyConfigSet.h"

#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/flow/cKeyAssignment.h"

namespace {

bool keyFocusElsewhere(const QelWnd* mainView) {
  // A missing window engine counts as no focus and blocks nothing, while a missing input engine
  // blocks every key.
  const QelSWndEng* wnd = QelSWndEng::getInstance();
  const QelWnd* focus = wnd != nullptr ? wnd->focusWindow() : nullptr;
  return focus != nullptr && focus != mainView;
}

// The input engine's active flag follows the main window's activation.
bool windowActive() {
  const QelSInputEng* input = QelSInputEng::getInstance();
  return input != nullptr && input->active != 0;
}

bool keysAccepted(const QelWnd* mainView) { return windowActive() && !keyFocusElsewhere(mainView); }

}  // namespace

void cKeyConfigSet::buildDefault() {
  mPad.buildDefault(kQelFirstPadDevice);
  mKeyboard.buildDefault(kQelKeyboardDevice);
}

void cKeyConfigSet::rebuild(const cKeyCodeColumns& columns, const uint8_t* assignment, uint8_t confirmSwap) {
  applyAssignment(mPad, columns, assignment, confirmSwap);
  applyAssignment(mKeyboard, columns, assignment, confirmSwap);
  // The fixed codes come last because they copy first codes into the Multi keys.
  mPad.applyFixedCodes();
  mKeyboard.applyFixedCodes();
}

bool cKeyConfigSet::test(int32_t key, cKeyTest kind, const QelWnd* mainView) const {
  if (key < 0 || key >= kReportedKeyCount || !keysAccepted(mainView)) return false;
  // A pad configuration that has not been built still has device 0, the keyboard's, and is passed
  // over.
  if (mPad.mDeviceId != 0 && mPad.test(key, kind)) return true;
  return mKeyboard.test(key, kind);
}

bool cKeyConfigSet::keyboardDecideTrigger(const QelWnd* mainView) const {
  return keysAccepted(mainView) && mKeyboard.test(kKeyDecide, cKeyTest::kPressed);
}

void applyGameKeyRepeat() {
  if (QelSInputEng* input = QelSInputEng::getInstance()) {
    input->repeatDelay = 16;
    input->repeatInterval = 5;
  }
}
