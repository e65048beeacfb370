/*
 * Steps area B's top-view story forward through game flags and plays the demos of its bosses.
 * guardHolds is the one place that says when a story event may run: startEvent asks it before
 * starting a coroutine and the coroutine asks it again before setting the flag that closes its own
 * talk or opens the next. The order is 16, then 17 or the fight with boss 5, then 21 after the
 * side view's boss talk, then 22 until the keys are complete, and 23 last. Events 17, 21 and 22
 * share coPictureTalk; the others build their own lists.
 */
#include "game/event_scripts/cEvB_Top.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvScriptSteps.h"
#include "game/event_scripts/cEvSkipTable.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkHitCellVariants.h"

QEL_DEFINE_DTI(cEvB_Top, cTaskEvent)

namespace {

// Each pair must match the system flag at the end of that event's coroutine: event 16 ends with 15
// in coDemoB04, and boss event 18 with 17 in coBossEndDemo_B_MBS02.
constexpr cEvSkipEntry kSkipTable[] = {{16, 15}, {17, 16}, {21, 21}, {22, 22}, {23, 23}, {14, 13}, {15, 14}, {18, 17}};
constexpr uint32_t kBGMSub = 0x8000;
constexpr uint32_t kStoryBGM = 0x34f71137, kFieldBGM = 0x0d096eb9, kBossBGM = 0xc65c2206;
constexpr uint32_t kItemSound = 0x23288313, kKeySound = 0x37e0ffe5, kTalkSound = 0x3552de90, kQuakeSound = 0x1a5a5e39;
constexpr const char* kPicture = "Demo20";
constexpr int32_t kPictureLayer = 29;
constexpr QelVec3 kPukkaPos(1872.0f, 12656.0f, 0.0f);
constexpr const char* kPukka = "Demo Pukka";

// The demo character's set kind 0xA0003.
cEmSpawnParam pukkaSpawn() {
  cEmSpawnParam p;
  p.category = 10;
  p.number = 3;
  return p;
}

}  // namespace

cEvB_Top::cEvB_Top(EvCmdSeq::cDemo* demo) : cTaskEvent(demo) {
  // The scene's layer keeps the gimmick; without one it goes at once.
  if (!mField) mField = QelTSharedPointer<cGmkHitCellAreaBField>(cGmkHitCellAreaBField::create()).get();
  // The done flag starts clear whenever this script is made for a scene. The game manager is asked
  // for only once a scene is known to exist.
  if (cGameManager* game = getScene() ? getGameManager() : nullptr) game->setGameFlag(kFieldDoneFlag, false);
}

cEvB_Top::~cEvB_Top() { mField.reset(); }

// Only the constructor fills mField, and with this class, so the cast holds; null once the gimmick
// is gone.
cGmkHitCellAreaBField* cEvB_Top::field() const { return static_cast<cGmkHitCellAreaBField*>(mField.get()); }

uint32_t cEvB_Top::getEventNameHash() { return hashName("Area B Top"); }

bool cEvB_Top::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cEvB_Top::onSkipRequest() {
  if (skipRunningEvent(*this, kSkipTable)) setDemoFlag(kSkipBit);
}

// Tells whether a story event may run now. It only reads flags, so it can be asked any number of
// times.
bool cEvB_Top::guardHolds(int32_t number) const {
  auto f = [this](int32_t flag) { return checkGameFlag(flag); };
  bool allKeys = true;
  // Eight flags, 286 to 293; one clear flag is enough to make the result false.
  for (int32_t flag = 286; flag <= 293; ++flag) allKeys = allKeys && f(flag);
  switch (number) {
    case 16: return !f(110);
    // coDemoB04 sets 110 and coDemoB05 sets 111. The talk after boss 5 sets 112, so event 17
    // lapses if that talk comes first.
    case 17: return f(110) && !f(112) && !f(111);
    // Flag 114 comes from the side-view script's end demo of boss 02.
    case 21: return f(114) && !f(116);
    // Events 22 and 23 never hold together: with 116 set and 118 clear, seven keys give 22 and all
    // eight give 23.
    case 22: return f(116) && !f(118) && !allKeys;
    case 23: return f(116) && allKeys && !f(118);
    default: return false;
  }
}

