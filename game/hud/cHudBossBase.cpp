/*
 * Maps a warning index to its sprite package and lists the packages to load for the current
 * language. Lookups go through one constant table, and the rush warning is left out of the package
 * names and of the list.
 */
#include "game/hud/cHudBossBase.h"

#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"

QEL_DEFINE_DTI(cHudBossBase, cHudWork)

namespace {

// kWarningCount fixes the size, so a row too many does not compile, while a row too few leaves a
// null package that warningPackage cannot turn into a string.
constexpr cHudBossBase::WarningRow kWarnings[cHudBossBase::kWarningCount] = {
    {"Warning_Bs01_01", false, true, false},     {"Warning_Bs02_01", false, true, false},
    {"Warning_Bs03_01", true, true, false},      {"Warning_Bs03_02", false, true, false},
    {"Warning_Bs04_01", true, true, false},      {"Warning_Bs05_01", true, true, false},
    {"Warning_Bs06_01", true, true, false},      {"Warning_Bs07_01", true, true, false},
    {"Warning_Bs07_02", true, true, false},      {"Warning_Bs08_01", false, true, false},
    {"Warning_Mbsa01_01", false, false, false},  {"Warning_Mbsa01_02", false, false, false},
    {"Warning_Mbsa02_01", false, false, false},  {"Warning_Mbsa02_02", false, false, false},
    {"Warning_Mbsb01_01", true, true, true},     {"Warning_Mbsb02_01", false, false, false},
    {"Warning_Mbsc01_01", true, false, false},   {"Warning_Mbsc02_01", false, false, false},
    {"Warning_Mbsd01_01", false, true, true},    {"Warning_Mbsd02_01", false, true, true},
    {"Warning_Mbse01_01", false, true, true},    {"Warning_Mbse02_01", false, false, false},
    {"Warning_Mbsf01_01", false, true, true},    {"Warning_Mbsf02_01", false, false, false},
    {"Warning_Mbsf02_02", false, false, false},  {"Warning_Mbso01_01", false, false, false},
    {"Warning_Mbso01_01", false, false, false},
};

int32_t currentLanguage() {
  cApplication* app = getApplication();
  return app ? app->getLanguage() : 0;
}

}  // namespace

cHudBossBase::cHudBossBase(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  setControllerPosition(QelVec3());
}

const cHudBossBase::WarningRow* cHudBossBase::warningRow(int32_t index) {
  return index >= 0 && index < kWarningCount ? &kWarnings[index] : nullptr;
}

// An index out of range gives an empty name, as the rush warning does. With the localised flag
// set, "Warning_Bs04_01" becomes "Warning_Bs04_01.osb" in language 0 and "Warning_Bs04_01_En.osb"
// in every other.
std::string cHudBossBase::warningPackage(int32_t index, int32_t language) {
  const WarningRow* row = warningRow(index);
  if (!row || index == kRushWarning) return {};
  std::string name = row->package;
  if (row->localised && language != 0) name += "_En";
  return name + ".osb";
}

void cHudBossBase::addResources(std::vector<QelString>& list) {
  // Read once, so that all names agree on the language. The list is appended to, never cleared:
  // first the rows without localisation, then the localised ones, each group in table order.
  const int32_t language = currentLanguage();
  for (bool localised : {false, true})
    for (int32_t i = 0; i < kRushWarning; ++i)
      if (kWarnings[i].localised == localised) list.emplace_back(warningPackage(i, language));
}
