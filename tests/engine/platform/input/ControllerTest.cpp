/*
 * Follows pad input into the slots and axes of the input engine's device record, in two stages.
 * The first feeds hand-made joystick states straight to applyJoyState, with no device involved.
 * The second attaches two scripted pads, sets their buttons and sticks, runs the engine's update
 * and reads the records with ids 16 and 17. Slots 0 to 31 are buttons, and the direction slots for
 * axes and hat follow from 32.
 */
#include <gtest/gtest.h>

#include "engine/platform/app/QelStartConfig.h"
#include "engine/platform/input/QelSDirectInput.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/input/QelPortKeys.h"
#include "port/input/QelPortPad.h"

namespace {

// A zeroed state is not neutral: hat angles are hundredths of a degree clockwise from up, so 0
// would press the up direction.
QelJoyState centred() {
  QelJoyState s{};
  for (uint32_t& p : s.pov) p = kQelPovCentred;
  return s;
}

TEST(PadRecord, AxesAndHatGiveTheDirectionSlots) {
  struct Case {
    const char* what;
    void (*set)(QelJoyState&);
    std::vector<int> slots;
  };
  // The thresholds differ by axis: z counts from 120, rz at its end value of 127, and x and ry
  // once past 64. The near misses pin each limit from below.
  const Case cases[] = {
      {"full left", [](QelJoyState& s) { s.x = -127; }, {32}},
      {"full up", [](QelJoyState& s) { s.y = -127; }, {34}},
      {"hat up-right", [](QelJoyState& s) { s.pov[0] = 4500; }, {44, 45}},
      {"hat up-left", [](QelJoyState& s) { s.pov[0] = 31500; }, {44, 47}},
      {"z at 119", [](QelJoyState& s) { s.z = 119; }, {}},
      {"z at 120", [](QelJoyState& s) { s.z = 120; }, {36}},
      {"z at -120", [](QelJoyState& s) { s.z = -120; }, {37}},
      {"rz short of the end", [](QelJoyState& s) { s.rz = 126; }, {}},
      {"rz at the end", [](QelJoyState& s) { s.rz = -127; }, {42}},
      {"x at 64", [](QelJoyState& s) { s.x = 64; }, {}},
      {"ry past 64", [](QelJoyState& s) { s.ry = 65; }, {41}},
      {"button 31", [](QelJoyState& s) { s.buttons[31] = 0x80; }, {31}},
      {"button low bits only", [](QelJoyState& s) { s.buttons[0] = 0x7F; }, {}},
  };
  // Each case gets a new state and a new record, so no slot can carry over from the case before.
  for (const Case& c : cases) {
    QelJoyState s = centred();
    c.set(s);
    QelInputDevice d;
    applyJoyState(d, s);
    std::vector<int> down;
    for (int i = 0; i < 48; ++i)
      if (d.current[i]) down.push_back(i);
    EXPECT_EQ(down, c.slots) << c.what;
  }
  QelJoyState s = centred();
  s.x = -127;
  s.y = -127;
  s.ry = 127;
  QelInputDevice d;
  applyJoyState(d, s);
  EXPECT_FLOAT_EQ(d.axes[0], -1.0f);
  EXPECT_FLOAT_EQ(d.axes[2], 1.0f);  // y grows upwards
  EXPECT_FLOAT_EQ(d.axes[3], -1.0f);
  // Releasing moves the held slots into previous and clears current, so slot 32 reads as just let
  // go, and the axes return to 0.
  releaseJoyDevice(d);
  EXPECT_EQ(d.previous[32], 1);
  EXPECT_EQ(d.current[32], 0);
  EXPECT_FLOAT_EQ(d.axes[0], 0.0f);
}

// A virtual pad through the platform's controller layer, as a player's pad would be.
class VirtualPads : public ::testing::Test {
 protected:
  // The pads have to be attached before enumerateDevices() for it to find them, and the controller
  // layer is given its engine first, because the records are looked up there.
  void SetUp() override {
    qelStartConfig().setDefaults();
    qelPortSetScriptedKeys(true);
    for (int i = 0; i < 2; ++i) {
      int pad = qelPortAttachScriptedPad();
      ASSERT_GE(pad, 0);
    }
    eng = QelSInputEng::create();
    pads = QelSDirectInput::create();
    pads->setInputEngine(eng);
    ASSERT_TRUE(pads->createDevice());
    pads->enumerateDevices();
  }
  void TearDown() override {
    QelSInputEng::destroy();  // takes the controller layer with it
    EXPECT_EQ(QelSDirectInput::getInstance(), nullptr);
    qelPortDetachAllScriptedPads();
    qelPortSetScriptedKeys(false);
  }
  QelSInputEng* eng = nullptr;
  QelSDirectInput* pads = nullptr;
};

TEST_F(VirtualPads, IdenticalPadsGetConsecutiveIdsAndTheSameName) {
  ASSERT_EQ(pads->deviceCount(), 2u);
  EXPECT_TRUE(eng->hasDevice(16));
  EXPECT_TRUE(eng->hasDevice(17));
  EXPECT_FALSE(eng->findDevice(16).name.toStdString().empty());
  EXPECT_EQ(eng->findDevice(16).name.toStdString(), eng->findDevice(17).name.toStdString());
}

TEST_F(VirtualPads, StickButtonAndPadReachTheRecord) {
  // -32768 is the lowest 16-bit value and arrives as -1.0 on axis 0. The same value on the
  // vertical stick axis gives +1.0 on axis 2, since the record's y is flipped.
  qelPortSetScriptedPadAxis(0, qelpad::kLeftX, -32768);  // fully left
  qelPortSetScriptedPadAxis(0, qelpad::kLeftY, -32768);  // and up
  qelPortSetScriptedPadButton(0, qelpad::kA, true);
  // Two pad directions held together light both hat slots, 44 and 45, like the 4500 angle in the
  // record test.
  qelPortSetScriptedPadButton(0, qelpad::kDpadUp, true);
  qelPortSetScriptedPadButton(0, qelpad::kDpadRight, true);
  eng->update();
  const QelInputDevice& d = eng->findDevice(16);
  EXPECT_TRUE(d.pressed(0));
  EXPECT_TRUE(d.held(32));
  EXPECT_TRUE(d.held(34));
  EXPECT_TRUE(d.held(44));
  EXPECT_TRUE(d.held(45));
  EXPECT_FALSE(d.held(46));
  EXPECT_FLOAT_EQ(d.axes[0], -1.0f);
  EXPECT_FLOAT_EQ(d.axes[2], 1.0f);
  // The second pad is untouched.
  EXPECT_FALSE(eng->findDevice(17).held(0));
}

TEST_F(VirtualPads, PadsKeepUpdatingWhileInactiveOnlyWithFlagBit2) {
  qelPortSetScriptedPadButton(0, qelpad::kB, true);
  eng->active = 0;
  eng->update();
  EXPECT_TRUE(eng->findDevice(16).held(1));
  // The value 1 leaves bit 2 clear. The button is still down on the virtual pad, so the release
  // seen next comes from the flag alone, and previous keeps the 1 that marks it as a change.
  qelStartConfig().flags = 1;
  eng->update();
  EXPECT_FALSE(eng->findDevice(16).held(1));
  EXPECT_EQ(eng->findDevice(16).previous[1], 1);
}

TEST_F(VirtualPads, UnpluggedPadReadsAsReleased) {
  qelPortSetScriptedPadButton(1, qelpad::kX, true);
  eng->update();
  EXPECT_TRUE(eng->findDevice(17).held(2));
  // The button is not let go first, so the update itself has to clear the slot. Pad index 1 is the
  // record with id 17.
  qelPortDetachScriptedPad(1);
  eng->update();
  EXPECT_FALSE(eng->findDevice(17).held(2));
  EXPECT_TRUE(eng->hasDevice(17));  // the record stays
}

}  // namespace
