#pragma once
// TwinRuin, the top-view guest's counter strike. With 70 in the top-view
// gauge and an enemy on screen in its counter window, the pilot vanishes
// while the support unit takes off as light; then one shot carries two
// images, the dashing pilot and the support unit, that fly off, converge
// on the enemy from opposite sides, cut through it (a short damage object
// does the hurting) and, chained by the key, strike the next enemy in its
// window, each enemy once, before both come down from above onto the
// pilot and the unit. Red after-images trail both images.
//
// Positions are the works' own: x to the right, y up (the "Down" direction
// is (0, -1)), so the strike's math reads and writes them as they are.
// Every link to a target, the shooter or an effect is weak: a target that
// dies mid-strike gets the hit effect and no damage object.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/player_shots/cPshWorkTopBase.h"

class cEffTwinRuinAfterImage;
class cEffWork02;
class cEmWork;
class cPshSkarleT03TwinRuin;

class cPshSkarleT03Control : public cPshWorkTopControlBase {
  QEL_DECLARE_DTI(cPshSkarleT03Control)
 public:
  using SPtr = QelTSharedPointer<cPshSkarleT03Control>;
  static constexpr float kCost = 70.0f;
  static constexpr int32_t kSceneLayer = 4;
  // The action-notice bit a launch sets.
  static constexpr uint32_t kNoticeTwinRuin = 0x1;

  cPshSkarleT03Control();
  ~cPshSkarleT03Control() override;
  static cPshSkarleT03Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The enemy nearest to the point (first in list order among equals) that
  // may be countered: alive, not marked out of counters (status 0x10), not
  // held in a cloth stop, its counter window open and its centre on the
  // screen. Enemies in the list are skipped. Null for none.
  static cEmWork* findTarget(const QelVec3& from, const std::vector<QelTWeakPointer<cWork>>* skip = nullptr);

  // Pays 70 and makes the strike shot from the pilot's centre; nothing
  // without the guest's information, with a shot still live or with less
  // than 70 in the top-view gauge.
  void launch(cWork* player);
  // Each frame: the live shot's shadow, target and support-unit start.
  void update(cWork* player);
  // The next strike, asked of a live shot.
  void requestChain();
  cPshSkarleT03TwinRuin* getShot() const { return mShot.get(); }
  void setTarget(cWork* target) { mTarget = target; }
  bool isShotFinished() const;

  int32_t mLastWeaponIndex = 0;
  uint8_t mLaunched = 0;
  QelTWeakPointer<cPshSkarleT03TwinRuin> mShot;
  QelVec3 mTargetPos;
  QelVec3 mUnitPos;
  QelTWeakPointer<cWork> mTarget;
};

// The base of the TwinRuin shots: type 16, the attack record and the touch
// trigger, sorted by y among the shots. A damaging hit ends a shot that
// does not pierce.
class cPshSkarleT03Base : public cPshWorkTopBase {
  QEL_DECLARE_DTI(cPshSkarleT03Base)
 public:
  static constexpr int32_t kShotType = 16;
  static constexpr float kSortKey = -16.0f;
  static constexpr int32_t kSortLayer = 18;
  cPshSkarleT03Base(const cBootParam& block, const char* file, uint32_t startTrack);
  static cPshSkarleT03Base* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
};

class cPshSkarleT03TwinRuin : public cPshSkarleT03Base {
  QEL_DECLARE_DTI(cPshSkarleT03TwinRuin)
 public:
  using SPtr = QelTSharedPointer<cPshSkarleT03TwinRuin>;
  static constexpr const char* kPilotFile = "Pl_Skarle_01.osb";
  static constexpr const char* kUnitFile = "Pl_Skarle_WarUrn.osb";
  static constexpr int32_t kUnitLayer = 20;
  static constexpr float kTakeOffTime = 10.0f, kTakeOffReach = 300.0f;
  static constexpr float kPilotTakeOffAngle = 30.0f, kUnitTakeOffAngle = 150.0f;
  static constexpr float kStrikeReach = 416.0f, kStrikeTime = 10.0f;
  static constexpr float kStayTime = 10.0f, kDescentTime = 20.0f, kDescentHeight = 300.0f;
  static constexpr float kCounterMarkTime = 60.0f;
  static constexpr int32_t kHitEffectKind = 16;
  static constexpr uint32_t kSoundTakeOff = 0x288ed61cu, kSoundApproach = 0x9570bea9u, kSoundLanding = 0x57aaebd3u;

