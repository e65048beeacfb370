/*
 * Lays the owned sub-weapons out on a grid of lines, moves a cursor over those lines and writes
 * the chosen weapon back to the game manager. buildRows turns game flags into entries through
 * buildEntry, which puts ids in mGrid and the drawn entries in mRows; later steps go from the
 * cursor line to mGrid and from there to row(). The selection itself lives in the game manager and
 * is read afresh by selection(), while mEquipped is the window's own copy for marks and colours.
 * Colours are painted in passes where the last setColor wins, so the order of calls matters.
 */
#include "game/pause_screen/windows/cHudWorkSubWinSubWeapon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/player_shots/cPshWorkT02.h"

QEL_DEFINE_DTI(cHudWorkSubWinSubWeapon, cHudWorkSubWinBase)

const cHudWorkSubWinSubWeapon::Entry cHudWorkSubWinSubWeapon::SubWeaponEntryTable[kEntries] = {
    {"Grenade", "GRENADE", "DORRAN_SUB_GRANADE", 0, static_cast<uint8_t>(getSubWeaponAmmoMax(0))},
    {"Search", "SEARCH", "DORRAN_SUB_SEARCH", 0, static_cast<uint8_t>(getSubWeaponAmmoMax(1))},
    {"Torch", "TORCH", "DORRAN_SUB_TORCH", 1, static_cast<uint8_t>(getSubWeaponAmmoMax(2))},
    {"F-Sphere", "F-SPHERE", "DORRAN_SUB_FLASH", 0, static_cast<uint8_t>(getSubWeaponAmmoMax(3))},
    {"F-Striker", "F-STRIKER", "DORRAN_SUB_STRIKER", 1, static_cast<uint8_t>(getSubWeaponAmmoMax(4))},
    {"R-Comet", "R-COMET", "DORRAN_SUB_COMET", 0, static_cast<uint8_t>(getSubWeaponAmmoMax(5))},
    {"A-comet", "A-COMET", "DORRAN_SUB_ABSOLUTE", 1, static_cast<uint8_t>(getSubWeaponAmmoMax(6))},
    {"A-Changer", "A-CHANGER", "DORRAN_SUB_AXEL", 0, static_cast<uint8_t>(getSubWeaponAmmoMax(7))},
};

namespace {

constexpr int32_t kPilotColumn = 0, kVehicleColumn = 1;

// Node names with the line number L + 1.
uint32_t lineNode(const char* prefix, int32_t line) {
  char name[40];
  std::snprintf(name, sizeof name, "%s%02d", prefix, line + 1);
  return hashName(name);
}
uint32_t digitNode(int32_t line, int32_t k) {
  char name[40];
  std::snprintf(name, sizeof name, "%02d_%02d", line + 1, k);
  return hashName(name);
}
// Digit tracks are named by a single character, so digit must be 0 to 9; 7 gives the track "7".
uint32_t digitTrack(int32_t digit) {
  const char name[2] = {static_cast<char>('0' + digit), 0};
  return hashName(name);
}

bool flag(int32_t n) { return checkGameFlag(n); }

}  // namespace

// ---- The entry ----

cHudWorkSubWinEquipmentSub::~cHudWorkSubWinEquipmentSub() {
  for (QelObjSeq::SPtr& s : mCountSeqs) s.reset();
}

void cHudWorkSubWinEquipmentSub::setSequences(QelObjSeq::SPtr icon, QelObjSeq::SPtr back, QelObjSeq::SPtr label,
                                              QelObjSeq::SPtr mark) {
  cHudWorkSubWinEquipmentItem::setSequences(icon, back, label, mark);
  mIsShown = 1;
}

void cHudWorkSubWinEquipmentSub::setColor(const SubColor& color) {
  for (QelObjSeq::SPtr& s : mCountSeqs) setSubColor(s.get(), color);
  setSubColor(mLabelSeq.get(), color);
}

