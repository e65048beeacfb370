/*
 * Lists a vehicle's sub-weapons and equips the one under the cursor, much as the main-weapon
 * window does. The Look table also names the game manager method that gives access to the
 * selection, so both vehicles read and write their own record through the same code. buildRows()
 * packs the available ids into mList; cursorId() turns the cursor row back into an id, and the
 * rows, colours and marks go by that id. The window opens unfocused, and the enter methods place
 * the cursor when focus arrives from a neighbour.
 */
#include "game/pause_screen/windows/cHudWorkSubWinMaSub.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cHudWorkSubWinMaSub, cHudWorkSubWinBase)
QEL_DEFINE_DTI(cHudWorkSubWinOmlSub, cHudWorkSubWinMaSub)

// The flags are those the pause menu checks the tank's selection against.
const cHudWorkSubWinMaSub::Look cHudWorkSubWinMaSub::kMaLook = {
    1,
    7,
    {{"Missile", "MISSILE", "GVANTOR_SUB_MISSILE", 0},
     {"H-Missile", "H-MISSILE", "GVANTOR_SUB_H-MISSILE", 350},
     {"Burn", "BURN", "GVANTOR_SUB_BARN", 351},
     {"Spiral", "SPIRAL", "GVANTOR_SUB_SPIRAL", 352},
     {"Repulsion", "REPULSION", "GVANTOR_SUB_REPULSION", 353},
     {"Impact", "IMPACT", "GVANTOR_SUB_IMPACT", 354},
     {"Fa-Blast", "FA-BLAST", "GVANTOR_SUB_FA-BLAST", 349}},
    &cGameManager::vehicleSubWeapon,
    kSubFocusOut};
const cHudWorkSubWinMaSub::Look cHudWorkSubWinMaSub::kOmlLook = {
    2,
    3,
    {{"Missile", "MISSILE_A", "OMELLE_SUB_MISSILE", 0},
     {"Spark", "SPARK_A", "OMELLE_SUB_SPARK", 0},
     {"W.Bind", "W-BIND_A", "OMELLE_SUB_WATER", 0}},
    &cGameManager::vehicle2SubWeapon,
    kSubFocusOutSet2};

cHudWorkSubWinMaSub::cHudWorkSubWinMaSub(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look)
    : cHudWorkSubWinBase(a, b, c, d), mLook(look) {
  createWindowSeqs(subScreenPackage(look.column), hashName("Cursor_Select"), kSubLayerBody, hashName("Cursor-Null"));
  // Slots without a row hold kNoRow from the start, and buildRows() restores that before each
  // listing.
  std::fill(std::begin(mList), std::end(mList), kNoRow);
  mWindowLook = true;
  mFrameTrack = hashName("Sub");
  mFrameNode = hashName("sub");
  mSelectTrack = hashName("Sub_Select");
  mSelectShown = false;
  // The opening colour is the unfocused one, in step with the onFocusOut() that ends buildRows().
  mFrameOpenColor = look.outColor;
  mFrameOutColor = look.outColor;
}

cHudWorkSubWinMaSub::~cHudWorkSubWinMaSub() { mRows.clear(); }

cHudWorkSubWinMaSub* cHudWorkSubWinMaSub::create(cHudWork* host) { return createSubPanel<cHudWorkSubWinMaSub>(host); }
cHudWorkSubWinOmlSub* cHudWorkSubWinOmlSub::create(cHudWork* host) { return createSubPanel<cHudWorkSubWinOmlSub>(host); }

int32_t cHudWorkSubWinMaSub::selection() const {
  cGameManager* game = getGameManager();
  // selection is a pointer to a member function, and the brackets are needed because a call binds
  // tighter than ->*. The method returns a reference, which lets decide() assign through the same
  // expression. Without a game manager the first weapon counts as selected.
  return game ? (game->*mLook.selection)() : 0;
}

uint32_t cHudWorkSubWinMaSub::anchorOf(int32_t row) const {
  return subRowNode("s_", std::clamp<int32_t>(row, 0, kMaxRows - 1));
}

int32_t cHudWorkSubWinMaSub::cursorId() const { return mCursor >= 0 && mCursor < mRowCount ? mList[mCursor] : 0; }

// Codes 1 to 3 are the tank's main weapons, so its seven sub-weapons follow as 4 to 10.
int32_t cHudWorkSubWinMaSub::getShortcutCode() const { return cursorId() + 4; }

