#pragma once
// The guest pilot's small floating Cantra gauge: a frame with one bar that
// hangs below a point its owner moves every frame. The bar rises toward the
// Cantra value at two points a frame and falls at once; the gauge hides
// while an event holds the game and ends when its owner asks.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"

class QelWorkBase;

class cHudCantraGauge : public cHudWork {
  QEL_DECLARE_DTI(cHudCantraGauge)
 public:
  using SPtr = QelTSharedPointer<cHudCantraGauge>;

  struct BootParam {
    virtual ~BootParam() = default;
    QelWorkBase* owner = nullptr;
    QelVec3 anchor;
  };

  static constexpr int32_t kSceneLayer = 18;
  static constexpr int32_t kDrawLayer = 26;
  // The bar picture is one pixel wide; full, it is 24.
  static constexpr float kFullWidth = 24.0f;
  static constexpr int16_t kRiseStep = 2;

  cHudCantraGauge() : cHudCantraGauge(0, 0, 0, 0) {}
  cHudCantraGauge(int32_t a, int32_t b, int32_t c, int32_t d);

  static void addResources(std::vector<QelString>& list);
  // A new gauge on HUD layer 18 of the current scene.
  static SPtr create(const BootParam& param);
  // The guest's Cantra gauge as a whole number of 0 to 100; 0 without the
  // guest's information, and for a value that is not a number.
  static int16_t readValue();

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  QelObjSeq* frame() const { return mFrame.get(); }
  QelObjSeq* bar() const { return mBar1.get(); }
  QelObjSeq* spareBar() const { return mBar2.get(); }

  cObjSeq mFrame;
  cObjSeq mBar1;
  // Kept hidden.
  cObjSeq mBar2;
  int16_t mShownValue = 0;
  uint8_t mEndRequest = 0;
  QelTWeakPointer<QelWorkBase> mOwner;
  // Written by the owner every frame.
  QelVec3 mAnchor;

 private:
  // Stretches the bar to the width at the frame's node "SP" and shows or
  // hides it.
  void placeBar(cObjSeq& bar, float width, bool visible);
  void followAnchor();
};
