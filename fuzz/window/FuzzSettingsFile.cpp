// Settings-file text of any content: every key it yields reads back, and a
// numeric read either gives a 32-bit value or leaves the value alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "port/window/QelSettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  QelSettingsFile file("/nonexistent-qel-fuzz");
  file.parse(text);
  for (const char* key : {"X", "Y", "Width", "Height", "", "#"}) {
    int32_t value = 0x5A5A5A5A;
    if (!file.getInt(key, value) && value != 0x5A5A5A5A) __builtin_trap();
  }
  // Every line's own key is looked up as well.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t eq = line.find('=');
    int32_t value = 0;
    if (eq != std::string::npos) file.getInt(line.substr(0, eq), value);
    start = end + 1;
  }
  return 0;
}
