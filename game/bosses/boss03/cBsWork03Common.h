#pragma once
// What every work of the third boss shares: the boss, its arms, shells,
// barrier and floor blocks, and the third boss's gimmick parts in the first
// gimmick set. The mount points of the arms and muzzles, the launch angle of
// an arm, the missile shell's track by its heading, the body's track table
// by arm look, the body's hit lists and the package row of a variant.
#include <cstdint>

#include "engine/core/math/QelVec3.h"

struct HitAttackData;

class cBsWork03Common {
 public:
  virtual ~cBsWork03Common() = default;

  // The variant rows: sprite package, palette and floor-block package.
  struct PackageRow {
    const char* sprite;
    const char* palette;
    const char* floorBlocks;
  };
  static constexpr int32_t kVariantCount = 2;
  // The row of a variant index; an index outside 0 and 1 reads row 0 and
  // is reported once.
  static const PackageRow& getPackageRow(int32_t variant);
  // The variant index the row was read with: 0 for anything out of range.
  static int32_t clampVariant(int32_t variant);

  // The body's track rows; each row has an entry per arm look (0 arms
  // attached, 1 detached).
  enum TrackRow : int32_t {
    kTrackEyeLight,
    kTrackAppear,
    kTrackStay,
    kTrackPunchStandby,
    kTrackArmLaunch,
    kTrackArmDocking,
    kTrackMissileStandby,
    kTrackMissileFire1,
    kTrackMissileFire2,
    kTrackMissileFire3,
    kTrackMissileFire4,
    kTrackMissileFire5,
    kTrackMissileBack,
    kTrackDamage,
    kTrackDamageBack,
    kTrackFall,
    kTrackDown,
    kTrackDownLoop,
    kTrackReboot,
    kTrackGetUp,
    kTrackDead,
    kTrackDeadDown,
    kTrackRowCount
  };
  // The track of the row in the column; a look outside 0 and 1 reads column
  // 0, a row outside the table the stay track.
  static const char* getTrackName(int32_t row, int32_t armLook);
  static uint32_t getTrackHash(int32_t row, int32_t armLook);

  // The body's hit lists, which the arm and the missile take over too:
  // five attack records and a rectangle-kind list of five.
  static constexpr uint32_t kAttackCount = 5, kRectKindCount = 5;
  static const HitAttackData* getAttackList();
  static const uint32_t* getRectKindList();

  // (84, 18, 0) from the boss; x negated for side 0 (the left arm).
  static QelVec3 getArmOffset(int32_t side);
  // The launch direction of an arm in radians: down and outward.
  static float getArmAngle(int32_t side);
  // The missile muzzle of a volley (0 to 4; a later volley reads the last);
  // x negated for side 0.
  static QelVec3 getMissileMuzzleOffset(int32_t side, uint8_t volley);
  // The vulcan muzzle of an arm facing right (0) or left (1) at fraction r.
  static QelVec3 getVulcanMuzzleOffset(int32_t facing, bool sign, float r);
  // The missile shell's track by its heading in radians, in 36-degree
  // sectors centred on 0, 36, 72 ... degrees; a non-finite angle reads the
  // level track "missile_shell_3".
  static uint32_t getMissileTrackForAngle(float angle);
  static const char* getMissileTrackNameForAngle(float angle);
  // 1 - side for 0 and 1; anything else (255: none) stays as it is.
  static int32_t getOtherSide(int32_t side);
};
