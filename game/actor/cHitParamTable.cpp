#include "game/actor/cHitParamTable.h"

#include <cstddef>
#include <cstdio>
#include <set>

#include "engine/core/kvr/QelRecordTable.h"
#include "engine/core/text/QelHashName.h"

// Built from game/actor/data/*.json by the hit-parameter tool.
extern const uint8_t kHitParamDBImage[];
extern const size_t kHitParamDBImageSize;
extern const uint8_t kHitParamHardDBImage[];
extern const size_t kHitParamHardDBImageSize;

namespace HitParam {

namespace {
SummarySource sSummarySource = nullptr;
constexpr uint32_t kHardSummary = 2;
}  // namespace

const QelRecordTable& normalTable() {
  static const QelRecordTable table(kHitParamDBImage, kHitParamDBImageSize);
  return table;
}

const QelRecordTable& hardTable() {
  static const QelRecordTable table(kHitParamHardDBImage, kHitParamHardDBImageSize);
  return table;
}

const QelRecordTable& tableForSummary(uint32_t summaryWord) {
  return ((summaryWord >> 8) & 0xff) == kHardSummary ? hardTable() : normalTable();
}

void setSummarySource(SummarySource source) { sSummarySource = source; }

const QelRecordTable& currentTable() {
  uint32_t word = 0;
  if (sSummarySource == nullptr || !sSummarySource(word)) return normalTable();
  return tableForSummary(word);
}

const uint8_t* findInIndexTree(const QelRecordTable& table, uint32_t key) {
  return table.recordByLabelHash(key);
}

namespace {
// A record of the table, or null where the table's records are too short to
// hold a hit-parameter record's data (a table of another kind).
const uint8_t* hitRecord(const QelRecordTable& table, const uint8_t* record) {
  return table.recordSize() < kRecordDataSize ? nullptr : record;
}
}  // namespace

bool loadHitParam(const QelRecordTable& table, const char* actorId, HitParamData& out) {
  const uint8_t* record = hitRecord(table, findInIndexTree(table, hashName(actorId)));
  if (record == nullptr) return false;
  out = decodeRecord(record);
  return true;
}

void loadHitParam(const char* actorId, HitParamData& out) {
  const QelRecordTable& table = currentTable();
  if (loadHitParam(table, actorId, out)) return;
  // Every damaged actor has a record; one without gets the empty record 0,
  // as a work that names no parameters ("DUMMY") expects.
  static std::set<uint32_t> reported;
  const uint32_t key = hashName(actorId);
  if (reported.insert(key).second)
    std::fprintf(stderr, "hit parameters: no record for \"%s\"; using the empty record\n",
                 actorId != nullptr ? actorId : "");
  const uint8_t* empty = hitRecord(table, table.record(0));
  out = empty != nullptr ? decodeRecord(empty) : HitParamData{};
}

}  // namespace HitParam
