#pragma once
// Top-view enemy T04: a large enemy with a shield. While it waits (or, for
// the first creation value 1, creeps toward the player) it turns toward the
// nearest player in eight directions; it attacks only when the player turns
// its back: after a pause of 120 frames it waits for that, then stops,
// drops its shield rectangles, shows the sign and fires one shell within 45
// degrees of its facing; the shield returns 60 frames after the attack.
// Its pictures and its body and shield rectangles follow the facing through
// the direction sequence control.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkT04 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT04)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT04>;

  static constexpr uint32_t kWorkDef = 0x104;
  enum SeqMode : int16_t { kModeWait = 0, kModeSign = 1, kModeAttack = 2, kModeAttackEnd = 3 };
  enum Variant : int32_t { kStanding = 0, kMoving = 1 };
  static constexpr float kAttackPause = 120.0f;
  static constexpr float kShotClamp = 45.0f;
  static constexpr float kShellSpeed = 4.0f;
  static constexpr float kCounterWindow = 90.0f;

  cEmWorkT04() : cEmWorkT04(0, 0, 0, 0, 0) {}
  cEmWorkT04(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT04() override;

  static cEmWorkT04* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMH04_01"; }
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  int32_t getSpriteSizeClass() override { return 2; }
  void updateDirSeq() override;
  uint32_t getDirSeqHash() override;
  bool checkTopSeqSwitch(uint32_t current, uint32_t next) override;

  void startFirstAction();
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coSubAttackCheck(QEL_CO_PARAMS);
  bool coSubPlAngle(QEL_CO_PARAMS);

  // Whether the nearest player shows the enemy its back.
  bool isPlayerFacingAway();
  // The angle the shot leaves at: toward the point, at most 45 degrees off
  // the facing, in [0, 360).
  float shotAngle(const QelVec3& from);

  bool isMoving() const { return mCreateArgs[0] == kMoving; }

  cObjSeq mHitSeq;
  int16_t mDirIndex = 0;
  int16_t mSeqMode = kModeWait;
  int16_t mPrevSeqMode = kModeWait;
  uint8_t mIsAttackReq = 0;

 private:
  void aimAtPlayer();
  float mBobPhase = 0.0f;
};
