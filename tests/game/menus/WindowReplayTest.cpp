// A replay of the window core under a test event, from a stage start: the
// screen fades in with the centre wipe, fades out and in again, a two-page
// talk is turned by the logged decide presses and a confirmation popup is
// answered OK. The hash takes the event's step, the fade, the talk's busy
// flag, its windows, portraits and revealed texts, and the popup.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/menus/HudWorkFade.h"
#include "game/menus/HudWorkTalk.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/MenuTestEnv.h"
#include "tests/game/replay/FixtureReplay.h"

namespace {

using HudWorkFade::cFade;
using HudWorkTalk::cHudWorkTalk;

// The event: the steps an event script takes through the window core.
struct TestEvent : cHudWork {
  enum Step : int32_t { kStageStart, kFadeOut, kFadeIn, kTalk, kPopup, kDone };

  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    fade = cFade::create();
    fade->QelWorkBase::attachToLayer(1, nullptr);
    talk = cHudWorkTalk::create(0);
    // Every stage start uncovers the screen with the centre wipe.
    queueFade(36.0f, cFade::kFadeIn);
    while (fade->mState != cFade::kClear) QEL_CO_YIELD();
    QEL_CO_WAIT(30);
    step = kFadeOut;
    queueFade(24.0f, cFade::kFadeOut);
    while (fade->mState != cFade::kCovered) QEL_CO_YIELD();
    step = kFadeIn;
    queueFade(24.0f, cFade::kFadeIn);
    while (fade->mState != cFade::kClear) QEL_CO_YIELD();
    step = kTalk;
    talk->startText("talk.tb2", "EVENT_TALK", true);
    QEL_CO_YIELD();
    while (talk->mBusy) QEL_CO_YIELD();
    step = kPopup;
    popup = cHudPopupWindow::create(cHudPopupWindow::kTypeConfirm, "sys_popup_msg.tb2", "SAVE_ASK", 28);
    popup->QelWorkBase::attachToLayer(1, nullptr);
    popup->open(0);
    while (popup->isAction("coOpen")) QEL_CO_YIELD();
    while (!popup->updateSelect(getCurrentApplication(), result)) QEL_CO_YIELD();
    popup->close();
    while (popup->isAction("coClose")) QEL_CO_YIELD();
    step = kDone;
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  void queueFade(float frames, int32_t kind) {
    fade->pushCommand(cFade::kDuration, frames);
    fade->pushCommand(cFade::kColor, 0.0f, 0.0f, 0.0f, 0.0f);
    fade->pushCommand(kind);
  }

  int32_t step = kStageStart;
  int32_t result = -2;
  cFade::SPtr fade;
  cHudWorkTalk* talk = nullptr;
  cHudPopupWindow::SPtr popup;
};

class ReplayWindows : public MenuTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    addTable("sys_popup_msg.tb2", menutest::popupTable());
    addTable("talk.tb2", menutest::table({{"EVENT_TALK",
                                           {"<MAIN><TFACE/FACE_DORRAN_00>Hello there.",
                                            "<SUB><TFACE/FACE_LISME_00>Fine, thanks."}}}));
    startScene();
    event = new TestEvent;
    place(event.get(), 1);
    qelAddStateHashField(&hashWindows, this);
  }
  void end() {
    qelRemoveStateHashField(&hashWindows, this);
    event.reset();
    TearDown();
  }
  static void hashWindows(QelStateHasher& h, void* user) {
    const TestEvent* e = static_cast<ReplayWindows*>(user)->event.get();
    h.addValue(e->step);
    h.addValue(e->result);
    if (e->fade) h.addValue(e->fade->mState);
    if (cHudWorkTalk* t = e->talk) {
      h.addValue(t->mBusy);
      for (int32_t slot = 0; slot < 2; ++slot) {
        h.addValue(t->window(slot)->mState);
        h.addValue(t->face(slot)->mState);
        h.addValue(t->face(slot)->faceType());
        const cHudTextBase* text = t->text(slot);
        h.addValue(text ? static_cast<uint32_t>(std::strlen(text->textSprite()->mText.c_str())) : uint32_t{0xffffffff});
      }
    }
    if (e->popup) {
      h.addValue(e->popup->mActionHash);
      h.addValue(e->popup->mChoice);
    }
  }

  QelTSharedPointer<TestEvent> event;
};

TEST(WindowReplay, AnEventFadesTalksAndAsks) {
  checkFixtureReplay<ReplayWindows>("window-event.replay", [](ReplayWindows& s) {
    EXPECT_EQ(s.event->step, TestEvent::kDone);
    EXPECT_EQ(s.event->result, 1) << "answered OK";
    EXPECT_EQ(s.event->fade->mState, cFade::kClear);
    EXPECT_TRUE(s.event->talk->isAllClosed());
  });
}

}  // namespace
