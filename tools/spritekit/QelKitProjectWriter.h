#pragma once
// Writer of the sprite kit's project format (port/spritekit/QelKitProject.h)
// for test fixtures, fuzz seeds and effect data.
#include <cstdint>
#include <string>
#include <vector>

namespace qelkitwriter {

using Bytes = std::vector<uint8_t>;

struct CellMap {
  std::string name;
  std::string image;
};
struct Pack {
  std::string name;
  std::vector<std::string> parts;
  std::vector<std::string> animations;
};
struct Project {
  std::vector<CellMap> cellMaps;
  std::vector<Pack> packs;
  uint16_t version = 1;
};

// A project of one cell map per image, each named after its image.
Project projectOfImages(const std::vector<std::string>& images);
Bytes writeProject(const Project& project);

}  // namespace qelkitwriter
