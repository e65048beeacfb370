#pragma once
// The first top-view pilot's counters, paid from the counter gauge (0 to
// 100, his special gauge): R_STRIKER (a bolt at the nearest enemy open to
// a counter, or a weaker one straight ahead), S_ATTACKER (a dash at an
// open enemy inside the facing cone, or a short dash) and B_REFLECTOR (a
// ring that sends back every attack it guards). A counter that finds its
// target opens a 150-frame chain window in which the next one costs less
// or nothing; spending stops the refill for 60 frames, and the gauge never
// refills while a window runs. Every link to a target is weak: a dead one
// reads as none.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/player_shots/cPshWorkTopBase.h"

class cEmWork;
class cPshWorkT03B_Reflector;

class cPshWorkT03Control : public cPshWorkTopControlBase {
  QEL_DECLARE_DTI(cPshWorkT03Control)
 public:
  using SPtr = QelTSharedPointer<cPshWorkT03Control>;
  enum Type : int32_t { kRStriker = 0, kSAttacker = 1, kBReflector = 2, kNoType = 3 };
  // startCounter's answers: the pilot's action to run.
  enum Action : int32_t { kNone = 0, kRStrikerHit = 5, kRStrikerMiss = 6, kSAttackerHit = 7, kSAttackerMiss = 8,
                          kBReflectorRun = 9 };
  static constexpr float kGaugeMax = 100.0f;
  static constexpr float kChainTime = 150.0f, kRefillDelay = 60.0f, kRefillRate = 0.05f;
  static constexpr float kTargetCost = 20.0f, kMissCost = 10.0f, kReflectorCost = 30.0f;
  static constexpr float kCounteredTime = 60.0f;
  static constexpr float kOffScreenReach = 64.0f;
  static constexpr float kAimLimit = 26.0f;
  static constexpr int32_t kSceneLayer = 5, kReflectorLayer = 4;
  static constexpr uint32_t kStrikerSound = 0xc5d8a845u, kKasuSound = 0xa0749854u;

  struct cSearchParam {
    QelVec3 mPos;
    uint8_t mUseCone = 0;
    float mAngle = 0.0f;
    float mMaxAngle = 30.0f;
    cEmWork* mExclude = nullptr;
    uint8_t mAcceptAll = 0;
  };
  static void initSearchParam(cSearchParam& param) { param = cSearchParam{}; }

  cPshWorkT03Control();
  ~cPshWorkT03Control() override;
  static cPshWorkT03Control* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Shortcut entries 17, 18 and 19 give types 0 to 2; anything else none.
  static int32_t getCounterLevel(int32_t entry);

  // On the press frame: the pilot's action to run (5 to 9), or 0.
  int32_t startCounter(cWork* pilot);
  // Once a frame, after the other weapon controls.
  void update(cWork* pilot);
  cWork* getTargetWork() const;
  void clearTargets();
  void createRStriker(cWork* pilot);
  void createRStrikerKasu(cWork* pilot);
  void createSAttacker(cWork* pilot, const QelVec3& point);
  void createBReflector(cWork* pilot);
  void endReflector();
  cPshWorkTopBase* createReflectorReflection(cWork* pilot, cWork* attacker);
  // The gauge kept within 0 and 100.
  void addGauge(float amount);

  int32_t getTypeCount() override { return kNoType; }
  int32_t getType(cWork* pilot) override;
  uint32_t getTypeMask(cWork* pilot, int32_t kind) override;

  QelTWeakPointer<cPshWorkT03B_Reflector> mReflector;
  int32_t mLastType = 0;
  float mGauge = 0.0f;
  float mChainWindow = 0.0f;
  float mRefillDelay = 0.0f;
  QelTWeakPointer<cWork> mChainTarget;
  QelTWeakPointer<cWork> mLastTarget;
  uint8_t mTargetKilled = 0;
  uint8_t mChainKill = 0;

