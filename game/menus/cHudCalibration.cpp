/*
 * Builds the calibration screen from five object sequences and a help text, all hidden until a
 * fade-in, and fades them by palette animation. coFadeIn and coFadeOut both run coFadeScreen,
 * which shows the parts before fading in and hides them after fading out. Between fades,
 * setIndicator switches the track of the controller picture.
 */
#include "game/menus/cHudCalibration.h"

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextSprite.h"
#include "game/menus/cHudTextBase.h"

QEL_DEFINE_DTI(cHudCalibration, cHudWork)

namespace {

// Indexed by the value given to setIndicator: 0 plays "UP", 4 plays "A" and 23 plays "RIGHT3".
constexpr const char* kIndicatorTracks[cHudCalibration::kIndicatorCount] = {
    "UP", "DOWN", "LEFT", "RIGHT", "A",   "B",    "X",     "Y",     "LB",    "RB",    "LT",    "RT",
    "LSB", "RSB", "BACK", "START", "UP2", "DOWN2", "LEFT2", "RIGHT2", "UP3", "DOWN3", "LEFT3", "RIGHT3"};

struct PartDesc {
  const char* package;
  const char* track;
  int32_t layer;
  // The part whose palette it shares; -1 for a private one.
  int32_t sharesWith;
  // The palette group its fades animate; null for none.
  const char* fadeGroup;
};
// Rows stand in the order of the Part enum, which indexes them. A part can share only with one
// above it, because the constructor reads that part's palette while it builds this one. Sharers
// have no fade group: the owner's animation changes the palette both draw with, so "Frame03" fades
// along with "Text_Black_01".
constexpr PartDesc kParts[cHudCalibration::kPartCount] = {
    {"Calibration.osb", "BG", 31, -1, "Calibration.osp"},
    {"parts.osb", "Text_Black_01", 32, -1, "Parts_P.osp"},
    {"parts.osb", "Frame03", 33, cHudCalibration::kShade, nullptr},
    {"GraphicText02.osb", "ControllerSettings", 34, -1, "GraphicText02.osp"},
    {"Calibration.osb", "Controller", 35, cHudCalibration::kBackground, nullptr},
};

constexpr int32_t kHudLayer = 18;

}  // namespace

cHudCalibration::cHudCalibration(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  for (int32_t p = 0; p < kPartCount; ++p) {
    const PartDesc& desc = kParts[p];
    QelObjSeq* seq = createObjSeq(desc.package, nullptr, false);
    if (desc.sharesWith < 0) seq->clonePalette();
    else seq->setPaletteResource(mParts[desc.sharesWith]->textureSet());
    seq->playTrack(hashName(desc.track), mTrackName.c_str(), true);
    seq->setLayer(desc.layer);
    seq->mParams.mVisible = 0;
    mParts[p] = seq;
  }
  mParts[kTitle]->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, 120.0f, 0.0f));

  mHelp = new cHudTextBase;
  mHelp->createTextSprite("sys_option.tb2", 34, 0, 0);
  if (cTextSprite* text = mHelp->textSprite()) text->setTextByLabel(0, 0, "CALIBRATION_INFO_SETTING");
  mHelp->setControllerPosition(QelVec3(-154.0f, -104.0f, 0.0f));
  mHelp->setContextWord(getContextWord());
  mHelp->mLayerIndex = mLayerIndex;
  addChild(mHelp.get());
  mHelp->QelObjParams::mParent = this;
  // showParts does not touch the help text; coFadeScreen shows it once a fade-in is over.
  mHelp->QelObjParams::mVisible = 0;
}

cHudCalibration::~cHudCalibration() = default;

cHudCalibration::SPtr cHudCalibration::create() {
  SPtr hud(new cHudCalibration(0, 0, 0, 0));
  hud->setControllerPosition(QelVec3(0.0f, 0.0f, 0.0f));
  hud->attachToLayer(kHudLayer, nullptr);
  return hud;
}

void cHudCalibration::setIndicator(uint32_t index) {
  if (index == mIndicator) return;
  mIndicator = index;
  // An index of -1 arrives as 0xFFFFFFFF and fails this test, so the picture goes on with its
  // current track.
  if (index < kIndicatorCount) mParts[kController]->playTrack(hashName(kIndicatorTracks[index]), mTrackName.c_str(), true);
}

void cHudCalibration::showParts(bool shown) {
  for (const QelTSharedPointer<QelObjSeq>& seq : mParts) seq->mParams.mVisible = shown ? 1 : 0;
}

bool cHudCalibration::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudCalibration::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeScreen, new QelCoArgscoFadeScreen(true));
  QEL_CO_END();
}

bool cHudCalibration::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coFadeScreen, new QelCoArgscoFadeScreen(false));
  QEL_CO_END();
}

bool cHudCalibration::coFadeScreen(QEL_CO_PARAMS) {
  // With resume at -1 no step of the fade runs; the call only clears mFading and returns true.
  if (coFrame->resume == -1) {
    mFading = false;
    return true;
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoFadeScreen);
  // The parts have to be visible before their palettes animate in. On the way out the help line
  // goes at once, since no palette group played here covers it.
  if (A.in) showParts(true);
  else mHelp->QelObjParams::mVisible = 0;
  for (int32_t p = 0; p < kPartCount; ++p)
    if (kParts[p].fadeGroup) mParts[p]->playPaletteAnime(hashName(kParts[p].fadeGroup), hashName(A.in ? "In" : "Out"));
  mParts[kController]->playTrack(hashName(A.in ? "Controller_In" : "Controller_Out"), mTrackName.c_str(), true);
  // The wait is a fixed number of frames and does not look at the palette players, so kFadeFrames
  // has to cover the In and Out animations.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kFadeFrames));
  if (A.in) mHelp->QelObjParams::mVisible = 1;
  else showParts(false);
  QEL_CO_END();
}
