#pragma once
// The collision engine singleton. The start-up creates it right after the
// application; what it holds and does belongs to the stage-map subsystem.
#include "engine/core/object/QelSingleton.h"

class QelSHitEng : public QelTSingleton<QelSHitEng> {
 public:
  QelSHitEng() = default;
  ~QelSHitEng() override = default;
};
