#pragma once
// Skip tables: per script, pairs of an event number and the system flag
// that makes it skippable once its demo has run to its end; flag 150 makes
// it skippable at once. One decision serves every table.
#include <cstdint>
#include <span>

class cTaskEvent;

struct cEvSkipEntry {
  int32_t mEvent;
  int32_t mSystemFlag;
};

inline constexpr int32_t kSkipAlways = 150;

// Whether the table lets `number` be skipped now.
bool isEventSkippable(const cTaskEvent& task, std::span<const cEvSkipEntry> table, int32_t number);
// The decision on the running event (159 while no demo runs); when it
// allows, the running event sequence is stopped. True when it was.
bool skipRunningEvent(cTaskEvent& task, std::span<const cEvSkipEntry> table);
