#pragma once
// The rocks bosses 02 and 04 throw; enemies in their own right (they can be
// shot). Each keeps a weak link to its boss and vanishes at once, without
// death effects, when the boss ends.
//
// cEmWorkBs02 flies a fixed line out of the boss (creation int 1 non-zero:
// toward +x), ignores terrain for 60 frames, then bounces with 90% of its
// landing speed, at least 1 pixel per frame, while it lands inside its
// arena (by the boss's first creation int); a landing outside ends it.
// cEmWorkBs04 drops, rolls toward the player at 2 pixels per frame,
// bounces with 60% until slow, and breaks on walls, off screen or after
// hurting a boss.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

// What the rocks share: the boss link and the watch that follows it.
class cEmWorkBsRock : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkBsRock)
 public:
  using SPtr = QelTSharedPointer<cEmWorkBsRock>;
  static constexpr int32_t kTaskGroup = 6;
  static constexpr float kGravity = 0.375f;

  cEmWorkBsRock() : cEmWorkBsRock(0, 0, 0, 0, 0) {}
  cEmWorkBsRock(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkBsRock() override;
  static cEmWorkBsRock* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setOwner(cWork* owner) { mOwner = owner; }
  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coActionRock(QEL_CO_PARAMS);
  // Whether the rock should start its death this frame.
  virtual bool dieRequested() const { return false; }

  QelTWeakPointer<cWork> mOwner;

 protected:
  bool hasLanded();
  void setupRock(const char* osb, const char* track, const char* palette, uint32_t def, const char* label,
                 const HitAttackData* attacks);
};

class cEmWorkBs02 : public cEmWorkBsRock {
  QEL_DECLARE_DTI(cEmWorkBs02)
 public:
  using SPtr = QelTSharedPointer<cEmWorkBs02>;
  static constexpr uint32_t kWorkDef = 132;
  static constexpr uint32_t kBounceSound = 0xA467ED3Bu;
  // The attack of gimmick 06's support shot.
  static constexpr uint32_t kInterceptShotDef = 21;
  struct cArena {
    float lower, upper;
  };
  static constexpr cArena kArenas[2] = {{10400.0f, 11232.0f}, {4576.0f, 5408.0f}};

  cEmWorkBs02() : cEmWorkBs02(0, 0, 0, 0, 0) {}
  cEmWorkBs02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkBs02() override;
  static cEmWorkBs02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "BS02_02"; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool coActionRock(QEL_CO_PARAMS) override;
  bool dieRequested() const override { return mBreakRequest != 0; }
  // Where the rock will be in `frames`; the zero vector once it has landed.
  QelVec3 predictPosition(float frames);

  uint8_t mLanded = 0;
  uint8_t mBreakRequest = 0;
};

class cEmWorkBs04 : public cEmWorkBsRock {
  QEL_DECLARE_DTI(cEmWorkBs04)
 public:
  using SPtr = QelTSharedPointer<cEmWorkBs04>;
  static constexpr uint32_t kWorkDef = 133;
  static constexpr uint32_t kBounceSound = 0x13844C9Du;
  static constexpr uint32_t kBreakingAttack = 11;
  static constexpr float kRollSpeed = 2.0f;

  cEmWorkBs04() : cEmWorkBs04(0, 0, 0, 0, 0) {}
  cEmWorkBs04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkBs04() override;
  static cEmWorkBs04* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "BS04_02"; }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageDealt(const QelHitContact& contact, uint8_t fresh) override;
  bool coActionRock(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool dieRequested() const override { return mHitBoss != 0; }

  uint8_t mHitBoss = 0;
};

// Each made at the position, linked to the boss and put in scene task group
// 6; null when the scene has no such group. The boss-02 rock flies toward +x
// when `direction` is non-zero.
cEmWorkBs02* createBs02Rock(cWork* boss, const QelVec3& position, int32_t direction);
cEmWorkBs04* createBs04Rock(cWork* boss, const QelVec3& position);
