#pragma once
// The enemy-rush rooms of the areas: one generator class per area that only
// configures the rush generator with its table file and group, its room's
// cleared game flag, the set layer's enemy and player marks, extra solid
// blocks and the events started when the rush begins or ends. Where an area
// has several rooms, creation value 0 picks the room; a room the area does
// not have plays group 0 with no marks, no flag and no blocks. Area G's room
// has no table and seals and opens with no enemies.
#include <cstdint>

#include "game/gimmicks/cGmkWorkGnrt.h"

namespace GmkWorkGnrt {

// One room of an area, as its generator configures the base.
struct cAreaRoomBlock {
  float x, y, width, height;
  bool categoryFlag;
};
struct cAreaRoom {
  int32_t variant;
  int32_t group;
  // The cleared game flag; -1 for none.
  int32_t clearedFlag;
  // Events started at the start of the generation and at the rush's end;
  // -1 for none.
  int32_t startEvent;
  int32_t endEvent;
  // The enemy marks: the prefix followed by each running digit from the
  // first to the last.
  const char* enemyPrefix;
  int32_t firstEnemy, lastEnemy;
  const char* const* playerMarks;
  int32_t playerMarkCount;
  const cAreaRoomBlock* blocks;
  int32_t blockCount;
};

// The common body of the area generators: the slots read the room of the
// creation's variant (any variant for an area with one room).
class cAreaRoomGnrt : public cGmkWorkGnrtBase {
  QEL_DECLARE_DTI(cAreaRoomGnrt)
 public:
  cAreaRoomGnrt(int32_t a, int32_t b, int32_t c, int32_t d, uint32_t kind, const char* table, const cAreaRoom* rooms,
                int32_t roomCount, bool singleRoom);

  static cAreaRoomGnrt* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getTableName() override { return mTableName; }
  int32_t getGroupId() override;
  bool isCleared() override;
  void createRoomBlocks() override;
  void registerMarkers() override;
  void loadRows() override;
  void onRushFinished() override;

  // The room this generator plays; null for a variant the area lacks.
  const cAreaRoom* room() const { return mRoom; }
  // Asks the game's demo controller to start the event on the "main" event
  // task and then on the "common" one.
  static void startAreaEvent(int32_t number);

 private:
  const char* mTableName;
  const cAreaRoom* mRoom = nullptr;
};

#define QEL_GNRT_AREA_CLASS(Name, Kind)                                                                      \
  class Name : public cAreaRoomGnrt {                                                                        \
    QEL_DECLARE_DTI(Name)                                                                                    \
   public:                                                                                                   \
    static constexpr uint32_t kSetKind = Kind;                                                               \
    Name() : Name(0, 0, 0, 0) {}                                                                             \
    Name(int32_t a, int32_t b, int32_t c, int32_t d);                                                        \
    static Name* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }              \
    static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b, \
                                      int32_t c, uint32_t setName);                                          \
  };

QEL_GNRT_AREA_CLASS(cAreaA, 0x600E1)
QEL_GNRT_AREA_CLASS(cAreaB, 0x600E2)
QEL_GNRT_AREA_CLASS(cAreaC, 0x600E3)
QEL_GNRT_AREA_CLASS(cAreaD, 0x600E4)
QEL_GNRT_AREA_CLASS(cAreaE, 0x600E5)
QEL_GNRT_AREA_CLASS(cAreaF, 0x600E6)
QEL_GNRT_AREA_CLASS(cAreaG, 0x600E7)
QEL_GNRT_AREA_CLASS(cAreaOmega, 0x600E8)

#undef QEL_GNRT_AREA_CLASS

}  // namespace GmkWorkGnrt
