/*
 * Runs a list panel as a chain of coroutines: coMain builds the sequences, then coActionWait,
 * coActionMain and coActionEnd follow one another as mState rises. The actions only read mState
 * until the last one sets kEnded; the steps between come from outside. Changes of cursor, focus
 * and equipped row meet in updateCursor, which repaints the rows from mCursor, mActive and
 * mEquipped. cHudWorkSubListSkarleBase fills the rows from an item table and keeps mRows and
 * mRowItem parallel.
 */
#include "game/pause_screen/lists/cHudWorkSubListBase.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

QEL_DEFINE_DTI(cHudWorkSubListBase, cHudWork)
QEL_DEFINE_DTI(cHudWorkSubListBase::cHudWorkSubListItemBase, cHudWork)
QEL_DEFINE_DTI(cHudWorkSubListSkarleBase, cHudWorkSubListBase)

namespace {
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void setColor(QelObjSeq* seq, const float (&color)[4]) {
  if (!seq) return;
  for (int i = 0; i < 4; ++i) seq->mParams.mLocalColor[i] = color[i];
}

QelObjSeq* playFromStart(QelObjSeq* seq, uint32_t track) {
  if (seq && track != 0) seq->playTrack(track, "main", true, 0.0f);
  return seq;
}
}  // namespace

// ---- Rows ----

cHudWorkSubListItemBase::cHudWorkSubListItemBase(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWork(a, b, c, d, 0) {}

// The mark and the icon frame hold a raw pointer to the parameters of mIconSeq as their parent, so
// they are released before it.
cHudWorkSubListItemBase::~cHudWorkSubListItemBase() {
  mEquipMarkSeq.reset();
  mIconFrameSeq.reset();
  mIconSeq.reset();
  mTextSeq.reset();
}

// The text comes from the panel's package, the icon from the shared item package. Without an icon
// the method returns early, as frame and mark have no parent to follow. The nodes are only stored
// here for attachToFrame.
void cHudWorkSubListItemBase::setupRow(const char* package, QelObjSeq*, const SubListItemRecord& item,
                                       const SubListNodeRecord& nodes, int32_t layer) {
  mTextNode = nodes.textNode;
  mIconNode = nodes.iconNode;
  if (item.textTrack != 0) mTextSeq = makeSubSeq(*this, package, layer, item.textTrack);
  if (item.iconTrack != 0) mIconSeq = makeSubSeq(*this, kSubListItemPackage, layer, item.iconTrack);
  if (!mIconSeq) return;
  if (mShowIconFrame) {
    mIconFrameSeq = makeSubSeq(*this, package, layer, hashName("Icon_Frame"));
    if (mIconFrameSeq) mIconFrameSeq->mParams.mParent = &mIconSeq->mParams;
  }
  mEquipMarkSeq = makeSubSeq(*this, kSubListItemPackage, layer, hashName("Equipment_Iconp"), false);
  if (mEquipMarkSeq) mEquipMarkSeq->mParams.mParent = &mIconSeq->mParams;
}

void cHudWorkSubListItemBase::setMarks(bool, bool equipped) { showSubSeq(mEquipMarkSeq.get(), equipped); }

void cHudWorkSubListItemBase::attachToFrame(QelObjSeq* textOwner, QelObjSeq* iconOwner) {
  hangOnNode(mTextSeq.get(), textOwner, mTextNode);
  hangOnNode(mIconSeq.get(), iconOwner, mIconNode);
}

void cHudWorkSubListItemBase::setTextColor(const float (&color)[4]) { setColor(mTextSeq.get(), color); }

// ---- The list ----

cHudWorkSubListBase::cHudWorkSubListBase(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d, 0) {}

cHudWorkSubListBase::~cHudWorkSubListBase() {
  for (auto& row : mRows) row.reset();
  mFrameSeq.reset();
  mLayoutSeq.reset();
  mCursorSeq.reset();
  mIconSeq.reset();
  mSelectSeq.reset();
}

const char* cHudWorkSubListBase::getPanelOsbName(int32_t language, int32_t set) {
  if (language < 0 || language >= kSubScreenLanguages) language = 0;
  if (set < 0 || set >= kSubScreenColumns) set = 0;
  return subScreenPackageTable[language][set];
}

// The base names no tracks, so no highlight or cursor is made; a list has to override this to get
// them.
uint32_t cHudWorkSubListBase::getTrackHash(int32_t, int32_t, int32_t) { return 0; }

const char* cHudWorkSubListBase::panelPackage() { return getPanelOsbName(subScreenLanguage(), mCreateArgs[0]); }

QelObjSeq* cHudWorkSubListBase::makeListSeq(const char* package, int32_t layer, uint32_t track, bool visible) {
  return makeSubSeq(*this, package, layer, track, visible);
}

// A null mCursorSeq is what later marks a list without a cursor. setActive calls the virtual
// updateCursor from here, so overrides must cope with rows that are not built yet. Setting
// kWaiting last discards any state written earlier.
void cHudWorkSubListBase::createSequences() {
  const int32_t language = subScreenLanguage(), set = mCreateArgs[0];
  const char* package = getPanelOsbName(language, set);
  if (uint32_t t = getTrackHash(kTrackSelect, language, set)) mSelectSeq = makeListSeq(package, kSubLayerOverlay, t, false);
  if (uint32_t t = getTrackHash(kTrackCursor, language, set)) mCursorSeq = makeListSeq(package, kSubLayerOverlay, t, false);
  mIconSeq = makeListSeq(package, kSubLayerOverlay, getTrackHash(kTrackTitleIcon, language, set), false);
  mLayoutSeq = makeListSeq(package, kSubLayerText, getTrackHash(kTrackLayout, language, set), true);
  mFrameSeq = makeListSeq(package, kSubLayerOverlay, getTrackHash(kTrackFrame, language, set), true);
  setActive(false);
  mState = kWaiting;
}

bool cHudWorkSubListBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  createSequences();
  changeAction(&cHudWorkSubListBase::coActionWait, hashName("coActionWait"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkSubListBase::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playFromStart(mFrameSeq.get(), getTrackHash(kTrackFrameIn, subScreenLanguage(), mCreateArgs[0]));
  attachRows();
  while (mState == kWaiting) QEL_CO_YIELD();
  // A list closed before it was opened still passes here: state 2 ends the wait, the icon is
  // shown, coActionMain falls through and coActionEnd hides it again.
  showSubSeq(mIconSeq.get(), true);
  changeAction(&cHudWorkSubListBase::coActionMain, hashName("coActionMain"));
  QEL_CO_END();
}

bool cHudWorkSubListBase::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mState <= kOpen) QEL_CO_YIELD();
  changeAction(&cHudWorkSubListBase::coActionEnd, hashName("coActionEnd"));
  QEL_CO_END();
}

