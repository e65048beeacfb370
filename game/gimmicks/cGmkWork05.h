#pragma once
// Gimmick 05, as far as the top-view cockpits need it: whether the current
// map counts collected items and how many of its set are held. The gimmick's
// area table and its own actions are not part of this class yet, so no map
// counts.
#include <cstdint>

#include "game/gimmicks/cGmkWork.h"

class cGmkWork05 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork05)
 public:
  using SPtr = QelTSharedPointer<cGmkWork05>;

  cGmkWork05() : cGmkWork05(0, 0, 0, 0, 0) {}
  cGmkWork05(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cGmkWork(a, b, c, d, userWord) {}

  // True in a counted map.
  static bool isCountArea();
  // The held items of the current map's set, 0 to 9; 0 outside counted maps.
  static uint8_t getCountNum();
};
