#pragma once
// One actor's hit parameters and their 24-byte record in the compiled
// hit-parameter tables: name offset (u32), hit points (s16), drop type (s16),
// eleven reaction bytes (player attack types 25 to 35), three element bytes
// (flame, thunder, ice; non-zero means immune) and two bytes of padding.
// The game reads the records and the table tool writes them, so the layout
// is a library of its own.
#include <cstdint>

struct HitParamData {
  int16_t mHp = 0;
  int16_t mDropType = 0;
  uint8_t mHitReactionReaction[11] = {};
  uint8_t mElementReaction[3] = {};
};

namespace HitParam {

constexpr uint32_t kRecordSize = 24;
// Bytes of a record that carry data; the rest is padding.
constexpr uint32_t kRecordDataSize = 22;
constexpr int kReactionCount = 11;
constexpr int kElementCount = 3;
// Longest actor id the editable form accepts.
constexpr int kMaxNameLength = 256;

// Property names of the editable form, in record order.
extern const char* const kReactionProperty[kReactionCount];
extern const char* const kElementProperty[kElementCount];

uint32_t recordNameOffset(const uint8_t* record);
HitParamData decodeRecord(const uint8_t* record);
// Fills all kRecordSize bytes, the padding with zeros.
void encodeRecord(const HitParamData& data, uint32_t nameOffset, uint8_t* record);

}  // namespace HitParam
