/*
 * Builds the title screen from sequences and runs its fades as coroutines. setup has to come
 * first: it stores the package name and base layer that addItem uses and makes the cursor that
 * selectItem moves. Each fade direction is a thin coroutine that calls a shared one with the
 * animation's hash. The menu's shared fade starts the cursor's fade beside its own and then waits
 * on its own first player only.
 */
#include "game/menus/cHudTitleMenu.h"

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cHudTitleMenu, cHudWork)
QEL_DEFINE_DTI(cHudTitleMenu::cHudTitleMenuCursor, cHudWork)

namespace {
constexpr uint32_t kLogoTrack = hashName("TitleLogo");
constexpr uint32_t kLineTrack = hashName("Line_Shitazi");
constexpr uint32_t kDecideTrack = hashName("Line_Kettei");
constexpr uint32_t kWheelTrack = hashName("Tire01");
constexpr uint32_t kWheelNodes[2] = {hashName("Null01"), hashName("Null02")};
constexpr uint32_t kMenuPalette = hashName("Pallet.osp");
// The wheels come from the parts package and have a palette group of their own; the In and Out
// hashes serve both groups.
constexpr uint32_t kWheelPalette = hashName("Parts_P.osp");
constexpr uint32_t kFadeIn = hashName("In");
constexpr uint32_t kFadeOut = hashName("Out");
constexpr uint32_t kVersionTrack = hashName("Ver");
constexpr uint32_t kCursorFadePriority = 512;

void setTranslation(QelObjSeq* seq, const QelVec3& at) { seq->mParams.mLocalMatrix.setTranslation(at); }

}  // namespace

// --- The menu --------------------------------------------------------------

cHudTitleMenu::cHudTitleMenu(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

cHudTitleMenu::~cHudTitleMenu() = default;

QelObjSeq* cHudTitleMenu::item(int32_t index) const {
  // Bounded by the entries added so far, not by kMaxItems: slots from mItemCount on are still
  // empty handles.
  return index >= 0 && index < mItemCount ? mItems[index].get() : nullptr;
}

QelObjSeq* cHudTitleMenu::logo() const { return mSeqList.empty() ? nullptr : mSeqList.front().get(); }

void cHudTitleMenu::setup(const char* package) {
  mOsbName = package ? package : "";
  mBaseLayer = kLogoLayer;
  mCursor = new cHudTitleMenuCursor(0, 0, 0, 0);
  mCursor->load(mOsbName.c_str());
  mCursor->QelObjParams::mVisible = 1;
  mCursor->setContextWord(getContextWord());
  mCursor->mLayerIndex = mLayerIndex;
  // Two links are made: addChild puts the cursor in the menu's task tree, and mParent hangs its
  // transform from the menu's.
  addChild(mCursor.get());
  mCursor->QelObjParams::mParent = this;

  QelObjSeq* title = createObjSeq(mOsbName.c_str(), this, false);
  title->clonePalette();
  title->playTrack(kLogoTrack, mTrackName.c_str(), true);
  title->setLayer(kLogoLayer);
  // logo() reads the front of this list, so the title has to be in it before coVersionDisp starts.
  mSeqList.push_back(title);
  startCoroutine(&cHudTitleMenu::coVersionDisp, nullptr, 0);
}

bool cHudTitleMenu::addItem(uint32_t trackHash, const QelVec3& position) {
  if (mItemCount >= kMaxItems) return false;
  QelObjSeq* seq = createObjSeq(mOsbName.c_str(), this, false);
  mItems[mItemCount] = seq;
  seq->clonePalette();
  seq->playTrack(trackHash, mTrackName.c_str(), true);
  // With the base layer 28 that setup stores, items land on 28 + 3 = 31, above the cursor's line
  // on 29 and wheels on 30.
  seq->setLayer(mBaseLayer + kItemLayerOffset);
  setTranslation(seq, position);
  ++mItemCount;
  return true;
}

void cHudTitleMenu::selectItem(int32_t index) {
  if (index < 0 || index >= mItemCount || !mCursor) return;
  const QelMatrix& m = mItems[index]->mParams.mLocalMatrix;
  // Elements 12 to 14 hold the translation addItem set. The cursor takes over the entry's
  // position, so the wheels need only the node offsets inside the entry.
  mCursor->setControllerPosition(QelVec3(m[12], m[13], m[14]));
  mCursor->placeWheels(mItems[index].get());
}

void cHudTitleMenu::startDecide() {
  // Both action priorities are cleared first, so a second call cannot leave two coroutines playing
  // the line at once.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName("coAnimCursor");
  startCoroutine(&cHudTitleMenu::coAnimCursor, new QelCoArgscoAnimCursor(kDecideTrack), kActionPriority);
}

bool cHudTitleMenu::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudTitleMenu::coAnimCursor(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoAnimCursor);
  // The player is kept in L because plain locals are lost when the coroutine yields. With no
  // cursor or no line it stays null, and the coroutine ends without waiting.
  if (QelObjSeq* line = mCursor ? mCursor->line() : nullptr)
    L.player = line->playTrack(A.track, mCursor->mTrackName.c_str(), true);
  while (L.player && !L.player->mEnded) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudTitleMenu::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeMenu, new QelCoArgscoFadeMenu(kFadeIn));
  QEL_CO_END();
}

