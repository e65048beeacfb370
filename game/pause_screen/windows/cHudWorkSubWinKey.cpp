/*
 * Builds the two key-item windows from game flags and moves their cursor. The grid window packs
 * the owned items into positions 0 to 5, two per row, and keys mRows by position, so drawing,
 * cursor and information text all meet at 2 x row + column. buildRows() must run before the cursor
 * methods, since they rely on the counts it sets. The step methods tell their caller when the
 * cursor left the grid, and enterFromSide() places it when focus arrives. The second window reuses
 * the class for a single item and overrides all that depends on the grid.
 */
#include "game/pause_screen/windows/cHudWorkSubWinKey.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cHudWorkSubWinKey, cHudWorkSubWinBase)
QEL_DEFINE_DTI(cHudWorkSubWinLismeKey, cHudWorkSubWinKey)

const cHudWorkSubWinKey::Item cHudWorkSubWinKey::kItemTable[kItems] = {
    {"01_Icon", "DORRAN_SUB_KEY1"}, {"02_Icon", "DORRAN_SUB_KEY2"}, {"03_Icon", "DORRAN_SUB_KEY3"},
    {"04_Icon", "DORRAN_SUB_KEY4"}, {"05_Icon", "DORRAN_SUB_KEY5"}, {"06_Icon", "DORRAN_SUB_KEY6"},
};
// Indexed by grid position, not by item: the first owned item takes k_icon01 whichever it is.
// These nodes belong to mTextSeq, while kAnchors names the cursor's nodes in mLayoutSeq.
const uint32_t cHudWorkSubWinKey::kItemNodes[kItems] = {hashName("k_icon01"), hashName("k_icon02"),
                                                        hashName("k_icon03"), hashName("k_icon04"),
                                                        hashName("k_icon05"), hashName("k_icon06")};
const uint32_t cHudWorkSubWinKey::kAnchors[kItems] = {hashName("k_01"), hashName("k_02"), hashName("k_03"),
                                                      hashName("k_04"), hashName("k_05"), hashName("k_06")};

namespace {
// The column picks the package of the window's sequences and, in the constructor, the frame colour
// set.
constexpr int32_t kPilotColumn = 0, kLismeColumn = 3;
constexpr int32_t kLismeFlag = 306;
}  // namespace

cHudWorkSubWinKey::cHudWorkSubWinKey(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubWinKey(a, b, c, d, kPilotColumn) {}

cHudWorkSubWinKey::cHudWorkSubWinKey(int32_t a, int32_t b, int32_t c, int32_t d, int32_t column)
    : cHudWorkSubWinBase(a, b, c, d) {
  createWindowSeqs(subScreenPackage(column), hashName("Cursor_Icon"));
  mWindowLook = true;
  mFrameTrack = hashName("Key");
  mFrameNode = hashName("key");
  mSelectTrack = hashName("Key_Select");
  mSelectShown = false;
  mFrameOpenColor = column == kPilotColumn ? kSubFocusOut : kSubFocusOutSet2;
  // Opening and unfocused colours are equal, so the window opens looking unfocused; the
  // main-weapon window opens in kSubFocusIn instead.
  mFrameOutColor = mFrameOpenColor;
}

cHudWorkSubWinKey::~cHudWorkSubWinKey() { mRows.clear(); }

cHudWorkSubWinKey* cHudWorkSubWinKey::create(cHudWork* host) { return createSubPanel<cHudWorkSubWinKey>(host); }

int32_t cHudWorkSubWinKey::cellOf(int32_t row, int32_t column) const {
  // The clamp keeps the result a valid index into the six anchors even for a cell outside the
  // grid: row 2, column 1 gives 5, and row 3, column 0 would give 6 and is held at 5.
  return std::clamp<int32_t>(2 * row + column, 0, kItems - 1);
}

void cHudWorkSubWinKey::noteEmpty() {
  // Both windows call this last in buildRows(), once the item count is final.
  if (mItemCount != 0) return;
  mIsEmpty = 1;
  showSubSeq(mCursorSeq.get(), false);
}

void cHudWorkSubWinKey::buildRows() {
  int32_t owned[kItems];
  // Owned items close up in table order. With only flags 248 and 250 set, owned becomes {0, 2}, so
  // the third item is shown at position 1. The table order is therefore tied to the flag order.
  for (int32_t i = 0; i < kItems; ++i)
    if (checkGameFlag(kFirstFlag + i)) owned[mItemCount++] = i;
  mGridColumns = 2;
  // Five items give a single last row and 5 / 2 + 1 = 3 rows; four items give no single row and 2
  // rows.
  mLastRowSingle = static_cast<uint8_t>(mItemCount % 2);
  mGridRows = static_cast<int8_t>(mItemCount / 2 + mItemCount % 2);
  mRows.clear();
  for (int32_t p = 0; p < mItemCount; ++p) {
    const Item& item = kItemTable[owned[p]];
    cHudWorkSubWinKeyItem row;
    // The second sequence is the base and so is made on the body layer; the third is the mark and
    // the fourth the label, both on the overlay layer like the icon.
    row.setSequences(makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerBody),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay));
    row.setLayers();
    row.playTrackAt(hashName("Key_Icon"), 0);
    row.playTrackAt(hashName("Base_Icon"), 1);
    row.playTrackAt(hashName(item.picture), 2);
    row.playTrackAt(hashName(item.picture), 3);
    for (QelObjSeq* s : {row.mIconSeq.get(), row.mBackSeq.get(), row.mLabelSeq.get()})
      hangOnNode(s, mTextSeq.get(), kItemNodes[p]);
    // Mark and base have their tracks set above but are hidden in this grid.
    showSubSeq(row.mMarkSeq.get(), false);
    showSubSeq(row.mBackSeq.get(), false);
    row.setText(item.text);
    mRows[p] = row;
  }
  noteEmpty();
}