void cHudWorkSubWinMaSub::buildRows() {
  mRows.clear();
  mRowCount = 0;
  std::fill(std::begin(mList), std::end(mList), kNoRow);
  // An id is the place in the table, not the order of the flags. With only flags 349 and 350 set,
  // mList starts {0, 1, 6}: the third row is weapon 6 and its shortcut code is 10.
  for (int32_t id = 0; id < mLook.count; ++id)
    if (mLook.weapons[id].flag == 0 || checkGameFlag(mLook.weapons[id].flag)) mList[mRowCount++] = uint8_t(id);
  mEquipped = uint8_t(selection());
  for (int32_t i = 0; i < mRowCount; ++i) {
    const Weapon& weapon = mLook.weapons[mList[i]];
    cHudWorkSubWinEquipmentItem row;
    row.create(*this, subScreenPackage(mLook.column), hashName(weapon.name), hashName(weapon.icon),
               subScreenPackage(mLook.column), hashName("Icon_Frame"));
    row.hangOn(mTextSeq.get(), subRowNode("s_text", i), subRowNode("s_icon", i));
    row.mId = mList[i];
    row.setText(weapon.text);
    mRows[mList[i]] = row;
  }
  // Both calls are needed, in this order: the first puts the cursor on its anchor and shows the
  // equipped mark, the second repaints the names without a cursor row.
  onFocusIn();
  onFocusOut();
}

void cHudWorkSubWinMaSub::onClosing() {
  for (int32_t i = 0; i < mRowCount; ++i) {
    // The lookup goes through mList because mRows is keyed by id, while the nodes are numbered by
    // row.
    auto it = mRows.find(mList[i]);
    if (it != mRows.end()) it->second.hangOn(mTextSeq.get(), subRowNode("s_text", i), subRowNode("s_icon", i));
  }
}

void cHudWorkSubWinMaSub::updateCursor() {
  // The equipped colour follows the selection read from the game manager at this moment, whereas
  // onFocusOut() uses the copy in mEquipped. An empty list passes -1, since cursorId() would
  // answer the real id 0.
  paintSubRows(mRows, selection(), mRowCount > 0 ? cursorId() : -1);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinMaSub::decide() {
  if (mRowCount <= 0) return;
  const int32_t id = cursorId();
  paintSubRows(mRows, -1, id);
  // mEquipped and the record are set to the same id, so both sources of the equipped colour agree
  // afterwards.
  mEquipped = uint8_t(id);
  markSubRow(mRows, mEquipped);
  if (cGameManager* game = getGameManager()) (game->*mLook.selection)() = uint8_t(id);
}

void cHudWorkSubWinMaSub::onFocusOut() { paintSubRows(mRows, mEquipped, -1); }

void cHudWorkSubWinMaSub::onFocusIn() {
  moveCursor(0);
  markSubRow(mRows, mEquipped);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

bool cHudWorkSubWinMaSub::stepCursor(int8_t step) {
  // The wrap is reported to the caller after the cursor has already moved to its new row and the
  // names are repainted.
  const bool wrapped = stepSubCursor(mCursor, step, mRowCount);
  updateCursor();
  return wrapped;
}

void cHudWorkSubWinMaSub::enterFromSide(QelVec3 position, int32_t side) {
  // From the left or right the row nearest in height is taken; from the top the first and from the
  // bottom the last, with an empty list held at row 0. Any other side keeps the cursor where it
  // was.
  if (side == 0 || side == 1)
    enterAtPos(position);
  else if (side == 2)
    mCursor = 0;
  else if (side == 3)
    mCursor = int8_t(std::max<int32_t>(mRowCount - 1, 0));
  mIsAxelLine = 0;
  // This moves only the cursor sequence. The names are not repainted here; that happens in
  // updateCursor() and in the focus methods.
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinMaSub::getCursorPos(QelVec3& out) { out = subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)); }

float cHudWorkSubWinMaSub::enterAtPos(QelVec3 position) {
  uint32_t anchors[kMaxRows];
  for (int32_t i = 0; i < kMaxRows; ++i) anchors[i] = anchorOf(i);
  // The count limits the search to rows that are filled, although anchors are prepared for every
  // possible row.
  mCursor = int8_t(nearestSubAnchor(mLayoutSeq.get(), anchors, std::min<int32_t>(mRowCount, kMaxRows), position.y));
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
  return subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)).y;
}

QelString cHudWorkSubWinMaSub::getInfoText() {
  auto it = mRows.find(cursorId());
  // The row count is tested because cursorId() answers 0 both for the first weapon and for no row
  // at all.
  return mRowCount > 0 && it != mRows.end() ? it->second.getText() : QelString();
}
