/*
 * Shows a vehicle's maneuvers as rows and, for the tank, turns them on and off. Two numberings run
 * side by side: mCursor and the nodes count display rows, while mRows, mManeuverOn and the Look
 * table go by maneuver, and mRowManeuver translates the first into the second. buildRows fills
 * that translation and the states before it enters the focus code, which depends on both. decide
 * flips a state, repaints and writes the ability flag. The second vehicle's window keeps the two
 * numberings equal and has no states to flip.
 */
#include "game/pause_screen/windows/cHudWorkSubWinManeuver.h"

#include <algorithm>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSaveBytes.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI(cHudWorkSubWinMaManeuver, cHudWorkSubWinBase)
QEL_DEFINE_DTI(cHudWorkSubWinOmlManeuver, cHudWorkSubWinMaManeuver)

namespace {
constexpr uint32_t kSwitchNull = hashName("Cursor-Null"), kSwitchOn = hashName("Cursor_On"),
                   kSwitchOff = hashName("Cursor_Off");
// decide asks which of these is playing to choose the next one, so updateCursor must play the one
// that matches the state.
constexpr uint32_t kCursorPlain = hashName("Cursor_Select"), kCursorOn = hashName("Cursor_On_Select"),
                   kCursorOff = hashName("Cursor_Off_Select");
}  // namespace

cHudWorkSubWinManeuvertItem::~cHudWorkSubWinManeuvertItem() { mSwitchSeq.reset(); }

void cHudWorkSubWinManeuvertItem::setSequences(QelObjSeq::SPtr icon, QelObjSeq::SPtr back, QelObjSeq::SPtr label,
                                               QelObjSeq::SPtr mark, QelObjSeq::SPtr onOff) {
  cHudWorkSubWinEquipmentItem::setSequences(icon, back, label, mark);
  mSwitchSeq = onOff;
}

// The first icon's hyphen is U+2010, as the package names the track.
const cHudWorkSubWinMaManeuver::Look cHudWorkSubWinMaManeuver::kMaLook = {
    1,
    4,
    {{"Terrun-Sys", "TERRUN\xE2\x80\x90SYS", "GVANTOR_SUB_TERRUN-SYS", 0, 0},
     {"Dive", "DIVE", "GVANTOR_SUB_DIVE", 0, cPlSMABase::kAbilitySwim},
     {"Hover", "HOVER", "GVANTOR_SUB_HOVER", 345, cPlSMABase::kAbilityHover},
     {"R-Jump", "R-JUMP", "GVANTOR_SUB_R-JUMP", 346, cPlSMABase::kAbilityRecoilWall}},
    {"OnOff01", "OnOff01", "OnOff02", "OnOff03"},
    kSubFocusOut};
const cHudWorkSubWinMaManeuver::Look cHudWorkSubWinMaManeuver::kOmlLook = {
    2,
    2,
    {{"Aqua-Sys", "AQUA-SYS_A", "OMELLE_SUB_AQUA", 0, 0}, {"S.Booster", "W-BOOSTER_A", "OMELLE_SUB_SPLASH", 0, 0}, {}, {}},
    {"OnOff01", "OnOff02", "OnOff02", "OnOff02"},
    kSubFocusOutSet2};

cHudWorkSubWinMaManeuver::cHudWorkSubWinMaManeuver(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look)
    : cHudWorkSubWinBase(a, b, c, d), mLook(look) {
  createWindowSeqs(subScreenPackage(look.column), kCursorPlain, kSubLayerBody, hashName("Cursor-Null"));
  if (mLayoutSeq) mLayoutSeq->setLayer(kSubLayerMark);
  mWindowLook = true;
  mFrameTrack = hashName("Maneuver");
  mFrameNode = hashName("maneuver");
  mSelectTrack = hashName("Maneuver_Select");
  mSelectShown = false;
  mWaitTextOut = true;
  mFrameOpenColor = look.outColor;
  mFrameOutColor = look.outColor;
}

