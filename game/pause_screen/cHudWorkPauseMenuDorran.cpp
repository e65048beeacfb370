#include "game/pause_screen/cHudWorkPauseMenuDorran.h"

#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cHudWorkPauseMenuDorran, cHudWorkPauseMenuBase)

namespace {
// The flag that owns each value of a selection, from value 1 on; value 0
// needs none.
struct SelectionOwners {
  uint8_t& (cGameManager::*selection)();
  int32_t count;
  int32_t flags[7];
};
constexpr SelectionOwners kSelectionOwners[] = {
    {&cGameManager::pilotSubWeapon, 7, {356, 357, 358, 359, 360, 361, 362}},
    {&cGameManager::pilotCounter, 2, {363, 364}},
    {&cGameManager::vehicleMainWeapon, 2, {347, 348}},
    {&cGameManager::vehicleSubWeapon, 6, {350, 351, 352, 353, 354, 349}},
};
}  // namespace

cHudWorkPauseMenuDorran::cHudWorkPauseMenuDorran(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkPauseMenuPages(a, b, c, d) {
  // A page the table has no rest for opens as the vehicle's middle page.
  if (mPage > 2) mPage = 1;
  mBaseX = baseXFor(mPage);
  repairSelections();
  mPilotSub = cHudWorkPlSub::create(this);
  mVehicleSub = cHudWorkVantorSub::create(this);
  makePageParts(0, kSubPartsPackage);
  openPages(b == 0);
}

cHudWorkPauseMenuDorran::~cHudWorkPauseMenuDorran() = default;

cHudWorkPauseMenuBase* cHudWorkPauseMenuDorran::create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d) {
  auto* menu = new cHudWorkPauseMenuDorran(a, b, c, d);
  if (owner) {
    menu->setContextWord(owner->getContextWord());
    menu->mLayerIndex = owner->mLayerIndex;
  }
  return menu;
}

void cHudWorkPauseMenuDorran::install() { setPauseMenuCreator(0, &cHudWorkPauseMenuDorran::create); }

void cHudWorkPauseMenuDorran::repairSelections() {
  cGameManager* game = getGameManager();
  if (!game) return;
  for (const SelectionOwners& owners : kSelectionOwners) {
    uint8_t& value = (game->*owners.selection)();
    // A value past the owners has no flag that could allow it.
    if (value != 0 && (value > owners.count || !game->isGameFlag(owners.flags[value - 1]))) value = 0;
  }
}
