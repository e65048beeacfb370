#pragma once
// Gimmick 29: the selective block, W x H cells of 16 pixels whose solid body
// is linked only while it is on. Mode 0 is on for pilots on foot (vehicles
// pass), mode 2 for vehicles, mode 1 always. Each cell shows an on, off or
// always-on piece; the water variant draws edge and corner pieces. A block
// may travel between two opposite corners of a box round its placement,
// pausing at each end.
//
// Creation values: the variant (0 normal, 1 normal 8-pixel look, 2 water
// with edge pieces, 3 water 8-pixel look, 4 normal look with category
// 0x00800000); the size (W in bits 0-15, H in 16-31, 0 counts as 1); the
// solid mode (bits 0-3; 3 and up count as 0); the motion (bits 0-7 and
// 8-15 the box's half width and height in cells, 16-23 the travel time in
// 30 frames, 24-27 the pause in 10 frames, 28-31 the start corner; 0 stands
// still).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork29 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork29)
 public:
  using SPtr = QelTSharedPointer<cGmkWork29>;
  static constexpr int32_t kCellSize = 16;
  static constexpr int32_t kVariantCount = 5;
  static constexpr int32_t kWaterVariant = 2;
  static constexpr int32_t kLayer = 15, kWaterLayerType1 = 7;
  // Without a stage map a block is bounded to one screen of cells.
  static constexpr int32_t kCellsAcrossWithoutMap = 26, kCellsDownWithoutMap = 15;
  static constexpr float kMoveSpeedCap = 100.0f;
  static constexpr uint32_t kCellDispPriority = 512;
  enum SolidMode : uint8_t { kSolidOnFoot = 0, kSolidAlways = 1, kSolidVehicle = 2 };

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {};
  struct QelCoArgscoActionMove : QelTask::QelCoArgs {};
  struct QelCoArgscoBlockDisp : QelTask::QelCoArgs {
    QelCoArgscoBlockDisp(float x, float y, int32_t piece) : x(x), y(y), piece(piece) {}
    float x, y;
    int32_t piece;
  };

  cGmkWork29() : cGmkWork29(0, 0, 0, 0, 0) {}
  cGmkWork29(int32_t variant, int32_t size, int32_t mode, int32_t motion, int32_t extra);

  static cGmkWork29* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // The variant the tables are read with: a value outside 0 to 4 reads as
  // variant 0 (reported once).
  int32_t variant() const;
  uint32_t bodyCategory() const;
  // W and H from the size value, each at least 1 and at most the map's size
  // in cells.
  int32_t cellsAcross() const;
  int32_t cellsDown() const;
  bool isSolidNow();
  int32_t getPieceCode(int32_t i, int32_t j, int32_t w, int32_t h) const;
  // The hashed track of a cell with that piece code in the block's state.
  uint32_t cellTrack(int32_t piece) const;
  static bool isMirroredPiece(int32_t piece);
  bool isBodyLinked() const;

  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coBlockDisp(QEL_CO_PARAMS);

  uint8_t mSolid = 0;
  uint8_t mSolidMode = 0;

 private:
  void setSolid(uint8_t solid);
};
