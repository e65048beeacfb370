#pragma once
// The minions two mid-bosses field, both enemies that follow their mid-boss
// into death through a weak link.
//
// cEmWorkMBsD01, the shield of mid-boss D01: once its mid-boss asks, it
// opens three times (150 frames each), guards player shots by throwing D01
// shots back and dies after its qualifying hits (types 8, 9 and 15).
// cEmWorkMbsE01Energy, the energy ball of mid-boss E01: it flies straight,
// breaks after three hits or when its owner is gone, and detonates for 240
// frames where it touches terrain.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"

class cEmWorkMBsD01 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkMBsD01)
 public:
  using SPtr = QelTSharedPointer<cEmWorkMBsD01>;
  static constexpr uint32_t kWorkDef = 514;
  static constexpr uint32_t kLoopSound = 0xC9233F6Du;
  static constexpr uint32_t kCatchSound = 0x3CD007C0u;
  static constexpr int32_t kEffectKind = 4;
  // Set by a type-9 hit; a variant-1 shield then takes two hits.
  static constexpr int32_t kToughFlag = 35;
  // D01's own shots: definition word and the kinds the shield lets hit it.
  static constexpr uint32_t kD01ShotDef = 18;
  static constexpr float kOpenFrames = 150.0f, kRestFrames = 120.0f;

  // Makes the D01 shot of a kind at the shield with its facing; by default
  // (and after setting null) the D01 shot itself, in the scene's shot group.
  using ShotMaker = cWork* (*)(cEmWorkMBsD01& shield, int32_t kind);
  static void setShotMaker(ShotMaker maker);

  cEmWorkMBsD01() : cEmWorkMBsD01(0, 0, 0, 0, 0) {}
  cEmWorkMBsD01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkMBsD01() override;
  static cEmWorkMBsD01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "MBS_D01"; }
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  bool coActionFShield(QEL_CO_PARAMS);

  cWorkSoundControl::SPtr mLoopSound;
  QelTWeakPointer<cWork> mOwner;
  uint8_t mStartRequest = 0;
  int32_t mHitsLeft = 1;
  cObjSeq mShieldSeq;

 private:
  void keepLoopSound();
  void throwShot(int32_t kind);
  void endShield();
};

cEmWorkMBsD01* createMBsD01Shield(const QelVec3& position, int32_t variant, int32_t facing, cWork* owner);

class cEmWorkMbsE01Energy : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkMbsE01Energy)
 public:
  using SPtr = QelTSharedPointer<cEmWorkMbsE01Energy>;
  static constexpr uint32_t kWorkDef = 514;
  static constexpr uint32_t kDetonationSound = 0xC1EE2DFDu;
  static constexpr float kDetonateFrames = 240.0f;
  // Bits of mEndState.
  static constexpr int32_t kBreaking = 0x01, kDetonating = 0x02;

  cEmWorkMbsE01Energy() : cEmWorkMbsE01Energy(0, 0, 0, 0, 0) {}
  cEmWorkMbsE01Energy(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  // angleDeg counts from +x counter-clockwise, as the angle move control does.
  cEmWorkMbsE01Energy(cWork* owner, const QelVec3& position, float speed, int32_t facing, int32_t trackIndex,
                      float angleDeg);
  ~cEmWorkMbsE01Energy() override;
  static cEmWorkMbsE01Energy* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "MBS_E01_SHELL_01"; }
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionBreak(QEL_CO_PARAMS);
  bool coActionExplode(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mOwner;
  float mMoveAngle = 0.0f;
  float mMoveSpeed = 0.0f;
  float mDetonateTimer = 0.0f;
  int32_t mHitCount = 0;
  int32_t mEndState = 0;
  int32_t mTrackIndex = 0;

 private:
  void setupBall();
  const char* track(const char* straight, const char* diagonal) const { return mTrackIndex == 1 ? diagonal : straight; }
};