cHudWorkSubWinMaManeuver::~cHudWorkSubWinMaManeuver() { mRows.clear(); }

cHudWorkSubWinMaManeuver* cHudWorkSubWinMaManeuver::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinMaManeuver>(host);
}
cHudWorkSubWinOmlManeuver* cHudWorkSubWinOmlManeuver::create(cHudWork* host) {
  return createSubPanel<cHudWorkSubWinOmlManeuver>(host);
}

uint32_t cHudWorkSubWinMaManeuver::anchorOf(int32_t row) const {
  return subRowNode("ma_", std::clamp<int32_t>(row, 0, kMaxRows - 1));
}

int32_t cHudWorkSubWinMaManeuver::cursorManeuver() const {
  // A cursor outside the rows falls back to 0, a maneuver that has a row once the rows are built,
  // so the result can index mManeuverOn without a check.
  return mCursor >= 0 && mCursor < mRowCount ? mRowManeuver[mCursor] : 0;
}

cHudWorkSubWinManeuvertItem* cHudWorkSubWinMaManeuver::row(int32_t maneuver) {
  // Looks up by maneuver, not by display row. The pointer is good until mRows is cleared.
  auto it = mRows.find(maneuver);
  return it == mRows.end() ? nullptr : &it->second;
}

void cHudWorkSubWinMaManeuver::hangRow(cHudWorkSubWinManeuvertItem& item, int32_t displayRow) {
  item.hangOn(mTextSeq.get(), subRowNode("ma_text", displayRow), subRowNode("ma_icon", displayRow));
}

cHudWorkSubWinManeuvertItem cHudWorkSubWinMaManeuver::makeRow(int32_t maneuver, int32_t displayRow,
                                                              uint32_t switchTrack, bool hangSwitch) {
  const Maneuver& m = mLook.maneuvers[maneuver];
  const char* package = subScreenPackage(mLook.column);
  cHudWorkSubWinManeuvertItem item;
  QelObjSeq::SPtr onOff = makeSubSeq(*this, package, kSubLayerBody, switchTrack);
  item.create(*this, package, hashName(m.name), hashName(m.icon), package, hashName("Icon_Frame"));
  item.setSequences(item.mIconSeq, item.mBackSeq, item.mLabelSeq, item.mMarkSeq, onOff);
  hangRow(item, displayRow);
  // The node goes by display row, not by maneuver, so a switch stays beside its text when a
  // maneuver above it is not listed.
  if (hangSwitch) hangOnNode(onOff.get(), mTextSeq.get(), hashName(mLook.switchNodes[displayRow]));
  item.setText(m.text);
  item.mId = uint8_t(maneuver);
  return item;
}

void cHudWorkSubWinMaManeuver::buildRows() {
  mRows.clear();
  mRowCount = 0;
  // With flag 345 clear and 346 set, mRowManeuver becomes 0, 1, 3: R-Jump moves up to display row
  // 2 and keeps its key 3 in mRows.
  for (int32_t m = 0; m < mLook.count; ++m)
    if (mLook.maneuvers[m].flag == 0 || checkGameFlag(mLook.maneuvers[m].flag)) mRowManeuver[mRowCount++] = uint8_t(m);
  // The first maneuver has no on/off state, so its row is made apart with an unhung switch and the
  // row loop below starts at 1.
  mRows[0] = makeRow(0, 0, kSwitchNull, false);
  cGameManager* game = getGameManager();
  const uint32_t word = game ? cSaveBytes::get32(game->mGameRecord + cGameManager::kRecAbility) : 0;
  // A mask of 0 matches nothing, so the first maneuver is not turned on here. The states must be
  // read before the loop below, which picks each switch track and mark by them.
  for (int32_t i = 0; i < mRowCount; ++i)
    if (word & mLook.maneuvers[mRowManeuver[i]].mask) mManeuverOn[mRowManeuver[i]] = 1;
  for (int32_t i = 1; i < mRowCount; ++i) {
    const int32_t m = mRowManeuver[i];
    mRows[m] = makeRow(m, i, mManeuverOn[m] ? kSwitchOn : kSwitchOff, true);
    mRows[m].showMark(mManeuverOn[m] != 0);
  }
  onFocusIn();
  // Comes after onFocusIn so that this is the colour that stays on the first row.
  if (cHudWorkSubWinManeuvertItem* first = row(0)) first->setColor(kSubFocusIn);
}

