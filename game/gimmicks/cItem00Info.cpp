#include "game/gimmicks/cItem00Info.h"

#include <map>
#include <utility>

namespace {
std::map<std::pair<int32_t, int32_t>, int32_t>& counts() {
  static std::map<std::pair<int32_t, int32_t>, int32_t> table;
  return table;
}
}  // namespace

int32_t cItem00Info::getCount(int32_t type, int32_t kind) {
  const auto it = counts().find({type, kind});
  return it != counts().end() ? it->second : 0;
}

void cItem00Info::setCount(int32_t type, int32_t kind, int32_t count) { counts()[{type, kind}] = count; }

void cItem00Info::clearCounts() { counts().clear(); }
