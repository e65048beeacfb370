/*
 * Turns a logical file name and a path mode into a real path, using one process-wide set of folder
 * names and roots. The setters fill that state without a lock, so they must finish before other
 * threads resolve names. Data modes hash the name, with any platform or patch prefix, into a flat
 * file name; the other modes join it to a folder or take it as it is. An empty result means the
 * name has no path.
 */
#include "engine/platform/storage/QelDataFolder.h"

#include <sys/stat.h>

#include "engine/platform/storage/QelMD5.h"

namespace {
struct FolderState {
  std::string dataName = "Data";
  std::string suffix = "Hash";
  QelDataPathContext ctx;
};
// Built on the first call, so it also works during static initialisation elsewhere.
FolderState& state() {
  static FolderState s;
  return s;
}

bool allDigits(const std::string& s) {
  // Rejecting the empty text makes "Addon::x" fail, as its number part is empty.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

namespace QelDataFolder {
void setStartNames(const char* dataName, const char* platformName, const char* suffix) {
  state().dataName = dataName ? dataName : "";
  state().ctx.platformName = platformName ? platformName : "";
  state().suffix = suffix ? suffix : "";
}
const std::string& dataName() { return state().dataName; }
const std::string& folderSuffix() { return state().suffix; }
void setProgramFolder(const std::string& systemPath) {
  state().ctx.programFolder = setFolderFromSystemPath(systemPath);
}
void setDataRoot(const std::string& storedRoot) { state().ctx.dataRoot = storedRoot; }
void setPatchSwitch(bool on) { state().ctx.patchSwitch = on; }
void setWritableFolder(const std::string& systemPath) { state().ctx.writableFolder = systemPath; }
const QelDataPathContext& context() { return state().ctx; }
}  // namespace QelDataFolder

std::string chooseDataRoot(const std::string& currentFolder, const std::string& programFolder) {
  const std::string folder = "/" + QelDataFolder::dataName() + QelDataFolder::folderSuffix();
  struct stat st;
  // Any entry of that name counts, folder or not. When it is absent, the program folder is taken
  // without a test.
  const bool inCurrent = ::stat((currentFolder + folder).c_str(), &st) == 0;
  return setFolderFromSystemPath(inCurrent ? currentFolder : programFolder) + folder;
}

std::string setFolderFromSystemPath(const std::string& systemPath) { return systemPath; }
std::string qelSystemPathFromStoredRoot(const std::string& storedPath) { return storedPath; }

void makeHashedFileName(QelString& text, QelString& out) {
  const std::string bytes = text.toStdString();
  uint8_t digest[16];
  QelMD5::digest(bytes.data(), bytes.size(), digest);
  out = QelString(QelMD5::toHex(digest));
}

std::string makeHashedFileName(const std::string& text) {
  QelString in(text), out;
  makeHashedFileName(in, out);
  return out.toStdString();
}

std::string qelResolveDataPath(const QelDataPathContext& ctx, const std::string& name, int mode) {
  std::string path;
  switch (mode) {
    case kQelPathAbsolute:
      path = name;
      break;
    case kQelPathProgram:
      path = ctx.programFolder + "/" + name;
      break;
    case kQelPathWritable:
      // Without this test an unset folder would give "/" + name, a path at the file system's root.
      if (ctx.writableFolder.empty()) return {};
      path = ctx.writableFolder + "/" + name;
      break;
    case kQelPathPlatform:
    case kQelPathShared: {
      // The slash is added even to an empty platform name, so the hashed text then starts with
      // "/".
      const std::string platform = mode == kQelPathPlatform ? ctx.platformName + "/" : std::string();
      path = ctx.dataRoot;
      if (name.rfind("Addon:", 0) == 0) {
        // "Addon:" n ":" name. The number becomes a folder name, so only digits
        // are taken; anything else could climb out of the add-on folders.
        const size_t a = name.find(':');
        // In "Addon:12:a.osb" the colons are at 5 and 8, so the number is the two characters from
        // 6, "12", and the file is "a.osb".
        const size_t b = name.find(':', a + 1);
        if (b == std::string::npos) return {};
        const std::string number = name.substr(a + 1, b - a - 1);
        // A third colon ends the file part: "Addon:12:x:y" takes "x".
        const size_t c = name.find(':', b + 1);
        const std::string file = name.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
        if (!allDigits(number)) return {};
        // The add-on folders lie beside the data root, hence the step up. The file part is hashed,
        // so slashes or dots in it cannot change the folder.
        path.append("/../DataAddonHash/").append(number).append("/").append(makeHashedFileName(platform + file));
      } else if (name.rfind("Patch:", 0) == 0) {
        std::string text = ctx.patchSwitch ? "Patch/" : "";
        // Skips the 6 characters of "Patch:". On platform "Win", "Patch:a.osb" hashes
        // "Patch/Win/a.osb" with the switch on and "Win/a.osb" with it off, the same file as plain
        // "a.osb".
        text.append(platform).append(name, 6, std::string::npos);
        path.append("/").append(makeHashedFileName(text));
      } else {
        path.append("/").append(makeHashedFileName(platform + name));
      }
      break;
    }
    default:
      return {};
  }
  return qelSystemPathFromStoredRoot(path);
}

std::string qelResolveDataPath(const std::string& name, int mode) {
  return qelResolveDataPath(QelDataFolder::context(), name, mode);
}

std::string extractFileName(const std::string& path) {
  const size_t p = path.find_last_of("/:");
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string extractFileExtension(const std::string& path) {
  const size_t p = path.find_last_of('.');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string extractFolderPath(const std::string& path) {
  const size_t p = path.find_last_of("/:");
  // Keeping the separator means this text followed by extractFileName's gives back the whole path.
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}
