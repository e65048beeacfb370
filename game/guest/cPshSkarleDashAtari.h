#pragma once
// What a top-view guest's dash leaves where it rammed an enemy of the
// set's definition 276: a touch of the dash's search shape that strikes for
// no damage and lives 3 frame units.
#include <cstdint>

#include "game/player_shots/cPshWorkTopBase.h"

class cPshSkarleDashAtari : public cPshWorkTopBase {
  QEL_DECLARE_DTI(cPshSkarleDashAtari)
 public:
  using SPtr = QelTSharedPointer<cPshSkarleDashAtari>;
  static constexpr int32_t kShotType = 15;
  static constexpr int32_t kSceneLayer = 5;
  static constexpr float kLife = 3.0f;

  explicit cPshSkarleDashAtari(const cBootParam& block);
  ~cPshSkarleDashAtari() override;
  static cPshSkarleDashAtari* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Null without a live shooter or a scene.
  static cPshSkarleDashAtari* create(cWork* shooter, const QelVec3& at);

  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
};
