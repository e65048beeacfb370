#pragma once
// Gimmick 20: breakable bedrock. Blocks of several tiles drawn in map layer
// 0 with the tile indexes 2560 to 2783; a fresh shot of attack type 11 or 45
// on a tile of an intact block breaks the whole block: its tiles turn white
// for two frames, then vanish with a sound, a small shake and debris. One
// manager per map keeps an invisible hit sprite on every bedrock tile near
// the camera; the event demo controller makes it for the areas that have
// bedrock.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork20 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork20)
 public:
  using SPtr = QelTSharedPointer<cGmkWork20>;
  static constexpr uint32_t kWorkDef = 12;
  static constexpr uint16_t kFirstTile = 2560, kWhiteTile = 2784;
  static constexpr int32_t kKindCount = 16;
  static constexpr float kWhiteFrames = 2.0f;
  static constexpr uint32_t kBreakSound = 0x035370A5;
  static constexpr float kShake = 4.0f, kShakeFrames = 10.0f;
  static constexpr int32_t kSpriteLayer = 18;
  static constexpr uint32_t kAttackTypeA = 11, kAttackTypeB = 45;

  // The hit sprite over one bedrock tile.
  class cBedrockData : public QelObject {
    QEL_DECLARE_DTI(cBedrockData)
   public:
    using SPtr = QelTSharedPointer<cBedrockData>;
    cObjSeq mSeq;
    int32_t mCol = 0, mRow = 0;
  };
  // A broken tile still showing white.
  class cWhiteCellData : public QelObject {
    QEL_DECLARE_DTI(cWhiteCellData)
   public:
    using SPtr = QelTSharedPointer<cWhiteCellData>;
    int32_t mCol = 0, mRow = 0;
    float mTimer = 0.0f;
    int32_t mKind = 0;
  };
  // A tile of a block: its column from the anchor and its depth below the
  // anchor row (map row = anchor row - depth).
  struct Place {
    int32_t column, depth;
  };

  cGmkWork20() : cGmkWork20(0, 0, 0, 0) {}
  cGmkWork20(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWork20() override;

  static cGmkWork20* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The map's manager on scene layer 2, or null for an area without
  // bedrock: area bits 16 to 23 set, or a top byte other than 1, 5 and 6.
  static cGmkWork20* createForArea();
  // The live manager of the link, or a new one for the area kept in it.
  static cGmkWork20* ensure(QelTWeakPointer<QelObject>& link);
  static uint32_t keyOf(int32_t column, int32_t row);

  // The block kind of a tile index, -1 for none.
  static int32_t kindOf(uint16_t tile);
  // The places of a kind's tiles in their numbering order.
  static const std::vector<Place>& layout(int32_t kind);
  static uint16_t firstTileOf(int32_t kind);
  // The debris set of a kind: 0 to 4 for A to E.
  static int32_t debrisSetOf(int32_t kind);
  // The anchor of the block a bedrock tile at (column, row) belongs to.
  static void anchorOf(uint16_t tile, int32_t column, int32_t row, int32_t& anchorColumn, int32_t& anchorRow);
  static bool isBlockIntact(int32_t kind, int32_t anchorColumn, int32_t anchorRow);

  bool isNearScreen() override { return true; }
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void resolveHitContacts(Groups& groups) override;
  bool coMain(QEL_CO_PARAMS) override;

  void addBedrockAt(int32_t column, int32_t row);
  void scanView();
  void streamBedrock();
  void pruneBedrock(const QelVec3& camera);
  void scanNewColumns(const QelVec3& camera);
  void scanNewRows(const QelVec3& camera);
  void collectHitTiles(const cHitContactGroup& group);
  void processBreaks();
  void breakBlockAt(int32_t column, int32_t row);
  void addWhiteCell(int32_t column, int32_t row, int32_t kind);
  void updateWhiteCells();
  void spawnDebris(const cWhiteCellData& cell);

  QelVec3 mLastCameraPos;
  std::map<uint32_t, cBedrockData::SPtr> mBedrock;
  std::vector<QelTWeakPointer<QelWorkBase>> mHitters;
  std::map<uint32_t, std::pair<int32_t, int32_t>> mBreakTiles;
  std::vector<cWhiteCellData::SPtr> mWhiteCells;
  bool mHit = false;
};
