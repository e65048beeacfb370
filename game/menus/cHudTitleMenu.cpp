#include "game/menus/cHudTitleMenu.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cHudTitleMenu, cWork)

cHudTitleMenu::cHudTitleMenu(int32_t a, int32_t b, int32_t c, int32_t d) : cWork(a, b, c, d) {}

void cHudTitleMenu::setup(const char* titlePackage) {
  mPackage = titlePackage ? titlePackage : "";
  mLogo = createObjSeq(mPackage.c_str(), nullptr, false);
  mLogo->playTrack(hashName("TitleLogo"), "TitleLogo", true);
  mCursor.mLine = createObjSeq(kPartsPackage, nullptr, false);
  mCursor.mLine->playTrack(hashName("Line_Shitazi"), "Line_Shitazi", true);
  setCursorEnabled(mCursor.mEnabled);
}

void cHudTitleMenu::addItem(uint32_t trackHash, float x, float y, float z) {
  QelObjSeq* seq = createObjSeq(mPackage.c_str(), nullptr, false);
  seq->mParams.mLocalMatrix.setTranslation(QelVec3(x, y, z));
  seq->playTrack(trackHash, "", true);
  mItems.push_back(seq);
  if (mItems.size() == 1) setCursor(0);
}

void cHudTitleMenu::setCursor(int32_t index) {
  if (index < 0 || index >= itemCount()) return;
  mCursor.mIndex = index;
  if (mCursor.mLine) mCursor.mLine->mParams.mLocalMatrix = mItems[index]->mParams.mLocalMatrix;
}

void cHudTitleMenu::setCursorEnabled(bool enabled) {
  mCursor.mEnabled = enabled;
  if (mCursor.mLine) mCursor.mLine->mParams.mVisible = enabled ? 1 : 0;
}

void cHudTitleMenu::decide() {
  stopCoroutines(kDecidePriority);
  stopCoroutines(kSecondPriority);
  startCoroutine(&cHudTitleMenu::coDecide, nullptr, kDecidePriority);
}

void cHudTitleMenu::startFadeIn(uint32_t priority) { startFade(priority, 0.0f, 1.0f); }
void cHudTitleMenu::startFadeOut(uint32_t priority) { startFade(priority, mObjController.mColor[3], 0.0f); }

void cHudTitleMenu::startFade(uint32_t priority, float from, float to) {
  stopCoroutines(priority);
  mFading = true;
  mObjController.mColor[3] = from;
  startCoroutine(&cHudTitleMenu::coFade, new FadeArgs(from, to), priority);
}

bool cHudTitleMenu::coFade(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN_ARGS(FadeArgs);
  while (L.t < kFadeFrames) {
    L.t += getDeltaTime();
    mObjController.mColor[3] = A.from + (A.to - A.from) * (L.t < kFadeFrames ? L.t / kFadeFrames : 1.0f);
    QEL_CO_YIELD();
  }
  mFading = false;
  QEL_CO_END();
}

// The cursor line blinks four times, then stays.
bool cHudTitleMenu::coDecide(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t frame = 0;);
  QEL_CO_BEGIN();
  for (L.frame = 0; L.frame < 16; ++L.frame) {
    if (mCursor.mLine) mCursor.mLine->mParams.mVisible = (L.frame / 2) % 2 == 0 ? 0 : 1;
    QEL_CO_YIELD();
  }
  if (mCursor.mLine) mCursor.mLine->mParams.mVisible = 1;
  QEL_CO_END();
}
