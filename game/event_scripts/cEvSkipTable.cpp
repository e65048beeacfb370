/*
 * Looks an event up in its script's skip table and, when the entry's system flag allows it, stops
 * the queued commands.
 */
#include "game/event_scripts/cEvSkipTable.h"

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTaskEvent.h"

bool isEventSkippable(const cTaskEvent& task, std::span<const cEvSkipEntry> table, int32_t number) {
  for (const cEvSkipEntry& entry : table)
    if (entry.mEvent == number) return entry.mSystemFlag == kSkipAlways || task.checkSystemFlag(entry.mSystemFlag);
  // A number with no row cannot be skipped.
  return false;
}

bool skipRunningEvent(cTaskEvent& task, std::span<const cEvSkipEntry> table) {
  if (!isEventSkippable(task, table, EvCmdSeq::getRunningEventNo(task.getDemo()))) return false;
  task.stopEvCmd();
  return true;
}
