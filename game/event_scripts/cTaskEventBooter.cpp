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
#include "game/event_scripts/cExPlayerSkarle_EvAB.h"
#include "game/event_scripts/cExPlayerSkarle_EvCEF.h"
#include "game/event_scripts/cExPlayerSkarle_EvMid.h"
#include "game/event_scripts/cExPlayerSkarle_EvOmega.h"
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

// The guest pilot's scripts; a null row makes the empty script. A row the
// standard table leaves empty stays null here, and each guest class is its
// row's standard class with the guest's operations.
constexpr cTaskEventBooter::Creator sGuestEventDTIs[cTaskEventBooter::kAreaRows] = {
    nullptr,                            // 0
    nullptr,                            // 1
    make<cExPlayerSkarle_EvA_Side>,     // 2
    make<cExPlayerSkarle_EvA_Top>,      // 3
    make<cExPlayerSkarle_EvB_Side>,     // 4
    make<cExPlayerSkarle_EvB_Top>,      // 5
    make<cExPlayerSkarle_EvC_Side>,     // 6
    make<cExPlayerSkarle_EvC_Top>,      // 7
    nullptr,                            // 8
    nullptr,                            // 9
    make<cExPlayerSkarle_EvE_Side>,     // 10
    nullptr,                            // 11
    make<cExPlayerSkarle_EvF_Side>,     // 12
    make<cExPlayerSkarle_EvF_Top>,      // 13
    nullptr,                            // 14
    nullptr,                            // 15
    make<cExPlayerSkarle_EvOmega_Side>, // 16
    make<cExPlayerSkarle_EvOmega_Top>,  // 17
    make<cExPlayerSkarle_EvMidA_1>,     // 18
    nullptr,                            // 19
    nullptr,                            // 20
    nullptr,                            // 21
    nullptr,                            // 22
    nullptr,                            // 23
    nullptr,                            // 24
    nullptr,                            // 25
    nullptr,                            // 26
    make<cExPlayerSkarle_EvMidC_3>,     // 27
    make<cExPlayerSkarle_EvMidC_4>,     // 28
    make<cExPlayerSkarle_EvMidD_1>,     // 29
    make<cExPlayerSkarle_EvMidD_2>,     // 30
    nullptr,                            // 31
    nullptr,                            // 32
    make<cExPlayerSkarle_EvMidE_1>,     // 33
    nullptr,                            // 34
    make<cExPlayerSkarle_EvMidE_3>,     // 35
    nullptr,                            // 36
    nullptr,                            // 37
    make<cExPlayerSkarle_EvMidG_1>,     // 38
    make<cExPlayerSkarle_EvMidG_2>,     // 39
    make<cExPlayerSkarle_EvMidG_3>,     // 40
    make<cExPlayerSkarle_EvMidG_4>,     // 41
    make<cExPlayerSkarle_EvF_Side>,     // 42
    make<cExPlayerSkarle_EvF_Top>,      // 43
    make<cExPlayerSkarle_EvMid_Grd>,    // 44
    nullptr,                            // 45
    nullptr,                            // 46
    nullptr,                            // 47
};

cTaskEventBooter::AreaFactory& areaFactory() {
  static cTaskEventBooter::AreaFactory factory;
  return factory;
}

}  // namespace

cTaskEventBooter::Creator cTaskEventBooter::guestCreator(uint32_t row) {
  return row < kAreaRows ? sGuestEventDTIs[row] : nullptr;
}

cTaskEventBooter::Creator cTaskEventBooter::standardCreator(uint32_t row) {
  return row < kAreaRows ? sEventCreators[row] : nullptr;
}

cTaskEvent* cTaskEventBooter::createGuestArea(Creator creator, EvCmdSeq::cDemo* demo) {
  cTaskEvent* area = creator ? creator(demo) : nullptr;
  return area ? area : new cEv0000(demo);
}

void cTaskEventBooter::setAreaFactory(AreaFactory factory) { areaFactory() = std::move(factory); }

bool cTaskEventBooter::boot(const cBootParam& param, cCreateInfo* out) {
  if (!out) return false;
  const uint32_t row = param.mAreaCode & 0xff;
  const bool guest = param.mMode == 1;
  if (guest) out->mCommonEvent = new cExPlayerSkarle_EvCommon(param.mDemo);
  else out->mCommonEvent = new cEvCommon(param.mDemo);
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
    area = createGuestArea(guestCreator(row), param.mDemo);
  }
  out->mAreaEvent = area;
  return true;
}
