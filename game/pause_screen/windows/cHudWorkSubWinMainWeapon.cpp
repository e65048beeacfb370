/*
 * Lists a pilot's main weapons as rows, moves a cursor over them and equips the row that is
 * decided on. The constructor makes the sequences first, because buildRows hangs each row on nodes
 * of mTextSeq and ends in onFocusIn. From then on one number serves as cursor, key in mRows and
 * weapon, and mEquipped holds the number of the marked row. The second window reuses the cursor
 * and focus code but makes its own sequences and replaces what depends on the row count.
 */
#include "game/pause_screen/windows/cHudWorkSubWinMainWeapon.h"

#include <algorithm>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cHudWorkSubWinMainWeaponVer2, cHudWorkSubWinBase)
QEL_DEFINE_DTI(cHudWorkSubWinLismeMain, cHudWorkSubWinMainWeaponVer2)

const cHudWorkSubWinMainWeaponVer2::Row cHudWorkSubWinMainWeaponVer2::kRows[kRowNodeCount] = {
    {"G-Vollan", "G-VOLLAN", "DORRAN_SUB_GUN1"},   {"Stinger", "STINGER", "DORRAN_SUB_GUN2"},
    {"Splasher", "SPLASHER", "DORRAN_SUB_GUN3"},   {"Persister", "PERSISTER", "DORRAN_SUB_GUN4"},
    {"Absorber", "ABSORBER", "DORRAN_SUB_GUN5"},   {"Whip", "WHIP", "DORRAN_SUB_GUN6"},
    {"Ex-Charge", "EX-CHARGE", "DORRAN_SUB_GUN7"}, {"Wide", "WIDE", "DORRAN_SUB_GUN8"},
};

namespace {
constexpr int32_t kPilotColumn = 0, kVehicleColumn = 1, kLismeColumn = 3;
}  // namespace

cHudWorkSubWinMainWeaponVer2::cHudWorkSubWinMainWeaponVer2(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubWinBase(a, b, c, d) {
  const char* package = subScreenPackage(kPilotColumn);
  mSelectSeq = makeSubSeq(*this, package, kSubLayerBody, 0, false);
  mEnFrameSeq = makeSubSeq(*this, package, kSubLayerOverlay, 0, false);
  mLayoutSeq = makeSubSeq(*this, package, kSubLayerBody, hashName("Cursor_Null"));
  mTextSeq = makeSubSeq(*this, package, kSubLayerText, hashName("Text_Null"));
  mCursorSeq = makeSubSeq(*this, package, kSubLayerBody, hashName("Cursor_Select"), false);
  mFrameSeq = makeSubSeq(*this, package, kSubLayerBody);
  mWindowLook = true;
  mFrameTrack = hashName("Gun");
  mFrameNode = hashName("gun");
  mSelectTrack = hashName("Gun_Select");
  mSelectShown = true;
  mFrameOpenColor = kSubFocusIn;
  mFrameOutColor = kSubFocusOut;
}

// The tag only selects this overload. No sequence is made here, so the derived constructor must
// call createWindowSeqs before anything is hung or played; mEnFrameSeq stays null in that window.
cHudWorkSubWinMainWeaponVer2::cHudWorkSubWinMainWeaponVer2(int32_t a, int32_t b, int32_t c, int32_t d, Sequences)
    : cHudWorkSubWinBase(a, b, c, d) {}

cHudWorkSubWinMainWeaponVer2::~cHudWorkSubWinMainWeaponVer2() {
  mRows.clear();
  mEnFrameSeq.reset();
}

cHudWorkSubWinMainWeaponVer2* cHudWorkSubWinMainWeaponVer2::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinMainWeaponVer2>(host);
}

uint32_t cHudWorkSubWinMainWeaponVer2::anchorOf(int32_t row) const {
  // The clamp keeps the table index valid for any cursor: -1 gives the first anchor and 8 the
  // last.
  return kRowAnchors[std::clamp<int32_t>(row, 0, kRowNodeCount - 1)];
}

void cHudWorkSubWinMainWeaponVer2::buildRows() {
  mRows.clear();
  cGameManager* game = getGameManager();
  // The table has eight rows: a level from a save past 7 lists them all.
  const int32_t level = game ? std::min<int32_t>(game->pilotGunLevel(), kMaxLevel) : 0;
  // Level 0 still lists one weapon, and level 3 lists rows 0 to 3.
  mRowCount = static_cast<int8_t>(level + 1);
  mEquipped = game ? game->pilotMainWeapon() : 0;
  for (int32_t i = 0; i < mRowCount; ++i) {
    cHudWorkSubWinEquipmentItem row;
    row.create(*this, subScreenPackage(kPilotColumn), hashName(kRows[i].name), hashName(kRows[i].icon),
               subScreenPackage(kVehicleColumn), hashName("Icon_Frame"));
    row.hangOn(mTextSeq.get(), kRowTextNodes[i], kRowIconNodes[i]);
    row.setText(kRows[i].text);
    mRows[i] = row;
  }
  // Has to follow the loop, since it marks the equipped row in mRows and places the cursor.
  onFocusIn();
}