// The player is kept in L because an ordinary local would not outlive a yield. The inner out is
// the track hash, not L.out.
bool cHudWorkSubListBase::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> out;);
  QEL_CO_BEGIN();
  showSubSeq(mIconSeq.get(), false);
  showSubSeq(mCursorSeq.get(), false);
  showSubSeq(mSelectSeq.get(), false);
  if (mFrameSeq) {
    const uint32_t out = getTrackHash(kTrackFrameOut, subScreenLanguage(), mCreateArgs[0]);
    if (out != 0) L.out = mFrameSeq->playTrack(out, "main", true, 0.0f);
  }
  attachRows();
  while (!QelObjSeq::QelPlayer::isTimeUp(L.out.get())) QEL_CO_YIELD();
  mVisible = 0;
  mState = kEnded;
  setKill(true);
  QEL_CO_END();
}

void cHudWorkSubListBase::attachRows() {
  const uint32_t titleNode = getTrackHash(kTrackTitleNode, subScreenLanguage(), mCreateArgs[0]);
  hangOnNode(mIconSeq.get(), mFrameSeq.get(), titleNode);
  for (auto& row : mRows)
    if (row) row->attachToFrame(mFrameSeq.get(), mFrameSeq.get());
}

// The upper bound is applied first, so an empty list ends at -1. With 3 rows, 7 becomes 2 and -4
// becomes 0; with none, 0 becomes -1.
void cHudWorkSubListBase::setCursor(int32_t row) {
  if (row >= mRowCount) row = mRowCount - 1;
  if (row < 0) row = mRowCount > 0 ? 0 : -1;
  mCursor = row;
  if (mCursorSeq) updateCursor(true);
}

// Overshoot is not carried over: with 3 rows, steps of 1 and 2 from row 2 both give row 0.
void cHudWorkSubListBase::moveCursor(int8_t step) {
  mCursor += step;
  if (mCursor >= mRowCount) mCursor = 0;
  if (mCursor < 0) mCursor = mRowCount - 1;
  if (mCursorSeq) updateCursor(true);
}

