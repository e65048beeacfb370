#pragma once
// The planet map's warp holes and its invisible walls. A warp hole shows
// its tunnel open or locked by its warp-table row (creation value 1), a
// cursor while the ship touches it, and writes itself into the map scene
// as the selection with its destination (creation value 2, hexadecimal
// digits read as decimal ones). The tunnel of row 10 stays hidden until
// game flag 129 is set. A narrow road is a solid bar of 1 to 16 tiles
// (creation value 2) that blocks the ship.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWorkWarpHoleBase : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkWarpHoleBase)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkWarpHoleBase>;
  static constexpr uint32_t kWorkDef = 258;
  static constexpr uint32_t kCursorSound = 0xb0625f61, kSoundWord = 0x8001;
  static constexpr int32_t kLateRow = 10, kLateFlag = 129;
  // Bits of mHoleFlags.
  static constexpr uint32_t kTouched = 0x1, kInfoShown = 0x2, kTunnelShown = 0x8;

  cGmkWorkWarpHoleBase() : cGmkWorkWarpHoleBase(0, 0, 0, 0) {}
  cGmkWorkWarpHoleBase(int32_t a, int32_t b, int32_t c, int32_t d);

  template <class T>
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t) {
    T* work = new T(param, a, b, c);
    work->setPosition(pos.x, pos.y, pos.z);
    return work;
  }

  int32_t row() const { return mCreateArgs[1]; }
  // Whether the row's tunnel waits for the late flag.
  bool isLate() const;

  virtual bool coActionWait(QEL_CO_PARAMS);
  virtual bool coAppearance(QEL_CO_PARAMS);
  virtual bool coSubActInfo(QEL_CO_PARAMS);
  virtual const char* getPackageName() { return "Planet_Select.osb"; }
  virtual int32_t getDrawLayer() { return 14; }

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;

  cObjSeq mTunnelSeq;
  cObjSeq mHitSeq;
  cObjSeq mCursorSeq;
  uint32_t mHoleFlags = 0;
  int32_t mDestination = 0;
  // The row is one of the warp table's.
  bool mValid = true;
};

class cGmkWorkNarrowRoad : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkNarrowRoad)
 public:
  static constexpr uint32_t kWorkDef = 36;
  static constexpr uint32_t kCategory = 16;
  static constexpr int32_t kLongest = 16;

  cGmkWorkNarrowRoad() : cGmkWorkNarrowRoad(0, 0, 0, 0) {}
  cGmkWorkNarrowRoad(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWorkNarrowRoad() override;

  template <class T>
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t) {
    T* work = new T(param, a, b, c);
    work->setPosition(pos.x, pos.y, pos.z);
    return work;
  }

  // The bar of a length (offset x, offset y, width, height); false beyond 16.
  static bool barOf(int32_t length, float out[4]);

  bool coMain(QEL_CO_PARAMS) override;
};
