/*
 * Gives the sub-screen hosts what they share: a cast that goes by class name, a main task that
 * starts the opening action and then idles, and a cursor key test that plays its own sound.
 */
#include "game/pause_screen/cHudWorkPoseMenuBase.h"

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

QEL_DEFINE_DTI(cHudWorkPoseMenuBase, cHudWork)

cHudWorkPoseMenuBase::~cHudWorkPoseMenuBase() = default;

cHudWorkPoseMenuBase* cHudWorkPoseMenuBase::dtiCast(QelObjectBase* object) {
  if (!object) return nullptr;
  // By name, as the records of a class registered twice would differ.
  constexpr uint32_t kName = hashName("cHudWorkPoseMenuBase");
  for (const QelDTI* t = object->getDTI(); t; t = t->getParent())
    if (t->getNameHash() == kName) return static_cast<cHudWorkPoseMenuBase*>(object);
  return nullptr;
}

bool cHudWorkPoseMenuBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A pointer to a virtual member calls the override, so a derived host's coActionIn runs although
  // the base is named here.
  changeAction(&cHudWorkPoseMenuBase::coActionIn, hashName("coActionIn"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkPoseMenuBase::coActionIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cHudWorkPoseMenuBase::keyRepeat(int32_t key) {
  if (!isKeyRepeat(key)) return false;
  playSubSound(*this, kSubSoundCursor);
  return true;
}
