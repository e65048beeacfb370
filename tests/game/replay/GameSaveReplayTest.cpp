// Saves made as a player makes them, from boot on the demo data, and what
// they leave: the file select read on the screen (its panel's area and play
// time inside the panel, the popups' texts inside their windows), the
// file's own bytes, and Continue. A new game saved from the in-game menu
// before any auto-save stored its slot, and after one; the guest's new game
// the same two ways, the first after a retry; the file select's copy and
// delete; and saves that meet a full disk, which say so and leave the file
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneFileSelect.h"
#include "game/scenes/cSceneGameMenu.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/SaveChecks.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Area A's top-view dungeon, whose door warp saves.
constexpr uint32_t kDungeonArea = 0x1010003;

constexpr const char* kSaving = "Saving...";
constexpr const char* kSaved = "The game was saved.";
constexpr const char* kNotSaved = "The file could not be saved.";
constexpr const char* kQuit = "Quit to the title screen?";
constexpr const char* kStartFile = "Start the game with this file?";
constexpr const char* kRetry = "Retry from the last checkpoint?";

cSceneStage* runningStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

const char* gameMenuPopup() {
  cApplication* app = getCurrentApplication();
  auto* menu = app ? dynamic_cast<cSceneGameMenu*>(app->getSceneManager()->topScene()) : nullptr;
  return menu ? menu->mPopupLabel : "";
}

float slotPlayFrames(const cDataManager& data, int32_t slot) {
  const cSaveBlock summary = data.slotBlock(slot, cDataManager::kSummary);
  float frames = 0.0f;
  if (summary.size >= 8) std::memcpy(&frames, summary.data + 4, sizeof frames);
  return frames;
}

struct Resume {
  uint32_t area = 0;
  float x = 0.0f, y = 0.0f;
};
Resume slotResume(const cDataManager& data, int32_t slot) {
  const cSaveBlock resume = data.slotBlock(slot, cDataManager::kResume);
  Resume r;
  if (resume.size < cGameManager::kResumeSize) return r;
  std::memcpy(&r.area, resume.data + cGameManager::kResArea, 4);
  std::memcpy(&r.x, resume.data + cGameManager::kResPos, 4);
  std::memcpy(&r.y, resume.data + cGameManager::kResPos + 4, 4);
  return r;
}

// What a run of a save log saw and kept: the screens, the file before the
// first save began and after the last, and the image Continue started from.
struct SaveRun {
  SaveScreens screens;
  cDataManager beforeSave, afterRun;
  bool haveBefore = false, haveAfter = false;
  // With failFirst, the first save from the menu meets a full disk.
  bool failFirst = false;
  std::unique_ptr<FullDisk> full;
  std::vector<uint8_t> fileAtFailure;
  bool failureLeftTheFile = false, failed = false;

  void look(uint32_t frame) {
    screens.look(frame);
    const std::string label = gameMenuPopup();
    if (label == "SAVING" && !haveBefore) {
      haveBefore = readSaveFileImage(beforeSave);
      if (failFirst) {
        fileAtFailure = saveFileBytes();
        full = std::make_unique<FullDisk>();
      }
    }
    if (label == "SAVE_FAILED" && full) {
      full.reset();
      failed = true;
      failureLeftTheFile = saveFileBytes() == fileAtFailure;
    }
  }
};

// The popups the player read from the first that says `first` on.
std::vector<std::string> popupsFrom(const SaveRun& run, const char* first) {
  const std::vector<std::string>& all = run.screens.popups;
  return std::vector<std::string>(std::find(all.begin(), all.end(), first), all.end());
}

// The player on the stage Continue started: its area and where he stands.
void expectContinuedAt(uint32_t area, float x, float y) {
  cSceneStage* stage = runningStage();
  ASSERT_NE(stage, nullptr) << "Continue reached no stage";
  EXPECT_TRUE(stage->mRunning);
  EXPECT_EQ(stage->mAreaCode, area);
  cWork* player = getCurrentApplication()->getGameManager()->getPlayer();
  ASSERT_NE(player, nullptr);
  QelVec3 at;
  player->getPosition(at);
  EXPECT_NEAR(at.x, x, 2.0f) << "Continue resumes at the retry point";
  EXPECT_NEAR(at.y, y, 8.0f);
}

