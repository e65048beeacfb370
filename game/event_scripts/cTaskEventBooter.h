#pragma once
// The event-script booter: makes the two event scripts of the map being
// entered, the common script first and then the area script picked by the
// area code's low byte from one of two tables of 48 rows, the standard
// pilots' or the guest pilot's. A row without a script of its own makes the
// empty script; in the standard table an area number of 48 or more makes no
// area script at all.
#include <cstdint>
#include <functional>

#include "engine/core/object/QelSharedInstance.h"

class cTaskEvent;
namespace EvCmdSeq {
class cDemo;
}

class cTaskEventBooter {
 public:
  static constexpr uint32_t kAreaRows = 48;

  struct cBootParam {
    // The owner of every script made.
    EvCmdSeq::cDemo* mDemo = nullptr;
    // 1 while the guest is the current pilot: the guest's table.
    int32_t mMode = 0;
    // Only its low byte, the area number, picks the row.
    uint32_t mAreaCode = 0x1000002;
  };
  struct cCreateInfo {
    QelTSharedPointer<cTaskEvent> mCommonEvent;
    QelTSharedPointer<cTaskEvent> mAreaEvent;
  };
  // Owner -> a new script of one class; null in a guest row without one.
  using Creator = cTaskEvent* (*)(EvCmdSeq::cDemo* owner);

  // Fills `out`; false, making nothing, without it.
  static bool boot(const cBootParam& param, cCreateInfo* out);

  // The row's creator of each table; null past the tables and in a guest
  // row without a script of its own.
  static Creator guestCreator(uint32_t row);
  static Creator standardCreator(uint32_t row);
  // The guest's area script made by the row's creator, or the empty script
  // when there is none or it made nothing.
  static cTaskEvent* createGuestArea(Creator creator, EvCmdSeq::cDemo* demo);

  // Tests put their own area script in place of the map's: a factory that
  // returns null leaves the map's own. An empty function removes it.
  using AreaFactory = std::function<cTaskEvent*(const cBootParam&)>;
  static void setAreaFactory(AreaFactory factory);
};
