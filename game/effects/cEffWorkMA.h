#pragma once
// The vehicle a pilot left behind: a work on scene layer 8 that stands where
// the vehicle was parked, falls to the ground when the ground goes, and
// writes its position, facing and area into the game record every frame so
// the game knows where the vehicle waits. Boarding it is refused while it is
// buried in a solid cell or, during a boss battle, off the screen.
// It shows the vehicle's body, its wheels through a tyre control fed the
// idle state, and its idle palette animation on a hidden sequence that
// shares the body's palette.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"

class QelObjSeq;
class cMATireControl;

class cEffWorkMA : public cEffWork {
  QEL_DECLARE_DTI(cEffWorkMA)
 public:
  using SPtr = QelTSharedPointer<cEffWorkMA>;

  // The work-definition word of the parked vehicle.
  static constexpr uint32_t kWorkDefParked = 10;
  static constexpr int32_t kSceneLayer = 8;
  // Terrain box: centre 6 above the position, 18 by 12; tile bit 0x8000000
  // is passed through.
  static constexpr int32_t kBoxOffsetY = 6;
  static constexpr int32_t kBoxWidth = 18;
  static constexpr int32_t kBoxHeight = 12;
  static constexpr int32_t kBoxIgnoreBits = 0x8000000;
  // The corner codes ORed that mean the vehicle is buried.
  static constexpr uint32_t kBuriedCode = 0x10;
  // Vertical acceleration once the ground under it is gone.
  static constexpr float kFallAccel = -0.1f;

  cEffWorkMA() : cEffWorkMA(0) {}
  explicit cEffWorkMA(int32_t type);
  ~cEffWorkMA() override;

  static cEffWorkMA* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The parked vehicle of the type (0 main tank, 1 and 2 the other pilots'
  // vehicles), last on scene layer 8 and hanging from that layer. `vehicle`
  // is the driven vehicle being left (may be null); `waitDelay` counts the
  // frames until the idle track. Without a scene context it is made but
  // placed nowhere. A type outside 0 to 2 (from a save) counts as 0.
  static cEffWorkMA* create(cWork* vehicle, int32_t type, float waitDelay);

  // True when the tile codes under the four corners of the terrain box at
  // the current position, ORed, are exactly a plain solid block.
  bool checkCellAttr();
  // False only during a boss battle while the vehicle is near the screen and
  // one end of its box (position +- half the width) is off it.
  bool isInScreen();

  bool coMain(QEL_CO_PARAMS) override;

  // The vehicle's body, when one is shown.
  QelTWeakPointer<QelObjSeq> mBodySeq;
  // "main", the track name every play request passes.
  QelString mTrackName;
  float mWheelDistance = 0.0f;
  float mWaitDelay = 0.0f;
  bool mStuck = false;
  // The SP-exhausted mark carried over to the vehicle that boards it again.
  bool mSystemCrash = false;
  // Never shown: it runs the palette animation the body shares.
  cObjSeq mPaletteSeq;
  QelTSharedPointer<cMATireControl> mTireControl;

 private:
  // One frame: the fall, the idle countdown and the game record.
  void stepParked(bool& grounded);
};
