#pragma once
// The final boss, fought in two forms, each a boss work of its own on this
// common base: the first form (rain and gales, hurt only by its own shells
// thrown back) and the second form (elements, shots and combination
// attacks). One creator builds either form from its set entry; neither form
// creates, finds or signals the other.
//
// Conventions of the whole family: y grows upward, times are frames scaled
// by the work's time step, the facing word is 0 for right and 1 for left and
// every work of the family mirrors its sprite through the link-flip flag.
// Coroutine keys: 112 the demo name, 113 the hit check (base), 128 the
// action, 129 the healing, 130 the entrance sounds, 384 sub-actions that end
// with the action, 385 the rain laser's tracking, 512 counters (base).
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/bosses/cBsWork.h"

class QelWorkBase;

namespace BsWork07 {

// Every fixed table of the family stops on an index past its end with the
// standard out-of-range error; callers only pass indices within them.
[[noreturn]] void throwSubscriptError();
template <class T, std::size_t N>
const T& tableAt(const std::array<T, N>& table, std::size_t index) {
  if (index >= N) throwSubscriptError();
  return table[index];
}

}  // namespace BsWork07

class cBsWork07 : public cBsWork {
  QEL_DECLARE_DTI(cBsWork07)
 public:
  using SPtr = QelTSharedPointer<cBsWork07>;
  // The definition words of the forms by form index: the low 16 bits of
  // their set kinds.
  static constexpr uint32_t kFirstFormDef = 0x500, kSecondFormDef = 0x501;
  static constexpr uint32_t kFirstFormKind = 0x20500, kSecondFormKind = 0x20501;
  enum FormIndex : int32_t { kFirstForm = 0, kSecondForm = 1 };

  struct QelCoArgscoMainChild : QelTask::QelCoArgs {};

  // b is the form index; only the two forms construct this base.
  cBsWork07(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cBsWork07() override;
  static cBsWork07* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The definition word of a form index; 2 or more is out of range.
  static uint32_t formWord(uint32_t formIndex);

  bool coMain(QEL_CO_PARAMS) override;
  // The body of each form's fight, run by coMain for the rest of its life.
  // The default yields every frame for ever.
  virtual bool coMainChild(QEL_CO_PARAMS);
};

// The creator of set kinds 0x20500 and 0x20501: the form index comes from
// the kind (0x501 in its low 16 bits gives the second form, anything else
// the first) and takes the place of the entry's first int, so the form gets
// (parameter byte, form index, second int, third int). The set tag goes to
// the work's context word, and the work stands at the entry's position.
QelWorkBase* createBsWork07FromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t b, int32_t c,
                                   int32_t d, uint32_t setTag);
