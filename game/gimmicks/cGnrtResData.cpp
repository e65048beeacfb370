/*
 * Loads generator tables by name and hands out their rows by group. requestTableLoad marks an
 * entry as started and hangs a reader task in the current scene's tree; the reader fills the
 * entry's groups and kills itself. All functions share one registry keyed by the name's hash.
 * Callers request a table, wait for isTableLoaded, and then call appendTableRows.
 */
#include "game/gimmicks/cGnrtResData.h"

#include <cstdio>
#include <map>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelFile.h"

namespace GmkWorkGnrt {

namespace {

// Map nodes do not move when others are inserted, so entry pointers stay valid until
// clearTableRegistry.
std::map<uint32_t, cGnrtResData>& registry() {
  static std::map<uint32_t, cGnrtResData> tables;
  return tables;
}

// Looks up without inserting, unlike getTable, so asking whether a table is registered does not
// register it.
cGnrtResData* findTable(const char* name) {
  if (name == nullptr) return nullptr;
  auto it = registry().find(hashName(name));
  return it == registry().end() ? nullptr : &it->second;
}

}  // namespace

cGnrtResData::cGnrtResReader::cGnrtResReader(const char* name) : mName(name ? name : ""), mHasName(name != nullptr) {}

bool cGnrtResData::cGnrtResReader::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mHasName) readInto(mName);
  setKill(true);
  QEL_CO_END();
}

void cGnrtResData::cGnrtResReader::readInto(const std::string& name) {
  cGnrtResData* entry = getTable(name.c_str());
  if (entry == nullptr) return;
  QelTSharedPointer<QelFile> file(new QelFile(name, kQelPathShared, QelFile::kOpenRead));
  // The entry keeps its started mark, so a missing file still ends up as loaded and waiting
  // generators go on.
  if (file->stream() == nullptr) {
    std::fprintf(stderr, "Generator table %s is missing: its groups are empty\n", name.c_str());
    return;
  }
  // Bytes past the longest table the counts can describe are never read.
  const int64_t size = file->getSize();
  const uint64_t wanted = size <= 0 ? 0 : static_cast<uint64_t>(size) < kGnrtMaxBytes ? size : kGnrtMaxBytes;
  std::vector<uint8_t> bytes(wanted);
  const size_t got = wanted ? std::fread(bytes.data(), 1, wanted, file->stream()) : 0;
  file->close();
  std::string error;
  // Parses only the bytes fread delivered, which may be fewer than were asked for.
  if (!parseGnrtTable(bytes.data(), got, entry->mGroups, &error))
    std::fprintf(stderr, "Generator table %s is cut short (%s): the rows after it are dropped\n", name.c_str(),
                 error.c_str());
}

bool isTableRegistered(const char* name) { return findTable(name) != nullptr; }

void requestTableLoad(const char* name) {
  if (name == nullptr) return;
  // An entry that a query made before any request (its load never
  // started) would otherwise never load and hold its generators for good.
  if (cGnrtResData* found = findTable(name); found != nullptr && found->mLoadStarted) return;
  cGnrtResData& entry = registry()[hashName(name)];
  // Set before any reading, so a repeated request returns early and starts no second reader.
  entry.mLoadStarted = true;
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes ? scenes->current() : nullptr;
  QelSceneTaskRoot* layer = context ? context->layerTask(0) : nullptr;
  if (layer == nullptr) {
    // No tree would ever run the reader, and the generators would wait for
    // it for good: the file is read here instead.
    std::fprintf(stderr, "Generator table %s read at once: there is no scene context\n", name);
    // mReader stays empty on this path, so a new entry counts as loaded as soon as the call
    // returns.
    cGnrtResData::cGnrtResReader::readInto(name);
    return;
  }
  QelTSharedPointer<cGnrtResData::cGnrtResReader> reader(new cGnrtResData::cGnrtResReader(name));
  layer->addChild(reader.get());
  entry.mReader = reader.get();
}

// An empty mReader alone is not enough, since an entry nobody requested has none either;
// mLoadStarted tells the two apart.
bool isTableLoaded(const char* name) {
  cGnrtResData* entry = getTable(name);
  return entry != nullptr && entry->mLoadStarted && !entry->mReader;
}

cGnrtResData* getTable(const char* name) {
  if (name == nullptr) return nullptr;
  return &registry()[hashName(name)];
}

void appendTableRows(const char* name, int32_t group, std::vector<cGnrtRow>& out) {
  cGnrtResData* entry = getTable(name);
  // The range check must precede the cast below, which would turn group 256 into group 0.
  if (entry == nullptr || group < 0 || group > 255) return;
  const std::vector<cGnrtRow>& rows = entry->mGroups[static_cast<uint8_t>(group)];
  out.insert(out.end(), rows.begin(), rows.end());
}

void clearTableRegistry() { registry().clear(); }

}  // namespace GmkWorkGnrt