void cHudWorkSubListBase::updateCursor(bool refreshRows) {
  if (!mCursorSeq) return;
  QelVec3 at;
  getCursorPos(mCursor, at);
  mCursorSeq->mParams.mLocalMatrix.setTranslation(at);
  if (!refreshRows) return;
  for (int32_t i = 0; i < mRowCount && i < kMaxRows; ++i) {
    cHudWorkSubListItemBase* row = mRows[i].get();
    if (!row) continue;
    // The cursor colour wins over the equipped colour, while the mark depends on mEquipped alone.
    // A row that is both keeps its mark without focus and falls back to the equipped colour.
    if (mActive && i == mCursor) {
      row->setTextColor(mCursorColor);
      row->setMarks(true, i == mEquipped);
    } else if (i == mEquipped) {
      row->setTextColor(mEquippedColor);
      row->setMarks(true, true);
    } else {
      row->setTextColor(mNormalColor);
      row->setMarks(false, false);
    }
  }
}

// mActive has to be set before updateCursor reads it. Losing the focus needs the repaint too, to
// take the cursor colour off its row.
void cHudWorkSubListBase::setActive(bool on) {
  mActive = on ? 1 : 0;
  showSubSeq(mSelectSeq.get(), on);
  showSubSeq(mCursorSeq.get(), on);
  if (on)
    setColor(mIconSeq.get(), kWhite);
  else
    setColor(mIconSeq.get(), mEquippedColor);
  updateCursor(true);
}

void cHudWorkSubListBase::getCursorPos(int32_t, QelVec3& out) { out = QelVec3(); }

// Leaves both outputs untouched, so a caller must set its own defaults beforehand.
void cHudWorkSubListBase::getRowItem(int32_t, uint32_t&, int32_t&) {}

uint32_t cHudWorkSubListBase::findIconById(int32_t) { return 0; }

const char* cHudWorkSubListBase::getRowTextLabel(int32_t) { return ""; }

// mEquipped is a row index, not an item. buildRows does not adjust it, so it has to be set again
// when rows shift.
void cHudWorkSubListBase::equipCursorRow() {
  mEquipped = mCursor;
  updateCursor(true);
}

// ---- The guest's lists ----

cHudWorkSubListSkarleBase::~cHudWorkSubListSkarleBase() = default;

// The slot is not checked here; buildRows keeps it below kMaxRows.
cHudWorkSubListItemBase* cHudWorkSubListSkarleBase::addRow(int32_t slot, RowMaker maker, int32_t item,
                                                           const SubListItemRecord& record,
                                                           const SubListNodeRecord& nodes) {
  cHudWorkSubListItemBase* row = maker();
  row->setContextWord(getContextWord());
  row->mLayerIndex = mLayerIndex;
  addChild(row);
  row->QelObjParams::mParent = this;
  const int32_t layer = mFrameSeq ? mFrameSeq->layer() : kSubLayerOverlay;
  row->setupRow(panelPackage(), mFrameSeq.get(), record, nodes, layer);
  mRows[slot] = row;
  mRowItem[slot] = item;
  return row;
}

void cHudWorkSubListSkarleBase::clearRowsFrom(int32_t slot) {
  for (int32_t i = slot < 0 ? 0 : slot; i < kMaxRows; ++i) {
    mRows[i].reset();
    mRowItem[i] = -1;
  }
}

// j runs over the table and n over the rows made, so skipped items leave no gap. With flags 0, 309
// and 310 and only 310 set, items 0 and 2 land in slots 0 and 1, and 2 is returned. Listed items
// beyond ten rows are dropped. mRowCount is not written here; until the caller updates it, hasRow
// does not know the new rows.
int32_t cHudWorkSubListSkarleBase::buildRows(const SubListItemRecord* items, const SubListNodeRecord* nodes,
                                            int32_t count, RowMaker row) {
  int32_t n = 0;
  for (int32_t j = 0; j < count && n < kMaxRows; ++j) {
    if (items[j].flag != 0 && !checkGameFlag(items[j].flag)) continue;
    addRow(n, row, j, items[j], nodes[n]);
    ++n;
  }
  // Empties slots left over from an earlier, longer build.
  clearRowsFrom(n);
  return n;
}

QelVec3 cHudWorkSubListSkarleBase::getNodePos(uint32_t node) { return subNodeLocalPos(mLayoutSeq.get(), node); }
