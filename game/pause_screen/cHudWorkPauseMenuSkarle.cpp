/*
 * Builds the guest's pause menu in its constructor and leaves the running of it to
 * cHudWorkPauseMenuPages, adding a slash that moves with the shared page placement through
 * placeExtras. install registers create, which makes the menu and takes over the context word and
 * layer of the owner, if there is one.
 */
#include "game/pause_screen/cHudWorkPauseMenuSkarle.h"

QEL_DEFINE_DTI(cHudWorkPauseMenuSkarle, cHudWorkPauseMenuBase)
QEL_DEFINE_DTI(cHudWorkPauseMenuSkarleSlash, cHudWork)

namespace {
constexpr const char* kPartsPackage = "Sub_Pl03_Parts.osb";
}  // namespace

cHudWorkPauseMenuSkarle::cHudWorkPauseMenuSkarle(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkPauseMenuPages(a, b, c, d) {
  // A page the table has no rest for opens as the vehicle's middle page.
  if (mPage > 2) mPage = 1;
  mBaseX = baseXFor(mPage);
  // The hosts take the page order as their first creation value.
  mPilotSub = createSubPanel<cHudWorkSkarleSub>(this, b);
  mVehicleSub = createSubPanel<cHudWorkGPibboSub>(this, b);
  makePageParts(2, kPartsPackage);
  // Must exist before openPages, whose first placement also places the slash: opening on page 2
  // gives a base x of -416, so the slash starts at 104.
  mSlash = new cHudWorkPauseMenuSkarleSlash;
  attachSubPanel(*this, mSlash.get());
  mSlash->mSlashSeq = makeSubSeq(*mSlash, kPartsPackage, kSubLayerBody, hashName("Slash"));
  openPages(b == 0);
}

cHudWorkPauseMenuSkarle::~cHudWorkPauseMenuSkarle() {
  for (auto& page : mPages) page.reset();
  mSlash.reset();
}

cHudWorkPauseMenuBase* cHudWorkPauseMenuSkarle::create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d) {
  auto* menu = new cHudWorkPauseMenuSkarle(a, b, c, d);
  if (owner) {
    menu->setContextWord(owner->getContextWord());
    menu->mLayerIndex = owner->mLayerIndex;
  }
  return menu;
}

void cHudWorkPauseMenuSkarle::install() { setPauseMenuCreator(2, &cHudWorkPauseMenuSkarle::create); }

cHudWorkPauseMenuSkarleSlash::~cHudWorkPauseMenuSkarleSlash() { mSlashSeq.reset(); }
