#pragma once
// The base of the two HUD elements of a boss fight, the life gauge and the
// warning: both sit at the origin of the HUD's space. It also holds the
// table of the warning's name packages, which a stage must have loaded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"

class cHudBossBase : public cHudWork {
  QEL_DECLARE_DTI(cHudBossBase)
 public:
  using SPtr = QelTSharedPointer<cHudBossBase>;

  // A row of the warning table.
  struct WarningRow {
    const char* package;  // without ".osb"
    bool localised;       // "_En" before ".osb" for any language but the first
    bool longForm;
    bool maVariant;
  };
  // Warning indexes 0 to 25 name a boss; 26 is the enemy rush, which loads
  // no name package.
  static constexpr int32_t kWarningCount = 27;
  static constexpr int32_t kRushWarning = 26;

  cHudBossBase() : cHudBossBase(0, 0, 0, 0) {}
  cHudBossBase(int32_t a, int32_t b, int32_t c, int32_t d);

  // The row of a warning index; null outside 0 to 26.
  static const WarningRow* warningRow(int32_t index);
  // The name package of a boss warning in the language, empty for the rush
  // and outside the table.
  static std::string warningPackage(int32_t index, int32_t language);
  // Appends the 26 name packages the warnings of the current language can
  // load: those without a language variant first, then the others.
  static void addResources(std::vector<QelString>& list);
};
