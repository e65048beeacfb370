#pragma once
// The generic NPC: one of four characters in its idle pose, addressable by
// event scripts under the character's name. The first creation value picks
// the character (0 to 3), the low four bits of the second the facing (1
// right, anything else left).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cNpcWork.h"

class QelWorkBase;

class cNpcWork00 : public cNpcWork {
  QEL_DECLARE_DTI(cNpcWork00)
 public:
  using SPtr = QelTSharedPointer<cNpcWork00>;
  static constexpr int32_t kCharacterCount = 4;
  static constexpr int32_t kActionStay = 0;
  static constexpr int32_t kSpriteLayer = 9;

  cNpcWork00() : cNpcWork00(0, 0, 0, 0, 0) {}
  cNpcWork00(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cNpcWork(a, b, c, d, userWord) {}

  // The set kind's create function: the set entry's four values and the
  // set's name hash as user word; the entry's position becomes the
  // position, the base position and the placed position.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Action 0 starts the idle stay; any other number does nothing.
  void setAction(int32_t action) override;
  void setupResource() override;

  bool coActionStay(QEL_CO_PARAMS);

  int32_t characterIndex() const { return mCreateArgs[0]; }

};
