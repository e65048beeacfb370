/*
 * Shows one or two passengers as portrait rows and, from the second row, can ask for a wormhole
 * trip through the running demo's event states. buildRows settles the row count from the vehicle's
 * Look and makes the rows; the cursor functions then move one cursor sequence among the row
 * anchors. No choice is stored here: choosePassenger works from mCursor alone and reports the
 * outcome to its caller. The second vehicle's window differs in its Look and in what focus and
 * decide do to the rows.
 */
#include "game/pause_screen/windows/cHudWorkSubWinPassenger.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventHobbWormholeState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cHudWorkSubWinPassenger, cHudWorkSubWinBase)
QEL_DEFINE_DTI(cHudWorkSubWinOmlPassenger, cHudWorkSubWinPassenger)

namespace {
// Indexed by row, in the same order as the texts in each Look.
constexpr const char* kPortraits[cHudWorkSubWinPassenger::kMaxRows] = {"Lisme_Icon", "Hobb_Icon"};
}  // namespace

// A secondFlag of 0 lists the second passenger at all times; the other vehicle lists it once game
// flag 164 is set.
const cHudWorkSubWinPassenger::Look cHudWorkSubWinPassenger::kMaLook = {
    1, {"GVANTOR_SUB_LISME", "GVANTOR_SUB_HOBB"}, 0, kSubFocusOut};
const cHudWorkSubWinPassenger::Look cHudWorkSubWinPassenger::kOmlLook = {
    2, {"OMELLE_SUB_LISME", "OMELLE_SUB_HOBB"}, 164, kSubFocusOutSet2};

cHudWorkSubWinPassenger::cHudWorkSubWinPassenger(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look)
    : cHudWorkSubWinBase(a, b, c, d), mLook(look) {
  createWindowSeqs(subScreenPackage(look.column), hashName("Cursor_Passenger_Select"), kSubLayerBody,
                   hashName("Cursor-Null"));
  mWindowLook = true;
  mFrameTrack = hashName("Passenger");
  mFrameNode = hashName("passenger");
  mSelectTrack = hashName("Passenger_Select");
  mSelectShown = false;
  mWaitTextOut = true;
  mFrameOpenColor = look.outColor;
  mFrameOutColor = look.outColor;
}

cHudWorkSubWinPassenger::~cHudWorkSubWinPassenger() { mRows.clear(); }

cHudWorkSubWinPassenger* cHudWorkSubWinPassenger::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinPassenger>(host);
}
cHudWorkSubWinOmlPassenger* cHudWorkSubWinOmlPassenger::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinOmlPassenger>(host);
}

uint32_t cHudWorkSubWinPassenger::anchorOf(int32_t row) const {
  return subRowNode("p_", std::clamp<int32_t>(row, 0, kMaxRows - 1));
}
uint32_t cHudWorkSubWinPassenger::iconNodeOf(int32_t row) const {
  return subRowNode("p_icon", std::clamp<int32_t>(row, 0, kMaxRows - 1));
}

void cHudWorkSubWinPassenger::buildRows() {
  mRows.clear();
  // The || binds tighter than the ?:, so either test alone gives two rows.
  mRowCount = mLook.secondFlag == 0 || checkGameFlag(mLook.secondFlag) ? 2 : 1;
  const char* package = subScreenPackage(mLook.column);
  for (int32_t i = 0; i < mRowCount; ++i) {
    // The portrait stands twice (icon and name); frame and mark play none.
    cHudWorkSubWinEquipmentItem row;
    QelObjSeq::SPtr mark = makeSubSeq(*this, package, kSubLayerMark);
    QelObjSeq::SPtr label = makeSubSeq(*this, package, kSubLayerBody, hashName(kPortraits[i]));
    QelObjSeq::SPtr back = makeSubSeq(*this, package, kSubLayerBody);
    QelObjSeq::SPtr icon = makeSubSeq(*this, package, kSubLayerBody, hashName(kPortraits[i]));
    row.setSequences(icon, back, label, mark);
    row.setLayers();
    // Both portraits go on one node; back and mark are not hung here, but onClosing hangs all
    // four.
    hangOnNode(label.get(), mTextSeq.get(), iconNodeOf(i));
    hangOnNode(icon.get(), mTextSeq.get(), iconNodeOf(i));
    row.setText(mLook.texts[i]);
    row.mId = uint8_t(i);
    mRows[i] = row;
  }
}

void cHudWorkSubWinPassenger::onStarted() {
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(0));
  showSubSeq(mCursorSeq.get(), false);
}

void cHudWorkSubWinPassenger::onClosing() {
  hangOnNode(mFrameSeq.get(), mTextSeq.get(), mFrameNode);
  for (auto& [i, row] : mRows)
    for (QelObjSeq* s : {row.mLabelSeq.get(), row.mIconSeq.get(), row.mBackSeq.get(), row.mMarkSeq.get()})
      hangOnNode(s, mTextSeq.get(), iconNodeOf(i));
}

void cHudWorkSubWinPassenger::updateCursor() { hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor)); }

void cHudWorkSubWinPassenger::onFocusIn() {
  moveCursor(0);
  // The mark goes to the first row at each focus, whatever row the cursor is on.
  markSubRow(mRows, 0);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinPassenger::getCursorPos(QelVec3& out) {
  out = subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor));
}

float cHudWorkSubWinPassenger::enterAtPos(QelVec3 position) {
  const uint32_t anchors[kMaxRows] = {anchorOf(0), anchorOf(1)};
  // With one row listed only the first anchor is searched, so the cursor cannot land on a second
  // passenger who is not there.
  mCursor = int8_t(nearestSubAnchor(mLayoutSeq.get(), anchors, std::min<int32_t>(mRowCount, kMaxRows), position.y));
  updateCursor();
  return subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)).y;
}

QelString cHudWorkSubWinPassenger::getInfoText() {
  // A cursor with no row gives an empty text.
  auto it = mRows.find(mCursor);
  return it == mRows.end() ? QelString() : it->second.getText();
}

uint8_t cHudWorkSubWinPassenger::choosePassenger() {
  // Only row 1 can lead to the wormhole; any other cursor value is a talk.
  if (mCursor != 1) return kTalk;
  cGameManager* game = getGameManager();
  EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
  cEventStateControl* states = demo ? demo->getEventStates() : nullptr;
  cEventHobbWormholeState* wormhole = states ? states->wormholeState() : nullptr;
  // Each lookup above passes null on, so no game, no demo and no event states all end here as a
  // talk rather than a refusal.
  if (!states) return kTalk;
  // An event-state control always holds its wormhole state; without one the
  // trip cannot be asked for.
  if (!wormhole || !wormhole->isWormholeUsable()) return kWormholeRefused;
  // Reached only when isWormholeUsable returned true, so a refused trip makes no request.
  wormhole->requestFromPauseMenu();
  return kWormholeRequested;
}

// ---- The pilot-set-2 vehicle's window ----

void cHudWorkSubWinOmlPassenger::onFocusIn() {
  moveCursor(0);
  // No row is marked here, unlike in the window it derives from.
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinOmlPassenger::decide() {
  // Only recolours the cursor row; mCursor stays as it is and nothing is written to the game
  // record.
  auto it = mRows.find(mCursor);
  if (it != mRows.end()) it->second.setColor(kSubCursor);
}
