/*
 * Turns notices into area F's top-view scenes: the events in startEvent's rows each start a
 * coroutine that drops one item, and a notice about boss kBossId starts its start or end demo,
 * while one startOwnBossDemo doesn't take goes on to cTaskEvent. main only idles, so the work is
 * done in those coroutines. What may happen again is decided by shared state: a drop looks at a
 * game flag and at the weak pointer to its last item, and the end demo's talk at game flag 148.
 */
#include "game/event_scripts/cEvF_Top.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/gimmicks/cGmkHitCellVariants.h"
#include "game/gimmicks/cItmWork00.h"

QEL_DEFINE_DTI(cEvF_Top, cTaskEvent)

namespace {
constexpr cEvSkipEntry kSkipTable[] = {{52, 52}, {53, 53}};
constexpr uint32_t kBGMSub = 0x8000, kBossBGM = 0xc65c2206, kAreaBGM = 0x7ba45dea;
constexpr uint32_t kTalkSound = 0x3552de90, kGroup = 0x8001;
}  // namespace

// The scene's layer keeps the gimmick; without one it goes at once.
cEvF_Top::cEvF_Top(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {
  mIceFloor = QelTSharedPointer<cGmkHitCellIceFloor>(cGmkHitCellIceFloor::create()).get();
}

cEvF_Top::~cEvF_Top() {
  for (auto& item : mItems) item.reset();
  mIceFloor.reset();
}

uint32_t cEvF_Top::getEventNameHash() { return hashName("Area F Top"); }

bool cEvF_Top::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEvF_Top::onSkipRequest() { skipRunningEvent(*this, kSkipTable); }

cItmWork00* cEvF_Top::droppedItemOf(int32_t which) const {
  // The test guards the index: mItems has two entries, so 2 or -1 answers null without touching
  // the array.
  return which == 0 || which == 1 ? cItmWork00::dtiCast(mItems[which].get()) : nullptr;
}

bool cEvF_Top::canDrop(int32_t which) const {
  // This only reads the flag. While it is unset, an item that has gone from the map can be dropped
  // again; for event 156 that means flag 334 and mItems[0].
  return !checkGameFlag(kDrops[which].doneFlag) && !mItems[which].get();
}

void cEvF_Top::dropOne(int32_t which) {
  if (!canDrop(which)) return;
  const cDrop& d = kDrops[which];
  // Keeping the result is what lets canDrop() refuse a second item while this one exists.
  mItems[which] = dropItem(QelVec3(d.x, d.y, 0.0f), d.type, d.kind);
}

int32_t cEvF_Top::startEvent(int32_t, int32_t number) {
  // A guard that fails ends the coroutine at once; the event still counts
  // as started.
  static constexpr cEvStartRow<cEvF_Top> kRows[] = {{156, &cEvF_Top::coDemoGnrtDungeon3, kEventPriority},
                                                   {157, &cEvF_Top::coDemoGnrtAbsComet, kEventPriority}};
  return startRowEvent(*this, kRows, number);
}

bool cEvF_Top::coDemoGnrtDungeon3(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  dropOne(0);
  QEL_CO_END();
}

bool cEvF_Top::coDemoGnrtAbsComet(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  dropOne(1);
  QEL_CO_END();
}

void cEvF_Top::startBossStartDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, 52, &cEvF_Top::coBossStartDemo_F_BS_F05},
                        boss, cEvBossDemoKind::kStart))
    cTaskEvent::startBossStartDemo(boss);
}

void cEvF_Top::startBossEndDemo(int32_t boss) {
  if (!startOwnBossDemo(*this, {kBossId, kBossFlag, 53, &cEvF_Top::coBossEndDemo_F_BS_F05},
                        boss, cEvBossDemoKind::kEnd))
    cTaskEvent::startBossEndDemo(boss);
}

bool cEvF_Top::coBossStartDemo_F_BS_F05(QEL_CO_PARAMS) {
  // A resume of -1 is the coroutine's exit step, so it is answered before the body is entered.
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  EV_BOSS_TALK_ONCE(147);
  // The boss shows itself before its talk.
  QEL_CO_CALL_ARGS(coCommonTalkBossStart,
                   new QelCoArgscoCommonTalkBossStart(kTable, "F-06", 147, 52, static_cast<int32_t>(kBossBGM),
                                                      static_cast<int32_t>(kBGMSub), false));
  QEL_CO_END();
}

bool cEvF_Top::coBossEndDemo_F_BS_F05(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  setRestoreBGM(static_cast<int32_t>(kBossEndBGM), static_cast<int32_t>(kBGMSub));
  pushEvCmd(evcmd::playBGM(kBossEndBGM, kBGMSub, 0.0f));
  EV_RUN_CMDS();
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(kBossId));
  // The tune and the item demo above come at every defeat, what follows only at the first. The
  // flag is set before the talk, so a talk cut short doesn't come back.
  if (checkGameFlag(148)) QEL_CO_RETURN();
  setGameFlag(148);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(253);
  {
    using namespace evcmd;
    pushEvCmd(playSE(kTalkSound, kGroup));
    pushEvCmd(wait(60.0f));
    pushEvCmd(playBGM(kAreaBGM, kBGMSub, 0.0f));
    pushTalk(*this, kTable, "F-07-1", 1);
    // The fade out is waited for before the picture opens, so the change from the map isn't seen.
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushPictureTalk(*this, "Demo25", kTable, "F-07-2", 1);
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushTalk(*this, kTable, "F-07-3", 1);
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(53);
  QEL_CO_END();
}
