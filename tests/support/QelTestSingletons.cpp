/*
 * Runs parts of the engine's start-up table for a test: the constructor walks the table forwards
 * and creates the named entries, destroy() walks it backwards and deletes them. The table alone
 * sets the order, so names given as {B, A} still start A first if A stands first there.
 */
#include "tests/support/QelTestSingletons.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/object/QelSingleton.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/sound/QelSSoundEng.h"

QelTestSingletons::QelTestSingletons(std::vector<std::string> names, bool sequencerThread)
    : mNames(std::move(names)) {
  QelSSoundEng::QelOptions& sound = QelSSoundEng::startOptions();
  // Set before the creation loop and put back to defaults after it, so these choices do not reach
  // a sound engine started later.
  sound = QelSSoundEng::QelOptions();
  sound.pullMode = true;
  sound.startSequencer = sequencerThread;
  size_t count = 0;
  const QelSingletonEntry* table = engineSingletonTable(count);
  for (const std::string& name : mNames) {
    const bool known = std::any_of(table, table + count, [&](const QelSingletonEntry& e) {
      return name == e.name && e.create != nullptr;
    });
    // Does not end the constructor: the known names are still created.
    if (!known) ADD_FAILURE() << "the start-up table has no singleton named " << name;
  }
  for (size_t i = 0; i < count; ++i) {
    const QelSingletonEntry& e = table[i];
    if (e.create == nullptr || std::find(mNames.begin(), mNames.end(), e.name) == mNames.end()) continue;
    if (e.instance() != nullptr) ADD_FAILURE() << e.name << " was live before the test created it";
    e.create();
  }
  sound = QelSSoundEng::QelOptions();
}

QelTestSingletons::~QelTestSingletons() { destroy(); }

void QelTestSingletons::destroy() {
  size_t count = 0;
  const QelSingletonEntry* table = engineSingletonTable(count);
  // Counts down without wrapping: a count of 3 visits 2, 1, 0, and a count of 0 visits nothing.
  for (size_t i = count; i-- > 0;) {
    const QelSingletonEntry& e = table[i];
    if (e.create == nullptr || std::find(mNames.begin(), mNames.end(), e.name) == mNames.end()) continue;
    delete e.instance();
  }
  // With no names left, the destructor's own call deletes nothing a second time.
  mNames.clear();
}
