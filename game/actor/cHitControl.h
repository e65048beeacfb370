#pragma once
// Hit controls: what a hit work keeps of its hit points, its reactions to
// the player's weapons and its ailment timers. A work with no control, or
// with the empty one, has no hit points.
#include <cstdint>
#include <vector>

#include "engine/core/object/QelObject.h"

class cHitWork;

// Ailment timers, in frames. Each counts down by the work's time step.
class cHitStatusBaseAilmentControl : public QelObject {
  QEL_DECLARE_DTI(cHitStatusBaseAilmentControl)
 public:
  virtual void update(cHitWork* work, float step);
  float mTime = 0.0f;
};

class cHitStunAilmentControl : public cHitStatusBaseAilmentControl {
  QEL_DECLARE_DTI(cHitStunAilmentControl)
 public:
  void update(cHitWork* work, float step) override;
  float mCoolDown = 0.0f;
  uint8_t mStrong = 0;
  uint8_t mExtended = 0;
};

// While burning, every 30 frames the work takes the flame's forced damage.
class cHitFlameAilmentControl : public cHitStatusBaseAilmentControl {
  QEL_DECLARE_DTI(cHitFlameAilmentControl)
 public:
  static constexpr float kTickFrames = 30.0f;
  void update(cHitWork* work, float step) override;
  float mTick = 0.0f;
};

class cHitElectricalAilmentControl : public cHitStatusBaseAilmentControl {
  QEL_DECLARE_DTI(cHitElectricalAilmentControl)
};

class cHitFreezeAilmentControl : public cHitStatusBaseAilmentControl {
  QEL_DECLARE_DTI(cHitFreezeAilmentControl)
 public:
  void update(cHitWork* work, float step) override;
  float mCoolDown = 0.0f;
};

class cHitControl : public QelObject {
  QEL_DECLARE_DTI(cHitControl)
 public:
  using SPtr = QelTSharedPointer<cHitControl>;
  virtual void preUpdate() {}
  virtual void postUpdate() {}
  virtual void update(cHitWork* work, float step) {
    (void)work;
    (void)step;
  }
  virtual void spareHook() {}
  virtual int32_t getReaction(uint32_t attackType) {
    (void)attackType;
    return 0;
  }
  virtual bool acceptsElement(uint32_t element) {
    (void)element;
    return false;
  }
};

class cHitControlNone : public cHitControl {
  QEL_DECLARE_DTI(cHitControlNone)
};

class cHitControlChara : public cHitControl {
  QEL_DECLARE_DTI(cHitControlChara)
 public:
  // The player attack types that have a reaction column.
  static constexpr uint32_t kFirstReactionType = 25;
  static constexpr int kReactionCount = 11;
  static constexpr int kElementCount = 3;

  void collectProperties(std::vector<QelPropertyInfo>& list) override;
  void update(cHitWork* work, float step) override;
  int32_t getReaction(uint32_t attackType) override;
  // Flame, electrical and freeze (1 to 3) unless the actor is immune.
  bool acceptsElement(uint32_t element) override;

  cHitWork* mOwner = nullptr;
  int32_t mHp = 0;
  int32_t mHpMax = 0;
  uint8_t mReactions[kReactionCount] = {};
  uint8_t mElements[kElementCount] = {};
  int16_t mDropType = 0;
  cHitStunAilmentControl mStun;
  cHitFlameAilmentControl mFlame;
  cHitElectricalAilmentControl mElectrical;
  cHitFreezeAilmentControl mFreeze;
};
