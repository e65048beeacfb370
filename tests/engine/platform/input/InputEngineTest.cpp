/*
 * Checks how the input engine turns key states and queued events into per-frame records. Keys are
 * scripted, so a test sets them, calls update() once for each simulated frame and then asks the
 * keyboard record what is pressed, held or repeating. The active and suspended fields change what
 * an update does, and the event lists are a separate path that is pushed to and taken without an
 * update. The last test checks the message-to-slot table, which needs no engine.
 */
#include <gtest/gtest.h>

#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/input/QelPortKeys.h"

namespace {

class InputEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    qelStartConfig().setDefaults();
    qelPortSetScriptedKeys(true);
    eng = QelSInputEng::create();
  }
  void TearDown() override {
    QelSInputEng::destroy();
    qelPortSetScriptedKeys(false);
  }
  // Looked up on each call, so no test holds a reference across an update.
  QelInputDevice& kb() { return eng->findDevice(kQelKeyboardDevice); }
  QelSInputEng* eng = nullptr;
};

TEST_F(InputEngine, HeldPressedAndRepeatFollowTheDelays) {
  qelPortSetScriptedKey(qelvk::kA, true);
  eng->update();
  EXPECT_TRUE(kb().pressed(kQelSlotA));
  EXPECT_TRUE(kb().repeating(kQelSlotA));
  // Repeats 16 frames after the press, then every 4 frames.
  std::vector<int> repeatFrames;
  // The press above is frame 0 and counts as a repeat as well. Running to frame 28 covers the
  // first delay of 16 and three intervals of 4.
  for (int frame = 1; frame <= 28; ++frame) {
    eng->update();
    EXPECT_TRUE(kb().held(kQelSlotA));
    EXPECT_FALSE(kb().pressed(kQelSlotA));
    if (kb().repeating(kQelSlotA)) repeatFrames.push_back(frame);
  }
  EXPECT_EQ(repeatFrames, (std::vector<int>{16, 20, 24, 28}));
  qelPortSetScriptedKey(qelvk::kA, false);
  eng->update();
  EXPECT_FALSE(kb().held(kQelSlotA));
}

TEST_F(InputEngine, AKeyTappedAndLetGoWithinOneFrameIsExactlyOnePress) {
  // Down and up both come before the update, so the key is already up when the frame looks; its
  // state at that moment alone would miss the tap.
  qelPortSetScriptedKey(qelvk::kSpace, true);
  qelPortSetScriptedKey(qelvk::kSpace, false);
  eng->update();
  EXPECT_TRUE(kb().pressed(kQelSlotSpace)) << "the tap reaches the next frame";
  int framesHeld = 0;
  for (int frame = 0; frame < 5; ++frame) {
    eng->update();
    framesHeld += kb().held(kQelSlotSpace);
  }
  EXPECT_EQ(framesHeld, 0) << "a tap is one frame's press, never a held key";
  // Two taps between the same two frames are still one press: the frame
  // cannot tell them apart.
  for (int i = 0; i < 2; ++i) {
    qelPortSetScriptedKey(qelvk::kSpace, true);
    qelPortSetScriptedKey(qelvk::kSpace, false);
  }
  eng->update();
  EXPECT_TRUE(kb().pressed(kQelSlotSpace));
  eng->update();
  EXPECT_FALSE(kb().held(kQelSlotSpace));
  // A tap while the window is inactive is not kept for later.
  eng->active = 0;
  qelPortSetScriptedKey(qelvk::kSpace, true);
  qelPortSetScriptedKey(qelvk::kSpace, false);
  // This update runs between the tap and the reactivation, so a tap held back would show up as a
  // press in the next one.
  eng->update();
  eng->active = 1;
  eng->update();
  EXPECT_FALSE(kb().held(kQelSlotSpace));
}

TEST_F(InputEngine, SlotTableAndDeleteMirror) {
  // The sums pick the end of a run: kA + 25 is Z, kF1 + 11 is F12 and k0 + 9 is the 9 key. A gap
  // or shift inside a run would show there.
  const struct { int vk, slot; } cases[] = {
      {qelvk::kA + 25, 26}, {qelvk::kReturn, 27}, {qelvk::kUp, 30}, {qelvk::kF1 + 11, 48},
      {qelvk::k0 + 9, 58}, {qelvk::kNumpad0, 59}, {qelvk::kSpace, 69}, {qelvk::kMButton, 71},
      {qelvk::kRShift, 76}, {qelvk::kLMenu, 79}, {qelvk::kHome, 82},
  };
  for (const auto& c : cases) {
    qelPortSetScriptedKey(c.vk, true);
    eng->update();
    EXPECT_TRUE(kb().held(c.slot)) << "slot " << c.slot;
    // The key is let go and a frame is run, so the next case starts with no key held.
    qelPortSetScriptedKey(c.vk, false);
    eng->update();
  }
  qelPortSetScriptedKey(qelvk::kDelete, true);
  eng->update();
  EXPECT_TRUE(kb().held(kQelSlotDelete));
  EXPECT_TRUE(kb().held(kQelSlotDelete2));
}

