#pragma once
// Gimmick 08 of the side-view sand and snow area: works made when sand and
// snow map cells are hit. A launcher covers the run of equal cells through
// the hit cell, throws a piece of its material out of the hit cell and then
// out of every further cell of the hit row on both sides, one cell every
// 1.5 frames, and ends once its pieces have landed. A flowing-snow
// destroyer covers the run of flowing snow through the hit cell and clears
// it row by row, from the highest row index down, one row every 10 frames.
#include <cstdint>
#include <vector>

#include "game/actor/cObjSeq.h"
#include "game/flow/cScene.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork08 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork08)
 public:
  using SPtr = QelTSharedPointer<cGmkWork08>;
  static constexpr uint32_t kWorkDef = 14;
  // The area ids of the sand and snow area.
  static constexpr uint32_t kAreaA = 0x600000C, kAreaB = 0x600002A;
  // Attribute tiles (layer id 1) and picture tiles (layer id 0).
  static constexpr uint16_t kSand = 176, kSnow = 178, kClearedSnow = 179;
  static constexpr uint16_t kSnowPictureFirst = 1728, kSnowPictureLast = 1730, kClearedShift = 16;

  cGmkWork08() : cGmkWork08(0, 0, 0, 0) {}
  cGmkWork08(int32_t a, int32_t b, int32_t c, int32_t d);
  static cGmkWork08* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  int32_t getViewType() override { return kViewSide; }
  static bool isSandSnowArea();
};

namespace GmkWork08 {

// A run of cells in cells: centre column and row, width and height.
struct cRegion {
  int32_t centreColumn = 0, centreRow = 0, width = 0, height = 0;
  bool covers(int32_t column, int32_t row) const;
};
// The run of tile `value` on the attribute layer through (column, row):
// along the row and along the column only.
cRegion findRegion(int32_t column, int32_t row, uint16_t value);

class cLaunchedObject;

class cLaunchBase : public cGmkWork08 {
  QEL_DECLARE_DTI(cLaunchBase)
 public:
  using cGmkWork08::cGmkWork08;
  cLaunchBase() : cLaunchBase(0, 0, 0, 0) {}
};

class cLauncher : public cLaunchBase {
  QEL_DECLARE_DTI(cLauncher)
 public:
  using SPtr = QelTSharedPointer<cLauncher>;
  static constexpr uint32_t kSound = 0x714c5ec2;
  static constexpr float kSideStep = 1.5f;

  cLauncher() : cLauncher(0, 0, 0, 0) {}
  cLauncher(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cLauncher() override;
  static cLauncher* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool isNearScreen() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionGenerate(QEL_CO_PARAMS);
  struct QelCoArgsSide : QelTask::QelCoArgs {
    explicit QelCoArgsSide(int32_t d) : direction(d) {}
    int32_t direction;
  };
  bool coSubActionGenerate(QEL_CO_PARAMS);

  int32_t material() const { return mCreateArgs[0] > 1 ? 1 : (mCreateArgs[0] < 0 ? 0 : mCreateArgs[0]); }
  // Launches one piece at (column, hit row) when that attribute tile is the
  // launcher's material.
  bool launchAt(int32_t column);
  void spawnLaunchedObject(int32_t column, int32_t row);
  void forget(cLaunchedObject* object);
  size_t liveObjects() const;

  cObjSeq mSeq;
  std::vector<QelTWeakPointer<cLaunchedObject>> mObjects;
  cRegion mRegion;
  int32_t mHitColumn = 0, mHitRow = 0;
  int32_t mSideThreads = 0;
};

class cLaunchedObject : public cLaunchBase {
  QEL_DECLARE_DTI(cLaunchedObject)
 public:
  using SPtr = QelTSharedPointer<cLaunchedObject>;
  static constexpr float kLaunchSpeedSquared = 51.6224f;
  static constexpr float kGravity = -0.20165f;
  static constexpr float kFallLimit = 80.0f;

  cLaunchedObject() : cLaunchedObject(0, 0, 0, 0) {}
  cLaunchedObject(int32_t a, int32_t b, int32_t c, int32_t d);
  static cLaunchedObject* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coSubActionMove(QEL_CO_PARAMS);
  void onEnd();

  int32_t material() const { return mCreateArgs[0] > 1 ? 1 : (mCreateArgs[0] < 0 ? 0 : mCreateArgs[0]); }
  int32_t size() const { return mCreateArgs[1] > 1 ? 1 : (mCreateArgs[1] < 0 ? 0 : mCreateArgs[1]); }
  // The track of a phase: 0 up, 1 stop, 2 down.
  uint32_t track(int32_t phase) const;
  bool isRising() const;

  cObjSeq mSeq;
  QelTWeakPointer<cLauncher> mOwner;
  QelVec3 mHome;
};

class cDestroyerFlowingSnow : public cGmkWork08 {
  QEL_DECLARE_DTI(cDestroyerFlowingSnow)
 public:
  using SPtr = QelTSharedPointer<cDestroyerFlowingSnow>;
  static constexpr uint32_t kSound = 0x1ef706b9;
  static constexpr int32_t kRowFrames = 10;

  cDestroyerFlowingSnow() : cDestroyerFlowingSnow(0, 0, 0, 0) {}
  cDestroyerFlowingSnow(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cDestroyerFlowingSnow() override;
  static cDestroyerFlowingSnow* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool isNearScreen() override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDestroy(QEL_CO_PARAMS);

  cRegion mRegion;
};

// The scene's live launchers and destroyers (key 3). Links are weak, and a
// work that has ended no longer counts.
class cShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(cShareParams)
 public:
  using SPtr = QelTSharedPointer<cShareParams>;
  static constexpr int32_t kShareKey = 3;
  static cShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The current scene's, made on first use; null without a scene.
  static cShareParams* current();

  template <class W>
  static void drop(std::vector<QelTWeakPointer<W>>& list, const W* work) {
    for (auto it = list.begin(); it != list.end();) it = (!*it || it->get() == work) ? list.erase(it) : it + 1;
  }

  std::vector<QelTWeakPointer<cDestroyerFlowingSnow>> mDestroyers;
  std::vector<QelTWeakPointer<cLauncher>> mLaunchers;
};

cLauncher* createLauncherAtCell(int32_t column, int32_t row);
cDestroyerFlowingSnow* createDestroyerAtCell(int32_t column, int32_t row);
// Clears the flowing snow of a row between two columns (widened over the
// run of snow they touch); the vapour bursts are owned by `owner`.
void destroyRow(int32_t first, int32_t last, int32_t row, cWork* owner);

}  // namespace GmkWork08
