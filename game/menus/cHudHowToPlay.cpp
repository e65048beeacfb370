/*
 * Shows the instruction pages for a pilot variant and language. The constructor fixes the package
 * and page list and builds the backdrop and picture hidden, plus two arrows; coFadeIn brings these
 * in and coFadeOut takes them away. changePage records a direction and starts coChangePage, which
 * moves mPage, swaps the picture's track and lets updateArrows match the arrows to the new page.
 * coMain only idles. mPage indexes mPages.tracks, so it must stay below mPages.count whenever
 * there are pages.
 */
#include "game/menus/cHudHowToPlay.h"

#include <cstdio>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudHowToPlay, cHudWork)

namespace {

// pagesOf pairs each of these page tables with a count written by hand, so a track added to a
// table is not shown until its count is raised too.
constexpr const char* kFirstPilot[] = {"Dorran_P01", "Dorran_P02", "Dorran_P03"};
constexpr const char* kSecondPilotA[] = {"Lisme_P01_01"};
constexpr const char* kSecondPilotB[] = {"Lisme_P02_01", "Lisme_P02_02"};
constexpr const char* kGuest[] = {"Dorran_P01", "Dorran_P02", "Dorran_P03", "Dorran_P04"};
constexpr const char* kGuestEn[] = {"Dorran_P01_En", "Dorran_P02_En", "Dorran_P03_En", "Dorran_P04_En"};

constexpr const char* kWindowTracks[] = {"Window_In", "Window_In", "Window_Out"};
constexpr uint32_t kTitlePalette = hashName("GraphicText02.osp");
constexpr uint32_t kPartsPalette = hashName("Parts_P.osp");
constexpr uint32_t kFadeIn = hashName("In");
constexpr uint32_t kFadeOut = hashName("Out");

int32_t appLanguage() {
  cApplication* app = getApplication();
  if (!app) app = getCurrentApplication();
  return app ? app->getLanguage() : 0;
}

void setLayerDeep(QelObjSeq* seq, int32_t layer) {
  if (!seq) return;
  seq->setLayer(layer);
  for (QelObjSeq* sub : seq->subSequences()) setLayerDeep(sub, layer);
}


}  // namespace

const char* cHudHowToPlay::packageOf(int32_t variant, int32_t language) {
  if (variant < 0 || variant >= kVariantCount) return "";
  // Variant 3 has one package for both languages; its language shows in the track names instead,
  // where pagesOf picks kGuest or kGuestEn.
  if (variant == 3) return "HowToPlay_Pl03.osb";
  return language == 0 ? "HowToPlay.osb" : "HowToPlay_En.osb";
}

cHudHowToPlay::PageList cHudHowToPlay::pagesOf(int32_t variant, int32_t language) {
  switch (variant) {
    case 0: return {kFirstPilot, 3};
    case 1: return {kSecondPilotA, 1};
    case 2: return {kSecondPilotB, 2};
    case 3: return {language == 0 ? kGuest : kGuestEn, 4};
    default: return {nullptr, 0};
  }
}

cHudHowToPlay::cHudHowToPlay(int32_t a, int32_t b, int32_t c, int32_t d, uint32_t contextWord)
    : cHudWork(a, b, c, d, static_cast<int32_t>(contextWord)) {
  const int32_t language = appLanguage();
  mPackage = packageOf(a, language);
  mPages = pagesOf(a, language);
  auto make = [this](const char* package, const char* track, int32_t layer, bool ownPalette) {
    QelObjSeq* seq = createObjSeq(package, nullptr, false);
    if (ownPalette) seq->clonePalette();
    seq->playTrack(hashName(track), mTrackName.c_str(), true);
    seq->setLayer(layer);
    return seq;
  };
  if (b != 1) {
    mTitle = make("GraphicText02.osb", "HowToPlay", 30, true);
    mTitle->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, 120.0f, 0.0f));
    mFrame = make("parts.osb", "Frame02", 29, true);
  }
  if (mPages.count > 0) {
    mBackground = make(mPackage.c_str(), kWindowTracks[1], 28, false);
    // Both sequences start hidden because coFadeIn reveals them in turn: the backdrop first, the
    // picture once that has opened.
    setHudSeqVisible(mBackground.get(), false);
    mPicture = make(mPackage.c_str(), mPages.tracks[0], 28, false);
    setHudSeqVisible(mPicture.get(), false);
  } else {
    // One flag serves all instances, so only the first variant without pages in a run is printed.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "how to play: variant %d has no pages\n", a);
    }
  }
  mLeft = make("parts.osb", "L_Button", 30, false);
  mRight = make("parts.osb", "R_Button", 30, false);
  updateArrows();
}

cHudHowToPlay::~cHudHowToPlay() = default;

cHudHowToPlay::SPtr cHudHowToPlay::create(const CreateParam& param) {
  return SPtr(new cHudHowToPlay(param.variant, param.embedded, 0, 0, param.contextWord));
}

