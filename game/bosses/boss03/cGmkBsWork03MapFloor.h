#pragma once
// A floor block of the third boss's arena: a solid body of width x height
// cells that switches on 4 frames after the block is built, a cell sprite
// per cell that plays its appear track and then stands, and on removal the
// body off at once, two debris pieces per cell and the end a frame later.
// A wall also sends a pusher that slides onto its place from outside in 4
// frames, shoving whatever stands there inward before the wall turns solid.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/boss03/cBsWork03Common.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkBsWork03MapFloor : public cGmkWork, public cBsWork03Common {
  QEL_DECLARE_DTI(cGmkBsWork03MapFloor)
 public:
  using SPtr = QelTSharedPointer<cGmkBsWork03MapFloor>;
  enum Kind : int32_t { kKindWall = 0, kKindStep = 1 };
  static constexpr uint32_t kCategory[2] = {0x10u, 0x80000010u};
  static constexpr float kCell = 16.0f;
  static constexpr float kSolidDelay = 4.0f;
  static constexpr int32_t kCellLayer = 15;
  static constexpr int32_t kDebrisPerCell = 2;

  struct QelCoArgscoSubDispParts : QelTask::QelCoArgs {
    explicit QelCoArgscoSubDispParts(const QelVec3& offset = QelVec3()) : offset(offset) {}
    QelVec3 offset;
  };

  cGmkBsWork03MapFloor() : cGmkBsWork03MapFloor(0, 0, 0, 0) {}
  // (kind, width in cells, height in cells, variant)
  cGmkBsWork03MapFloor(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkBsWork03MapFloor() override;

  static cGmkBsWork03MapFloor* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cGmkBsWork03MapFloor* create(const QelVec3& position, int32_t kind, int32_t width, int32_t height,
                                      int32_t variant, const QelVec3& dir);

  bool coMain(QEL_CO_PARAMS) override;
  bool coSubDispParts(QEL_CO_PARAMS);
  // Two pieces of the floor-block package's debris thrown from the point.
  void spawnDebris(const QelVec3& point);

  int32_t kind() const { return mCreateArgs[0] == kKindStep ? kKindStep : kKindWall; }
  int32_t width() const { return mCreateArgs[1]; }
  int32_t height() const { return mCreateArgs[2]; }
  bool isSolid() const;

  bool mRemove = false;
  QelVec3 mDir;
};

class cGmkBsWork03MapFloorPlAdj : public cGmkWork {
  QEL_DECLARE_DTI(cGmkBsWork03MapFloorPlAdj)
 public:
  using SPtr = QelTSharedPointer<cGmkBsWork03MapFloorPlAdj>;
  static constexpr uint32_t kCategory = 0x1000010u;
  static constexpr float kSlideFrames = 4.0f;

  cGmkBsWork03MapFloorPlAdj() : cGmkBsWork03MapFloorPlAdj(0, 0, 0, 0) {}
  // (0, width in cells, height in cells, 0)
  cGmkBsWork03MapFloorPlAdj(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkBsWork03MapFloorPlAdj() override;

  static cGmkBsWork03MapFloorPlAdj* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cGmkBsWork03MapFloorPlAdj* create(const QelVec3& position, int32_t width, int32_t height,
                                           const QelVec3& dest);

  bool coMain(QEL_CO_PARAMS) override;

  QelVec3 mDest;
};
