/*
 * Runs the monitor panels as a chain of actions. coMain starts coActionWait, which opens the panel
 * and holds until mStartRequest is set; coActionMain then polls mChangeRequest and runs
 * coActionChange for each request. The first monitor moves a figure between places read from a
 * layout sequence and lays a highlighted part over it. The track-swap monitors keep coMain and
 * coActionMain but override the wait, the change and the reset, with their tracks taken from a
 * Look. mCurrentPage holds the page last reached, and in the first monitor it decides which
 * animation a change needs.
 */
#include "game/pause_screen/windows/cHudWorkSubMonitor.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cHudWorkSubMonitor, cHudWork)
QEL_DEFINE_DTI(cHudWorkSubMaMonitor, cHudWorkSubMonitor)
QEL_DEFINE_DTI(cHudWorkSubOmlMonitor, cHudWorkSubMaMonitor)
QEL_DEFINE_DTI(cHudWorkSubLismeMonitor, cHudWorkSubMaMonitor)

const cHudWorkSubMonitor::MonitorPageRecord cHudWorkSubMonitor::monitorPageTable[kPageCount] = {
    {hashName("Root"), hashName("Dorran"), hashName("Dorran")},
    {hashName("Sub"), hashName("Dorran_Sub"), hashName("Dorran_Sub_dark")},
    {hashName("Sub_Axl"), hashName("Dorran_Axl"), hashName("Dorran_Axl_dark")},
    {hashName("Counter"), hashName("Dorran_Counter"), hashName("Dorran_Counter_dark")},
    {hashName("KeyEx"), hashName("Dorran_KeyEx"), hashName("Dorran_KeyEx_dark")},
};

namespace {
// One name serves two sequences: on the picture it is the node that gets moved, on the layout it
// is page 0's place.
constexpr uint32_t kRoot = hashName("Root");
constexpr uint32_t kKeyRifle = hashName("KeyRifle");
constexpr uint32_t kOpenTrack = hashName("Base_Menu_In02");
}  // namespace

cHudWorkSubMonitor::cHudWorkSubMonitor(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d, 0) {
  const char* package = subScreenPackage(0);
  mBaseSeq = makeSubSeq(*this, package, kSubLayerBody, 0, false);
  mPictureSeq = makeSubSeq(*this, package, kSubLayerBody, 0, false);
  mPartSeq = makeSubSeq(*this, package, kSubLayerBody, 0, false);
  // Only node positions are read from this sequence, through pagePos, so the pages' places come
  // from the package and not from numbers in the code.
  mLayoutSeq = makeSubSeq(*this, package, kSubLayerBody, hashName("Monitor_Null"));
}

// The unnamed Parts argument only selects this overload. mPartSeq and mLayoutSeq stay empty, so a
// class built this way must override coActionChange and resetPage, which use them.
cHudWorkSubMonitor::cHudWorkSubMonitor(int32_t a, int32_t b, int32_t c, int32_t d, int32_t column, Parts)
    : cHudWork(a, b, c, d, 0) {
  const char* package = subScreenPackage(column);
  mBaseSeq = makeSubSeq(*this, package, kSubLayerBody, 0, false);
  mPictureSeq = makeSubSeq(*this, package, kSubLayerBody, 0, false);
}

cHudWorkSubMonitor::~cHudWorkSubMonitor() = default;

cHudWorkSubMonitor* cHudWorkSubMonitor::create(cHudWork* host) { return createSubPanel<cHudWorkSubMonitor>(host); }

const cHudWorkSubMonitor::MonitorPageRecord& cHudWorkSubMonitor::page(uint8_t p) const {
  // A page outside the table falls back to record 0: with five pages, 4 gives the "KeyEx" record
  // and 7 gives "Root".
  return monitorPageTable[p < kPageCount ? p : 0];
}

QelVec3 cHudWorkSubMonitor::pagePos(uint8_t p) { return subNodeLocalPos(mLayoutSeq.get(), page(p).node); }

