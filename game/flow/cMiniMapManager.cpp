/*
 * Copies a map resource into a grid of cells, tracks which cells were visited and decides which
 * icons show. Until setMap finds a resource the grid is empty and cell lookups give nothing. visit
 * turns a position into a cell and marks it, with its group nearby, both in the grid and in the
 * caller's bit words, from which the next setMap reads the flags back. The icon rules use none of
 * this state, only the game query passed in.
 */
#include "game/flow/cMiniMapManager.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "engine/core/math/QelSaturate.h"

QEL_DEFINE_DTI(cMiniMapManager, QelObject)

namespace {
constexpr float kCellWidth = 416.0f;
constexpr float kCellHeight = 240.0f;
constexpr int32_t kRevealDepth = 5;

// The game flags that hide icons, by icon kind and index.
constexpr int16_t kKind6Flags[] = {1,  2,  9, 3,  12, 26, 5,  6, 8,  24, 0,  10, 22, 11, 23, 14, 0,  0, 15,
                                   0,  0, 31, 1,  17, 4,  19, 7, 20, 13, 16, 27, 25, 0, 28, 29, 18, 21};
constexpr int16_t kKind9Flags[] = {307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319,
                                   320, 321, 322, 323, 324, 325, 326, 34,  35,  36,  37,  430, 432};
constexpr int16_t kKind9Value2Flags[] = {248, 249, 250, 248, 251, 252, 253, 0};
constexpr int16_t kKind10Shown[] = {0, 116, 116, 116, 116, 116, 116, 116, 116, 139, 149};
constexpr int16_t kKind10Hidden[] = {0, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295};
// The game's progress steps 1 to 28 by the flag each one tests; 0 marks
// step 15, which needs flags 302, 303 and 304 together.
constexpr int16_t kProgressFlags[] = {96,  103, 109, 110, 112, 114, 119, 121, 123, 129, 131, 133, 133, 133,
                                      0,   135, 137, 142, 143, 144, 146, 148, 156, 157, 160, 163, 164, 32};

// The lengths are pinned because the code below uses fixed bounds: index 36 for kind 6, index 10
// for kind 10 and 28 progress steps.
static_assert(std::size(kKind6Flags) == 37 && std::size(kKind9Flags) == 26 && std::size(kKind10Shown) == 11 &&
              std::size(kKind10Hidden) == 11 && std::size(kProgressFlags) == 28);

bool flagOf(const cMiniMapIconQuery* game, int32_t flag) { return game && game->isGameFlag(flag); }

// The highest progress step reached, or -1.
int32_t progressValue(const cMiniMapIconQuery* game) {
  // Searching downward lets the highest step win while flags of earlier steps are still set. Steps
  // 12 to 14 share flag 133, so that flag alone reads as 14.
  for (int32_t step = 28; step >= 1; --step) {
    const int16_t flag = kProgressFlags[step - 1];
    const bool holds = flag != 0 ? flagOf(game, flag)
                                 : flagOf(game, 302) && flagOf(game, 303) && flagOf(game, 304);
    if (holds) return step;
  }
  return -1;
}

template <size_t N>
bool tableFlagClear(const cMiniMapIconQuery* game, const int16_t (&table)[N], uint32_t index) {
  // An index past the table gives false, which hides the icon.
  return index < N && !flagOf(game, table[index]);
}
}  // namespace

cMiniMapManager::~cMiniMapManager() {
  // This is the lock cells() takes, so the pointer is not reset while a reader is copying it.
  QelSharedLockScope lock;
  mCells.reset();
}

