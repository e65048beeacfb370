#pragma once
// The second pilot's dimension special move. The control, owned by the
// pilot, starts and ends the move, keeps its 600-frame timer and its gauge
// (20 points a start, refilled slowly after a delay), slows the other works
// and the listed gimmicks every frame of the move, switches the tile
// animations of the dimension area, and writes the gauge and the seconds
// left for the HUD. The effect is the screen picture of the move: a
// cat-shaped colour filter, a ring at the start point, ripples and paw
// prints, hung in the camera's transform so it stays on the screen.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cEffWork.h"

class cActWork;
class cEffLismeUnchainDDF;

class cEffLismeUnchainDDFControl : public QelObject {
  QEL_DECLARE_DTI(cEffLismeUnchainDDFControl)
 public:
  using SPtr = QelTSharedPointer<cEffLismeUnchainDDFControl>;
  static constexpr float kMoveTime = 600.0f;
  static constexpr float kCost = 20.0f;
  static constexpr float kRefillDelay = 180.0f;
  static constexpr float kRefillRate = 0.05f;
  static constexpr uint32_t kSlowChannels = 0xB8;
  static constexpr float kSlowHold = 6.0f, kSlowRate = 0.25f, kSlowRecovery = 0.4f;
  static constexpr uint32_t kDimensionArea = 0x8010011;

  enum Dimension : uint8_t { kNormal = 0, kShifted = 1, kShiftingBack = 2 };

  cEffLismeUnchainDDFControl() = default;
  ~cEffLismeUnchainDDFControl() override;

  // Starts the move for the pilot, ending a running one first; the caller
  // checks that enough gauge is left.
  void start(cActWork* pilot);
  // One frame of the pilot.
  void update(cActWork* pilot);
  void end();
  bool isActive() const;

  QelTWeakPointer<cEffLismeUnchainDDF> mEffect;
  float mTimer = 0.0f;
  float mRefillDelay = 0.0f;
  float mGauge = 0.0f;
  float mDimensionCountdown = 0.0f;
  uint8_t mDimensionState = kNormal;
};

class cEffLismeUnchainDDF : public cEffWork {
  QEL_DECLARE_DTI(cEffLismeUnchainDDF)
 public:
  using SPtr = QelTSharedPointer<cEffLismeUnchainDDF>;
  static constexpr uint32_t kWorkDef = 12;
  static constexpr int32_t kSceneLayer = 8;
  static constexpr uint32_t kEndSound = 0x2048C2B9u;
  static constexpr uint32_t kRippleSound = 0x95DC063Fu;
  static constexpr uint32_t kPawSound = 0x221B540Bu;
  static constexpr float kFadeStep = 0.05f;
  static constexpr float kPawPeriod = 120.0f;
  static constexpr float kPawGap = 64.0f;
  static constexpr float kRipplePeriod = 30.0f;

  struct cCreateInfo {
    cActWork* mOwner = nullptr;
    QelVec3 mStart;
    int32_t mViewType = 0;
    int32_t mContext = 0;
    // The effect in the running scene, or null without one.
    cEffLismeUnchainDDF* create() const;
  };

  struct QelCoArgsAt : QelTask::QelCoArgs {
    explicit QelCoArgsAt(const QelVec3& at) : at(at) {}
    QelVec3 at;
  };

  cEffLismeUnchainDDF() : cEffLismeUnchainDDF(0) {}
  explicit cEffLismeUnchainDDF(int32_t context);
  ~cEffLismeUnchainDDF() override;
  static cEffLismeUnchainDDF* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setup(const cCreateInfo& info);
  bool ownerLives();
  bool isRunning() { return ownerLives() && !mEndRequest; }

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coCatFilter(QEL_CO_PARAMS);
  virtual bool coRing(QEL_CO_PARAMS);
  virtual bool coHamon(QEL_CO_PARAMS);
  virtual bool coBootHamon(QEL_CO_PARAMS);
  virtual bool coNikukyu(QEL_CO_PARAMS);
  virtual bool coBootNikukyu(QEL_CO_PARAMS);

  QelTWeakPointer<cActWork> mOwner;
  QelVec3 mStart;
  int32_t mViewType = 0;
  bool mEndRequest = false;
  // The x of the paw prints so far, for the tests.
  std::vector<float> mPawXs;
  int32_t mPawSounds = 0;
};

// Whether the demo controller holds a work under its control.
bool isDemoControlled();
// The top-view stun of the special move: every enemy showing its attack
// sign is stunned (or its stun extended once) and stopped.
void stunEnemiesForSpecial(cActWork* pilot);