void cHudWorkSubWinEquipmentSub::createCountSeqs(cWork& work) {
  // Index 2 is the separator. It gets its track here once, and setCount leaves it alone.
  for (int32_t k = 0; k < kDigits; ++k)
    mCountSeqs[k] = makeSubSeq(work, subScreenPackage(kPilotColumn), kSubLayerBody,
                               k == 2 ? hashName("Slash") : digitTrack(0));
}

void cHudWorkSubWinEquipmentSub::setCount(uint8_t count, uint8_t maximum) {
  // Two digits each: the stocks hold up to 10.
  count = std::min<uint8_t>(count, 99);
  maximum = std::min<uint8_t>(maximum, 99);
  // The caps above keep each quotient to one digit, as digitTrack needs. A stock of 7 out of 10
  // plays 0 and 7 before the separator, then 1 and 0 after it.
  playSubTrack(mCountSeqs[0].get(), digitTrack(count / 10));
  playSubTrack(mCountSeqs[1].get(), digitTrack(count % 10));
  playSubTrack(mCountSeqs[3].get(), digitTrack(maximum / 10));
  playSubTrack(mCountSeqs[4].get(), digitTrack(maximum % 10));
}

void cHudWorkSubWinEquipmentSub::attachCountSeqs(QelObjSeq* text, int32_t line) {
  for (int32_t k = 0; k < kDigits; ++k) hangOnNode(mCountSeqs[k].get(), text, digitNode(line, k + 1));
}

// Changes the flag and the visibility together, because shownId and decide read mIsShown to learn
// which member of a pair is on screen. The mark is switched with the rest, so showing an entry
// makes its mark sequence visible too.
void cHudWorkSubWinEquipmentSub::setShown(uint8_t shown) {
  mIsShown = shown;
  for (QelObjSeq* s : {mIconSeq.get(), mBackSeq.get(), mLabelSeq.get(), mMarkSeq.get()}) showSubSeq(s, shown != 0);
  for (QelObjSeq::SPtr& s : mCountSeqs) showSubSeq(s.get(), shown != 0);
}

// ---- The window ----

cHudWorkSubWinSubWeapon::cHudWorkSubWinSubWeapon(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkSubWinBase(a, b, c, d) {
  createWindowSeqs(subScreenPackage(kPilotColumn), hashName("Cursor_Select"));
  // 0 is a real entry id, so an empty cell needs a value of its own before the first cell is read.
  for (auto& line : mGrid)
    for (uint8_t& cell : line) cell = kEmptyCell;
  mWindowLook = true;
  mFrameTrack = hashName("Sub");
  mFrameNode = hashName("sub");
  mSelectTrack = hashName("Sub_Select");
  mSelectShown = false;
  mFrameOpenColor = kSubFocusOut;
  mFrameOutColor = kSubFocusOut;
}

cHudWorkSubWinSubWeapon::~cHudWorkSubWinSubWeapon() { mRows.clear(); }

cHudWorkSubWinSubWeapon* cHudWorkSubWinSubWeapon::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinSubWeapon>(host);
}

// Without a game manager the answer is 0, the entry that buildRows lists without testing a flag.
int32_t cHudWorkSubWinSubWeapon::selection() const {
  cGameManager* game = getGameManager();
  return game ? game->pilotSubWeapon() : 0;
}

// Keeps the index inside mGrid and mPairLine even if mCursor holds something outside 0 to 4.
int32_t cHudWorkSubWinSubWeapon::cursorLine() const { return std::clamp<int32_t>(mCursor, 0, kLines - 1); }

cHudWorkSubWinEquipmentSub* cHudWorkSubWinSubWeapon::row(int32_t id) {
  // Looked up, never made: a selection from a save may name an entry that
  // is not listed.
  auto it = mRows.find(id);
  return it == mRows.end() ? nullptr : &it->second;
}

