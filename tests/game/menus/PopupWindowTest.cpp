// The popup window as its users drive it: the parts laid out on the frame's
// nodes, the opening and closing tracks with the multilayer flag, the keys
// of both types, a new message while open, the shared system popup, and the
// item message window that pauses the game while it is shown.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cPauseBaseState.h"
#include "game/flow/cScene.h"
#include "game/scenes/cScenePauseManager.h"
#include "game/menus/cHudCursor.h"
#include "game/menus/cHudMessageWindow.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"
#include "tests/game/menus/MenuTestEnv.h"

namespace {

using menutest::Hearing;
using Popup = Hearing<cHudPopupWindow>;

constexpr int32_t kLayer = 28;

// Keeps one popup alive through mPopup and drives it frame by frame. The system popup and the item
// message window are reached through their own functions instead, so they aren't held here.
class PopupWindowTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    addTable("sys_popup_msg.tb2", menutest::popupTable());
    startScene();
    frames(1);
  }
  void TearDown() override {
    // The system popup is shared outside the fixture, so one left by a test would otherwise reach
    // the next. Both windows are given up before the base class takes its environment down.
    destroySystemPopup();
    mPopup.reset();
    MenuTest::TearDown();
  }
  // A popup of the type on scene layer 1, as the event sequence places it.
  Popup* popup(int32_t type, const char* label = "SAVE_ASK") {
    // A second call in one test replaces the pointer held here, so a test should stop using the
    // window it got from the earlier call.
    mPopup = new Popup(type, 0, 0, 0);
    mPopup->setup("sys_popup_msg.tb2", label, kLayer);
    return place(mPopup.get(), 1);
  }
  // Opened and run until it waits for keys.
  Popup* opened(int32_t type, int32_t choice = 0) {
    Popup* p = popup(type);
    p->open(choice);
    // The opening track's length plus one frame, since the window still reports coOpen one frame
    // short of that length. The check below doesn't stop the test, so a failure still returns the
    // window.
    frames(menutest::kPopupInLength + 1);
    EXPECT_TRUE(p->isAction("coWait"));
    return p;
  }
  // updateSelect of the next frame with `key` pressed (-1: none).
  bool select(Popup* p, int32_t key, int32_t& result) {
    // The window doesn't read the keys for a decision by itself: its owner calls updateSelect, and
    // this helper plays the owner. The key goes down before the frame so that the frame sees the
    // press. After the release a second frame runs, which lets coWait move the cursor to the new
    // choice and lets the next call press the same key afresh.
    if (key >= 0) keyDown(key);
    frames(1);
    const bool done = p->updateSelect(mApp.get(), result);
    if (key >= 0) keyUp(key);
    frames(1);
    return done;
  }
  // "(none)" keeps a text that doesn't exist apart from one that exists but is empty.
  static std::string text(cHudTextBase* t) { return t ? t->textSprite()->mText.c_str() : "(none)"; }
  static QelVec3 pos(cWork* w) { return w->mObjController.mPosition; }

  QelTSharedPointer<Popup> mPopup;
};

