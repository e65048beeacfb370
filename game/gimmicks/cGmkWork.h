#pragma once
// The base of every stage gimmick: an acting work on the enemies' side of
// the hit groups, typed as a gimmick in its task node and listed in the game
// manager's gimmick group, whose initialisation drops its hit control.
#include <cstdint>

#include "game/actor/cActWork.h"

class cGmkWork : public cActWork {
  QEL_DECLARE_DTI(cGmkWork)
 public:
  using SPtr = QelTSharedPointer<cGmkWork>;

  cGmkWork() : cGmkWork(0, 0, 0, 0, 0) {}
  // The four creation values go to the acting work, the user word into the
  // task node's user word.
  cGmkWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);

  static cGmkWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A gimmick takes no damage through a hit control: it switches to none
  // (and joins the hit-work group). Every gimmick has a hit-parameter label
  // (an empty text at least), so this always happens.
  virtual void applyHitParam();
  // Taken up by an enemy that carries it away (the seed form of gimmick 24
  // answers); the others ignore it.
  virtual void startCarried();

  bool coInitialize(QEL_CO_PARAMS) override;

  static constexpr uint32_t kSecondActionPriority = 384;

 protected:
  // The action change of the gimmicks: ends the action keys (128 and 384),
  // records the action's hashed name and starts it at 128, last in the
  // bucket being run, so the new action runs in this same frame. The caller
  // returns from its own action next.
  void changeActionTo(Coroutine action, const char* name, QelCoArgs* args = nullptr);
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelCoArgs* args = nullptr) {
    changeActionTo(static_cast<Coroutine>(action), name, args);
  }
};
