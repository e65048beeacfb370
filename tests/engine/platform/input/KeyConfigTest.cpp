#include <gtest/gtest.h>

#include "engine/core/task/QelFrameState.h"
#include "engine/platform/input/QelSInputEng.h"
#include "engine/platform/input/cKeyConfigInput.h"
#include "port/input/QelPortKeys.h"

namespace {

class KeyConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    qelFrameState().frameStep = 1.0f;
    qelPortSetScriptedKeys(true);
    eng = QelSInputEng::create();
    eng->addDevice(16, "Pad");
  }
  void TearDown() override {
    for (int id = 0; id < kQelKeyboardSlotCount; ++id) qelPortSetScriptedKey(keyboardSlotVirtualKey(id), false);
    QelSInputEng::destroy();
    qelPortSetScriptedKeys(false);
  }
  // One frame in which the slot of the device is newly down.
  void press(int32_t id, int slot) {
    clear(id);
    eng->findDevice(id).current[slot] = 1;
  }
  void clear(int32_t id) {
    QelInputDevice& d = eng->findDevice(id);
    std::fill(std::begin(d.previous), std::end(d.previous), 0);
    std::fill(std::begin(d.current), std::end(d.current), 0);
  }
  // The navigation keys are read from the platform, not the input engine.
  static void navKey(int32_t id, bool down) { qelPortSetScriptedKey(keyboardSlotVirtualKey(id), down); }
  QelSInputEng* eng = nullptr;
};

TEST_F(KeyConfig, TheNavigationTablePollsItsOwnKeysFromThePlatform) {
  cKeyConfigInput empty({});
  empty.pollKeys();
  EXPECT_TRUE(empty.navKeys.empty()) << "polling an empty table adds nothing";

  // A key held before its entry is inserted counts as pressed at the first poll.
  navKey(kQelSlotReturn, true);
  cKeyConfigInput table({kQelSlotReturn, kQelSlotDelete, kQelSlotDelete2});
  table.pollKeys();
  EXPECT_TRUE(table.isPressed(kQelSlotReturn));
  table.pollKeys();
  EXPECT_FALSE(table.isPressed(kQelSlotReturn)) << "held, not new";
  EXPECT_FALSE(table.isPressed(kQelSlotEscape)) << "a key outside the table is never pressed";

  // Ids 33 and 34 both read Delete; the six upper state bits stay.
  table.navKeys[kQelSlotDelete2] = 0xF0;
  navKey(kQelSlotDelete, true);
  table.pollKeys();
  EXPECT_TRUE(table.isPressed(kQelSlotDelete));
  EXPECT_TRUE(table.isPressed(kQelSlotDelete2));
  EXPECT_EQ(table.navKeys[kQelSlotDelete2], 0xF2);
  table.pollKeys();
  EXPECT_EQ(table.navKeys[kQelSlotDelete2], 0xF3);
  navKey(kQelSlotDelete, false);
  table.pollKeys();
  EXPECT_EQ(table.navKeys[kQelSlotDelete2], 0xF1);
}

TEST_F(KeyConfig, CalibrationWaitsThenAssignsAndSwapsWithinItsOrder) {
  cKeyConfigInput k;
  // The calibration's order: the slots asked for are not their positions.
  const int32_t order[24] = {0, 1, 2, 3, 16, 17, 18, 19, -1, -1, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, -1, -1, 14, 15};
  std::copy(std::begin(order), std::end(order), k.order);
  for (int i = 0; i < 24; ++i) k.bindings[i] = 100 + i;
  k.device = 16;
  press(16, 7);
  for (int frame = 0; frame < 14; ++frame) EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kWaiting) << frame;
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kAssigned);
  EXPECT_EQ(k.bindings[0], 7);
  EXPECT_EQ(k.lastSlot, 0);
  EXPECT_EQ(k.position, 1);
  // On to slot 16 (position 4), then raw key 7 again: slot 0 takes 16's old binding.
  k.position = 4;
  for (int frame = 0; frame < 14; ++frame) k.waitAssignKey();
  press(16, 7);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kAssigned);
  EXPECT_EQ(k.bindings[16], 7);
  EXPECT_EQ(k.bindings[0], 116);
  EXPECT_EQ(k.position, 5);
  // From slot 19 the four gaps are stepped over.
  k.position = 7;
  for (int frame = 0; frame < 14; ++frame) k.waitAssignKey();
  press(16, 9);
  k.waitAssignKey();
  EXPECT_EQ(k.position, 12);
}

