/*
 * Adding a work hands it a handler that stores its list position, so detaching erases exactly that
 * entry.
 */
#include "engine/core/task/QelWorkGroup.h"

void QelWorkGroup::add(QelWorkBase* work) {
  mMembers.push_back(work);
  work->addHandler(new QelWorkGroupHandler(this, std::prev(mMembers.end())));
}

void QelWorkGroup::QelWorkGroupHandler::onWorkDetach(QelWorkBase*) {
  QelWorkGroup* group = mGroup.get();
  if (!group) return;
  group->eraseMember(mEntry);
  mGroup.reset();
}