void cHudWorkSubWinSubWeapon::buildEntry(int32_t id, int32_t line, int32_t column, bool shown) {
  // The id is at once the index into this table, the key in mRows and the number the game manager
  // stores, so the order of the table must not change on its own. It must be 0 to 7.
  const Entry& e = SubWeaponEntryTable[id];
  cHudWorkSubWinEquipmentSub entry;
  entry.create(*this, subScreenPackage(kPilotColumn), hashName(e.name), hashName(e.icon),
               subScreenPackage(kVehicleColumn), hashName("Icon_Frame"));
  // The member defaults to 0, and shownId passes over entries that are not shown.
  entry.mIsShown = 1;
  entry.hangOn(mTextSeq.get(), lineNode("s_text", line), lineNode("s_icon", line));
  entry.createCountSeqs(*this);
  cGameManager* game = getGameManager();
  entry.setCount(game ? game->pilotSubWeaponAmmo(id) : 0, e.maximum);
  entry.mId = static_cast<uint8_t>(id);
  entry.attachCountSeqs(mTextSeq.get(), line);
  entry.setText(e.text);
  // Hiding comes last, when the digits exist, so that setShown reaches them as well.
  if (!shown) entry.setShown(0);
  mGrid[line][column] = static_cast<uint8_t>(id);
  mCellLine[line][column] = static_cast<uint8_t>(line);
  // The map receives a copy with its own handles, so the local entry can drop its digit handles on
  // return without emptying the row.
  mRows[id] = entry;
  // The cursor starts on the line of the equipped entry, whichever column holds it. If that entry
  // is not listed, mCursor keeps its earlier value.
  if (mEquipped == id) mCursor = static_cast<int8_t>(line);
}

void cHudWorkSubWinSubWeapon::buildRows() {
  mRows.clear();
  mEquipped = static_cast<uint8_t>(selection());
  int32_t line = 0;
  buildEntry(0, 0, 0, true);
  if (flag(356) || flag(357)) line = 1;
  if (flag(318)) buildEntry(1, line, 0, true);
  // The second member starts hidden when the first is owned. Alone it is shown in column 1 with
  // column 0 empty, so the line does not count as a pair.
  if (flag(357)) buildEntry(2, line, 1, !flag(318));
  if (flag(358) || flag(359)) ++line;
  if (flag(358)) buildEntry(3, line, 0, true);
  if (flag(321)) buildEntry(4, line, 1, !flag(358));
  if (flag(360) || flag(361)) ++line;
  if (flag(360)) buildEntry(5, line, 0, true);
  if (flag(361)) buildEntry(6, line, 1, !flag(360));
  if (flag(362)) {
    ++line;
    buildEntry(7, line, 0, true);
  }
  mRowCount = static_cast<int8_t>(line);
  // Must be filled before syncWithGameManager, which tests it for the cursor line.
  for (int32_t l = 0; l < kLines; ++l) mPairLine[l] = mGrid[l][0] != kEmptyCell && mGrid[l][1] != kEmptyCell;
  onFocusIn();
  syncWithGameManager();
  // Comes last because onFocusIn has just painted the cursor line in the cursor colour, the
  // equipped entry included.
  if (cHudWorkSubWinEquipmentSub* e = row(mEquipped)) e->setColor(kSubFocusIn);
}

void cHudWorkSubWinSubWeapon::syncWithGameManager() {
  const int32_t l = cursorLine();
  // buildEntry left the first member of a pair visible, which is wrong only when the second is
  // selected. With cells 1 and 2 on the line and selection 2, entry 1 is hidden and entry 2 shown.
  if (mPairLine[l] && mGrid[l][0] != selection()) {
    cHudWorkSubWinEquipmentSub* first = row(mGrid[l][0]);
    cHudWorkSubWinEquipmentSub* second = row(mGrid[l][1]);
    if (first) first->setShown(0);
    if (second) {
      second->setShown(1);
      second->setColor(kSubFocusIn);
    }
  }
  updateCursorLook();
}

