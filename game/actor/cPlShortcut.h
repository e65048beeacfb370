#pragma once
// The player's shortcut keys and its up/down axis: a data-less companion
// every player work holds, whose tests take the player work.
#include "engine/core/object/QelObject.h"

class cPlShortcut : public QelObject {
  QEL_DECLARE_DTI(cPlShortcut)
 public:
  using SPtr = QelTSharedPointer<cPlShortcut>;
};
