#pragma once
// The sprite kit's project format (".ssbp" bytes inside effect data). It is
// our own and holds only what the engine's calls read: the cell maps with
// their image paths, and the animation packs with their part and animation
// names. Little-endian, read in order:
//   "QSKP", u16 version (1)
//   u16 cell-map count, per cell map: text name, text image path
//   u16 pack count, per pack: text name, u16 part count and the part names,
//                             u16 animation count and the animation names
// A text is a u16 byte length and its bytes, without a terminator. Nothing
// may follow the last pack.
#include <cstdint>
#include <string>
#include <vector>

namespace ss {

struct CellMap {
  std::string name;
  std::string imagePath;  // relative to the project's image folder unless it begins with "/"
};

struct Animation {
  std::string name;
};

struct AnimePack {
  std::string name;
  std::vector<std::string> parts;
  std::vector<Animation> animations;
};

struct ProjectData {
  std::vector<CellMap> cellMaps;
  std::vector<AnimePack> packs;
};

constexpr uint16_t kProjectVersion = 1;

// Reads a whole project; false with the reason in `error` when the bytes are
// not one this reader knows: another magic or version, a short read, a text
// holding a zero byte (names are hashed as zero-terminated texts), a cell map
// without an image, or bytes after the last pack.
bool readProject(const uint8_t* bytes, uint64_t size, ProjectData& project, std::string& error);

}  // namespace ss