TEST_F(PopupWindowTest, SetupLaysThePartsOutOnTheFramesNodes) {
  Popup* p = popup(0);
  EXPECT_EQ(p->frame()->trackHash(), hashName("Popup01"));
  EXPECT_EQ(p->frame()->layer(), kLayer + 1);
  EXPECT_EQ(text(p->message()), "Save?");
  EXPECT_EQ(text(p->choiceText(0)), "CANCEL");
  EXPECT_EQ(text(p->choiceText(1)), "OK");
  EXPECT_EQ(p->message()->textSprite()->mPassIndex, kLayer + 2);
  EXPECT_EQ(p->choiceText(0)->mAlignH, 1u) << "choices are centred";
  EXPECT_EQ(p->message()->mAlignH, 0u);
  // mMaxChoice is the last index and not a count: 1 for two choices, -1 for none.
  EXPECT_EQ(p->mMaxChoice, 1);
  EXPECT_EQ(p->cursor()->totalWidth(), 68.0f);
  EXPECT_EQ(p->cursor()->piece(cHudCursor::kLeft)->layer(), kLayer + 2);
  for (cHudWork* part : {static_cast<cHudWork*>(p->message()), static_cast<cHudWork*>(p->choiceText(0)),
                         static_cast<cHudWork*>(p->choiceText(1)), static_cast<cHudWork*>(p->cursor())}) {
    EXPECT_FALSE(part->QelObjParams::mVisible) << "hidden until opened";
    // The parent from getParent and the mParent of QelObjParams are separate links, and both have
    // to name the popup.
    EXPECT_EQ(part->getParent(), p);
    EXPECT_EQ(part->QelObjParams::mParent, p);
  }
  EXPECT_EQ(pos(p->message()).x, menutest::kMessageNode[0]);
  EXPECT_EQ(pos(p->message()).y, menutest::kMessageNode[1]);
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(pos(p->choiceText(j)).x, menutest::kChoiceNodes[j][0]) << j;
    EXPECT_EQ(p->mCursorPos[j].x, menutest::kChoiceNodes[j][0]) << j;
    // The cursor stands on the choice text's own position when the window opens and takes this
    // lowered y after a move, so the two positions differ by one unit.
    EXPECT_EQ(p->mCursorPos[j].y, menutest::kChoiceNodes[j][1] - 1.0f) << "one unit lower than the text";
  }

  // The message type has no choice texts.
  Popup* m = popup(1);
  EXPECT_EQ(m->choiceText(0), nullptr);
  EXPECT_EQ(m->choiceText(1), nullptr);
  EXPECT_EQ(m->mMaxChoice, -1);
}

TEST_F(PopupWindowTest, OpeningAndClosingHoldTheFlagAndShowTheParts) {
  Popup* p = popup(0);
  EXPECT_FALSE(hasFlag("cHudPopupWindow"));
  p->open(0);
  // open switches the action at once; the flag, the visibility and the track are checked after a
  // frame has run.
  EXPECT_TRUE(p->isAction("coOpen"));
  frames(1);
  EXPECT_TRUE(hasFlag("cHudPopupWindow"));
  EXPECT_TRUE(p->QelObjParams::mVisible);
  EXPECT_EQ(p->frame()->trackHash(), hashName("Popup01_In"));
  EXPECT_FALSE(p->message()->QelObjParams::mVisible) << "the parts wait for the opening";
  // With the frame above this makes kPopupInLength - 1 frames, one short of the track.
  frames(menutest::kPopupInLength - 2);
  EXPECT_TRUE(p->isAction("coOpen")) << "the opening track's length";
  ASSERT_TRUE(mEngine->runUntil([&] { return p->isAction("coWait"); }, 30, "open"));
  EXPECT_EQ(p->frame()->trackHash(), hashName("Popup01"));
  EXPECT_TRUE(p->message()->QelObjParams::mVisible);
  EXPECT_TRUE(p->choiceText(1)->QelObjParams::mVisible);
  EXPECT_TRUE(p->cursor()->QelObjParams::mVisible);
  EXPECT_EQ(pos(p->cursor()).x, menutest::kChoiceNodes[0][0]) << "on the choice text itself";
  EXPECT_EQ(pos(p->cursor()).y, menutest::kChoiceNodes[0][1]);

  p->close();
  EXPECT_TRUE(p->isAction("coClose"));
  frames(1);
  EXPECT_FALSE(p->message()->QelObjParams::mVisible);
  EXPECT_FALSE(p->cursor()->QelObjParams::mVisible);
  EXPECT_EQ(p->frame()->trackHash(), hashName("Popup01_Out"));
  EXPECT_TRUE(hasFlag("cHudPopupWindow")) << "until the end of the closing";
  // coWait is the resting action of an open window and of a closed one, so the flag and the
  // visibility below tell them apart.
  ASSERT_TRUE(mEngine->runUntil([&] { return p->isAction("coWait"); }, 30, "closed"));
  EXPECT_FALSE(hasFlag("cHudPopupWindow"));
  EXPECT_FALSE(p->QelObjParams::mVisible);
}

