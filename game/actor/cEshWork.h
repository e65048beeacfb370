#pragma once
// The base of every projectile of enemies, bosses, mid-bosses and gimmicks.
// An enemy shot is on the enemies' side of the hit groups, flies through the
// terrain state that stops at walls, joins the game's enemy-shot group and
// keeps a chain of sprite matrix controls. It can be spawned toward a target
// point through the terrain: the body stops where the terrain stops it while
// the sprite shows at the target, and the body follows once the column
// between them is free of solid tiles.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cActWork.h"

class QelObjSeq;
class cQelObjSeqMatControl;

class cEshWork : public cActWork {
  QEL_DECLARE_DTI(cEshWork)
 public:
  using SPtr = QelTSharedPointer<cEshWork>;

  struct QelCoArgscoSeqTerrainOffsetReturn : QelTask::QelCoArgs {
    explicit QelCoArgscoSeqTerrainOffsetReturn(const QelVec3& offset = QelVec3()) : offset(offset) {}
    QelVec3 offset;
  };

  // The column test between the body and its sprite: 8-pixel steps up to
  // 5 pixels beyond the sprite's far edge.
  static constexpr double kColumnStep = 8.0;
  static constexpr float kColumnMargin = 5.0f;
  // A column that would take more steps than this is never tested (no stage
  // is that tall): the body stays where the terrain stopped it.
  static constexpr double kMaxColumnSteps = 131072.0;
  // A remaining offset component smaller than this is dropped.
  static constexpr float kMinOffset = 1.0f;
  // The second action key, stopped with the action at every action change.
  static constexpr uint32_t kSecondActionPriority = 384;

  cEshWork() : cEshWork(0, 0, 0, 0, 0) {}
  // The user word goes to the task node's user word, which effects spawned
  // for the shot take over.
  cEshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEshWork() override;

  static cEshWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The shot's main sequence; none in the base.
  virtual QelObjSeq* getShotObjSeq();

  // Puts the shot at the start and moves it toward the target through the
  // terrain, first along x, then along y. When the terrain keeps it a pixel
  // or more short of the target, the sprite is shown at the target and the
  // body follows once the way is clear (coSeqTerrainOffsetReturn).
  void spawnWithTerrainOffset(float x, float y, float z, float targetX, float targetY);
  // Shows the sprite at position + offset until the column from the body's
  // lower edge to beyond the sprite is free of solid tiles at both side
  // edges of the terrain box, then moves the body there.
  bool coSeqTerrainOffsetReturn(QEL_CO_PARAMS);

  // Head of the chain of matrix controls applied to the shot's sprite.
  QelTSharedPointer<cQelObjSeqMatControl> mSeqMatControl;

 protected:
  // The action change of the shots, as the enemies make theirs: ends the
  // coroutines of the action keys (128 and 384), records the action's
  // hashed name and starts it at 128, so it runs in this same frame.
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name) {
    changeShotAction(static_cast<Coroutine>(action), name);
  }
  void changeShotAction(Coroutine action, const char* name);

 private:
  // One motion of the object controller that covers `d` in one frame of
  // time step, followed by the terrain adjustment.
  void moveThroughTerrain(const QelVec3& d, float perStep);
  // Whether the column toward the sprite at `offset` is free this frame.
  bool isOffsetColumnClear(const QelVec3& offset);
};