void cHudWorkSubWinMainWeaponVer2::onStarted() {
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kRowAnchors[0]);
  showSubSeq(mCursorSeq.get(), true);
  cGameManager* game = getGameManager();
  cWork* player = game ? game->getPlayer() : nullptr;
  // Without a game or a player the energy frame is left as the constructor made it.
  if (player && player->isEnergyGuardEmpty()) {
    showSubSeq(mEnFrameSeq.get(), true);
    playSubTrack(mEnFrameSeq.get(), hashName("En_Frame"));
  }
}

void cHudWorkSubWinMainWeaponVer2::onClosing() {
  hangOnNode(mFrameSeq.get(), mTextSeq.get(), mFrameNode);
  // The rows are hung again on the nodes buildRows used; the range test guards the two node
  // tables, which are indexed by the map key.
  for (auto& [i, row] : mRows)
    if (i >= 0 && i < kRowNodeCount) row.hangOn(mTextSeq.get(), kRowTextNodes[i], kRowIconNodes[i]);
  showSubSeq(mEnFrameSeq.get(), false);
}

void cHudWorkSubWinMainWeaponVer2::updateCursor() {
  paintSubRows(mRows, mEquipped, mCursor);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinMainWeaponVer2::decide() {
  // A cursor with no row changes nothing, so the record receives only the number of a listed
  // weapon.
  if (mRows.count(mCursor) == 0) return;
  // Painted with -1 as the equipped row because mEquipped still holds the old choice here;
  // markSubRow then marks the new one.
  paintSubRows(mRows, -1, mCursor);
  mEquipped = static_cast<uint8_t>(mCursor);
  markSubRow(mRows, mEquipped);
  if (cGameManager* game = getGameManager()) game->pilotMainWeapon() = static_cast<uint8_t>(mCursor);
}

void cHudWorkSubWinMainWeaponVer2::onFocusOut() {
  // -1 stands for no cursor row while the focus is elsewhere.
  paintSubRows(mRows, mEquipped, -1);
  setSubColor(mEnFrameSeq.get(), kSubGuardOut);
}

void cHudWorkSubWinMainWeaponVer2::onFocusIn() {
  moveCursor(0);
  markSubRow(mRows, mEquipped);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
  setSubColor(mEnFrameSeq.get(), kSubCursor);
}

void cHudWorkSubWinMainWeaponVer2::getCursorPos(QelVec3& out) {
  out = subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor));
}

float cHudWorkSubWinMainWeaponVer2::enterAtPos(QelVec3 position) {
  // Only the height is compared, and only listed rows take part: at gun level 2 the search covers
  // three anchors, so the cursor cannot land on a weapon that is not listed. The return value is
  // the height of the chosen anchor, not the height passed in.
  mCursor = static_cast<int8_t>(
      nearestSubAnchor(mLayoutSeq.get(), kRowAnchors, std::min<int32_t>(mRowCount, kRowNodeCount), position.y));
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
  return subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)).y;
}

QelString cHudWorkSubWinMainWeaponVer2::getInfoText() {
  auto it = mRows.find(mCursor);
  return it == mRows.end() ? QelString() : it->second.getText();
}

// ---- The pilot-set-2 pilot's window ----

cHudWorkSubWinLismeMain::cHudWorkSubWinLismeMain(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubWinMainWeaponVer2(a, b, c, d, Sequences::kOwn) {
  createWindowSeqs(subScreenPackage(kLismeColumn), hashName("Cursor_Select"));
  mWindowLook = true;
  mFrameTrack = hashName("Main");
  mFrameNode = hashName("main");
  mSelectTrack = hashName("Main_Select");
  mSelectShown = true;
  mFrameOpenColor = kSubFocusIn;
  mFrameOutColor = kSubFocusOutSet2;
}

cHudWorkSubWinLismeMain* cHudWorkSubWinLismeMain::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinLismeMain>(host);
}

uint32_t cHudWorkSubWinLismeMain::anchorOf(int32_t) const { return kRowAnchors[0]; }

void cHudWorkSubWinLismeMain::buildRows() {
  mRows.clear();
  mRowCount = 1;
  mEquipped = 0;
  cHudWorkSubWinEquipmentItem row;
  row.create(*this, subScreenPackage(kLismeColumn), hashName("I-Hix"), hashName("I-HIX_E"),
             subScreenPackage(kLismeColumn), 0);
  row.hangOn(mTextSeq.get(), hashName("m_text01"), hashName("m_icon01"));
  row.setText("LISME_SUB_I-HIX");
  row.mId = 0;
  mRows[0] = row;
  onFocusIn();
}

void cHudWorkSubWinLismeMain::onClosing() {
  // Unlike the function it overrides, this does not hang the frame again and has no energy frame
  // to hide.
  for (auto& [i, row] : mRows) row.hangOn(mTextSeq.get(), hashName("m_text01"), hashName("m_icon01"));
}

void cHudWorkSubWinLismeMain::decide() {
  paintSubRows(mRows, -1, mCursor);
  // Lasts only until the next buildRows, which sets mEquipped back to 0.
  mEquipped = static_cast<uint8_t>(mCursor);
  markSubRow(mRows, mEquipped);
}

float cHudWorkSubWinLismeMain::enterAtPos(QelVec3) {
  // The height passed in cannot matter with a single row, so the cursor goes straight to it.
  mCursor = 0;
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), kRowAnchors[0]);
  return subNodeLocalPos(mLayoutSeq.get(), kRowAnchors[0]).y;
}
