#pragma once
// The guest player's per-frame work on its information: the shortcut keys,
// the dash-charge recharge, the selected weapon's gauge regeneration and,
// in the top view, the top-view gauge. One per guest player work, owned by
// it; nothing in it must outlive the work.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cWork;

class cPlSkarleInfoControlnBase : public QelObject {
  QEL_DECLARE_DTI(cPlSkarleInfoControlnBase)
 public:
  using SPtr = QelTSharedPointer<cPlSkarleInfoControlnBase>;
  // Frames per recharged dash charge; the fast flag makes them 50 times
  // shorter.
  static constexpr float kRechargeTime = 540.0f;
  static constexpr float kFastRecharge = 50.0f;
  // Frames a weapon gauge waits after a drop or a weapon change.
  static constexpr float kRegenDelay = 90.0f;

  virtual void update(cWork* work);
  virtual void checkShortcut(cWork* work) { (void)work; }
  virtual uint8_t getGaugeIndex() { return 0; }

  int32_t mLastGaugeIndex = 0;
  float mLastGaugeValue = 0.0f;
  float mRegenDelay = 0.0f;
  // Set by the reload actions; cleared once the charges are full.
  uint8_t mFastRecharge = 0;
  // Set by the player every frame a support-unit weapon runs.
  uint8_t mRestartDelay = 0;

 protected:
  // Slot `first` or `first + 1` whose shortcut key is pressed this frame,
  // first slot first; -1 for none or an empty slot.
  static int32_t pressedShortcutSlot(cWork* work, int32_t first);
};

class cPlSideSkarleInfoControln : public cPlSkarleInfoControlnBase {
  QEL_DECLARE_DTI(cPlSideSkarleInfoControln)
 public:
  void checkShortcut(cWork* work) override;
  uint8_t getGaugeIndex() override;
};

class cPlTopSkarleInfoControln : public cPlSkarleInfoControlnBase {
  QEL_DECLARE_DTI(cPlTopSkarleInfoControln)
 public:
  // The top-view gauge waits this long after it dropped, then refills by
  // kTopRegenRate a frame.
  static constexpr float kTopDelay = 60.0f;
  static constexpr float kTopRegenRate = 0.2f;

  void update(cWork* work) override;
  void checkShortcut(cWork* work) override;
  uint8_t getGaugeIndex() override;

  float mLastTopGauge = 0.0f;
  float mTopDelay = 0.0f;
  uint8_t mTopRegenerating = 0;
};
