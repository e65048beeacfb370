#pragma once
// Depth-sorted scenery placed by set data (pillars and the like): one
// sprite whose draw order among the top-view actors follows its height on
// the screen. Creation value 0 picks the row of the class's table (the
// track and its sort key); a row beyond the table shows nothing.
#include <cstddef>
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkYSortObjBase : public cGmkWork {
  QEL_DECLARE_DTI(cGmkYSortObjBase)
 public:
  using SPtr = QelTSharedPointer<cGmkYSortObjBase>;
  static constexpr int32_t kSpriteLayer = 15, kSortLayer = 18;

  struct Row {
    const char* track;
    float sortKey;
  };
  struct Setup {
    const char* fileName;
    const Row* rows;
    size_t rowCount;
  };

  cGmkYSortObjBase() : cGmkYSortObjBase(0, 0, 0, 0, 0) {}
  cGmkYSortObjBase(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cGmkWork(a, b, c, d, userWord) {}
  static cGmkYSortObjBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The set kinds' create function for the class T.
  template <class T>
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t setName) {
    T* work = new T(param, a, b, c, static_cast<int32_t>(setName));
    work->setPosition(pos.x, pos.y, pos.z);
    return work;
  }

  cObjSeq mSeq;

 protected:
  // Loads the file, plays the row's track and sorts it by its height.
  void setup(const Setup& setup);
};

class cGmkYSortObjMapA : public cGmkYSortObjBase {
  QEL_DECLARE_DTI(cGmkYSortObjMapA)
 public:
  static constexpr uint32_t kWorkDef = 208;
  cGmkYSortObjMapA() : cGmkYSortObjMapA(0, 0, 0, 0, 0) {}
  cGmkYSortObjMapA(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
};

class cGmkYSortObjMapF : public cGmkYSortObjBase {
  QEL_DECLARE_DTI(cGmkYSortObjMapF)
 public:
  static constexpr uint32_t kWorkDef = 213;
  cGmkYSortObjMapF() : cGmkYSortObjMapF(0, 0, 0, 0, 0) {}
  cGmkYSortObjMapF(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
};
