/*
 * Turns game flags into a short list of icon rows and moves a cursor over them; nothing is
 * equipped or written back. Opening goes through the base's coOpenWindow, which calls buildRows,
 * and the flags are read only there, so a flag that changes later shows at the next build. Each
 * row is four sequences hung on one node, with some hidden according to the kind of item. Rows are
 * keyed by display position, so mCursor finds its row directly.
 */
#include "game/pause_screen/windows/cHudWorkSubWinExtra.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cHudWorkSubWinExtra, cHudWorkSubWinBase)

const cHudWorkSubWinExtra::Item cHudWorkSubWinExtra::kItemTable[kItems] = {
    {296, "Zudrel_Icon", "DORRAN_SUB_KEY8", Shows::kIcon},
    {0, "Coin_Icon", "DORRAN_SUB_KEY7", Shows::kCoins},
    {297, "Oyla_Icon", "DORRAN_SUB_KEY10", Shows::kIcon},
    {294, "Grass_Icon", "DORRAN_SUB_KEY9", Shows::kIconAndBase},
    {298, "Pellit_Icon", "DORRAN_SUB_KEY12", Shows::kIcon},
    {295, "Booster_Icon", "DORRAN_SUB_KEY11", Shows::kIconAndBase},
};
const uint32_t cHudWorkSubWinExtra::kItemNodes[kRowSlots] = {hashName("e_icon01"), hashName("e_icon02"),
                                                             hashName("e_icon03")};
const uint32_t cHudWorkSubWinExtra::kAnchors[kRowSlots] = {hashName("e_01"), hashName("e_02"), hashName("e_03")};

cHudWorkSubWinExtra::cHudWorkSubWinExtra(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubWinBase(a, b, c, d) {
  // A virtual call made in a constructor runs this class's version, even when the object belongs
  // to a further derived class that overrides it.
  createSequences();
  mWindowLook = true;
  mFrameTrack = hashName("Extra");
  mFrameNode = hashName("extra");
  mSelectTrack = hashName("Extra_Select");
  mSelectShown = false;
  mFrameOpenColor = a == 0 ? kSubFocusOut : kSubFocusOutSet2;
  mFrameOutColor = mFrameOpenColor;
}

cHudWorkSubWinExtra::~cHudWorkSubWinExtra() { mRows.clear(); }

cHudWorkSubWinExtra* cHudWorkSubWinExtra::create(cHudWork* host, int32_t set) {
  return createSubPanel<cHudWorkSubWinExtra>(host, set);
}

// Any set value other than 0 picks column 3. The cursor goes on kSubLayerMark instead of the
// default body layer.
void cHudWorkSubWinExtra::createSequences() {
  constexpr int32_t kColumns[2] = {0, 3};
  createWindowSeqs(subScreenPackage(kColumns[mCreateArgs[0] == 0 ? 0 : 1]), hashName("Cursor_Icon"), kSubLayerMark);
}

// The clamp keeps the index inside the three anchors, so a cursor left at 0 in an empty window
// still gets "e_01".
uint32_t cHudWorkSubWinExtra::anchorOf(int32_t row) const {
  return kAnchors[std::clamp<int32_t>(row, 0, kRowSlots - 1)];
}

void cHudWorkSubWinExtra::buildRows() {
  addItemRows();
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kAnchors[0]);
}

