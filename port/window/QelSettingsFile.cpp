/*
 * Holds settings as text in a map sorted by key. Loading reads the whole file and parses it into
 * the map, and the integer accessors work on the map alone, so a change reaches the disk only with
 * the next save. Saving writes just the map's entries, so comment lines and skipped lines of a
 * loaded file do not survive it.
 */
#include "port/window/QelSettingsFile.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {
// A placement file is a few lines; anything far larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

namespace {
// $<variable> when it is an absolute path, else $HOME/<fallback>.
std::filesystem::path xdgBase(const char* variable, const char* fallback) {
  const char* xdg = std::getenv(variable);
  // A relative or empty value falls through to HOME; without HOME the result is relative to the
  // working directory.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr && home[0] != '\0' ? home : ".") / fallback;
}
}  // namespace

std::string QelSettingsFile::folderFor(const std::string& maker, const std::string& program) {
  return (xdgBase("XDG_CONFIG_HOME", ".config") / maker / program).string();
}

std::string QelSettingsFile::dataFolderFor(const std::string& maker, const std::string& program) {
  return (xdgBase("XDG_DATA_HOME", ".local/share") / maker / program).string();
}

QelSettingsFile::QelSettingsFile(std::string folder)
    : mFolder(std::move(folder)), mPath((std::filesystem::path(mFolder) / "settings.ini").string()) {}

bool QelSettingsFile::load() {
  // Cleared before any check, so a failed load leaves no values from earlier.
  mValues.clear();
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(mPath, ec);
  if (ec || size > kMaxFileBytes) return false;
  std::ifstream in(mPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  parse(text.str());
  return true;
}

void QelSettingsFile::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The first '=' splits the line, so "a = b=c" gives key "a" the value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = trim(line.substr(0, eq));
    if (key.empty() || key[0] == '#') continue;
    // A repeated key keeps its last value.
    mValues[key] = trim(line.substr(eq + 1));
  }
}

bool QelSettingsFile::save() const {
  std::error_code ec;
  std::filesystem::create_directories(mFolder, ec);
  if (ec) return false;
  std::ostringstream text;
  for (const auto& [key, value] : mValues) text << key << '=' << value << '\n';
  const std::string tmp = mPath + ".tmp";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text.str();
    out.flush();
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, mPath, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool QelSettingsFile::getInt(const std::string& key, int32_t& value) const {
  auto it = mValues.find(key);
  if (it == mValues.end()) return false;
  const std::string& s = it->second;
  // The registry held 32-bit words: accept signed and unsigned 32-bit text.
  int64_t v = 0;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be a number: "12px" and an empty value are refused.
  if (err != std::errc() || end != s.data() + s.size()) return false;
  if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX)) return false;
  // Unsigned text wraps to the same 32 bits: "4294967295" gives -1, as "-1" does.
  value = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

void QelSettingsFile::setInt(const std::string& key, int32_t value) { mValues[key] = std::to_string(value); }
