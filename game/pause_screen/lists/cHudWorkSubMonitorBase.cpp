/*
 * Runs the small monitor picture beside the lists, with one sequence for the base and one for the
 * chosen item. coMain starts coActionWait, which plays the base's opening and then hands over to
 * coActionMain; that one waits for mChangeRequest and calls coActionChange to show mRequestedItem.
 * The tank's monitor simply switches tracks, while the pilot's plays an out-track, an in-track and
 * a main track from its record table. showSubWeaponItem and showMiscItem go round the request and
 * switch the picture at once.
 */
#include "game/pause_screen/lists/cHudWorkSubMonitorBase.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

QEL_DEFINE_DTI(cHudWorkSubMonitorBase, cHudWork)
QEL_DEFINE_DTI(cHudWorkSubSkarleMonitor, cHudWorkSubMonitorBase)
QEL_DEFINE_DTI(cHudWorkSubGPibboMonitor, cHudWorkSubMonitorBase)

namespace {
#define H(name) hashName(name)
// REC builds all three names from one stem: REC("Monitor_Counter") gives "Monitor_Counter_In",
// "Monitor_Counter" and "Monitor_Counter_Out". PIBBO and VARRIN vary only the main track and share
// their in- and out-tracks.
#define REC(x) {H(x "_In"), H(x), H(x "_Out")}
#define PIBBO(main) {H("Monitor_Pibbo_In"), H(main), H("Monitor_Pibbo_Out")}
#define VARRIN(main) {H("Monitor_Varrin_In"), H(main), H("Monitor_Varrin_Out")}
constexpr uint32_t kPilotItems[] = {H("Monitor_Varrin_Gun")};
// The position is the item number. Items 3 and 4 have no track, so playItemTrack leaves the
// picture as it was.
constexpr uint32_t kTankItems[] = {H("G-Vantor_Main"), H("G-Vantor_Sub"), H("G-Vantor_Passenger"), 0, 0,
                                   H("G-Vantor_Maneuver")};
}  // namespace

// The keys' picture ends on its main track and leaves by its out-track like
// every other record.
const cHudWorkSubSkarleMonitor::Record cHudWorkSubSkarleMonitor::kRecordTable[kRecords] = {
    VARRIN("Monitor_Varrin_Gun"),
    PIBBO("Monitor_Pibbo_FlintNovar"),
    REC("Monitor_Skarle_Key"),
    {0, 0, 0},
    {0, 0, 0},
    REC("Monitor_Counter"),
    VARRIN("Monitor_Varrin_Extender"),
    PIBBO("Monitor_Pibbo_FlintNovar"),
    PIBBO("Monitor_Pibbo_CantraTrigger"),
    PIBBO("Monitor_Pibbo_HookVertex"),
    PIBBO("Monitor_Pibbo_GlowTrap"),
    PIBBO("Monitor_Pibbo_GustCoil"),
    PIBBO("Monitor_Pibbo_MarshVeel"),
    PIBBO("Monitor_Pibbo_RingBlade"),
    PIBBO("Monitor_Pibbo_SilkPike"),
    PIBBO("Monitor_Pibbo_KissOfCantra"),
    VARRIN("Monitor_Varrin_Extender"),
    PIBBO("Monitor_Pibbo_Overtuner"),
};
#undef REC
#undef PIBBO
#undef VARRIN

cHudWorkSubMonitorBase::~cHudWorkSubMonitorBase() {
  mItemSeq.reset();
  mBaseSeq.reset();
}

void cHudWorkSubMonitorBase::setupMonitor(const SubMonitorConfig& config) {
  // The copy still points to the caller's item tracks, so that table has to outlive the monitor;
  // both tables used here are constants of this file.
  mConfig = config;
  mBaseSeq = makeSubSeq(*this, config.package, kSubLayerBody, 0, false);
  mItemSeq = makeSubSeq(*this, config.package, kSubLayerBody, 0, false);
}

void cHudWorkSubMonitorBase::attachTo(cHudWork* host, const SubMonitorConfig& config) {
  attachSubPanel(*host, this);
  setupMonitor(config);
  // setupMonitor creates both sequences on the body layer, so they can be raised to the overlay
  // only after it.
  if (mBaseSeq) mBaseSeq->setLayer(kSubLayerOverlay);
  if (mItemSeq) mItemSeq->setLayer(kSubLayerOverlay);
}

