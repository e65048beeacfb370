/*
 * Supplies the tank's lists. Constant tables pair each item's tracks and flag with the nodes of a
 * row, and the constructors hand them to the shared table class, so they are in place before
 * createSequences runs. On top of that, weapons match rows to numbers, maneuvers keep an on/off
 * state in their row objects and redraw switch and cursor from it, the passenger list has a fixed
 * cursor place, and the shortcut list passes assignments between two buttons.
 */
#include "game/pause_screen/lists/cHudWorkSubListGPibbo.h"

#include "engine/core/text/QelHashName.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

QEL_DEFINE_DTI(cHudWorkSubListGPibboWeapon, cHudWorkSubListSkarleTable)
QEL_DEFINE_DTI(cHudWorkSubListGPibboWeaponMain, cHudWorkSubListGPibboWeapon)
QEL_DEFINE_DTI(cHudWorkSubListGPibboWeaponSub, cHudWorkSubListGPibboWeapon)
QEL_DEFINE_DTI(cHudWorkSubListItemManeuver, cHudWorkSubListItemBase)
QEL_DEFINE_DTI(cHudWorkSubListGPibboManeuver, cHudWorkSubListSkarleTable)
QEL_DEFINE_DTI(cHudWorkSubListGPibboPassenger, cHudWorkSubListSkarleTable)
QEL_DEFINE_DTI(cHudWorkSubListGPibboShortcut, cHudWorkSubListSkarleShortcut)

