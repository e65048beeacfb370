#pragma once
// Which items a planet of the map holds and how the data panel draws them:
// the item table (a game flag per slot of each planet), the kinds that
// group the icons under one bracket, and the frame and filled track of
// each icon. The guest pilot's variant has its own weapons, package and a
// few planet slots of its own.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cHudStageSelectIconInfo : public QelObject {
  QEL_DECLARE_DTI(cHudStageSelectIconInfo)
 public:
  using SPtr = QelTSharedPointer<cHudStageSelectIconInfo>;
  // Item kinds: 0 no item; the others group icons under one bracket.
  enum Kind : int32_t { kNone = 0, kLifeUp = 1, kSpecialUp = 2, kMap = 3, kKey = 5, kQuest = 6, kSubWeapon = 7 };
  static constexpr int32_t kLargeSlots = 14, kGroupSlots = 7, kMediumSlots = 4;
  enum Layout : int32_t { kLargeLayout = 1, kMediumLayout = 2 };

  virtual const char* getOsbName() const;
  // The icon's frame (filled 0) or filled track (1); 0 for an icon without one.
  virtual uint32_t getIconTrack(int32_t icon, int8_t filled) const;
  // Layout 1 large, 2 medium; -1 for another.
  virtual int32_t getItemFlag(int32_t layout, int32_t planet, int32_t slot) const;
  // 0 (no item) for a planet or slot outside the table; large planet 6 has
  // no row of its own and holds nothing.
  virtual uint16_t getLargePlanetItemFlag(int32_t planet, int32_t slot) const;
  virtual uint16_t getMediumPlanetItemFlag(int32_t planet, int32_t slot) const;
  // The kind of the item whose game flag this is, and its icon.
  virtual int32_t classifyItemFlag(uint32_t flag, int32_t& icon) const;
};

class cHudStageSelect_Skarle_IconInfo : public cHudStageSelectIconInfo {
  QEL_DECLARE_DTI(cHudStageSelect_Skarle_IconInfo)
 public:
  const char* getOsbName() const override;
  uint32_t getIconTrack(int32_t icon, int8_t filled) const override;
  uint16_t getLargePlanetItemFlag(int32_t planet, int32_t slot) const override;
  int32_t classifyItemFlag(uint32_t flag, int32_t& icon) const override;
};
