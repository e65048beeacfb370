#pragma once
// Builds ".mapb" stage maps: the mini-map grid of a map with its cell words,
// cell values and icons, in the layout of game/scenes/record/MiniMapLayout.h
// (magic "MAPB", file size, width, height, map word, icon count, 8-byte
// cells top row first, 20-byte icons), stored plain under the hashed name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"

namespace qelmapb {

using Bytes = std::vector<uint8_t>;

struct Icon {
  int16_t x = 0, y = 0;
  uint32_t kind = 0, value = 0, index = 0, word = 0;
};

struct Map {
  uint32_t width = 1, height = 1;
  uint32_t word = 0;
  // width x height each, left to right, top row first; missing cells are 0.
  std::vector<uint32_t> cellWords;
  std::vector<uint32_t> cellValues;
  std::vector<Icon> icons;
};

// A cell word from its parts: side types (low nibbles: left, right, up,
// down in that order of nibbles), reveal group and mark.
uint32_t cellWord(uint8_t side0, uint8_t side1, uint8_t side2, uint8_t side3, uint8_t group, uint8_t mark);

Bytes write(const Map& map);
bool writeMap(const QelDataPathContext& ctx, const std::string& name, const Map& map, std::string* error);

}  // namespace qelmapb