namespace {
constexpr int32_t kTankSet = 4;
#define H(name) hashName(name)
#define TRACKS(select, cursor, title, node) \
  { select, cursor, title, node, "Cursor-Null", "Text_Null", "Text_In", "Text_Out" }
constexpr SubListTracks kMainTracks = TRACKS("Main_Select", "Cursor_Select", "Main", "main");
constexpr SubListTracks kSubTracks = TRACKS("Sub_Select", "Cursor_Select", "Sub", "sub");
constexpr SubListTracks kManeuverTracks = TRACKS("Maneuver_Select", "Cursor_Select", "Maneuver", "maneuver");
constexpr SubListTracks kPassengerTracks =
    TRACKS("Passenger_Select", "Cursor_Passenger_Select", "Passenger", "passenger");
constexpr SubListTracks kShortcutTracks = TRACKS(nullptr, nullptr, "Shortcut", "Shortcut");
#undef TRACKS

// Pastes the digit into the node names: prefix "m_" with n 1 gives m_text01, m_icon01 and m_01.
// The text and icon names are hashed keys, so changing a spelling would ask for another track.
#define ROW(text, icon, flag, label, prefix, n, id) \
  {{H(text), H(icon), flag, label}, {H(prefix "text0" #n), H(prefix "icon0" #n), H(prefix "0" #n)}, id}
const SubListEntry kMainEntries[] = {
    ROW("G-Crusher", "G-CRUSHER_Sub", 0, "SKARLE_CRUSHER", "m_", 1, 1),
    ROW("A-Cluater", "A-CLUSTER_Sub", 309, "GVANTOR_SUB_A-CLUSTER", "m_", 2, 2),
    ROW("R-Buster", "R-BUSTER_Sub", 310, "GVANTOR_SUB_R-BASTER", "m_", 3, 3)};
const int32_t kMainNumbers[] = {0, 1, 2};
const SubListEntry kSubEntries[] = {
    ROW("Missile", "MISSILE_Sub", 0, "GVANTOR_SUB_MISSILE", "s_", 1, 4),
    ROW("H-Missile", "H-MISSILE_Sub", 312, "GVANTOR_SUB_H-MISSILE", "s_", 2, 5),
    ROW("Impact", "IMPACT_Sub", 316, "GVANTOR_SUB_IMPACT", "s_", 3, 9),
    ROW("Burn", "BURN_Sub", 313, "GVANTOR_SUB_BARN", "s_", 4, 6),
    ROW("Spiral", "SPIRAL_Sub", 314, "GVANTOR_SUB_SPIRAL", "s_", 5, 7),
    ROW("Repulsion", "REPULSION_Sub", 315, "GVANTOR_SUB_REPULSION", "s_", 6, 8),
    ROW("Fa-Blast", "FA-BLAST_Sub", 311, "GVANTOR_SUB_FA-BLAST", "s_", 7, 10)};
// Parallel to kSubEntries and indexed by table item, not by row. The orders differ: Impact is item
// 2 but number 5, Burn is item 3 but number 2. Moving an entry means moving its number too.
const int32_t kSubNumbers[] = {0, 1, 5, 2, 3, 4, 6};
// The ids are all 0 here, so a maneuver is found by its table index instead. The escaped bytes
// belong to the hashed icon name; a plain hyphen would not match it.
const SubListEntry kManeuverEntries[] = {
    ROW("Terrun-Sys", "TERRUN\xE2\x80\x90SYS_Sub", 0, "GVANTOR_SUB_TERRUN-SYS", "ma_", 1, 0),
    ROW("Hover", "HOVER_Sub", 307, "GVANTOR_SUB_HOVER", "ma_", 2, 0),
    ROW("Dive", "DIVE_Sub", 0, "GVANTOR_SUB_DIVE", "ma_", 3, 0),
    ROW("R-Jump", "R-JUMP_Sub", 308, "GVANTOR_SUB_R-JUMP", "ma_", 4, 0)};
#undef ROW
// With icon track 0, setupRow makes only the text sequence, so this row has no icon, frame or
// mark.
const SubListEntry kPassengerEntries[] = {
    {{H("Hobb_Icon"), 0, 0, "SKARLE_RETURN"}, {H("p_icon01"), H("p_icon01"), H("p_01")}, 0}};
const SubListEntry kShortcutEntries[] = {
    {{H("Button_ZL"), H("TERRUN\xE2\x80\x90SYS_Sub"), 0, nullptr}, {H("ZL_frame"), H("ZL_Icon"), 0}, 0},
    {{H("Button_ZR"), H("TERRUN\xE2\x80\x90SYS_Sub"), 0, nullptr}, {H("ZR_frame"), H("ZR_Icon"), 0}, 0}};
constexpr uint32_t kSwitchNodes[3] = {H("OnOff01"), H("OnOff02"), H("OnOff03")};
#undef H
}  // namespace

// ---- Weapons ----

int32_t cHudWorkSubListGPibboWeapon::numberOfRow(int32_t row) const {
  // Goes from row to table item to number, because unlisted items shift the rows. If row 1 of the
  // sub-weapons holds item 2, the answer is kSubNumbers[2], which is 5.
  if (!hasRow(row) || !mNumbers) return -1;
  const int32_t item = mRowItem[row];
  return item >= 0 && item < mEntryCount ? mNumbers[item] : -1;
}

void cHudWorkSubListGPibboWeapon::markEquippedByNumber(int32_t number) {
  for (int32_t i = 0; i < mRowCount; ++i)
    if (numberOfRow(i) == number) {
      mEquipped = i;
      updateCursor(true);
      return;
    }
}

cHudWorkSubListGPibboWeaponMain::cHudWorkSubListGPibboWeaponMain(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListGPibboWeapon(a, b, c, d) {
  useTable(kMainTracks, kMainEntries, true);
  mNumbers = kMainNumbers;
}
cHudWorkSubListGPibboWeaponMain* cHudWorkSubListGPibboWeaponMain::create(cHudWork* host) {
  return createSubList<cHudWorkSubListGPibboWeaponMain>(host, kTankSet);
}

cHudWorkSubListGPibboWeaponSub::cHudWorkSubListGPibboWeaponSub(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListGPibboWeapon(a, b, c, d) {
  useTable(kSubTracks, kSubEntries, true);
  mNumbers = kSubNumbers;
}
cHudWorkSubListGPibboWeaponSub* cHudWorkSubListGPibboWeaponSub::create(cHudWork* host) {
  return createSubList<cHudWorkSubListGPibboWeaponSub>(host, kTankSet);
}

// ---- Maneuvers ----

cHudWorkSubListItemManeuver::~cHudWorkSubListItemManeuver() { mSwitchSeq.reset(); }

// Starts on the off track to match mOn being 0. The node is only stored, so this has to run before
// attachRows hangs the rows.
void cHudWorkSubListItemManeuver::setupSwitch(const char* package, uint32_t switchNode, int32_t layer) {
  mSwitchSeq = makeSubSeq(*this, package, layer, hashName("Cursor_Off"));
  mSwitchNode = switchNode;
}

void cHudWorkSubListItemManeuver::attachToFrame(QelObjSeq* textOwner, QelObjSeq* iconOwner) {
  cHudWorkSubListItemBase::attachToFrame(textOwner, iconOwner);
  if (mSwitchSeq) hangOnNode(mSwitchSeq.get(), textOwner, mSwitchNode);
}

// The track follows mOn even when the switch is being hidden, so mOn has to be changed before the
// call.
void cHudWorkSubListItemManeuver::showSwitch(bool shown) {
  playSubTrack(mSwitchSeq.get(), hashName(mOn ? "Cursor_On" : "Cursor_Off"));
  showSubSeq(mSwitchSeq.get(), shown);
}

void cHudWorkSubListItemManeuver::setOn(bool isCursorRow, bool on) {
  mOn = on ? 1 : 0;
  showSwitch(!isCursorRow);
}

cHudWorkSubListGPibboManeuver::cHudWorkSubListGPibboManeuver(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleTable(a, b, c, d) {
  useTable(kManeuverTracks, kManeuverEntries, false);
  // maneuverRow casts the rows without a check, so this list must be filled with this row type.
  mRowMaker = &cHudWorkSubListBase::makeRow<cHudWorkSubListItemManeuver>;
}
cHudWorkSubListGPibboManeuver* cHudWorkSubListGPibboManeuver::create(cHudWork* host) {
  return createSubList<cHudWorkSubListGPibboManeuver>(host, kTankSet);
}

cHudWorkSubListItemManeuver* cHudWorkSubListGPibboManeuver::maneuverRow(int32_t row) const {
  return hasRow(row) ? static_cast<cHudWorkSubListItemManeuver*>(mRows[row].get()) : nullptr;
}

// The base call comes first, as the switches need the finished rows and the frame's layer. Switch
// nodes go by row, not by item: with flag 307 unset, Hover is missing, Dive moves to row 1 and
// takes OnOff01.
void cHudWorkSubListGPibboManeuver::createSequences() {
  cHudWorkSubListSkarleTable::createSequences();
  const int32_t layer = mFrameSeq ? mFrameSeq->layer() : kSubLayerOverlay;
  // Terrun-Sys, always the first row, has no switch.
  for (int32_t r = 1; r <= 3; ++r)
    if (cHudWorkSubListItemManeuver* row = maneuverRow(r)) row->setupSwitch(panelPackage(), kSwitchNodes[r - 1], layer);
}

// Unlike the base version, the marks follow each row's mOn, and mEquipped plays no part. On rows
// other than 0 the cursor shows the on/off state through its own track, which is why the lit row's
// switch is hidden.
void cHudWorkSubListGPibboManeuver::updateCursor(bool) {
  if (!mCursorSeq) return;
  if (mCursor == 0) playSubTrack(mCursorSeq.get(), hashName("Cursor_Select"));
  QelVec3 at;
  getCursorPos(mCursor, at);
  mCursorSeq->mParams.mLocalMatrix.setTranslation(at);
  for (int32_t i = 0; i < mRowCount && i < kMaxRows; ++i) {
    cHudWorkSubListItemManeuver* row = maneuverRow(i);
    if (!row) continue;
    const bool lit = i == mCursor && mActive;
    if (row->mSwitchSeq) row->showSwitch(!lit);
    if (lit) {
      row->setTextColor(mCursorColor);
      row->setMarks(true, row->mOn);
    } else {
      row->setTextColor(row->mOn ? mEquippedColor : mNormalColor);
      row->setMarks(false, row->mOn);
    }
    if (i == mCursor && mCursor != 0)
      playSubTrack(mCursorSeq.get(), hashName(row->mOn ? "Cursor_On_Select" : "Cursor_Off_Select"));
  }
}

// Only the row's state is flipped here; true tells the caller that there is a change to act on.
// updateCursor then gives the cursor the track for the new state.
bool cHudWorkSubListGPibboManeuver::toggleCursorRow() {
  cHudWorkSubListItemManeuver* row = maneuverRow(mCursor);
  if (mCursor == 0 || !row) return false;
  row->mOn = row->mOn ? 0 : 1;
  row->showSwitch(false);
  updateCursor(true);
  return true;
}

// The item is the table index kept in mRowItem, so Dive, item 2, is found even when it stands on
// row 1. setOn hides the switch on the cursor row regardless of focus; the updateCursor call after
// it shows the switch again if the list is not active.
void cHudWorkSubListGPibboManeuver::setSwitchByItem(int32_t item, bool on) {
  for (int32_t i = 0; i < mRowCount; ++i)
    if (mRowItem[i] == item) {
      if (cHudWorkSubListItemManeuver* row = maneuverRow(i)) row->setOn(i == mCursor, on);
      updateCursor(true);
      return;
    }
}

// ---- Passenger ----

cHudWorkSubListGPibboPassenger::cHudWorkSubListGPibboPassenger(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleTable(a, b, c, d) {
  useTable(kPassengerTracks, kPassengerEntries, false);
}
// mBaseCursorSeq has the parameters of mCursorSeq as its parent. This destructor body runs before
// the base destructor, so the child goes first.
cHudWorkSubListGPibboPassenger::~cHudWorkSubListGPibboPassenger() { mBaseCursorSeq.reset(); }
cHudWorkSubListGPibboPassenger* cHudWorkSubListGPibboPassenger::create(cHudWork* host) {
  return createSubList<cHudWorkSubListGPibboPassenger>(host, kTankSet);
}

void cHudWorkSubListGPibboPassenger::createSequences() {
  mBaseCursorSeq = makeListSeq(panelPackage(), kSubLayerOverlay, hashName("Cursor_Passenger_Base"), false);
  cHudWorkSubListSkarleTable::createSequences();
  // Linked only now, because mCursorSeq does not exist before the base call.
  if (mBaseCursorSeq && mCursorSeq) mBaseCursorSeq->mParams.mParent = &mCursorSeq->mParams;
}

// The table has a single row, so the row argument is ignored and the cursor stays in one place.
void cHudWorkSubListGPibboPassenger::getCursorPos(int32_t, QelVec3& out) {
  out = getNodePos(kPassengerEntries[0].nodes.cursorNode);
}

// Leaves the text colour alone, unlike the base version. Only mCursorSeq is moved, as
// mBaseCursorSeq follows it through its parent.
void cHudWorkSubListGPibboPassenger::updateCursor(bool) {
  if (!mCursorSeq) return;
  QelVec3 at;
  getCursorPos(mCursor, at);
  mCursorSeq->mParams.mLocalMatrix.setTranslation(at);
  showSubSeq(mBaseCursorSeq.get(), mActive != 0);
}

// ---- Shortcut buttons ----

cHudWorkSubListGPibboShortcut::cHudWorkSubListGPibboShortcut(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleShortcut(a, b, c, d) {
  useTable(kShortcutTracks, kShortcutEntries, false);
}
cHudWorkSubListGPibboShortcut* cHudWorkSubListGPibboShortcut::create(cHudWork* host) {
  return createSubList<cHudWorkSubListGPibboShortcut>(host, kTankSet);
}

// This one-argument version hides the inherited method of the same name, so the call has to be
// qualified.
void cHudWorkSubListGPibboShortcut::setPressed(bool on) { cHudWorkSubListSkarleShortcut::setPressed(on, 0); }

// Any row but 0 counts as the second button, whose partner is row 0.
void cHudWorkSubListGPibboShortcut::assignToRow(int32_t row, const SubListShortcutItem& item) {
  moveAssignment(row, row == 0 ? 1 : 0, item);
}
