/*
 * Runs a small gauge as a coroutine work. create() stores the owner and anchor and attaches the
 * gauge to its layer, coInitialize loads the frame and both bars, and coMain then repeats one step
 * a frame until mEndRequest ends it. Each step moves the controller to the anchor, sizes the bar
 * at the frame's node and keeps the drawn value in mShownValue, which limits the next rise.
 */
#include "game/hud/cHudCantraGauge.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cExtraPlayerUtility.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_DTI(cHudCantraGauge, cHudWork)

namespace {

constexpr const char* kPackage = "Cokpit01_Pl03.osb";
// The gauge hangs this far above the anchor.
const QelVec3 kAnchorOffset(0.0f, -5.0f, 0.0f);

}  // namespace

cHudCantraGauge::cHudCantraGauge(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {}

void cHudCantraGauge::addResources(std::vector<QelString>& list) { list.emplace_back(kPackage); }

cHudCantraGauge::SPtr cHudCantraGauge::create(const BootParam& param) {
  SPtr gauge(new cHudCantraGauge(0, 0, 0, 0));
  gauge->mOwner = param.owner;
  gauge->mAnchor = param.anchor;
  gauge->attachToLayer(nullptr, kSceneLayer);
  return gauge;
}

int16_t cHudCantraGauge::readValue() {
  const cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (!guest) return 0;
  const float v = guest->mWeaponGauge[cExtraPlayerUtility::kGaugeIndex];
  // Clamped before the conversion, which a value out of range would break.
  if (std::isnan(v) || v <= 0.0f) return 0;
  if (v >= 100.0f) return 100;
  return static_cast<int16_t>(v);
}

void cHudCantraGauge::followAnchor() { setControllerPosition(mAnchor + kAnchorOffset); }

void cHudCantraGauge::placeBar(cObjSeq& bar, float width, bool visible) {
  QelVec3 at;
  if (QelObjSeq* frame = mFrame.get()) {
    if (QelObjSeq::QelNode* node = frame->findNode(hashName("SP"), true)) {
      QelMatrix m;
      // Composing only up to this work's own node gives a position relative to the gauge, so the
      // anchor is not counted twice. Elements 12 to 14 are the translation; without a frame or
      // node the default position stands.
      node->mParams.concatMatrixUpTo(static_cast<QelObjParams*>(this), m);
      at = QelVec3(m[12], m[13], m[14]);
    }
  }
  setHudBarWidth(bar.get(), width, at);
  setHudSeqVisible(bar.get(), visible);
}

bool cHudCantraGauge::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  followAnchor();
  mFrame.load(kPackage, this, kDrawLayer);
  mFrame.play(hashName("Cantra_Frame"));
  mBar1.load(kPackage, this, kDrawLayer);
  mBar1.play(hashName("SP01_Cantra"));
  placeBar(mBar1, kFullWidth, true);
  mBar2.load(kPackage, this, kDrawLayer);
  mBar2.play(hashName("SP02_Cantra"));
  placeBar(mBar2, kFullWidth, false);
  // Starts on the present value, so the bar does not climb up from 0 when the gauge appears.
  mShownValue = readValue();
  QEL_CO_END();
}

bool cHudCantraGauge::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mEndRequest) {
      setKill(true);
      QEL_CO_RETURN();
    }
    followAnchor();
    {
      int16_t target = readValue();
      // From 10 with a reading of 50 this draws 12; from 49 it lands on 50, not 51.
      if (mShownValue < target && mShownValue + kRiseStep < target) target = static_cast<int16_t>(mShownValue + kRiseStep);
      placeBar(mBar1, static_cast<float>(target) * kFullWidth / 100.0f, true);
      setHudSeqVisible(mBar2.get(), false);
      mShownValue = target;
      // Applied after placeBar, which has just shown the bar again. The value keeps advancing
      // while hidden.
      const bool shown = !isEventBusy();
      setHudSeqVisible(mFrame.get(), shown);
      setHudSeqVisible(mBar1.get(), shown);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
