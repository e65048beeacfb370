#pragma once
// The event booter: makes the common and the area event task of a map. No
// area has a script of its own yet, so every map gets the default script as
// its area task and a bare event task as its common task.
#include <cstdint>

#include "engine/core/object/QelSharedInstance.h"

class cTaskEvent;
namespace EvCmdSeq {
class cDemo;
}

class cTaskEventBooter {
 public:
  struct cBootParam {
    EvCmdSeq::cDemo* demo = nullptr;
    // 1 picks the guest pilot's variants of the scripts.
    int32_t guestScript = 0;
    uint32_t mapId = 0;
  };
  struct cCreateInfo {
    QelTSharedPointer<cTaskEvent> common;
    QelTSharedPointer<cTaskEvent> area;
  };

  static void createEvents(const cBootParam& param, cCreateInfo& out);
};
