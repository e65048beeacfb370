/*
 * Draws the file selection screen: a window with a page of slot rows, a data panel, two buttons, a
 * cursor and page arrows. The owner drives it through setters, since the coMain coroutines only
 * idle. Rows are numbered within the page and slots across all pages; mFirstSlot links the two,
 * and updateSlots redraws the rows from it. Colours are palette animations that the screen plays
 * on its own pieces and on those of its rows and data panel. A fade starts the children's fades as
 * coroutines of their own and waits for the window's animation alone.
 */
#include "game/menus/cHudFileSelect.h"

#include <cstdio>

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/menus/cMenuSeq.h"

QEL_DEFINE_DTI(cHudFileSelect, cHudWork)
QEL_DEFINE_DTI(cHudFileSelect::cHudFileSelectSlot, cHudWork)
QEL_DEFINE_DTI(cHudFileSelect::cHudFileSelectFrame, cHudWork)

namespace {

constexpr const char* kData = "Data.osb";
constexpr uint32_t kGroup = hashName("Data_01.osp");
constexpr uint32_t kIn = hashName("In");
constexpr uint32_t kOut = hashName("Out");
constexpr uint32_t kCursorNode = hashName("Cursor_Data");
constexpr uint32_t kChildFadePriority = 512;
// Indexed by cursor kind; cursorKind() keeps the index inside the table.
constexpr const char* kCursorTracks[cHudFileSelect::kCursorKindCount] = {"Cursor_Data", "Cursor_Delete",
                                                                         "Cursor_Copy", "Cursor_CopyPaste"};
// Palettes by colour scheme (0 normal, 1 dimmed): the normal and the
// delete animation.
constexpr uint32_t kNormalAnime[2] = {hashName("Wait"), hashName("Dark")};
constexpr uint32_t kDeleteAnime[2] = {hashName("Delete"), hashName("Delete_Dark")};

// A piece with its own palette can be animated without recolouring others made from the same
// package. The clone is taken before the first track plays.
QelObjSeq* makeSeq(cWork& owner, const char* package, const char* track, int32_t layer, bool ownPalette) {
  QelObjSeq* seq = owner.createObjSeq(package, nullptr, false);
  if (ownPalette) seq->clonePalette();
  seq->playTrack(hashName(track), "main", true);
  seq->setLayer(layer);
  return seq;
}

// Accepts a null sequence and then returns null, so callers can pass pieces without checking them.
QelPaletteAnimePlayer* playAnime(QelObjSeq* seq, uint32_t group, uint32_t anime) {
  return seq ? seq->playPaletteAnime(group, anime) : nullptr;
}

// A cursor kind written by the scene; one outside the table reads as the
// select cursor.
int32_t cursorKind(int32_t kind) {
  return kind >= 0 && kind < cHudFileSelect::kCursorKindCount ? kind : cHudFileSelect::kSelect;
}

}  // namespace

// --- The screen ------------------------------------------------------------

cHudFileSelect::cHudFileSelect(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  // The children's positions are relative to this corner, which is why the frame adds (208, -120)
  // to come back to the screen's origin.
  setControllerPosition(QelVec3(-208.0f, 120.0f, 0.0f));
  mWindow = makeSeq(*this, kData, "Window", 28, true);
  mFrame = new cHudFileSelectFrame(0, 0, 0, 30);
  attachChild(mFrame.get());
  mData = new cHudFileSelectData(0, 0, 0, 29);
  mData->setWindow(mWindow.get());
  // The data panel stays hidden, with the cover visible, until a fade-in has finished.
  mData->QelObjParams::mVisible = 0;
  attachChild(mData.get());
  mCover = makeSeq(*this, kData, "Cover", 31, false);
  for (uint32_t i = 0; i < kRowCount; ++i) {
    mRows[i] = new cHudFileSelectSlot(0, int32_t(i), 0, 29);
    // Rows lie 16 apart: row 0 at y -56, row 1 at -72. placeCursor steps by the same 16, so the
    // two must change together.
    mRows[i]->setControllerPosition(QelVec3(12.0f, -56.0f - 16.0f * float(i), 0.0f));
    attachChild(mRows[i].get());
  }
  for (const char* track : {"Button_Copy", "Button_Delete"}) mButtons.push_back(makeSeq(*this, kData, track, 29, true));
  mCursor = makeSeq(*this, kData, kCursorTracks[kSelect], 31, false);
  QelVec3 at;
  if (getNodeLocalPos(mWindow.get(), kCursorNode, at)) mCursor->mParams.mLocalMatrix.setTranslation(at);
  mLeft = makeSeq(*this, kData, "L", 31, true);
  mRight = makeSeq(*this, kData, "R", 31, true);
}

