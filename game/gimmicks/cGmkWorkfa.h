#pragma once
// The shutters of a boss room: no sprite; from the frame its boss's battle
// starts until the boss event ends a shutter is a solid body across the
// way, then it is gone for good. A shutter of a beaten boss never closes.
// Creation values: the boss number, the body's width and height in pixels
// (unsigned), one not read. The two differ only in their map code: the
// second carries the kind 18 bit besides the kind 14 one.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cGmkBaseEventBoss.h"

class QelWorkBase;

class cGmkWorkfa : public cGmkBaseEventBoss {
  QEL_DECLARE_DTI(cGmkWorkfa)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkfa>;
  static constexpr uint32_t kWorkDef = 250;
  static constexpr uint32_t kMapCode = 0x1000010;

  cGmkWorkfa() : cGmkWorkfa(0, 0, 0, 0, 0) {}
  cGmkWorkfa(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cGmkWorkfa* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coMain(QEL_CO_PARAMS) override;
};

class cGmkWorkfb : public cGmkBaseEventBoss {
  QEL_DECLARE_DTI(cGmkWorkfb)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkfb>;
  static constexpr uint32_t kWorkDef = 251;
  static constexpr uint32_t kMapCode = 0x1010010;

  cGmkWorkfb() : cGmkWorkfb(0, 0, 0, 0, 0) {}
  cGmkWorkfb(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cGmkWorkfb* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coMain(QEL_CO_PARAMS) override;
};
