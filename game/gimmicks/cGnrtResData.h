#pragma once
// The generator tables the enemy-rush generators read their waves from:
// one process-wide registry, keyed by the hashed file name, of loaded
// tables. Each entry is read once by a reader task on the first layer of
// the scene context and then shared by every generator naming the file; an
// entry stays for the rest of the run, and the game's start forgets them all.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/gimmicks/record/GnrtTable.h"

namespace GmkWorkGnrt {

class cGnrtResData {
 public:
  class cGnrtResReader;

  bool mLoadStarted = false;
  QelTWeakPointer<QelTask> mReader;
  cGnrtGroupMap mGroups;
};

// Reads one table file in its first run and ends. It holds the file name
// and finds its entry through the registry when it fills it.
class cGnrtResData::cGnrtResReader : public QelTask {
 public:
  // A null name reads nothing.
  explicit cGnrtResReader(const char* name);
  bool main(QEL_CO_PARAMS) override;

  // Reads the file (path mode 3, bytes as stored) into its registry entry;
  // a missing file or a short one is logged under its name.
  static void readInto(const std::string& name);

 private:
  std::string mName;
  bool mHasName = false;
};

// True when the registry holds an entry for the name (false for null).
bool isTableRegistered(const char* name);
// Registers the name and starts its reader under the scene context's layer
// 0; nothing when the name's load has started already. Without a scene context
// the file is read at once (logged), so the table still ends up loaded.
void requestTableLoad(const char* name);
// The entry is made when absent; true once its load has started and its
// reader no longer exists.
bool isTableLoaded(const char* name);
// The name's entry, made empty when absent; null for a null name.
cGnrtResData* getTable(const char* name);
// Appends a copy of every row of the group, in order (the group is made
// empty when absent). A null name, or a group id outside 0 to 255, adds
// nothing.
void appendTableRows(const char* name, int32_t group, std::vector<cGnrtRow>& out);
// Forgets every table, for tests that start over.
void clearTableRegistry();

}  // namespace GmkWorkGnrt