cHudFileSelect::~cHudFileSelect() = default;

void cHudFileSelect::attachChild(cHudWork* child) {
  // The context word and layer index are handed over before addChild, so the child already has
  // them when it joins.
  child->setContextWord(getContextWord());
  child->mLayerIndex = mLayerIndex;
  addChild(child);
  child->QelObjParams::mParent = this;
}

void cHudFileSelect::addResources(std::vector<QelString>& names) {
  // One entry holding six package names joined by "|"; the three that follow are pushed as single
  // entries.
  names.push_back("Data.osb|Icon_Weapon.osb|Cokpit01.osb|Cokpit01_Pl02.osb|parts.osb|GraphicText02.osb");
  for (const char* name : {"Data_Pl03.osb", "Item_Pl03.osb", "Cokpit01_Pl03.osb"}) names.push_back(name);
}

void cHudFileSelect::setCursor(uint32_t row) {
  // Kept because setMode later needs to know whether the cursor stands on a row or on a button.
  mSelectedRow = row;
  placeCursor(row);
  // Any value past the last row counts as a button and gets the icon cursor, whatever the cursor
  // kind is.
  const char* track = row > kRowCount - 1 ? "Cursor_Icon" : kCursorTracks[cursorKind(mCursorKind)];
  mCursor->playTrack(hashName(track), mTrackName.c_str(), true);
}

void cHudFileSelect::placeCursor(uint32_t row) {
  QelVec3 at;
  if (row < kRowCount) {
    getNodeLocalPos(mWindow.get(), kCursorNode, at);
    // Row 3, for example, lies 48 below the window's cursor node.
    at.y -= 16.0f * float(row);
  } else if (row == kCopyButton) {
    at = QelVec3(12.0f, -205.0f, 0.0f);
  } else if (row == kDeleteButton) {
    at = QelVec3(48.0f, -205.0f, 0.0f);
  } else {
    // A value that is neither a row nor a button leaves the cursor where it was.
    return;
  }
  mCursor->mParams.mLocalMatrix.setTranslation(at);
}

void cHudFileSelect::playStatusAnime(uint32_t anime) {
  playAnime(mWindow.get(), kGroup, anime);
  if (mData) playAnime(mData->statusTitle(), mData->statusTitleGroup(), anime);
}

void cHudFileSelect::setMode(int32_t kind) {
  // The raw kind is stored and only mapped into the table on use, here and in setCursor.
  mCursorKind = kind;
  playStatusAnime(kind == kDelete ? kDeleteAnime[0] : kNormalAnime[0]);
  // On a button the icon cursor stays; the new kind then shows when setCursor next moves to a row.
  if (mSelectedRow < kRowCount)
    mCursor->playTrack(hashName(kCursorTracks[cursorKind(kind)]), mTrackName.c_str(), true);
}

void cHudFileSelect::setDeleteTarget(int32_t flag) {
  // setPalette goes by this flag, not by the cursor kind, when it chooses between the delete and
  // normal colours.
  mDeleteTarget = flag;
  playStatusAnime(flag == 1 ? kDeleteAnime[0] : kNormalAnime[0]);
}

void cHudFileSelect::setPalette(int32_t scheme) {
  // Only 1 means dimmed; every other scheme reads as normal.
  const int32_t s = scheme == 1 ? 1 : 0;
  const uint32_t normal = kNormalAnime[s];
  if (mData) mData->setPalette(s);
  // The window and status title keep the delete colours while dimmed if the delete target is set;
  // all the other pieces take the normal set.
  playStatusAnime(mDeleteTarget == 1 ? kDeleteAnime[s] : normal);
  for (QelObjSeq* seq : {mCover.get(), mCursor.get(), mLeft.get(), mRight.get()}) playAnime(seq, kGroup, normal);
  for (const QelTSharedPointer<QelObjSeq>& button : mButtons) playAnime(button.get(), kGroup, normal);
  for (const QelTSharedPointer<cHudFileSelectSlot>& row : mRows) {
    playAnime(row->marker(), kGroup, normal);
    playAnime(row->label(), kGroup, normal);
  }
}

