#pragma once
// Side-view enemy S12, a shield walker on a wheel. Creation int 1 picks the
// variant (1: S, which mostly stands guard; otherwise N, which patrols and
// chases); int 2 the first facing (1 left, 2 right, otherwise toward the
// player). It lobs bombs at a player in range in front of it and answers
// three guarded hits in quick succession by splitting its shield and
// charging. Body and wheel are two sequence controllers; a hidden third
// sequence carries the wheel's palette for the damage blink.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmSeqCtrl.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"

namespace cEmWorkS12Base {
struct cEmS12Tracks {
  static constexpr int32_t kStates = 8;
  static constexpr int32_t kTypes = 2;
  static const char* const kNames[kStates * kTypes];
  static int32_t index(int32_t state, int32_t type) { return state + kStates * type; }
};
using cEmS12SeqCtrl = cEmSeqCtrl<cEmS12Tracks>;
}  // namespace cEmWorkS12Base

class cEmWorkS12 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS12)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS12>;
  using cEmS12SeqCtrl = cEmWorkS12Base::cEmS12SeqCtrl;

  static constexpr uint32_t kWorkDef = 18;
  static constexpr const char* kPackage = "Emv12_01.osb";
  enum Variant : int32_t { kN = 0, kS = 1 };
  enum State : int32_t { kWheel = 0, kWait, kAttackSign, kAttack, kAttackEnd, kSplit, kSplitEnd, kBomb };
  enum Action : int32_t { kStay = 0, kMove, kMoveToBase, kTurn, kFall, kLanding, kBlow, kHitStay, kNoAction };
  enum Attack : int32_t { kNoAttack = 0, kShot = 1, kBreakShield = 2 };
  // Bits of mFlags[0].
  static constexpr uint8_t kFaceAtStart = 0x01, kWalking = 0x02, kToHome = 0x04, kWalkAfterTurn = 0x08,
                           kShotHit = 0x10;
  static constexpr uint32_t kPreProcPriority = 49;
  static constexpr uint32_t kAttackPriority = 144;
  static constexpr uint32_t kPostProcPriority = 561;
  // One turn of the wheel: 11 pi pixels rolled.
  static constexpr float kWheelTurn = 34.55752f;
  static constexpr float kRangeAhead = 176.0f, kRangeHalfHeight = 64.0f;
  static constexpr float kShotCooldown = 160.0f;
  static constexpr float kGuardWindow = 45.0f;

  static constexpr uint32_t kLandingSound = 0x6DF66ADFu;
  static constexpr uint32_t kShotSound = 0x15CBC647u;
  static constexpr uint32_t kSplitSound = 0xDA260F72u;
  static constexpr uint32_t kSplitEndSound = 0xDCD4DFB1u;

  struct cLocalParams {
    cLocalParams(cEmWorkS12* owner, int32_t variant);
    virtual ~cLocalParams();
    int32_t mType = kN;
    cEmS12SeqCtrl mBodyCtrl;
    cEmS12SeqCtrl mWheelCtrl;
    cObjSeq mWheelPaletteSeq;
    float mWheelAngle = 0.0f;
    int32_t mAction = kNoAction;
    int32_t mAttack = kNoAttack;
    std::vector<uint8_t> mFlags;
    float mStep = 0.0f;
    QelVec3 mHomePos;
    float mPrevX = 0.0f;
    float mBobTimer = 0.0f;
    float mBobOffset = 0.0f;
    QelVec3 mMove;
    float mSpeed = 0.0f;
    float mMaxSpeed = 0.0f;
    int32_t mGuardCount = 0;
    float mGuardTimer = 0.0f;
    QelVec3 mTargetPos;
    float mShotCooldown = 0.0f;
  };

  cEmWorkS12() : cEmWorkS12(0, 0, 0, 0, 0) {}
  cEmWorkS12(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS12() override;

  static cEmWorkS12* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV12_01"; }
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  bool checkDestroyOnHit(cHitWork* target, uint8_t fresh) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  void onDamageBlowEnd() override;
  void freezeSeq() override;
  void unfreezeSeq() override;
  bool coDamageBlink(QEL_CO_PARAMS) override;

  void startAction(int32_t action);
  void startAttack(int32_t attack);
  bool isTargetInRange();
  bool isTargetBehind();
  bool isLedgeAhead();
  // Wraps a rolled distance into [0, one turn).
  static float wrapWheelAngle(float angle);

  bool em_S12_co_preProc(QEL_CO_PARAMS);
  bool em_S12_co_postProc(QEL_CO_PARAMS);
  bool em_S12_co_actStay(QEL_CO_PARAMS);
  bool em_S12_co_actMove(QEL_CO_PARAMS);
  bool em_S12_co_actMoveToBase(QEL_CO_PARAMS);
  bool em_S12_co_actTurn(QEL_CO_PARAMS);
  bool em_S12_co_actFall(QEL_CO_PARAMS);
  bool em_S12_co_actLanding(QEL_CO_PARAMS);
  bool em_S12_co_actBlow(QEL_CO_PARAMS);
  bool em_S12_co_actHitStay(QEL_CO_PARAMS);
  bool em_S12_co_atkShot(QEL_CO_PARAMS);
  bool em_S12_co_atkBreakShield(QEL_CO_PARAMS);

  std::unique_ptr<cLocalParams> mParams;
  // The hashed name of the running attack coroutine.
  uint32_t mAttackHash = 0;

 private:
  float facingSign() const { return isFacingLeft() ? -1.0f : 1.0f; }
  float baseSpeed() const { return mParams->mType == kS ? 45.0f : 80.0f; }
  void startRestAction() { startAction(mParams->mType == kS ? kStay : kMove); }
  void faceTarget();
  uint32_t contactFlags() const;
  bool wallAhead() const;
  uint8_t& flags() { return mParams->mFlags[0]; }
};

// The bomb of S12: a lob over an apex between 32 and 96 pixels that
// explodes where it touches terrain near the screen.
class cEshWorkEmS12;
cEshWorkEmS12* createS12Bomb(cEmWorkS12* enemy, const QelVec3& start, const QelVec3& aim);
