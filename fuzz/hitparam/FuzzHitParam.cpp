// The hit-parameter tool's readers: the input as an editable table (JSON) and
// as a compiled image. Whatever reads must compile and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/hitparam/QelHitParamTable.h"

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
  return 0;
}
