#pragma once
// Side-view enemy S03: a stationary bubble blower with a solid body. It
// always faces the player, pushes him out of its body, blows a burst of
// three bubbles every few seconds and, while blowing or guarding, raises a
// guard when the player comes at it from above and in front. Damage that
// gets through breaks the guard and leaves it open for 60 frames.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"
#include "game/enemy_shots/cEshWorkS03.h"

class cEmWorkS03 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS03)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS03>;

  static constexpr uint32_t kWorkDef = 3;
  static constexpr uint32_t kGuardSound = 0x8156957Eu;
  static constexpr uint32_t kBubbleSound = 0x418A2E19u;
  static constexpr uint32_t kLandSound = 0xDE528A43u;
  static constexpr float kBodyHalfWidth = 24.0f, kBodyHeight = 64.0f;
  static constexpr float kGuardReach = 96.0f;
  static constexpr float kBubbleGap = 5.0f;
  static constexpr float kBreakStun = 60.0f;
  static constexpr int32_t kBurstSize = 3;

  cEmWorkS03() : cEmWorkS03(0, 0, 0, 0, 0) {}
  cEmWorkS03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS03() override;

  static cEmWorkS03* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV03_01"; }
  bool isGuardEffective(const QelHitContact& guard) override;
  bool coMain(QEL_CO_PARAMS) override;
  void onLand() override;

  void resetAttackTimer();
  void makeBubbleParam(cEshWorkS03::cCreateInfo& info);
  void facePlayer();

  bool coActionStay(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coActionGuard(QEL_CO_PARAMS);
  bool coActionGuardBreak(QEL_CO_PARAMS);
  bool coChkPlAdj(QEL_CO_PARAMS);
  bool coChkDirPl(QEL_CO_PARAMS);
  bool coChkGuard(QEL_CO_PARAMS);

  float mBodyLeft = 0.0f;
  float mBodyBottom = 0.0f;
  float mBodyRight = 0.0f;
  float mBodyTop = 0.0f;
  uint8_t mGuardRequest = 0;
  uint8_t mGuardBroken = 0;
  float mAttackTimer = 150.0f;
  float mBubbleWait = 0.0f;
  float mBreakTime = 0.0f;
  float mBubbleCount = 0.0f;

 private:
  void startCheckers(bool guard);
};
