/*
 * Shows a button prompt that its owner steers by writing members. coMain starts one of two actions
 * by kind, then keeps the prompt on its follow target, if there is one. The normal action turns
 * mRequestedButton into a playing glyph and clears the request, and both actions end the element
 * on mEndRequest.
 */
#include "game/hud/cHudButton.h"

#include "engine/core/text/QelHashName.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudButton, cHudWork)

namespace {

// Indexed by the Button enum, so both must keep the same order.
constexpr uint32_t kButtonTracks[cHudButton::kButtonCount] = {
    hashName("Up"), hashName("Down"), hashName("Left"), hashName("Right"), hashName("A"),  hashName("B"),
    hashName("X"),  hashName("Y"),    hashName("L"),    hashName("R"),     hashName("ZL"), hashName("ZR"),
    hashName("Hobb_In"),
};

}  // namespace

cHudButton::cHudButton(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  setControllerPosition(QelVec3());
  mGlyph = createObjSeq("Button.osb", nullptr, false);
  mGlyph->setLayer(kDrawLayer);
}

void cHudButton::addResources(std::vector<QelString>& list) { list.emplace_back("Button.osb"); }

cHudButton::SPtr cHudButton::create(int32_t kind) {
  SPtr button(new cHudButton(kind, 0, 0, 0));
  button->attachToLayer(nullptr, kSceneLayer);
  return button;
}

uint32_t cHudButton::buttonTrack(int32_t button) {
  return button >= 0 && button < kButtonCount ? kButtonTracks[button] : kButtonTracks[kUp];
}

void cHudButton::setFollowTarget(cWork* target) { mFollowTarget = target; }

bool cHudButton::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (kind() == kKindHobb) changeAction(&cHudButton::coActionHobb, hashName("coActionHobb"));
  else changeAction(&cHudButton::coActionMain, hashName("coActionMain"));
  for (;;) {
    if (cWork* target = mFollowTarget.get()) setControllerPosition(target->mObjController.mPosition + mOffset);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudButton::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mEndRequest) {
      setKill(true);
      QEL_CO_RETURN();
    }
    // Asking for the glyph already shown does not restart its animation.
    if (mRequestedButton == kNone || mRequestedButton == mShownButton) {
      // Hiding also forgets the glyph shown. Setting mShow back to 1 then reveals nothing by
      // itself; a new request does, and it may name the same button.
      if (!mShow && mGlyph->mParams.mVisible) {
        setHudSeqVisible(mGlyph.get(), false);
        mShownButton = kNone;
        mRequestedButton = kNone;
      }
    } else {
      mShownButton = mRequestedButton;
      playHudTrack(mGlyph.get(), buttonTrack(mShownButton));
      setHudSeqVisible(mGlyph.get(), mShow != 0);
      mRequestedButton = kNone;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudButton::coActionHobb(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playHudTrack(mGlyph.get(), hashName("Hobb_In"));
  while (!isHudSeqEnded(mGlyph.get())) QEL_CO_YIELD();
  // An end request made during the entry is held until the entry is over; the exit then replaces
  // this loop track in the same pass.
  playHudTrack(mGlyph.get(), hashName("Hobb_Loop"));
  while (!mEndRequest) QEL_CO_YIELD();
  playHudTrack(mGlyph.get(), hashName("Hobb_Out"));
  while (!isHudSeqEnded(mGlyph.get())) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
