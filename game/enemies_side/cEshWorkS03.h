#pragma once
// The bubble shot of the side-view enemy S03, made from its spawn block.
// Until the shot itself is built, create makes nothing unless a maker is
// installed (tests install one to record the spawn blocks).
#include <cstdint>

#include "engine/core/math/QelVec3.h"

class cWork;

class cEshWorkS03 {
 public:
  struct cCreateInfo {
    cWork* mOwner = nullptr;
    QelVec3 mPos;
    float mDepth = 0.0f;
    int32_t mDirection = 0;
    const char* mFileName = nullptr;
    int32_t mLayer = 0;
    float mSpeed = 0.0f;
  };
  using Maker = cWork* (*)(const cCreateInfo& info);

  // The shot, or null when nothing was made.
  static cWork* create(const cCreateInfo& info);
  // Installs the maker create hands the block to; null removes it.
  static void setMaker(Maker maker);
};
