#pragma once
// The shots of mid-boss D01 and its shield minion, one class in kinds: the
// glow that leads a laser (0), the falling laser (1), the homing shield
// shell (2), the thunder column's start (3) and segments (4), the thunder
// sparks that run along the floor (5), the striker shot (6) and the
// explosion (7). A laser struck by attack type 14 stops, stops hitting and
// sets game flag 34; a striker shot struck by attack type 4 ends, sets flag
// 36 and, made with b = 1, leaves an explosion. A kind outside 0 to 7 ends
// at once.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"

class cEshWorkMBsD01 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkMBsD01)
 public:
  using SPtr = QelTSharedPointer<cEshWorkMBsD01>;

  static constexpr uint32_t kWorkDef = 18;
  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  enum Kind : int32_t {
    kLaserEmit = 0,
    kLaser = 1,
    kShieldShell = 2,
    kThunderStart = 3,
    kThunderMain = 4,
    kThunderShell = 5,
    kStrikerShot = 6,
    kExplosion = 7,
  };
  static constexpr uint32_t kLaserCounterType = 14, kStrikerCounterType = 4;
  static constexpr int32_t kLaserCounterFlag = 34, kStrikerCounterFlag = 36;
  static constexpr uint32_t kEmitSound = 0x695BB81Bu, kLaserSound = 0x00BBB091u, kStrikerEndSound = 0x085C0352u;
  // The laser falls the view's height in 30 frames and lives 90.
  static constexpr float kLaserFall = 416.0f / 30.0f, kLaserLife = 90.0f, kCounteredLinger = 30.0f;
  // Striker rows by c: angle in degrees and speed in pixels per frame.
  static constexpr float kStrikerAngles[3] = {45.0f, 0.0f, -45.0f};
  static constexpr float kStrikerSpeeds[3] = {2.5f, 2.0f, 1.6f};
  // The shield shell's speed; the thunder sparks' speed along x.
  static constexpr float kShieldShellSpeed = 2.0f, kThunderShellSpeed = 3.0f;
  // A thunder column has a segment every 68 pixels down to at most 68 above
  // the floor, probed 5 tiles down from each. Where no floor lies below, the
  // column stops at the stage's lower edge (y 0, where the map's bottom row
  // begins: a probe below it reads that row again for ever) or after
  // kMaxThunderSegments segments, whichever comes first.
  static constexpr float kThunderStep = 68.0f, kStageLowerEdge = 0.0f;
  static constexpr uint32_t kThunderProbeTiles = 5;
  static constexpr int32_t kMaxThunderSegments = 64;
  static constexpr float kThunderSparkDelay = 10.0f;

  cEshWorkMBsD01() : cEshWorkMBsD01(0, 0, 0, 0) {}
  // (kind, b, c, d): set up by kind (package, attack record, terrain box).
  cEshWorkMBsD01(int32_t kind, int32_t b, int32_t c, int32_t d);
  ~cEshWorkMBsD01() override;

  static cEshWorkMBsD01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A shot of the kind at the position with the facing; not attached: the
  // caller puts it in scene group 7.
  static cEshWorkMBsD01* create(const QelVec3& position, int32_t kind, int32_t facing, int32_t b, int32_t c);

  int32_t kind() const { return mCreateArgs[0]; }
  // The striker row the shot reads: c, or row 0 for a c outside 0 to 2.
  int32_t strikerRow() const;
  // Toward the player, x dropped when it points against the facing and y
  // when it points up; straight ahead when both are dropped.
  QelVec3 getAimVector();
  // The vector turned by the angle (radians), normalised and scaled by the
  // striker speed of the shot's row.
  QelVec3 makeStrikerVelocity(float angle, const QelVec3& v) const;
  // Moving right against a wall on the right, or left against one on the
  // left, by the last terrain step.
  bool isWallInMoveDirection() const;

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void onKilled(cHitLastHit& lastHit) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  bool coActionLaserEmit(QEL_CO_PARAMS);
  bool coActionLaser(QEL_CO_PARAMS);
  bool coActionFShieldShell(QEL_CO_PARAMS);
  bool coActionThunderStart(QEL_CO_PARAMS);
  bool coActionThunderMain(QEL_CO_PARAMS);
  bool coActionThunderShell(QEL_CO_PARAMS);
  bool coActionStrikerShot(QEL_CO_PARAMS);
  bool coActionExplosion(QEL_CO_PARAMS);

  cObjSeq mSeq;
  uint8_t mHitSomething = 0;
  uint8_t mStrikerCountered = 0;
  uint8_t mLaserCountered = 0;

 private:
  void setupByKind();
  bool touchedTerrain() const;
  void playTrack(const char* name);
  // The floor within the probe below the point: its y, or false.
  bool floorBelow(const QelVec3& point, float& floorY);
  // The floor point the segment's sparks start from, when it has one.
  bool mThunderFloor = false;
  QelVec3 mThunderFloorPoint;
};