void cHudFileSelect::updateSlots() {
  for (uint32_t i = 0; i < kRowCount; ++i) {
    mRows[i]->showSlot(mFirstSlot + i);
    // showSlot has just reset the marker, so the copy source mark must be put back afterwards. The
    // sign is tested before the cast because a negative mCopySource stands for no source and would
    // turn into a huge slot number.
    if (mCopySource >= 0 && uint32_t(mCopySource) == mFirstSlot + i) mRows[i]->markCopySource();
  }
}

void cHudFileSelect::markCopySource(uint32_t slot) {
  // A slot that is not on the current page is neither marked nor remembered. With mFirstSlot at
  // 10, slot 12 marks row 2 and slot 9 is ignored.
  if (slot < mFirstSlot || slot >= mFirstSlot + kRowCount) return;
  mRows[slot - mFirstSlot]->markCopySource();
  mCopySource = int32_t(slot);
}

void cHudFileSelect::changePage(int32_t direction, uint8_t showLeft, uint8_t showRight) {
  // The flags are only stored here; the coroutine applies them after the arrow's animation, so an
  // arrow that is about to vanish can still play it.
  mShowLeft = showLeft;
  mShowRight = showRight;
  startCoroutine(&cHudFileSelect::coChangePage, new QelCoArgscoChangePage(direction), kActionPriority);
}

bool cHudFileSelect::coChangePage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoChangePage);
  // Direction 0 starts no player, so the wait below falls through and the rows are redrawn at
  // once.
  if (A.direction < 0) L.player = mLeft->playTrack(hashName("L_Select"), mTrackName.c_str(), true);
  else if (A.direction > 0) L.player = mRight->playTrack(hashName("R_Select"), mTrackName.c_str(), true);
  while (L.player && !QelObjSeq::QelPlayer::isTimeUp(L.player.get())) QEL_CO_YIELD();
  // Reads mFirstSlot only now, after the animation, so it must hold the new page's first slot by
  // this point. Nothing in the page change sets it.
  updateSlots();
  mLeft->mParams.mVisible = mShowLeft ? 1 : 0;
  mRight->mParams.mVisible = mShowRight ? 1 : 0;
  QEL_CO_END();
}

bool cHudFileSelect::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudFileSelect::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeScreen, new QelCoArgscoFadeScreen(true));
  QEL_CO_END();
}

bool cHudFileSelect::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeScreen, new QelCoArgscoFadeScreen(false));
  QEL_CO_END();
}

bool cHudFileSelect::coFadeScreen(QEL_CO_PARAMS) {
  // With resume at -1 none of the fade runs; the call clears mFading, lets go of the player and
  // returns true.
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadeScreen);
  {
    const uint32_t anime = A.in ? kIn : kOut;
    // The cover takes the data panel's place for the length of a fade. A fade-out swaps them
    // before it starts, a fade-in swaps them back once it is over.
    if (!A.in) {
      mCover->mParams.mVisible = 1;
      mData->QelObjParams::mVisible = 0;
    }
    for (cHudWork* child : {static_cast<cHudWork*>(mData.get()), static_cast<cHudWork*>(mFrame.get())}) {
      if (A.in) child->startFadeIn(kChildFadePriority);
      else child->startFadeOut(kChildFadePriority);
    }
    for (QelObjSeq* seq : {mCover.get(), mCursor.get(), mLeft.get(), mRight.get()}) playAnime(seq, kGroup, anime);
    for (const QelTSharedPointer<QelObjSeq>& button : mButtons) playAnime(button.get(), kGroup, anime);
    for (const QelTSharedPointer<cHudFileSelectSlot>& row : mRows) {
      if (A.in) row->startFadeIn(kChildFadePriority);
      else row->startFadeOut(kChildFadePriority);
    }
    // All the animations start in the same step, but only this player is kept and waited for; the
    // children's fades are not checked.
    mFadePlayer = playAnime(mWindow.get(), kGroup, anime);
  }
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  if (A.in) {
    mData->QelObjParams::mVisible = 1;
    mCover->mParams.mVisible = 0;
  }
  QEL_CO_END();
}

