#pragma once
// Gimmick 33: the exit wormhole, shown where the pilot arrives after a
// wormhole warp. The warp state and the stage scene make it with create:
// it opens with a sound 8 pixels above the point, stays open for the given
// frames of its own time step and closes. cGmkWork33 is its base and on its
// own loads nothing and does nothing.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork33 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork33)
 public:
  using SPtr = QelTSharedPointer<cGmkWork33>;
  static constexpr uint32_t kWorkDef = 38;
  static constexpr uint32_t kOpenSound = 0x74E51C43;

  cGmkWork33() : cGmkWork33(0, 0, 0, 0, 0) {}
  cGmkWork33(int32_t a, int32_t b, int32_t c, int32_t d, int32_t extra);
  static cGmkWork33* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Link-flip scale on, the horizontal scale's sign that of the facing.
  virtual void start();
  bool coMain(QEL_CO_PARAMS) override;

  cObjSeq mSeq;
  // Frames the exit wormhole stays open; one made by class name keeps 0
  // and closes at once.
  float mOpenTime = 0.0f;
};

class cGmkWork33_Wormhole : public cGmkWork33 {
  QEL_DECLARE_DTI(cGmkWork33_Wormhole)
 public:
  using SPtr = QelTSharedPointer<cGmkWork33_Wormhole>;
  static constexpr int32_t kDrawLayer = 19, kTaskGroup = 3;
  static constexpr float kRise = 8.0f;

  struct QelCoArgscoActHideIdle : QelTask::QelCoArgs {};
  struct QelCoArgscoActOpen : QelTask::QelCoArgs {};
  struct QelCoArgscoActShowIdle : QelTask::QelCoArgs {};
  struct QelCoArgscoActClose : QelTask::QelCoArgs {};

  cGmkWork33_Wormhole() : cGmkWork33_Wormhole(0, 0, 0, 0) {}
  // The four values become creation values 2 to 4 and the extra value.
  cGmkWork33_Wormhole(int32_t b, int32_t c, int32_t d, int32_t extra) : cGmkWork33(0, b, c, d, extra) {}
  static cGmkWork33_Wormhole* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // An exit wormhole at the position open for the frames, in scene task
  // group 3. Clears the game manager's exit-wormhole flag.
  static cGmkWork33_Wormhole* create(const QelVec3& position, float openTime);

  void start() override;
  bool coActHideIdle(QEL_CO_PARAMS);
  bool coActOpen(QEL_CO_PARAMS);
  bool coActShowIdle(QEL_CO_PARAMS);
  bool coActClose(QEL_CO_PARAMS);
};
