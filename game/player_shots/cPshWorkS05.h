#pragma once
// The tank's special-weapon shot: one class whose first creation int picks
// what it is. 0 a burn form that rides the vehicle's dash, 1 the Repulsion
// bomb (thrown, resting on the ground, grown by a touch, then exploding),
// 2 the Impact wave around the vehicle, 3 the Spiral drill over the diving
// vehicle, 4 the debris the drill throws up (the second int picks its side:
// 0 left, 1 right, 2 at random), 5 the FullAB ball that charges over the
// vehicle and is fired as a beam when released, 6 the recharge flash the
// vehicle shows when it leaves the SP-exhausted state. The vehicle makes
// it, attaches it with its own facing and from then on one coroutine per
// kind runs it; the kinds that stand for a counted weapon tell the vehicle
// once when they end (counters 6 Repulsion, 7 Impact, 8 Spiral, 9 FullAB).
#include <cstdint>

#include "game/actor/cPshWork.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/player_shots/cPshGunShot.h"

class cEffWork00;
class cPlSMABase;

class cPshWorkS05 : public cPshWork, public cPshGunShotBlock {
  QEL_DECLARE_DTI(cPshWorkS05)
 public:
  using SPtr = QelTSharedPointer<cPshWorkS05>;

  enum Kind : int32_t {
    kBurn = 0,
    kRepulsion = 1,
    kImpact = 2,
    kSpiral = 3,
    kSpiralParts = 4,
    kFullAb = 5,
    kRecharge = 6,
    kKindCount = 7,
  };
  static constexpr float kChargeMax = 120.0f;
  // Repulsion: frames a resting bomb waits, and a grown one.
  static constexpr float kRestTime = 480.0f, kGrownTime = 40.0f;
  static constexpr float kRepulsionScreenMargin = 200.0f;
  // The screen cell value that ends a resting bomb.
  static constexpr uint32_t kEndCell = 15;
  // How far outside the screen a released beam flies: levels 1 to 3, 4 and 5.
  static constexpr float kBeamMargin = 32.0f, kBigBeamMargin = 1280.0f;

  cPshWorkS05() : cPshWorkS05(0, 0) {}
  cPshWorkS05(int32_t kind, int32_t variant);
  ~cPshWorkS05() override;

  static cPshWorkS05* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Links the vehicle and places the shot on it plus the offset (x negated
  // facing left), facing as given, on draw layer 20; the FullAB ball starts
  // uncharged.
  void attachToVehicle(cWork* vehicle, float offsetX, float offsetY, int32_t facing);
  // Adds to the FullAB charge, never above kChargeMax.
  void addCharge(float value);
  int32_t kind() const { return mKind; }
  int32_t variant() const { return mVariant; }

  // ---- Overrides ----
  bool isTriggerContact(const QelHitContact& contact) override;
  bool isSensorContact(const QelHitContact& contact) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool coAdjust(QEL_CO_PARAMS) override;

  // ---- The kinds' coroutines ----
  bool coActionBurn(QEL_CO_PARAMS);
  bool coActionRepulsion(QEL_CO_PARAMS);
  bool coActionImpact(QEL_CO_PARAMS);
  bool coActionSpiral(QEL_CO_PARAMS);
  bool coActionSpiralParts(QEL_CO_PARAMS);
  bool coActionFullABCharge(QEL_CO_PARAMS);
  bool coActionFullABShot(QEL_CO_PARAMS);
  bool coActionRecharge(QEL_CO_PARAMS);

  // The vehicle while it lives (null once it is gone).
  cPlSMABase* vehicle() const;
  // The FullAB level of a charge value: 1 up to 29, 2 up to 59, 3 up to 99,
  // 4 up to 119, 5 above.
  static uint8_t chargeLevelOf(float value);
  // The debris track of an area group and a random draw; null for a group
  // with no row (above 8).
  static const char* debrisTrack(int32_t areaGroup, uint32_t random);

  // The vehicle's counter this shot reports its end to; -1 none.
  int32_t endCounter() const;

  uint8_t mEndRequest = 0;
  uint8_t mChargeLevel = 0;
  float mChargeValue = 0.0f;
  uint8_t mRelease = 0;
  uint8_t mGrowing = 0;
  // The facing the beam was released with: a vehicle gone by then leaves it.
  int32_t mLaunchFacing = 0;

 private:
  // Sets the attack record of the shot (and its second list).
  void useRecord(const HitAttackData* record, const uint32_t* second = nullptr);
  // The hit groups the shot attacks from and is hit in: 2 and 2 while the
  // bomb flies or rests and while the ball charges, so the player's side
  // (group 0) meets it both ways; 0 and 0 once it attacks the enemies.
  void setGroupWords(uint32_t attack, uint32_t defence);
  void sound(uint32_t label);
  // Follows the vehicle's position (or the given point) and copies its
  // sprite's mirror.
  void follow(cPlSMABase& v, const QelVec3& at);
  // Tells the vehicle the counted end, once.
  void tellEnd();
  bool vehicleActive() const;
  // The current track is the named one and has not finished.
  bool isPlaying(const char* track) const;

  int32_t mKind = 0;
  int32_t mVariant = 0;
  uint8_t mEndTold = 0;
  QelTWeakPointer<cEffWork00> mCompanion;
  QelTWeakPointer<cEffWork00> mChargeEffect;
  cWorkSoundControl::SPtr mLoopSound;
};
