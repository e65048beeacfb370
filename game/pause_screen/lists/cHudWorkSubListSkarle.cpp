/*
 * Fills the rows of the guest pilot's lists from constant tables and answers what a row shows: its
 * icon, id, text label and cursor place. Five lists share cHudWorkSubListSkarleTable: their
 * constructors pick tracks and entries with useTable, and createSequences later turns those
 * entries into rows. The sub-weapon list builds its rows group by group, leaves out weapons whose
 * game flag is off, and notes each row in a grid that steers the cursor. mRowItem links a row back
 * to its table entry, except in the shortcut list, where it holds the id put on the button.
 */
#include "game/pause_screen/lists/cHudWorkSubListSkarle.h"

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

QEL_DEFINE_DTI(cHudWorkSubListSkarleTable, cHudWorkSubListSkarleBase)
QEL_DEFINE_DTI(cHudWorkSubListSkarleWeaponMain, cHudWorkSubListSkarleTable)
QEL_DEFINE_DTI(cHudWorkSubListSkarleWeaponCounter, cHudWorkSubListSkarleTable)
QEL_DEFINE_DTI(cHudWorkSubListSkarleMisc, cHudWorkSubListSkarleTable)
QEL_DEFINE_DTI(cHudWorkSubListSkarleKey, cHudWorkSubListSkarleTable)
QEL_DEFINE_DTI(cHudWorkSubListSkarleKey::cHudWorkSubListItemKey, cHudWorkSubListItemBase)
QEL_DEFINE_DTI(cHudWorkSubListItemShortcut, cHudWorkSubListItemBase)
QEL_DEFINE_DTI(cHudWorkSubListSkarleShortcut, cHudWorkSubListSkarleTable)
QEL_DEFINE_DTI(cHudWorkSubListSkarleWeaponSub, cHudWorkSubListSkarleBase)

