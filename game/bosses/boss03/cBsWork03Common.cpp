/*
 * Holds the third boss's constant tables and the lookups that turn a side, volley, arm look,
 * variant or heading into an offset, track or package row. The functions keep no state beyond a
 * few statics: a track hash table filled on first use, the arm angles and a mark that a bad
 * variant was reported. Most out-of-range indices fall back to a valid entry instead of failing,
 * so callers get no error back.
 */
#include "game/bosses/boss03/cBsWork03Common.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"

namespace {

const cBsWork03Common::PackageRow kRows[cBsWork03Common::kVariantCount] = {
    {"Bs03_01.osb", "Bs03_01.osp", "Set96_01.osb"},
    {"Bs03_02.osb", "Bs03_02.osp", "Set96_02.osb"},
};

// Rows must stay in the order of TrackRow, which indexes them; the second column is the detached
// look. Where a row has no armless drawing of its own, both columns carry the same name.
const char* const kTracks[cBsWork03Common::kTrackRowCount][2] = {
    {"eyelight", "eyelight"},
    {"appear", "appear"},
    {"stay_armed", "stay_armless"},
    {"punch_standby", "punch_standby"},
    {"punch_armlaunch", "punch_armlaunch"},
    {"punch_armdocking", "punch_armdocking"},
    {"missile_standby", "missile_standby"},
    {"missile_fire1", "missile_fire1"},
    {"missile_fire2", "missile_fire2"},
    {"missile_fire3", "missile_fire3"},
    {"missile_fire4", "missile_fire4"},
    {"missile_fire5", "missile_fire5"},
    {"missile_back", "missile_back"},
    {"damage", "damage_armless"},
    {"damage_back", "damage_back_armless"},
    {"fall", "fall_armless"},
    {"down", "down_armless"},
    {"down_loop", "down_loop_armless"},
    {"reboot", "reboot_armless"},
    {"getup", "getup_armless"},
    {"dead", "dead_armless"},
    {"dead_down", "dead_down_armless"},
};

const HitAttackData kAttacks[cBsWork03Common::kAttackCount] = {
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 2.0f, 1, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 1, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 1, 0, 0},
};
const uint32_t kRectKinds[cBsWork03Common::kRectKindCount] = {0, 0, 0, 0, 0};

// One entry per 36-degree sector. Headings mirrored left to right share a track: sectors 0 and 5
// both give shell 3, sectors 1 and 4 shell 4.
const char* const kShellTracks[10] = {"missile_shell_3", "missile_shell_4", "missile_shell_5", "missile_shell_5",
                                      "missile_shell_4", "missile_shell_3", "missile_shell_2", "missile_shell_1",
                                      "missile_shell_1", "missile_shell_2"};

constexpr float kPi = 3.1415927f;

}  // namespace

int32_t cBsWork03Common::clampVariant(int32_t variant) {
  if (variant >= 0 && variant < kVariantCount) return variant;
  // One mark serves all callers, so only the first bad index is printed; later ones quietly read
  // row 0.
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "third boss: variant %d has no package row; row 0 is used\n", variant);
  }
  return 0;
}

const cBsWork03Common::PackageRow& cBsWork03Common::getPackageRow(int32_t variant) {
  return kRows[clampVariant(variant)];
}

const char* cBsWork03Common::getTrackName(int32_t row, int32_t armLook) {
  if (row < 0 || row >= kTrackRowCount) row = kTrackStay;
  return kTracks[row][armLook == 1 ? 1 : 0];
}

uint32_t cBsWork03Common::getTrackHash(int32_t row, int32_t armLook) {
  // Hashed once per entry: the body asks every frame.
  static uint32_t hashes[kTrackRowCount][2] = {};
  static bool filled = false;
  if (!filled) {
    for (int32_t r = 0; r < kTrackRowCount; ++r)
      for (int32_t c = 0; c < 2; ++c) hashes[r][c] = hashName(kTracks[r][c]);
    filled = true;
  }
  if (row < 0 || row >= kTrackRowCount) row = kTrackStay;
  return hashes[row][armLook == 1 ? 1 : 0];
}

const HitAttackData* cBsWork03Common::getAttackList() { return kAttacks; }
const uint32_t* cBsWork03Common::getRectKindList() { return kRectKinds; }

QelVec3 cBsWork03Common::getArmOffset(int32_t side) { return QelVec3(side == 0 ? -84.0f : 84.0f, 18.0f, 0.0f); }

float cBsWork03Common::getArmAngle(int32_t side) {
  // About -108 degrees for side 0 and -72 for the other: three units down for each unit outward.
  static const float angles[2] = {std::atan2(-3.0f, -1.0f), std::atan2(-3.0f, 1.0f)};
  return angles[side == 0 ? 0 : 1];
}

QelVec3 cBsWork03Common::getMissileMuzzleOffset(int32_t side, uint8_t volley) {
  static const float offsets[5][2] = {{52.0f, 38.0f}, {52.0f, 44.0f}, {48.0f, 38.0f}, {46.0f, 44.0f}, {40.0f, 38.0f}};
  // Keeps the index inside the five rows: volley 7 reads row 4, giving (40, 38) on the right side.
  const int32_t v = volley < 5 ? volley : 4;
  return QelVec3(side == 0 ? -offsets[v][0] : offsets[v][0], offsets[v][1], 0.0f);
}

QelVec3 cBsWork03Common::getVulcanMuzzleOffset(int32_t facing, bool sign, float r) {
  // Both signs start at height 8 and part as r grows: at r = 0.5 the height is 4 with sign set and
  // 12 without. r is not clamped here.
  return QelVec3(facing == 0 ? 56.0f : -56.0f, sign ? 8.0f - 8.0f * r : 8.0f + 8.0f * r, 0.0f);
}

const char* cBsWork03Common::getMissileTrackNameForAngle(float angle) {
  // Must come before the cast below, because converting a NaN or infinity to an integer is
  // undefined.
  if (!std::isfinite(angle)) return kShellTracks[0];
  // In degrees the sectors are whole numbers: 36 wide, starting 18 before
  // each centre. The remainder is taken at once, so no angle loops.
  const float degrees = wrap360(angle * (180.0f / kPi) + 18.0f);
  // A heading of 350 degrees becomes 368, wraps to 8 and lands in sector 0. Straight up, 90, gives
  // 108, right on the edge of sectors 2 and 3; both hold shell 5, so rounding cannot change the
  // track.
  const int32_t sector = static_cast<int32_t>(std::floor(degrees / 36.0f));
  // The remainder turns a sector of 10, possible if rounding yields a full 360, back into 0.
  return kShellTracks[static_cast<uint8_t>(sector) % 10];
}

uint32_t cBsWork03Common::getMissileTrackForAngle(float angle) {
  return hashName(getMissileTrackNameForAngle(angle));
}

int32_t cBsWork03Common::getOtherSide(int32_t side) { return side == 0 || side == 1 ? 1 - side : side; }