int32_t cEvB_Top::startEvent(int32_t, int32_t number) {
  static constexpr cEvStartRow<cEvB_Top> kRows[] = {{16, &cEvB_Top::coDemoB04, 36},
                                                   {17, &cEvB_Top::coDemoB05, 35},
                                                   {21, &cEvB_Top::coDemoB09, 34},
                                                   {22, &cEvB_Top::coDemoB10, 33},
                                                   {23, &cEvB_Top::coDemoB11, 32}};
  // A number without a case in guardHolds is refused before the rows are looked at, so a new event
  // needs both a row and a case.
  return guardHolds(number) ? startRowEvent(*this, kRows, number) : kNoSuchEvent;
}

void cEvB_Top::startBossStartDemo(int32_t boss) {
  if (startOwnBossDemo(*this, {2, 15, 14, &cEvB_Top::coBossStartDemo_B_MBS_B01}, boss, cEvBossDemoKind::kStart))
    return;
  // Boss 5 has no start demo of its own: its flag is raised here and the base demo runs. Its end
  // demo below names the same flag, 16.
  if (boss == 5) setDemoFlag(16);
  // Bosses 6 to 9 share one flag, so the end of any of their fights clears it for all four.
  if (boss >= 6 && boss <= 9) setDemoFlag(17);
  cTaskEvent::startBossStartDemo(boss);
}

void cEvB_Top::startBossEndDemo(int32_t boss) {
  // The second call is made only when the first returns false, so at most one demo starts; the
  // base class gets what neither takes.
  if (startOwnBossDemo(*this, {2, 15, 15, &cEvB_Top::coBossEndDemo_B_MBS_B01}, boss, cEvBossDemoKind::kEnd) ||
      startOwnBossDemo(*this, {5, 16, 18, &cEvB_Top::coBossEndDemo_B_MBS02}, boss, cEvBossDemoKind::kEnd))
    return;
  if (boss >= 6 && boss <= 9) clearDemoFlag(17);
  cTaskEvent::startBossEndDemo(boss);
}

bool cEvB_Top::coDemoB04(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  // Asked again because the flags may have changed since startEvent.
  if (!guardHolds(16)) QEL_CO_RETURN();
  setGameFlag(110);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(308);
  // The ability is given before the talk's commands run, so skipping them cannot lose it.
  setAbilityFlag(kAbilityBit, true);
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kStoryBGM, kBGMSub, 30.0f));
    pushEvCmd(talk(kTable, "B-04-1", 1));
    pushEvCmd(waitTalk());
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(picture(kPicture, kPictureLayer));
    pushEvCmd(bgWait(hashName("main")));
    pushEvCmd(talk(kTable, "B-04-2", 1));
    pushEvCmd(waitTalk());
    pushEvCmd(wait(20.0f));
    // Close, then wait until the picture is gone, then fade: in another order the fade could start
    // with the picture still up.
    pushEvCmd(bgClose(hashName("main")));
    pushEvCmd(bgWaitGone(hashName("main")));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(talk(kTable, "B-04-3", 1));
    pushEvCmd(waitTalk());
  }
  EV_RUN_CMDS();
  // The message has its own list, run as unskippable, so it is shown even when the talk before it
  // was skipped.
  pushItemMessage(*this, kItemSound, "R-JUMP");
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(15);
  QEL_CO_END();
}