void cHudHowToPlay::makeResourceList(std::vector<QelString>& list, int32_t mode, uint8_t pilotSet) {
  if (mode == 1) {
    for (const char* n : {"HowToPlay.osb", "HowToPlay_En.osb", "HowToPlay_Pl03.osb"}) list.emplace_back(n);
  } else if (pilotSet == 0 || pilotSet == 1) {
    list.emplace_back("HowToPlay.osb");
    list.emplace_back("HowToPlay_En.osb");
  } else if (pilotSet == 2) {
    // A pilot set above 2 matches no branch and gets just the shared packages below.
    list.emplace_back("HowToPlay_Pl03.osb");
  }
  for (const char* n : {"Wallpaper01.osb", "parts.osb", "GraphicText02.osb"}) list.emplace_back(n);
}

void cHudHowToPlay::raiseLayers() {
  if (mTitle) mTitle->setLayer(31);
  if (mFrame) mFrame->setLayer(32);
  if (mBackground) mBackground->setLayer(31);
  if (mPicture) mPicture->setLayer(31);
  setLayerDeep(mLeft.get(), 33);
  setLayerDeep(mRight.get(), 33);
}

void cHudHowToPlay::updateArrows() {
  // With three pages, page 0 shows just the right arrow, page 1 both and page 2 just the left;
  // with one page or none neither shows, as 0 < count - 1 is false.
  setHudSeqVisible(mLeft.get(), mPage != 0);
  setHudSeqVisible(mRight.get(), mPage < mPages.count - 1);
}

void cHudHowToPlay::changePage(int32_t direction) {
  // Stored before the action starts, because coChangePage takes the direction from this field, not
  // from an argument.
  mDirection = static_cast<int8_t>(direction);
  changeAction(&cHudHowToPlay::coChangePage, hashName("coChangePage"));
}

bool cHudHowToPlay::coChangePage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player;);
  QEL_CO_BEGIN();
  if (mDirection < 0 && mLeft) L.player = mLeft->playTrack(hashName("L_Button_Select"), mTrackName.c_str(), true);
  else if (mDirection > 0 && mRight)
    L.player = mRight->playTrack(hashName("R_Button_Select"), mTrackName.c_str(), true);
  if (mPages.count > 0) {
    // With three pages, page 2 plus 1 gives 3 and wraps to 0; page 0 minus 1 gives -1 and wraps to
    // 2.
    mPage += mDirection;
    if (mPage < 0) mPage = mPages.count - 1;
    else if (mPage >= mPages.count) mPage = 0;
    if (mPicture) mPicture->playTrack(hashName(mPages.tracks[mPage]), mTrackName.c_str(), true);
  }
  while (L.player && !QelObjSeq::QelPlayer::isTimeUp(L.player.get())) QEL_CO_YIELD();
  // The arrows change only after the select track has run, so an arrow that is to vanish on the
  // last page still finishes its animation.
  updateArrows();
  if (mLeft) mLeft->playTrack(hashName("L_Button"), mTrackName.c_str(), true);
  if (mRight) mRight->playTrack(hashName("R_Button"), mTrackName.c_str(), true);
  QEL_CO_END();
}

bool cHudHowToPlay::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudHowToPlay::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelPaletteAnimePlayer::SPtr title;);
  // Entered with -1, the fade ends at once: it clears mFading and plays nothing.
  if (coFrame->resume == -1) {
    mFading = false;
    return true;
  }
  QEL_CO_BEGIN();
  // Just the title's player is kept and waited on; the frame and arrows fade alongside it.
  if (mTitle) L.title = mTitle->playPaletteAnime(kTitlePalette, kFadeIn);
  for (QelObjSeq* s : {mFrame.get(), mLeft.get(), mRight.get()})
    if (s) s->playPaletteAnime(kPartsPalette, kFadeIn);
  while (QelPaletteAnimePlayer::isRunning(L.title.get())) QEL_CO_YIELD();
  if (mBackground) {
    playHudTrack(mBackground.get(), hashName(kWindowTracks[1]));
    setHudSeqVisible(mBackground.get(), true);
  }
  while (mBackground && !isHudSeqEnded(mBackground.get())) QEL_CO_YIELD();
  // The picture waits for the backdrop's opening track, so it does not show without it.
  setHudSeqVisible(mPicture.get(), true);
  mFading = false;
  QEL_CO_END();
}

bool cHudHowToPlay::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelPaletteAnimePlayer::SPtr title;);
  if (coFrame->resume == -1) {
    mFading = false;
    return true;
  }
  QEL_CO_BEGIN();
  if (mTitle) L.title = mTitle->playPaletteAnime(kTitlePalette, kFadeOut);
  for (QelObjSeq* s : {mFrame.get(), mLeft.get(), mRight.get()})
    if (s) s->playPaletteAnime(kPartsPalette, kFadeOut);
  // Palette fade and closing track run side by side here, unlike the fade-in, where the backdrop
  // waits for the title.
  if (mBackground) {
    playHudTrack(mBackground.get(), hashName(kWindowTracks[2]));
    setHudSeqVisible(mBackground.get(), true);
  }
  setHudSeqVisible(mPicture.get(), false);
  while (QelPaletteAnimePlayer::isRunning(L.title.get())) QEL_CO_YIELD();
  while (mBackground && !isHudSeqEnded(mBackground.get())) QEL_CO_YIELD();
  setHudSeqVisible(mBackground.get(), false);
  mFading = false;
  QEL_CO_END();
}
