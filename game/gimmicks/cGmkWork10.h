#pragma once
// Gimmick 10: the shutter gate of the third boss's arena, a vertical gate
// 16 pixels wide and 3, 4, 5 or 8 cells tall standing on the ground, solid
// while closed. Variant 1 starts open, closes behind a player who has
// passed through it and calls the third boss's body into the room; any
// closed gate breaks under an attack of type 10 or a punch of the body's
// arm, opens for good and, for variants 1 and 2, sends the body away.
// Game flags 787 + n (broken) and 819 + n (closed) bring the state back on
// later visits.
//
// Creation values: variant; height in cells (3, 4, 5 or 8; any other and the
// gate removes itself); the broken-flag index; the closed-flag index, which
// is also the key of the body the gate calls.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;
class cEshGmkWork12Arm;

class cGmkWork10 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork10)
 public:
  using SPtr = QelTSharedPointer<cGmkWork10>;
  static constexpr uint32_t kWorkDef = 17;
  static constexpr const char* kPackage = "Set10_01.osb";
  static constexpr int32_t kLayer = 15;
  enum State : int32_t { kStateSet = 0, kStateOn = 1, kStateOff = 2 };
  static constexpr int32_t kNoType = 255;
  static constexpr int32_t kArenaVariant = 1;
  static constexpr int32_t kBrokenFlagBase = 787, kClosedFlagBase = 819;
  // While this flag is set the arena gate calls no body.
  static constexpr int32_t kBodyDoneFlag = 7;
  static constexpr uint32_t kBreakingAttackType = 10;
  static constexpr uint32_t kBodyCategory = 0x1000010u;
  static constexpr uint32_t kCloseSound = 0x7397af42u, kBreakSound = 0xe6204e0cu;
  // Track columns.
  enum Column : int32_t { kColSet = 0, kColStart = 1, kColOn = 2, kColOff = 3, kColBreak = 4, kColBreakRight = 5 };

  struct QelCoArgscoActionBreak : QelTask::QelCoArgs {
    explicit QelCoArgscoActionBreak(bool fromRight = false) : fromRight(fromRight) {}
    bool fromRight;
  };

  cGmkWork10() : cGmkWork10(0, 0, 0, 0, 0) {}
  cGmkWork10(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cGmkWork10() override;
  static cGmkWork10* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // The type of a height in cells: 0 to 3, or kNoType.
  static int32_t typeOfHeight(int32_t cells);
  static const char* trackName(int32_t type, int32_t column);
  // The work when it is the body's arm, else null.
  static cEshGmkWork12Arm* castToArm(cWork* work);

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool isGuardEffective(const QelHitContact& guard) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;

  void setState(int32_t state);
  bool tryBreak(const QelHitContact& contact);
  bool isBodyEnabled() const;

  bool coRegistHitRect(QEL_CO_PARAMS);
  bool coActionStay(QEL_CO_PARAMS);
  bool coSubActionStayPlThrowCheck(QEL_CO_PARAMS);
  bool coActionClose(QEL_CO_PARAMS);
  bool coActionBreak(QEL_CO_PARAMS);

  int32_t variant() const { return mCreateArgs[0]; }
  int32_t heightCells() const { return mCreateArgs[1]; }
  // The flag numbers from set data; -1 when they fall outside the game flags.
  int32_t brokenFlag() const;
  int32_t closedFlag() const;
  int32_t bodyKey() const { return mCreateArgs[3]; }

  int32_t mType = kNoType;
  int32_t mState = kStateSet;
  bool mSolid = false;
  bool mTouched = false;
  cObjSeq mSeq;
  cHitRectList mRectList;

 private:
  void playPose();
};
