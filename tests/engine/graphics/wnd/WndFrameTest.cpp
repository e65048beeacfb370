// Frames, buttons and layout as a player uses them: dragging and resizing
// with the pointer, pressing buttons, highlights, closing.
#include <cmath>

#include "engine/graphics/wnd/QelWndButton.h"
#include "engine/graphics/wnd/QelWndFrame.h"
#include "tests/engine/graphics/wnd/WndTestEnv.h"

namespace {

using WndFrameTest = WndTest;

// A 400 x 300 frame at the centre of the 1024 x 768 screen: its title bar
// is at y 108-138, its left edge column below x -188.
struct Drag {
  const char* what;
  // Pointer positions have their origin at the screen's centre and y upwards.
  float pressX, pressY, toX, toY;
  uint8_t resizable;
  // The expected centre and size after the drag, not the change in them.
  float x, y, width, height;
};

TEST_F(WndFrameTest, DraggingMovesAndResizesTheFrameWithinItsRules) {
  // In the first case the pointer rises 480, but a frame 300 high may only reach a centre of 384 -
  // 150 = 234. In the third the left edge goes 51 outwards: 451 rounds to 450, and with the right
  // edge fixed at 200 the centre is 200 - 225 = -25. In the fifth the width stops at 100, so the
  // centre is 200 - 50 = 150.
  const Drag drags[] = {
      {"moved up, the top edge stops at the screen's top", 0, 120, 0, 600, 1, 0, 234, 400, 300},
      {"moved down as far as the pointer goes", 0, 120, 0, -400, 1, 0, -504, 400, 300},
      {"the left edge widens it, the right edge stays", -195, 0, -246, 0, 1, -25, 0, 450, 300},
      {"odd widths round to even", -195, 0, -248, 0, 1, -26, 0, 452, 300},
      {"never narrower than 100", -195, 0, 400, 0, 1, 150, 0, 100, 300},
      {"the top-right corner grows both ways", 195, 145, 215, 165, 1, 10, 10, 420, 320},
      {"a fixed frame does not resize from its edge", -195, 0, -300, 0, 0, 0, 0, 400, 300},
      {"a fixed frame still moves by its title bar", 0, 120, 50, 100, 0, 50, -20, 400, 300},
  };
  for (const Drag& d : drags) {
    QelWndFrame* f = nullptr;
    inFrame([&] {
      f = new QelWndFrame(nullptr, "Frame");
      f->setRect(0, 0, 400, 300);
      f->mResizable = d.resizable;
    });
    move(d.pressX, d.pressY);
    press(1, d.pressX, d.pressY);
    move(d.toX, d.toY);
    release(1, d.toX, d.toY);
    EXPECT_EQ(f->x(), d.x) << d.what;
    EXPECT_EQ(f->y(), d.y) << d.what;
    EXPECT_EQ(f->mWidth, d.width) << d.what;
    EXPECT_EQ(f->mHeight, d.height) << d.what;
    // Each case builds its own frame at the same place, so the old one has to go or it would still
    // be there for the next drag.
    inFrame([&] { f->detach(true); });
  }
}

TEST_F(WndFrameTest, AFixedFrameShowsNoResizeCursorOverItsEdge) {
  for (uint8_t resizable : {1, 0}) {
    QelWndFrame* f = nullptr;
    inFrame([&] {
      f = new QelWndFrame(nullptr, "Frame");
      f->setRect(0, 0, 400, 300);
      f->mResizable = resizable;
    });
    move(0, 0);
    // Clears the shape left by earlier moves, so a value of 2 below must come from the move onto
    // the edge and 0 means that nothing set it.
    QelSFrameWindow::getInstance()->impl().cursorShape = 0;
    move(-195, 0);
    EXPECT_EQ(QelSFrameWindow::getInstance()->impl().cursorShape, resizable ? 2 : 0) << int(resizable);
    inFrame([&] { f->detach(true); });
  }
}

TEST_F(WndFrameTest, AButtonActivatesOnAReleaseWithin16PixelsOfItsEdge) {
  std::vector<std::string> log;
  inFrame([&] {
    auto* b = new QelWndButton(nullptr, "OK");
    b->setRect(0, 0, 100, 50);
    // The command log prints mName, which is separate from the caption given to the constructor.
    b->mName = "OK";
    b->addHandler(new LogHandler(&log, "b"));
  });
  move(0, 0);
  press(1, 0, 0);
  // The right edge is at x = 50, so 65 is 15 beyond it and still activates, while 68 in the second
  // round is 18 beyond and does not.
  move(65, 0);
  release(1, 65, 0);  // 15 beyond the right edge
  EXPECT_EQ(std::count(log.begin(), log.end(), "b command OK"), 1) << joined(log);
  log.clear();
  move(0, 0);
  press(1, 0, 0);
  move(68, 0);
  release(1, 68, 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b command OK"), 0) << joined(log);
}

TEST_F(WndFrameTest, AButtonLeftByThePointerLosesItsHighlightOverTenFrames) {
  QelWndButton* b = nullptr;
  inFrame([&] {
    b = new QelWndButton(nullptr, "OK");
    b->setRect(0, 0, 100, 50);
  });
  move(0, 0);
  EXPECT_FLOAT_EQ(b->highlight(), 0.2f);
  move(300, 0);  // the fading starts in this frame
  // The highlight falls by 0.02 a frame from 0.2. The move's own frame is the first, so four more
  // make five and leave 0.1, and the next five bring it to 0.
  mEngine->stepFrames(4);
  EXPECT_NEAR(b->highlight(), 0.1f, 1e-5);
  mEngine->stepFrames(5);
  EXPECT_NEAR(b->highlight(), 0.0f, 1e-5) << "gone after the tenth frame";
}

TEST_F(WndFrameTest, ADisabledButtonIsGreyAndIgnoresReturnAndReleases) {
  std::vector<std::string> log;
  QelWndButton* b = nullptr;
  inFrame([&] {
    b = new QelWndButton(nullptr, "OK");
    b->setRect(0, 0, 100, 50);
    b->mEnabled = 0;
    b->addHandler(new LogHandler(&log, "b"));
    // The disabled button is given the focus on purpose, so that Return is tried on it as well as
    // the click.
    mWnd->setFocus(b);
  });
  key(qelvk::kReturn);
  click(0, 0);
  // The button has no mName, so a command would be logged as exactly this text, with the space at
  // its end.
  EXPECT_EQ(std::count(log.begin(), log.end(), "b command "), 0) << joined(log);
  EXPECT_FLOAT_EQ(b->mLocalColor[0], 0.6f);
  EXPECT_FLOAT_EQ(b->highlight(), 0.0f);
}

TEST_F(WndFrameTest, AStretchedWindowInANarrowParentGetsWidthZero) {
  QelWnd* child = nullptr;
  inFrame([&] {
    QelWnd* parent = window(0, 0, 20, 100);
    child = new QelWnd(parent);
    child->mStretchX = 1;
    // The two margins take 26 of the parent's 20, which would leave -6; the width is held at 0
    // instead of going negative.
    child->mMargins[0] = child->mMargins[1] = 13;
    parent->updateLayout();
  });
  EXPECT_EQ(child->mWidth, 0);
}

class KeepOpen : public QelWnd::QelHandler {
 public:
  // The answer goes back through the reference: writing 0 vetoes the close.
  void canClose(QelWnd*, uint8_t& allow) override { allow = 0; }
};

TEST_F(WndFrameTest, TheCloseButtonClosesTheFrameUnlessAHandlerKeepsItOpen) {
  for (bool keep : {false, true}) {
    QelWndFrame* f = nullptr;
    inFrame([&] {
      f = new QelWndFrame(nullptr, "Frame");
      f->setRect(0, 0, 400, 300);
      if (keep) f->addHandler(new KeepOpen());
    });
    // Keeps the frame alive after it has closed, since the check below still reads its parent
    // through the raw pointer.
    QelWnd::SPtr hold(f);
    const float cx = 200 - 15, cy = 150 - 15;  // the button's centre, T/2 from the corner
    click(cx, cy);
    // A closed frame has been taken out of the window tree, so it has no parent.
    EXPECT_EQ(f->parentWnd() != nullptr, keep) << (keep ? "kept open" : "closed");
    if (keep) inFrame([&] { f->detach(true); });
  }
}

}  // namespace
