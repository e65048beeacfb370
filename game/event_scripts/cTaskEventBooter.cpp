#include "game/event_scripts/cTaskEventBooter.h"

#include <cstdio>

#include "game/event_scripts/cEvA_Side.h"
#include "game/event_scripts/cEvA_Top.h"
#include "game/event_scripts/cEvB_Side.h"
#include "game/event_scripts/cEvB_Top.h"
#include "game/event_scripts/cEvC.h"
#include "game/event_scripts/cEvD.h"
#include "game/event_scripts/cEvE_Side.h"
#include "game/event_scripts/cEvF_Side.h"
#include "game/event_scripts/cEvF_Top.h"
#include "game/event_scripts/cEvStageSelect.h"
#include "game/event_scripts/cEvCommon.h"
#include "game/event_scripts/cEvEnding.h"
#include "game/event_scripts/cEvMidACD.h"
#include "game/event_scripts/cEvMidEG.h"
#include "game/event_scripts/cEvOmega_Side.h"
#include "game/event_scripts/cEvOmega_Top.h"
#include "game/event_scripts/cEvTitle.h"
#include "game/events/cEv0000.h"

namespace {

template <class T>
cTaskEvent* make(EvCmdSeq::cDemo* owner) {
  return new T(owner);
}

// Rows whose script the game does not have yet make the empty script; the
// comment names the class the row is for.
constexpr cTaskEventBooter::Creator sEventCreators[cTaskEventBooter::kAreaRows] = {
    make<cEv0000>,    // 0
    make<cEv0000>,    // 1
    make<cEvA_Side>,  // 2 area A side view
    make<cEvA_Top>,   // 3 area A top view
    make<cEvB_Side>,  // 4 area B side view
    make<cEvB_Top>,   // 5 area B top view
    make<cEvC_Side>,  // 6 area C side view
    make<cEvC_Top>,   // 7 area C top view
    make<cEvD_Side>,  // 8 area D side view
    make<cEvD_Top>,   // 9 area D top view
    make<cEvE_Side>,  // 10 area E side view
    make<cEv0000>,    // 11
    make<cEvF_Side>,  // 12 area F side view
    make<cEvF_Top>,   // 13 area F top view
    make<cEv0000>,    // 14
    make<cEv0000>,    // 15
    make<cEvOmega_Side>,  // 16 the final area's side view
    make<cEvOmega_Top>,   // 17 the final area's top view
    make<cEvMidA_1>,  // 18 middle area A-1
    make<cEv0000>,    // 19
    make<cEv0000>,    // 20
    make<cEv0000>,    // 21
    make<cEv0000>,    // 22
    make<cEv0000>,    // 23
    make<cEv0000>,    // 24
    make<cEvMidC_1>,  // 25 middle area C-1
    make<cEv0000>,    // 26
    make<cEvMidC_3>,  // 27 middle area C-3
    make<cEvMidC_4>,  // 28 middle area C-4
    make<cEvMidD_1>,  // 29 middle area D-1
    make<cEvMidD_2>,  // 30 middle area D-2
    make<cEv0000>,    // 31
    make<cEv0000>,    // 32
    make<cEvMidE_1>,  // 33 middle area E-1
    make<cEvMidE_2>,  // 34 middle area E-2
    make<cEvMidE_3>,  // 35 middle area E-3
    make<cEv0000>,    // 36
    make<cEv0000>,    // 37
    make<cEvMidG_1>,  // 38 middle area G-1
    make<cEvMidG_2>,  // 39 middle area G-2
    make<cEvMidG_3>,  // 40 middle area G-3
    make<cEvMidG_4>,  // 41 middle area G-4
    make<cEvF_Side>,  // 42 area F's second side-view map
    make<cEvF_Top>,   // 43 area F's second top-view map
    make<cEvMid_Grd>, // 44 the guardian's area
    make<cEvTitle>,   // 45 the opening-demo map
    make<cEvEnding>,  // 46 the ending-demo map
    make<cEvStageSelect>,  // 47 the stage-select map
};

// The guest pilot's scripts; a null row makes the empty script.
constexpr cTaskEventBooter::Creator sGuestEventDTIs[cTaskEventBooter::kAreaRows] = {};

cTaskEventBooter::AreaFactory& areaFactory() {
  static cTaskEventBooter::AreaFactory factory;
  return factory;
}

}  // namespace

void cTaskEventBooter::setAreaFactory(AreaFactory factory) { areaFactory() = std::move(factory); }

bool cTaskEventBooter::boot(const cBootParam& param, cCreateInfo* out) {
  if (!out) return false;
  const uint32_t row = param.mAreaCode & 0xff;
  const bool guest = param.mMode == 1;
  // The guest's common script answers nothing until the guest has its own.
  out->mCommonEvent = guest ? new cTaskEvent(param.mDemo) : new cEvCommon(param.mDemo);
  cTaskEvent* area = areaFactory() ? areaFactory()(param) : nullptr;
  if (!area && !guest) {
    if (row < kAreaRows) {
      area = sEventCreators[row](param.mDemo);
    } else {
      // Kept as the map's behaviour: requests to "main" then find no task.
      static bool logged = false;
      if (!logged)
        std::fprintf(stderr, "Event booter: area number %u of area code 0x%x has no row (0 to 47); no area script\n",
                     row, param.mAreaCode);
      logged = true;
    }
  } else if (!area) {
    if (row < kAreaRows && sGuestEventDTIs[row]) area = sGuestEventDTIs[row](param.mDemo);
    if (!area) area = new cEv0000(param.mDemo);
  }
  out->mAreaEvent = area;
  return true;
}