TEST_F(PopupWindowTest, CloseDuringTheOpeningPlaysTheClosingAtOnce) {
  Popup* p = popup(0);
  p->open(0);
  frames(3);
  // Three frames in, the parts haven't been shown yet. close replaces the opening without waiting
  // for its track to finish.
  p->close();
  frames(1);
  EXPECT_TRUE(p->isAction("coClose"));
  EXPECT_EQ(p->frame()->trackHash(), hashName("Popup01_Out"));
  EXPECT_FALSE(p->message()->QelObjParams::mVisible);
  frames(menutest::kPopupOutLength + 1);
  EXPECT_TRUE(p->isAction("coWait"));
  EXPECT_FALSE(hasFlag("cHudPopupWindow"));
}

TEST_F(PopupWindowTest, TheConfirmationMovesBetweenItsChoicesWithoutWrapping) {
  Popup* p = opened(0, 1);
  EXPECT_EQ(pos(p->cursor()).x, menutest::kChoiceNodes[1][0]) << "opened on OK";
  // 99 is no possible answer, so finding it unchanged later shows that moving the cursor leaves
  // result alone.
  int32_t result = 99;
  EXPECT_FALSE(select(p, cHudPopupWindow::kKeyRight, result));
  EXPECT_EQ(p->mChoice, 1);
  EXPECT_EQ(p->count(cHudPopupWindow::kMoveSound), 0) << "no move, no sound";
  EXPECT_FALSE(select(p, cHudPopupWindow::kKeyLeft, result));
  EXPECT_EQ(p->mChoice, 0);
  EXPECT_EQ(p->count(cHudPopupWindow::kMoveSound), 1);
  EXPECT_EQ(pos(p->cursor()).x, menutest::kChoiceNodes[0][0]) << "moved by coWait";
  EXPECT_EQ(pos(p->cursor()).y, menutest::kChoiceNodes[0][1] - 1.0f) << "one unit higher after a move";
  EXPECT_FALSE(select(p, cHudPopupWindow::kKeyLeft, result));
  EXPECT_EQ(p->mChoice, 0);
  EXPECT_EQ(p->count(cHudPopupWindow::kMoveSound), 1);
  EXPECT_EQ(result, 99) << "nothing decided";

  // Decide and cancel on one frame: decide wins.
  keyDown(cHudPopupWindow::kKeyCancel);
  // Cancel is already down when select presses decide, so one frame sees both. The answer is the
  // current choice, 0, and not the -1 of a cancel.
  EXPECT_TRUE(select(p, cHudPopupWindow::kKeyDecide, result));
  keyUp(cHudPopupWindow::kKeyCancel);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(p->count(cHudPopupWindow::kDecideSound), 1);
  EXPECT_EQ(p->count(cHudPopupWindow::kCancelSound), 0);
}

TEST_F(PopupWindowTest, TheMessageTypeAnswersItsChoiceOrCancel) {
  // 7 isn't brought into a range because this type has no choices; the confirmation type would
  // turn it into 1.
  Popup* p = opened(1, 7);
  int32_t result = 0;
  EXPECT_FALSE(select(p, cHudPopupWindow::kKeyLeft, result));
  EXPECT_FALSE(select(p, cHudPopupWindow::kKeyRight, result));
  EXPECT_EQ(p->mChoice, 7) << "no choices to move between";
  EXPECT_TRUE(p->heard.empty());
  EXPECT_FALSE(p->cursor()->QelObjParams::mVisible);
  EXPECT_TRUE(select(p, cHudPopupWindow::kKeyDecide, result));
  EXPECT_EQ(result, 7) << "the value given to open";
  // Answering doesn't close the window: after the decision it still takes a cancel. Closing is
  // left to the owner.
  EXPECT_TRUE(select(p, cHudPopupWindow::kKeyCancel, result));
  EXPECT_EQ(result, -1);
  EXPECT_EQ(p->count(cHudPopupWindow::kCancelSound), 1);
  EXPECT_FALSE(p->updateSelect(nullptr, result)) << "no keys";
}

