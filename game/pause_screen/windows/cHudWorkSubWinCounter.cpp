/*
 * Lists the counters the player has, lets the cursor pick one and equips it. Two numberings run
 * side by side: mCursor and the node tables count display positions, while mRows, mEquipped and
 * the game record use counter ids, and mRowIds leads from position to id. buildRows fills that
 * mapping at opening, and the cursor, decide and closing code depend on it. The second class
 * reuses the rows, painting and closing for a single fixed row on its own anchor, and keeps its
 * choice inside the window.
 */
#include "game/pause_screen/windows/cHudWorkSubWinCounter.h"

#include <algorithm>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cHudWorkSubWinCounter, cHudWorkSubWinBase)
QEL_DEFINE_DTI(cHudWorkSubWinLismeCounter, cHudWorkSubWinCounter)

const cHudWorkSubWinCounter::Counter cHudWorkSubWinCounter::kCounterTable[kCounters] = {
    {"R-Striker", "R-STRIKER", "DORRAN_SUB_REFLEX", 0},
    {"S-Attacker", "S-ATTACKER", "DORRAN_SUB_SHIFT", 363},
    {"B-Reflector", "B-REFLECTOR", "DORRAN_SUB_REFLECTER", 364},
};
// Indexed by display position, not by counter id.
const uint32_t cHudWorkSubWinCounter::kAnchors[kCounters] = {hashName("c_01"), hashName("c_02"), hashName("c_03")};

namespace {
constexpr int32_t kPilotColumn = 0, kVehicleColumn = 1, kLismeColumn = 3;
const uint32_t kTextNodes[cHudWorkSubWinCounter::kCounters] = {hashName("c_text01"), hashName("c_text02"),
                                                                hashName("c_text03")};
const uint32_t kIconNodes[cHudWorkSubWinCounter::kCounters] = {hashName("c_icon01"), hashName("c_icon02"),
                                                                hashName("c_icon03")};
constexpr uint32_t kLismeAnchor = hashName("s_01");
}  // namespace

cHudWorkSubWinCounter::cHudWorkSubWinCounter(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubWinCounter(a, b, c, d, kPilotColumn) {}

// The column picks the package for the window's own sequences, which lets the derived window reuse
// this setup with other artwork.
cHudWorkSubWinCounter::cHudWorkSubWinCounter(int32_t a, int32_t b, int32_t c, int32_t d, int32_t column)
    : cHudWorkSubWinBase(a, b, c, d) {
  createWindowSeqs(subScreenPackage(column), hashName("Cursor_Select"));
  mWindowLook = true;
  mFrameTrack = hashName("Counter");
  mFrameNode = hashName("counter");
  mSelectTrack = hashName("Counter_Select");
  // coOpenWindow still plays the select track but leaves it hidden; the first focus-in request
  // shows it.
  mSelectShown = false;
  mFrameOpenColor = kSubFocusOut;
  mFrameOutColor = kSubFocusOut;
}

cHudWorkSubWinCounter::~cHudWorkSubWinCounter() { mRows.clear(); }

cHudWorkSubWinCounter* cHudWorkSubWinCounter::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinCounter>(host);
}

// The clamp keeps the index inside mRowIds. Before buildRows has run the array is all zero, so the
// answer is id 0.
uint8_t cHudWorkSubWinCounter::cursorId() const { return mRowIds[std::clamp<int32_t>(mCursor, 0, kCounters - 1)]; }

void cHudWorkSubWinCounter::buildRows() {
  mRows.clear();
  // Id 0 is listed without a flag test, so the window has at least one row. With flag 363 clear
  // and 364 set, mRowIds becomes {0, 2} and mRowCount 2: counter 2 hangs on "c_text02" and
  // "c_icon02" but is stored under key 2.
  mRowIds[0] = 0;
  mRowCount = 1;
  for (uint8_t id = 1; id < kCounters; ++id)
    if (checkGameFlag(kCounterTable[id].flag)) mRowIds[mRowCount++] = id;
  for (int32_t p = 0; p < mRowCount; ++p) {
    const Counter& c = kCounterTable[mRowIds[p]];
    cHudWorkSubWinEquipmentItem row;
    row.create(*this, subScreenPackage(kPilotColumn), hashName(c.name), hashName(c.icon),
               subScreenPackage(kVehicleColumn), hashName("Icon_Frame"));
    row.hangOn(mTextSeq.get(), kTextNodes[p], kIconNodes[p]);
    row.setText(c.text);
    mRows[mRowIds[p]] = row;
  }
  cGameManager* game = getGameManager();
  // Read before the focus hooks below, because they paint and mark the rows with mEquipped.
  // Without a game manager counter 0 counts as equipped.
  mEquipped = game ? game->pilotCounter() : 0;
  // Focus-in places the cursor and marks the equipped row; the focus-out after it repaints with
  // -1, an id no row has, so the window opens without a highlighted row.
  onFocusIn();
  onFocusOut();
  paintSubRows(mRows, mEquipped, -1);
}

// Nodes go by position and rows by id, so each row is looked up through mRowIds. find is used
// because operator[] would add an empty row for a missing id.
void cHudWorkSubWinCounter::onClosing() {
  for (int32_t p = 0; p < mRowCount && p < kCounters; ++p)
    if (auto it = mRows.find(mRowIds[p]); it != mRows.end())
      it->second.hangOn(mTextSeq.get(), kTextNodes[p], kIconNodes[p]);
}

