#pragma once
// The application's two key configurations, the game pad's and the
// keyboard's, and the logical-key tests over both.
#include <cstdint>

#include "game/flow/cKeyConfig.h"

class QelWnd;
struct cKeyCodeColumns;

struct cKeyConfigSet {
  cKeyConfig mPad;
  cKeyConfig mKeyboard;

  // Both configurations from the default codes, the pad on device 16 and the
  // keyboard on device 0, with their fixed codes.
  void buildDefault();
  // The first code of every slot-mapped key of both from the code columns and
  // the assignment, then the fixed codes.
  void rebuild(const cKeyCodeColumns& columns, const uint8_t* assignment, uint8_t confirmSwap);

  // Held, pressed or repeating on the pad or the keyboard. Keys 40 and above
  // are never reported, and nothing is while the window is inactive or a
  // toolkit window other than `mainView` (a message box, for example) has the
  // keyboard focus; no focused window at all does not block the keys.
  bool test(int32_t key, cKeyTest kind, const QelWnd* mainView) const;
  // Decide pressed on the keyboard configuration alone.
  bool keyboardDecideTrigger(const QelWnd* mainView) const;
};

// The input engine's repeat timing the game runs with: the first repeat 16
// frames after the press, then every 6 frames.
void applyGameKeyRepeat();
