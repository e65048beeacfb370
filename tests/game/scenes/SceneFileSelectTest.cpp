// The file select on the demo data as a player drives it: where it opens,
// the cursor, starting a new game or continuing, copying and deleting with
// their questions and saves, the guest's games, and a save that fails.
#include <cstring>
#include <filesystem>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/scenes/cSceneFileSelect.h"
#include "game/scenes/cSceneGame.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tests/game/support/DemoDataOnce.h"

namespace {

using FS = cSceneFileSelect;

// Each test plays the scene with key taps and stepped frames over a save image rebuilt in SetUp(),
// then checks the scene's fields, the image and the scene stack. Slot contents and the last slot
// have to be in the image before open(), because the scene picks its starting slot while it opens.
// The popup helpers wait for the popup they name, so a chain of questions can be answered in
// order.
class SceneFileSelect : public FrontEndTest {
 protected:
  // Set in the constructor so that it is in place before FrontEndTest::SetUp() runs.
  SceneFileSelect() { mWriteData = &writeDemoDataOnce; }
  void SetUp() override {
    FrontEndTest::SetUp();
    data = mApp->getDataManager();
    // The image is rebuilt before loadSystemData(), which takes the settings from it.
    qelsave::buildDefaultImage(*data);
    // The boot's step: the keys of the image's settings.
    mApp->getGameManager()->loadSystemData(*data, -1);
  }

  // The slot holds a save of the pilot byte.
  void useSlot(int32_t slot, uint8_t pilotByte = 0) {
    // The pilot byte goes into two places, the slot's contents and the player kind in its resume
    // block, so that a continued game finds the same pilot. The resume area is fixed at 0x1000002,
    // the value the continue test expects back.
    qelsave::SlotContents c;
    c.pilotCode = pilotByte;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(qelsave::setUsedSlot(*data, slot, c));
    const cSaveBlock resume = data->slotBlock(slot, cDataManager::kResume);
    resume.data[cGameManager::kRecPlayerKind] = pilotByte;
    const uint32_t area = 0x1000002;
    std::memcpy(resume.data + cGameManager::kResArea, &area, 4);
  }
  void setLastSlot(int32_t slot) {
    // The slot number is the first four bytes of the block and signed, so a test can store -5 as
    // well as a real slot.
    std::memcpy(data->systemBlock(cDataManager::kSystemReserved).data, &slot, 4);
  }
  int32_t lastSlot() const {
    int32_t v;
    std::memcpy(&v, data->systemBlock(cDataManager::kSystemReserved).data, 4);
    return v;
  }
  // The file select over an empty stack, faded in and waiting for keys.
  FS* open(uint8_t pilot = 0) {
    cSceneFileSelectParams::SPtr p(new cSceneFileSelectParams);
    p->mPilot = pilot;
    mMgr->pushScene("cSceneFileSelect", p.get(), true, false);
    auto* scene = dynamic_cast<FS*>(mMgr->topScene());
    EXPECT_NE(scene, nullptr);
    mScene = scene;
    EXPECT_TRUE(mEngine->runUntil([&] { return scene->mStep == FS::kStepSelect; }, 300, "the screen is in"));
    frames(1);
    return scene;
  }
  // Waits for the popup of the label to stand, then answers it.
  void answer(FS* scene, const char* label, bool yes) {
    // The label is checked as well as the waiting state, so that a key meant for SAVE_COPY_2
    // cannot land on the SAVE_COPY popup of the step before.
    ASSERT_TRUE(mEngine->runUntil(
        [&] { return scene->mPopupLabel == label && scene->mPopup && scene->mPopup->isAction("coWait"); }, 200,
        label));
    // Yes is choice 1 and no is choice 0. The cursor is moved from wherever it starts, so the
    // helper does not depend on which answer a question preselects.
    const int32_t target = yes ? 1 : 0;
    while (scene->mPopup->mChoice < target) key(kKeyMultiRight);
    while (scene->mPopup->mChoice > target) key(kKeyMultiLeft);
    key(kKeyDecide);
  }
  // Waits for a message popup of the label and dismisses it.
  void dismiss(FS* scene, const char* label) {
    ASSERT_TRUE(mEngine->runUntil(
        [&] { return scene->mPopupLabel == label && scene->mPopup && scene->mPopup->isAction("coWait"); }, 300,
        label));
    key(kKeyDecide);
    ASSERT_TRUE(mEngine->runUntil([&] { return !scene->mPopup; }, 100, "the popup closes"));
  }
  bool used(int32_t slot) const { return FS::isSlotUsed(slot); }
  // A press, then a frame with the key up, so the next press counts again.
  void key(int32_t logical) {
    tap(logical);
    frames(1);
  }
  // Steps until the game scene is on the stack (it pushes the stage over
  // itself at once); its record.
  const cSceneManager::Record* runToGame() {
    // The whole stack is searched because the stage soon lies above the game scene. The result
    // points into the manager's records, so read it before the stack changes again; it is null
    // when the game did not start within the limit.
    const cSceneManager::Record* found = nullptr;
    mEngine->runUntil(
        [&] {
          for (const cSceneManager::Record& r : mMgr->records())
            if (r.type == cSceneGame::staticDTI()) found = &r;
          return found != nullptr;
        },
        200, "the game starts");
    return found;
  }

