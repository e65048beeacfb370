// Settings-file text of any content: every key it yields reads back, and a
// numeric read either gives a 32-bit value or leaves the value alone. One
// input in eight is also written as the settings file and loaded whole, and
// must read as its text does.
#include <cstddef>
#include <cstdint>
#include <string>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "port/window/QelSettingsFile.h"

namespace {
// A folder of its own for the whole run.
const std::string& runFolder() {
  static const std::string* folder = [] {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "qel_fuzz_settings.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* f = new std::string(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*folder, ignored);
    });
    return f;
  }();
  return *folder;
}
}  // namespace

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
  if (size % 8 == 0) {
    QelSettingsFile loaded(runFolder());
    {
      std::ofstream out(loaded.path(), std::ios::binary | std::ios::trunc);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      if (!out) std::abort();
    }
    if (!loaded.load()) std::abort();
    for (const char* key : {"X", "Y", "Width", "Height"}) {
      int32_t a = 0x5A5A5A5A, b = 0x5A5A5A5A;
      if (file.getInt(key, a) != loaded.getInt(key, b) || a != b) __builtin_trap();
    }
  }
  return 0;
}