// The key stays down throughout. The first inactive update clears current but leaves previous at
// 1, which is the release; the second lets that edge pass. On reactivation the key goes from 0 to
// 1 again and therefore reads as a new press.
TEST_F(InputEngine, DeactivationReleasesAndReactivationPressesAgain) {
  qelPortSetScriptedKey(qelvk::kSpace, true);
  eng->update();
  eng->update();
  eng->active = 0;
  eng->update();
  EXPECT_EQ(kb().previous[kQelSlotSpace], 1);
  EXPECT_FALSE(kb().held(kQelSlotSpace));
  EXPECT_FALSE(kb().pressed(kQelSlotSpace));
  eng->update();
  EXPECT_FALSE(kb().held(kQelSlotSpace));
  eng->active = 1;
  eng->update();
  EXPECT_TRUE(kb().pressed(kQelSlotSpace));
}

// Suspended is stronger than inactive: an inactive update still releases held keys, while a
// suspended one leaves the record as it was.
TEST_F(InputEngine, SuspendedUpdateDoesNothing) {
  eng->suspended = 1;
  qelPortSetScriptedKey(qelvk::kA, true);
  eng->update();
  EXPECT_FALSE(kb().held(kQelSlotA));
}

TEST_F(InputEngine, AbsentDeviceReadsAsTheZeroDefault) {
  // The lookup returns a reference even for an unknown id, so the result cannot tell an absent
  // device from an idle one; hasDevice() can.
  QelInputDevice& missing = eng->findDevice(42);
  EXPECT_FALSE(eng->hasDevice(42));
  EXPECT_EQ(missing.id, 0);
  EXPECT_FALSE(missing.held(1));
  eng->addDevice(16, "Pad");
  EXPECT_EQ(eng->findDevice(16).name.toStdString(), "Pad");
  EXPECT_EQ(eng->findDevice(kQelKeyboardDevice).name.toStdString(), "Keyboard");
}

TEST_F(InputEngine, EventListsAreTakenOnceInOrder) {
  QelWindowEvent w;
  w.kind = kQelEvLeftDown;
  eng->pushWindowEvent(w);
  w.kind = kQelEvLeftUp;
  eng->pushWindowEvent(w);
  eng->pushKeyEvent(QelKeyEvent{0, 5, 3});
  eng->pushTextEvent(QelTextEvent{kQelTextEntered, "x", 0, 0});
  std::vector<QelWindowEvent> win;
  std::vector<QelTextEvent> text;
  std::vector<QelKeyEvent> keys;
  eng->takeEvents(win, text, keys);
  ASSERT_EQ(win.size(), 2u);
  EXPECT_EQ(win[0].kind, kQelEvLeftDown);
  EXPECT_EQ(win[1].kind, kQelEvLeftUp);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].modifiers, 3);
  ASSERT_EQ(text.size(), 1u);
  // The vectors still hold the first batch here. They come back empty, so taking replaces their
  // contents and does not append, and the engine's own lists were emptied by the first call.
  eng->takeEvents(win, text, keys);
  EXPECT_TRUE(win.empty() && text.empty() && keys.empty());
}

// Slot 0 means that the message has no slot, which is possible because the letters start at 1.
// Left shift is such a case here, although the polled table above does give the right shift a
// slot, 76.
TEST(MessageKeys, TableMapsMessagesToSlots) {
  EXPECT_EQ(messageKeySlot(qelvk::kLButton), 70);
  EXPECT_EQ(messageKeySlot(qelvk::kRButton), 72);
  EXPECT_EQ(messageKeySlot(qelvk::kDelete), 33);
  EXPECT_EQ(messageKeySlot(qelvk::kA), 1);
  EXPECT_EQ(messageKeySlot(qelvk::kF11), 47);
  EXPECT_EQ(messageKeySlot(qelvk::kLShift), 0);
  EXPECT_EQ(messageKeySlot(0x91), 0);
}

}  // namespace
