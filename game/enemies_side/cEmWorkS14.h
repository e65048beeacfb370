#pragma once
// Side-view enemy S14, a mimic. The first creation value picks the form it
// imitates: 0 an HP pickup (afterwards it drifts slowly through water of
// map-code kind 15 in six directions, trailing bubbles), 1 an SP pickup (it
// hops about, the first hop away from the player) or 2 a retry point (it
// rises and fires a beam ahead, again and again). Disguised it lies still,
// takes part in no collision and is never targeted; a player in its reveal
// area or a hit ends the disguise for good. Another first value makes an
// inert S14 that can only be hit.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"

class cEshWorkEmS14;

class cEmWorkS14 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS14)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS14>;
  class cEffWorkS14Bubble;

  enum Form : int32_t { kHpForm = 0, kSpForm = 1, kRetryForm = 2, kFormCount = 3 };

  static constexpr uint32_t kWorkDef = 20;
  static constexpr int32_t kBeamGroup = 7;
  static constexpr int32_t kBubbleGroup = 8;
  static constexpr float kBubbleGap = 30.0f;
  // The HP form's box, for its direction choice and path test.
  static constexpr float kHpWidth = 32.0f, kHpHeight = 10.0f;
  static constexpr float kBrakeFrames = 120.0f;

  static constexpr uint32_t kHpRevealSound = 0x2315CF5Du;
  static constexpr uint32_t kHpMoveSound = 0xAFF22C39u;
  static constexpr uint32_t kSpRevealSound = 0x00678334u;
  static constexpr uint32_t kSpHopSound = 0x479482F9u;
  static constexpr uint32_t kSpLandSound = 0x735B8384u;
  static constexpr uint32_t kAttackInSound = 0x321A444Fu;
  static constexpr uint32_t kAttackOutSound = 0x499131A4u;

  struct QelCoArgscoActionHpMove : QelTask::QelCoArgs {
    explicit QelCoArgscoActionHpMove(int32_t dir = 0) : dir(dir) {}
    int32_t dir;
  };
  struct QelCoArgscoActionSpWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionSpWait(uint8_t flee = 0) : flee(flee) {}
    uint8_t flee;
  };
  struct QelCoArgscoActionSpJump : QelTask::QelCoArgs {
    explicit QelCoArgscoActionSpJump(int32_t dir = 0) : dir(dir) {}
    int32_t dir;
  };

  cEmWorkS14() : cEmWorkS14(0, 0, 0, 0, 0) {}
  cEmWorkS14(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS14() override;

  static cEmWorkS14* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  int32_t form() const { return mCreateArgs[0]; }
  bool isKnownForm() const { return form() >= 0 && form() < kFormCount; }

  const char* getHitParamLabel() override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool canBeBlownAway() override { return form() == kSpForm; }
  void onDamageBlowEnd() override;

  bool isTargetInRevealArea();
  int32_t chooseHpMoveDir();
  bool isHpMovePathClear(float c, float s, float distance);
  void spawnEffectAhead(float dx, float dy);
  // The angle in degrees of an HP move direction 0 to 5.
  static float hpMoveAngle(int32_t dir);

  bool coActionFakeStay(QEL_CO_PARAMS);
  bool coActionHpEndFake(QEL_CO_PARAMS);
  bool coActionHpStay(QEL_CO_PARAMS);
  bool coActionHpMove(QEL_CO_PARAMS);
  bool coActionSpEndFake(QEL_CO_PARAMS);
  bool coActionSpWait(QEL_CO_PARAMS);
  bool coActionSpJump(QEL_CO_PARAMS);
  bool coActionRetryPointEndFake(QEL_CO_PARAMS);
  bool coActionRetryPointAttack(QEL_CO_PARAMS);
  bool coHpEmitBubble(QEL_CO_PARAMS);

  uint8_t mDamaged = 0;
  QelTWeakPointer<cEshWorkEmS14> mBeam;

 private:
  void setupForm();
  float aheadX(float d) const { return mObjController.mPosition.x + (isFacingLeft() ? -d : d); }
  bool isOpenAt(float x, float y);
  bool isBeamLive() const;
  static bool isKind15(uint32_t code);
};

// A bubble of the HP form: it rises 2 pixels a frame while it stays in water
// of kind 15, 300 frames at most.
class cEmWorkS14::cEffWorkS14Bubble : public cEffWork {
  QEL_DECLARE_DTI(cEffWorkS14Bubble)
 public:
  using SPtr = QelTSharedPointer<cEffWorkS14Bubble>;
  static constexpr float kLifetime = 300.0f;

  cEffWorkS14Bubble() : cEffWorkS14Bubble(0, 0, 0, 0) {}
  cEffWorkS14Bubble(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffWorkS14Bubble() override;

  static cEffWorkS14Bubble* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Not yet in any group: the caller attaches it.
  static cEffWorkS14Bubble* createAt(const QelVec3& pos);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);

  cObjSeq mSeq;
};
