// Writes the demo data folder the game program can start from.
//   qeldemo <dir>   writes <dir>/DataHash
#include <cstdio>
#include <string>

#include "tools/demo/QelDemoWriter.h"

int main(int argc, char** argv) {
  // A folder name never starts with a dash here: "--help" or a mistyped
  // option is not taken for the folder to write.
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: qeldemo <dir>\n");
    return 2;
  }
  std::string error;
  if (!qeldemo::writeDemoData(argv[1], &error)) {
    std::fprintf(stderr, "qeldemo: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