void cHudWorkSubWinSubWeapon::updateAxelLine() {
  const int32_t l = cursorLine();
  mIsAxelLine = 0;
  for (int32_t c = 0; c < kColumns; ++c)
    if (mGrid[l][c] == kAxel) mIsAxelLine = 1;
}

void cHudWorkSubWinSubWeapon::updateCursor() {
  // Three passes from weakest to strongest: everything plain, then the selected entry, then the
  // cursor line. A selected entry under the cursor therefore ends in the cursor colour.
  for (auto& [id, e] : mRows) e.setColor(kSubPlain);
  if (cHudWorkSubWinEquipmentSub* e = row(selection())) e->setColor(kSubFocusIn);
  const int32_t l = cursorLine();
  for (int32_t c = 0; c < kColumns; ++c)
    if (mGrid[l][c] != kEmptyCell)
      if (cHudWorkSubWinEquipmentSub* e = row(mGrid[l][c])) e->setColor(kSubCursor);
  updateAxelLine();
  updateCursorLook();
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), lineNode("s_", l));
}

void cHudWorkSubWinSubWeapon::updateCursorLook() {
  const int32_t l = cursorLine();
  // A line with two members gets the cursor that offers a change, replaced by its selected form
  // when either member is the selection. The second playSubTrack call acts on the same sequence,
  // so the later track stays.
  if (mGrid[l][0] != kEmptyCell && mGrid[l][1] != kEmptyCell) {
    playSubTrack(mCursorSeq.get(), hashName("Cursor_Change"));
    if (isSelected(mGrid[l][0]) || isSelected(mGrid[l][1]))
      playSubTrack(mCursorSeq.get(), hashName("Cursor_Change_Select"));
  } else {
    playSubTrack(mCursorSeq.get(), hashName("Cursor_Select"));
  }
}

// The 0 returned for a line with nothing shown is also the id of the first entry, so callers
// cannot tell the two apart.
int32_t cHudWorkSubWinSubWeapon::shownId() {
  const int32_t l = cursorLine();
  int32_t s = 0;
  for (int32_t c = 0; c < kColumns; ++c)
    if (mGrid[l][c] != kEmptyCell)
      if (cHudWorkSubWinEquipmentSub* e = row(mGrid[l][c]); e && e->mIsShown) s = e->mId;
  return s;
}

// Equips the shown entry if it is not yet selected; otherwise switches to the other member of the
// pair. On a line with cells 1 and 2 showing 1 while 0 is selected, the first press selects 1, the
// second hides 1 and selects 2, and the third returns to 1.
void cHudWorkSubWinSubWeapon::decide() {
  const int32_t l = cursorLine();
  const int32_t s = shownId();
  int32_t chosen = -1;
  if (s != selection()) {
    // Marks and colours are cleared on every entry first, so the previously equipped one loses
    // both wherever it sits.
    for (auto& [id, e] : mRows) {
      e.setColor(kSubPlain);
      e.showMark(false);
    }
    for (int32_t c = 0; c < kColumns; ++c)
      if (mGrid[l][c] != kEmptyCell)
        if (cHudWorkSubWinEquipmentSub* e = row(mGrid[l][c])) e->setColor(kSubCursor);
    mEquipped = static_cast<uint8_t>(s);
    if (cHudWorkSubWinEquipmentSub* e = row(s)) e->showMark(true);
    chosen = s;
  } else if (mPairLine[l]) {
    cHudWorkSubWinEquipmentSub* first = row(mGrid[l][0]);
    cHudWorkSubWinEquipmentSub* second = row(mGrid[l][1]);
    const bool firstShown = first && first->mIsShown;
    cHudWorkSubWinEquipmentSub* hide = firstShown ? first : second;
    cHudWorkSubWinEquipmentSub* show = firstShown ? second : first;
    if (hide) hide->setShown(0);
    if (show) {
      show->setShown(1);
      show->setColor(kSubFocusIn);
      chosen = show->mId;
    }
  }
  // chosen is still -1 when the shown entry was already selected and has no partner; the stored
  // selection is then left as it is.
  if (chosen >= 0)
    if (cGameManager* game = getGameManager()) game->pilotSubWeapon() = static_cast<uint8_t>(chosen);
  // Runs after the selection is stored, because isSelected reads it from the game manager.
  updateCursorLook();
}

