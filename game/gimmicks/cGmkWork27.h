#pragma once
// Gimmick 27: the elemental wall of the top view, a solid block 96 by 48
// that only one element breaks: variant 0 flame, 1 thunder, 2 ice. It is
// an enemy, so hits, ailments (30 frames on a wall), hit points and its
// drop come through the enemy machinery under its own hit-parameter label.
// A hit of its element stops it being hittable; 30 frames later it plays
// its shatter, stops blocking, puffs dust, may drop an item and ends for
// good. Running out of hit points breaks it the same way without the wait.
//
// Creation values: the variant (any other value is a wall that no element
// breaks), then three free values.
#include <cstdint>

#include "game/actor/cEmWork.h"

class cGmkWork27 : public cEmWork {
  QEL_DECLARE_DTI(cGmkWork27)
 public:
  using SPtr = QelTSharedPointer<cGmkWork27>;
  static constexpr uint32_t kWorkDef = 1282;
  static constexpr uint32_t kBodyCategory = 0x10;
  static constexpr float kBodyWidth = 96.0f, kBodyHeight = 48.0f;
  static constexpr float kAilmentTime = 30.0f;
  // Frames between the element's hit and the shatter.
  static constexpr float kShatterDelay = 30.0f;
  static constexpr int32_t kVariantCount = 3;
  // The extra status effects of the flame and thunder walls, and the ice
  // wall's status-effect scale.
  static constexpr int32_t kExtraStatusEffects = 4;
  static constexpr float kIceEffectScale = 1.5f;

  struct QelCoArgscoActionStay : QelTask::QelCoArgs {};

  cGmkWork27() : cGmkWork27(0, 0, 0, 0, 0) {}
  cGmkWork27(int32_t variant, int32_t b, int32_t c, int32_t d, int32_t extra);

  static cGmkWork27* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // 0 to 2, or -1 for a variant outside the table.
  int32_t variant() const;
  // The hit ailment code that breaks the wall (1 flame, 2 thunder, 3
  // freeze); 0 for none.
  uint32_t breakingAilment() const;
  uint32_t shatterTrack() const;
  // Whether the solid body is in the ring.
  bool isBlocking() const;

  const char* getHitParamLabel() override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  float getFlameTime() override { return kAilmentTime; }
  float getElectricTime() override { return kAilmentTime; }
  float getFreezeTime() override { return kAilmentTime; }
  float getFreezeParam() override { return 0.0f; }
  bool canStopCloth() override { return false; }
  bool acceptsAreaEffect() override { return false; }
  bool coActionDieDef(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);

  uint8_t mElementHit = 0;

 private:
  void setupWall();
};
