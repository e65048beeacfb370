#pragma once
// A membership list of works in the order they were added. Membership does
// not keep a work alive: each member carries a handler that takes it out of
// the list when it leaves its tree, or when the work is destroyed without
// ever having left one (the handler goes with the work). The handler observes the group through a
// weak handle, so a group destroyed before its members leaves handlers that
// simply do nothing.
#include <list>

#include "engine/core/task/QelWorkBase.h"

class QelWorkGroup : public QelTSharedInstance<QelWorkGroup> {
 public:
  using List = std::list<QelWorkBase*>;

  class QelWorkGroupHandler : public QelWorkBase::QelHandler {
   public:
    QelWorkGroupHandler(QelWorkGroup* group, List::iterator entry) : mGroup(group), mEntry(entry) {}
    ~QelWorkGroupHandler() override { onWorkDetach(nullptr); }
    // Takes the work out of the group once; later calls do nothing.
    void onWorkDetach(QelWorkBase* work) override;
    QelWorkGroup* group() const { return mGroup.get(); }

   private:
    QelTWeakPointer<QelWorkGroup> mGroup;
    List::iterator mEntry;
  };

  QelWorkGroup() = default;
  QelWorkGroup(const QelWorkGroup&) = delete;
  QelWorkGroup& operator=(const QelWorkGroup&) = delete;
  ~QelWorkGroup() override = default;

  void add(QelWorkBase* work);
  const List& members() const { return mMembers; }
  size_t size() const { return mMembers.size(); }

 protected:
  // Takes one member out of the list; groups that walk their members step
  // their cursors past it first.
  virtual void eraseMember(List::iterator entry) { mMembers.erase(entry); }
  List mMembers;
};