void cHudWorkSubWinSubWeapon::onFocusOut() {
  moveCursor(0);
  // moveCursor(0) has painted the cursor line, so all entries go back to plain before the equipped
  // one is coloured. The selection is coloured as well, since switching a pair in decide changes
  // it without touching mEquipped.
  for (auto& [id, e] : mRows) e.setColor(kSubPlain);
  if (cHudWorkSubWinEquipmentSub* e = row(mEquipped)) e->setColor(kSubFocusIn);
  if (cHudWorkSubWinEquipmentSub* e = row(selection())) e->setColor(kSubFocusIn);
}

void cHudWorkSubWinSubWeapon::onFocusIn() {
  // A step of 0 keeps a valid cursor where it is and only refreshes colours, cursor track and
  // position.
  moveCursor(0);
  for (auto& [id, e] : mRows) e.showMark(false);
  if (cHudWorkSubWinEquipmentSub* e = row(mEquipped)) e->showMark(true);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), lineNode("s_", cursorLine()));
}

bool cHudWorkSubWinSubWeapon::stepCursor(int8_t step) {
  // mRowCount holds the last line.
  const bool wrapped = stepSubCursor(mCursor, step, mRowCount + 1);
  updateCursor();
  return wrapped;
}

void cHudWorkSubWinSubWeapon::moveCursor(int8_t step) { stepCursor(step); }

void cHudWorkSubWinSubWeapon::getCursorPos(QelVec3& out) {
  out = subNodeLocalPos(mLayoutSeq.get(), lineNode("s_", cursorLine()));
}

float cHudWorkSubWinSubWeapon::enterAtPos(QelVec3 position) {
  uint32_t anchors[kLines];
  for (int32_t l = 0; l < kLines; ++l) anchors[l] = lineNode("s_", l);
  // Only lines in use are searched, and the cap keeps the index inside anchors should mRowCount
  // ever exceed the grid.
  mCursor = static_cast<int8_t>(nearestSubAnchor(mLayoutSeq.get(), anchors, std::min<int32_t>(mRowCount + 1, kLines),
                                                 position.y));
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchors[mCursor]);
  return subNodeLocalPos(mLayoutSeq.get(), anchors[mCursor]).y;
}

// Sides 2 and 3 change only mCursor and the mIsAxelLine flag; the cursor sequence and the row
// colours follow at the next updateCursor, which onFocusIn also triggers. Other side values leave
// the line alone.
void cHudWorkSubWinSubWeapon::enterFromSide(QelVec3 position, int32_t side) {
  if (side == 0 || side == 1)
    enterAtPos(position);
  else if (side == 2)
    mCursor = 0;
  else if (side == 3)
    mCursor = mRowCount;
  updateAxelLine();
}

QelString cHudWorkSubWinSubWeapon::getInfoText() {
  cHudWorkSubWinEquipmentSub* e = row(shownId());
  return e ? e->getText() : QelString();
}

// Ids 0 to 7 give codes 9 to 16; a line with nothing shown also gives 9.
int32_t cHudWorkSubWinSubWeapon::getShortcutCode() { return shownId() + 9; }

void cHudWorkSubWinSubWeapon::onClosing() {
  // Hidden members of a pair are hung again too, since the grid lists them whether shown or not.
  for (int32_t l = 0; l < kLines; ++l)
    for (int32_t c = 0; c < kColumns; ++c)
      if (mGrid[l][c] != kEmptyCell)
        if (cHudWorkSubWinEquipmentSub* e = row(mGrid[l][c]))
          e->hangOn(mTextSeq.get(), lineNode("s_text", mCellLine[l][c]), lineNode("s_icon", mCellLine[l][c]));
}
