#include "engine/core/task/QelTaskScript.h"

namespace QelResTaskScript {

// The order of release is part of the contract: the second handle, then the
// values, then the table.
QelTaskScript::~QelTaskScript() {
  mSecond.reset();
  mValues.clear();
  mTable.reset();
}

}  // namespace QelResTaskScript
