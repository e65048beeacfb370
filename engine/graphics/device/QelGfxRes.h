#pragma once
// Base of the GPU resources: a process-wide serial number (never reused, the
// first resource gets 1) and the pair of device-loss operations that a device
// reset calls on every live resource. Stands in for the engine's resource
// base until the shared pool is available to this library.
#include <cstdint>

#include "engine/core/object/QelSharedInstance.h"

class QelGfxRes : public QelTSharedInstanceAtomic<QelGfxRes> {
 public:
  QelGfxRes();
  ~QelGfxRes() override;
  QelGfxRes(const QelGfxRes&) = delete;
  QelGfxRes& operator=(const QelGfxRes&) = delete;

  int32_t serial() const { return mSerial; }

  virtual void onDeviceLost() {}
  virtual void onDeviceReset() {}

  // Call the two operations on every live resource, oldest first.
  static void releaseDeviceObjects();
  static void restoreDeviceObjects();

 private:
  int32_t mSerial;
};