void cHudWorkSubWinMaManeuver::onStarted() {
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(0));
  showSubSeq(mCursorSeq.get(), false);
}

void cHudWorkSubWinMaManeuver::onClosing() {
  hangOnNode(mFrameSeq.get(), mTextSeq.get(), mFrameNode);
  // Row i gets the nodes of display row i, as in buildRows; the first row's switch, which
  // buildRows left unhung, is hung here too.
  for (int32_t i = 0; i < mRowCount; ++i)
    if (cHudWorkSubWinManeuvertItem* item = row(mRowManeuver[i])) {
      hangRow(*item, i);
      hangOnNode(item->mSwitchSeq.get(), mTextSeq.get(), hashName(mLook.switchNodes[i]));
    }
}

// except is a maneuver, not a display row: its colour is left alone but its mark is still updated,
// and -1 matches none. Row 0 is skipped because it has no state to show.
void cHudWorkSubWinMaManeuver::paintByState(int32_t except) {
  for (int32_t i = 1; i < mRowCount; ++i) {
    const int32_t m = mRowManeuver[i];
    cHudWorkSubWinManeuvertItem* item = row(m);
    if (!item) continue;
    item->showMark(mManeuverOn[m] != 0);
    if (m != except) item->setColor(mManeuverOn[m] ? kSubFocusIn : kSubPlain);
  }
}

void cHudWorkSubWinMaManeuver::updateCursor() {
  // Later steps paint over earlier ones: plain for all, then the first row and the states, then
  // the cursor row last.
  for (auto& [m, item] : mRows) {
    item.setColor(kSubPlain);
    showSubSeq(item.mSwitchSeq.get(), true);
  }
  if (cHudWorkSubWinManeuvertItem* first = row(0)) {
    first->setColor(kSubFocusIn);
    first->showMark(true);
  }
  for (int32_t i = 1; i < mRowCount; ++i)
    if (cHudWorkSubWinManeuvertItem* item = row(mRowManeuver[i]))
      item->setColor(mManeuverOn[mRowManeuver[i]] ? kSubFocusIn : kSubPlain);
  const int32_t c = cursorManeuver();
  cHudWorkSubWinManeuvertItem* cursorRow = row(c);
  if (cursorRow) {
    cursorRow->setColor(kSubCursor);
    // The cursor sequence plays an on or off track of its own on a switchable row, so the row's
    // switch is hidden while the cursor is there.
    showSubSeq(cursorRow->mSwitchSeq.get(), false);
  }
  if (mCursor == 0) {
    playSubTrack(mCursorSeq.get(), kCursorPlain);
  } else {
    playSubTrack(mCursorSeq.get(), mManeuverOn[c] ? kCursorOn : kCursorOff);
    // The hidden switch is kept on the right track, ready for when the cursor leaves and it is
    // shown again.
    if (cursorRow) playSubTrack(cursorRow->mSwitchSeq.get(), mManeuverOn[c] ? kSwitchOn : kSwitchOff);
  }
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinMaManeuver::decide() {
  if (mRowCount <= 0) return;
  for (auto& [m, item] : mRows) {
    item.setColor(kSubPlain);
    item.showMark(false);
  }
  const int32_t c = cursorManeuver();
  cHudWorkSubWinManeuvertItem* cursorRow = row(c);
  if (cursorRow) cursorRow->setColor(kSubCursor);
  if (cHudWorkSubWinManeuvertItem* first = row(0)) {
    if (c != 0) first->setColor(kSubFocusIn);
    first->showMark(true);
  }
  // On the first row this flips entry 0 to no effect: paintByState starts at row 1 and the mask is
  // 0, so no ability flag is written.
  mManeuverOn[c] = mManeuverOn[c] ? 0 : 1;
  // The first row plays kCursorPlain, so neither branch runs there.
  if (isSubTrackPlaying(mCursorSeq.get(), kCursorOff)) {
    playSubTrack(mCursorSeq.get(), kCursorOn);
    if (cursorRow) playSubTrack(cursorRow->mSwitchSeq.get(), kSwitchOn);
  } else if (isSubTrackPlaying(mCursorSeq.get(), kCursorOn)) {
    playSubTrack(mCursorSeq.get(), kCursorOff);
    if (cursorRow) playSubTrack(cursorRow->mSwitchSeq.get(), kSwitchOff);
  }
  // Restores the marks cleared above; c is excepted so that it keeps the cursor colour.
  paintByState(c);
  // With Dive on, deciding turns its entry from 1 to 0 and this passes kAbilitySwim with false.
  if (const uint32_t mask = mLook.maneuvers[c].mask) setAbilityFlag(mask, mManeuverOn[c] != 0);
}

void cHudWorkSubWinMaManeuver::onFocusOut() {
  if (cHudWorkSubWinManeuvertItem* first = row(0)) first->setColor(kSubFocusIn);
  paintByState(-1);
  // Brings back the switch that updateCursor hid under the cursor.
  for (auto& [m, item] : mRows) showSubSeq(item.mSwitchSeq.get(), true);
}

void cHudWorkSubWinMaManeuver::onFocusIn() {
  moveCursor(0);
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinMaManeuver::getCursorPos(QelVec3& out) {
  out = subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor));
}

