#pragma once
// Two invisible stage objects placed by set data. The demo trigger starts an
// event of the area's script the moment the player walks into its rectangle,
// again each time the player comes back in. The endless spawner keeps
// feeding top-view T02s in from just off the screen's edges while the camera
// stays in its area, at random intervals, pausing its count while three of
// its enemies live.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;

namespace GmkDemoTrigger {

// Creation values: the event number; the size, width in tiles in bits 8-15
// and height in tiles in bits 0-7. It has no type record of its own.
class cGmkDemoTrigger : public cGmkWork {
 public:
  using SPtr = QelTSharedPointer<cGmkDemoTrigger>;
  static constexpr uint32_t kWorkDef = 29;
  static constexpr uint32_t kSetKind = 0x6001D;

  cGmkDemoTrigger(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  // The set entry's four values, placed at its position.
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  int32_t eventNumber() const { return mCreateArgs[0]; }
  int32_t widthTiles() const { return (mCreateArgs[1] >> 8) & 0xff; }
  int32_t heightTiles() const { return mCreateArgs[1] & 0xff; }
  // The player's position (zero without one) strictly inside the rectangle.
  bool isPlayerInside();

  // No hit parameters are applied.
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
};

}  // namespace GmkDemoTrigger

class cGmkEndlessPopBase : public cActWork {
  QEL_DECLARE_DTI(cGmkEndlessPopBase)
 public:
  using SPtr = QelTSharedPointer<cGmkEndlessPopBase>;

  cGmkEndlessPopBase(int32_t a, int32_t b, int32_t c, int32_t d);

  static cGmkEndlessPopBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coSubChkBoot(QEL_CO_PARAMS);
  // The current scene camera's position within the area around the
  // spawner, bounds included; false without a camera.
  virtual bool isCameraInArea();
  virtual void spawn() = 0;
  virtual bool isLimitReached() = 0;

  float mAreaWidth = 0.0f;
  float mAreaHeight = 0.0f;
  const float* mIntervals = nullptr;
  uint32_t mIntervalCount = 0;
  // Frames counted towards the next spawn.
  float mElapsed = 0.0f;

 private:
  float drawInterval();
};

// Creation value 0: the group shared with the T02s it spawns.
class cGmkEndlessPopEmT02 : public cGmkEndlessPopBase {
  QEL_DECLARE_DTI(cGmkEndlessPopEmT02)
 public:
  using SPtr = QelTSharedPointer<cGmkEndlessPopEmT02>;
  static constexpr uint32_t kWorkDef = 224;
  static constexpr uint32_t kSetKind = 0x600E0;
  static constexpr uint32_t kLiveLimit = 3;
  static constexpr int32_t kEnemyLayer = 6;
  static constexpr int32_t kCandidateCount = 6;
  // Offsets from the camera centre: where each candidate is checked for a
  // solid tile and where its enemy appears.
  static const QelVec3 kCheckOffsets[kCandidateCount];
  static const QelVec3 kSpawnOffsets[kCandidateCount];

  cGmkEndlessPopEmT02() : cGmkEndlessPopEmT02(0, 0, 0, 0) {}
  cGmkEndlessPopEmT02(int32_t a, int32_t b, int32_t c, int32_t d);

  static cGmkEndlessPopEmT02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  void spawn() override;
  // Three or more live T02s of its group created with a second value of 1.
  bool isLimitReached() override;

 private:
  bool isCandidateFree(const QelVec3& point);
};
