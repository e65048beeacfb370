#pragma once
// Gimmick 09: a large tracked machine that stands idle, shaking, until the
// player crosses its trigger line (laid out from a named marker of the set
// layer between the solid tiles either side), then drives to its end
// marker at 1.2 pixels a frame throwing sparks and sets its game flag, so
// that on a later visit it is gone (variant 2 stands at its end instead).
// Variant 2 steps on plain frames, unaffected by slow motion.
//
// Creation values: the variant (0, 1 or 2; any other never triggers), two
// not read, and the facing rule in the low four bits of the fourth (1
// right, 2 left, any other toward the player).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWork09 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork09)
 public:
  using SPtr = QelTSharedPointer<cGmkWork09>;
  class cEffWorkPellit;
  static constexpr uint32_t kWorkDef = 43;
  static constexpr const char* kPackage = "Mbsf01_01.osb";
  static constexpr int32_t kDrawLayer = 8;
  static constexpr float kSpeed = 1.2f;
  // The line's ends walk in steps of this until a tile of code 16.
  static constexpr float kLineStep = 8.0f;
  static constexpr int32_t kSparkLayer = 8;

  cGmkWork09() : cGmkWork09(0, 0, 0, 0, 0) {}
  cGmkWork09(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cGmkWork09* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionMove_6(QEL_CO_PARAMS);
  bool coMaVibrate(QEL_CO_PARAMS);

  int32_t variant() const { return mCreateArgs[0]; }
  bool isFrameStepped() const { return variant() == 2; }
  // Whether the variant's flags say it has moved; with `placeAtEnd` a
  // variant-2 machine whose drive flag alone is set stands at its end.
  bool isAlreadyDone(bool placeAtEnd);
  bool hasPlayerCrossed();
  // Throws a spark when the timer has run out, then counts it down.
  void stepSparks(float& timer);
  // Builds the trigger line from the point, across or up and down.
  void buildLine(const QelVec3& from, bool horizontal);
  // Faces by the fourth creation value's rule.
  void applyFacingRule();

  cObjSeq mSeq;
  cObjSeq mTrackSeq;
  QelVec3 mTriggerLine[2];
  QelVec3 mEndPos;
  QelVec3 mPrevPlayerPos;

 private:
  // The done flag test of isAlreadyDone, without the placement.
  bool isDoneFlagSet() const;
  float step() { return isFrameStepped() ? 1.0f : getDeltaTime(); }
  QelVec3 playerPos();
  void applyFacing(int32_t direction);
};

// A spark thrown by the machine: its track plays out once, counted on plain
// frames for variant 2.
class cGmkWork09::cEffWorkPellit : public cEffWork {
  QEL_DECLARE_DTI(cEffWorkPellit)
 public:
  using SPtr = QelTSharedPointer<cEffWorkPellit>;

  cEffWorkPellit() : cEffWorkPellit(0, 0, 0, 0, 0) {}
  cEffWorkPellit(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cEffWorkPellit* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A spark at the position on scene layer 8.
  static SPtr create(const QelVec3& position, bool frameStepped);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);

  cObjSeq mSeq;
  bool mFrameStepped = false;
};
