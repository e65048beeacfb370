#pragma once
// Side-view enemy S05: a small walker that walks straight ahead, hops up
// steps of one to three 13-pixel stages, turns back at a step too high,
// walks off ledges and falls, and skids round when the player gets behind
// it. Placement int 1 = 2 makes it a flower that only stands.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkS05 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS05)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS05>;

  static constexpr uint32_t kWorkDef = 5;
  static constexpr uint32_t kFootstepSound = 0x83CAE916u;
  static constexpr uint32_t kHopSound = 0x3E1B8BFFu;
  static constexpr float kWalkSpeed = 1.2f;
  static constexpr float kStage = 13.0f;
  static constexpr float kFootstepPeriod = 20.0f;
  static constexpr float kSkidDecay = 0.03f;
  // The rear box: 160 pixels behind the centre, 48 above and below.
  static constexpr float kRearWidth = 160.0f, kRearHalfHeight = 48.0f;
  enum StateFlag : int32_t { kFalling = 1, kJumping = 2, kTurnedBack = 4 };
  enum Track : int32_t { kWait, kFlowerWait, kMove, kJumpSign, kJump, kLanding, kFall };

  cEmWorkS05() : cEmWorkS05(0, 0, 0, 0, 0) {}
  cEmWorkS05(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS05() override;

  static cEmWorkS05* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV05_01"; }
  bool coMain(QEL_CO_PARAMS) override;

  bool isFlower() const { return mCreateArgs[0] == 2; }
  void playTrackByIndex(int32_t index);
  bool isWallAhead();
  bool isPlayerBehind(const QelVec3& p);

  bool coActionFall(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionJump(QEL_CO_PARAMS);
  bool coActionTurn(QEL_CO_PARAMS);

  int32_t mStateFlags = 0;
  // The rise of the last hop: its height and its frames.
  float mHopHeight = 0.0f;
  float mHopFrames = 0.0f;

 private:
  float facingSign() const { return isFacingLeft() ? -1.0f : 1.0f; }
};
