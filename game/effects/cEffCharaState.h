#pragma once
// The status effect every enemy carries: while one of its ailments runs it
// scatters marks over the enemy's display rectangles (stars while stunned,
// sparks while shocked, flames while burning, ice while frozen) and keeps
// the stun sound going; a hyper-stun hit shows a burst on the hit point and
// holds the area still for a moment. It ends the frame after its enemy goes.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"

class cDispRectData;
class cEmWork;
class cHitControlChara;
class cObjSeq;

class cEffCharaState : public cEffWork {
  QEL_DECLARE_DTI(cEffCharaState)
 public:
  using SPtr = QelTSharedPointer<cEffCharaState>;
  static constexpr uint32_t kWorkDef = 4;
  static constexpr int32_t kSceneLayer = 8;
  static constexpr uint32_t kMarkPriority = 512;
  // A fresh round of marks every 30 frames while an ailment lasts.
  static constexpr float kMarkInterval = 30.0f;
  // Sparks and flames show for 20 frames.
  static constexpr float kMarkLife = 20.0f;
  static constexpr uint32_t kStunSound = 0xCCCCD361u;
  static constexpr uint32_t kElectricalSound = 0xC02A5ADCu;
  static constexpr uint32_t kFlameSound = 0x17911D3Eu;
  static constexpr uint32_t kFreezeSound = 0xA7B25691u;
  // The ice sorts among the Y-sorted sprites of draw layer 18.
  static constexpr int32_t kIceLayer = 18;

  // The rectangle a mark decorates.
  struct QelCoArgsMark;

  cEffCharaState() : cEffCharaState(0, 0, 0, 0) {}
  cEffCharaState(int32_t a, int32_t b, int32_t c, int32_t d);

  static cEffCharaState* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The enemy's status effect, last on scene task group 8 at its position.
  static cEffCharaState* create(cEmWork* enemy);
  // The enemy's margin while it lives, else the default.
  float getScreenMargin() override;

  bool coMain(QEL_CO_PARAMS) override;
  bool coBootStunEffect(QEL_CO_PARAMS);
  bool coBootElectricalEffect(QEL_CO_PARAMS);
  bool coBootFlameEffect(QEL_CO_PARAMS);
  bool coBootFreezeEffect(QEL_CO_PARAMS);

  QelTWeakPointer<cEmWork> mOwner;

 private:
  // One countdown of a ringing ailment: marks for every rectangle now and
  // every 30 frames; the countdown rests at 0 while the ailment is off.
  // True while the ailment runs.
  bool stepAilment(float time, float& countdown, float dt, Coroutine mark);
  // Starts the mark coroutine once for each display rectangle of the enemy.
  void bootMarks(Coroutine mark);
  // The enemy's character hit control while the enemy lives.
  cHitControlChara* ownerChara();
  bool isOwnerFrozen();
  // Loads the mark sprite of the track; with the rectangle, places it at
  // `point` in the rectangle, following the rectangle's sprite.
  void startMark(cObjSeq& seq, const char* track, const cDispRectData* rect, const QelVec3& point);
  void placeMark(cObjSeq& seq, const cDispRectData* rect, const QelVec3& point);
};

// The hyper-stun burst: shown on the hit point for 30 frames on scene task
// group 3, with the area held in the room-move pause for the first 10; the
// work lingers 60 frames more for its sound.
class cEffCharaState_HyperStun : public cEffWork {
  QEL_DECLARE_DTI(cEffCharaState_HyperStun)
 public:
  using SPtr = QelTSharedPointer<cEffCharaState_HyperStun>;
  static constexpr uint32_t kWorkDef = 4;
  static constexpr int32_t kSceneLayer = 3;
  static constexpr uint32_t kSound = 0x6AA90E08u;
  static constexpr float kPauseFrames = 10.0f;
  static constexpr float kBurstFrames = 30.0f;
  static constexpr float kTailFrames = 30.0f;

  cEffCharaState_HyperStun() : cEffCharaState_HyperStun(0, 0, 0, 0) {}
  cEffCharaState_HyperStun(int32_t a, int32_t b, int32_t c, int32_t d);

  static cEffCharaState_HyperStun* create(cEmWork* enemy, const QelVec3& hitPoint);

  bool coMain(QEL_CO_PARAMS) override;

  QelTWeakPointer<cEmWork> mOwner;
  QelVec3 mHitPoint;
  // Set once its sound has been stopped.
  bool mDone = false;
};
