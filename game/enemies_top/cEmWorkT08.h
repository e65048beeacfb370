#pragma once
// Top-view enemy T08: a gun that stands still and attacks only while it is
// on the screen. After a rest it opens up and, by its first creation value,
// either fires a burst of aimed shells for up to 240 frames (0) or sprinkles
// shells in random directions for as long as it stays on the screen. The
// "Through" variant (second value 1) fires shells that pass walls. Its eye
// looks at the player while on the screen and wanders while off it; its
// palette animation follows the attack.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkT08 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT08)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT08>;

  static constexpr uint32_t kWorkDef = 0x108;
  enum Attack : int32_t { kBurst = 0, kSprinkle = 1 };
  static constexpr float kFirstRest = 30.0f;
  static constexpr float kRest = 180.0f;
  static constexpr float kCounterWindow = 90.0f;
  static constexpr float kOpenDelay = 30.0f;
  static constexpr float kMuzzleY = 28.0f;
  static constexpr float kBurstTime = 240.0f;
  static constexpr float kBurstInterval = 10.0f;
  static constexpr float kBurstSpeed = 12.0f;
  static constexpr float kBurstEndHold = 20.0f;
  static constexpr float kSprinkleInterval = 4.0f;
  static constexpr float kSprinkleSpeed = 6.0f;
  static constexpr float kEyeTurn = 16.0f;

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionWait(float rest = 0.0f) : rest(rest) {}
    float rest;
  };

  cEmWorkT08() : cEmWorkT08(0, 0, 0, 0, 0) {}
  cEmWorkT08(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT08() override;

  static cEmWorkT08* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMH08_01"; }
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  bool getStopClothOption() override { return false; }

  bool coPlSearch(QEL_CO_PARAMS);
  bool coSeq(QEL_CO_PARAMS);
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coAttackBurst(QEL_CO_PARAMS);
  bool coAttackSprinkle(QEL_CO_PARAMS);

  bool isThrough() const { return (mCreateArgs[1] & 0xF) == 1; }
  bool isSprinkler() const { return mCreateArgs[0] != kBurst; }
  // The eye's heading in degrees, 0 along +x and 90 along +y.
  float eyeAngle() const { return mEyeAngle; }

  int32_t mShellType = 0;
  uint32_t mWaitTrack = 0;
  uint32_t mAttackTrack = 0;
  cObjSeq mEyeSeq;
  cObjSeq mHighlightSeq;
  uint8_t mOnScreen = 0;

 private:
  void startWait(float rest);
  void updateEye();
  void updatePalette();
  QelVec3 muzzle() const;

  float mEyeAngle = 0.0f;
  float mEyeTarget = 0.0f;
  float mWanderTime = 0.0f;
  uint8_t mAttackPalette = 0;
};
