// The window engine as a player drives it: pointer capture, hover, front
// order, focus and key delivery, skin parts and the root view's size.
#include <algorithm>

#include "engine/graphics/wnd/QelWndButton.h"
#include "tests/engine/graphics/wnd/WndTestEnv.h"

namespace {

class WndEngineTest : public WndTest {
 protected:
  // Windows "A" and "B" of 200 x 200 at x = -ax and x = ax, B in front,
  // both logging; answers A.
  QelWnd* twoWindows(std::vector<std::string>& log, float ax) {
    // The callback has run by the time inFrame returns, so capturing locals by reference is sound
    // and the pointer is set before it is returned.
    QelWnd* a = nullptr;
    inFrame([&] {
      a = window(-ax, 0, 200, 200);
      a->addHandler(new LogHandler(&log, "A"));
      window(ax, 0, 200, 200)->addHandler(new LogHandler(&log, "B"));
    });
    return a;
  }
};

TEST_F(WndEngineTest, APressedWindowGetsEveryMoveAndTheReleaseAndNoOtherWindowHearsOfThem) {
  std::vector<std::string> log;
  twoWindows(log, 200);
  move(-200, 0);
  // A covers x -300 to -100 and B 100 to 300. The press captures the pointer for A, so the next
  // two moves are logged by A although the pointer is outside it. Hover is settled only at the
  // release, which gives A's leave and B's enter after A's left up.
  press(1, -200, 0);
  move(200, 0);  // over B
  move(0, 300);  // over nothing but the root view
  release(1, 200, 0);
  const std::vector<std::string> want = {"A enter", "A move", "A left down", "A move", "A move", "A left up",
                                         "A leave", "B enter"};
  EXPECT_EQ(log, want) << joined(log);
  EXPECT_EQ(mWnd->capturedWindow(), nullptr);
}

TEST_F(WndEngineTest, TheRightButtonDoesNotTakeTheLeftButtonsCapture) {
  std::vector<std::string> log;
  QelWnd* a = twoWindows(log, 200);
  move(-200, 0);
  press(1, -200, 0);
  // The move is queued without stepping a frame, so it is handled in the same frame as the right
  // press that follows.
  mEngine->mouseMove(200, 0);
  press(3, 200, 0);
  release(3, 200, 0);
  // The right button's release must not end the capture: A still holds it for button 1 until that
  // button goes up.
  EXPECT_EQ(mWnd->capturedWindow(), a);
  EXPECT_EQ(mWnd->pressedButton(), 1);
  release(1, 200, 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "A left up"), 1) << joined(log);
  // B may hear only the enter that follows the left release; a right press or release logged by B
  // would mean the capture had leaked.
  for (const std::string& e : log) EXPECT_TRUE(e.rfind("A ", 0) == 0 || e == "B enter") << joined(log);
}

TEST_F(WndEngineTest, AClickBringsAWindowBehindToTheFrontWhereItIsDrawnLastAndWinsHitTests) {
  std::vector<std::string> log;
  // A spans x -150 to 50 and B -50 to 150. The point (0, 0) lies in both, while x = -130 lies in A
  // alone.
  QelWnd* a = twoWindows(log, 50);
  click(0, 0);
  EXPECT_NE(std::find(log.begin(), log.end(), "B left down"), log.end()) << "B is in front at first";
  click(-130, 0);  // only A is there
  log.clear();
  click(0, 0);
  EXPECT_NE(std::find(log.begin(), log.end(), "A left down"), log.end()) << joined(log);
  EXPECT_EQ(std::find(log.begin(), log.end(), "B left down"), log.end()) << joined(log);
  // The newest object of a layer is drawn last.
  QelSceneGraph* g = mWnd->rootView()->sceneGraph();
  EXPECT_EQ(g->layerHead(0)->mNext, a->mSprite.get());
}

