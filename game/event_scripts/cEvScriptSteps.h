#pragma once
// Steps the area scripts share: starting their events and their own boss
// demos from a row each, the exit steps of their demos, the item message,
// and the runs of a queued command batch a demo waits for.
#include <cstddef>
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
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
