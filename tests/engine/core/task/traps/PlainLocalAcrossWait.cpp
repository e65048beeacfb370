// A body that keeps a plain local across a wait: after the wait the local
// is read from a fresh call's stack.
#include "engine/core/task/QelCoroutine.h"

void use(int);

class cTrapPlainLocal : public QelTask {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    int n;
    n = 3;
    QEL_CO_WAIT(1);
    use(n);
    QEL_CO_END();
  }
};
