#pragma once
// The second top-view pilot's punch, I_HIX: a shot standing where she stood
// that plays its direction's track once and hits through that track's
// rectangles. It ignores terrain, pierces, passes guards and stays off
// screen, so only its 60-frame life (or an end request) ends it. It takes
// all the hit points of a stunned enemy, adds 1 to her special gauge for
// every enemy it damages, and an attack it guards whose record asks for it
// sends an add-CP effect worth 5 from the attacker to her.
#include <cstdint>

#include "game/player_shots/cPshWorkTopBase.h"

class cPshWorkT04Base : public cPshWorkTopBase {
  QEL_DECLARE_DTI(cPshWorkT04Base)
 public:
  cPshWorkT04Base(int32_t workDef, const cBootParam& block) : cPshWorkTopBase(workDef, block) {}
};

class cPshWorkT04I_HIX : public cPshWorkT04Base {
  QEL_DECLARE_DTI(cPshWorkT04I_HIX)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT04I_HIX>;
  static constexpr uint32_t kWorkDef = 12;
  static constexpr const char* kFile = "Pl_Lisme_01.osb";
  static constexpr float kLifeTime = 60.0f;
  static constexpr float kSortOffset = 16.0f;
  static constexpr int32_t kSortGroup = 18;
  static constexpr int32_t kSceneLayer = 5;
  static constexpr float kAddCpAmount = 5.0f;
  static constexpr float kAddCpTurn = 10.0f;
  static constexpr uint32_t kNoSparkStatus = 0x400;

  explicit cPshWorkT04I_HIX(const cBootParam& block);
  ~cPshWorkT04I_HIX() override;

  static cPshWorkT04I_HIX* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The punch in the running scene's layer-5 task, or null without a scene
  // context or a live shooter.
  static cPshWorkT04I_HIX* create(const cBootParam& block);
  // The start track by direction; down-left outside 0 to 7.
  static uint32_t startTrack(int32_t dir);
  // The add-CP heading from the pilot's centre toward the attacker, turned
  // 10 degrees by the parity of the random number, in [0, 360).
  static float addCpHeading(const QelVec3& pilotCentre, const QelVec3& attacker, uint32_t random);

  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
};
