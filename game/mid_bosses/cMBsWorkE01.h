#pragma once
// The mid-boss E01 as far as the stage's NPC needs it: its class (found in
// the enemy group), the demo name "MBS_OYLA" it registers for event scripts and
// its event command 5. Its fight is not part of this class yet.
#include <cstdint>

#include "game/bosses/cBsWork.h"

class cMBsWorkE01 : public cBsWork {
  QEL_DECLARE_DTI(cMBsWorkE01)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkE01>;
  static constexpr const char* kDemoName = "MBS_OYLA";
  // Priority of the coroutine that registers the demo name.
  static constexpr uint32_t kDemoRegisterPriority = 112;

  cMBsWorkE01() : cMBsWorkE01(0, 0, 0, 0, 0) {}
  cMBsWorkE01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);

  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coRegisterDemoName(QEL_CO_PARAMS);
};