  cDataManager* data = nullptr;
};

TEST_F(SceneFileSelect, ItOpensOnTheLastSlotPlayedOnlyWhenThatSlotIsUsed) {
  struct Case {
    int32_t last;
    bool used;
    int32_t slot, row, firstSlot;
  };
  // A page holds nine slots, so slot 13 is on the page starting at 9, in row 13 - 9 = 4. The same
  // slot left empty, and the numbers 18 and -5 outside 0 to 17, fall back to slot 0 on the first
  // page.
  const Case cases[] = {{13, true, 13, 4, 9}, {13, false, 0, 0, 0}, {18, true, 0, 0, 0}, {-5, true, 0, 0, 0}};
  for (const Case& c : cases) {
    // Without a fresh image, slot 13 from the first case would still be used in the second, which
    // needs it empty.
    qelsave::buildDefaultImage(*data);
    if (c.used && c.last >= 0 && c.last < 18) useSlot(c.last);
    // A slot below 0 passes a "below 18" test; the screen must not take it.
    if (c.last < 0) useSlot(0);
    setLastSlot(c.last);
    FS* scene = open();
    EXPECT_EQ(scene->mSlot, c.slot) << "last " << c.last;
    EXPECT_EQ(scene->mRow, c.row) << "last " << c.last;
    EXPECT_EQ(static_cast<int32_t>(scene->mHud->mFirstSlot), c.firstSlot) << "last " << c.last;
    mMgr->popScenes(4);
    frames(2);
  }
}

TEST_F(SceneFileSelect, TheCursorWrapsOverElevenRowsAndSidewaysOnlyBetweenTheButtons) {
  FS* scene = open();
  struct Step {
    int32_t key;
    int32_t row;
  };
  // Rows 0 to 8 are slots, 9 and 10 the two buttons. Up from 0 wraps to 10 and down from 10 to 0.
  // Right on row 0 and left on row 8 change nothing.
  const Step steps[] = {{kKeyMultiUp, 10},    {kKeyMultiDown, 0},  {kKeyMultiRight, 0}, {kKeyMultiUp, 10},
                        {kKeyMultiLeft, 9},   {kKeyMultiRight, 10}, {kKeyMultiUp, 9},    {kKeyMultiUp, 8},
                        {kKeyMultiLeft, 8}};
  for (const Step& s : steps) {
    key(s.key);
    frames(1);
    EXPECT_EQ(scene->mRow, s.row) << "key " << s.key;
  }
  // The slot is the page's first slot plus the row: 0 + 8 = 8 here, and 9 + 8 = 17 after the page
  // turn, which keeps the row.
  EXPECT_EQ(scene->mSlot, 8);
  key(kKeyBtnL);
  frames(1);
  EXPECT_EQ(scene->mHud->mFirstSlot, 0u) << "no page before the first";
  key(kKeyBtnR);
  frames(1);
  EXPECT_EQ(scene->mHud->mFirstSlot, 9u);
  EXPECT_EQ(scene->mSlot, 17);
  key(kKeyBtnR);
  frames(1);
  EXPECT_EQ(scene->mHud->mFirstSlot, 9u) << "no page after the last";
}

TEST_F(SceneFileSelect, AnEmptySlotStartsANewGameAndAUsedOneContinuesIt) {
  useSlot(1, 3);
  setLastSlot(0);
  struct Case {
    int32_t down;
    bool newGame;
    int32_t pilotByte;
  };
  // The order matters. The first case leaves 2 as the last slot, but that slot is still empty in
  // the image, so the second opens on row 0 again and one step down reaches slot 1. The other way
  // round, the used slot 1 would be the last slot played, and two steps down from it would end on
  // slot 3.
  const Case cases[] = {{2, true, 0}, {1, false, 3}};
  for (const Case& c : cases) {
    FS* scene = open();
    for (int i = 0; i < c.down; ++i) key(kKeyMultiDown);
    key(kKeyDecide);
    answer(scene, "SAVE_START_FILE", true);
    const cSceneManager::Record* record = runToGame();
    ASSERT_NE(record, nullptr) << "down " << c.down;
    auto* params = dynamic_cast<cSceneGameParams*>(record->params.get());
    // A continued game comes without parameters, so a failed cast and a cleared mNewGame both
    // count as not new.
    EXPECT_EQ(params != nullptr && params->mNewGame, c.newGame);
    cGameManager* game = mApp->getGameManager();
    EXPECT_EQ(game->mSlot, static_cast<uint32_t>(c.down));
    EXPECT_EQ(game->playerKind(), c.pilotByte);
    EXPECT_EQ(game->mSlotSummary[0] & 0xff, 1u) << "the slot saves as used";
    EXPECT_EQ(lastSlot(), c.down);
    if (!c.newGame) EXPECT_EQ(game->getAreaCode(), 0x1000002u) << "the resume area";
    mMgr->popScenes(8);
    frames(2);
  }
}

TEST_F(SceneFileSelect, ANoToTheStartStaysOnTheList) {
  FS* scene = open();
  key(kKeyDecide);
  answer(scene, "SAVE_START_FILE", false);
  frames(20);
  EXPECT_EQ(topName(), "cSceneFileSelect");
  EXPECT_EQ(scene->mDecision, FS::kNone);
  key(kKeyCancel);
  ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->records().empty(); }, 100, "the screen leaves"));
}

