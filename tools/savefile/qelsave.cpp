// qelsave: writes and dumps save files.
//   qelsave write <file> [edits and options]   the default image, edited
//   qelsave dump <file>                        an account of a file
//   qelsave demo-save [folder]                 the demo's save for a player:
//     into the folder (the game's save folder by default), only where no
//     save is
// Edits: --setting OFFSET=V, --pad SLOT=CODE, --key SLOT=CODE,
// --assign A,B,C,D,E,F,G,H,I, --flag N (a system flag),
// --slot SLOT:BLOCK:OFFSET=V (block 0-3 is A-D), --demo (the demo's three
// used slots; before other edits).
// Options: --zero-checksums, --moved, --cut LENGTH, --flip OFFSET.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/app/QelSFrameWindow.h"
#include "game/flow/cDataManager.h"
#include "tools/savefile/QelDemoSave.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Returns 2 so that a caller can write `return usage()`: exit status 2 marks a bad command line, 1
// a failed read, write or demo install, and 0 success.
int usage() {
  std::fprintf(stderr,
               "usage: qelsave write <file> [--setting OFF=V] [--pad SLOT=CODE] [--key SLOT=CODE]\n"
               "                            [--assign A,B,...,I] [--flag N] [--slot SLOT:BLOCK:OFF=V]\n"
               "                            [--zero-checksums] [--moved] [--cut LENGTH] [--flip OFFSET]\n"
               "                            [--demo]\n"
               "       qelsave dump <file>\n"
               "       qelsave demo-save [folder]\n");
  return 2;
}

// Base 0 lets strtol read the prefix: "16", "0x10" and "020" all give 16. The whole text has to be
// consumed, so "12x" fails. The empty text needs its own test, since strtol would leave end on the
// terminator and it would pass as 0.
bool number(const std::string& text, long& out) {
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 0);
  return !text.empty() && end != nullptr && *end == '\0';
}

// "A=B" into two numbers.
bool pair(const std::string& text, long& a, long& b) {
  // Splits at the first '='. An empty side fails in number(), so "=3" and "3=" are both refused; a
  // may already be overwritten when b fails.
  const size_t eq = text.find('=');
  return eq != std::string::npos && number(text.substr(0, eq), a) && number(text.substr(eq + 1), b);
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before the argument count below because the folder may be left out, giving argc 2. With
  // more than one argument after the command the branch is skipped, and the call ends in usage().
  if (argc >= 2 && std::string(argv[1]) == "demo-save" && argc <= 3) {
    const std::string folder = argc == 3 ? argv[2] : qelWritableDataFolderOf(qelsave::kGameProgram);
    std::string message;
    const qelsave::DemoSaveResult result = qelsave::installDemoSave(folder, message);
    // Only kFailed goes to stderr and gives status 1; another result, whatever its message says,
    // counts as success.
    std::fprintf(result == qelsave::DemoSaveResult::kFailed ? stderr : stdout, "%s\n", message.c_str());
    return result == qelsave::DemoSaveResult::kFailed ? 1 : 0;
  }
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::string path = argv[2];
  if (command == "dump") {
    qelsave::Bytes file;
    if (!qelsave::readFile(path, file)) {
      std::fprintf(stderr, "qelsave: cannot read %s\n", path.c_str());
      return 1;
    }
    std::fputs(qelsave::dumpSaveFile(file).c_str(), stdout);
    return 0;
  }
  if (command != "write") return usage();

  cDataManager data;
  qelsave::buildDefaultImage(data);
  qelsave::FileOptions options;
  // Edits change data at once, in the order given, while options are only collected for the
  // encoder. The file is written after the loop, so a bad argument ends the run with nothing
  // written.
  for (int i = 3; i < argc; ++i) {
    const std::string opt = argv[i];
    const bool hasValue = i + 1 < argc;
    // The next argument is only looked at here. The three options without a value continue before
    // the increment below, so what follows them is still read as an option.
    const std::string value = hasValue ? argv[i + 1] : "";
    long a = 0, b = 0;
    if (opt == "--zero-checksums") {
      options.zeroChecksums = true;
      continue;
    }
    if (opt == "--moved") {
      options.layout.moved = true;
      continue;
    }
    if (opt == "--demo") {
      qelsave::buildDemoImage(data);
      continue;
    }
    if (!hasValue) return usage();
    ++i;
    // A malformed value makes its condition false and falls through the chain to usage(), just as
    // an unknown option does.
    if (opt == "--setting" && pair(value, a, b)) {
      qelsave::setSetting(data, static_cast<uint32_t>(a), static_cast<uint8_t>(b));
    } else if (opt == "--pad" && pair(value, a, b)) {
      qelsave::setPadCode(data, static_cast<int32_t>(a), static_cast<int32_t>(b));
    } else if (opt == "--key" && pair(value, a, b)) {
      qelsave::setKeyboardCode(data, static_cast<int32_t>(a), static_cast<int32_t>(b));
    } else if (opt == "--flag" && number(value, a)) {
      qelsave::setSystemFlag(data, static_cast<int32_t>(a), true);
    } else if (opt == "--cut" && number(value, a)) {
      options.cutTo = a;
    } else if (opt == "--flip" && number(value, a)) {
      options.flipAt = a;
    } else if (opt == "--assign") {
      uint8_t nine[9] = {};
      size_t start = 0;
      for (int k = 0; k < 9; ++k) {
        // At the last number no comma is found, and npos - start makes substr take the rest of the
        // text. Running out of commas before the ninth number is an error, so "1,2,3" is refused
        // at the third.
        const size_t comma = value.find(',', start);
        if (!number(value.substr(start, comma - start), a)) return usage();
        nine[k] = static_cast<uint8_t>(a);
        if (comma == std::string::npos && k < 8) return usage();
        start = comma + 1;
      }
      qelsave::setAssignment(data, nine);
    } else if (opt == "--slot") {
      long slot = 0, block = 0;
      // For "1:2:0x10=5" the colons are at 1 and 3, giving slot 1, block 2, offset 16 and value 5.
      // When the first colon is missing, the second search starts at npos and finds nothing
      // either. The edit is applied inside the condition itself, so a refusal by setSlotBytes
      // gives the same message as bad syntax.
      const size_t c1 = value.find(':'), c2 = value.find(':', c1 == std::string::npos ? c1 : c1 + 1);
      if (c1 == std::string::npos || c2 == std::string::npos || !number(value.substr(0, c1), slot) ||
          !number(value.substr(c1 + 1, c2 - c1 - 1), block) || !pair(value.substr(c2 + 1), a, b) ||
          !qelsave::setSlotBytes(data, static_cast<int32_t>(slot), static_cast<int32_t>(block),
                                 static_cast<uint32_t>(a), {static_cast<uint8_t>(b)})) {
        std::fprintf(stderr, "qelsave: bad slot edit %s\n", value.c_str());
        return 2;
      }
    } else {
      return usage();
    }
  }
  // The options take effect only here, so their place among the edits on the command line does not
  // matter.
  if (!qelsave::writeFile(path, qelsave::encodeSaveFile(data, options))) {
    std::fprintf(stderr, "qelsave: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
