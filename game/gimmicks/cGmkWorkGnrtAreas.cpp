/*
 * Describes each rush room as a row of constant data and answers the base generator's virtual
 * calls from that row. A set creator passes through createArea to the area's constructor, which
 * picks one row and keeps a pointer to it in mRoom for the object's whole life. The overrides only
 * read that row, so adding a room means adding data, not code. A null mRoom is a legal state that
 * the overrides check for. The one lasting result of a rush is the game flag that onRushFinished
 * sets and isCleared reads back.
 */
#include "game/gimmicks/cGmkWorkGnrtAreas.h"

#include <cstdio>
#include <iterator>

#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI_ABSTRACT(GmkWorkGnrt::cAreaRoomGnrt, GmkWorkGnrt::cGmkWorkGnrtBase)
QEL_DEFINE_DTI(GmkWorkGnrt::cAreaA, GmkWorkGnrt::cAreaRoomGnrt)
QEL_DEFINE_DTI(GmkWorkGnrt::cAreaB, GmkWorkGnrt::cAreaRoomGnrt)
QEL_DEFINE_DTI(GmkWorkGnrt::cAreaC, GmkWorkGnrt::cAreaRoomGnrt)
QEL_DEFINE_DTI(GmkWorkGnrt::cAreaD, GmkWorkGnrt::cAreaRoomGnrt)
QEL_DEFINE_DTI(GmkWorkGnrt::cAreaE, GmkWorkGnrt::cAreaRoomGnrt)
QEL_DEFINE_DTI(GmkWorkGnrt::cAreaF, GmkWorkGnrt::cAreaRoomGnrt)
QEL_DEFINE_DTI(GmkWorkGnrt::cAreaG, GmkWorkGnrt::cAreaRoomGnrt)
QEL_DEFINE_DTI(GmkWorkGnrt::cAreaOmega, GmkWorkGnrt::cAreaRoomGnrt)

