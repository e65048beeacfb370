#pragma once
// Gimmick 11: a row of burners. Once the nearest player steps into a
// trigger zone at either end while the row is on screen, it ignites its
// burners one after another from that end; each sends out a flame jet
// (cEshGmkWork11Fire) that grows across the stage, burns, shrinks back into
// its burner and goes out. With every flame of a sweep gone the row rests
// 120 frames and sweeps again in the same order, for as long as it exists.
//
// Creation values: the direction (0 burns upward, 1 downward, 2 rightward,
// 3 leftward), the burner count (at most 32), the flames' maximum length in
// cells, flags (bit 0 skips the on-screen test, bit 1 ignites a whole sweep
// in one frame).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;
class cPositionMoveControl;
class cWorkSoundControl;

// One flame jet of a burner.
class cEshGmkWork11Fire : public cEshWork {
  QEL_DECLARE_DTI(cEshGmkWork11Fire)
 public:
  using SPtr = QelTSharedPointer<cEshGmkWork11Fire>;
  struct QelCoArgscoPostProc : QelTask::QelCoArgs {
    QelCoArgscoPostProc(bool horizontal = false, float sign = 1.0f) : horizontal(horizontal), sign(sign) {}
    bool horizontal;
    float sign;
  };
  struct QelCoArgscoSubLoopParts : QelTask::QelCoArgs {
    explicit QelCoArgscoSubLoopParts(int32_t index = 1) : index(index) {}
    int32_t index;
  };
  static constexpr float kStepFrames = 2.0f, kBurnFrames = 240.0f, kTopSpeed = 16.0f;
  static constexpr uint32_t kStartSound = 0xa4faade2, kBurnSound = 0x8033a72d, kEndSound = 0x2a3f644d;

  cEshGmkWork11Fire() : cEshGmkWork11Fire(0, 0, 0, 0) {}
  cEshGmkWork11Fire(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshGmkWork11Fire() override;

  static cEshGmkWork11Fire* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A flame at the burner, not yet in any task.
  static cEshGmkWork11Fire* create(const QelVec3& pos, int32_t direction, int32_t maxLength);

  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }
  bool coMain(QEL_CO_PARAMS) override;
  bool coPostProc(QEL_CO_PARAMS);
  bool coSubLoopParts(QEL_CO_PARAMS);
  bool coRegistHitRect(QEL_CO_PARAMS);

  bool isBlockedAhead();
  int32_t maxLength() const { return mCreateArgs[2]; }

  cObjSeq mSeq;
  float mStartX = 0.0f, mStartY = 0.0f;
  int32_t mDirection = 0;
  int16_t mPartCount = 0;
  bool mStopped = false;
  cHitRectList mRects;
  // The rectangle's length as last registered; 0 for none.
  float mRegisteredLength = 0.0f;

 private:
  QelVec3 step() const;
  bool isGrowing() const;
  cPositionMoveControl* moveControl();
  void aim(const QelVec3& target);
  // The segments behind the head, by index - 1.
  std::vector<std::unique_ptr<cObjSeq>> mParts;
  int32_t mPartsStarted = 0;
  QelTSharedPointer<cWorkSoundControl> mSound;
  int32_t mShrinkCount = 0;
};

class cGmkWork11 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork11)
 public:
  using SPtr = QelTSharedPointer<cGmkWork11>;
  static constexpr uint32_t kWorkDef = 19;
  static constexpr int32_t kMaxBurners = 32;
  static constexpr uint32_t kFlagAlwaysOnScreen = 0x1, kFlagAllAtOnce = 0x2;
  static constexpr float kIgniteInterval = 10.0f, kRestFrames = 120.0f;
  enum Trigger : int32_t { kNone = 0, kFromStart = 1, kFromEnd = 2 };
  struct QelCoArgscoActionStay : QelTask::QelCoArgs {
    explicit QelCoArgscoActionStay(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgscoActionAttack : QelTask::QelCoArgs {
    explicit QelCoArgscoActionAttack(bool fromEnd = false) : fromEnd(fromEnd) {}
    bool fromEnd;
  };
  struct QelCoArgscoBurner : QelTask::QelCoArgs {
    explicit QelCoArgscoBurner(int32_t k = 0) : k(k) {}
    int32_t k;
  };
  // One burner: its body and ignition sprites and its flame while it burns.
  struct Burner {
    cObjSeq body, ignition;
    QelVec3 position;
    QelTWeakPointer<cEshGmkWork11Fire> flame;
  };

  cGmkWork11() : cGmkWork11(0, 0, 0, 0) {}
  cGmkWork11(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static cGmkWork11* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coBurner(QEL_CO_PARAMS);

  int32_t checkTrigger();
  QelVec3 getBurnerOffset(int32_t k) const;
  cEshGmkWork11Fire* spawnFire(const QelVec3& pos, int32_t direction, int32_t maxLength);
  // Whether the creation values name a direction of the table.
  bool hasValidSettings() const { return mValid; }
  int32_t direction() const { return mCreateArgs[0]; }
  int32_t burnerCount() const { return mBurnerCount; }
  uint32_t flags() const { return static_cast<uint32_t>(mCreateArgs[3]); }

  uint32_t mActiveMask = 0;
  std::vector<std::unique_ptr<Burner>> mBurners;

 private:
  void changeAction(bool (cGmkWork11::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args);
  uint32_t allBurnersMask() const;
  int32_t mBurnerCount = 0;
  bool mValid = true;
};