bool cMiniMapManager::setMap(uint32_t mapNameHash, uint32_t* visited) {
  cResMiniMapData* res = cResMiniMapData::find(mapNameHash);
  {
    QelSharedLockScope lock;
    mCells.reset();
  }
  mIcons.clear();
  // The pointer itself is kept, so the words must stay alive until the next setMap or the end of
  // this object.
  mVisited = visited;
  // Zero sizes make cellAt refuse every cell if the resource is not found.
  mWidth = mHeight = mWord = 0;
  if (!res) return false;
  mWidth = res->mWidth;
  mHeight = res->mHeight;
  mWord = res->mWord;
  QelTSharedPointer<cMiniMapCells> cells(new cMiniMapCells);
  cells->mCells.resize(res->cellCount());
  for (uint32_t n = 0; n < cells->mCells.size(); ++n) {
    cMiniMapCell& c = cells->mCells[n];
    const uint32_t w = res->cellWord(n);
    // The sides fill bits 0 to 15, four bits each, then come group and mark. The word 0x02051301
    // gives sides 1, 0, 3, 1, group 5 and mark 2.
    for (int s = 0; s < 4; ++s) c.mSide[s] = static_cast<uint8_t>((w >> (4 * s)) & 0xF);
    c.mGroup = static_cast<uint8_t>(w >> 16);
    c.mMark = static_cast<uint8_t>(w >> 24);
    c.mValue = res->cellValue(n);
    // Cell 70 is bit 6 of word 2.
    c.mVisited = (visited && n < kVisitedBits) ? static_cast<uint8_t>((visited[n >> 5] >> (n & 31)) & 1) : 0;
  }
  {
    // The buffer is published only once it is filled, so a reader calling cells() gets either no
    // buffer or a complete one.
    QelSharedLockScope lock;
    mCells = cells;
  }
  mIcons.insert(mIcons.end(), res->mIcons.begin(), res->mIcons.end());
  return true;
}

QelTSharedPointer<cMiniMapCells> cMiniMapManager::cells() const {
  QelSharedLockScope lock;
  return mCells;
}

cMiniMapCell* cMiniMapManager::cellAt(int32_t column, int32_t row) const {
  if (!mCells || column < 0 || row < 0 || uint32_t(column) >= mWidth || uint32_t(row) >= mHeight) return nullptr;
  const size_t n = size_t{uint32_t(row)} * mWidth + uint32_t(column);
  // The index is checked against the buffer's own length as well as the grid size.
  return n < mCells->mCells.size() ? &mCells->mCells[n] : nullptr;
}

const cMiniMapCell* cMiniMapManager::cell(int32_t column, int32_t row) const { return cellAt(column, row); }

cMiniMapManager::RoomCell cMiniMapManager::getRoomCell(int32_t column, int32_t row) const {
  RoomCell out;
  const cMiniMapCell* c = cellAt(column, row);
  if (!c) return out;
  out.mValue = c->mValue;
  for (int s = 0; s < 4; ++s) out.mSide[s] = (c->mSide[s] == 3 && !c->mVisited) ? 1 : c->mSide[s];
  out.mMark = c->mMark;
  return out;
}

void cMiniMapManager::posToCell(const QelVec3& position, int32_t& column, int32_t& row) const {
  // Signed 64-bit limits let an empty map give -1 here, which the outer max turns into cell 0.
  const int64_t maxColumn = int64_t{mWidth} - 1, maxRow = int64_t{mHeight} - 1;
  const int64_t c = qelTruncSat(position.x / kCellWidth);
  // Rows count down from the top while y counts up from the bottom. With a height of 10, y = 500
  // lies in the third cell from the bottom and gives row 10 - 2 - 1 = 7. Positions off the map
  // clamp to the nearest edge.
  const int64_t r = int64_t{mHeight} - qelTruncSat(position.y / kCellHeight) - 1;
  column = static_cast<int32_t>(std::max<int64_t>(0, std::min(c, maxColumn)));
  row = static_cast<int32_t>(std::max<int64_t>(0, std::min(r, maxRow)));
}

uint32_t cMiniMapManager::posToRoomIndex(const QelVec3& position) const {
  int32_t column, row;
  posToCell(position, column, row);
  return uint32_t(column) + uint32_t(row) * mWidth;
}

void cMiniMapManager::markVisited(int32_t column, int32_t row) {
  cMiniMapCell* c = cellAt(column, row);
  if (!c) return;
  c->mVisited = 1;
  const uint32_t n = uint32_t(column) + uint32_t(row) * mWidth;
  if (mVisited && n < kVisitedBits) mVisited[n >> 5] |= 1u << (n & 31);
}

