/*
 * Plays a recorded input log and prints one line of game state to standard output for chosen
 * frames, to be read by a person. Environment variables pick the log, the frames and the starting
 * save, and the only thing asserted here is that the log parses. The test parses the log, then
 * hands the replay two callbacks: the first hangs the printing task under the application's root
 * task, the second takes it off again.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "engine/platform/resource/QelRes.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cWorkGroup.h"
#include "game/flow/cSceneManager.h"
#include "game/actor/cHitWork.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include <filesystem>
#include "game/flow/cDataManager.h"
#include "game/flow/cTaskBackup.h"
#include "tools/savefile/QelSaveFileTool.h"
namespace {
struct Tr : QelTask {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      ++f;
      // Two ways to be printed: with every at 20 and from at 500, frames 480, 500, 501 and 502
      // print, while 499 does not.
      if (f % every == 0 || f >= from) dump();
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  void dump() {
    if (f < from && f % every) return;
    cApplication* app = getCurrentApplication();
    cSceneManager* sm = app ? app->getSceneManager() : nullptr;
    cSceneStage* st = sm ? cSceneStage::dtiCast(sm->topScene()) : nullptr;
    cGameManager* g = getGameManager();
    // Each later part is added to this same line only if its object exists, so a missing field
    // means a missing object. Area 0 is also what prints when no stage is the top scene.
    std::printf("F%d st=%d area=%x", f, st != nullptr, st ? st->mAreaCode : 0);
    if (g) {
      std::printf(" kind=%d", g->playerKind());
      if (cHitWork* p = cHitWork::dtiCast(g->getPlayer()))
        std::printf(" p=(%.1f,%.1f) hp=%d", p->mObjController.mPosition.x, p->mObjController.mPosition.y, p->getHp());
      EvCmdSeq::cDemo* d = g->getDemo();
      if (d) {
        std::printf(" talk=%d", d->isTalkRunning());
        if (cEventStateControl* s = d->getEventStates())
          if (cEventBossState* b = s->bossState()) {
            std::printf(" bs=%d fl=%x", b->mStep, b->mRecord.mFlags);
            // Position, hit points and track are printed for this boss class only; another boss
            // leaves just the step and flags.
            if (cBsWork01* w = cBsWork01::dtiCast(b->mBoss.get())) {
              std::printf(" boss=(%.0f,%.0f) bhp=%d/%d act=%08x hf=%x", w->mObjController.mPosition.x, w->mObjController.mPosition.y, w->getHp(), w->getHpMax(), w->mActionHash, w->mHitFlags);
              // For t and end, -1 means that the sequence has no player.
              if (QelObjSeq* q = w->mSeq.get()) std::printf(" trk=%08x t=%.1f end=%d run=%d", q->trackHash(), q->player() ? q->player()->mTime : -1.0f, q->player() ? int(q->player()->mEnded) : -1, int(q->isRunning()));
            }
          }
      }
    }
    if (g) { int n = 0; if (cWorkGroup* ps = g->getWorkGroup(cWorkGroup::kPlayerShots)) ps->forEach([&](QelWorkBase*) { ++n; }); std::printf(" shots=%d", n); }
    if (QelSResPool* pool = QelSResPool::getInstance()) std::printf(" pool bs01=%d bs02=%d t03=%d", pool->findHash(hashName("Bs01_01.osb")) != nullptr, pool->findHash(hashName("Bs01_02.osb")) != nullptr, pool->findHash(hashName("Emh03_01.osb")) != nullptr); if (QelSResPool* pool = QelSResPool::getInstance()) std::printf(" dorran=%d battle=%d", pool->findHash(hashName("Pl_Dorran_01.osb")) != nullptr, pool->findHash(hashName("Battle.osb")) != nullptr);
    std::printf("\n");
  }
  // The huge default for from keeps frame-by-frame printing off until a start frame is given.
  int f = 0, every = 20, from = 1 << 30;
};
TEST(TraceTmp, Run) {
  const char* path = std::getenv("QEL_TRACE_LOG");
  // Without a log named, an ordinary test run skips this.
  if (!path) GTEST_SKIP();
  std::ifstream in(path);
  std::stringstream ss; ss << in.rdbuf();
  QelReplayLog log; std::string err;
  ASSERT_TRUE(parseGameReplay(log, ss.str(), &err)) << err;
  // Static, so that both callbacks can reach it without capturing anything.
  static QelTSharedPointer<Tr> tr;
  GameReplaySetup setup;
  setup.name = "trace";
  // Only the first character counts: "1" and "10" both turn this on, "0" does not.
  if (const char* tl = std::getenv("QEL_TRACE_TALKS")) if (*tl == '1') setup.talksRead = kFirstStageTalks;
  setup.started = [](QelTestEngine&) {
    // The folder is made first, since writing a file does not by itself create its parent
    // directories.
    if (std::getenv("QEL_TRACE_SAVE")) { cDataManager data; qelsave::buildDemoImage(data); std::filesystem::create_directories(std::filesystem::path(cTaskBackup::filePath()).parent_path()); qelsave::writeFile(cTaskBackup::filePath(), qelsave::encodeSaveFile(data)); }
    tr = new Tr;
    if (const char* e = std::getenv("QEL_TRACE_EVERY")) tr->every = std::atoi(e);
    if (const char* e = std::getenv("QEL_TRACE_FROM")) tr->from = std::atoi(e);
    QelSApplication::getInstance()->rootTask()->addChild(tr.get());
  };
  setup.finished = [](QelTestEngine&) { tr->detach(); tr.reset(); };
  playGameReplay(log, setup);
}
}