TEST_F(SceneFileSelect, CopyingASlotOntoItselfAsksAndRewritesIt) {
  useSlot(0, 3);
  FS* scene = open();
  key(kKeyMultiUp);
  key(kKeyMultiUp);
  ASSERT_EQ(scene->mRow, 9);
  key(kKeyDecide);
  frames(2);
  // Choosing the source begins on row 0, so one step down is the empty slot 1.
  key(kKeyMultiDown);
  EXPECT_EQ(scene->mRow, 1);
  key(kKeyDecide);
  frames(2);
  EXPECT_EQ(scene->mHud->mCopySource, -1) << "an empty slot is refused as the source";
  key(kKeyMultiUp);
  key(kKeyDecide);
  frames(2);
  EXPECT_EQ(scene->mHud->mCopySource, 0);
  // The cursor has not moved since slot 0 became the source, so this press makes the same slot the
  // target.
  key(kKeyDecide);
  answer(scene, "SAVE_COPY", true);
  answer(scene, "SAVE_COPY_2", true);
  ASSERT_TRUE(mEngine->runUntil([&] { return scene->mPopupLabel == "SAVE_COPYING"; }, 100, "copying"));
  // The write is quick; the message stays 60 frames all the same.
  uint32_t shown = 0;
  // The comma expression counts each poll that finds the message unchanged and still yields false,
  // so shown tells how long SAVE_COPYING stood.
  ASSERT_TRUE(mEngine->runUntil([&] { return scene->mPopupLabel == "SAVE_COPYED" || (++shown, false); }, 200,
                                "copied"));
  EXPECT_GE(shown, 60u);
  EXPECT_LE(shown, 80u);
  dismiss(scene, "SAVE_COPYED");
  EXPECT_EQ(scene->mLastSaveStatus, 0u);
  EXPECT_TRUE(used(0));
  EXPECT_EQ(data->slotBlock(0, cDataManager::kResume).data[cGameManager::kRecPlayerKind], 3);
  EXPECT_FALSE(used(1));
  EXPECT_EQ(scene->mHud->mCopySource, -1) << "the mark goes with the copy";
  EXPECT_FALSE(fileBytes().empty()) << "the file was written";
}

