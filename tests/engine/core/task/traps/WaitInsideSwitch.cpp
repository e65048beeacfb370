// A body that waits inside a switch of its own: the wait's resume label
// belongs to that switch, so the coroutine's switch never finds it.
#include "engine/core/task/QelCoroutine.h"

void use(int);

class cTrapWaitInSwitch : public QelTask {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    switch (mChoice) {
      case 1:
        QEL_CO_WAIT(1);
        use(1);
        break;
      default:
        break;
    }
    QEL_CO_END();
  }

 private:
  int mChoice = 1;
};
