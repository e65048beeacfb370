// qeldata: writes and reads data folders.
//   qeldata put  <data-root> <kind> <logical-name> <input-file> [mode]
//   qeldata get  <data-root> <kind> <logical-name> <output-file> [mode]
//   qeldata hash <data-root> <kind> <logical-name> [mode]
//   qeldata list <data-root>
// Kinds: osb scb ssbpi stb bfb bank text plain. The mode defaults to the kind's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/datafile/QelDataTool.h"

namespace {
int usage() {
  std::fprintf(stderr,
               "usage: qeldata put|get <data-root> <kind> <name> <file> [mode]\n"
               "       qeldata hash <data-root> <kind> <name> [mode]\n"
               "       qeldata list <data-root>\n"
               "kinds:");
  for (const auto& k : qeldatatool::kinds()) std::fprintf(stderr, " %s", k.name);
  std::fprintf(stderr, "\n");
  return 2;
}

bool parseMode(const char* text, int& mode) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 3) return false;
  mode = static_cast<int>(v);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string cmd = argv[1];
  const QelDataPathContext ctx = qeldatatool::folderContext(argv[2]);
  if (cmd == "list") {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(argv[2], ec))
      if (e.is_regular_file())
        std::printf("%s %llu\n", e.path().filename().c_str(), static_cast<unsigned long long>(e.file_size()));
    if (ec) {
      std::fprintf(stderr, "qeldata: cannot list %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  const bool io = cmd == "put" || cmd == "get";
  if ((!io && cmd != "hash") || argc < (io ? 6 : 5)) return usage();
  const qeldatatool::Kind* kind = qeldatatool::findKind(argv[3]);
  if (kind == nullptr) return usage();
  int mode = kind->mode;
  const int modeArg = io ? 6 : 5;
  if (argc > modeArg && !parseMode(argv[modeArg], mode)) return usage();
  const std::string name = argv[4];
  std::string error;
  if (cmd == "hash") {
    const std::string path = qelResolveDataPath(ctx, name, mode);
    if (path.empty()) {
      std::fprintf(stderr, "qeldata: name cannot be resolved: %s\n", name.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
  }
  qeldatatool::Bytes bytes;
  bool ok;
  if (cmd == "put") {
    ok = qeldatatool::readFile(argv[5], bytes, &error) &&
         qeldatatool::writeDataFile(ctx, name, mode, bytes, kind->flags, kind->key, &error);
  } else {
    ok = qeldatatool::readDataFile(ctx, name, mode, kind->flags, kind->key, bytes, &error) &&
         qeldatatool::writeFile(argv[5], bytes, &error);
  }
  if (!ok) {
    std::fprintf(stderr, "qeldata: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