TEST_F(PopupWindowTest, TypesAndChoicesOutsideTheTableAreBroughtIn) {
  // A type past the table runs as the message type.
  Popup* p = opened(5, 0);
  EXPECT_EQ(p->type(), 1);
  EXPECT_EQ(p->choiceText(0), nullptr);
  // A first choice past the confirmation's choices stands on the last.
  Popup* c = opened(0, 4);
  // The first choice is held between 0 and mMaxChoice: 4 becomes 1, and -3 below becomes 0.
  EXPECT_EQ(c->mChoice, 1);
  EXPECT_EQ(pos(c->cursor()).x, menutest::kChoiceNodes[1][0]);
  c = opened(0, -3);
  EXPECT_EQ(c->mChoice, 0);
}

TEST_F(PopupWindowTest, NextTextClosesChangesTheMessageAndOpensAgain) {
  Popup* p = opened(0, 1);
  // The window was opened on choice 1, so the 0 checked below shows that nextText sets the choice
  // anew.
  p->nextText("SAVED");
  EXPECT_TRUE(p->isAction("coNextText"));
  frames(1);
  EXPECT_EQ(p->frame()->trackHash(), hashName("Popup01_Out"));
  // The closing and the opening track both play before the wait, hence a longer limit than for one
  // track.
  ASSERT_TRUE(mEngine->runUntil([&] { return p->isAction("coWait"); }, 40, "reopened"));
  EXPECT_EQ(text(p->message()), "Saved.");
  EXPECT_EQ(p->mChoice, 0) << "the new choice";
  EXPECT_EQ(pos(p->cursor()).x, menutest::kChoiceNodes[0][0]);
  EXPECT_TRUE(p->message()->QelObjParams::mVisible);
  EXPECT_TRUE(hasFlag("cHudPopupWindow")) << "still open";
}

TEST_F(PopupWindowTest, AWindowDroppedWhileOpenTakesItsFlagBack) {
  Popup* p = popup(0);
  p->open(0);
  frames(2);
  ASSERT_TRUE(hasFlag("cHudPopupWindow"));
  // The kill and the frame take the window out of the scene, and the reset below gives up the
  // fixture's own hold. No close runs, so the flag has to go with the window itself. p is not to
  // be used after the reset.
  p->setKill(true);
  frames(1);
  mPopup.reset();
  EXPECT_FALSE(hasFlag("cHudPopupWindow"));
}

TEST_F(PopupWindowTest, TheSystemPopupIsOneSharedWindowOnLayer18) {
  // Starts at a value other than the 0 expected after the decision, so that check proves the
  // answer was written.
  int32_t result = 5;
  EXPECT_FALSE(closeSystemPopup());
  EXPECT_FALSE(updateSystemPopup(result));
  EXPECT_FALSE(isSystemPopupOpening());

  ASSERT_TRUE(openSystemPopup(0, "SAVE_ASK"));
  // A weak pointer lets the test see the window end without keeping it alive.
  QelTWeakPointer<cHudPopupWindow> first = systemPopup();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->mLayerIndex, 18);
  EXPECT_EQ(first->getParent(), mScene->context().layerTask(18));
  EXPECT_EQ(first->frame()->layer(), 32) << "draw layer 31 + 1";
  EXPECT_TRUE(isSystemPopupOpening());

  // A second one ends the first at once.
  ASSERT_TRUE(openSystemPopup(1, "SAVED"));
  frames(1);
  EXPECT_FALSE(first) << "the first left at the next update";
  ASSERT_TRUE(mEngine->runUntil([] { return !isSystemPopupOpening(); }, 30, "open"));
  EXPECT_TRUE(systemPopup()->isAction("coWait"));

  keyDown(cHudPopupWindow::kKeyDecide);
  frames(1);
  EXPECT_TRUE(updateSystemPopup(result));
  keyUp(cHudPopupWindow::kKeyDecide);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(closeSystemPopup());
  EXPECT_TRUE(isSystemPopupClosing());
  ASSERT_TRUE(mEngine->runUntil([] { return !isSystemPopupClosing(); }, 30, "closed"));
  destroySystemPopup();
  EXPECT_EQ(systemPopup(), nullptr);
  frames(1);
  EXPECT_FALSE(hasFlag("cHudPopupWindow"));
}