TEST_F(WndEngineTest, AWindowThatRefusesTheFocusPassesItToTheOneItsTopLevelWindowRemembered) {
  QelWnd *top = nullptr, *plain = nullptr, *other = nullptr;
  QelWndButton* button = nullptr;
  inFrame([&] {
    top = window(-200, 0, 300, 300);
    button = new QelWndButton(top, "");
    // Child positions are relative to the parent's centre with y upwards: (0, 100) in a parent at
    // (-200, 0) is clicked at (-200, 100), and the plain window at (0, -80) is clicked at (-200,
    // -80).
    button->setRect(0, 100, 80, 40);
    plain = window(0, -80, 100, 60, top);
    other = new QelWndButton(window(250, 0, 150, 150), "");
    other->setRect(0, 0, 100, 100);
  });
  click(-200, 100);
  EXPECT_EQ(mWnd->focusWindow(), button);
  // Focus first goes to another top-level window, so its later return to the first button can only
  // come from what that button's top-level window remembered.
  click(250, 0);
  EXPECT_EQ(mWnd->focusWindow(), other);
  click(-200, -80);  // the plain window takes no focus
  EXPECT_EQ(mWnd->focusWindow(), button);
  EXPECT_EQ(top->rememberedFocus(), button);
}

TEST_F(WndEngineTest, AnInvisibleFocusWindowHearsNoKeysWhileTheRootViewStillDoes) {
  std::vector<std::string> log;
  QelWndButton* button = nullptr;
  inFrame([&] {
    mWnd->rootView()->addHandler(new LogHandler(&log, "root"));
    button = new QelWndButton(nullptr, "");
    button->setRect(0, 0, 100, 50);
    button->addHandler(new LogHandler(&log, "button"));
    mWnd->setFocus(button);
  });
  ASSERT_EQ(mWnd->focusWindow(), button);
  // Drops whatever building the button and giving it the focus logged, so that only the key's
  // events are compared.
  log.clear();
  key(qelvk::kReturn);
  // The button's own handler comes first and issues the command.
  const std::vector<std::string> both = {"root key 27", "button command ", "button key 27"};
  // The command entry ends in a space because the button's mName was never set.
  EXPECT_EQ(log, both) << joined(log);
  log.clear();
  button->mVisible = 0;
  key(qelvk::kReturn);
  EXPECT_EQ(log, std::vector<std::string>{"root key 27"}) << joined(log);
}

TEST_F(WndEngineTest, APartLargerThanTheFreeSkinSpaceIsRefusedAndChangesNothing) {
  QelSWndEng::Rect* face = mWnd->findIconPart("QelWndPartsFace");
  ASSERT_NE(face, nullptr);
  // One buffer serves all the calls here: it holds 600 x 600 pixels of 4 bytes, more than the
  // smaller parts need.
  std::vector<uint8_t> big(size_t(600) * 600 * 4, 0xff);
  inFrame([&] {
    EXPECT_EQ(mWnd->registerIconPart("Big", big.data(), 600, 600), nullptr);
    // This name is already registered, so the call also shows that the size is refused before the
    // old part is given up.
    EXPECT_EQ(mWnd->registerIconPart("QelWndPartsFace", big.data(), 513, 4), nullptr);
  });
  EXPECT_EQ(mWnd->findIconPart("Big"), nullptr);
  EXPECT_EQ(mWnd->findIconPart("QelWndPartsFace"), face) << "a refused part replaces nothing";
  // The refusals must not use up skin space or block later calls: a part that fits is still
  // accepted.
  inFrame([&] { EXPECT_NE(mWnd->registerIconPart("Small", big.data(), 34, 34), nullptr); });
}

TEST_F(WndEngineTest, TheRootViewFollowsTheBackBufferSize) {
  resize(800, 600);
  EXPECT_EQ(mWnd->rootView()->mWidth, 800);
  EXPECT_EQ(mWnd->rootView()->mHeight, 600);
}

}  // namespace
