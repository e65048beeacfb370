#pragma once
// Gimmick 14: flow regions of sand and snow painted into the stage map. A
// region becomes a work the first time something asks for the flow at one
// of its cells; switching it on or off rewrites its arrow, panel and flow
// tiles column by column (or row by row) in a sweep across it. Flow exists
// only on two maps; everywhere else there is none.
#include <cstdint>
#include <vector>

#include "game/flow/cScene.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork14 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork14)
 public:
  using SPtr = QelTSharedPointer<cGmkWork14>;
  static constexpr uint32_t kWorkDef = 37;
  static constexpr uint32_t kMapA = 0x601000d, kMapB = 0x601002b;
  static constexpr uint8_t kFlowLayer = 4, kArrowLayer = 8, kPanelLayer = 10;
  static constexpr uint32_t kSweepPriority = 129;
  static constexpr int32_t kSweepFrames = 5;
  enum eDir : int32_t { kRight = 0, kLeft = 1, kUp = 2, kDown = 3, kNone = 4 };
  // The answer of a query: a direction and a flow set (2 without flow).
  struct Flow {
    int32_t dir = kNone;
    int32_t set = 2;
  };

  cGmkWork14() : cGmkWork14(0, 0, 0, 0) {}
  cGmkWork14(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWork14() override;
  static cGmkWork14* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  static Flow getFlowAt(const QelVec3& position);
  static void switchFlowAt(const QelVec3& position, int32_t off);
  // The direction a flow tile of the set gives (kNone for any other tile).
  static int32_t tileDirection(int32_t set, uint16_t tile);
  static bool isMember(int32_t set, uint16_t tile);
  static bool isPanelTile(uint16_t tile);

  struct QelCoArgsSweep : QelTask::QelCoArgs {
    QelCoArgsSweep(int32_t c, int32_t r, int32_t o) : column(c), row(r), off(o) {}
    int32_t column, row, off;
  };
  bool coFlowControl(QEL_CO_PARAMS);
  bool coFlowControlLR(QEL_CO_PARAMS);
  bool coFlowControlUD(QEL_CO_PARAMS);

  int32_t flowSet() const { return mCreateArgs[0] > 1 ? 1 : (mCreateArgs[0] < 0 ? 0 : mCreateArgs[0]); }
  int32_t direction() const { return mCreateArgs[1] > 3 ? 3 : (mCreateArgs[1] < 0 ? 0 : mCreateArgs[1]); }
  bool contains(int32_t column, int32_t row) const {
    return mRegion[0] <= column && column <= mRegion[2] && mRegion[1] <= row && row <= mRegion[3];
  }
  // Rewrites one cell of a sweep.
  void rewriteCell(int32_t column, int32_t row, int32_t off);

  // First column, first row, last column, last row (inclusive).
  int32_t mRegion[4] = {0, 0, 0, 0};
};

namespace GmkWork14 {

// The scene's flow region works.
class cShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cShareParams)
 public:
  using SPtr = QelTSharedPointer<cShareParams>;
  static constexpr int32_t kShareKey = 14;
  static cShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static cShareParams* current();
  std::vector<QelTWeakPointer<cGmkWork14>> mWorks;
};

}  // namespace GmkWork14