void cHudWorkSubWinExtra::addItemRows() {
  // Counts flags 286 to 293, so the result lies between 0 and 8. With three of them set, the coin
  // row plays "03_Icon".
  int32_t coins = 0;
  for (int32_t f = 0; f < kCoinFlags; ++f) coins += checkGameFlag(kFirstCoinFlag + f) ? 1 : 0;
  // Count and map are reset together, so building again replaces the rows and does not add to
  // them.
  mRowCount = 0;
  mRows.clear();
  // Static, so the message is printed once per run and not once per window or opening.
  static bool reported = false;
  // Table order is both display order and priority: with flags 296, 297 and 294 set and one coin
  // found, the rows are 296, the coins and 297, and 294 is left out.
  for (const Item& item : kItemTable) {
    // The coin entry's flag 0 is a placeholder that is not looked up; the count decides.
    const bool listed = item.shows == Shows::kCoins ? coins > 0 : checkGameFlag(item.flag);
    if (!listed) continue;
    // The packages give three rows; a fourth to sixth item would hang on no
    // node. The first three are listed.
    if (mRowCount >= kRowSlots) {
      if (!reported) std::fprintf(stderr, "sub-screen: more than %d extra items; the first %d are shown\n",
                                  kRowSlots, kRowSlots);
      reported = true;
      continue;
    }
    cHudWorkSubWinKeyItem row;
    row.setSequences(makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerBody),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay),
                     makeSubSeq(*this, kSubIconPackage, kSubLayerOverlay));
    row.setLayers();
    row.playTrackAt(hashName(item.icon), 0);
    row.playTrackAt(hashName("Base_Icon"), 1);
    if (item.shows == Shows::kCoins) {
      char count[24];
      std::snprintf(count, sizeof count, "%02d_Icon", coins);
      row.playTrackAt(hashName(count), 2);
      row.playTrackAt(hashName("X_Icon"), 3);
    } else {
      row.playTrackAt(hashName("X_Icon"), 2);
      row.playTrackAt(hashName("01_Icon"), 3);
    }
    for (QelObjSeq* s : {row.mIconSeq.get(), row.mBackSeq.get(), row.mMarkSeq.get(), row.mLabelSeq.get()})
      hangOnNode(s, mTextSeq.get(), kItemNodes[mRowCount]);
    // A coin row keeps its four sequences visible. Other items lose the label and mark, and kIcon
    // loses the back as well, so kIcon shows the icon alone and kIconAndBase the icon with its
    // back.
    if (item.shows != Shows::kCoins) {
      showSubSeq(row.mLabelSeq.get(), false);
      showSubSeq(row.mMarkSeq.get(), false);
    }
    if (item.shows == Shows::kIcon) showSubSeq(row.mBackSeq.get(), false);
    row.setText(item.text);
    // mRowCount serves as the slot index for both the nodes and the key, so it must not be raised
    // until the row is stored.
    mRows[mRowCount] = row;
    ++mRowCount;
  }
  if (mRowCount == 0) {
    mIsEmpty = 1;
    showSubSeq(mCursorSeq.get(), false);
  }
}

// Hidden sequences are hung again too, which leaves their visibility as it was. The map key equals
// the node index, so no id mapping is needed.
void cHudWorkSubWinExtra::onClosing() {
  for (int32_t p = 0; p < mRowCount && p < kRowSlots; ++p)
    if (auto it = mRows.find(p); it != mRows.end()) {
      cHudWorkSubWinKeyItem& row = it->second;
      for (QelObjSeq* s : {row.mIconSeq.get(), row.mBackSeq.get(), row.mMarkSeq.get(), row.mLabelSeq.get()})
        hangOnNode(s, mTextSeq.get(), kItemNodes[p]);
    }
}

void cHudWorkSubWinExtra::moveCursor(int8_t step) {
  stepSubCursor(mCursor, step, kRowSlots);
  updateCursor();
}

// Ranges over the listed rows, while moveCursor ranges over the three slots: with two items, only
// moveCursor can reach the third slot.
bool cHudWorkSubWinExtra::stepCursor(int8_t step) {
  const bool wrapped = stepSubCursor(mCursor, step, mRowCount);
  updateCursor();
  return wrapped;
}

void cHudWorkSubWinExtra::updateCursor() { hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor)); }

void cHudWorkSubWinExtra::getCursorPos(QelVec3& out) { out = subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)); }

// Only anchors of listed rows are candidates, so entering by position does not land on an unused
// slot while rows exist.
float cHudWorkSubWinExtra::enterAtPos(QelVec3 position) {
  mCursor = static_cast<int8_t>(
      nearestSubAnchor(mLayoutSeq.get(), kAnchors, std::min<int32_t>(mRowCount, kRowSlots), position.y));
  updateCursor();
  return subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)).y;
}

float cHudWorkSubWinExtra::enterFromSide(QelVec3, int32_t side) {
  // With two rows, side 3 gives cursor 1 and "e_02". Without rows the maximum turns -1 into 0. The
  // position is ignored.
  mCursor = static_cast<int8_t>(side == 3 ? std::max<int32_t>(mRowCount - 1, 0) : 0);
  updateCursor();
  return subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)).y;
}

// The lookup uses find, so asking on a slot without a row answers an empty string and adds nothing
// to the map.
QelString cHudWorkSubWinExtra::getInfoText() {
  auto it = mRows.find(mCursor);
  return it == mRows.end() ? QelString() : it->second.getText();
}
