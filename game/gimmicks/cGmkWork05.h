#pragma once
// Gimmick 05: a top-view door in one of a room's four walls that blocks the
// way until the player holds enough counted pick-ups of the current map and
// stands in front of it; then it opens and stays open. Only six maps have a
// counted set of game flags; the class also holds the counted-set rules the
// items use.
//
// Creation values: the wall (0 north, 1 south, 2 west, 3 east) and, in the
// low byte of the second, the counted flags needed (0 means 1, at most 8).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWork05 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork05)
 public:
  using SPtr = QelTSharedPointer<cGmkWork05>;
  static constexpr uint32_t kWorkDef = 10;
  static constexpr uint32_t kOpenSound = 0xDA66245D;
  static constexpr int32_t kSetCount = 6;

  cGmkWork05() : cGmkWork05(0, 0, 0, 0, 0, 0) {}
  cGmkWork05(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord, int32_t variant);

  static cGmkWork05* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The create function of the three set kinds; the kind picks the package.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // True in a counted map.
  static bool isCountArea();
  // The current map's set, 0 outside counted maps.
  static uint8_t getCountSetIndex();
  // The held flags of the current map's set; 0 outside counted maps.
  static uint8_t getCountNum();
  // Sets flag `number` of the current map's set; nothing outside counted
  // maps or for a number outside the set.
  static void setCountFlag(int32_t number);
  // The set's first game flag and its number of flags (0 for an index
  // outside the six).
  static int32_t countSetFirstFlag(int32_t index);
  static int32_t countSetSize(int32_t index);

  bool coMain(QEL_CO_PARAMS) override;

  int32_t direction() const { return mCreateArgs[0] >= 0 && mCreateArgs[0] < 4 ? mCreateArgs[0] : 0; }
  // Counted flags needed: the low byte of the second value, 0 as 1, at most 8.
  int32_t neededCount() const;
  bool isOpenable();
  bool isOpen() const { return mOpen; }

  cObjSeq mSeq;
  int32_t mVariant = 0;

 private:
  bool mOpen = false;
};