// The item message: run by itself on layer 20 under a menu pause.
TEST_F(PopupWindowTest, TheMessageWindowPausesTheGameUntilItIsDismissed) {
  // Makes sure that create has to load the table itself; the frame number compared below shows
  // that no frame passes while it does.
  ASSERT_EQ(cTextRes::find(textTableHash(cHudMessageWindow::kTable)), nullptr) << "only in the data folder";
  const uint32_t before = mEngine->frame();
  cHudMessageWindow* w = cHudMessageWindow::create("ITEM_GET_00");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(mEngine->frame(), before) << "the table is loaded at once";
  EXPECT_EQ(text(w->message()), "Got the key.");
  EXPECT_TRUE(cHudMessageWindow::isOpen());
  EXPECT_EQ(cHudMessageWindow::create("ITEM_GET_00"), nullptr) << "one at a time";
  EXPECT_EQ(w->getParent(), mScene->context().layerTask(20));
  EXPECT_EQ(w->frame()->layer(), 29);

  frames(2);
  EXPECT_TRUE(w->isAction("coOpen"));
  // Layers before and after the window's own are suspended, while 20 must keep running or the
  // window could never take the key that ends the pause.
  for (int layer : {0, 1, 2, 18, 30}) EXPECT_TRUE(mScene->context().layerTask(layer)->isSuspended()) << layer;
  EXPECT_FALSE(mScene->context().layerTask(20)->isSuspended());
  EXPECT_FALSE(mScene->context().layerTask(31)->isSuspended());
  EXPECT_TRUE(mScene->getPauseManager()->mMenuPaused);
  ASSERT_TRUE(mEngine->runUntil([&] { return w->isAction("coWait"); }, 30, "open"));

  frames(5);
  EXPECT_TRUE(w->isAction("coWait")) << "it waits for a key";
  tap(cHudPopupWindow::kKeyCancel);
  frames(1);
  EXPECT_TRUE(w->isAction("coClose"));
  frames(menutest::kPopupOutLength - 2);
  EXPECT_TRUE(w->isAction("coClose"));
  EXPECT_TRUE(cHudMessageWindow::isOpen()) << "open through the closing animation";
  // The window ends by itself, so w may dangle after the closing; from here the test watches the
  // link instead.
  QelTWeakPointer<cHudMessageWindow> link = w;
  ASSERT_TRUE(mEngine->runUntil([&] { return !link; }, 30, "ended"));
  EXPECT_FALSE(cHudMessageWindow::isOpen());
  // The layers are checked one frame after the window has gone, which gives the pause time to
  // lift.
  frames(1);
  EXPECT_FALSE(mScene->context().layerTask(2)->isSuspended()) << "the pause is lifted";
  EXPECT_FALSE(mScene->getPauseManager()->mMenuPaused);
  EXPECT_FALSE(hasFlag("cHudPopupWindow"));
}

// A data folder without the item messages.
class MessageWithoutTable : public PopupWindowTest {
 protected:
  // The constructor runs before SetUp, so the list is already empty when the environment is built.
  // The popup's own table is still added in SetUp.
  MessageWithoutTable() { mDataTables.clear(); }
};

TEST_F(MessageWithoutTable, TheWindowStillOpensClosesAndLiftsItsPause) {
  cHudMessageWindow* w = cHudMessageWindow::create("ITEM_GET_00");
  ASSERT_NE(w, nullptr);
  // An empty string and not "(none)": the message text exists without content, and the window goes
  // through its usual course.
  EXPECT_EQ(text(w->message()), "");
  ASSERT_TRUE(mEngine->runUntil([&] { return w->isAction("coWait"); }, 30, "open"));
  tap(cHudPopupWindow::kKeyDecide);
  // Asks the class rather than w, which may be gone by the time the wait ends.
  ASSERT_TRUE(mEngine->runUntil([] { return !cHudMessageWindow::isOpen(); }, 30, "ended"));
  frames(1);
  EXPECT_FALSE(mScene->context().layerTask(2)->isSuspended());
}

}  // namespace
