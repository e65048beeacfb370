/*
 * Builds either boss form from a set entry and gives both a common start to their life. The
 * creator picks a type entry by form index, and the same index travels on as constructor argument
 * b, from which the base looks up its definition word. Once running, coMain tests the kill flag
 * and then hands over to the virtual coMainChild, which both forms override with their own fight.
 */
#include "game/final_boss/cBsWork07.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cWorkDTI.h"
#include "game/final_boss/cFirstForm.h"
#include "game/final_boss/cSecondForm.h"

QEL_DEFINE_DTI_ABSTRACT(cBsWork07, cBsWork)

namespace BsWork07 {

void throwSubscriptError() { throw std::out_of_range("invalid array<T, N> subscript"); }

}  // namespace BsWork07

cBsWork07::cBsWork07(int32_t a, int32_t b, int32_t c, int32_t d) : cBsWork(a, b, c, d, 0) {
  // The cast turns a negative b into a huge index, so formWord throws for it just as it does for
  // 2.
  setWorkDef(formWord(static_cast<uint32_t>(b)));
  setLinkFlipScale(true);
  // Also installs the top-view ground state when the work is a top-view one.
  setTerrainMode(0);
}

cBsWork07::~cBsWork07() = default;

uint32_t cBsWork07::formWord(uint32_t formIndex) {
  static const std::array<uint32_t, 2> kWords = {kFirstFormDef, kSecondFormDef};
  return BsWork07::tableAt(kWords, formIndex);
}

bool cBsWork07::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A form whose fight was already won ended in its initialisation; it
  // starts no fight in the frame it has left.
  if (isKill()) QEL_CO_RETURN();
  QEL_CO_CALL_ARGS(coMainChild, new QelCoArgscoMainChild);
  QEL_CO_END();
}

bool cBsWork07::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

QelWorkBase* createBsWork07FromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t, int32_t c, int32_t d,
                                   uint32_t setTag) {
  // The order must follow FormIndex, since the form number indexes this array directly.
  static const std::array<const cWorkDTI*, 2> kForms = {cWorkDTI::from(BsWork07::cFirstForm::staticDTI()),
                                                         cWorkDTI::from(BsWork07::cSecondForm::staticDTI())};
  // Kind 0x20501 masks to 0x501 and gives form 1; 0x20500 masks to 0x500 and gives form 0.
  const int32_t form = (kind & 0xffffu) == cBsWork07::kSecondFormDef ? cBsWork07::kSecondForm : cBsWork07::kFirstForm;
  const cWorkDTI* type = kForms[static_cast<std::size_t>(form)];
  cWork* work = type != nullptr ? type->create(param, form, c, d) : nullptr;
  cActWork* actor = cActWork::dtiCast(work);
  // Without an actor the tag and position are skipped, and the caller gets whatever the creation
  // returned, which may be null.
  if (actor == nullptr) return work;
  actor->setContextWord(setTag);
  actor->setPosition(pos.x, pos.y, pos.z);
  return actor;
}
