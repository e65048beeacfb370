/*
 * Boots the game in a test engine, plays a parsed replay log against it and hands back the
 * checkpoints that run produced. checkGameReplay resolves a log under tests/replays and passes
 * playGameReplay as the callback that runs it, while readGameReplay and parseGameReplay only fill
 * a log. The game's key names work through one process-wide resolver, which has to be installed
 * before a log is parsed or played. The remaining helpers build save files for a run to start
 * from, hang watch tasks beside the game, and read or nudge its live state between frames.
 */
#include "tests/game/replay/GameReplay.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/cHudFileSelect.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/scenes/cSceneStage.h"
#include "game/scenes/cSceneSub.h"
#include "game/setup/cGameHooks.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/support/QelTestEngine.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The game's key names are understood for as long as one of these lives.
int sKeyNameUsers = 0;
// Counted because users nest: checkGameReplay holds one while playGameReplay makes another. The
// count goes 1, 2, then back to 1 when the inner one ends, so the resolver stays installed until
// the outer one ends too. The count is a plain int, so all users belong on one thread.
struct GameKeyNames {
  GameKeyNames() {
    if (sKeyNameUsers++ == 0) qelSetReplayKeyResolver(&gameReplayKey);
  }
  ~GameKeyNames() {
    if (--sKeyNameUsers == 0) qelSetReplayKeyResolver(nullptr);
  }
  // A copy would lower the count in its destructor without having raised it, removing the resolver
  // while another user still needs it.
  GameKeyNames(const GameKeyNames&) = delete;
  GameKeyNames& operator=(const GameKeyNames&) = delete;
};

// Marks the talks read while a stage scene runs.
struct TalksRead : QelTask {
  explicit TalksRead(std::vector<int32_t> flags) : flags(std::move(flags)) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      if (cGameManager* game = getGameManager(); game && cSceneSub::dtiCast(::getCurrentScene()))
        for (int32_t flag : flags) game->setGameFlag(flag, true);
      // The loop has no end, so this yield is what hands the frame back to the other tasks.
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  std::vector<int32_t> flags;
};

}  // namespace

int gameReplayKey(const std::string& name) {
  // The position of the name in kLogicalKeyNames is also the index into the configuration's mCount
  // and mCodes.
  for (int32_t key = 0; key < kLogicalKeyCount; ++key) {
    if (name != kLogicalKeyNames[key]) continue;
    const cApplication* app = getCurrentApplication();
    if (!app) return 0;
    const cKeyConfig& keyboard = app->mKeyConfig.mKeyboard;
    // Only the first code bound to a key is used; further bindings are ignored.
    if (keyboard.mCount[key] == 0 || keyboard.mCodes[key][0] == 0) return 0;
    return keyboardSlotVirtualKey(keyboard.mCodes[key][0]);
  }
  return -1;
}

std::vector<QelReplayLog::Checkpoint> playGameReplay(const QelReplayLog& log, const GameReplaySetup& setup) {
  // Declared before the engine, so it is destroyed after it and the names last through shutdown.
  GameKeyNames names;
  QelTestEngineSetup engineSetup;
  engineSetup.name = setup.name;
  engineSetup.writeData = setup.writeData ? setup.writeData : &writeDemoDataOnce;
  engineSetup.installHooks = &installGameHooks;
  // The state hash never reads a pixel, nor what the scene would draw.
  engineSetup.pixels = setup.pixels;
  // Without pixels this stays false, even though sceneOnSkippedFrames defaults to true.
  engineSetup.drawScene = setup.pixels && setup.sceneOnSkippedFrames;
  engineSetup.displayModes = setup.displayModes;
  // Nor does it hear the mix.
  engineSetup.listen = false;
  QelTestEngine engine(engineSetup);
  // Pads are attached before the start, and each must get the index the log knows it by: a log
  // with two pads needs 0, then 1.
  for (int i = 0; i < log.padCount(); ++i) EXPECT_EQ(engine.attachPad(), i);
  // gtest's ASSERT macros return without a value, which a function returning a vector cannot do,
  // hence EXPECT here.
  EXPECT_TRUE(engine.start());
  EXPECT_NE(getCurrentApplication(), nullptr) << "the game did not boot";
  if (setup.started) setup.started(engine);
  QelTSharedPointer<TalksRead> talks;
  if (!setup.talksRead.empty()) {
    talks = new TalksRead(setup.talksRead);
    QelSApplication::getInstance()->rootTask()->addChild(talks.get());
  }
  std::string error;
  std::vector<QelReplayLog::Checkpoint> played = qelPlayReplay(engine, log, &error, setup.watch, setup.stopOnceParted);
  EXPECT_EQ(error, "");
  if (setup.finished) setup.finished(engine);
  if (talks) talks->detach();
  return played;
}

bool writeBackupSave(const cDataManager& data) {
  std::error_code ec;
  // The error code is not looked at: an existing folder is no error, and a folder that could not
  // be made shows up as the write below returning false.
  std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path(), ec);
  return qelsave::writeFile(cTaskBackup::filePath(), qelsave::encodeSaveFile(data));
}

void buildFirstAreaSlot(cDataManager& data, float resumeX, const std::vector<int32_t>& extraFlags) {
  qelsave::buildDefaultImage(data);
  qelsave::SlotContents used;
  used.playFrames = 60.0f * 60;
  // Saved bit 683 is game flag 685, the first two flags past 682 not being saved.
  used.flags = {248, cSceneStage::kFlagTakenOff - cGameManager::kUnsavedFlagCount};
  // These go in without the shift applied to the take-off flag, because below 683 a flag's number
  // and its saved bit are the same.
  used.flags.insert(used.flags.end(), extraFlags.begin(), extraFlags.end());
  ASSERT_TRUE(qelsave::setUsedSlot(data, 0, used));
  const uint32_t area = 0x1000002u;
  const float pos[3] = {resumeX, qeldemo::kFirstStartY, 0.0f};
  // One block of 20 bytes: the area at 0, four bytes not filled in here, and the position at 8. It
  // relies on the resume position lying 8 bytes after kResArea.
  qelsave::Bytes bytes(4 + 4 + sizeof pos);
  std::memcpy(bytes.data(), &area, 4);
  std::memcpy(bytes.data() + 8, pos, sizeof pos);
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kResArea, bytes));
}

void writeDemoSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  ASSERT_TRUE(writeBackupSave(data));
}

bool writeDemoDataWithGroupAtStart(const std::string& folder, std::string* error) {
  // The demo data has to be written first, since the changed sets go into its DataHash folder.
  if (!writeDemoDataOnce(folder, error)) return false;
  const std::string root = (std::filesystem::path(folder) / "DataHash").string();
  return qeldemo::writeTopStageSets(qeldatatool::folderContext(root), qeldemo::topStageSetsWithGroupAtStart(), error);
}

bool ReplayWatch::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    look();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void attachReplayWatch(QelTaskNode* task) { QelSApplication::getInstance()->rootTask()->addChild(task); }

ReplayStriker::ReplayStriker() { setType(kWorkKindPlayerShot); }

ReplayStriker& attachedStriker(QelTSharedPointer<ReplayStriker>& striker) {
  // Only a null pointer makes a striker; one already held is returned as it is, not attached
  // again.
  if (!striker) {
    striker = new ReplayStriker;
    striker->attachToLayer(7, nullptr);
  }
  return *striker;
}

bool ReplayStriker::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Idles to stay alive on its layer; the hits come from strike, called from outside.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void ReplayStriker::strike(cHitWork* target, uint32_t type, float power, bool guard) {
  record.mAttackType = type;
  record.mPower = power;
  // The hit parameters keep this pointer after the call, so the record is a member rather than a
  // local. Each strike overwrites the last one.
  mHitParams->mAttackData = &record;
  mHitParams->mAttackDataCount = 1;
  QelHitRect own{0, 0, 8, 8, 0}, other{0, 0, 8, 8, 0};
  QelHitContact c;
  // The contact is seen from the target: its own side is the target, the other side the striker.
  // Both rectangles are equal, so they overlap fully, and they live only for this call.
  c.mOwn.mParams = target->mHitParams.get();
  c.mOwn.mRect = &own;
  c.mOther.mParams = mHitParams.get();
  c.mOther.mRect = &other;
  if (guard) {
    target->isGuardEffective(c);
  } else {
    cHitResultData r;
    target->receiveHit(c, 1, r);
  }
}

cEventBossState* bossEventState() {
  cGameManager* game = getGameManager();
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  return demo && demo->getEventStates() ? demo->getEventStates()->bossState() : nullptr;
}

cEventBossState* endBossStartDemoSteps() {
  using cDemo = EvCmdSeq::cDemo;
  cGameManager* game = getGameManager();
  cDemo* demo = game ? game->getDemo() : nullptr;
  cEventBossState* state = bossEventState();
  // A state that is not null implies a demo that is not null, so the flag lines below need no
  // check of their own.
  if (state == nullptr) return nullptr;
  // Flags are only ever added, so calling this every frame is harmless, and at other steps nothing
  // changes.
  if (state->mStep == cEventBossState::kStartDemo) demo->mDemoFlags |= cDemo::kFlagBossAppearStep;
  if (state->mStep == cEventBossState::kStartDemoEnd) demo->mDemoFlags |= cDemo::kFlagBossStartEnd;
  return state;
}

std::vector<std::string> failedLoadLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    // The first text must begin the line, while the second may stand anywhere in it.
    const bool failed = line.rfind("Cannot load ", 0) == 0 || line.find("could not be loaded") != std::string::npos;
    // Lines A, B, A give A, B: a repeat keeps its first place.
    if (failed && std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  return lines;
}

std::string gameReplayPath(const std::string& logName) { return QEL_SOURCE_DIR "/tests/replays/" + logName; }

void checkGameReplay(const std::string& logName, const GameReplaySetup& setup) {
  // The callback receives a log already parsed, so the names made inside playGameReplay would come
  // too late for the parsing.
  GameKeyNames names;
  qelCheckReplayLog(gameReplayPath(logName),
                    [&](const QelReplayLog& log) { return playGameReplay(log, setup); });
}

bool parseGameReplay(QelReplayLog& log, const std::string& text, std::string* error) {
  GameKeyNames names;
  return log.parse(text, error);
}

bool readGameReplay(const std::string& logName, QelReplayLog& log, std::string* error) {
  std::ifstream in(gameReplayPath(logName));
  if (!in) {
    if (error) *error = "cannot read " + gameReplayPath(logName);
    return false;
  }
  std::stringstream text;
  // An empty file leaves an empty text, and the parser decides what that means.
  text << in.rdbuf();
  return parseGameReplay(log, text.str(), error);
}

std::string topSceneName() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  cScene* top = scenes ? scenes->topScene() : nullptr;
  return top ? top->getDTI()->getName() : "";
}

std::optional<bool> fileSelectShowsClear() {
  cHudFileSelect* select = topSceneName() == "cSceneFileSelect" ? liveOnLayers<cHudFileSelect>() : nullptr;
  const cHudFileSelect::cHudFileSelectData* data = select ? select->data() : nullptr;
  if (data == nullptr) return std::nullopt;
  bool clear = false;
  // Empty title entries are skipped, and one match is enough. With no titles at all the answer is
  // false, not none.
  for (const auto& t : data->titles()) clear |= t && t->trackHash() == hashName("Info_Clear");
  return clear;
}
