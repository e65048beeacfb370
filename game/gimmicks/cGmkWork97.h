#pragma once
// Gimmick 97: the appearing platform. A thin solid platform 2, 5 or 22 cells
// wide that comes in with its in track, stands solid while it is shown and
// goes with its out track when it is hidden. One placed by set data is shown
// at once and stays. The second-floor manager of mid-boss O01 makes its own
// platforms (hidden until it shows them), and each of those tells it on the
// frame a player lands on it.
//
// Creation values: the size type (0 two cells, 1 five, 2 twenty-two; read
// unsigned, anything above 2 is 2), then three free values; the owner
// passes its own second value in the second.
#include <cstdint>

#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

namespace MBsWorkO01 {
class c2ndFloorManager;
}

class cGmkWork97 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork97)
 public:
  using SPtr = QelTSharedPointer<cGmkWork97>;
  static constexpr uint32_t kWorkDef = 28;
  static constexpr int32_t kDrawLayer = 27;
  static constexpr uint32_t kBodyCategory = 0x80000010u;
  static constexpr uint32_t kAppearSound = 0x3C270E47, kDisappearSound = 0x3FA8B33B;
  static constexpr float kBodyOffsetY = -4.0f, kBodyHeight = 8.0f;
  enum Phase : int32_t { kIn = 0, kWait = 1, kOut = 2 };

  struct QelCoArgscoActionMain : QelTask::QelCoArgs {};
  struct QelCoArgscoCheckRidePlayer : QelTask::QelCoArgs {};

  cGmkWork97() : cGmkWork97(0, 0, 0, 0, 0) {}
  cGmkWork97(uint32_t sizeType, int32_t b, int32_t c, int32_t d, int32_t extra);
  ~cGmkWork97() override;

  static cGmkWork97* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // Shown at once and for good.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // The clamped size type: 0, 1 or 2.
  int32_t sizeType() const { return mCreateArgs[0]; }
  uint32_t getTrackHash(int32_t phase) const;
  // {x 0, y -4, width, height 8} of the size type.
  const QelObjAdjust::Box& getBodyRect() const;
  static float widthOf(int32_t sizeType);

  void createBody();
  // Tells the owner of a landing: a player on the body now and not in the
  // last test.
  void checkRideEdge(uint8_t& previous);
  void registerWithOwner();
  // The owner while it lives and has not ended; null otherwise.
  QelTSharedPointer<MBsWorkO01::c2ndFloorManager> liveOwner() const;
  // Whether the solid body is in the ring.
  bool isSolid() const;

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coCheckRidePlayer(QEL_CO_PARAMS);

  QelTWeakPointer<MBsWorkO01::c2ndFloorManager> mOwner;
  cObjSeq mSeq;
  uint8_t mShown = 0;
  uint8_t mBodyReady = 0;
};