void cMiniMapManager::visit(const QelVec3& position) {
  int32_t column, row;
  posToCell(position, column, row);
  cMiniMapCell* start = cellAt(column, row);
  // Cells revealed by an earlier spread count as visited too, so entering one later spreads
  // nothing further.
  if (!start || start->mVisited) return;
  if (const uint8_t group = start->mGroup) {
    // Breadth first, so that every cell of the group within the depth is
    // reached by its shortest run of group cells: a depth-first walk would
    // spend the depth on detours and leave nearer cells hidden. Cells visited
    // before are marked again but not walked through.
    std::vector<uint8_t> reached(size_t{mWidth} * mHeight, 0);
    reached[size_t{uint32_t(row)} * mWidth + uint32_t(column)] = 1;
    std::vector<std::pair<int32_t, int32_t>> frontier{{column, row}}, next;
    // Each pass adds one ring, diagonals included, so five passes from column 10 reach columns 5
    // to 15 at most.
    for (int32_t depth = kRevealDepth; depth > 0 && !frontier.empty(); --depth) {
      next.clear();
      for (const auto& [fc, fr] : frontier)
        for (int32_t i = std::max(0, fc - 1); i <= fc + 1; ++i)
          for (int32_t j = std::max(0, fr - 1); j <= fr + 1; ++j) {
            cMiniMapCell* c = cellAt(i, j);
            if (!c || c->mGroup != group) continue;
            // Indexing is valid here because cellAt has already rejected cells outside the grid.
            uint8_t& seen = reached[size_t{uint32_t(j)} * mWidth + uint32_t(i)];
            if (seen) continue;
            seen = 1;
            // This test must precede markVisited, which sets the flag and would otherwise stop the
            // walk after the first ring.
            if (!c->mVisited) next.emplace_back(i, j);
            markVisited(i, j);
          }
      frontier.swap(next);
    }
  }
  // The start cell was entered in reached beforehand, so the walk skips it and it is marked here,
  // with or without a group.
  markVisited(column, row);
}

uint32_t cMiniMapManager::getMaxGroup(uint32_t mapNameHash) {
  const cResMiniMapData* res = cResMiniMapData::find(mapNameHash);
  if (!res) return 0;
  uint32_t best = 0;
  // The top byte is the one setMap stores as mMark.
  for (uint64_t n = 0; n < res->cellCount(); ++n) best = std::max(best, res->cellWord(uint32_t(n)) >> 24);
  return best;
}

// Kinds without a case always show. With no game, kinds 6 to 9 show, kinds 10 and 16 hide, and
// kind 0 hides only for value 1.
bool cMiniMapManager::checkIconCondition(const cMiniMapIconQuery* game, uint32_t kind, uint32_t value,
                                         uint32_t index) {
  // Without a game the character reads 0 and every flag reads clear.
  const int32_t character = game ? game->playerKind() / 3 : 0;
  // Flag numbers past the flags' range read clear.
  const auto clear = [game](int64_t flag) {
    return flag < 0 || flag > INT32_MAX || !flagOf(game, static_cast<int32_t>(flag));
  };
  switch (kind) {
    case 0: {
      if (value != 1) return true;
      constexpr int16_t kFlags[] = {164, 164, 429, 257};
      return character >= 0 && character < 4 && flagOf(game, kFlags[character]);
    }
    case 6:
      if (index > 36 || !game) return true;
      return tableFlagClear(game, kKind6Flags, index);
    case 7:
      if (!game) return true;
      // The sum is made in 64 bits so that a huge index cannot wrap round to a real flag. Value 1
      // with index 3 tests flag 338.
      return clear(int64_t{value != 0 ? 335 : 327} + index);
    case 8:
      if (character > 1) return false;
      return clear(int64_t{value != 0 ? 335 : 340} + index);
    case 9:
      if (!game) return true;
      if (value == 0) return clear(int64_t{254} + index);
      if (value == 1) return clear(int64_t{262} + index);
      // The table has eight entries, so index 8 hides the icon, whereas kind 6 shows an index past
      // its table.
      if (value == 2) return tableFlagClear(game, kKind9Value2Flags, index);
      return tableFlagClear(game, kKind9Flags, index);
    case 10:
      if (index > 10) return true;
      if (!game) return false;
      // Index 9 shows from the moment flag 139 is set until flag 294 is set.
      return flagOf(game, kKind10Shown[index]) && !flagOf(game, kKind10Hidden[index]);
    case 16: {
      if (character > 1) return false;
      const int32_t p = progressValue(game);
      // These three icons can show together, each until its own flag is set. Once all three flags
      // are set, progressValue gives at least 15 and the range test hides them all.
      if (index >= 12 && index <= 14) {
        if (p < 12 || p > 14) return false;
        constexpr int16_t kFlags[] = {303, 304, 302};
        return !flagOf(game, kFlags[index - 12]);
      }
      // Widening keeps index 0xFFFFFFFF from matching the -1 that means no progress.
      return int64_t{index} == p;
    }
    default:
      return true;
  }
}
