#pragma once
// Steps the area scripts share: starting their events and their own boss
// demos from a row each, the exit steps of their demos, the item message,
// the talks, pictures and face-offs they queue, and the runs of a queued
// command batch a demo waits for.
#include <cstddef>
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/events/cTaskEvent.h"

// An event a script starts by number: its coroutine and the key it runs at.
template <class T>
struct cEvStartRow {
  int32_t number;
  bool (T::*coroutine)(QEL_CO_PARAMS);
  uint32_t key;
};

// Starts the row of `number`; kNoSuchEvent when no row has it.
template <class T, std::size_t N>
int32_t startRowEvent(T& script, const cEvStartRow<T> (&rows)[N], int32_t number) {
  for (const cEvStartRow<T>& row : rows)
    if (row.number == number) {
      script.startCoroutine(row.coroutine, nullptr, row.key);
      return cTaskEvent::kStarted;
    }
  return cTaskEvent::kNoSuchEvent;
}

// A boss demo a script plays itself: the boss it answers, the demo flag its
// start raises and its end clears, the running event's number and the
// coroutine.
template <class T>
struct cEvBossDemo {
  int32_t boss;
  int32_t demoFlag;
  int32_t eventNo;
  bool (T::*coroutine)(QEL_CO_PARAMS);
};

enum class cEvBossDemoKind { kStart, kEnd };

// Plays the demo at the event key when `boss` is its own: false for another
// boss, which the script leaves to the default demos.
template <class T>
bool startOwnBossDemo(T& script, const cEvBossDemo<T>& demo, int32_t boss, cEvBossDemoKind kind) {
  if (boss != demo.boss) return false;
  if (kind == cEvBossDemoKind::kStart)
    script.setDemoFlag(demo.demoFlag);
  else
    script.clearDemoFlag(demo.demoFlag);
  script.setEventNo(demo.eventNo);
  script.startCoroutine(demo.coroutine, nullptr, cTaskEvent::kEventPriority);
  return true;
}

// Exit steps, run when a demo's frame goes however it ends (its return or a
// stop); each answers the coroutine's `true`. A talk demo leaves demo mode
// and, with `restore`, brings back the tune the demo replaced; a boss start
// demo stops its tune and lets the fight go on; a boss end demo lets the
// fight's close go on.
inline bool exitTalkDemo(cTaskEvent& script, bool restore) {
  script.endDemo();
  if (restore) script.restoreBGM(0.0f, 30.0f);
  return true;
}

inline bool exitBossStartDemo(cTaskEvent& script) {
  script.endDemo();
  script.stopBGM(30.0f);
  script.endBossStartDemo();
  return true;
}

inline bool exitBossEndDemo(cTaskEvent& script, bool restore) {
  exitTalkDemo(script, restore);
  script.endBossEndDemo();
  return true;
}

// Queues an item message: its sound, the message of the item table under
// the label, and the wait for it to close.
inline void pushItemMessage(cTaskEvent& script, uint32_t sound, const char* label) {
  script.pushEvCmd(evcmd::playSE(sound, 0x8001));
  script.pushEvCmd(evcmd::popup("txt_item_get.tb2", label));
  script.pushEvCmd(evcmd::waitPopup());
}

// Queues a talk of the table under the label (`close` 1: its window closes
// after it) and the wait for its end.
inline void pushTalk(cTaskEvent& script, const char* table, const char* label, int32_t close) {
  script.pushEvCmd(evcmd::talk(table, label, close));
  script.pushEvCmd(evcmd::waitTalk());
}

// The layer a demo's pictures open on.
inline constexpr int32_t kEvPictureLayer = 29;

// Queues the opening of the picture of `stem` over the stage and the wait
// for it.
inline void pushPictureOpen(cTaskEvent& script, const char* stem) {
  script.pushEvCmd(evcmd::picture(stem, kEvPictureLayer));
  script.pushEvCmd(evcmd::bgWait(hashName("main")));
}

// Queues the close of the open picture after a short pause, and the wait
// until it is gone.
inline void pushPictureClose(cTaskEvent& script) {
  script.pushEvCmd(evcmd::wait(20.0f));
  script.pushEvCmd(evcmd::bgClose(hashName("main")));
  script.pushEvCmd(evcmd::bgWaitGone(hashName("main")));
}

// Queues a talk over a picture: the picture opens, the talk plays and the
// picture closes. The screen's fades around it are the caller's.
inline void pushPictureTalk(cTaskEvent& script, const char* stem, const char* table, const char* label,
                            int32_t close) {
  pushPictureOpen(script, stem);
  pushTalk(script, table, label, close);
  pushPictureClose(script);
}

// Where a work stands in a demo: its name, its place and whether it faces
// right.
struct cEvStand {
  const char* name;
  float x, y;
  bool right;
};

// Queues a work's move to its stand.
inline void pushStand(cTaskEvent& script, const cEvStand& stand) {
  script.pushEvCmd(evcmd::workPosition(stand.name, stand.x, stand.y));
  script.pushEvCmd(evcmd::workFacing(stand.name, stand.right));
}

// Queues the face-off after a fight: the screen fades out, the player and
// the rival take their stands, a second passes and the screen fades back in.
inline void pushFaceOff(cTaskEvent& script, const cEvStand& player, const cEvStand& rival) {
  script.pushEvCmd(evcmd::fade(36, 30.0f));
  script.pushEvCmd(evcmd::waitFade());
  pushStand(script, player);
  pushStand(script, rival);
  script.pushEvCmd(evcmd::wait(60.0f));
  script.pushEvCmd(evcmd::fade(37, 30.0f));
  script.pushEvCmd(evcmd::waitFade());
}

// Inside a demo coroutine: runs the queued commands and waits for their end.
#define EV_RUN_CMDS()                    \
  do {                                   \
    runEvCmd();                          \
    while (!isEvCmdEnd()) QEL_CO_YIELD(); \
  } while (0)

// The same with the skip refused while they run.
#define EV_RUN_CMDS_UNSKIPPABLE() \
  do {                            \
    setDemoSkippable(false);      \
    EV_RUN_CMDS();                \
    setDemoSkippable(true);       \
  } while (0)

// A boss start demo's opening: with `flag`, its talk heard in an earlier
// fight, the boss only appears and the demo returns; otherwise the flag is
// set and the demo goes on to its talk.
#define EV_BOSS_TALK_ONCE(flag)      \
  do {                               \
    beginDemo();                     \
    if (checkGameFlag(flag)) {       \
      QEL_CO_CALL(coBossAppearDemo); \
      QEL_CO_RETURN();               \
    }                                \
    setGameFlag(flag);               \
  } while (0)
