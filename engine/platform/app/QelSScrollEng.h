#pragma once
// The scroll engine singleton, created right after the collision engine; its
// layers and loaders belong to the stage-map subsystem.
#include "engine/core/object/QelSingleton.h"

class QelSScrollEng : public QelTSingleton<QelSScrollEng> {
 public:
  QelSScrollEng() = default;
  ~QelSScrollEng() override = default;
};