TEST_F(KeyConfig, RightSkipsLeftGoesBackEscapeStopsOnlyWithoutANewRawKey) {
  cKeyConfigInput k;
  k.start(16);
  clear(16);
  k.order[1] = 99;  // a gap is stepped over
  k.order[23] = 99;
  for (int frame = 0; frame < 14; ++frame) k.waitAssignKey();
  navKey(kQelSlotRight, true);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kSkipped);
  EXPECT_EQ(k.position, 2);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kWaiting) << "still held, not new";
  navKey(kQelSlotRight, false);
  navKey(kQelSlotLeft, true);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kBack);
  EXPECT_EQ(k.position, 0);
  navKey(kQelSlotLeft, false);
  k.waitAssignKey();
  navKey(kQelSlotLeft, true);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kBack);
  EXPECT_EQ(k.position, 0) << "Left on the first slot stays";
  navKey(kQelSlotLeft, false);
  // Right on a slot without binding is refused.
  k.bindings[0] = -1;
  navKey(kQelSlotRight, true);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kNothingToSkip);
  EXPECT_EQ(k.position, 0);
  navKey(kQelSlotRight, false);
  k.waitAssignKey();
  // Escape together with a new raw key: the key is taken, Escape not read.
  navKey(kQelSlotEscape, true);
  press(16, 3);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kAssigned);
  for (int frame = 0; frame < 14; ++frame) k.waitAssignKey();
  navKey(kQelSlotEscape, false);
  clear(16);
  k.waitAssignKey();
  navKey(kQelSlotEscape, true);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kCancelled);
  navKey(kQelSlotEscape, false);
  k.waitAssignKey();
  // Right on the last slot asked for finishes.
  k.position = 22;
  navKey(kQelSlotRight, true);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kSkipped);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kFinished);
}

TEST_F(KeyConfig, AnUnknownDeviceReadsNoKey) {
  cKeyConfigInput k;
  k.start(42);
  eng->findDevice(42).current[3] = 1;  // the shared stand-in record of unknown ids
  EXPECT_EQ(k.findPressedSlot(), -1);
}

TEST_F(KeyConfig, OrderListAssignsSkippingNavigationAndEndsOnEscape) {
  cKeyOrderList list;
  const int32_t source[24] = {3, 30, 5, -1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1};
  cKeyConfigInput::setKeyOrder(list, source);
  EXPECT_EQ(list.count, 22);
  EXPECT_EQ(list.order[1], 5);
  int32_t binds[24];
  for (int i = 0; i < 24; ++i) binds[i] = i + 1;
  cKeyConfigInput::copyBindings(list, binds);
  for (int frame = 0; frame < 14; ++frame) EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 0);
  for (int nav : {kQelSlotReturn, kQelSlotLeft, kQelSlotRight, kQelSlotUp, kQelSlotDown, kQelSlotEnd}) {
    press(0, nav);
    EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 0) << "key " << nav << " is never taken";
  }
  // Key 6 is slot 5's binding: taking it for slot 3 gives slot 5 slot 3's old key.
  press(0, 6);
  EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 2);
  EXPECT_EQ(list.bindings[3], 6);
  EXPECT_EQ(list.bindings[5], 4);
  EXPECT_EQ(list.position, 0);  // the caller advances
  for (int frame = 0; frame < 14; ++frame) cKeyConfigInput::stepKeyOrder(list);
  press(0, kQelSlotEscape);
  EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 1);
  EXPECT_EQ(list.bindings[3], 6) << "Escape changes nothing";
  list.position = list.count;
  EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 1);
}

}  // namespace
