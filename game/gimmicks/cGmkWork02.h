#pragma once
// Gimmick 02: a breakable rock formation of side-view stages. The intact
// formation (cGmkWork02) is shown by one sprite; it is built of pieces
// (cGmkWork02DivBlock), hidden while it stands, whose small solid bodies
// (cGmkWork02ObjAdj) already carry its shape. A hit of attack group B, or
// the third of group A, breaks it: the pieces appear and slide to their
// resting places, where their bodies form new platforms, and a game flag
// keeps the formation broken on later visits. On area A's side-view map the
// sprites follow the area's sway.
//
// Creation values: the formation type (0 to 3), the flag index f (the
// break flag is 691 + f), non-zero to face left, one not read.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;
class cGmkWork02;
class cGmkWork02ObjAdj;

// One piece of a formation.
class cGmkWork02DivBlock : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork02DivBlock)
 public:
  using SPtr = QelTSharedPointer<cGmkWork02DivBlock>;

  cGmkWork02DivBlock() : cGmkWork02DivBlock(QelVec3(), 0, 0, nullptr, false, false) {}
  cGmkWork02DivBlock(const QelVec3& pos, int32_t type, int32_t index, cGmkWork02* owner, bool facingLeft,
                     bool broken);

  static cGmkWork02DivBlock* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);

  cObjSeq mSeq;
  std::vector<QelTWeakPointer<cGmkWork02ObjAdj>> mBodies;
  bool mMoving = false;
  QelVec3 mTarget;
  QelTWeakPointer<cGmkWork02> mOwner;
  int32_t mType = 0;
};

// One solid body of a piece.
class cGmkWork02ObjAdj : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork02ObjAdj)
 public:
  using SPtr = QelTSharedPointer<cGmkWork02ObjAdj>;

  cGmkWork02ObjAdj() : cGmkWork02ObjAdj(QelVec3(), nullptr, 0, QelObjAdjust::Box()) {}
  cGmkWork02ObjAdj(const QelVec3& pos, cGmkWork02DivBlock* piece, int32_t type, const QelObjAdjust::Box& box);

  static cGmkWork02ObjAdj* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMain(QEL_CO_PARAMS) override;
  void setBodyOn(bool on);
  bool isBodyLinked() const;

  bool mBodyOn = false;
  QelTWeakPointer<cGmkWork02DivBlock> mPiece;
};

class cGmkWork02 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork02)
 public:
  using SPtr = QelTSharedPointer<cGmkWork02>;
  static constexpr uint32_t kWorkDef = 2;
  static constexpr int32_t kFirstFlag = 691;
  static constexpr uint32_t kBreakSound = 0xc7c8b288;
  enum State : uint32_t { kBreakPending = 0x1, kHitPending = 0x2, kBroken = 0x4 };
  // Hits of group A it takes before the next one breaks it.
  static constexpr uint32_t kHitsToBreak = 3;

  cGmkWork02() : cGmkWork02(0, 0, 0, 0) {}
  cGmkWork02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static cGmkWork02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;

  int32_t type() const { return mCreateArgs[0]; }
  // The break flag; -1 when the creation values name none.
  int32_t breakFlag() const;
  bool hasValidSettings() const { return mValid; }
  bool isBodyEnabled() const;
  // The sway of area A's side view: the translation its sprites take with
  // the given factor of the amplitude, or false outside that event.
  static bool swayOffset(float factor, QelVec3& out);

  cObjSeq mBody;
  cObjSeq mHitSeq;
  std::vector<cGmkWork02DivBlock::SPtr> mPieces;
  uint32_t mState = 0;
  uint32_t mHitCount = 0;

 private:
  void showBroken();
  void spawnDebris();
  bool mValid = true;
};