// The file select the player came back to shows slot 0 used, with its area
// and the play time the file holds.
void expectFileSelectShowsTheSave(const SaveRun& run, const char* area) {
  ASSERT_TRUE(run.haveAfter) << "no save file";
  ASSERT_FALSE(run.screens.panels.empty()) << "no file select seen";
  const FileSelectPanel& shown = run.screens.panels.back();
  EXPECT_EQ(shown.slot, 0);
  EXPECT_FALSE(shown.empty) << "File 01 reads \"no data\"";
  EXPECT_EQ(shown.area, area);
  EXPECT_EQ(shown.time, makeTimeText(slotPlayFrames(run.afterRun, 0)).c_str());
  EXPECT_GT(slotPlayFrames(run.afterRun, 0), 0.0f) << "the play time was saved";
  EXPECT_TRUE(run.afterRun.isSlotUsed(0));
}

TEST(GameSaveReplay, TheRecordedLogPasses_ANewGameSavedFromTheMenuContinuesFromItsStart) {
  static SaveRun run;
  run = SaveRun();
  run.failFirst = true;
  GameReplaySetup setup;
  setup.name = "save-menu-new-game";
  setup.talksRead = kFirstStageTalks;
  setup.watch = [](uint32_t frame) { run.look(frame); };
  setup.finished = [](QelTestEngine&) {
    run.full.reset();
    run.haveAfter = readSaveFileImage(run.afterRun);
    EXPECT_TRUE(run.failed) << "the first save met the full disk";
    EXPECT_TRUE(run.failureLeftTheFile) << "the failed save changed the file";
    EXPECT_EQ(popupsFrom(run, kSaving),
              (std::vector<std::string>{kSaving, kNotSaved, kSaving, kSaved, kQuit, kStartFile}));
    expectFileSelectShowsTheSave(run, "Area A");
    const Resume r = slotResume(run.afterRun, 0);
    EXPECT_EQ(r.area, cGameManager::kFirstArea);
    EXPECT_EQ(r.x, qeldemo::kFirstStartX);
    EXPECT_EQ(r.y, qeldemo::kFirstStartY);
    // The system part the events set and the slot, nothing else.
    ASSERT_TRUE(run.haveBefore);
    EXPECT_EQ(imageDifferences(run.beforeSave, run.afterRun),
              (std::vector<std::string>{"system flags", "slot 0 resume", "slot 0 flags", "slot 0 maps", "slot 0 summary"}));
    expectContinuedAt(cGameManager::kFirstArea, qeldemo::kFirstStartX, qeldemo::kFirstStartY);
  };
  checkGameReplay("save-menu-new-game.replay", setup);
}

// An auto-save stored the slot first, at the dungeon's door: the menu's
// save keeps that retry point and writes the play time alone.
TEST(GameSaveReplay, TheRecordedLogPasses_AMenuSaveAfterAnAutoSaveContinuesAtItsRetryPoint) {
  static SaveRun run;
  run = SaveRun();
  GameReplaySetup setup;
  setup.name = "save-menu-after-auto-save";
  setup.talksRead = kFirstStageTalks;
  setup.watch = [](uint32_t frame) { run.look(frame); };
  setup.finished = [](QelTestEngine&) {
    run.haveAfter = readSaveFileImage(run.afterRun);
    EXPECT_EQ(popupsFrom(run, kSaving), (std::vector<std::string>{kSaving, kSaved, kQuit, kStartFile}));
    expectFileSelectShowsTheSave(run, "Area A");
    const Resume r = slotResume(run.afterRun, 0);
    EXPECT_EQ(r.area, kDungeonArea);
    ASSERT_TRUE(run.haveBefore) << "the auto-save wrote no file";
    EXPECT_EQ(slotResume(run.beforeSave, 0).x, r.x) << "the auto-save's retry point stays";
    std::vector<std::string> changed = imageDifferences(run.beforeSave, run.afterRun);
    std::erase(changed, "system flags");
    EXPECT_EQ(changed, (std::vector<std::string>{"slot 0 summary"})) << "the play time alone";
    expectContinuedAt(kDungeonArea, r.x, r.y);
  };
  checkGameReplay("save-menu-after-auto-save.replay", setup);
}

