#pragma once
// The link from an enemy shot to the work that fired it, its master. The
// link is weak: it adds no reference, so the master lives and dies on its
// own; once the master's last reference goes the link reads as empty. The
// master holds nothing for its shots but their entries in its weak list.
#include "engine/core/object/QelSharedInstance.h"

class cWork;

class cEshMasterLink {
 public:
  // Re-targets the link: it leaves the weak list it is in, then, for a
  // master that is not null, joins the tail of the master's list. A null
  // master leaves the link empty.
  void linkToMaster(cWork* master);
  // The master while it lives, else null.
  cWork* master() const { return mLink.get(); }
  QelTSharedPointer<cWork> lock() const { return mLink.lock(); }

 private:
  QelTWeakPointer<cWork> mLink;
};