namespace {
constexpr int32_t kPilotSet = 5;
#define H(name) hashName(name)

constexpr SubListTracks kMainTracks = {"Gun_Select", "Cursor_Gun", "Gun", "gun", "Text_Wait", "Text_Wait", "Text_In", "Text_Out"};
constexpr SubListTracks kSubTracks = {"Sub_Select", "Cursor_Sub", "Sub", "sub", "Text_Wait", "Text_Wait", "Text_In", "Text_Out"};
constexpr SubListTracks kCounterTracks = {"Counter_Select", "Cursor_Counter", "Counter", "counter",
                                          "Text_Wait",      "Text_Wait",      "Text_In",  "Text_Out"};
constexpr SubListTracks kMiscTracks = {"Misc_Select", "Cursor_Misc", "Misc", "misc", "Text_Wait", "Text_Wait", "Text_In", "Text_Out"};
// The shortcut list has no select or cursor track; subListTrack turns the two null names into 0.
constexpr SubListTracks kShortcutTracks = {nullptr, nullptr, "Shortcut", "Shortcut", "Text_Wait", "Text_Wait", "Text_In", "Text_Out"};
constexpr SubListTracks kKeyTracks = {"Key_Select", "Cursor_Icon", "Key", "key", "Text_Wait", "Text_Wait", "Text_In", "Text_Out"};

const SubListEntry kMainEntries[] = {
    {{H("PhotonLaser"), H("PhotonLaser_Sub"), 0, "SKARLE_MAIN"}, {H("g_text01"), H("g_icon01"), H("g_icon01")}, 0}};
const SubListEntry kCounterEntries[] = {
    {{H("TwinRuin"), H("TwinRuin_Sub"), 0, "SKARLE_COUNTER"}, {H("c_text01"), H("c_icon01"), H("c_icon01")}, 0}};
const SubListEntry kMiscEntries[] = {
    {{H("Extender"), H("Extender_Sub"), 320, "SKARLE_EX1"}, {H("m_text01"), H("m_icon01"), H("m_icon01")}, 0},
    {{H("Overtuner"), H("Overtuner_Sub"), 324, "SKARLE_EX2"}, {H("m_text02"), H("m_icon02"), H("m_icon02")}, 0}};
// The digit is pasted into every name: KEY(1, 248) gives "01_Iconp", "DORRAN_SUB_KEY1" and
// "k_icon01". The fixed leading 0 means that n must stay a single digit.
#define KEY(n, flag) \
  {{H("0" #n "_Iconp"), H("Key_Iconp"), flag, "DORRAN_SUB_KEY" #n}, {H("k_icon0" #n), H("k_icon0" #n), H("k_icon0" #n)}, 0}
const SubListEntry kKeyEntries[] = {KEY(1, 248), KEY(2, 249), KEY(3, 250), KEY(4, 251), KEY(5, 252), KEY(6, 253)};
#undef KEY
// The order sets the row numbers that setPressed and findIconForShortcut count on: rows 0 and 1
// for the side view, 2 and 3 for the top view.
const SubListEntry kShortcutEntries[] = {
    {{H("Button_ZL"), H("FlintNovar_Sub"), 0, nullptr}, {H("ZL_frame_side"), H("ZL_Icon_side"), 0}, 0},
    {{H("Button_ZR"), H("FlintNovar_Sub"), 0, nullptr}, {H("ZR_frame_side"), H("ZR_Icon_side"), 0}, 0},
    {{H("Button_ZL"), H("FlintNovar_Sub"), 0, nullptr}, {H("ZL_frame_top"), H("ZL_Icon_top"), 0}, 0},
    {{H("Button_ZR"), H("FlintNovar_Sub"), 0, nullptr}, {H("ZR_frame_top"), H("ZR_Icon_top"), 0}, 0}};
}  // namespace

// Maps a track kind to the hash of its name. An unknown kind and a null name both end as 0, so
// callers have one value to test for "no track".
uint32_t subListTrack(const SubListTracks& t, int32_t kind) {
  const char* name = nullptr;
  switch (kind) {
    case cHudWorkSubListBase::kTrackSelect: name = t.select; break;
    case cHudWorkSubListBase::kTrackCursor: name = t.cursor; break;
    case cHudWorkSubListBase::kTrackLayout: name = t.layout; break;
    case cHudWorkSubListBase::kTrackFrame: name = t.frame; break;
    case cHudWorkSubListBase::kTrackTitleIcon: name = t.titleIcon; break;
    case cHudWorkSubListBase::kTrackTitleNode: name = t.titleNode; break;
    case cHudWorkSubListBase::kTrackFrameIn: name = t.frameIn; break;
    case cHudWorkSubListBase::kTrackFrameOut: name = t.frameOut; break;
    default: break;
  }
  return name ? hashName(name) : 0;
}

// ---- Lists of a plain table ----

uint32_t cHudWorkSubListSkarleTable::getTrackHash(int32_t kind, int32_t, int32_t) {
  // mTracks stays null until useTable has run, so a bare table object answers 0 for every kind.
  return mTracks ? subListTrack(*mTracks, kind) : 0;
}

void cHudWorkSubListSkarleTable::createSequences() {
  cHudWorkSubListSkarleBase::createSequences();
  if (!mEntries) return;
  // Row records are read from the entries, which hold them side by side.
  SubListItemRecord items[kMaxRows];
  SubListNodeRecord nodes[kMaxRows];
  // Entries past kMaxRows are dropped, which keeps the two local arrays within bounds.
  const int32_t count = mEntryCount < kMaxRows ? mEntryCount : kMaxRows;
  for (int32_t i = 0; i < count; ++i) items[i] = mEntries[i].item, nodes[i] = mEntries[i].nodes;
  // The row maker decides the class of the rows. A subclass that needs its own row class has to
  // set it before this call, as the key and shortcut constructors do.
  mRowCount = buildRows(items, nodes, count, mRowMaker);
}

// Goes through mRowItem instead of using the row number as the index, so the lookup still holds
// where the two differ. A row outside the list, a missing table or an item out of range gives
// null.
const SubListEntry* cHudWorkSubListSkarleTable::entryOfRow(int32_t row) const {
  if (!hasRow(row) || !mEntries) return nullptr;
  const int32_t item = mRowItem[row];
  return item >= 0 && item < mEntryCount ? &mEntries[item] : nullptr;
}

void cHudWorkSubListSkarleTable::getCursorPos(int32_t row, QelVec3& out) {
  // The k-th row stands on node record k.
  out = hasRow(row) && row < mEntryCount ? getNodePos(mEntries[row].nodes.cursorNode) : QelVec3();
}

// Without ids, or for a row without an entry, both outputs are left untouched, so the caller has
// to set them beforehand.
void cHudWorkSubListSkarleTable::getRowItem(int32_t row, uint32_t& iconTrack, int32_t& id) {
  if (!mHasIds) return;
  if (const SubListEntry* e = entryOfRow(row)) {
    iconTrack = e->item.iconTrack;
    id = e->id;
  }
}

// Returns the icon of the first entry with the id, or 0 when there is none or the list answers no
// ids.
uint32_t cHudWorkSubListSkarleTable::findIconById(int32_t id) {
  if (!mHasIds) return 0;
  for (int32_t i = 0; i < mEntryCount; ++i)
    if (mEntries[i].id == id) return mEntries[i].item.iconTrack;
  return 0;
}

// Gives an empty string instead of null for a missing entry or label, so callers need no null
// check.
const char* cHudWorkSubListSkarleTable::getRowTextLabel(int32_t row) {
  const SubListEntry* e = entryOfRow(row);
  return e && e->item.label ? e->item.label : "";
}

cHudWorkSubListSkarleWeaponMain::cHudWorkSubListSkarleWeaponMain(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleTable(a, b, c, d) {
  // Ids are switched on here, so id 0 is a real answer: findIconById(0) returns the icon of
  // PhotonLaser.
  useTable(kMainTracks, kMainEntries, true);
}
cHudWorkSubListSkarleWeaponMain* cHudWorkSubListSkarleWeaponMain::create(cHudWork* host) {
  return createSubList<cHudWorkSubListSkarleWeaponMain>(host, kPilotSet);
}

cHudWorkSubListSkarleWeaponCounter::cHudWorkSubListSkarleWeaponCounter(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleTable(a, b, c, d) {
  useTable(kCounterTracks, kCounterEntries, true);
}
cHudWorkSubListSkarleWeaponCounter* cHudWorkSubListSkarleWeaponCounter::create(cHudWork* host) {
  return createSubList<cHudWorkSubListSkarleWeaponCounter>(host, kPilotSet);
}

cHudWorkSubListSkarleMisc::cHudWorkSubListSkarleMisc(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleTable(a, b, c, d) {
  // Both entries carry id 0, so a search by id could not tell them apart. With ids off, getRowItem
  // changes nothing and findIconById returns 0.
  useTable(kMiscTracks, kMiscEntries, false);
}
cHudWorkSubListSkarleMisc* cHudWorkSubListSkarleMisc::create(cHudWork* host) {
  return createSubList<cHudWorkSubListSkarleMisc>(host, kPilotSet);
}

// ---- Keys ----

cHudWorkSubListSkarleKey::cHudWorkSubListItemKey::cHudWorkSubListItemKey(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListItemBase(a, b, c, d) {
  mShowIconFrame = 0;
}

// Ignores the package passed in and always builds the row from kSubListItemPackage.
void cHudWorkSubListSkarleKey::cHudWorkSubListItemKey::setupRow(const char*, QelObjSeq* frame,
                                                                const SubListItemRecord& item,
                                                                const SubListNodeRecord& nodes, int32_t layer) {
  cHudWorkSubListItemBase::setupRow(kSubListItemPackage, frame, item, nodes, layer);
  // One layer up keeps the number drawn over the key icon.
  if (mTextSeq) mTextSeq->setLayer(layer + 1);
}

cHudWorkSubListSkarleKey::cHudWorkSubListSkarleKey(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleTable(a, b, c, d) {
  useTable(kKeyTracks, kKeyEntries, false);
  // Set after useTable, which leaves mRowMaker alone, and before createSequences reads it;
  // otherwise the rows would be plain cHudWorkSubListItemBase objects.
  mRowMaker = &cHudWorkSubListBase::makeRow<cHudWorkSubListItemKey>;
}
cHudWorkSubListSkarleKey* cHudWorkSubListSkarleKey::create(cHudWork* host) {
  return createSubList<cHudWorkSubListSkarleKey>(host, kPilotSet);
}

// Drops the caller's wish to refresh the rows and passes false on, so the cursor is updated
// without touching the row colours.
void cHudWorkSubListSkarleKey::updateCursor(bool) { cHudWorkSubListSkarleTable::updateCursor(false); }

// ---- Shortcut buttons ----

cHudWorkSubListItemShortcut::~cHudWorkSubListItemShortcut() { mEmptySeq.reset(); }

void cHudWorkSubListItemShortcut::setupRow(const char* package, QelObjSeq* frame, const SubListItemRecord& item,
                                           const SubListNodeRecord& nodes, int32_t layer) {
  cHudWorkSubListItemBase::setupRow(package, frame, item, nodes, layer);
  // The empty slot hangs on the same node as the icon, so the two take turns in one place.
  mEmptySeq = makeSubSeq(*this, package, layer, hashName("Shortcut_Icon"));
  hangOnNode(mEmptySeq.get(), frame, nodes.iconNode);
  // A new row starts with its icon hidden, which makes shownIcon answer 0 until setIcon gets a
  // track.
  showSubSeq(mIconSeq.get(), false);
}

// Exactly one of icon and empty slot is shown after a call. shownIcon depends on this, since it
// reads the icon's visibility to tell whether the button is filled.
void cHudWorkSubListItemShortcut::setIcon(uint32_t iconTrack) {
  if (iconTrack != 0) {
    if (mIconSeq) mIconSeq->playTrack(iconTrack, "main", true, 0.0f);
    showSubSeq(mIconSeq.get(), true);
    showSubSeq(mEmptySeq.get(), false);
  } else {
    showSubSeq(mIconSeq.get(), false);
    showSubSeq(mEmptySeq.get(), true);
  }
}

// The icon sequence keeps its last track while hidden, so visibility is tested before the track
// hash is trusted as the button's content.
uint32_t cHudWorkSubListItemShortcut::shownIcon() const {
  return mIconSeq && mIconSeq->mParams.mVisible ? mIconSeq->trackHash() : 0;
}

cHudWorkSubListSkarleShortcut::cHudWorkSubListSkarleShortcut(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleTable(a, b, c, d) {
  useTable(kShortcutTracks, kShortcutEntries, false);
  mRowMaker = &cHudWorkSubListBase::makeRow<cHudWorkSubListItemShortcut>;
}
cHudWorkSubListSkarleShortcut* cHudWorkSubListSkarleShortcut::create(cHudWork* host) {
  return createSubList<cHudWorkSubListSkarleShortcut>(host, kPilotSet);
}

void cHudWorkSubListSkarleShortcut::createSequences() {
  // Has to run first, because it sets mRowCount and the loop below overwrites the row items it
  // leaves. From then on entryOfRow would take an id for an entry index, which is why this class
  // overrides getRowItem and getRowTextLabel.
  cHudWorkSubListSkarleTable::createSequences();
  // The row items hold the ids on the buttons: none yet.
  for (int32_t i = 0; i < mRowCount; ++i) mRowItem[i] = 0;
  mVisible = 1;
}

cHudWorkSubListItemShortcut* cHudWorkSubListSkarleShortcut::shortcutRow(int32_t row) const {
  // The cast holds because mRowMaker, set in the constructor, makes rows of this class only.
  return hasRow(row) ? static_cast<cHudWorkSubListItemShortcut*>(mRows[row].get()) : nullptr;
}

// Icon and id are changed together, so that moveAssignment can later read a matching pair from the
// row.
void cHudWorkSubListSkarleShortcut::putOnRow(int32_t row, uint32_t iconTrack, int32_t id) {
  cHudWorkSubListItemShortcut* r = shortcutRow(row);
  if (!r) return;
  r->setIcon(iconTrack);
  mRowItem[row] = id;
}

void cHudWorkSubListSkarleShortcut::setPressed(bool on, int32_t view) {
  // An unchanged state returns early, so repeated calls do not restart the button tracks.
  if (uint8_t(on ? 1 : 0) == mPressed) return;
  mPressed = on ? 1 : 0;
  // View 1 starts at row 2, so its ZL and ZR are rows 2 and 3; any other view uses rows 0 and 1.
  const int32_t first = view == 1 ? 2 : 0;
  if (cHudWorkSubListItemShortcut* zl = shortcutRow(first))
    playSubTrack(zl->mTextSeq.get(), hashName(on ? "Button_ZL_Anime" : "Button_ZL"));
  if (cHudWorkSubListItemShortcut* zr = shortcutRow(first + 1))
    playSubTrack(zr->mTextSeq.get(), hashName(on ? "Button_ZR_Anime" : "Button_ZR"));
}

// Row b is written first, while row a still holds the old icon and id. With id 2 on row 0,
// moveAssignment(0, 1, item) leaves id 2 on row 1 and the new item on row 0. Both rows are checked
// up front, so nothing is half moved.
void cHudWorkSubListSkarleShortcut::moveAssignment(int32_t a, int32_t b, const SubListShortcutItem& item) {
  cHudWorkSubListItemShortcut* from = shortcutRow(a);
  if (!from || !shortcutRow(b)) return;
  putOnRow(b, from->shownIcon(), mRowItem[a]);
  putOnRow(a, item.iconTrack, item.id);
}

// ---- Sub-weapons ----

#define SUB(text, flag, label, n, view, number, id, line, column)                                        \
  {{H(text), H(text "_Sub"), flag, label}, {H("s_text0" #n), H("s_icon0" #n), H("s_icon0" #n)}, view, number, \
   id, line, column}
// The order matters: createSequences cuts the table at fixed indexes into two shared, four side
// view and three top view weapons. Numbers and ids repeat between the views: number 2 with id 3 is
// HookVertex in the side view and RingBlad in the top view, so a search must also compare the
// view.
const cHudWorkSubListSkarleWeaponSub::Weapon cHudWorkSubListSkarleWeaponSub::kWeapons[kItems] = {
    SUB("FlintNovar", 0, "SKARLE_SUB1", 1, kBoth, 0, 1, 0, 0),
    SUB("CantreTrigger", 326, "SKARLE_SUB2", 2, kBoth, 1, 2, 0, 1),
    SUB("HookVertex", 325, "SKARLE_SUB3", 3, kSide, 2, 3, 1, 0),
    SUB("GlowTrap", 427, "SKARLE_SUB4", 4, kSide, 3, 4, 2, 0),
    SUB("GustCoil", 322, "SKARLE_SUB5", 5, kSide, 4, 5, 3, 0),
    SUB("MarshVeil", 429, "SKARLE_SUB6", 6, kSide, 5, 6, 4, 0),
    SUB("RingBlad", 318, "SKARLE_SUB7", 7, kTop, 2, 3, 1, 1),
    SUB("SilkPike", 321, "SKARLE_SUB8", 8, kTop, 3, 4, 2, 1),
    SUB("KissOfCantra", 323, "SKARLE_SUB9", 9, kTop, 4, 5, 3, 1),
};
#undef SUB
const int32_t cHudWorkSubListSkarleWeaponSub::kStaticGrid[kLines][kColumns] = {
    {0, 1}, {2, 6}, {3, 7}, {4, 8}, {5, -1}};

cHudWorkSubListSkarleWeaponSub::cHudWorkSubListSkarleWeaponSub(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubListSkarleBase(a, b, c, d) {}

cHudWorkSubListSkarleWeaponSub* cHudWorkSubListSkarleWeaponSub::create(cHudWork* host) {
  return createSubList<cHudWorkSubListSkarleWeaponSub>(host, kPilotSet);
}

uint32_t cHudWorkSubListSkarleWeaponSub::getTrackHash(int32_t kind, int32_t, int32_t) {
  return subListTrack(kSubTracks, kind);
}

void cHudWorkSubListSkarleWeaponSub::createSequences() {
  cHudWorkSubListSkarleBase::createSequences();
  // buildGroup takes mRowCount as the first free row, so the count starts at 0 and grows after
  // each group.
  mRowCount = 0;
  mRowCount += buildGroup(0, 0, &kWeapons[0], 2);
  mRowCount += buildGroup(1, 2, &kWeapons[2], 4);
  mRowCount += buildGroup(2, 6, &kWeapons[6], 3);
}

// Packs the available weapons of a group into consecutive rows and returns how many it added. If
// HookVertex is locked and GlowTrap is not, GlowTrap becomes the first row of group 1: it takes
// HookVertex's nodes and grid cell (1, 0), but keeps its own item index 3.
int32_t cHudWorkSubListSkarleWeaponSub::buildGroup(int32_t group, int32_t first, const Weapon* weapons,
                                                  int32_t count) {
  int32_t k = 0;
  for (int32_t j = 0; j < count && mRowCount + k < kMaxRows; ++j) {
    const Weapon& w = weapons[j];
    // Flag 0 marks a weapon that needs no unlocking, as with FlintNovar, so row 0 is always
    // filled.
    if (w.item.flag != 0 && !checkGameFlag(w.item.flag)) continue;
    const int32_t slot = mRowCount + k;
    // j counts table entries and k counts rows made: the item comes from j, the place on screen
    // from k.
    addRow(slot, &cHudWorkSubListBase::makeRow<cHudWorkSubListItemBase>, first + j, w.item, weapons[k].nodes);
    const int32_t line = group == 0 ? 0 : 1 + k;
    const int32_t column = group == 0 ? k : group == 1 ? 0 : 1;
    if (line < kLines && column < kColumns) mGrid[line][column] = slot;
    ++k;
  }
  // Clears the rows after this group; the next group then fills them from the same slot on.
  clearRowsFrom(mRowCount + k);
  return k;
}

const cHudWorkSubListSkarleWeaponSub::Weapon* cHudWorkSubListSkarleWeaponSub::weaponOfRow(int32_t row) const {
  if (!hasRow(row)) return nullptr;
  const int32_t item = mRowItem[row];
  return item >= 0 && item < kItems ? &kWeapons[item] : nullptr;
}

// Takes an item index, not a row as in the table lists. Index -1, the empty cell of kStaticGrid,
// gives a default vector.
void cHudWorkSubListSkarleWeaponSub::getCursorPos(int32_t item, QelVec3& out) {
  out = item >= 0 && item < kItems ? getNodePos(kWeapons[item].nodes.cursorNode) : QelVec3();
}

void cHudWorkSubListSkarleWeaponSub::getRowItem(int32_t row, uint32_t& iconTrack, int32_t& id) {
  if (const Weapon* w = weaponOfRow(row)) {
    iconTrack = w->item.iconTrack;
    id = w->id;
  }
}

const char* cHudWorkSubListSkarleWeaponSub::getRowTextLabel(int32_t row) {
  const Weapon* w = weaponOfRow(row);
  return w && w->item.label ? w->item.label : "";
}

int32_t cHudWorkSubListSkarleWeaponSub::cell(int32_t line, int32_t column) const {
  return line >= 0 && line < kLines && column >= 0 && column < kColumns ? mGrid[line][column] : -1;
}

// Clamps the cell to the grid, then looks upwards and finally to the left for a filled one. With
// two top view weapons, (4, 1) ends on (2, 1). The stored cell and mCursor are always set together
// here.
int32_t cHudWorkSubListSkarleWeaponSub::setGridCursor(int32_t line, int32_t column) {
  line = line < 0 ? 0 : line >= kLines ? kLines - 1 : line;
  column = column < 0 ? 0 : column >= kColumns ? kColumns - 1 : column;
  while (cell(line, column) == -1 && line > 0) --line;
  while (cell(line, column) == -1 && column > 0) --column;
  mGridLine = int8_t(line);
  mGridColumn = int8_t(column);
  mCursor = cell(line, column);
  if (mCursorSeq) updateCursor(true);
  return mCursor;
}

int32_t cHudWorkSubListSkarleWeaponSub::moveGridCursor(int32_t lineStep, int32_t columnStep) {
  int32_t line = mGridLine, column = mGridColumn;
  if (lineStep != 0) {
    int32_t to = line + lineStep;
    to = to < 0 ? 0 : to >= kLines ? kLines - 1 : to;
    if (cell(to, column) != -1) {
      line = to;
    } else if (line == 0 && to == 1) {
      // From (0, 1) with no top view weapon, a step down lands on (1, 0) and does not get stuck.
      line = 1;
      column = cell(1, 0) != -1 ? 0 : cell(1, 1) != -1 ? 1 : column;
    } else if (line == 1 && to == 0) {
      line = 0;
      column = cell(0, 0) != -1 ? 0 : cell(0, 1) != -1 ? 1 : column;
    }
  }
  if (columnStep != 0) {
    column += columnStep;
    // Columns wrap round. If the new column is shorter, the cursor climbs to its last filled line:
    // from (4, 0) a step right reaches (3, 1) when all three top view weapons are there.
    if (column < 0) column = 1;
    if (column > 1) column = 0;
    while (line >= 0 && cell(line, column) == -1) --line;
    if (line < 0) line = 0, column = 0;
  }
  mGridLine = int8_t(line);
  mGridColumn = int8_t(column);
  return setGridCursor(line, column);
}

void cHudWorkSubListSkarleWeaponSub::getLastRowGridPos(int32_t& line, int32_t& column) const {
  // The result stays (0, 0) when the last row has no weapon.
  line = 0, column = 0;
  if (const Weapon* w = weaponOfRow(mRowCount - 1)) line = w->line, column = w->column;
}

void cHudWorkSubListSkarleWeaponSub::setCursor(int32_t row) {
  // updateCursor uses the stored cell as an unchecked array index, so it changes only for a valid
  // number. With -1 the old cell stays and no row counts as selected.
  if (row >= 0 && row < kItems) {
    mGridLine = kWeapons[row].line;
    mGridColumn = kWeapons[row].column;
  }
  mCursor = row;
  if (mCursorSeq) updateCursor(true);
}

void cHudWorkSubListSkarleWeaponSub::updateCursor(bool refreshRows) {
  if (!mCursorSeq) return;
  QelVec3 at;
  // The fixed grid is right here even with weapons missing, because buildGroup puts the k-th
  // available weapon on the k-th nodes of its group.
  getCursorPos(kStaticGrid[mGridLine][mGridColumn], at);
  mCursorSeq->mParams.mLocalMatrix.setTranslation(at);
  if (!refreshRows) return;
  for (int32_t i = 0; i < mRowCount && i < kMaxRows; ++i) {
    cHudWorkSubListItemBase* row = mRows[i].get();
    if (!row) continue;
    const bool assigned = i == mSideAssigned || i == mTopAssigned;
    // The cursor's colour wins over the equipped one, but the assigned mark is kept. In an
    // inactive list the cursor row is drawn like the others.
    if (mActive && i == mCursor) {
      row->setTextColor(mCursorColor);
      row->setMarks(true, assigned);
    } else if (assigned) {
      row->setTextColor(mEquippedColor);
      row->setMarks(false, true);
    } else {
      row->setTextColor(mNormalColor);
      row->setMarks(false, false);
    }
  }
}

// Turns weapon numbers into rows. The view test is needed because numbers repeat: side number 2
// finds HookVertex and never RingBlad, while the shared weapons 0 and 1 can match for both views.
void cHudWorkSubListSkarleWeaponSub::setAssigned(int32_t sideNumber, int32_t topNumber) {
  mSideAssigned = mTopAssigned = -1;
  for (int32_t i = 0; i < mRowCount; ++i) {
    const Weapon* w = weaponOfRow(i);
    if (!w) continue;
    if (sideNumber >= 0 && w->number == sideNumber && w->view != kTop) mSideAssigned = i;
    if (topNumber >= 0 && w->number == topNumber && w->view != kSide) mTopAssigned = i;
  }
  updateCursor(true);
}

// Id 3 gives HookVertex's icon for shortcut rows 0 and 1, and RingBlad's for rows 2 and 3. Game
// flags are not looked at, and an unknown id gives 0, which setIcon shows as an empty slot.
uint32_t cHudWorkSubListSkarleWeaponSub::findIconForShortcut(int32_t id, int32_t shortcutRow) const {
  const bool top = shortcutRow >= 2;
  for (const Weapon& w : kWeapons) {
    if ((top && w.view == kSide) || (!top && w.view == kTop)) continue;
    if (w.id == id) return w.item.iconTrack;
  }
  return 0;
}
