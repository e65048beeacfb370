// The hit-parameter tool's readers: the input as an editable table (JSON) and
// as a compiled image. Whatever reads must compile and read back unchanged.
// The same bytes as a table the game looks an actor's parameters up in: every
// lookup stays inside the image, and a record found by its label is one of
// the table's, at the index the table gives it back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/kvr/QelRecordTable.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParamTable.h"
#include "tools/hitparam/QelHitParamTable.h"

namespace {

uint32_t wordAt(const uint8_t* data, size_t size, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && at + i < size; ++i) v |= uint32_t(data[at + i]) << (8 * i);
  return v;
}

void lookUp(const QelRecordTable& table, const uint8_t* record) {
  // Records of no bytes all lie at one address: none has an index.
  if (record == nullptr || table.recordSize() == 0) return;
  const int64_t index = table.indexOf(record);
  if (index < 0 || table.record(static_cast<uint32_t>(index)) != record) std::abort();
}

// Lookups on the image as the game makes them: keys from the header's words
// and the label nodes' hashes, labels from the string area.
void gameLookups(const uint8_t* data, size_t size) {
  const QelRecordTable table(data, size);
  for (size_t at = 0; at < 64 && at < size; at += 4) {
    const uint32_t key = wordAt(data, size, at);
    lookUp(table, HitParam::findInIndexTree(table, key));
    lookUp(table, table.recordByLabelHash(key));
    if (table.findNode(key) != nullptr && !table.valid()) std::abort();
  }
  HitParamData d;
  for (uint32_t offset = 0; offset < 256;) {
    const char* label = table.string(offset);
    if (label == nullptr) break;
    lookUp(table, table.recordByLabel(label));
    HitParam::loadHitParam(table, label, d);
    HitParam::loadHitParam(HitParam::normalTable(), label, d);
    offset += static_cast<uint32_t>(std::char_traits<char>::length(label)) + 1;
  }
  (void)table.indexOf(data);
  (void)table.indexOf(data + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  QelHitParamTable table;
  if (qelReadHitParamJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", table, error)) {
    const std::vector<uint8_t> image = qelHitParamImage(table, error);
    QelHitParamTable back;
    if (image.empty() || !qelHitParamFromImage(image.data(), image.size(), back, error)) std::abort();
    if (back.rows.size() != table.rows.size()) std::abort();
    // The image numbers the rows by record; everything else comes back.
    for (size_t i = 0; i < back.rows.size(); ++i) back.rows[i].objectId = table.rows[i].objectId;
    if (qelHitParamJson(back) != qelHitParamJson(table)) std::abort();
  }
  QelHitParamTable fromImage;
  if (qelHitParamFromImage(data, size, fromImage, error)) qelHitParamImage(fromImage, error);
  // Exactly the input, so a read past its end is caught.
  const std::vector<uint8_t> image(data, data + size);
  gameLookups(image.data(), image.size());
  return 0;
}
