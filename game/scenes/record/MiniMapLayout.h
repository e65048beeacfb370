#pragma once
// The byte layout of a ".mapb" stage map, shared by the loader and the writer
// in tools/. All numbers are little-endian.
//
//   offset 0   u32 magic "MAPB" (0x4250414D)
//   offset 4   u32 file size in bytes: the whole file, nothing may follow
//   offset 8   u32 grid width in screens (1 to 64)
//   offset 12  u32 grid height in screens (1 to 64)
//   offset 16  u32 map word
//   offset 20  u32 icon count (0 to kMaxIcons)
//   offset 24  width x height cell records of 8 bytes, left to right, top
//              row first: u32 cell word (four side types in the four low
//              nibbles, reveal group in the third byte, mark in the top
//              byte), u32 cell value
//   then       icon records of 20 bytes: i16 x, i16 y, u32 kind, u32 value,
//              u32 index, u32 word
//
// The size word must equal 24 + 8 x cells + 20 x icons and the buffer's size.
#include <cstdint>

namespace MiniMapLayout {

inline constexpr uint32_t kMagic = 0x4250414Du;
inline constexpr uint32_t kHeadSize = 24;
inline constexpr uint32_t kCellSize = 8;
inline constexpr uint32_t kIconSize = 20;
// The room grid is 64 by 64 screens; a mini-map is never larger.
inline constexpr uint32_t kMaxSide = 64;
inline constexpr uint32_t kMaxIcons = 4096;

enum HeadOffset : uint32_t {
  kOffMagic = 0,
  kOffSize = 4,
  kOffWidth = 8,
  kOffHeight = 12,
  kOffWord = 16,
  kOffIconCount = 20,
};

constexpr uint64_t fileSize(uint32_t width, uint32_t height, uint32_t icons) {
  return kHeadSize + uint64_t{kCellSize} * width * height + uint64_t{kIconSize} * icons;
}

}  // namespace MiniMapLayout
