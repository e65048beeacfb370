#pragma once
// A block of wall knocked out by the second form's red drill: it flies
// away, straight or on a parabola, as a solid platform. Something standing
// on it cracks it, and it breaks into four pieces 60 frames later (or when a
// longer crack animation ends); it also breaks once it leaves the screen.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cObjSeq.h"
#include "game/final_boss/BsWork07SecondForm.h"
#include "game/gimmicks/cGmkWork.h"

namespace BsWork07::SecondForm {

class cGmkWork98 : public cGmkWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cGmkWork98)
 public:
  using SPtr = QelTSharedPointer<cGmkWork98>;
  static constexpr const char* kPackage = "Set98_03.osb";
  static constexpr uint32_t kWorkDef = 41;
  static constexpr uint32_t kBodyCode = 0x80010010u;
  static constexpr int32_t kDrawLayer = 15;
  static constexpr float kSpeed = 2.0f, kGravity = 0.0525f, kBreakFrames = 60.0f;
  static constexpr float kDebrisSpeed = 4.5f, kDebrisSpread = 0.3f, kDebrisVariation = 0.5f;
  enum MoveMode : int32_t { kStraight = 0, kParabolic = 1 };

  struct Box {
    float x, y, width, height;
  };
  // The box of a cell size (0 one cell, 1 two).
  static const Box& cellBox(uint32_t size);
  // The intact (state 0) or cracked (1) track of a cell size.
  static uint32_t trackHash(uint32_t size, uint32_t state);

  cGmkWork98() : cGmkWork98(0, 0, 0, 0, 0) {}
  cGmkWork98(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cGmkWork98() override;
  static cGmkWork98* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  float getScreenMargin() override { return 16.0f; }
  bool coMain(QEL_CO_PARAMS) override;

  int32_t cellSize() const { return mCreateArgs[0]; }
  void makeSolid();
  // The player, or the player's parked vehicle, stands on the block.
  bool isRidden();
  void breakApart();
  bool isSolid() const;

  bool coCheckObjAdjust(QEL_CO_PARAMS);
  bool coActionStraightLine(QEL_CO_PARAMS);
  bool coActionParabolic(QEL_CO_PARAMS);
  bool coSubActionCheckRidePlayer(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);

  cObjSeq mObjSeq;
  cShellSeq mPlay;
  int32_t mMoveMode = kStraight;
  float mAngle = 0.0f;
  float mHeight = 0.0f;
  float mDistance = 0.0f;

 private:
  bool coScreenLoop(QEL_CO_PARAMS);
};

}  // namespace BsWork07::SecondForm
