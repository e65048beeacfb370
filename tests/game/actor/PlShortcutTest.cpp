/*
 * Checks how cPlShortcut turns logical keys into shortcut and axis answers, and how it reads
 * shortcut entries out of the game record. Key tests press real keyboard keys, run a frame so that
 * the input is picked up, then query through a work. The answers also depend on the work's key
 * mode and the scene's input lock, which act at once, without a frame.
 */
#include <cstdint>

#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cPlShortcut.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

// A plain TEST without the fixture, so no engine has created a game manager; the first assertion
// guards that condition. The null work must be accepted as well.
TEST(PlShortcut, WithoutAGameManagerTheTablesReadZeroAndNoWorkHasKeys) {
  ASSERT_EQ(getGameManager(), nullptr);
  EXPECT_EQ(cPlShortcut::getShortcutEntry(0), 0);
  EXPECT_EQ(cPlShortcut::getVehicleShortcutEntry(1), 0);
  EXPECT_FALSE(cPlShortcut::isShortcutKeyTrigger(nullptr, 0));
  EXPECT_FALSE(cPlShortcut::isShortcutKeyHold(nullptr, 1));
  EXPECT_EQ(cPlShortcut::getShortcutAxis(nullptr), 0.0f);
}

// A scene with a plain work on layer 5; logical keys are pressed through the
// keyboard keys of the default configuration.
class PlShortcutKeys : public GameTest {
 protected:
  // Set in the constructor because it runs before SetUp, where the base class prepares the engine.
  PlShortcutKeys() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    work = place(new cWork, 5);
    frames(1);
  }
  // Goes from the logical key through its first configured keyboard slot to a virtual key. The key
  // stays down until it is released here, and queries see a change only after the next frame.
  void hold(int32_t logical, bool down) {
    const int vk = keyboardSlotVirtualKey(mApp->mKeyConfig.mKeyboard.mCodes[logical][0]);
    if (down) mEngine->keyDown(vk);
    else mEngine->keyUp(vk);
  }
  cWork* work = nullptr;
};

TEST_F(PlShortcutKeys, ShortcutsTriggerOnThePressFrameAndHoldAfter) {
  struct Case {
    int32_t which, key;
  };
  for (const Case c : {Case{0, kKeyShortCut1}, Case{1, kKeyShortCut2}}) {
    hold(c.key, true);
    frames(1);
    EXPECT_TRUE(cPlShortcut::isShortcutKeyTrigger(work, c.which)) << "shortcut " << c.which << ", press frame";
    EXPECT_TRUE(cPlShortcut::isShortcutKeyHold(work, c.which)) << c.which;
    // With two shortcuts, 1 - which is the other one: 0 gives 1 and 1 gives 0.
    EXPECT_FALSE(cPlShortcut::isShortcutKeyHold(work, 1 - c.which)) << "the other shortcut, " << c.which;
    frames(1);
    EXPECT_FALSE(cPlShortcut::isShortcutKeyTrigger(work, c.which)) << "shortcut " << c.which << ", held on";
    EXPECT_TRUE(cPlShortcut::isShortcutKeyHold(work, c.which)) << c.which;
    // The key is still physically down during both lock checks, so false can only come from the
    // lock. Each lock is lifted before the next step to test them one at a time.
    work->mKeyMode = cWork::kKeyLocked;
    EXPECT_FALSE(cPlShortcut::isShortcutKeyHold(work, c.which)) << "the work's keys are locked, " << c.which;
    work->mKeyMode = cWork::kKeyFree;
    mScene->context().mInputLock = true;
    EXPECT_FALSE(cPlShortcut::isShortcutKeyHold(work, c.which)) << "the scene's input is locked, " << c.which;
    mScene->context().mInputLock = false;
    // The release also matters to the next row, which expects this shortcut not to be held.
    hold(c.key, false);
    frames(1);
    EXPECT_FALSE(cPlShortcut::isShortcutKeyHold(work, c.which)) << c.which;
  }
}

TEST_F(PlShortcutKeys, OnlyTwoShortcutsExist) {
  // The third key is pressed too, so index 2 is refused for its value and not for want of a
  // pressed key.
  for (int32_t key : {kKeyShortCut1, kKeyShortCut2, kKeyShortCut3}) hold(key, true);
  frames(1);
  for (int32_t which : {-1, 2, 3}) {
    EXPECT_FALSE(cPlShortcut::isShortcutKeyTrigger(work, which)) << which;
    EXPECT_FALSE(cPlShortcut::isShortcutKeyHold(work, which)) << which;
  }
}

TEST_F(PlShortcutKeys, TheAxisIsUpOverDownOverNothing) {
  struct Case {
    bool up, down;
    float axis;
  };
  // Every row sets both keys, so nothing is left over from the row before. With both down the axis
  // is 1 and not the sum 0.
  for (const Case c : {Case{true, true, 1.0f}, Case{true, false, 1.0f}, Case{false, true, -1.0f},
                       Case{false, false, 0.0f}}) {
    hold(kKeyMultiUp, c.up);
    hold(kKeyMultiDown, c.down);
    frames(1);
    EXPECT_EQ(cPlShortcut::getShortcutAxis(work), c.axis) << "up " << c.up << " down " << c.down;
  }
  // Down alone would give -1, so the 0 below comes from the lock.
  hold(kKeyMultiDown, true);
  frames(1);
  work->mKeyMode = cWork::kKeyLocked;
  EXPECT_EQ(cPlShortcut::getShortcutAxis(work), 0.0f) << "locked keys give no axis";
}

TEST_F(PlShortcutKeys, EntriesComeFromTheTwoTablesOfTheGameRecord) {
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  // Each byte tells its own place: bytes 56 to 67 hold 0xa0 to 0xab. Reading 0xa6 for vehicle slot
  // 0 therefore means byte 62, six after the first table's start.
  for (uint32_t i = 0; i < 12; ++i) game->mGameRecord[56 + i] = static_cast<uint8_t>(0xa0 + i);
  EXPECT_EQ(cPlShortcut::getShortcutEntry(0), 0xa0);
  EXPECT_EQ(cPlShortcut::getShortcutEntry(1), 0xa1);
  EXPECT_EQ(cPlShortcut::getVehicleShortcutEntry(0), 0xa6);
  EXPECT_EQ(cPlShortcut::getVehicleShortcutEntry(1), 0xa7);
  // Slots from outside the record read nothing.
  EXPECT_EQ(cPlShortcut::getShortcutEntry(-1), 0);
  EXPECT_EQ(cPlShortcut::getVehicleShortcutEntry(18), 0);
  // 56 + INT32_MAX does not fit in 32 signed bits, so a range check made on such a sum could be
  // fooled.
  EXPECT_EQ(cPlShortcut::getShortcutEntry(INT32_MAX), 0);
}

}  // namespace
