/*
 * Lists a vehicle's main weapons, follows the cursor over them and equips the one decided on. A
 * Look table supplies all that differs between the two vehicles, so the second class only passes
 * another table. buildRows() packs the available weapons into mRowWeapon, which turns a cursor row
 * into a weapon id; mRows, the colours and the equipped mark all go by that id, while nodes and
 * anchors go by the row. Focus changes and cursor moves repaint the rows from mEquipped and the
 * cursor.
 */
#include "game/pause_screen/windows/cHudWorkSubWinMaMain.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cHudWorkSubWinMaMain, cHudWorkSubWinBase)
QEL_DEFINE_DTI(cHudWorkSubWinOmlMain, cHudWorkSubWinMaMain)

const cHudWorkSubWinMaMain::Look cHudWorkSubWinMaMain::kMaLook = {
    1,
    3,
    {{"G-Crusher", "G-CRUSHER", "GVANTOR_SUB_CRUSHER", 0},
     {"A-Cluater", "A-CLUSTER", "GVANTOR_SUB_A-CLUSTER", 347},
     {"R-Buster", "R-BUSTER", "GVANTOR_SUB_R-BASTER", 348}},
    true,
    kSubFocusOut};
const cHudWorkSubWinMaMain::Look cHudWorkSubWinMaMain::kOmlLook = {
    2,
    2,
    {{"Crusher", "CRUSHER_A", "OMELLE_SUB_CRUSHER", 0}, {"A-Blast", "A-BLAST_A", "OMELLE_SUB_A-BLAST", 0}, {}},
    false,
    kSubFocusOutSet2};

// mLook is a reference, so the table passed must outlive the window; the two used here are static.
cHudWorkSubWinMaMain::cHudWorkSubWinMaMain(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look)
    : cHudWorkSubWinBase(a, b, c, d), mLook(look) {
  createWindowSeqs(subScreenPackage(look.column), hashName("Cursor_Select"), kSubLayerBody, hashName("Cursor-Null"));
  mWindowLook = true;
  mFrameTrack = hashName("Main");
  mFrameNode = hashName("main");
  mSelectTrack = hashName("Main_Select");
  mSelectShown = true;
  // The window opens in the focused colour with its select sequence shown, matching the
  // onFocusIn() that ends buildRows().
  mFrameOpenColor = kSubFocusIn;
  mFrameOutColor = look.outColor;
}

cHudWorkSubWinMaMain::~cHudWorkSubWinMaMain() { mRows.clear(); }

cHudWorkSubWinMaMain* cHudWorkSubWinMaMain::create(cHudWork* host) { return createSubPanel<cHudWorkSubWinMaMain>(host); }
cHudWorkSubWinOmlMain* cHudWorkSubWinOmlMain::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinOmlMain>(host);
}

uint32_t cHudWorkSubWinMaMain::anchorOf(int32_t row) const {
  return subRowNode("m_", std::clamp<int32_t>(row, 0, kMaxRows - 1));
}

int32_t cHudWorkSubWinMaMain::cursorWeapon() const {
  // Row and id differ once a weapon is absent. With flag 347 clear and 348 set, mRowWeapon starts
  // {0, 2}, so row 1 gives weapon 2 and getCursorWeaponNumber() gives 3.
  return mCursor >= 0 && mCursor < mRowCount ? mRowWeapon[mCursor] : 0;
}

int32_t cHudWorkSubWinMaMain::getCursorWeaponNumber() const { return cursorWeapon() + 1; }

void cHudWorkSubWinMaMain::buildRows() {
  mRows.clear();
  mRowCount = 0;
  for (int32_t w = 0; w < mLook.count; ++w)
    if (mLook.weapons[w].flag == 0 || checkGameFlag(mLook.weapons[w].flag)) mRowWeapon[mRowCount++] = uint8_t(w);
  cGameManager* game = getGameManager();
  // The pause menu has reset a selection whose flag is missing; a value
  // past the weapons marks no row.
  mEquipped = mLook.usesRecord && game ? game->vehicleMainWeapon() : 0;
  for (int32_t r = 0; r < mRowCount; ++r) {
    const int32_t w = mRowWeapon[r];
    const Weapon& weapon = mLook.weapons[w];
    cHudWorkSubWinEquipmentItem row;
    row.create(*this, subScreenPackage(mLook.column), hashName(weapon.name), hashName(weapon.icon),
               subScreenPackage(mLook.column), hashName("Icon_Frame"));
    row.hangOn(mTextSeq.get(), subRowNode("m_text", r), subRowNode("m_icon", r));
    row.setText(weapon.text);
    row.mId = uint8_t(w);
    // Keyed by weapon id although the nodes above were taken by row, because painting and marking
    // search by id.
    mRows[w] = row;
  }
  onFocusIn();
}

void cHudWorkSubWinMaMain::onStarted() {
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(0));
  showSubSeq(mCursorSeq.get(), true);
}

void cHudWorkSubWinMaMain::onClosing() {
  // Frame and rows are hung again on their nodes of the text sequence. The node names must stay
  // the same as in buildRows().
  hangOnNode(mFrameSeq.get(), mTextSeq.get(), mFrameNode);
  for (int32_t r = 0; r < mRowCount; ++r) {
    auto it = mRows.find(mRowWeapon[r]);
    if (it != mRows.end()) it->second.hangOn(mTextSeq.get(), subRowNode("m_text", r), subRowNode("m_icon", r));
  }
}

void cHudWorkSubWinMaMain::updateCursor() {
  // Without rows cursorWeapon() answers 0, which is also a real weapon id, so -1 is passed to say
  // that there is no cursor row.
  paintSubRows(mRows, mEquipped, mRowCount > 0 ? cursorWeapon() : -1);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinMaMain::decide() {
  if (mRowCount <= 0) return;
  const int32_t w = cursorWeapon();
  // No id is negative, so -1 leaves the equipped colour out and only the cursor row stands out;
  // that row is the equipped one from here on.
  paintSubRows(mRows, -1, w);
  mEquipped = uint8_t(w);
  markSubRow(mRows, mEquipped);
  // The choice is kept in mEquipped for both vehicles, but only a Look with usesRecord hands it on
  // to the game manager.
  if (cGameManager* game = getGameManager(); game && mLook.usesRecord) game->vehicleMainWeapon() = uint8_t(w);
}

// A cursor of -1 takes the white off the cursor row, leaving just the equipped name coloured.
void cHudWorkSubWinMaMain::onFocusOut() { paintSubRows(mRows, mEquipped, -1); }

void cHudWorkSubWinMaMain::onFocusIn() {
  moveCursor(0);
  markSubRow(mRows, mEquipped);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinMaMain::getCursorPos(QelVec3& out) { out = subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)); }

float cHudWorkSubWinMaMain::enterAtPos(QelVec3 position) {
  const uint32_t anchors[kMaxRows] = {anchorOf(0), anchorOf(1), anchorOf(2)};
  // Only the anchors of filled rows are offered to the search, so two listed weapons leave the
  // third anchor out.
  mCursor = int8_t(nearestSubAnchor(mLayoutSeq.get(), anchors, std::min<int32_t>(mRowCount, kMaxRows), position.y));
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
  // The answer is the height of the chosen anchor itself, not the distance to it as in the key
  // windows.
  return subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)).y;
}

QelString cHudWorkSubWinMaMain::getInfoText() {
  auto it = mRows.find(cursorWeapon());
  return mRowCount > 0 && it != mRows.end() ? it->second.getText() : QelString();
}