// --- One slot row ----------------------------------------------------------

cHudFileSelect::cHudFileSelectSlot::cHudFileSelectSlot(int32_t a, int32_t row, int32_t c, int32_t layer)
    : cHudWork(a, row, c, layer) {
  mMarker = makeSeq(*this, kData, "List_NoData", layer, true);
  char label[8];
  // Two digits at most, so "Slot" with its number and the closing zero takes 7 of the 8 bytes. Row
  // 0 gives "Slot01"; a number of 100 would wrap to "Slot00".
  std::snprintf(label, sizeof label, "Slot%02d", (row + 1) % 100);
  mLabel = makeSeq(*this, kData, label, layer + 1, true);
  mLabel->mParams.mLocalMatrix.setTranslation(QelVec3(4.0f, -3.0f, 0.0f));
}

cHudFileSelect::cHudFileSelectSlot::~cHudFileSelectSlot() = default;

void cHudFileSelect::cHudFileSelectSlot::showSlot(uint32_t slot) {
  char label[8];
  std::snprintf(label, sizeof label, "Slot%02u", (slot + 1) % 100);
  mLabel->playTrack(hashName(label), mTrackName.c_str(), true);
  // Puts back the ordinary track in case the row was marked as the copy source before.
  mMarker->playTrack(hashName("List_NoData"), mTrackName.c_str(), true);
  // The marker shows only on a slot without data; markCopySource shows it regardless, so it has to
  // be called after this method.
  mMarker->mParams.mVisible = cHudFileSelectData::slotHasData(int32_t(slot)) ? 0 : 1;
}

void cHudFileSelect::cHudFileSelectSlot::markCopySource() {
  mMarker->playTrack(hashName("List_Copysource"), mTrackName.c_str(), true);
  mMarker->mParams.mVisible = 1;
}

bool cHudFileSelect::cHudFileSelectSlot::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudFileSelect::cHudFileSelectSlot::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeRow, new QelCoArgscoFadeRow(kIn));
  QEL_CO_END();
}

bool cHudFileSelect::cHudFileSelectSlot::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeRow, new QelCoArgscoFadeRow(kOut));
  QEL_CO_END();
}

bool cHudFileSelect::cHudFileSelectSlot::coFadeRow(QEL_CO_PARAMS) {
  // The same early exit as in the screen's fade: state is cleared and no step runs.
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadeRow);
  // The label's player decides when the row's fade ends; the marker's animation runs beside it,
  // even while the marker is hidden.
  mFadePlayer = playAnime(mLabel.get(), kGroup, A.anime);
  playAnime(mMarker.get(), kGroup, A.anime);
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  QEL_CO_END();
}

// --- The frame -------------------------------------------------------------

cHudFileSelect::cHudFileSelectFrame::cHudFileSelectFrame(int32_t a, int32_t b, int32_t c, int32_t layer)
    : cHudWork(a, b, c, layer) {
  mFrame = makeSeq(*this, "parts.osb", "Frame02", layer, true);
  mFrame->mParams.mLocalMatrix.setTranslation(QelVec3(208.0f, -120.0f, 0.0f));
  mTitle = makeSeq(*this, "GraphicText02.osb", "FileSelection", layer + 1, true);
  // Relative to the screen's corner at (-208, 120), this puts the title at (0, 120).
  mTitle->mParams.mLocalMatrix.setTranslation(QelVec3(208.0f, 0.0f, 0.0f));
}

cHudFileSelect::cHudFileSelectFrame::~cHudFileSelectFrame() = default;

bool cHudFileSelect::cHudFileSelectFrame::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudFileSelect::cHudFileSelectFrame::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeFrame, new QelCoArgscoFadeFrame(kIn));
  QEL_CO_END();
}

bool cHudFileSelect::cHudFileSelectFrame::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeFrame, new QelCoArgscoFadeFrame(kOut));
  QEL_CO_END();
}

bool cHudFileSelect::cHudFileSelectFrame::coFadeFrame(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadeFrame);
  // The frame and title come from different packages, so each names its own palette group. The
  // fade lasts as long as the frame's animation.
  mFadePlayer = playAnime(mFrame.get(), hashName("Parts_P.osp"), A.anime);
  playAnime(mTitle.get(), hashName("GraphicText02.osp"), A.anime);
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  QEL_CO_END();
}
