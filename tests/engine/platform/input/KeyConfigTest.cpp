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
    QelSInputEng::destroy();
    qelPortSetScriptedKeys(false);
  }
  // One frame in which the slot of the device is newly down.
  void press(int32_t id, int slot) {
    QelInputDevice& d = eng->findDevice(id);
    std::fill(std::begin(d.previous), std::end(d.previous), 0);
    std::fill(std::begin(d.current), std::end(d.current), 0);
    d.current[slot] = 1;
  }
  void clear(int32_t id) {
    QelInputDevice& d = eng->findDevice(id);
    std::fill(std::begin(d.previous), std::end(d.previous), 0);
    std::fill(std::begin(d.current), std::end(d.current), 0);
  }
  QelSInputEng* eng = nullptr;
};

TEST_F(KeyConfig, CalibrationWaitsThenAssignsAndSwapsBoundKeys) {
  cKeyConfigInput k;
  k.start(16);
  for (int i = 0; i < 24; ++i) k.bindings[i] = 100 + i;
  press(16, 7);
  for (int frame = 0; frame < 14; ++frame) EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kWaiting) << frame;
  // Slot 0 gets key 7; binding it again to slot 1 below swaps the two.
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kAssigned);
  EXPECT_EQ(k.bindings[0], 7);
  EXPECT_EQ(k.lastSlot, 0);
  EXPECT_EQ(k.position, 1);
  for (int frame = 0; frame < 14; ++frame) k.waitAssignKey();
  press(16, 7);  // already bound to slot 0
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kAssigned);
  EXPECT_EQ(k.bindings[1], 7);
  EXPECT_EQ(k.bindings[0], 101);  // took slot 1's old binding
}

TEST_F(KeyConfig, NavigationKeysSkipGoBackAndCancel) {
  cKeyConfigInput k;
  k.start(16);
  clear(16);
  k.order[1] = 99;  // an empty entry is stepped over
  for (int frame = 0; frame < 14; ++frame) k.waitAssignKey();
  QelInputDevice& kb = eng->findDevice(kQelKeyboardDevice);
  kb.current[kQelSlotRight] = 1;
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kSkipped);
  EXPECT_EQ(k.position, 2);
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kWaiting);  // still held, not new
  kb.current[kQelSlotRight] = 0;
  kb.current[kQelSlotLeft] = 1;
  k.waitAssignKey();  // Right released this poll; Left newly down
  // The poll above saw Left newly pressed and went back over the empty entry.
  EXPECT_EQ(k.position, 0);
  kb.current[kQelSlotLeft] = 0;
  k.waitAssignKey();
  kb.current[kQelSlotEscape] = 1;
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kCancelled);
  k.position = 24;
  EXPECT_EQ(k.waitAssignKey(), cKeyConfigInput::kFinished);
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
  press(0, kQelSlotUp);  // navigation keys are not assignable
  EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 0);
  press(0, kQelSlotA);
  EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 2);
  EXPECT_EQ(list.bindings[3], kQelSlotA);
  EXPECT_EQ(list.position, 0);  // the caller advances
  for (int frame = 0; frame < 14; ++frame) cKeyConfigInput::stepKeyOrder(list);
  press(0, kQelSlotEscape);
  EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 1);
  list.position = list.count;
  EXPECT_EQ(cKeyConfigInput::stepKeyOrder(list), 1);
}

}  // namespace
