#pragma once
// The map-code table: game code never tests the attribute bits of a map code
// directly, it asks whether the code belongs to a numbered kind. The game
// installs one of two rule sets at start-up and again for every stage (the
// second serves the top-view stages); the table also holds the tile size the
// terrain queries convert lengths with.
#include <cstdint>
#include <map>

#include "engine/core/object/QelSingleton.h"
#include "engine/core/text/QelString.h"

struct QelMapCodeRule {
  enum Mode : uint32_t {
    kAnyBit = 0,  // (code & bits) != 0; any mode but 1 reads so
    kMaskedEqual = 1,  // (code & mask) == bits
  };
  uint32_t mMode = kAnyBit;
  uint32_t mBits = 0;
  uint32_t mMask = 0;
  // Text, integer or float; kind 1's is the side-view floor-flow speed.
  QelString mParam;

  bool matches(uint32_t code) const {
    return mMode == kMaskedEqual ? (code & mMask) == mBits : (code & mBits) != 0;
  }
};

class QelMapCodeManager : public QelTSingleton<QelMapCodeManager> {
 public:
  QelMapCodeManager() = default;
  ~QelMapCodeManager() override = default;

  // Stores the rule under the kind, replacing an earlier one; a rule for
  // kind 3, 4, 5 or 6 raises the one-way-bodies flag.
  void setKind(uint32_t kind, const QelMapCodeRule& rule);
  // False for a kind without a rule.
  bool matchKind(uint32_t kind, uint32_t code) const;
  // The rule's bits, 0 for a kind without a rule.
  uint32_t getKindBits(uint32_t kind) const;
  // A copy of kind 1's parameter, or the integer 0 when it has no rule.
  void getConveyorParam(QelString& out) const;

  bool isMapCodeKind0(uint32_t code) const { return matchKind(0, code); }
  bool isMapCodeKind2(uint32_t code) const { return matchKind(2, code); }
  bool isMapCodeKind8(uint32_t code) const { return matchKind(8, code); }
  bool isMapCodeKind9(uint32_t code) const { return matchKind(9, code); }
  bool isMapCodeKind10(uint32_t code) const { return matchKind(10, code); }
  bool isMapCodeKind11(uint32_t code) const { return matchKind(11, code); }
  bool isMapCodeKind12(uint32_t code) const { return matchKind(12, code); }
  bool isMapCodeKind13(uint32_t code) const { return matchKind(13, code); }
  bool isMapCodeKind14(uint32_t code) const { return matchKind(14, code); }
  bool isMapCodeKind15(uint32_t code) const { return matchKind(15, code); }
  bool isMapCodeKind16(uint32_t code) const { return matchKind(16, code); }
  bool isMapCodeKind18(uint32_t code) const { return matchKind(18, code); }
  bool isMapCodeKind20(uint32_t code) const { return matchKind(20, code); }
  bool isMapCodeKind27(uint32_t code) const { return matchKind(27, code); }
  bool getMapCodeKind28Value(uint32_t code) const { return matchKind(28, code); }

  const std::map<uint32_t, QelMapCodeRule>& rules() const { return mRules; }

  std::map<uint32_t, QelMapCodeRule> mRules;
  // The terrain control applies kinds 3 to 6 only while this is set.
  uint8_t mOneWayBodies = 0;
  uint32_t mTileWidth = 32;
  uint32_t mTileHeight = 32;
  uint32_t mTileWidthShift = 5;
  uint32_t mTileHeightShift = 5;
};

// Creates the table on first use and replaces all its rules: the common ones,
// then the first set or, for the top-view stages, the second. Tiles are 16 by
// 16 from then on.
void setupMapCodeTable(bool secondSet);
