#pragma once
// The downed machine an object set places: it lies with its shadow, sorted
// by depth among the scene's actors, and other actors collide with its
// 96 by 64 body.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cNpcWork.h"

class QelWorkBase;

class cNpcWork95_1 : public cNpcWork {
  QEL_DECLARE_DTI(cNpcWork95_1)
 public:
  using SPtr = QelTSharedPointer<cNpcWork95_1>;
  static constexpr uint32_t kWorkDef = 5;
  static constexpr const char* kPackage = "Set95_01.osb";
  static constexpr int32_t kBodyLayer = 9, kShadowLayer = 7, kSortLayer = 18;
  static constexpr float kSortKey = 16.0f;
  static constexpr uint32_t kBodyCategory = 16;
  static constexpr float kBodyOffsetX = 0.0f, kBodyOffsetY = -8.0f, kBodyWidth = 96.0f, kBodyHeight = 64.0f;

  cNpcWork95_1() : cNpcWork95_1(0, 0, 0, 0, 0) {}
  cNpcWork95_1(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cNpcWork(a, b, c, d, userWord) {
    setWorkDef(kWorkDef);
  }

  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Only action 0 (the stay) exists.
  void setAction(int32_t action) override;
  void setupResource() override;

  bool coActionStay(QEL_CO_PARAMS);

  // A child task of this work, held as the main sequence is.
  QelTWeakPointer<QelObjSeq> mShadowSeq;
};