bool cHudTitleMenu::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeMenu, new QelCoArgscoFadeMenu(kFadeOut));
  QEL_CO_END();
}

bool cHudTitleMenu::coFadeMenu(QEL_CO_PARAMS) {
  // A resume value of -1 marks the call that ends the coroutine. It clears the fade flag and lets
  // go of the player, and it has to be handled before the macro that enters the body.
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadeMenu);
  if (mCursor) {
    if (A.anime == kFadeIn) mCursor->startFadeIn(kCursorFadePriority);
    else mCursor->startFadeOut(kCursorFadePriority);
  }
  {
    // Only the player of the first sequence, the logo, is kept; the others run unwatched. The
    // block closes before the yield below, so none of its locals has to live across it.
    bool first = true;
    for (const QelTSharedPointer<QelObjSeq>& seq : mSeqList) {
      QelPaletteAnimePlayer* player = seq->playPaletteAnime(kMenuPalette, A.anime);
      if (first) mFadePlayer = player;
      first = false;
    }
    for (int32_t i = 0; i < mItemCount; ++i) mItems[i]->playPaletteAnime(kMenuPalette, A.anime);
  }
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudTitleMenu::coVersionDisp(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(std::vector<QelTSharedPointer<QelObjSeq>> seqs;);
  QEL_CO_BEGIN();
  if (QelObjSeq* title = logo()) {
    QelSGraEng::QelTextureSet* palette = title->textureSet();
    // The version sequences use the logo's texture set and are not added to mSeqList, so
    // coFadeMenu starts no animation on them.
    const int32_t layer = title->layer() + 1;
    auto make = [&](uint32_t track, float x) {
      QelObjSeq* seq = createObjSeq(mOsbName.c_str(), this, false);
      seq->setPaletteResource(palette);
      seq->setLayer(layer);
      seq->playTrack(track, mTrackName.c_str(), true);
      setTranslation(seq, QelVec3(x, 10.0f, 0.0f));
      L.seqs.push_back(seq);
    };
    make(kVersionTrack, 58.0f);
    // Ends at the first character that is no digit, the terminator included. Each digit names its
    // own track; the eight of kVersion stand 8 units apart, from x = 138 to 138 + 8 * 7 = 194.
    for (int32_t i = 0; kVersion[i] >= '0' && kVersion[i] <= '9'; ++i) {
      const char digit[2] = {kVersion[i], '\0'};
      make(hashName(digit), 138.0f + 8.0f * static_cast<float>(i));
    }
  }
  // Idles instead of ending, because L holds the handles to the version sequences.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// --- The cursor ------------------------------------------------------------

cHudTitleMenu::cHudTitleMenuCursor::cHudTitleMenuCursor(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWork(a, b, c, d) {}

cHudTitleMenu::cHudTitleMenuCursor::~cHudTitleMenuCursor() = default;

QelObjSeq* cHudTitleMenu::cHudTitleMenuCursor::line() const { return mLine.get(); }
QelObjSeq* cHudTitleMenu::cHudTitleMenuCursor::wheel(int32_t k) const {
  return k == 0 || k == 1 ? mWheels[k].get() : nullptr;
}

void cHudTitleMenu::cHudTitleMenuCursor::load(const char* package) {
  mLine = createObjSeq(package, this, false);
  mLine->clonePalette();
  mLine->playTrack(kLineTrack, mTrackName.c_str(), true);
  mLine->setLayer(kLineLayer);
  for (QelTSharedPointer<QelObjSeq>& wheel : mWheels) {
    wheel = createObjSeq(kPartsPackage, this, false);
    wheel->clonePalette();
    wheel->playTrack(kWheelTrack, mTrackName.c_str(), true);
    wheel->setLayer(kWheelLayer);
  }
}

void cHudTitleMenu::cHudTitleMenuCursor::placeWheels(QelObjSeq* entry) {
  if (!entry) return;
  for (int32_t k = 0; k < 2; ++k) {
    QelObjSeq::QelNode* node = entry->findNode(kWheelNodes[k], true);
    if (!node || !mWheels[k]) continue;
    const QelMatrix& m = node->mParams.mLocalMatrix;
    setTranslation(mWheels[k].get(), QelVec3(m[12], m[13], m[14]));
  }
}

bool cHudTitleMenu::cHudTitleMenuCursor::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeCursor, new QelCoArgscoFadeRun(kFadeIn));
  QEL_CO_END();
}

bool cHudTitleMenu::cHudTitleMenuCursor::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeCursor, new QelCoArgscoFadeRun(kFadeOut));
  QEL_CO_END();
}

bool cHudTitleMenu::cHudTitleMenuCursor::coFadeCursor(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    mFading = false;
    mFadePlayer.reset();
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadeRun);
  // The line's player alone decides how long this fade lasts; the wheels' players are started but
  // not kept.
  if (mLine) mFadePlayer = mLine->playPaletteAnime(kMenuPalette, A.anime);
  for (const QelTSharedPointer<QelObjSeq>& wheel : mWheels)
    if (wheel) wheel->playPaletteAnime(kWheelPalette, A.anime);
  while (QelPaletteAnimePlayer::isRunning(mFadePlayer.get())) QEL_CO_YIELD();
  QEL_CO_END();
}
