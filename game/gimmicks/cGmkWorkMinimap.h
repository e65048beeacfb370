#pragma once
// A map-chip picture placed by set data: the "map_0" track of
// "Sub_MapChip.osb", drawn on layer 27 and shifted by (-8, 8) from the
// work. It applies no hit parameters and does nothing else.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWorkMinimap : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkMinimap)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkMinimap>;
  static constexpr uint32_t kWorkDef = 512;
  static constexpr int32_t kDrawLayer = 27;
  static constexpr const char* kPackage = "Sub_MapChip.osb";
  static constexpr const char* kTrack = "map_0";

  cGmkWorkMinimap() : cGmkWorkMinimap(0, 0, 0, 0, 0) {}
  cGmkWorkMinimap(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cGmkWorkMinimap* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  QelTWeakPointer<QelObjSeq> mSprite;
};
