#pragma once
// Area A side view's shared parameters, kept by the scene under key 10: the
// bob of the map's first two scroll layers, which the area's gimmicks read
// to move with the ground.
#include "engine/core/math/QelVec3.h"
#include "game/flow/cScene.h"

class cEvA_Side_ShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cEvA_Side_ShareParams)
 public:
  using SPtr = QelTSharedPointer<cEvA_Side_ShareParams>;
  static constexpr int32_t kShareKey = 10;

  // The object when it is of this class or one derived from it, else null.
  static cEvA_Side_ShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The scene's object, made on first request; null without a scene.
  static cEvA_Side_ShareParams* get(cScene* scene);

  // Height of the bob in pixels and the phase's step per update (radians).
  float mAmplitude = 1.2f;
  float mSpeed = 0.03f;
  QelVec3 mLayer0Offset;
  QelVec3 mLayer1Offset;
  float mPhase = 0.0f;
};