TEST_F(SceneFileSelect, DeletingAsksTwiceAndAFailedSaveSaysSoAndLeavesTheSlotAsTheFileHasIt) {
  // One slot for each round: slot 0 is really deleted, slot 1 must survive the failed save.
  useSlot(0);
  useSlot(1);
  for (bool failing : {false, true}) {
    FS* scene = open();
    if (failing) {
      // A file where the save folder should be: the save cannot be written.
      const std::filesystem::path folder = std::filesystem::path(cTaskBackup::filePath()).parent_path();
      std::filesystem::remove_all(folder);
      qelsave::writeFile(folder.string(), {1, 2, 3});
    }
    const int32_t slot = failing ? 1 : 0;
    key(kKeyMultiUp);
    key(kKeyDecide);
    frames(2);
    for (int i = 0; i < slot; ++i) key(kKeyMultiDown);
    key(kKeyDecide);
    answer(scene, "SAVE_DELETE", true);
    answer(scene, "SAVE_DELETE_2", true);
    const std::string result = failing ? "SAVE_FAILED" : "SAVE_DELETED";
    int shown = 0;
    // Counted by hand because the number of frames is checked below; the limit of 400 ends the
    // loop if the result never comes.
    while (scene->mPopupLabel != result && shown < 400) {
      frames(1);
      ++shown;
    }
    EXPECT_GE(shown, 60) << "the saving message stays 60 frames however quick the write";
    dismiss(scene, result.c_str());
    EXPECT_EQ(used(slot), failing) << "a deletion the file did not receive is undone";
    EXPECT_EQ(data->mModified, failing ? 1 : 0) << "a failed save leaves the image to be saved again";
    EXPECT_EQ(scene->mHud->mCursorKind, cHudFileSelect::kSelect);
    mMgr->popScenes(4);
    frames(2);
  }
}

TEST_F(SceneFileSelect, AGuestGameOnAUsedSlotAsksToOverwriteItEvenAfterANo) {
  useSlot(0);
  FS* scene = open(FS::kGuestPilot);
  EXPECT_EQ(scene->mGuestMode, 1);
  key(kKeyDecide);
  // In guest mode a no to the start question on a used slot leads on to the overwrite questions,
  // which use the same labels as a copy.
  answer(scene, "SAVE_START_FILE", false);
  answer(scene, "SAVE_COPY", true);
  answer(scene, "SAVE_COPY_2", true);
  dismiss(scene, "SAVE_DELETED");
  const cSceneManager::Record* record = runToGame();
  ASSERT_NE(record, nullptr);
  auto* params = dynamic_cast<cSceneGameParams*>(record->params.get());
  ASSERT_NE(params, nullptr);
  EXPECT_TRUE(params->mNewGame);
  cGameManager* game = mApp->getGameManager();
  // Integer division groups the kinds by three, so 6, 7 and 8 all give 2.
  EXPECT_EQ(game->playerKind() / 3, 2) << "the guest's set (its stage may have chosen the form)";
  EXPECT_EQ(game->pilotSet(), 2);
  const cPlSkarleInformation* guest = game->getGuestInfo();
  ASSERT_NE(guest, nullptr);
  EXPECT_EQ(guest->mDashCharges, 3) << "a new guest game starts with full charges";
  for (float g : guest->mWeaponGauge) EXPECT_EQ(g, 100.0f) << "and full gauges";
  EXPECT_EQ(game->mGameRecord[cPlSkarleInformation::kRecSp], 100);
  // The old save is deleted and the new game has not been saved yet, so the slot is empty.
  EXPECT_FALSE(used(0));
}

TEST_F(SceneFileSelect, AGuestSaveChosenInNormalModeIsContinuedLikeAnyOther) {
  // Kind 7 belongs to the guest's set, as 7 / 3 = 2, yet the screen is opened for pilot 0.
  useSlot(0, 7);
  FS* scene = open();
  key(kKeyDecide);
  answer(scene, "SAVE_START_FILE", true);
  const cSceneManager::Record* record = runToGame();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->params.get(), nullptr) << "no parameters: the game resumes";
  EXPECT_EQ(mApp->getGameManager()->playerKind(), 7);
  EXPECT_TRUE(used(0));
}

}  // namespace
