/*
 * Builds the table that sorts map codes into numbered kinds and answers queries against it.
 * setupMapCodeTable empties the shared table, then passes the common rows and those of one chosen
 * set through setKind; the queries look a kind up and apply its rule. Kinds can overlap, so one
 * code may belong to several.
 */
#include "engine/maps/mapcode/QelMapCodeManager.h"

namespace {

enum class Set { Common, First, Second };
enum class Param { Int0, Float1, Float2 };

struct RuleRow {
  uint32_t kind;
  Set set;
  uint32_t mode;
  uint32_t bits;
  uint32_t mask;
  Param param;
};

constexpr uint32_t kAny = QelMapCodeRule::kAnyBit;
// Compares a whole field, where kAny accepts a single shared bit: 0x60000000 under mask 0x60000000
// matches kind 17 but neither kind 1 (0x20000000) nor kind 2 (0x40000000).
constexpr uint32_t kEqual = QelMapCodeRule::kMaskedEqual;

// In the order they are stored.
constexpr RuleRow kRules[] = {
    {0, Set::Common, kAny, 0x80000000u, 0, Param::Int0},  // one-way platform
    {1, Set::Common, kEqual, 0x20000000u, 0x60000000u, Param::Float2},  // floor flow toward -x
    {2, Set::Common, kEqual, 0x40000000u, 0x60000000u, Param::Float2},  // floor flow toward +x
    {7, Set::Common, kAny, 0x10000000u, 0, Param::Int0},  // sand body
    {10, Set::Common, kAny, 0x00100000u, 0, Param::Int0},
    {11, Set::Common, kAny, 0x00200000u, 0, Param::Int0},  // ladder
    {12, Set::Common, kAny, 0x00400000u, 0, Param::Int0},  // ladder top
    {13, Set::Common, kAny, 0x00800000u, 0, Param::Int0},  // damage floor
    {14, Set::Common, kAny, 0x01000000u, 0, Param::Int0},
    {15, Set::Common, kAny, 0x08000000u, 0, Param::Int0},  // special floor
    {16, Set::Common, kAny, 0x10000000u, 0, Param::Int0},  // sinking floor
    {17, Set::Common, kEqual, 0x60000000u, 0x60000000u, Param::Int0},
    {18, Set::Common, kAny, 0x00010000u, 0, Param::Int0},
    {19, Set::Common, kAny, 0x00040000u, 0, Param::Int0},  // fast sinking floor
    {20, Set::Common, kAny, 0x00080000u, 0, Param::Int0},
    {25, Set::First, kAny, 0x02000000u, 0, Param::Int0},
    {6, Set::First, kAny, 0x00001000u, 0, Param::Int0},  // one-way body ceiling
    {8, Set::Second, kEqual, 0x02000000u, 0x02000000u, Param::Float1},  // top view: flow toward +y
    {9, Set::Second, kEqual, 0x04000000u, 0x04000000u, Param::Float1},  // top view: flow toward -y
    {21, Set::Second, kEqual, 0x20040000u, 0x20040000u, Param::Float1},
    {22, Set::Second, kEqual, 0x40040000u, 0x40040000u, Param::Float1},
    {23, Set::Second, kEqual, 0x02040000u, 0x02040000u, Param::Float1},
    {24, Set::Second, kEqual, 0x04040000u, 0x04040000u, Param::Float1},
    {26, Set::Second, kAny, 0x00200000u, 0, Param::Int0},
    {27, Set::Second, kAny, 0x08000000u, 0, Param::Int0},
    {28, Set::Second, kAny, 0x10000000u, 0, Param::Int0},
};

}  // namespace

// The flag is only raised here, never lowered; setupMapCodeTable resets it.
void QelMapCodeManager::setKind(uint32_t kind, const QelMapCodeRule& rule) {
  mRules[kind] = rule;
  if (kind >= 3 && kind <= 6) mOneWayBodies = 1;
}

bool QelMapCodeManager::matchKind(uint32_t kind, uint32_t code) const {
  auto it = mRules.find(kind);
  return it != mRules.end() && it->second.matches(code);
}

uint32_t QelMapCodeManager::getKindBits(uint32_t kind) const {
  auto it = mRules.find(kind);
  return it == mRules.end() ? 0 : it->second.mBits;
}

void QelMapCodeManager::getConveyorParam(QelString& out) const {
  auto it = mRules.find(1);
  if (it != mRules.end()) {
    out = it->second.mParam;
    return;
  }
  out = QelString();
  out.setInt64(0);
}

// Can run again for each stage, since it replaces the rules and the flag instead of adding to
// them.
void setupMapCodeTable(bool secondSet) {
  QelMapCodeManager* table = QelMapCodeManager::create();
  table->mTileWidth = 16;
  table->mTileHeight = 16;
  // The shifts must agree with the sizes: 1 << 4 is 16.
  table->mTileWidthShift = 4;
  table->mTileHeightShift = 4;
  // Without this, kind 6 from the first set would survive a switch to the second, which has no row
  // to replace it.
  table->mRules.clear();
  table->mOneWayBodies = 0;
  const Set wanted = secondSet ? Set::Second : Set::First;
  for (const RuleRow& row : kRules) {
    if (row.set != Set::Common && row.set != wanted) continue;
    QelMapCodeRule rule;
    rule.mMode = row.mode;
    rule.mBits = row.bits;
    rule.mMask = row.mask;
    if (row.param == Param::Int0) {
      rule.mParam.setInt64(0);
    } else {
      rule.mParam.setFloat(row.param == Param::Float1 ? 1.0f : 2.0f);
    }
    // Goes through setKind so that kind 6 raises mOneWayBodies; the second set has no kind from 3
    // to 6 and leaves it 0.
    table->setKind(row.kind, rule);
  }
}
