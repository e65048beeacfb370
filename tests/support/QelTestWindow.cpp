/*
 * Resizes the main window, announces the new size and steps the engine until the window toolkit
 * has followed.
 */
#include "tests/support/QelTestWindow.h"

#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "port/window/QelPortWindow.h"
#include "tests/support/QelTestEngine.h"

::testing::AssertionResult qelTestResizeClient(QelTestEngine& engine, int32_t width, int32_t height) {
  QelPortWindow* win = qelMainWindow();
  QelSWndEng* wnd = QelSWndEng::getInstance();
  if (win == nullptr || wnd == nullptr) return ::testing::AssertionFailure() << "no main window or window toolkit";
  const QelRect f = win->frameExtents();
  // The outer rectangle includes the frame: a 640 by 480 client with extents of 4 at the sides and
  // bottom and 30 at the top needs 648 by 514.
  win->setOuterRect({0, 0, width + f.left + f.right, height + f.top + f.bottom});
  qelPortPostSizeChanged(width, height);
  return engine.runUntil(
      [&] {
        // The root view is checked as well as the screen size, since a test may lay out views by
        // it.
        float sw = 0, sh = 0;
        wnd->screenSize(sw, sh);
        return sw == float(width) && sh == float(height) && wnd->rootView() != nullptr &&
               wnd->rootView()->mWidth == float(width);
      },
      10, "the root view takes the back-buffer size");
}
