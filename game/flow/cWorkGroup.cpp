/*
 * Lets game code walk a group's members while the callback removes some of them. A walk registers
 * a cursor with its group, and eraseMember moves any cursor off the leaving entry before the base
 * class drops it. The two range queries go through forEach and get that protection; the other list
 * queries iterate mMembers directly and only append to the output.
 */
#include "game/flow/cWorkGroup.h"

#include <algorithm>
#include <cmath>

#include "game/actor/cEmWork.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"

cWorkGroup::Cursor::Cursor(cWorkGroup& g) : group(g), it(g.mMembers.begin()) { g.mCursors.push_back(this); }

cWorkGroup::Cursor::~Cursor() {
  auto& list = group.mCursors;
  // Walks can nest, so a cursor finds its own pointer in the list.
  list.erase(std::find(list.begin(), list.end(), this));
}

void cWorkGroup::eraseMember(List::iterator entry) {
  for (Cursor* c : mCursors)
    if (c->it == entry) {
      // The step must come before the base class erases the entry, while the iterator is still
      // valid. The flag stops forEach from advancing again, which would skip a member.
      ++c->it;
      c->stepped = true;
    }
  QelWorkGroup::eraseMember(entry);
}

void cWorkGroup::collectBsWorks(std::vector<QelWorkBase*>& out) {
  for (QelWorkBase* work : mMembers)
    if (work->getType() == kWorkKindBoss) out.push_back(work);
}

void cWorkGroup::getEmWorkList(std::vector<cEmWork*>& out) {
  for (QelWorkBase* work : mMembers)
    if (cEmWork* enemy = cEmWork::dtiCast(work)) out.push_back(enemy);
}

void cWorkGroup::getEmWorkListInRange(float radius, const QelVec3& point, std::vector<cEmWork*>& out) {
  // The square of FLT_MAX is infinite, which every finite distance is below.
  const float limit = radius * radius;
  forEach([&](QelWorkBase* work) {
    cEmWork* enemy = cEmWork::dtiCast(work);
    if (enemy == nullptr) return;
    QelVec3 c;
    enemy->getCenterPos(c);
    const float dx = c.x - point.x, dy = c.y - point.y, dz = c.z - point.z;
    if (dx * dx + dy * dy + dz * dz < limit) out.push_back(enemy);
  });
}

void cWorkGroup::getActWorkListInRange(std::vector<cActWork*>& out, const QelVec3& point, float vertical,
                                       float horizontal) {
  forEach([&](QelWorkBase* work) {
    cActWork* actor = cActWork::dtiCast(work);
    if (actor == nullptr) return;
    QelVec3 c;
    actor->getCenterPos(c);
    // The test is a rectangle in x and y; z plays no part.
    if (std::fabs(c.x - point.x) < horizontal && std::fabs(c.y - point.y) < vertical) out.push_back(actor);
  });
}

void cWorkGroup::removeAll() {
  // Each member's handler takes it out of the list; one whose handler is
  // spent (it left once already) is taken out here.
  while (!mMembers.empty()) {
    QelWorkBase* work = mMembers.front();
    // An unchanged size means no handler took the member out, and without the erase below the loop
    // would never end.
    const size_t before = mMembers.size();
    for (const QelWorkBase::QelHandler::SPtr& h : work->handlers()) {
      auto* own = dynamic_cast<QelWorkGroupHandler*>(h.get());
      if (own && own->group() == this) own->onWorkDetach(work);
    }
    if (mMembers.size() == before) eraseMember(mMembers.begin());
  }
}

cWorkGroup* getWorkGroup(int32_t index) {
  cGameManager* game = getGameManager();
  return game ? game->getWorkGroup(index) : nullptr;
}