// The common course of a one-picture talk. It has no exit branch of its own: the calling coroutine
// handles a resume value of -1, and also the guard and its flag.
bool cEvB_Top::coPictureTalk(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsPictureTalk);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  // A negative value means that no flag is set. coDemoB09 passes 170, which coDemoB11 clears
  // again.
  if (A.flagInDemo >= 0) setGameFlag(A.flagInDemo);
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(A.bgm, kBGMSub, 30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(picture(kPicture, kPictureLayer));
    pushEvCmd(bgWait(hashName("main")));
    pushEvCmd(talk(kTable, A.label, 1));
    pushEvCmd(waitTalk());
    pushEvCmd(wait(20.0f));
    pushEvCmd(bgClose(hashName("main")));
    pushEvCmd(bgWaitGone(hashName("main")));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(A.systemFlag);
  QEL_CO_END();
}

bool cEvB_Top::coDemoB05(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(17)) QEL_CO_RETURN();
  // Also read by the side-view script, which adds a second talk before boss 02 once this flag is
  // set.
  setGameFlag(111);
  QEL_CO_CALL_ARGS(coPictureTalk, new QelCoArgsPictureTalk(kFieldBGM, "B-05", 16));
  QEL_CO_END();
}

bool cEvB_Top::coDemoB09(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(21)) QEL_CO_RETURN();
  // Closes this event and opens 22 or 23, depending on the keys.
  setGameFlag(116);
  QEL_CO_CALL_ARGS(coPictureTalk, new QelCoArgsPictureTalk(kStoryBGM, "B-09", 21, 170));
  QEL_CO_END();
}

bool cEvB_Top::coDemoB10(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(22)) QEL_CO_RETURN();
  // Not part of the guard: the talk comes back until the keys are all in.
  setGameFlag(117);
  QEL_CO_CALL_ARGS(coPictureTalk, new QelCoArgsPictureTalk(kStoryBGM, "B-10", 22));
  QEL_CO_END();
}

bool cEvB_Top::coDemoB11(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitTalkDemo(*this, true);
  QEL_CO_BEGIN();
  beginDemo();
  if (!guardHolds(23)) QEL_CO_RETURN();
  // Ends the chain: events 22 and 23 both need this flag clear.
  setGameFlag(118);
  clearDemoFlag(kSkipBit);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(296);
  clearGameFlag(170);
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kStoryBGM, kBGMSub, 30.0f));
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(picture(kPicture, kPictureLayer));
    pushEvCmd(bgWait(hashName("main")));
    pushEvCmd(talk(kTable, "B-11-1", 1));
    pushEvCmd(waitTalk());
  }
  EV_RUN_CMDS();
  // The key message splits the talk into two skippable lists with an unskippable one between them.
  // The picture stays up through all three and is closed in the last.
  pushItemMessage(*this, kKeySound, "KEY_08");
  EV_RUN_CMDS_UNSKIPPABLE();
  {
    using namespace evcmd;
    pushEvCmd(talk(kTable, "B-11-2", 1));
    pushEvCmd(waitTalk());
    pushEvCmd(wait(20.0f));
    pushEvCmd(bgClose(hashName("main")));
    pushEvCmd(bgWaitGone(hashName("main")));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(23);
  QEL_CO_END();
}

bool cEvB_Top::coBossStartDemo_B_MBS_B01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossStartDemo(*this);
  QEL_CO_BEGIN();
  EV_BOSS_TALK_ONCE(108);
  QEL_CO_CALL_ARGS(coCommonTalkBossStart,
                   new QelCoArgscoCommonTalkBossStart(kTable, "B-02", 108, 13, static_cast<int32_t>(kBossBGM),
                                                      static_cast<int32_t>(kBGMSub), true));
  QEL_CO_END();
}