// Returns null for track 0 or a missing sequence, so the waits in the pilot's coActionChange may
// pass null to isTimeUp.
QelObjSeq::QelPlayer* cHudWorkSubMonitorBase::playItemTrack(uint32_t track) {
  return track != 0 && mItemSeq ? mItemSeq->playTrack(track, "main", true, 0.0f) : nullptr;
}

bool cHudWorkSubMonitorBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudWorkSubMonitorBase::coActionWait, hashName("coActionWait"));
  // The actions do the work; this loop only keeps the main coroutine from ending.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkSubMonitorBase::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> in;);
  QEL_CO_BEGIN();
  showSubSeq(mBaseSeq.get(), true);
  if (mConfig.inTrack != 0 && mBaseSeq) {
    L.in = mBaseSeq->playTrack(mConfig.inTrack, "main", true, 0.0f);
    while (!QelObjSeq::QelPlayer::isTimeUp(L.in.get())) QEL_CO_YIELD();
  }
  if (mBaseSeq && mConfig.waitTrack != 0) mBaseSeq->playTrack(mConfig.waitTrack, "main", true, 0.0f);
  // The item appears only once the base's opening has run out.
  showSubSeq(mItemSeq.get(), true);
  changeAction(&cHudWorkSubMonitorBase::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkSubMonitorBase::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    while (mChangeRequest != 0) {
      QEL_CO_CALL(coActionChange);
      mChangeRequest = 0;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkSubMonitorBase::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mShownItem = mRequestedItem;
  // The range check guards the table, and a track of 0 is skipped in playItemTrack. mShownItem
  // takes the new number in either case.
  if (mConfig.itemTracks && mShownItem < mConfig.itemCount) playItemTrack(mConfig.itemTracks[mShownItem]);
  QEL_CO_END();
}

// ---- The pilot's monitor ----

const cHudWorkSubSkarleMonitor::Record& cHudWorkSubSkarleMonitor::record(int32_t item) {
  static const Record kNone = {0, 0, 0};
  return item >= 0 && item < kRecords ? kRecordTable[item] : kNone;
}

cHudWorkSubSkarleMonitor* cHudWorkSubSkarleMonitor::create(cHudWork* host) {
  auto* monitor = new cHudWorkSubSkarleMonitor(5, 0, 0, 0);
  monitor->attachTo(host, {subScreenPackage(5), H("Monitor_Varrin_Gun"), H("Monitor_Varrin_In"),
                           H("Monitor_Varrin_Out"), kPilotItems, 1});
  showSubSeq(monitor->mBaseSeq.get(), false);
  return monitor;
}

// Goes by kRecordTable and not by the item tracks of the config.
bool cHudWorkSubSkarleMonitor::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> step;);
  QEL_CO_BEGIN();
  // From the first change on, the item sequence alone carries the picture.
  showSubSeq(mBaseSeq.get(), false);
  L.step = playItemTrack(record(mShownItem).out);
  while (!QelObjSeq::QelPlayer::isTimeUp(L.step.get())) QEL_CO_YIELD();
  // Read only after the out-track has ended, so an item asked for while the old one is leaving is
  // the one that comes in.
  mShownItem = mRequestedItem;
  L.step = playItemTrack(record(mShownItem).in);
  while (!QelObjSeq::QelPlayer::isTimeUp(L.step.get())) QEL_CO_YIELD();
  L.step.reset();
  playItemTrack(record(mShownItem).main);
  mChangeRequest = 0;
  QEL_CO_END();
}

// Sub-weapon items 0 to 8 are records 7 to 15, so item 2 shows record 9, HookVertex. Storing the
// number lets the next change play the right out-track.
void cHudWorkSubSkarleMonitor::showSubWeaponItem(int32_t item) {
  if (item < 0 || item > 8) return;
  mShownItem = uint8_t(7 + item);
  playItemTrack(record(mShownItem).main);
}

// The two extra items are records 16 and 17; item 1 shows Overtuner.
void cHudWorkSubSkarleMonitor::showMiscItem(int32_t item) {
  if (item < 0 || item > 1) return;
  mShownItem = uint8_t(16 + item);
  playItemTrack(record(mShownItem).main);
}

// ---- The tank's monitor ----

cHudWorkSubGPibboMonitor* cHudWorkSubGPibboMonitor::create(cHudWork* host) {
  auto* monitor = new cHudWorkSubGPibboMonitor(4, 0, 0, 0);
  monitor->attachTo(host, {subScreenPackage(4), H("G-Vantor"), H("Base_Menu_In02"), H("G-Vantor"), kTankItems,
                           int32_t(sizeof kTankItems / sizeof kTankItems[0])});
  return monitor;
}
#undef H