bool cHudWorkSubMonitor::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The override of a derived monitor runs here too, because the pointer names a virtual method.
  changeAction(&cHudWorkSubMonitor::coActionWait, hashName("coActionWait"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkSubMonitor::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  showSubSeq(mBaseSeq.get(), true);
  L.open = playSubTrack(mBaseSeq.get(), kOpenTrack);
  // The figure's track starts here, but showSubSeq is first called on the picture when a change
  // leaves page 0.
  playSubTrack(mPictureSeq.get(), hashName("Dorran"));
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  while (mStartRequest == 0) QEL_CO_YIELD();
  playSubTrack(mBaseSeq.get(), kKeyRifle);
  changeAction(&cHudWorkSubMonitor::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkSubMonitor::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The request is cleared only after the whole change has run, so the host can read a zero as
    // "done".
    if (mChangeRequest != 0) {
      QEL_CO_CALL(coActionChange);
      mChangeRequest = 0;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkSubMonitor::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player; uint8_t from = 0; uint8_t to = 0;);
  QEL_CO_BEGIN();
  // Both pages are copied before the first yield. The animation spans many frames, and a new
  // mTargetPage written meanwhile must not mix two pages in one change.
  L.from = mCurrentPage;
  L.to = mTargetPage;
  // Three cases: to page 0 the part fades and the rifle picture returns, from page 0 the rifle
  // leaves and the figure enters, and otherwise the figure slides. For example, 2 to 0 takes the
  // first, 0 to 3 the second and 2 to 4 the third.
  if (L.to == 0 && L.from > 0) {
    // Back to the main-weapon picture.
    L.player = playSubTrack(mPartSeq.get(), page(L.from).fade);
    // The part hangs on the node that is moved, so it keeps its place on the figure wherever the
    // figure stands.
    hangOnNode(mPartSeq.get(), mPictureSeq.get(), kRoot);
    while (!QelObjSeq::QelPlayer::isEnded(L.player.get())) QEL_CO_YIELD();
    showSubSeq(mPartSeq.get(), false);
    playSubTrack(mPictureSeq.get(), hashName("Dorran_Out"));
    // The figure leaves from the old page's place, not from page 0's.
    setSubNodePos(mPictureSeq.get(), kRoot, pagePos(L.from));
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(1.0f));
    L.player = playSubTrack(mBaseSeq.get(), hashName("KeyRifle_In"));
    while (!QelObjSeq::QelPlayer::isEnded(L.player.get())) QEL_CO_YIELD();
    playSubTrack(mBaseSeq.get(), kKeyRifle);
  } else if (L.to > 0 && L.from == 0) {
    // From the main-weapon picture to the figure.
    playSubTrack(mBaseSeq.get(), hashName("KeyRifle_Out"));
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(1.0f));
    L.player = playSubTrack(mPictureSeq.get(), hashName("Dorran_In"));
    showSubSeq(mPictureSeq.get(), true);
    setSubNodePos(mPictureSeq.get(), kRoot, pagePos(L.to));
    while (!QelObjSeq::QelPlayer::isEnded(L.player.get())) QEL_CO_YIELD();
    playSubTrack(mPictureSeq.get(), hashName("Dorran"));
    playSubTrack(mPartSeq.get(), page(L.to).highlight);
    showSubSeq(mPartSeq.get(), true);
    hangOnNode(mPartSeq.get(), mPictureSeq.get(), kRoot);
    setSubNodePos(mPictureSeq.get(), kRoot, pagePos(L.to));
  } else {
    // From page 2 to 4 this plays "Dorran_Axl_dark", slides the figure to the "KeyEx" node and
    // then shows "Dorran_KeyEx". The part is hidden during the slide, so neither highlight is seen
    // on the way.
    L.player = playSubTrack(mPartSeq.get(), page(L.from).fade);
    hangOnNode(mPartSeq.get(), mPictureSeq.get(), kRoot);
    while (!QelObjSeq::QelPlayer::isEnded(L.player.get())) QEL_CO_YIELD();
    showSubSeq(mPartSeq.get(), false);
    QEL_CO_CALL_ARGS(lerp, new QelCoArgslerp(L.to));
    playSubTrack(mPartSeq.get(), page(L.to).highlight);
    showSubSeq(mPartSeq.get(), true);
  }
  // Set only once the animation is over; until then mCurrentPage still names the page being left.
  mCurrentPage = L.to;
  QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkSubMonitor::lerp(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 start; QelVec3 end; float t = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgslerp);
  // The slide starts from where the node is now, not from the old page's table place.
  L.start = subNodeLocalPos(mPictureSeq.get(), kRoot);
  L.end = pagePos(A.page);
  for (;;) {
    {
      // With a delta time of 1, r runs 0, 0.25, 0.5, 0.75, 1. It is used up before the yield; only
      // values in L are needed after it. z stays at the start's value on the way.
      const float r = L.t / kSlideFrames;
      setSubNodePos(mPictureSeq.get(), kRoot,
                    QelVec3((1.0f - r) * L.start.x + r * L.end.x, (1.0f - r) * L.start.y + r * L.end.y, L.start.z));
    }
    if (!(L.t < kSlideFrames)) break;
    L.t += getDeltaTime();
    QEL_CO_YIELD();
  }
  // A larger delta time can carry r past 1, for example t = 4.5 gives 1.125. This line puts the
  // node exactly on the target in the same pass, before another yield.
  setSubNodePos(mPictureSeq.get(), kRoot, L.end);
  QEL_CO_END();
}

