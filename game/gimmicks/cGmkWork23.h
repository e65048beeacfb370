#pragma once
// Gimmick 23: a floor switch pressed 24 pixels down by attacks of type 11
// or 45. The first creation integer picks what it drives: 0 the seed tube
// numbered n (gimmick 24) that drops a seed, 1 a falling water at the
// marker "Water" + n, 2 the room's mid-boss through game flag 825. A
// pressed switch pops back up once its chain no longer needs it: the seed
// is gone unplanted, the water has ended, the boss is gone.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork24;

class cGmkWork23 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork23)
 public:
  using SPtr = QelTSharedPointer<cGmkWork23>;
  static constexpr uint32_t kWorkDef = 16;
  enum Variant : int32_t { kSeedSwitch = 0, kWaterSwitch = 1, kBossSwitch = 2 };
  static constexpr int32_t kBossFlag = 825;
  static constexpr float kTravel = 24.0f, kTravelFrames = 96.0f;
  static constexpr uint32_t kAttackTypeA = 11, kAttackTypeB = 45;
  static constexpr uint32_t kDownSound = 0x2c3aacda, kUpSound = 0xcdfcfdbf;
  // What the boss switch looks for: a mid-boss body, and its shots.
  static constexpr uint32_t kBossEnemyDef = 321, kBossShotDef = 25;

  struct QelCoArgscoActionOnStay : QelTask::QelCoArgs {
    explicit QelCoArgscoActionOnStay(bool on) : startedOn(on) {}
    bool startedOn;
  };

  cGmkWork23() : cGmkWork23(0, 0, 0, 0) {}
  cGmkWork23(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWork23() override;

  static cGmkWork23* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  int32_t variant() const { return mCreateArgs[0]; }
  int32_t number() const { return mCreateArgs[1]; }

  // The first gimmick-24 piece of the hit-work group numbered n.
  cGmkWork24* findTube();
  bool findBossEnemy();
  bool findBossShot();
  bool shouldTurnOff();
  void applyTurnOn();
  // The marker the switch's water starts from; the origin without one.
  QelVec3 markerPos();
  void playLoopSound(uint32_t label, uint32_t group);

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionOffStay(QEL_CO_PARAMS);
  bool coActionTurnOn(QEL_CO_PARAMS);
  bool coActionOnStay(QEL_CO_PARAMS);
  bool coActionTurnOff(QEL_CO_PARAMS);

  cWorkSoundControl mSound;
  QelTWeakPointer<cGmkWork24> mTarget;
  cObjSeq mSeq;
  uint8_t mHitFlag = 0;

 private:
  void setupWork();
  // Plays the variant's track: 0 Wait, 1 Turn01, 2 Turn02.
  void playVariantTrack(int32_t which);
  void setBodyLinked(bool on);
};
