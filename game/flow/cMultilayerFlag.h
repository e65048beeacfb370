#pragma once
// Named switches that are on: users mark a running process with their own
// name ("Hud Fade", "cEventWarpState", ...) and clear it when it ends. A name
// set twice is listed twice; clearing removes every entry of it.
#include <cstdint>
#include <vector>

#include "engine/core/object/QelObject.h"

class cMultilayerFlag : public QelObject {
  QEL_DECLARE_DTI(cMultilayerFlag)
 public:
  void setFlag(const char* name);
  void clearFlag(const char* name);
  void clear() { mFlags.clear(); }
  const std::vector<uint32_t>& flags() const { return mFlags; }

 private:
  std::vector<uint32_t> mFlags;
};
