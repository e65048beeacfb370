#pragma once
// The building blocks of the guest pilot's scripts. Each guest script is its
// area's standard script with four operations chosen from one small set:
// the base's own (inherited unchanged), the plain event task's (default),
// nothing at all (empty), a call of the base's with the same argument
// (forwards) or the guest script's own. A guest script names its choices in
// one table and, where it has its own, gives rows: events with their guards
// and keys, and boss demos with their demo flags, running event numbers and
// coroutines. The guest pilot plays no talks and sees no pictures; its
// scripts keep the flags, the rewards and the placements.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/events/cTaskEvent.h"

enum class cGuestOp : uint8_t { kBase, kDefault, kEmpty, kForwards, kOwn };

// The choice for each operation: the skip request, the boss start and end
// demos, and the start of an event by number.
struct cGuestOps {
  cGuestOp skip, bossStart, bossEnd, event;
};

// An event the guest script plays: its coroutine and key, the guard that
// the start tests (null: none; a failed guard answers "no such event"), and
// whether the start answers "started" (generator events start their drop
// and still answer "no such event", as their bases do).
template <class T>
struct cGuestEventRow {
  int32_t number;
  bool (T::*coroutine)(QEL_CO_PARAMS);
  uint32_t key;
  bool (*guard)(const cTaskEvent&) = nullptr;
  bool answersStarted = true;
};

// A boss the guest script knows, for ids first to last. The start sets
// `startBit` (-1 none), records `startEvent` as the running event (-1 none)
// and runs `startDemo`, or the default start demo without one. The end
// clears `endBit` (-1 none), records `endEvent` (-1 none) and runs
// `endDemo` with `endItem` (-1: no argument), else the default item-drop
// demo for `endItem`, else the default end demo.
template <class T>
struct cGuestBossRow {
  int32_t first, last;
  int32_t startBit, startEvent;
  bool (T::*startDemo)(QEL_CO_PARAMS);
  int32_t endBit, endEvent;
  bool (T::*endDemo)(QEL_CO_PARAMS);
  int32_t endItem;
};

// The boss id taken by a boss-end demo of a row.
struct cGuestBossArgs : QelTask::QelCoArgs {
  explicit cGuestBossArgs(int32_t boss) : boss(boss) {}
  int32_t boss;
};

template <class T, std::size_t N>
int32_t startGuestEvent(T& script, const cGuestEventRow<T> (&rows)[N], int32_t number) {
  for (const cGuestEventRow<T>& row : rows) {
    if (row.number != number) continue;
    if (row.guard && !row.guard(script)) return cTaskEvent::kNoSuchEvent;
    script.startCoroutine(row.coroutine, nullptr, row.key);
    return row.answersStarted ? cTaskEvent::kStarted : cTaskEvent::kNoSuchEvent;
  }
  return cTaskEvent::kNoSuchEvent;
}

template <class T, std::size_t N>
const cGuestBossRow<T>* findGuestBoss(const cGuestBossRow<T> (&rows)[N], int32_t boss) {
  for (const cGuestBossRow<T>& row : rows)
    if (boss >= row.first && boss <= row.last) return &row;
  return nullptr;
}

template <class T, std::size_t N>
void startGuestBossStart(T& script, const cGuestBossRow<T> (&rows)[N], int32_t boss) {
  const cGuestBossRow<T>* row = findGuestBoss(rows, boss);
  if (!row) return script.cTaskEvent::startBossStartDemo(boss);
  if (row->startBit >= 0) script.setDemoFlag(row->startBit);
  if (row->startEvent >= 0) script.setEventNo(row->startEvent);
  if (row->startDemo) script.startCoroutine(row->startDemo, nullptr, cTaskEvent::kEventPriority);
  else script.cTaskEvent::startBossStartDemo(boss);
}

template <class T, std::size_t N>
void startGuestBossEnd(T& script, const cGuestBossRow<T> (&rows)[N], int32_t boss) {
  const cGuestBossRow<T>* row = findGuestBoss(rows, boss);
  if (!row) return script.cTaskEvent::startBossEndDemo(boss);
  if (row->endBit >= 0) script.clearDemoFlag(row->endBit);
  if (row->endEvent >= 0) script.setEventNo(row->endEvent);
  if (row->endDemo)
    script.startCoroutine(row->endDemo, row->endItem >= 0 ? new cGuestBossArgs(row->endItem) : nullptr,
                          cTaskEvent::kEventPriority);
  else if (row->endItem >= 0)
    script.startCoroutine(&cTaskEvent::coBossEndDemoDefaultItemDrop, new cTaskEvent::QelCoArgsItem(row->endItem),
                          cTaskEvent::kEventPriority);
  else script.cTaskEvent::startBossEndDemo(boss);
}

// A guest script on `Base`. `Self` gives:
//   static constexpr const char* kName;   its debug name
//   static constexpr cGuestOps kOps;      its choices
// and, for each choice of kOwn, the operation: ownSkipRequest(),
// ownBossStart(boss), ownBossEnd(boss), ownStartEvent(word, number).
template <class Self, class Base>
class cExPlayerSkarle_Variant : public Base {
 public:
  using Base::Base;

  const char* getEventName() override { return Self::kName; }
  uint32_t getEventNameHash() override { return hashName(Self::kName); }

  void onSkipRequest() override {
    constexpr cGuestOp op = Self::kOps.skip;
    if constexpr (op == cGuestOp::kBase || op == cGuestOp::kForwards) Base::onSkipRequest();
    else if constexpr (op == cGuestOp::kDefault) cTaskEvent::onSkipRequest();
    else if constexpr (op == cGuestOp::kOwn) self().ownSkipRequest();
  }
  void startBossStartDemo(int32_t boss) override {
    constexpr cGuestOp op = Self::kOps.bossStart;
    if constexpr (op == cGuestOp::kBase || op == cGuestOp::kForwards) Base::startBossStartDemo(boss);
    else if constexpr (op == cGuestOp::kDefault) cTaskEvent::startBossStartDemo(boss);
    else if constexpr (op == cGuestOp::kOwn) self().ownBossStart(boss);
  }
  void startBossEndDemo(int32_t boss) override {
    constexpr cGuestOp op = Self::kOps.bossEnd;
    if constexpr (op == cGuestOp::kBase || op == cGuestOp::kForwards) Base::startBossEndDemo(boss);
    else if constexpr (op == cGuestOp::kDefault) cTaskEvent::startBossEndDemo(boss);
    else if constexpr (op == cGuestOp::kOwn) self().ownBossEnd(boss);
  }
  int32_t startEvent(int32_t word, int32_t number) override {
    constexpr cGuestOp op = Self::kOps.event;
    if constexpr (op == cGuestOp::kBase || op == cGuestOp::kForwards) return Base::startEvent(word, number);
    else if constexpr (op == cGuestOp::kDefault) return cTaskEvent::startEvent(word, number);
    else if constexpr (op == cGuestOp::kOwn) return self().ownStartEvent(word, number);
    else return cTaskEvent::kNoSuchEvent;
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// Guards the guest events test: every listed game flag set, every listed
// one clear.
inline bool guestFlagsSet(const cTaskEvent& task, std::initializer_list<int32_t> flags) {
  for (int32_t flag : flags)
    if (!task.checkGameFlag(flag)) return false;
  return true;
}
inline bool guestFlagsClear(const cTaskEvent& task, std::initializer_list<int32_t> flags) {
  for (int32_t flag : flags)
    if (task.checkGameFlag(flag)) return false;
  return true;
}
