/*
 * Translates hit parameters between the struct and their table records byte by byte, lowest byte
 * first, so the result depends on neither the machine's byte order nor its struct padding. The
 * name offset stays outside the struct and travels separately. Decoder and encoder use the same
 * fixed offsets and must change together.
 */
#include "game/actor/record/HitParamData.h"

namespace HitParam {

// The order follows the record: entry 0 belongs to byte 8 and entry 10 to byte 18.
const char* const kReactionProperty[kReactionCount] = {
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_MAIN_G_VOLLAN]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_MAIN_STINGER]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_MAIN_SPLASHER]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_MAIN_PERSISTER]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_MAIN_ABSORBER]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_MAIN_WHIP]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_MAIN_EX_CHARGE]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_MAIN_WIDE]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_COUNTER_R_STRIKER]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_COUNTER_S_ATTACKER]",
    "mHitReactionReaction[Hit::eReactionAttackType_PL_DORRAN_T_COUNTER_B_REFLECTOR]",
};
const char* const kElementProperty[kElementCount] = {
    "mElementReaction[Hit::ELEMENT_ABNORMAL_FLAME]",
    "mElementReaction[Hit::ELEMENT_ABNORMAL_THUNDER]",
    "mElementReaction[Hit::ELEMENT_ABNORMAL_ICE]",
};

uint32_t recordNameOffset(const uint8_t* record) {
  // Widening each byte first keeps the shift by 24 out of signed arithmetic.
  return uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 | uint32_t(record[3]) << 24;
}

HitParamData decodeRecord(const uint8_t* record) {
  HitParamData d;
  // Bytes 2C 01 give 300; FF FF give 65535, which the cast turns into -1.
  d.mHp = static_cast<int16_t>(record[4] | record[5] << 8);
  d.mDropType = static_cast<int16_t>(record[6] | record[7] << 8);
  for (int i = 0; i < kReactionCount; ++i) d.mHitReactionReaction[i] = record[8 + i];
  for (int i = 0; i < kElementCount; ++i) d.mElementReaction[i] = record[19 + i];
  return d;
}

void encodeRecord(const HitParamData& d, uint32_t nameOffset, uint8_t* record) {
  for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(nameOffset >> (8 * i));
  // Going through unsigned keeps the bit pattern: -2 becomes 0xFFFE and is stored as FE FF.
  const uint16_t hp = static_cast<uint16_t>(d.mHp), drop = static_cast<uint16_t>(d.mDropType);
  record[4] = static_cast<uint8_t>(hp);
  record[5] = static_cast<uint8_t>(hp >> 8);
  record[6] = static_cast<uint8_t>(drop);
  record[7] = static_cast<uint8_t>(drop >> 8);
  for (int i = 0; i < kReactionCount; ++i) record[8 + i] = d.mHitReactionReaction[i];
  for (int i = 0; i < kElementCount; ++i) record[19 + i] = d.mElementReaction[i];
  // Fixed padding makes equal input give identical records.
  record[22] = record[23] = 0;
}

}  // namespace HitParam
