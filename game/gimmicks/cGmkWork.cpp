#include "game/gimmicks/cGmkWork.h"

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cGmkWork, cActWork)

namespace {
// The enemies' side of the attack and defence groups.
constexpr uint32_t kGimmickHitGroup = 1;
}  // namespace

cGmkWork::cGmkWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cActWork(a, b, c, d) {
  setContextWord(static_cast<uint32_t>(userWord));
  setType(kWorkKindGimmick);
  setHitGroup(kGimmickHitGroup);
  mHitFlags |= kHitEnable;
  if (cWorkGroup* gimmicks = getWorkGroup(cWorkGroup::kGimmicks)) gimmicks->add(this);
}

void cGmkWork::applyHitParam() { useNoHitControl(); }

bool cGmkWork::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  QEL_CO_END();
}

void cGmkWork::changeActionTo(Coroutine action, const char* name, QelCoArgs* args) { switchAction(action, name, args); }

// The group's walk for gimmicks lives with the class it tests for, so the
// group (a base every family uses) names no family.
void cWorkGroup::getGmkWorkList(std::vector<cGmkWork*>& out) {
  for (QelWorkBase* work : members())
    if (cGmkWork* gimmick = cGmkWork::dtiCast(work)) out.push_back(gimmick);
}

// Small members built once here rather than in every file that includes the
// class (the virtual ones come with each subclass's table of them).
void cGmkWork::startCarried() {}
