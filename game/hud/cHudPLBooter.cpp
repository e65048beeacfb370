#include "game/hud/cHudPLBooter.h"

namespace {
cHudPLBooter::cBootParam sLast;
uint32_t sCount = 0;
}  // namespace

void cHudPLBooter::boot(const cBootParam& param) {
  sLast = param;
  ++sCount;
}

const cHudPLBooter::cBootParam& cHudPLBooter::lastBooted() { return sLast; }
uint32_t cHudPLBooter::bootCount() { return sCount; }
