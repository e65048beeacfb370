#pragma once
// Mid-boss A01 of the first area: a top-view spinner in an oval arena
// around its home point. It spins up in place, arcs onto an ellipse
// (radii 184 by 168) and circles it leg by leg between eight arena points,
// laying a land mine at a point by chance; after a full circle it runs on
// to the side away from the player and rests. While it rests with four or
// more mines out it detonates them all. A counter attack (group F) during
// a leg, an escape or a mine laying sends it spiralling into the centre.
// Angles here count from +x toward +y, in degrees.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cBaseWorkMoveControl.h"
#include "game/bosses/cBsWork.h"
#include "engine/platform/sound/QelSSoundEng.h"

class cEmWorkMBsA01;

// A quadratic Bezier move from start through the middle to the end over a
// duration, fed to the work as per-frame velocities.
class cMBsWorkA01MoveControl : public cBaseWorkMoveControl {
  QEL_DECLARE_DTI(cMBsWorkA01MoveControl)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkA01MoveControl>;
  void setup(const QelVec3& start, const QelVec3& middle, const QelVec3& end, float duration);
  bool update(cWork* work) override;

  QelVec3 mStart, mMiddle, mEnd;
  float mDuration = 0.0f;
  float mElapsed = 0.0f;
  float mPrevElapsed = 0.0f;
  bool mThrough = true;
  QelVec3 mLastStep;
};

class cMBsWorkA01 : public cMBsWork {
  QEL_DECLARE_DTI(cMBsWorkA01)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkA01>;
  static constexpr uint32_t kWorkDef = 0x101;
  static constexpr int32_t kMineSlots = 8;
  static constexpr float kRadiusX = 184.0f, kRadiusY = 168.0f, kRingExcess = 24.0f;
  static constexpr float kMoveSpeed = 5.0f;
  static constexpr uint32_t kRotationSound = 0x76f06b9fu, kDetonateSound = 0x433a0c42u, kStandSound = 0x8168ad6cu,
                            kMineSetSound = 0x403fcad8u;
  // The arena points, by direction index (0, 45, ... 315 degrees).
  static constexpr float kArenaPoints[8][2] = {{208, 4},     {144, 144},   {0, 192},  {-144, 144},
                                               {-208, 0},    {-136, -144}, {0, -192}, {144, -144}};

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionWait(bool first = false) : first(first) {}
    bool first;
  };

  cMBsWorkA01() : cMBsWorkA01(0, 0, 0, 0, 0) {}
  cMBsWorkA01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkA01() override;

  static cMBsWorkA01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The set layer's creator: placed on the set point (its home), then moved
  // 24 pixels along y, up for side 0 and down otherwise.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  const char* getHitParamLabel() override { return variant() == 0 ? "MBS_A01_01" : "MBS_A01_02"; }
  bool isGuardEffective(const QelHitContact& guard) override;
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  void freezeSeq() override;
  void unfreezeSeq() override;
  void stopMove() override;
  int32_t getBossId() override;

  // Coroutines.
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionInitMove(QEL_CO_PARAMS);
  bool coActionStartMove(QEL_CO_PARAMS);
  bool coSubActionMove(QEL_CO_PARAMS);
  bool coSubCounterCheck(QEL_CO_PARAMS);
  bool coActionCounter(QEL_CO_PARAMS);
  bool coActionEscape(QEL_CO_PARAMS);
  bool coAttackSetLandMine(QEL_CO_PARAMS);
  bool coSpinUp(QEL_CO_PARAMS);

  cMBsWorkA01MoveControl* createMoveControl();
  int32_t getDirToPlayer();
  void chooseTurnDirection();
  int32_t getNearestMineSlot() const;
  float getAngleToNextPoint();
  static float getOrbitStep();
  void advanceOrbit(float limit);
  // The arc to the point away from the player; both radii come out in `radius`.
  float planEscape(float& radius);
  void triggerMines(bool fire);
  void playRotationSound();
  void stopRotationSound();
  int32_t liveMines() const;
  // After a leg: a mine at the nearest point by chance, else the next leg.
  void decideMine();
  // Whether an attack of the type gets past the guard rectangles.
  bool guardPasses(uint32_t type);
  bool isMineSlotFree(int32_t slot) const;

  int32_t variant() const { return mCreateArgs[0]; }
  int32_t side() const { return mCreateArgs[1]; }
  QelVec3 home() const { return mPlacedPos; }

  QelTWeakPointer<cEmWorkMBsA01> mMines[kMineSlots];
  uint8_t mMaxMines = 4;
  uint8_t mMineVariant = 0;
  float mOrbitSign = -1.0f;
  float mOrbitAngle = 0.0f;
  float mSweptAngle = 0.0f;
  float mTravelledAngle = 0.0f;
  float mEscapeAngle = 0.0f;
  bool mCountered = false;
  uint8_t mDirection = 2;
  QelSSoundEng::QelPlayerSPtr mRotationSound;

 private:
  // The player's angle from the home point, in [0, 360).
  float angleToPlayer();
  // A position control toward the player, at up to 5 pixels a frame.
  void makePositionControl();
  void setOrbitTarget(float radiusX, float radiusY);
  void setFacingBySign() { setDirection(mOrbitSign < 0.0f ? kDirLeft : kDirRight); }
  void playTrack(const char* name);
  void playOneShot(uint32_t label);
  void goEscape();
  void goSubMove();
  void goWait();
};
