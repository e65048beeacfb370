/*
 * Looks up a player type by exact, case-sensitive class name in a fixed table; null or unknown
 * names give null.
 */
#include "game/players/cPlayerTypes.h"

#include <cstring>

#include "game/players/cPlSMATerrun.h"

const QelDTI* findGamePlayerType(const char* className) {
  static const QelDTI* const kTypes[] = {&cPlSMATerrun::sDTI};
  if (className == nullptr) return nullptr;
  for (const QelDTI* type : kTypes)
    if (std::strcmp(type->getName(), className) == 0) return type;
  return nullptr;
}