void cHudWorkSubWinKey::moveCursor(int8_t step) {
  stepSubCursor(mCursor, step, mGridRows);
  updateCursor();
}

void cHudWorkSubWinKey::updateCursor() {
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kAnchors[cellOf(mCursor, mColumn)]);
}

bool cHudWorkSubWinKey::stepRow(int8_t step) {
  mCursor = static_cast<int8_t>(mCursor + step);
  bool left = false;
  // Stepping past the last row wraps to row 0 and counts as leaving. An empty grid has 0 rows, so
  // a step down also ends on row 0 and reports leaving.
  if (mCursor >= mGridRows) {
    mCursor = 0;
    left = true;
  }
  if (mCursor < 0) {
    mCursor = static_cast<int8_t>(std::max<int32_t>(mGridRows - 1, 0));
    left = true;
  } else if (mLastRowSingle == 1 && mColumn != 0 && 2 * mCursor + mColumn >= mItemCount) {
    // The cell below is the empty one of a short last row, so the cursor slides to that row's only
    // item instead of leaving. With five items, a step down from row 1, column 1 reaches cell 5,
    // which is not below the count of 5, and ends on row 2, column 0.
    mCursor = static_cast<int8_t>(mGridRows - 1);
    mColumn = 0;
    left = false;
  }
  updateCursor();
  return left;
}

bool cHudWorkSubWinKey::stepColumn(int8_t step) {
  mColumn = static_cast<int8_t>(mColumn + step);
  bool left = false;
  if (mColumn >= mGridColumns) {
    mColumn = 0;
    left = true;
  } else if (mColumn < 0) {
    mColumn = static_cast<int8_t>(std::max<int32_t>(mGridColumns - 1, 0));
    left = true;
  }
  // An empty cell counts as leaving too, but the column is kept. With five items, a step right
  // from row 2, column 0 gives 2 x 2 + 1 = 5 and answers true with mColumn at 1.
  if (mColumn != 0 && 2 * mCursor + mColumn >= mItemCount) left = true;
  updateCursor();
  return left;
}

