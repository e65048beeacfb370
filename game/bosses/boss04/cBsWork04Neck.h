#pragma once
// One of the four segments of a fourth-boss head's neck, numbered 0 at the
// pivot to 3 next to the head. It sits on a circle around its head's pivot
// and takes its angle, rotation, look, visibility and palette from the
// head: it swings with the head's slot changes and head-up reaction and
// wobbles with it. It is an enemy of its own with its own hit points, so a
// front-head segment can be shot away while the head fights on; when the
// head is gone it falls and vanishes.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/cBsWork.h"

class cBsWork04Head;

class cBsWork04Neck : public cBsWork {
  QEL_DECLARE_DTI(cBsWork04Neck)
 public:
  using SPtr = QelTSharedPointer<cBsWork04Neck>;

  static constexpr int32_t kSegments = 4;
  static constexpr int32_t kLayer = 18;
  // Rows of the segment tables: the three slots, then the head-up pose.
  static constexpr int32_t kRowHeadUp = 3;
  static const float kAngles[4][kSegments];
  static const float kRotations[4][kSegments];
  static const float kRadii[kSegments];

  struct QelCoArgsAction : QelTask::QelCoArgs {};

  cBsWork04Neck() : cBsWork04Neck(0, 0, 0, 0, 0) {}
  cBsWork04Neck(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBsWork04Neck() override;

  static cBsWork04Neck* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Segment k of the head, at the head's pivot in scene task group 6; null
  // without that group.
  static cBsWork04Neck* create(cBsWork04Head* head, int32_t k);

  // The segment index 0 to 3 and its head's identity from the creation
  // integers; anything outside counts as 0 (reported once).
  int32_t segment() const;
  int32_t headIdentity() const;

  // Overrides.
  const char* getHitParamLabel() override { return "BS04_01"; }
  int32_t getBossId() override { return 21; }
  void startBattleTasks() override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;

  // Sort key, colour and hit enable from the head's sort key.
  void applyHeadLook();
  // Display point = pivot + r(k) at the angle; the sprite turned by mRot.
  void placeAt(float angle);
  void applyRotation();
  // The head while its work lives, and while it also has hit points.
  cBsWork04Head* presentHead() const;
  cBsWork04Head* aliveHead() const;

  bool coActionMain(QEL_CO_PARAMS);
  bool coActionDead(QEL_CO_PARAMS);
  bool coFloat(QEL_CO_PARAMS);

  QelTWeakPointer<cBsWork04Head> mHead;
  float mRot = 0.0f;

 private:
  // Resting on ground: on the map or a body, or lifted out of a floor.
  bool landed();
};
