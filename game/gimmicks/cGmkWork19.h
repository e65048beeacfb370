#pragma once
// Gimmick 19: a poison water generator at the edge of a pool of water tiles.
// While it runs it spews and keeps its water poisoned; a fresh hit of attack
// type 1 or 36 stops it, it goes down and the water is purified. With its
// first spawn parameter 0 it stays down for good and sets game flag
// 827 + parameter 2; otherwise it restarts 1800 frames later and poisons the
// water again. The water is a second work with one sprite per 16-pixel tile
// of the pool, whose rectangles form its hit shape while it is poisoned; the
// players' floor test asks each generator whether a point lies in its
// poisoned pool.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork19;
class cGmkWork19Water;

// One water tile: its sprite and, during a purification, its sparkle. Made
// without a water (the type registry's plain create) it loads nothing.
class cGmkWork19WaterSeq : public QelObject {
  QEL_DECLARE_DTI(cGmkWork19WaterSeq)
 public:
  using SPtr = QelTSharedPointer<cGmkWork19WaterSeq>;
  enum Part : int32_t { kLeft = 0, kMiddle = 1, kRight = 2 };
  enum State : int32_t { kPoisoned = 0, kClean = 1 };

  cGmkWork19WaterSeq() : cGmkWork19WaterSeq(QelVec3(), nullptr, kRight) {}
  cGmkWork19WaterSeq(const QelVec3& position, cGmkWork19Water* water, int32_t part);
  ~cGmkWork19WaterSeq() override;

  static cGmkWork19WaterSeq* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The tile track of a part and state: "PoisonWater_L", "water_L", ...
  static uint32_t trackHash(int32_t part, int32_t state);

  // Turns the tile clean, with a sparkle at its centre the first time.
  void startPurify();
  // Ends the sparkle, when there is one.
  void endEffect();

  QelTWeakPointer<cGmkWork19Water> mWater;
  int32_t mPart = kRight;
  int32_t mState = kPoisoned;
  cObjSeq mSeq;
  cObjSeq mEffectSeq;
  // The tile's left edge in the water's frame.
  QelVec3 mPos;
};

// The generator's water. Its hit registration (hit-enable bit) is on while
// it is poisoned, give or take 5 frames at each change.
class cGmkWork19Water : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork19Water)
 public:
  using SPtr = QelTSharedPointer<cGmkWork19Water>;
  static constexpr uint32_t kWorkDef = 27;
  static constexpr uint32_t kPurifySound = 0x8037B24F;
  static constexpr float kChangeFrames = 5.0f;

  cGmkWork19Water() : cGmkWork19Water(0, 0, 0, 0, 0) {}
  cGmkWork19Water(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cGmkWork19Water() override;

  static cGmkWork19Water* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Lays out `count` tiles from left to right: the pool spans -16 count to 0
  // of the water's frame for a pool on the left (direction < 0), 0 to
  // 16 count otherwise. With `checkFlag` set and game flag 827 + offset
  // already set, the water starts marked purified.
  void buildSegments(int32_t count, int32_t direction, bool checkFlag, int32_t flagOffset);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionPoison(QEL_CO_PARAMS);
  bool coActionClean(QEL_CO_PARAMS);
  bool coUpdateScroll(QEL_CO_PARAMS);

  QelTWeakPointer<cGmkWork19> mOwner;
  // The tiles, left to right.
  std::vector<cGmkWork19WaterSeq::SPtr> mSegments;
  // 0 poisoned, 1 purified: written by the generator.
  int32_t mPurified = 0;
};

class cGmkWork19 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork19)
 public:
  using SPtr = QelTSharedPointer<cGmkWork19>;
  static constexpr uint32_t kWorkDef = 27;
  // The floor kind of a point in the poisoned pool; 0 elsewhere.
  static constexpr int32_t kFloorPoison = 2;
  static constexpr float kCellWidth = 16.0f;
  // The pool lies in the 16 pixels below the generator's origin.
  static constexpr float kPoolDepth = 16.0f;
  static constexpr uint16_t kWaterTile = 488, kWaterTileAlt = 75;
  static constexpr int32_t kStoppedFlag = 827;
  static constexpr float kRebootFrames = 1800.0f;
  static constexpr uint32_t kHitQualified = 0x1;
  enum Anim : int32_t { kRunning = 0, kStopping = 1, kDown = 2, kRestarting = 3 };

  cGmkWork19() : cGmkWork19(0, 0, 0, 0, 0) {}
  cGmkWork19(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cGmkWork19() override;

  static cGmkWork19* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  static uint32_t trackHash(int32_t anim);
  static bool isWaterTile(uint16_t tile) { return tile == kWaterTile || tile == kWaterTileAlt; }

  // 2 when the point lies in the poisoned pool: across the pool's tiles from
  // the generator's x toward the pool's side, and from 16 pixels below the
  // generator's y up to it, all bounds included. 0 without water, before
  // the pool was measured (direction 0) or while the water is clean.
  int32_t getFloorKindAt(const QelVec3& point);

  // Makes the water on scene layer 2 and measures the pool in map layer 0
  // on the row 8 pixels below the generator.
  void createWater();

  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionBeforeStop(QEL_CO_PARAMS);
  bool coActionStop(QEL_CO_PARAMS);
  bool coActionReboot(QEL_CO_PARAMS);
  bool coUpdateScroll(QEL_CO_PARAMS);

  // The water this generator made; empty once the water has ended.
  QelTWeakPointer<cGmkWork19Water> mWater;
  int32_t mAnimIndex = kRunning;
  cObjSeq mSeq;
  // The side the pool lies on: -1 left, +1 right, 0 not measured yet.
  int32_t mWaterDir = 0;
  // kHitQualified: a qualifying hit since the running action began.
  uint32_t mGenHitFlags = 0;

 private:
  void play(int32_t anim);
  void setWaterPurified(int32_t purified);
};
