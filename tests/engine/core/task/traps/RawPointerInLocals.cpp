// A locals record that keeps a raw pointer to another work: the work may
// end while this coroutine waits.
#include "engine/core/task/QelCoroutine.h"

class cTrapRawPointer : public QelTask {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_LOCALS(QelTask* target = nullptr; const char* label = nullptr;);
    QEL_CO_BEGIN();
    QEL_CO_WAIT(1);
    if (L.target) L.target->setKill(true);
    QEL_CO_END();
  }
};