// Painting takes the id, hanging the position: with mRowIds {0, 2} and cursor 1, row 2 is painted
// and the cursor hangs on "c_02".
void cHudWorkSubWinCounter::updateCursor() {
  paintSubRows(mRows, mEquipped, cursorId());
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kAnchors[std::clamp<int32_t>(mCursor, 0, kCounters - 1)]);
}

// Repaints with no equipped row first, then marks the new one. The write to the game record is
// what makes the choice last, since buildRows reads mEquipped back from there at the next opening.
void cHudWorkSubWinCounter::decide() {
  paintSubRows(mRows, -1, cursorId());
  mEquipped = cursorId();
  markSubRow(mRows, mEquipped);
  if (cGameManager* game = getGameManager()) game->pilotCounter() = mEquipped;
}

void cHudWorkSubWinCounter::onFocusOut() { paintSubRows(mRows, mEquipped, -1); }

void cHudWorkSubWinCounter::onFocusIn() {
  moveCursor(0);
  markSubRow(mRows, mEquipped);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kAnchors[std::clamp<int32_t>(mCursor, 0, kCounters - 1)]);
}

// Answers a local position, where the base answers a world position; the two must not be compared.
void cHudWorkSubWinCounter::getCursorPos(QelVec3& out) {
  out = subNodeLocalPos(mLayoutSeq.get(), kAnchors[std::clamp<int32_t>(mCursor, 0, kCounters - 1)]);
}

// The search is limited to the listed rows, so with two rows "c_03" is not a candidate. Rows are
// not repainted here; onFocusIn does that through moveCursor(0).
float cHudWorkSubWinCounter::enterAtPos(QelVec3 position) {
  mCursor = static_cast<int8_t>(
      nearestSubAnchor(mLayoutSeq.get(), kAnchors, std::min<int32_t>(mRowCount, kCounters), position.y));
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kAnchors[mCursor]);
  return subNodeLocalPos(mLayoutSeq.get(), kAnchors[mCursor]).y;
}

QelString cHudWorkSubWinCounter::getInfoText() {
  auto it = mRows.find(cursorId());
  return it == mRows.end() ? QelString() : it->second.getText();
}

// ---- The pilot-set-2 pilot's window ----

cHudWorkSubWinLismeCounter::cHudWorkSubWinLismeCounter(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubWinCounter(a, b, c, d, kLismeColumn) {
  // The base constructor has already set both colours, so these assignments must stay in the body,
  // which runs after it.
  mFrameOpenColor = kSubFocusIn;
  mFrameOutColor = kSubFocusOutSet2;
  mWaitTextOut = true;
}

cHudWorkSubWinLismeCounter* cHudWorkSubWinLismeCounter::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinLismeCounter>(host);
}

// Row 0 sits at position 0 under key 0 on the first text and icon nodes, which is what lets the
// inherited onClosing and getInfoText work unchanged.
void cHudWorkSubWinLismeCounter::buildRows() {
  mRows.clear();
  mRowCount = 1;
  mEquipped = 0;
  mRowIds[0] = 0;
  cHudWorkSubWinEquipmentItem row;
  row.create(*this, subScreenPackage(kLismeColumn), hashName("Unchained.D.D.F"), hashName("UNCHAINEDDF_E"),
             subScreenPackage(kLismeColumn), hashName("Icon_Frame"));
  row.hangOn(mTextSeq.get(), kTextNodes[0], kIconNodes[0]);
  row.setText("LISME_SUB_UNCHAIN");
  row.mId = 0;
  mRows[0] = row;
  onFocusIn();
  onFocusOut();
}

void cHudWorkSubWinLismeCounter::onStarted() {
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kLismeAnchor);
  // The cursor is put in place but stays hidden until coActionMain handles a focus-in request.
  showSubSeq(mCursorSeq.get(), false);
}

void cHudWorkSubWinLismeCounter::updateCursor() {
  paintSubRows(mRows, mEquipped, mCursor);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kLismeAnchor);
}

// The cursor position serves directly as the row key here, since the only row has key 0. Nothing
// goes to the game record, and buildRows sets mEquipped to 0 again.
void cHudWorkSubWinLismeCounter::decide() {
  paintSubRows(mRows, -1, mCursor);
  mEquipped = static_cast<uint8_t>(mCursor);
  markSubRow(mRows, mEquipped);
}

void cHudWorkSubWinLismeCounter::onFocusIn() {
  moveCursor(0);
  markSubRow(mRows, mEquipped);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kLismeAnchor);
}

void cHudWorkSubWinLismeCounter::getCursorPos(QelVec3& out) { out = subNodeLocalPos(mLayoutSeq.get(), kLismeAnchor); }

float cHudWorkSubWinLismeCounter::enterAtPos(QelVec3) {
  mCursor = 0;
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kLismeAnchor);
  return subNodeLocalPos(mLayoutSeq.get(), kLismeAnchor).y;
}

// Does the same as moveCursor but passes on the wrap result, which moveCursor drops.
bool cHudWorkSubWinLismeCounter::stepCursor(int8_t step) {
  const bool wrapped = stepSubCursor(mCursor, step, mRowCount);
  updateCursor();
  return wrapped;
}