  cPshSkarleT03TwinRuin() : cPshSkarleT03TwinRuin(cBootParam{}) {}
  explicit cPshSkarleT03TwinRuin(const cBootParam& block);
  ~cPshSkarleT03TwinRuin() override;
  static cPshSkarleT03TwinRuin* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // ---- The strike's motion, by elapsed frame units ----
  // Take-off: from the start 300 pixels along the angle, easing in over 10.
  static QelVec3 takeOffPoint(const QelVec3& start, float angle, float elapsed);
  // The x where an image starts a strike: the pilot image 416 to the right
  // of the target (to the left with the side flag), the unit's opposite.
  static float strikeStartX(float targetX, bool pilotImage, bool side);
  // Approach to the target, easing out over 10; departure from it to the
  // goal, easing in over 10.
  static float approachX(float start, float target, float elapsed);
  static float departX(float target, float goal, float elapsed);
  // Height above its place while coming down, easing out over 20.
  static float descentLift(float elapsed);

  bool isAlive(cWork* work) const;
  void updateShadow();
  void setTarget(cWork* target) { mTarget = target; }
  // The nearest enemy still open to a counter and not struck yet.
  cEmWork* findNextTarget(const QelVec3& from) const;
  bool wasStruck(const cWork* work) const;

  struct QelCoArgsStrike : QelTask::QelCoArgs {
    QelCoArgsStrike(const QelVec3& at, bool side, cWork* target) : at(at), side(side), target(target) {}
    QelVec3 at;
    bool side;
    QelTWeakPointer<cWork> target;
  };
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
  bool TwinRuinStart(QEL_CO_PARAMS);
  bool TwinRuin(QEL_CO_PARAMS);
  bool TwinRuinEnd(QEL_CO_PARAMS);

  cObjSeq mUnitSeq;
  uint8_t mChainRequest = 0;
  uint8_t mFinished = 0;
  float mUnitX = 0.0f;
  float mShadowOffsetY = 0.0f;
  QelTWeakPointer<cEffWork02> mShadow;
  QelVec3 mTargetPos;
  QelTWeakPointer<cWork> mTarget;
  QelVec3 mUnitStart;
  QelTWeakPointer<cEffTwinRuinAfterImage> mPilotGhosts;
  QelTWeakPointer<cEffTwinRuinAfterImage> mUnitGhosts;
  std::vector<QelTWeakPointer<cWork>> mHitList;
  // What the strikes did, for the tests: their count, each one's side and
  // whether its impact left a damage object.
  int32_t mStrikes = 0;
  std::vector<uint8_t> mStrikeSides;
  std::vector<uint8_t> mStrikeAtari;

 private:
  // Both images placed, and their trails with them.
  void placeImages(const QelVec3& pilot, const QelVec3& unit);
  void endGhosts();
};

// The damage object of one strike: 3 frame units on the struck enemy.
class cPshSkarleT03TwinRuinAtari : public cPshSkarleT03Base {
  QEL_DECLARE_DTI(cPshSkarleT03TwinRuinAtari)
 public:
  static constexpr const char* kFile = "Pl_Skarle_Effect.osb";
  static constexpr float kLife = 3.0f;
  static constexpr int32_t kSceneLayer = 5;
  cPshSkarleT03TwinRuinAtari() : cPshSkarleT03TwinRuinAtari(cBootParam{}) {}
  explicit cPshSkarleT03TwinRuinAtari(const cBootParam& block);
  static cPshSkarleT03TwinRuinAtari* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;
};

// Made at the point with the strike shot as its source; with the hit flag
// clear it takes the miss shape. Null without a live source.
cPshSkarleT03TwinRuinAtari* spawnTwinRuinAtari(const QelVec3& position, cPshSkarleT03TwinRuin* strike, bool hit);
