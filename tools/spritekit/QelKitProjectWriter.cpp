#include "tools/spritekit/QelKitProjectWriter.h"

namespace qelkitwriter {
namespace {

void putU16(Bytes& b, size_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void putText(Bytes& b, const std::string& s) {
  putU16(b, s.size());
  b.insert(b.end(), s.begin(), s.end());
}
void putTexts(Bytes& b, const std::vector<std::string>& texts) {
  putU16(b, texts.size());
  for (const std::string& s : texts) putText(b, s);
}

}  // namespace

Project projectOfImages(const std::vector<std::string>& images) {
  Project p;
  for (const std::string& image : images) p.cellMaps.push_back({image, image});
  return p;
}

Bytes writeProject(const Project& p) {
  Bytes b{'Q', 'S', 'K', 'P'};
  putU16(b, p.version);
  putU16(b, p.cellMaps.size());
  for (const CellMap& m : p.cellMaps) {
    putText(b, m.name);
    putText(b, m.image);
  }
  putU16(b, p.packs.size());
  for (const Pack& pack : p.packs) {
    putText(b, pack.name);
    putTexts(b, pack.parts);
    putTexts(b, pack.animations);
  }
  return b;
}

}  // namespace qelkitwriter