// Whether the guest's information stood beside her on every stage frame.
struct GuestWatch {
  void look() {
    cApplication* app = getCurrentApplication();
    cGameManager* game = app ? app->getGameManager() : nullptr;
    if (!game || !runningStage() || game->playerKind() / 3 != 2) return;
    ++stageFrames;
    if (!game->getGuestInfo()) ++framesWithout;
  }
  uint32_t stageFrames = 0, framesWithout = 0;
};

void expectGuestContinued() {
  cGameManager* game = getCurrentApplication()->getGameManager();
  EXPECT_EQ(game->playerKind() / 3, 2) << "the guest's file continues as the guest";
  EXPECT_NE(game->getGuestInfo(), nullptr);
}

// Her new game from the extras' guest mode, retried from the menu before
// anything was stored, then saved from the menu.
TEST(GameSaveReplay, TheRecordedLogPasses_TheGuestsNewGameRetriedAndSavedFromTheMenuContinuesFromItsStart) {
  static SaveRun run;
  static GuestWatch guest;
  run = SaveRun();
  guest = GuestWatch();
  GameReplaySetup setup;
  setup.name = "save-guest-new-game";
  setup.watch = [](uint32_t frame) {
    run.look(frame);
    guest.look();
  };
  setup.finished = [](QelTestEngine&) {
    run.haveAfter = readSaveFileImage(run.afterRun);
    EXPECT_EQ(popupsFrom(run, kRetry), (std::vector<std::string>{kRetry, kSaving, kSaved, kQuit, kStartFile}));
    EXPECT_GT(guest.stageFrames, 0u);
    EXPECT_EQ(guest.framesWithout, 0u) << "the retry dropped the guest's information";
    expectFileSelectShowsTheSave(run, "Area A");
    const Resume r = slotResume(run.afterRun, 0);
    EXPECT_EQ(r.area, cGameManager::kFirstArea);
    EXPECT_EQ(r.x, qeldemo::kFirstStartX);
    ASSERT_TRUE(run.haveBefore);
    std::vector<std::string> changed = imageDifferences(run.beforeSave, run.afterRun);
    std::erase(changed, "system flags");
    EXPECT_EQ(changed, (std::vector<std::string>{"slot 0 resume", "slot 0 flags", "slot 0 maps", "slot 0 summary"}));
    expectContinuedAt(cGameManager::kFirstArea, r.x, r.y);
    expectGuestContinued();
  };
  checkGameReplay("save-guest-new-game.replay", setup);
}

// Her new game through the dungeon's door, whose warp saves, then saved
// from the menu.
TEST(GameSaveReplay, TheRecordedLogPasses_TheGuestsMenuSaveAfterAnAutoSaveContinuesAtItsRetryPoint) {
  static SaveRun run;
  run = SaveRun();
  GameReplaySetup setup;
  setup.name = "save-guest-after-auto-save";
  setup.watch = [](uint32_t frame) { run.look(frame); };
  setup.finished = [](QelTestEngine&) {
    run.haveAfter = readSaveFileImage(run.afterRun);
    EXPECT_EQ(popupsFrom(run, kSaving), (std::vector<std::string>{kSaving, kSaved, kQuit, kStartFile}));
    expectFileSelectShowsTheSave(run, "Area A");
    const Resume r = slotResume(run.afterRun, 0);
    EXPECT_EQ(r.area, kDungeonArea);
    ASSERT_TRUE(run.haveBefore);
    EXPECT_EQ(slotResume(run.beforeSave, 0).x, r.x) << "the auto-save's retry point stays";
    std::vector<std::string> changed = imageDifferences(run.beforeSave, run.afterRun);
    std::erase(changed, "system flags");
    EXPECT_EQ(changed, (std::vector<std::string>{"slot 0 summary"}));
    expectContinuedAt(kDungeonArea, r.x, r.y);
    expectGuestContinued();
  };
  checkGameReplay("save-guest-after-auto-save.replay", setup);
}

