#pragma once
// The cloth bundle wrapped round a top-view enemy by the guest pilot's cloth
// weapon: it wraps (Start), holds (Moving loop with its sound, or Stop),
// struggles in the last 100 frames (a 2-pixel shake every 6 frames, every 2
// in the last 30) and ends on time-out (the cloth flies off), on the enemy's
// death or on release by the enemy. Only the cloth attack (type 48) hits it.
#include <cstdint>

#include "game/gimmicks/cGmkStopWork.h"

class cGmkClothStop : public cGmkStopWork {
  QEL_DECLARE_DTI(cGmkClothStop)
 public:
  using SPtr = QelTSharedPointer<cGmkClothStop>;
  static constexpr uint32_t kWorkDef = 50;
  static constexpr uint32_t kAttackType = 48;
  static constexpr const char* kPackage = "Pl_Skarle_Effect.osb";
  static constexpr uint32_t kWrapSound = 0xE88B9A90, kEndSound = 0x69544AFA;
  static constexpr float kStruggleTime = 100.0f, kFastStruggleTime = 30.0f;
  static constexpr float kShakeFrames = 6.0f, kFastShakeFrames = 2.0f, kShake = 2.0f;
  // The cloth flying off on time-out rises this much for each pixel across.
  static constexpr float kFlyOffRise = 0.2f;
  // The bundle sorts by depth among the actors on this layer.
  static constexpr int32_t kSortLayer = 18;
  enum Track : int32_t { kStart = 0, kMoving = 1, kStop = 2 };

  cGmkClothStop() : cGmkClothStop(0, 0, 0, 0) {}
  cGmkClothStop(int32_t a, int32_t b, int32_t c, int32_t d);

  static cGmkClothStop* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cGmkClothStop* create(const cEmStopInfo& info);
  // The hash of a track of the size class's row.
  static uint32_t trackOf(int32_t row, Track track);

  // Ends the hold at once (the enemy's own stop ended early, or it died):
  // the cloth falls where the bundle is. Nothing once the end is requested.
  void release();

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coUpdateObjSeq(QEL_CO_PARAMS);
  bool coUpdateObjSeq_Struggle(QEL_CO_PARAMS);

  uint8_t mReleased = 0;
  // The sprite's shake offset now (0 before the struggle).
  float mShakeX = 0.0f;
  int32_t mClothEffects = 0;

 private:
  // The cloth of the guest weapon at the bundle, flying off sideways on
  // time-out.
  void makeClothEffect(bool flyOff);
};
