#pragma once
// The event command sequence of the demo controller; the game only hands it
// out through the controller.
#include "engine/core/task/QelTask.h"

namespace EvCmdSeq {

class cEventSequence : public QelTask {
 public:
  using SPtr = QelTSharedPointer<cEventSequence>;
};

}  // namespace EvCmdSeq
