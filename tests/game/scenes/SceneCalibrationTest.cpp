// The controller calibration on the demo data, driven by a scripted pad and
// the keyboard's Escape, Right and Left: buttons taken slot by slot, the end
// of the order, and what stopping early keeps or writes.
#include <filesystem>

#include "engine/platform/input/QelInputTypes.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyAssignment.h"
#include "game/menus/cHudCalibration.h"
#include "game/scenes/cSceneCalibration.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tests/game/support/DemoDataOnce.h"

namespace {

using SC = cSceneCalibration;

class SceneCalibration : public FrontEndTest {
 protected:
  SceneCalibration() {
    mWriteData = &writeDemoDataOnce;
    mPad = true;
  }
  void SetUp() override {
    FrontEndTest::SetUp();
    data = mApp->getDataManager();
    qelsave::buildDefaultImage(*data);
    mApp->getGameManager()->loadSystemData(*data, -1);
    std::filesystem::remove(cTaskBackup::filePath());
  }
  SC* open(bool calibrated) {
    qelsave::setSetting(*data, cDataManager::kSetCalibrated, calibrated ? 1 : 0);
    mMgr->pushScene("cSceneCalibration", nullptr, true, false);
    auto* scene = dynamic_cast<SC*>(mMgr->topScene());
    EXPECT_NE(scene, nullptr);
    EXPECT_TRUE(mEngine->runUntil([&] { return scene->mStep == SC::kStepCalibrate; }, 120, "reads keys"));
    frames(15);
    return scene;
  }
  void button(int code) {
    mEngine->padButton(0, code, true);
    frames(1);
    mEngine->padButton(0, code, false);
    frames(15);
  }
  void rawKey(int32_t id) {
    tapRaw(keyboardSlotVirtualKey(id));
    frames(1);
  }
  bool leaves() { return mEngine->runUntil([&] { return mMgr->records().empty(); }, 200, "the screen leaves"); }
  int32_t padCode(int32_t slot) const { return readKeyCodeColumns(*data).pad[slot]; }

  cDataManager* data = nullptr;
};

TEST_F(SceneCalibration, ButtonsAreTakenInOrderSwappedAwayFromOtherSlotsAndStoredAtTheEnd) {
  SC* scene = open(true);
  EXPECT_EQ(scene->mShownSlot, 0);
  EXPECT_EQ(scene->mHud->indicator(), 0u);
  // Up takes raw 3, held by slot 7 (Y): slot 7 gets Up's old code.
  const int32_t oldUp = padCode(0);
  button(3);
  EXPECT_EQ(scene->mShownSlot, 1);
  rawKey(kQelSlotLeft);
  EXPECT_EQ(scene->mShownSlot, 0);
  rawKey(kQelSlotLeft);
  EXPECT_EQ(scene->mShownSlot, 0) << "Left on the first slot stays";
  // Right through the rest of the order, gaps stepped over, to the end.
  int steps = 0;
  while (scene->mShownSlot != -1 && steps < 30) {
    rawKey(kQelSlotRight);
    ++steps;
  }
  EXPECT_EQ(steps, 18) << "Right on the last slot finishes";
  ASSERT_TRUE(leaves());
  EXPECT_EQ(padCode(0), 3);
  EXPECT_EQ(padCode(7), oldUp);
  EXPECT_TRUE(std::filesystem::exists(cTaskBackup::filePath()));
}

TEST_F(SceneCalibration, EscapeKeepsWhatWasTakenOnlyBeforeTheFirstCalibration) {
  for (bool calibrated : {true, false}) {
    SCOPED_TRACE(calibrated ? "calibrated before" : "first calibration");
    qelsave::buildDefaultImage(*data);
    std::filesystem::remove(cTaskBackup::filePath());
    open(calibrated);
    button(3);
    rawKey(kQelSlotEscape);
    ASSERT_TRUE(leaves());
    EXPECT_EQ(imageSetting(cDataManager::kSetCalibrated), 1);
    EXPECT_EQ(padCode(0), calibrated ? kDefaultPadCodes[0] : 3);
    EXPECT_EQ(padCode(1), kDefaultPadCodes[1]) << "a slot not asked for keeps its binding";
    EXPECT_EQ(std::filesystem::exists(cTaskBackup::filePath()), !calibrated);
  }
}

}  // namespace