float cHudWorkSubWinKey::enterFromSide(QelVec3 position, int32_t side) {
  // Only the height is compared, so the horizontal place of the panel the focus comes from has no
  // influence.
  auto distance = [&](int32_t row, int32_t column) {
    return std::fabs(position.y - subNodeLocalPos(mLayoutSeq.get(), kAnchors[cellOf(row, column)]).y);
  };
  float best = distance(0, 0);
  mCursor = 0;
  if (side == 0 || side == 1) {
    mColumn = static_cast<int8_t>(side == 0 ? 0 : std::max<int32_t>(mGridColumns - 1, 0));
    // The row nearest in height wins. The strict comparison keeps the earlier row on a tie, and
    // row 0 stays when no row is closer than the first cell.
    for (int32_t r = 0; r < mGridRows; ++r)
      if (const float d = distance(r, mColumn); d < best) {
        best = d;
        mCursor = static_cast<int8_t>(r);
      }
    // The nearest row may lack a right cell. With five items, entering from the right at the
    // height of row 2 finds cell 5 missing and falls back to column 0, the fifth item.
    if (!hasCell(mCursor, mColumn)) mColumn = 0;
  } else {
    if (side == 3) mCursor = static_cast<int8_t>(std::max<int32_t>(mGridRows - 1, 0));
    best = std::min(best, distance(mCursor, 0));
    // From the top or bottom the cursor keeps its former column, unless the row entered has no
    // item there.
    if (!hasCell(mCursor, mColumn)) mColumn = 0;
  }
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kAnchors[cellOf(mCursor, mColumn)]);
  return best;
}

void cHudWorkSubWinKey::getCursorPos(QelVec3& out) {
  out = subNodeLocalPos(mLayoutSeq.get(), kAnchors[cellOf(mCursor, mColumn)]);
}

QelString cHudWorkSubWinKey::getInfoText() {
  // The position is not clamped here, so an empty cell finds no row and gives a default string
  // rather than the text of the last item.
  auto it = mRows.find(2 * mCursor + mColumn);
  return it == mRows.end() ? QelString() : it->second.getText();
}

// ---- The pilot-set-2 pilot's window ----

cHudWorkSubWinLismeKey::cHudWorkSubWinLismeKey(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubWinKey(a, b, c, d, kLismeColumn) {}

cHudWorkSubWinLismeKey* cHudWorkSubWinLismeKey::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinLismeKey>(host);
}

void cHudWorkSubWinLismeKey::buildRows() {
  mRows.clear();
  mItemCount = 0;
  // One flag decides between one row and none. The grid fields are left alone here, which is why
  // the cursor methods below count with mItemCount instead of mGridRows.
  if (checkGameFlag(kLismeFlag)) {
    cHudWorkSubWinKeyItem row;
    row.setSequences(makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerBody, 0, false),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay, 0, false),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay, 0, false));
    row.setLayers();
    row.playTrackAt(hashName("KeyRifle_Icon"), 0);
    row.playTrackAt(hashName("Base_Icon"), 1);
    row.playTrackAt(hashName("01_Icon"), 2);
    row.playTrackAt(hashName("01_Icon"), 3);
    // Unlike in the grid window, the mark is hung as well, so all four follow the first item node.
    for (QelObjSeq* s : {row.mIconSeq.get(), row.mBackSeq.get(), row.mLabelSeq.get(), row.mMarkSeq.get()})
      hangOnNode(s, mTextSeq.get(), kItemNodes[0]);
    row.setText("LISME_SUB_KEY13");
    mRows[0] = row;
    mItemCount = 1;
  }
  noteEmpty();
}

void cHudWorkSubWinLismeKey::moveCursor(int8_t step) { stepCursor(step); }

bool cHudWorkSubWinLismeKey::stepCursor(int8_t step) {
  const bool wrapped = stepSubCursor(mCursor, step, mItemCount);
  updateCursor();
  return wrapped;
}

// With at most one item the cursor has a single place, so the anchor does not depend on mCursor.
void cHudWorkSubWinLismeKey::updateCursor() { hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kAnchors[0]); }

void cHudWorkSubWinLismeKey::getCursorPos(QelVec3& out) { out = subNodeLocalPos(mLayoutSeq.get(), kAnchors[0]); }

QelString cHudWorkSubWinLismeKey::getInfoText() {
  auto it = mRows.find(mCursor);
  return it == mRows.end() ? QelString() : it->second.getText();
}

float cHudWorkSubWinLismeKey::enterFromSide(QelVec3 position, int32_t side) {
  if (side == 2) mCursor = 0;
  // The lower bound matters for an empty list, where 0 - 1 would otherwise put the cursor at -1.
  if (side == 3) mCursor = static_cast<int8_t>(std::max<int32_t>(mItemCount - 1, 0));
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kAnchors[0]);
  return std::fabs(position.y - subNodeLocalPos(mLayoutSeq.get(), kAnchors[0]).y);
}
