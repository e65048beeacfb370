#pragma once
// Side-view enemy S06, the storm caller: it stands or patrols a short
// stretch of floor around its placement point, hunts the player who comes
// into the area in front of and above it, and close enough spins and calls
// up a sandstorm or an ice storm in front of itself, which it then pushes
// forward by charging behind it. It goes home once the player has been out
// of sight for 140 frames. On the sand and snow maps it lives only on the
// sand and snow surface tiles: a fall onto any other ground kills it.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/enemies_side/cEmWorkS06Storms.h"

class cEmWorkS06 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS06)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS06>;

  static constexpr uint32_t kWorkDef = 6;
  enum Track : int32_t { kWait = 0, kMove1, kMove2, kSpinStart, kSpin, kSpinEnd, kTrackCount };
  enum StormKind : int32_t { kSandstorm = 0, kIceStorm = 1, kStormKinds };
  // The sand and snow surface tiles of the attribute layer (id 1).
  static constexpr uint16_t kSandTile = 176, kSnowTile = 178;
  static constexpr uint32_t kStormSounds[kStormKinds] = {0x20DBE3DAu, 0x90CEFEC6u};
  // Rectangles ahead of the feet (mirrored facing left), edges included.
  static constexpr float kSearchAhead = 144.0f, kSearchHeight = 112.0f;
  static constexpr float kAttackAhead = 112.0f, kAttackHeight = 96.0f;
  static constexpr float kActiveHold = 140.0f;
  static constexpr float kAttackRest = 60.0f;
  static constexpr float kRange = 80.0f;
  static constexpr float kHalfWidth = 8.0f;

  cEmWorkS06() : cEmWorkS06(0, 0, 0, 0, 0) {}
  cEmWorkS06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS06() override;

  static cEmWorkS06* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV06_01"; }
  bool coMain(QEL_CO_PARAMS) override;
  bool canBeBlownAway() override { return true; }
  void onDamageBlowEnd() override { startActionDieCommon(); }

  void playTrackByIndex(int32_t index, bool force);
  void snapToGround();
  void setupMoveLimits();
  bool isOffSandSurface();
  bool isPlayerInSearchArea() { return isPlayerIn(kSearchAhead, kSearchHeight); }
  bool isPlayerInAttackArea() { return isPlayerIn(kAttackAhead, kAttackHeight); }
  bool isAtHome();
  void startSpawnAction();
  EmWorkS06::cEshWork* createStorm();
  int32_t spawnAction() const { return mCreateArgs[0] != 0 ? 1 : 0; }
  int32_t stormKind() const { return mCreateArgs[1] != 0 ? kIceStorm : kSandstorm; }
  bool isWalking() const { return hasTweenChannel(QelObjController::kPosX); }

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionPatrol(QEL_CO_PARAMS);
  bool coActionHoming(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionReturn(QEL_CO_PARAMS);
  bool coActionFall(QEL_CO_PARAMS);
  bool coSubActionActiveSearch(QEL_CO_PARAMS);
  bool coSubActionCheckFall(QEL_CO_PARAMS);
  bool coPostActionCheckMoveLimit(QEL_CO_PARAMS);
  bool coUpdateTimer(QEL_CO_PARAMS);
  bool coTurn(QEL_CO_PARAMS);

  float mMoveLimitLeft = 0.0f;
  float mMoveLimitRight = 0.0f;
  float mAttackWait = 0.0f;
  uint8_t mActive = 0;

 private:
  bool isPlayerIn(float ahead, float height);
  // The tile of the attribute layer under the feet; 0 without a map.
  uint16_t tileUnderFeet(int32_t* column = nullptr, int32_t* row = nullptr);
  void walk(float speed, float duration);
  void stopWalk();
  // A wall ahead, or the home point 80 away.
  bool isPatrolBlocked();
  // The player's x on the side the enemy faces, from its centre.
  bool isPlayerInFront();
  void startCompanions(bool clamp);
};