const char* fileSelectPopup() {
  cApplication* app = getCurrentApplication();
  auto* select = app ? dynamic_cast<cSceneFileSelect*>(app->getSceneManager()->topScene()) : nullptr;
  return select ? select->mPopupLabel.c_str() : "";
}

// On a save whose first file is used, the file select copies it onto the
// second and deletes the first; then deleting the second meets a full disk,
// which the screen tells and the file and the screen outlast.
TEST(GameSaveReplay, TheRecordedLogPasses_CopyAndDeleteShowWhatTheFileHoldsAndAFailedDeleteKeepsTheFile) {
  struct Run {
    SaveScreens screens;
    cDataManager beforeCopy, afterRun;
    bool haveBefore = false;
    int deletes = 0;
    std::string lastLabel;
    std::unique_ptr<FullDisk> full;
    std::vector<uint8_t> fileAtFailure;
    bool failureLeftTheFile = false;
  };
  static Run run;
  run = Run();
  GameReplaySetup setup;
  setup.name = "save-copy-delete";
  setup.started = [](QelTestEngine&) {
    cDataManager data;
    buildFirstAreaSlot(data, 300.0f);
    qelsave::setSetting(data, cDataManager::kSetLanguage, 1);
    ASSERT_TRUE(writeBackupSave(data));
  };
  setup.watch = [](uint32_t frame) {
    run.screens.look(frame);
    const std::string label = fileSelectPopup();
    if (label != run.lastLabel && label == "SAVE_COPYING") run.haveBefore = readSaveFileImage(run.beforeCopy);
    if (label != run.lastLabel && label == "SAVE_DELETING" && ++run.deletes == 2) {
      run.fileAtFailure = saveFileBytes();
      run.full = std::make_unique<FullDisk>();
    }
    if (label == "SAVE_FAILED" && run.full) {
      run.full.reset();
      run.failureLeftTheFile = saveFileBytes() == run.fileAtFailure;
    }
    run.lastLabel = label;
  };
  setup.finished = [](QelTestEngine&) {
    run.full.reset();
    ASSERT_TRUE(run.haveBefore);
    ASSERT_TRUE(readSaveFileImage(run.afterRun));
    const std::vector<std::string>& p = run.screens.popups;
    EXPECT_EQ(std::vector<std::string>(std::find(p.begin(), p.end(), "Copying..."), p.end()),
              (std::vector<std::string>{"Copying...", "The file was copied.", "Delete this file?",
                                        "It cannot be brought back.\nAre you sure?", "Deleting...",
                                        "The file was deleted.", "Delete this file?",
                                        "It cannot be brought back.\nAre you sure?", "Deleting...", kNotSaved}));
    EXPECT_TRUE(run.failureLeftTheFile) << "the failed delete changed the file";
    // The file holds the copy in the second slot and nothing in the first.
    EXPECT_EQ(run.afterRun.slotBytes(1), run.beforeCopy.slotBytes(0));
    EXPECT_FALSE(run.afterRun.isSlotUsed(0));
    for (const std::string& block : imageDifferences(run.beforeCopy, run.afterRun))
      EXPECT_TRUE(block.rfind("slot 0 ", 0) == 0 || block.rfind("slot 1 ", 0) == 0) << block << " changed";
    // The screen showed the copy as the file holds it, the deleted slot
    // empty, and the copy still there after the delete that failed: each
    // slot as the cursor came to it and again after each popup.
    std::vector<std::string> shown;
    for (const FileSelectPanel& panel : run.screens.panels)
      shown.push_back(std::to_string(panel.slot) + (panel.empty ? " empty" : " " + panel.area + " " + panel.time));
    const std::string used = " Area A " + std::string(makeTimeText(slotPlayFrames(run.afterRun, 1)).c_str());
    EXPECT_EQ(shown, (std::vector<std::string>{"0" + used, "0" + used, "1 empty", "1" + used, "0" + used, "0" + used,
                                               "0 empty", "0 empty", "1" + used, "1" + used}));
  };
  checkGameReplay("save-copy-delete.replay", setup);
}

}  // namespace
