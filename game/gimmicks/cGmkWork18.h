#pragma once
// Gimmick 18: a 32 by 32 side-view block that starts infected and still. A
// hit of the accepted kinds purifies it; after that each such hit pushes it
// 32 pixels away from the side it came from, stopping early at a wall or at
// a hit work in its way. Without support it falls and crushes enemies below
// it. Variant 0 (placed by set data) lands with smoke and can be pushed
// again; any other variant (made by a boss's floor) shatters on landing.
//
// Creation values: the variant, three not read.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWork18 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork18)
 public:
  using SPtr = QelTSharedPointer<cGmkWork18>;
  static constexpr uint32_t kWorkDef = 30;
  enum Mode : int32_t { kResting = 0, kMoving = 1, kFalling = 2, kBreaking = 3, kVanishing = 4 };
  // mFlags.
  enum Flags : uint32_t {
    kCrushed = 0x01,
    kPushRequest = 0x02,
    kPurifyHit = 0x04,
    kStopRequest = 0x08,
    kPushRunning = 0x10,
    // Set from outside (the floor of the boss that makes these blocks).
    kVanishRequest = 0x20,
  };
  // The attack type that pushes besides those of attack group C.
  static constexpr uint32_t kPushAttackType = 1;
  static constexpr int16_t kCrushDamage = 500;
  static constexpr float kPushDistance = 32.0f;
  static constexpr uint32_t kPushSound = 0x41e9067a, kLandSound = 0x9aa5799e, kBreakSound = 0xd531c3ac,
                            kPurifySound = 0xdfac0e2e;

  cGmkWork18() : cGmkWork18(0, 0, 0, 0) {}
  cGmkWork18(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static cGmkWork18* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // A block of variant 1 at the position on scene layer 2.
  static cGmkWork18* createAt(const QelVec3& pos);

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool allowsHitOn(cHitWork* target, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;

  bool coActionMove(QEL_CO_PARAMS);
  bool coActionFall(QEL_CO_PARAMS);
  bool coActionStop(QEL_CO_PARAMS);
  bool coActionBreak(QEL_CO_PARAMS);
  bool coActionVanish(QEL_CO_PARAMS);
  bool coChangeBoot(QEL_CO_PARAMS);
  bool coChkOnPl(QEL_CO_PARAMS);
  bool coChkMoveStop(QEL_CO_PARAMS);
  bool coChkVanish(QEL_CO_PARAMS);

  int32_t variant() const { return mCreateArgs[0]; }
  bool isUnsupported();
  void snapToGround();
  // The wall's x ahead in the push direction, when one is met.
  bool probeWallAhead(float& contactX);
  std::vector<cHitWork*> findHitWorksNear(float halfWidth, float halfHeight);
  bool isBlockedByWork();
  bool isBodyEnabled() const;

  int32_t mMode = kResting;
  int32_t mStage = 0;
  int8_t mDir = 1;
  float mStartX = 0.0f;
  uint32_t mFlags = 0;
  cObjSeq mSeq;

 private:
  void changeAction(bool (cGmkWork18::*action)(QEL_CO_PARAMS), const char* name);
  // Starts the checks every live action runs beside itself.
  void startChecks(bool moveStop);
  // Vanishes on request, else falls when nothing holds it up, clearing
  // those request bits: true when it switched to either.
  bool startVanishOrFall(uint32_t fallClears);
  bool isAcceptedType(uint32_t attackType);
  // Falling onto an enemy or a boss below: the crush applies.
  bool crushes(cHitWork* target, float belowY);
  void endBody();
};
