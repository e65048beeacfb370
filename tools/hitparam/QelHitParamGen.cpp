// Compiles the editable hit-parameter tables for the build and writes the
// editable form back from a compiled image.
//
//   qel-hitparam source INPUT.json OUTPUT.cpp SYMBOL   C++ source of the image
//   qel-hitparam image INPUT.json OUTPUT.bin           the image bytes
//   qel-hitparam json INPUT.bin OUTPUT.json            the editable form
//
// A failure names the file, the record and the field, and writes nothing.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/hitparam/QelHitParamTable.h"
#include "tools/rectable/QelRecordTableWriter.h"

namespace {

bool readFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int fail(const std::string& message) {
  std::cerr << "qel-hitparam: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  std::string error;
  if (mode == "source" && argc == 5) {
    return qelHitParamBuildSource(argv[2], argv[3], argv[4], error) ? 0 : fail(error);
  }
  if ((mode == "image" || mode == "json") && argc == 4) {
    std::string in;
    if (!readFile(argv[2], in)) return fail(std::string(argv[2]) + ": cannot be read");
    QelHitParamTable table;
    std::string out;
    if (mode == "image") {
      if (!qelReadHitParamJson(in, argv[2], table, error)) return fail(error);
      const std::vector<uint8_t> image = qelHitParamImage(table, error);
      if (image.empty()) return fail(std::string(argv[2]) + ": " + error);
      out.assign(image.begin(), image.end());
    } else {
      if (!qelHitParamFromImage(reinterpret_cast<const uint8_t*>(in.data()), in.size(), table, error))
        return fail(std::string(argv[2]) + ": " + error);
      out = qelHitParamJson(table);
    }
    return qelReplaceFile(argv[3], out) ? 0 : fail(std::string(argv[3]) + ": cannot be written");
  }
  std::cerr << "usage: qel-hitparam source INPUT.json OUTPUT.cpp SYMBOL\n"
               "       qel-hitparam image INPUT.json OUTPUT.bin\n"
               "       qel-hitparam json INPUT.bin OUTPUT.json\n";
  return 2;
}
