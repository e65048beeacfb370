/*
 * Resolves a player class name to its type object through a fixed table, with one replaceable slot
 * consulted before it. cPlayerKindInfo::type goes through the same lookup and turns to the type
 * registry when that gives null. The slot is shared state, so a replacement affects later lookups
 * through either path until it is changed or cleared.
 */
#include "game/setup/cPlayerTypes.h"

#include <cstring>

#include "engine/core/object/QelDTI.h"
#include "game/flow/cGameFunctions.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPlTSkarle.h"
#include "game/players/cPlSDorran.h"
#include "game/players/cPlSLisme.h"
#include "game/players/cPlSMAGiantPibbo.h"
#include "game/players/cPlSMAOmelle.h"
#include "game/players/cPlSMATerrun.h"
#include "game/players/cPlTDorran.h"
#include "game/players/cPlTLisme.h"

namespace {
// A stand-in a test put in place of a built class.
struct Replacement {
  const char* name = nullptr;
  const QelDTI* type = nullptr;
};
Replacement gReplacement;
}  // namespace

const QelDTI* findGamePlayerType(const char* className) {
  static const QelDTI* const kTypes[] = {&cPlSMATerrun::sDTI, &cPlSDorran::sDTI, &cPlSMAOmelle::sDTI,
                                         &cPlSLisme::sDTI,    &cPlTLisme::sDTI,  &cPlTDorran::sDTI,
                                         &cPlSMAGiantPibbo::sDTI, &cPlSSkarle::sDTI,
                                         &cPlTSkarle::sDTI};
  if (className == nullptr) return nullptr;
  if (gReplacement.name != nullptr && std::strcmp(gReplacement.name, className) == 0) return gReplacement.type;
  for (const QelDTI* type : kTypes)
    if (std::strcmp(type->getName(), className) == 0) return type;
  return nullptr;
}

const QelDTI* cPlayerKindInfo::type() const {
  if (const QelDTI* built = findGamePlayerType(className)) return built;
  return QelDTI::findByName(className);
}

void replaceGamePlayerType(const char* className, const QelDTI* type) {
  gReplacement = type != nullptr ? Replacement{className, type} : Replacement{};
}
