#pragma once
// The map-cell hit gimmicks of the areas: the area-B field whose tiles
// change where the player walks, the dimension walls that open strip by
// strip, the ice floor, and the sand and snow cells of the sand and snow
// area, which hand their hits to gimmick 08. Area event scripts make them
// through their create routines (scene layer 2).
#include <cstdint>

#include "game/gimmicks/cGmkHitCell.h"

// The patterns' sound.
inline constexpr uint32_t kGmkHitCellSound = 0xABEB92F;

class cGmkHitCellAreaBField : public cGmkHitCell {
  QEL_DECLARE_DTI(cGmkHitCellAreaBField)
 public:
  static constexpr int32_t kPaintedFull = 282;
  static constexpr int32_t kFieldFlag = 786;
  cGmkHitCellAreaBField();
  static cGmkHitCellAreaBField* create();

  void scanAll() override;
  void updateScan() override;
  bool isCandidate(int32_t column, int32_t row) override;
  void buildPatterns() override;
  bool acceptsAttack(cHitWork* attacker, const HitAttackData* rect) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  // Paints the cell under the player; true when it did.
  bool paintUnderPlayer();

  int32_t mPainted = 0;
};

class cGmkHitCellDimension : public cGmkHitCell {
  QEL_DECLARE_DTI(cGmkHitCellDimension)
 public:
  static constexpr int32_t kOpenedFlag = 692;
  cGmkHitCellDimension();
  static cGmkHitCellDimension* create();

  bool isCandidate(int32_t column, int32_t row) override;
  void scanNew() override;
  bool applyPattern(cChkCellBase* pattern, int32_t index, int32_t column, int32_t row) override;
  void buildPatterns() override;
  bool acceptsAttack(cHitWork* attacker, const HitAttackData* rect) override;
  bool isOpened(int32_t pattern) const;
};

class cGmkHitCellIceFloor : public cGmkHitCell {
  QEL_DECLARE_DTI(cGmkHitCellIceFloor)
 public:
  cGmkHitCellIceFloor();
  static cGmkHitCellIceFloor* create();

  void updateScan() override;
  bool applyPattern(cChkCellBase* pattern, int32_t index, int32_t column, int32_t row) override;
  void buildPatterns() override;
  bool acceptsAttack(cHitWork* attacker, const HitAttackData* rect) override;
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;
};

class cGmkHitCellS08Sand : public cGmkHitCell {
  QEL_DECLARE_DTI(cGmkHitCellS08Sand)
 public:
  cGmkHitCellS08Sand();
  static cGmkHitCellS08Sand* create();

  bool applyPattern(cChkCellBase* pattern, int32_t index, int32_t column, int32_t row) override;
  void buildPatterns() override;
  bool acceptsAttack(cHitWork* attacker, const HitAttackData* rect) override;
};

class cGmkHitCellS08Snow : public cGmkHitCell {
  QEL_DECLARE_DTI(cGmkHitCellS08Snow)
 public:
  static constexpr uint32_t kDestroyerBit = 0x1, kLauncherBit = 0x2;
  cGmkHitCellS08Snow();
  static cGmkHitCellS08Snow* create();

  bool applyPattern(cChkCellBase* pattern, int32_t index, int32_t column, int32_t row) override;
  void clearHits() override;
  void onAttackHit(const QelHitContact& contact) override;
  void buildPatterns() override;
  bool acceptsAttack(cHitWork* attacker, const HitAttackData* rect) override;

  uint32_t mAttackBits = 0;
};