bool cEvB_Top::coBossEndDemo_B_MBS_B01(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  {
    using namespace evcmd;
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    // The player is put 128 below Pukka's place at the same x, 1872. The moves lie between the two
    // fades and before the test of flag 109, so a repeated win gets them as well.
    pushEvCmd(workPosition("PlWork", 1872.0f, 12528.0f));
    pushEvCmd(workMessage("PlWork", 9, 2));
    pushEvCmd(workMessage("Pukka", 5, 0));
    pushEvCmd(spawnWork(kPukka, kPukkaPos, pukkaSpawn()));
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
  }
  EV_RUN_CMDS_UNSKIPPABLE();
  if (checkGameFlag(109)) {
    // coBeginTalkDemo has already run, so it is ended here before leaving; the item demo at the
    // bottom belongs to the first time only.
    QEL_CO_CALL(coEndTalkDemo);
    QEL_CO_RETURN();
  }
  setGameFlag(109);
  {
    using namespace evcmd;
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kBossEndBGM, kBGMSub, 30.0f));
    pushEvCmd(talk(kTable, "B-03-1", 0));
    pushEvCmd(waitTalk());
    pushEvCmd(playSE(kTalkSound, 0x8001));
    pushEvCmd(wait(60.0f));
    pushEvCmd(talk(kTable, "B-03-2", 1));
    pushEvCmd(waitTalk());
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kStoryBGM, kBGMSub, 30.0f));
    pushEvCmd(talk(kTable, "B-03-3", 1));
    pushEvCmd(waitTalk());
  }
  EV_RUN_CMDS();
  {
    using namespace evcmd;
    pushEvCmd(fade(36, 30.0f));
    pushEvCmd(waitFade());
    // Kept out of the skippable list above, so Pukka is removed whether or not the talk was
    // skipped.
    pushEvCmd(workRemove(kPukka));
    pushEvCmd(wait(60.0f));
    pushEvCmd(fade(37, 30.0f));
    pushEvCmd(waitFade());
    pushEvCmd(evcmd::stopBGM(30.0f));
    // The last talk changed the tune to kStoryBGM; this brings back the one from the start of the
    // talk.
    pushEvCmd(playBGM(kBossEndBGM, kBGMSub, 30.0f));
  }
  EV_RUN_CMDS_UNSKIPPABLE();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(14);
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(2));
  QEL_CO_END();
}

bool cEvB_Top::coBossEndDemo_B_MBS02(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) return exitBossEndDemo(*this, false);
  QEL_CO_BEGIN();
  beginDemo();
  pushEvCmd(evcmd::playBGM(kBossEndBGM, kBGMSub, 0.0f));
  EV_RUN_CMDS();
  // The item comes before the flag test, so each win runs its demo, unlike boss 2's, which comes
  // last.
  QEL_CO_CALL_ARGS(coGetItemDemo, new QelCoArgsItem(5));
  if (checkGameFlag(112)) QEL_CO_RETURN();
  // From here on guardHolds refuses event 17.
  setGameFlag(112);
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  setGameFlag(248);
  {
    using namespace evcmd;
    pushEvCmd(talk(kTable, "B-06-1", 1));
    pushEvCmd(waitTalk());
    pushEvCmd(playSE(kTalkSound, 0x8001));
    pushEvCmd(wait(60.0f));
    pushEvCmd(talk(kTable, "B-06-2", 1));
    pushEvCmd(waitTalk());
    pushEvCmd(evcmd::stopBGM(30.0f));
    pushEvCmd(playBGM(kBossBGM, kBGMSub, 30.0f));
    // Started under a key so that the stop below can find it. The shake and the wait both last
    // 300, so the sound begins to stop as the shaking ends.
    pushEvCmd(playKeyedSE(hashName("main"), kQuakeSound, 0x8001));
    pushEvCmd(cameraShake(5.0f, 300.0f));
    pushEvCmd(wait(300.0f));
    pushEvCmd(stopKeyedSE(hashName("main"), 30.0f));
    pushEvCmd(talk(kTable, "B-06-3", 1));
    pushEvCmd(waitTalk());
  }
  EV_RUN_CMDS();
  QEL_CO_CALL(coEndTalkDemo);
  setSystemFlag(17);
  QEL_CO_END();
}
