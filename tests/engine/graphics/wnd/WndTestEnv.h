#pragma once
// The program headless with every engine service, a back buffer of a chosen
// size, pointer and key input through the test engine's scripted input, and
// a way to build windows inside a frame (their resources are recorded into
// that frame's commands). Handlers that log what reaches a window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWnd.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/input/QelInputTypes.h"
#include "port/input/QelPortKeys.h"
#include "port/window/QelPortWindow.h"
#include "tests/support/QelTestEngine.h"
#include "tests/support/QelTestWindow.h"

// Logs every pointer, focus, key and command event as "<name> <event>".
class LogHandler : public QelWnd::QelHandler {
 public:
  LogHandler(std::vector<std::string>* log, std::string name) : mLog(log), mName(std::move(name)) {}
  void onLeftDown(QelWnd*, const QelWindowEvent&, float, float) override { put("left down"); }
  void onLeftUp(QelWnd*, const QelWindowEvent&, float, float) override { put("left up"); }
  void onRightDown(QelWnd*, const QelWindowEvent&, float, float) override { put("right down"); }
  void onRightUp(QelWnd*, const QelWindowEvent&, float, float) override { put("right up"); }
  void onMouseMove(QelWnd*, const QelWindowEvent&, float, float) override { put("move"); }
  void onMouseEnter(QelWnd*, const QelWindowEvent&, float, float) override { put("enter"); }
  void onMouseLeave(QelWnd*, const QelWindowEvent&, float, float) override { put("leave"); }
  void onFocus(QelWnd*) override { put("focus"); }
  void onFocusLost(QelWnd*) override { put("focus lost"); }
  void onKey(QelWnd*, const QelKeyEvent& e) override { put("key " + std::to_string(e.slot)); }
  void onCommand(QelWnd* w, int32_t) override { put(std::string("command ") + w->mName.c_str()); }

 private:
  void put(const std::string& what) { mLog->push_back(mName + " " + what); }
  std::vector<std::string>* mLog;
  std::string mName;
};

class WndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sPending = nullptr;
    QelTestEngineSetup setup;
    setup.name = std::string("wnd-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    setup.installHooks = [] { qelGameHooks().preUpdateApp = &WndTest::runPending; };
    mEngine = std::make_unique<QelTestEngine>(setup);
    ASSERT_TRUE(mEngine->start());
    mWnd = QelSWndEng::getInstance();
    ASSERT_NE(mWnd, nullptr);
    ASSERT_NE(mWnd->rootView(), nullptr) << "the first frame makes the root view";
    resize(1024, 768);
  }
  void TearDown() override {
    sPending = nullptr;
    if (mEngine) mEngine->stop();
    mEngine.reset();
  }

  // Sizes the client area and runs until the root view has taken the size.
  void resize(int32_t w, int32_t h) { ASSERT_TRUE(qelTestResizeClient(*mEngine, w, h)); }
  // Runs f in the next frame's update, before the windows update.
  void inFrame(std::function<void()> f) {
    sPending = std::move(f);
    mEngine->stepFrames(1);
  }
  // A top-level window with a visible face.
  static QelWnd* window(float x, float y, float w, float h, QelWnd* parent = nullptr) {
    auto* win = new QelWnd(parent);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    win->setFace("QelWndPartsFace", grey);
    win->setRect(x, y, w, h);
    return win;
  }
  // One pointer action per frame, as a player's hand would.
  void move(float x, float y) { mEngine->mouseMove(x, y); mEngine->stepFrames(1); }
  void press(int button, float x, float y) { mEngine->mouseButton(button, true, x, y); mEngine->stepFrames(1); }
  void release(int button, float x, float y) { mEngine->mouseButton(button, false, x, y); mEngine->stepFrames(1); }
  void click(float x, float y) { move(x, y); press(1, x, y); release(1, x, y); }
  void key(int virtualKey) {
    mEngine->keyDown(virtualKey);
    mEngine->stepFrames(1);
    mEngine->keyUp(virtualKey);
    mEngine->stepFrames(1);
  }
  static std::string joined(const std::vector<std::string>& log) {
    std::string s;
    for (const std::string& e : log) s += (s.empty() ? "" : ", ") + e;
    return s;
  }

  static void runPending() {
    if (!sPending) return;
    std::function<void()> f = std::move(sPending);
    sPending = nullptr;
    f();
  }
  static inline std::function<void()> sPending;
  std::unique_ptr<QelTestEngine> mEngine;
  QelSWndEng* mWnd = nullptr;
};
