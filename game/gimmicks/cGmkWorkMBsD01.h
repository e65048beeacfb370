#pragma once
// The floating platforms of the D01 mid-boss room. An invisible manager
// placed by set data launches, at random intervals, a two-cell and a
// one-cell platform from one side of its rectangle to the other. A
// platform is a solid body that flies straight at a random speed; once the
// player rides it, it cracks and breaks into debris 60 frames later; once it
// has crossed its target it vanishes.
//
// Platform creation values: the variant (0 two cells, 1 one cell, any other
// no body and no track), the sprite file (1 "Set98_02.osb", 2
// "Set98_03.osb", any other "Set98_01.osb"). Manager creation values: the
// sprite selector for its platforms, the rectangle's width and height in
// pixels (unsigned).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

class cGmkWorkMBsD01 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkMBsD01)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkMBsD01>;
  class cGmkWorkMBsD01Manager;
  static constexpr uint32_t kBodyCode = 0x80010010;
  static constexpr int32_t kDrawLayer = 10;
  static constexpr float kCrackFrames = 60.0f;

  cGmkWorkMBsD01() : cGmkWorkMBsD01(0, 0, 0, 0) {}
  cGmkWorkMBsD01(int32_t a, int32_t b, int32_t c, int32_t d);
  static cGmkWorkMBsD01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A platform at the start, flying toward the target once it runs.
  static SPtr create(const QelVec3& start, const QelVec3& target, int32_t variant, int32_t spriteSelector);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);

  int32_t variant() const { return mCreateArgs[0]; }
  const char* spriteFile() const;
  bool hasBody() const { return variant() == 0 || variant() == 1; }
  // The player's terrain control stands on this platform's body.
  bool isRidden();
  // The platform has crossed its target's x by half its body's width.
  bool hasPassed() const;

  cObjSeq mSeq;
  QelVec3 mTarget;
  int32_t mLeftward = 0;

 private:
  void spawnDebris();
};

class cGmkWorkMBsD01::cGmkWorkMBsD01Manager : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWorkMBsD01Manager)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkMBsD01Manager>;
  static constexpr uint32_t kWorkDef = 26;

  cGmkWorkMBsD01Manager() : cGmkWorkMBsD01Manager(0, 0, 0, 0, 0) {}
  cGmkWorkMBsD01Manager(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  static cGmkWorkMBsD01Manager* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);

  // Left, lower edge, right, upper edge (world y grows upward).
  float mRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};

 private:
  // Launches a platform of the variant; its start row is base + (r mod
  // span) cells above the lower edge.
  void launch(int32_t variant, uint32_t startBase, uint32_t startSpan);
};
