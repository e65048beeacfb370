#pragma once
// The bouncing shot of the S10 growths and the move control it flies with.
// The shot leaves along one of the four diagonals at 3 pixels a frame and
// reflects off walls, floors and ceilings; its fourth contact stops it, and
// it plays its end track and goes. Items launched by a drop request bounce
// with the same control (createItemPathMove).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cBaseAngleMoveControl.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"

class cItmWork00;
struct ItemDropRequest;

// Flies at its speed along its angle and, until its bounce limit is reached,
// turns the move back off each terrain contact it flies into. The contact
// that reaches the limit stops it at once.
class cEshWorkEmS10MoveControl : public cBaseAngleMoveControl {
  QEL_DECLARE_DTI(cEshWorkEmS10MoveControl)
 public:
  using SPtr = QelTSharedPointer<cEshWorkEmS10MoveControl>;

  // Bits of mHitBits.
  enum HitBit : uint8_t { kHitSide = 1, kHitFloorCeiling = 2 };
  // mSeIndex of no bounce sound; the rows are 0 (the shot's) and 1 (an item's).
  static constexpr int32_t kNoSound = 255;
  static constexpr int32_t kSoundRows = 2;
  static constexpr uint32_t kBounceSounds[kSoundRows] = {0x78a38f0eu, 0xd417c276u};

  static cEshWorkEmS10MoveControl* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool update(cWork* work) override;

  int32_t mSeIndex = kNoSound;
  int16_t mBounceCount = 0;
  int16_t mBounceMax = 1;
  uint8_t mHitBits = 0;

 private:
  void playBounceSound(cWork& work) const;
};

class cEshWorkEmS10 : public cEshWork {
  QEL_DECLARE_DTI(cEshWorkEmS10)
 public:
  using SPtr = QelTSharedPointer<cEshWorkEmS10>;

  static constexpr int32_t kTaskGroup = 7;
  static constexpr int32_t kLayer = 21;
  static constexpr float kSpeed = 3.0f;
  static constexpr int16_t kBounceMax = 4;

  cEshWorkEmS10() : cEshWorkEmS10(0, 0, 0, 0) {}
  cEshWorkEmS10(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEshWorkEmS10() override;

  static cEshWorkEmS10* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A shot at the point along the diagonal of the code (0 up-right, 1
  // up-left, 2 down-right, 3 down-left; another code flies as 0), not yet
  // in any scene group: the caller adds it to group 7.
  static cEshWorkEmS10* create(const QelVec3& pos, int32_t dirCode);
  // What create does to the new shot: place it, take the code, load the
  // sequence and install the attack record and the terrain box.
  void setup(const QelVec3& pos, int32_t dirCode);
  // A fresh control with its initial values as the actor's move control.
  static cEshWorkEmS10MoveControl* createMoveControl(cActWork& actor);
  // The items' path move: the control started with the request's speed,
  // angle and bounce limit, bouncing with the item's sound.
  static cBaseWorkMoveControl* createItemPathMove(cItmWork00& item, const ItemDropRequest& request);
  // The angle of a diagonal code in degrees: 45, 135, 315 or 225.
  static float dirAngle(int32_t dirCode);

  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSeq.get(); }

  cObjSeq mSeq;
  int32_t mDirCode = 0;
};