 private:
  int32_t shortcutType(int32_t slot) const;
  // Spends the cost when the gauge holds it; false (nothing spent) when not.
  bool spend(float cost);
  // A boot block from the pilot; false when none can be made.
  bool boot(cWork* pilot, cPshWorkTopBase::cBootParam& block);
};

// The nearest enemy open to a counter within 64 pixels of the screen; with
// the cone, one inside it is preferred once met. Null for none.
cEmWork* searchCounterTarget(const cPshWorkT03Control::cSearchParam& param);

// The base of the counter shots: work-definition word 11, the shell
// package, one attack record with the shared second records.
class cPshWorkT03Base : public cPshWorkTopBase {
  QEL_DECLARE_DTI(cPshWorkT03Base)
 public:
  static constexpr uint32_t kWorkDef = 11;
  static constexpr const char* kFile = "Pl01_Shell_T.osb";
  explicit cPshWorkT03Base(const cBootParam& block) : cPshWorkTopBase(kWorkDef, block) {}
  static cPshWorkT03Base* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  // The bolts' end: the hit track after a contact, then the kill flag.
  bool coBoltEnd(QEL_CO_PARAMS);

 protected:
  static const uint32_t kSubRecords[2];
  // The sprite on one track with one record.
  void setupCounter(uint32_t track, const HitAttackData* record);
  // The straight or diagonal track of the boot direction, turned to it, and
  // sorted by y among the shots.
  void setupBolt(const char* straight, const char* diagonal, const HitAttackData* record);
};

class cPshWorkT03R_Striker_Kasu : public cPshWorkT03Base {
  QEL_DECLARE_DTI(cPshWorkT03R_Striker_Kasu)
 public:
  explicit cPshWorkT03R_Striker_Kasu(const cBootParam& block);
  static cPshWorkT03R_Striker_Kasu* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionEndStart(QEL_CO_PARAMS) override;
};

class cPshWorkT03R_Striker : public cPshWorkT03Base {
  QEL_DECLARE_DTI(cPshWorkT03R_Striker)
 public:
  static constexpr float kHitStop = 6.0f, kHitStopRecovery = 0.4f;
  static constexpr uint32_t kSlowChannels = 0xB9;
  explicit cPshWorkT03R_Striker(const cBootParam& block);
  ~cPshWorkT03R_Striker() override;
  static cPshWorkT03R_Striker* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  QelTWeakPointer<cWork> mTarget;
  uint8_t mHitStopDone = 0;
  QelTWeakPointer<QelWorkBase> mEmbers;
};

class cPshWorkT03S_Attacker : public cPshWorkT03Base {
  QEL_DECLARE_DTI(cPshWorkT03S_Attacker)
 public:
  explicit cPshWorkT03S_Attacker(const cBootParam& block);
  static cPshWorkT03S_Attacker* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool coActionEndStart(QEL_CO_PARAMS) override;
};

class cPshWorkT03B_Reflector : public cPshWorkT03Base {
  QEL_DECLARE_DTI(cPshWorkT03B_Reflector)
 public:
  static constexpr uint32_t kStartSound = 0x145f4024u, kGuardSound = 0xc77d7ae4u, kEndSound = 0xb76dfc2bu;
  explicit cPshWorkT03B_Reflector(const cBootParam& block);
  static cPshWorkT03B_Reflector* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  bool isGuardEffective(const QelHitContact& guard) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool coActionMainStart(QEL_CO_PARAMS) override;
  bool coActionEndStart(QEL_CO_PARAMS) override;

  cObjSeq mOverlaySeq;
};

class cPshWorkT03B_Reflector_Reflection : public cPshWorkT03Base {
  QEL_DECLARE_DTI(cPshWorkT03B_Reflector_Reflection)
 public:
  static constexpr uint32_t kSound = 0x829cc1bau;
  explicit cPshWorkT03B_Reflector_Reflection(const cBootParam& block);
  static cPshWorkT03B_Reflector_Reflection* dtiCast(QelObjectBase* object) {
    return object ? castFrom(object) : nullptr;
  }
  // 10, 20 or 40 by the second creation int.
  float power() const;
};