namespace GmkWorkGnrt {

namespace {

// Marks an absent flag or event. Zero would not do, because it would count as a real number in the
// tests against kNone.
constexpr int32_t kNone = -1;

const char* const kPL00[] = {"RushPL00"};
const char* const kPL01[] = {"RushPL01"};
const char* const kPL02[] = {"RushPL02"};
const char* const kPL03[] = {"RushPL03"};
const char* const kPL05[] = {"RushPL05"};
const char* const kPL00_01[] = {"RushPL00", "RushPL01"};
const char* const kPL02_04[] = {"RushPL02", "RushPL03", "RushPL04"};

// Expands to two initialisers, the pointer and its count, which fill two neighbouring fields of
// cAreaRoom. std::size accepts the arrays but rejects a plain pointer, so a count cannot drift
// from its list.
#define QEL_MARKS(list) list, static_cast<int32_t>(std::size(list))
#define QEL_BLOCKS(list) list, static_cast<int32_t>(std::size(list))
#define QEL_NO_MARKS nullptr, 0

// Each entry is x, y, width, height and the category flag, with x and y at the centre of the body.
// The first block here therefore covers x 1392 to 1424 and y 6704 to 6736.
const cAreaRoomBlock kBlocksA[] = {{1408, 6720, 32, 32, false}, {1504, 6480, 32, 32, false}};
const cAreaRoomBlock kBlocksB[] = {{1984, 3360, 32, 32, false}};
const cAreaRoomBlock kBlocksC0[] = {{2208, 1200, 64, 32, false}, {2496, 1024, 32, 64, false}};
const cAreaRoomBlock kBlocksC1[] = {{1664, 1560, 32, 48, false}, {2080, 1560, 32, 48, false}};
const cAreaRoomBlock kBlocksC2[] = {{4784, 1440, 32, 32, false}};
const cAreaRoomBlock kBlocksD0[] = {
    {9984, 792, 32, 80, false}, {7072, 784, 32, 64, false}, {7488, 784, 32, 64, false}};
const cAreaRoomBlock kBlocksD3[] = {{7072, 784, 32, 64, false}, {7488, 784, 32, 64, false}};
const cAreaRoomBlock kBlocksE0[] = {{2496, 3040, 32, 368, true}, {2912, 3040, 32, 368, true}};
const cAreaRoomBlock kBlocksE1[] = {{1664, 5640, 32, 48, false}, {2080, 5640, 32, 48, false}};
const cAreaRoomBlock kBlocksE2[] = {
    {1664, 1816, 32, 48, false}, {2080, 1800, 32, 48, false}, {1872, 1920, 32, 32, false}, {1872, 1680, 32, 32, false}};
const cAreaRoomBlock kBlocksE3[] = {{1664, 1304, 32, 48, false}};
const cAreaRoomBlock kBlocksF0[] = {{2496, 4440, 32, 48, false}, {2704, 4560, 32, 32, false}};
const cAreaRoomBlock kBlocksF1[] = {{1040, 2640, 32, 32, false}};
const cAreaRoomBlock kBlocksF2[] = {{3120, 4800, 32, 32, false}};
const cAreaRoomBlock kBlocksOmega[] = {{12080, 1504, 32, 32, false}};

// Values are positional and must follow the field order of cAreaRoom. This row reads: variant 0,
// group 0, flag 409, no events, enemy marks RushA00 to RushA05, one player mark, two blocks.
const cAreaRoom kRoomsA[] = {{0, 0, 409, kNone, kNone, "RushA0", 0, 5, QEL_MARKS(kPL00), QEL_BLOCKS(kBlocksA)}};
const cAreaRoom kRoomsB[] = {{0, 0, 410, kNone, kNone, "RushB0", 0, 2, QEL_MARKS(kPL00), QEL_BLOCKS(kBlocksB)}};
const cAreaRoom kRoomsC[] = {
    {0, 0, 411, 150, 151, "RushC0", 0, 2, QEL_NO_MARKS, QEL_BLOCKS(kBlocksC0)},
    {1, 1, 412, kNone, kNone, "RushC1", 0, 3, QEL_MARKS(kPL01), QEL_BLOCKS(kBlocksC1)},
    {2, 2, 413, kNone, 152, "RushC2", 0, 4, QEL_MARKS(kPL02), QEL_BLOCKS(kBlocksC2)},
};
const cAreaRoom kRoomsD[] = {
    {0, 0, 414, kNone, 153, "RushD0", 0, 0, QEL_MARKS(kPL00), QEL_BLOCKS(kBlocksD0)},
    {1, 1, 415, kNone, kNone, "RushD1", 0, 5, QEL_MARKS(kPL01), QEL_BLOCKS(kBlocksD0)},
    {2, 2, 416, kNone, 154, "RushD2", 0, 5, QEL_MARKS(kPL02), QEL_BLOCKS(kBlocksD0)},
    {3, 3, 417, kNone, kNone, "RushD3", 0, 6, QEL_MARKS(kPL03), QEL_BLOCKS(kBlocksD3)},
};
// The digit in a mark's prefix need not match the variant: variant 3 uses RushE50 and RushE51.
// Variant 2 starts counting at 1, so its marks are RushE21 to RushE24.
const cAreaRoom kRoomsE[] = {
    {0, 0, 418, kNone, kNone, "RushE0", 0, 3, QEL_MARKS(kPL00), QEL_BLOCKS(kBlocksE0)},
    {1, 1, 419, kNone, kNone, "RushE1", 0, 3, QEL_MARKS(kPL01), QEL_BLOCKS(kBlocksE1)},
    {2, 2, 420, kNone, kNone, "RushE2", 1, 4, QEL_MARKS(kPL02_04), QEL_BLOCKS(kBlocksE2)},
    {3, 3, 421, kNone, 155, "RushE5", 0, 1, QEL_MARKS(kPL05), QEL_BLOCKS(kBlocksE3)},
};
const cAreaRoom kRoomsF[] = {
    {0, 0, 422, kNone, kNone, "RushF0", 0, 5, QEL_MARKS(kPL00_01), QEL_BLOCKS(kBlocksF0)},
    {1, 1, 423, kNone, 156, "RushF2", 0, 8, QEL_MARKS(kPL02), QEL_BLOCKS(kBlocksF1)},
    {2, 2, 424, kNone, 157, "RushF3", 0, 5, QEL_MARKS(kPL03), QEL_BLOCKS(kBlocksF2)},
};
const cAreaRoom kRoomsOmega[] = {
    {0, 0, 425, kNone, 158, "RushO0", 0, 3, QEL_MARKS(kPL00), QEL_BLOCKS(kBlocksOmega)}};

#undef QEL_MARKS
#undef QEL_BLOCKS
#undef QEL_NO_MARKS

// The new object is handed back as a raw pointer; nothing here keeps or frees it.
template <class T>
QelWorkBase* createArea(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b, int32_t c) {
  // The set's param byte becomes creation value 0, the room variant, and the set's a, b and c move
  // up to values 1 to 3.
  T* work = new T(param, a, b, c);
  work->placeFromSet(pos, kind);
  return work;
}

}  // namespace

cAreaRoomGnrt::cAreaRoomGnrt(int32_t a, int32_t b, int32_t c, int32_t d, uint32_t kind, const char* table,
                             const cAreaRoom* rooms, int32_t roomCount, bool singleRoom)
    : cGmkWorkGnrtBase(a, b, c, d), mTableName(table) {
  setWorkDef(kind);
  // A single-room area takes its first row whatever the variant. Otherwise the first row with an
  // equal variant wins, and with no match mRoom stays null: variant 3 in area C finds nothing.
  for (int32_t i = 0; i < roomCount; ++i)
    if (singleRoom || rooms[i].variant == a) {
      mRoom = &rooms[i];
      break;
    }
}

int32_t cAreaRoomGnrt::getGroupId() { return mRoom ? mRoom->group : 0; }

bool cAreaRoomGnrt::isCleared() {
  cGameManager* game = getGameManager();
  // A room without a flag, or a missing game manager, counts as not cleared, so the rush can be
  // played.
  return mRoom && mRoom->clearedFlag != kNone && game && game->isGameFlag(mRoom->clearedFlag);
}

void cAreaRoomGnrt::createRoomBlocks() {
  if (!mRoom) return;
  for (int32_t i = 0; i < mRoom->blockCount; ++i) {
    const cAreaRoomBlock& b = mRoom->blocks[i];
    addBlock(b.x, b.y, b.width, b.height, b.categoryFlag);
  }
}

void cAreaRoomGnrt::registerMarkers() {
  if (!mRoom) return;
  char name[32];
  // lastEnemy is included, so equal bounds give one mark: the first room of area D registers only
  // RushD00.
  for (int32_t i = mRoom->firstEnemy; i <= mRoom->lastEnemy; ++i) {
    std::snprintf(name, sizeof name, "%s%d", mRoom->enemyPrefix, i);
    addEnemyMarker(name);
  }
  for (int32_t i = 0; i < mRoom->playerMarkCount; ++i) addPlayerMarker(mRoom->playerMarks[i]);
}

void cAreaRoomGnrt::loadRows() {
  cGmkWorkGnrtBase::loadRows();
  // The rows are loaded before the event is requested. Of the rooms listed above, only the first
  // of area C has a start event, 150.
  if (mRoom && mRoom->startEvent != kNone) startAreaEvent(mRoom->startEvent);
}

void cAreaRoomGnrt::onRushFinished() {
  // A room without a cleared flag returns here, so its endEvent would not start either; an end
  // event needs a flag in the same row.
  if (!mRoom || mRoom->clearedFlag == kNone) return;
  // The flag is set before the end event is requested, so the room already counts as cleared by
  // then.
  if (cGameManager* game = getGameManager()) game->setGameFlag(mRoom->clearedFlag, true);
  if (mRoom->endEvent != kNone) startAreaEvent(mRoom->endEvent);
}

void cAreaRoomGnrt::startAreaEvent(int32_t number) {
  cGameManager* game = getGameManager();
  EvCmdSeq::requestEvent(game ? game->getDemo() : nullptr, number);
}

// The room list must be passed as an array name for std::size to count it. The set name, the
// creator's last argument, is ignored.
#define QEL_GNRT_AREA_DEFINE(Name, Table, Rooms, Single)                                                       \
  Name::Name(int32_t a, int32_t b, int32_t c, int32_t d)                                                       \
      : cAreaRoomGnrt(a, b, c, d, kSetKind, Table, Rooms, static_cast<int32_t>(std::size(Rooms)), Single) {}   \
  QelWorkBase* Name::createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,     \
                                   int32_t c, uint32_t) {                                                      \
    return createArea<Name>(pos, kind, param, a, b, c);                                                        \
  }

