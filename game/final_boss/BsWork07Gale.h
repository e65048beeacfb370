#pragma once
// The first form's gale attack. On request a manager sends out three to
// six gales. Each shows up in one of three lanes beside the boss's home,
// flies off the arena, turns back and crosses the whole arena on a sine
// wave, dropping shells as it passes. A dropped shell hangs in the air and
// then bursts into eight small shells flying out in a star. A shell the
// player catches with a water attack is wrapped in a water bind; striking
// the bubble throws the shell back at the boss, where it turns into a hidden
// attack that only hurts the first form.
#include <cstdint>
#include <vector>

#include "game/actor/cWorkSoundControl.h"
#include "game/final_boss/BsWork07FirstForm.h"

namespace BsWork07::FirstForm {

class cGale;
class cEffWaterBind;

// One gale's cell: lane, speed rank and outbound side; the height is not
// part of what makes two cells the same.
struct cGaleParam {
  int32_t lane = 0;
  int32_t speedRank = 0;
  int32_t side = 0;
  float baseHeight = 0.0f;
  int32_t key() const { return side * 256 + lane * 16 + speedRank; }
  bool sameAs(const cGaleParam& o) const { return key() == o.key(); }
};

class cGaleManager : public cActWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cGaleManager)
 public:
  using SPtr = QelTSharedPointer<cGaleManager>;
  static constexpr uint32_t kProbeTiles = 32;
  static constexpr int32_t kLanes = 3, kRanks = 3;
  // Draws of a cell before the plan fills from the cells in order: the
  // generator answers 0 without a scene, so drawing until distinct would
  // never end there.
  static constexpr int32_t kMaxDraws = 64;
  static constexpr uint32_t kStartSound = 0x0bb977fdu, kLoopSound = 0x9fbe0e14u;

  cGaleManager() : cGaleManager(0, 0, 0, 0) {}
  cGaleManager(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGaleManager() override;
  static cGaleManager* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void attachOwner(const QelTWeakPointer<cFirstForm>& owner);
  // Only while the attack runs ("coActionActive").
  void forceQuit();
  // 3, 4 or 6 by the damage count.
  static int32_t galeCount(uint32_t damageCount);
  // The cells of one attack in the order they start: drawn, then balanced
  // over lanes, speed ranks and sides. Reads the generator.
  static std::vector<cGaleParam> planCells(int32_t count, float baseHeight);
  void spawnGales();
  bool isAllGalesIdle() const;
  bool allGalesIn(uint32_t actionHash) const;
  const std::vector<QelTSharedPointer<cGale>>& gales() const { return mGales; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStandby(QEL_CO_PARAMS);
  bool coActionActive(QEL_CO_PARAMS);
  bool coActionForceQuit(QEL_CO_PARAMS);

  // The pool, in creation order; gales are reused and leave it only with
  // the manager.
  std::vector<QelTSharedPointer<cGale>> mGales;
  QelTWeakPointer<cFirstForm> mOwner;
  float mBaseHeight = 0.0f;
  uint8_t mRequest = 0;
};

class cGale : public cEshWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cGale)
 public:
  using SPtr = QelTSharedPointer<cGale>;
  static constexpr float kTurnDistance = 256.0f, kOutDistance = 320.0f, kTurnSpeed = 8.0f;
  static constexpr float kLaneShift = 32.0f;
  static constexpr float kOutPeriod = 60.0f, kOutAmplitude = 32.0f;
  static constexpr float kReturnPeriod = 120.0f, kReturnAmplitude = 64.0f;
  static constexpr int32_t kEffectKind = 4;
  static constexpr uint32_t kDropSound = 0x88c47eca;

  struct QelCoArgsCell : QelTask::QelCoArgs {
    explicit QelCoArgsCell(const cGaleParam& cell = cGaleParam()) : cell(cell) {}
    cGaleParam cell;
  };
  struct QelCoArgsSine : QelTask::QelCoArgs {
    QelCoArgsSine(float period = 60.0f, float amplitude = 32.0f) : period(period), amplitude(amplitude) {}
    float period, amplitude;
  };

  cGale() : cGale(0, 0, 0, 0, 0) {}
  cGale(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cGale() override;
  static cGale* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  static float outboundSpeed(int32_t rank);
  static float crossingSpeed(int32_t rank);
  static float returnLaneOffset(int32_t lane);

  void startMove(const cGaleParam& cell);
  void forceQuit();
  void dropShell();

  bool coActionMove(QEL_CO_PARAMS);
  bool coActionGale(QEL_CO_PARAMS);
  bool coSubActionGale(QEL_CO_PARAMS);
  bool coSubActionSineCurve(QEL_CO_PARAMS);
  bool coActionForceQuit(QEL_CO_PARAMS);

  QelTWeakPointer<cFirstForm> mOwner;
  float mSineTime = 0.0f;
  float mSineBaseY = 0.0f;
  bool mFacingSet = false;

 private:
  void fly(float speed);
  void faceSide(int32_t facing);
};

class cGaleShell : public cEmWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cGaleShell)
 public:
  using SPtr = QelTSharedPointer<cGaleShell>;
  static constexpr uint32_t kCatchTypeA = 39, kCatchTypeB = 46;
  static constexpr float kHangFrames = 240.0f, kStandbyFrames = 60.0f, kCaughtFrames = 480.0f;
  static constexpr float kThrowFrames = 50.0f, kThrowLift = 64.0f, kThrowScale = 0.7f;
  static constexpr int32_t kThrownLayer = 19, kEffectKind = 4;
  static constexpr uint32_t kBurstSound = 0x36bb0251u, kThrowSound = 0xede6f19cu;

  cGaleShell() : cGaleShell(0, 0, 0, 0, 0) {}
  cGaleShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cGaleShell() override;
  static cGaleShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "BS07_01_SHELL_01"; }
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool canStopBlock() override { return false; }
  bool coActionDieDef(QEL_CO_PARAMS) override;
  bool coMainChild(QEL_CO_PARAMS) override;

  // Throws the shell back, only while it is caught.
  void startMove();
  void disunion();
  void startWaterBind();
  void releaseWaterBind();
  cEffWaterBind* waterBind() const;

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionCatched(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);

  QelTWeakPointer<cFirstForm> mOwner;
  QelTWeakPointer<cEffWaterBind> mWaterBind;
  QelVec3 mReturnTarget;
};

class cGaleDisunionShell : public cEshWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cGaleDisunionShell)
 public:
  using SPtr = QelTSharedPointer<cGaleDisunionShell>;
  static constexpr float kSpeed = 4.0f, kFadeFrames = 6.0f;

  cGaleDisunionShell() : cGaleDisunionShell(0, 0, 0, 0, 0) {}
  cGaleDisunionShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cGaleDisunionShell() override;
  static cGaleDisunionShell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool onDamageDealt(const QelHitContact&, uint8_t) override { return true; }
  void onStrikeDestroy() override;
  bool coMainChild(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);

  QelTWeakPointer<cFirstForm> mOwner;
  float mAngle = 0.0f;
};

}  // namespace BsWork07::FirstForm