void cHudWorkSubMonitor::resetPage() {
  mCurrentPage = 0;
  showSubSeq(mPartSeq.get(), false);
  setSubNodePos(mPictureSeq.get(), kRoot, pagePos(0));
  // Page 0 shows the rifle on the base, so its standing track is started directly, without
  // "KeyRifle_In".
  playSubTrack(mBaseSeq.get(), kKeyRifle);
}

// ---- The track-swap monitors ----

const cHudWorkSubMaMonitor::Look cHudWorkSubMaMonitor::kMaLook = {
    1, "G-Vantor", true, 4, {"G-Vantor_Main", "G-Vantor_Sub", "G-Vantor_Maneuver", "G-Vantor_Passenger"}};
const cHudWorkSubMaMonitor::Look cHudWorkSubMaMonitor::kOmlLook = {
    2, "G-Vantor", true, 4, {"G-Vantor_Main", "G-Vantor_Sub", "G-Vantor_Maneuver", "G-Vantor_Passenger"}};
// The base is hidden after opening because baseShown is false. The fourth entry is null and must
// stay beyond pageCount, since showPage hashes whatever it selects.
const cHudWorkSubMaMonitor::Look cHudWorkSubMaMonitor::kLismeLook = {
    3, "Lisme_Main", false, 3, {"Lisme_Main", "Lisme_Counter", "Lisme_KeyEx", nullptr}};

cHudWorkSubMaMonitor::cHudWorkSubMaMonitor(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look)
    : cHudWorkSubMonitor(a, b, c, d, look.column, Parts::kBaseAndPicture), mLook(look) {}

cHudWorkSubMaMonitor::~cHudWorkSubMaMonitor() = default;

cHudWorkSubMaMonitor* cHudWorkSubMaMonitor::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubMaMonitor>(host);
}
cHudWorkSubOmlMonitor* cHudWorkSubOmlMonitor::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubOmlMonitor>(host);
}
cHudWorkSubLismeMonitor* cHudWorkSubLismeMonitor::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubLismeMonitor>(host);
}

void cHudWorkSubMaMonitor::showPage(uint8_t page) {
  // The check uses the look's own count: page 3 is "G-Vantor_Passenger" for a tank but falls back
  // to "Lisme_Main" in the three-page look.
  if (page >= mLook.pageCount) page = 0;
  playSubTrack(mPictureSeq.get(), hashName(mLook.pages[page]));
  showSubSeq(mPictureSeq.get(), true);
}

bool cHudWorkSubMaMonitor::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> open;);
  QEL_CO_BEGIN();
  showSubSeq(mBaseSeq.get(), true);
  L.open = playSubTrack(mBaseSeq.get(), kOpenTrack);
  while (!QelObjSeq::QelPlayer::isEnded(L.open.get())) QEL_CO_YIELD();
  while (mStartRequest == 0) QEL_CO_YIELD();
  playSubTrack(mBaseSeq.get(), hashName(mLook.baseTrack));
  showSubSeq(mBaseSeq.get(), mLook.baseShown);
  showPage(0);
  // The inherited loop is reused; its call to coActionChange reaches the track swap below.
  changeAction(&cHudWorkSubMonitor::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkSubMaMonitor::coActionChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  showPage(mTargetPage);
  mCurrentPage = mTargetPage;
  QEL_CO_YIELD();
  QEL_CO_END();
}

void cHudWorkSubMaMonitor::resetPage() {
  // Unlike the first monitor's reset, this one drops the target as well, so both page fields end
  // at 0.
  mTargetPage = 0;
  showPage(0);
  mCurrentPage = mTargetPage;
}