// The last argument is true only where the area's list has one row; a list with several rows needs
// false, or its later rows could not be reached.
QEL_GNRT_AREA_DEFINE(cAreaA, "gnrt_tbl_A.gtb", kRoomsA, true)
QEL_GNRT_AREA_DEFINE(cAreaB, "gnrt_tbl_B.gtb", kRoomsB, true)
QEL_GNRT_AREA_DEFINE(cAreaC, "gnrt_tbl_C.gtb", kRoomsC, false)
QEL_GNRT_AREA_DEFINE(cAreaD, "gnrt_tbl_D.gtb", kRoomsD, false)
QEL_GNRT_AREA_DEFINE(cAreaE, "gnrt_tbl_E.gtb", kRoomsE, false)
QEL_GNRT_AREA_DEFINE(cAreaF, "gnrt_tbl_F.gtb", kRoomsF, false)
QEL_GNRT_AREA_DEFINE(cAreaOmega, "gnrt_tbl_OMEGA.gtb", kRoomsOmega, true)

#undef QEL_GNRT_AREA_DEFINE

cAreaG::cAreaG(int32_t a, int32_t b, int32_t c, int32_t d)
    : cAreaRoomGnrt(a, b, c, d, kSetKind, nullptr, nullptr, 0, false) {}
// The constructor above passes no rows, so mRoom is always null for this class: isCleared stays
// false, and a finished rush sets no flag and starts no event.
QelWorkBase* cAreaG::createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b, int32_t c,
                                   uint32_t) {
  return createArea<cAreaG>(pos, kind, param, a, b, c);
}

}  // namespace GmkWorkGnrt
