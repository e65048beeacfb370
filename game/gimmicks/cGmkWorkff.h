#pragma once
// An invisible trigger box that starts a boss event when the player enters
// it. Creation values: the boss number (0 to 38), the box's width and height
// in pixels (unsigned), and one not read. It is gone for good once it has
// fired or found its boss beaten.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cGmkBaseEventBoss.h"

class QelWorkBase;

class cGmkWorkff : public cGmkBaseEventBoss {
  QEL_DECLARE_DTI(cGmkWorkff)
 public:
  using SPtr = QelTSharedPointer<cGmkWorkff>;
  static constexpr uint32_t kWorkDef = 255;

  // {left, bottom, right, top}
  struct TriggerRect {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
  };

  cGmkWorkff() : cGmkWorkff(0, 0, 0, 0, 0) {}
  cGmkWorkff(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);

  // The set kind's create function: the set entry's four values and the
  // set's name hash as user word, placed at the entry's position.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  TriggerRect mTriggerRect;

 private:
  // Boss number 10 (and 26) stand for the re-entry into a fight spanning
  // maps; whether the warp table and the game flags rule the box out.
  bool isRemovedByProgress() const;
  bool isScreenFading() const;
  // Gone for good: not placed again by its set layer.
  void removeForGood();
};