float cHudWorkSubWinMaManeuver::enterAtPos(QelVec3 position) {
  const uint32_t anchors[kMaxRows] = {anchorOf(0), anchorOf(1), anchorOf(2), anchorOf(3)};
  // Only listed rows compete, by height: with three rows the fourth anchor is in the array but is
  // not searched.
  mCursor = int8_t(nearestSubAnchor(mLayoutSeq.get(), anchors, std::min<int32_t>(mRowCount, kMaxRows), position.y));
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
  return subNodeLocalPos(mLayoutSeq.get(), anchorOf(mCursor)).y;
}

QelString cHudWorkSubWinMaManeuver::getInfoText() {
  cHudWorkSubWinManeuvertItem* item = mRowCount > 0 ? row(cursorManeuver()) : nullptr;
  return item ? item->getText() : QelString();
}

// ---- The pilot-set-2 vehicle's window ----

void cHudWorkSubWinOmlManeuver::buildRows() {
  mRows.clear();
  mRowCount = int8_t(mLook.count);
  for (int32_t i = 0; i < mRowCount; ++i) {
    // Row and maneuver number are the same here, which is why the functions of this window can
    // pass mCursor straight to row().
    mRowManeuver[i] = uint8_t(i);
    mRows[i] = makeRow(i, i, kSwitchNull, true);
  }
  onFocusIn();
  if (cHudWorkSubWinManeuvertItem* item = row(mCursor)) {
    item->setColor(kSubFocusIn);
    showSubSeq(item->mSwitchSeq.get(), true);
  }
}

void cHudWorkSubWinOmlManeuver::updateCursor() {
  for (auto& [m, item] : mRows) {
    item.setColor(kSubFocusIn);
    showSubSeq(item.mSwitchSeq.get(), false);
  }
  if (cHudWorkSubWinManeuvertItem* item = row(mCursor)) item->setColor(kSubCursor);
  playSubTrack(mCursorSeq.get(), hashName("Cursor_Select"));
  hangOnNode(mCursorSeq.get(), mLayoutSeq.get(), anchorOf(mCursor));
}

void cHudWorkSubWinOmlManeuver::onFocusOut() {
  for (auto& [m, item] : mRows) {
    // Every row is marked because these maneuvers cannot be turned off.
    item.showMark(true);
    item.setColor(kSubFocusIn);
    showSubSeq(item.mSwitchSeq.get(), false);
  }
}
