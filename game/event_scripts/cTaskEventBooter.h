#pragma once
// The event booter: makes the common and the area event task of a map. The
// opening map has a placeholder script that shows the opening picture; every
// other map gets the default script as its area task, and each a bare event
// task as its common task.
#include <cstdint>
#include <functional>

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

  // Tests put their own area task in place of the map's: a factory that
  // returns null leaves the map's own. An empty function removes it.
  using AreaFactory = std::function<cTaskEvent*(const cBootParam&)>;
  static void setAreaFactory(AreaFactory factory);
};
