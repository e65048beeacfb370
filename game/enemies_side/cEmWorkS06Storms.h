#pragma once
// The storms enemy S06 calls up in front of itself: columns of 16-pixel
// cells standing on the ground, as tall as the room above allows (two to
// six). A sandstorm waits while its master spins, is pushed forward,
// shrinks to two cells over 120 frames of travel and blows away then or at
// a wall. An ice storm freezes into a stack of ice blocks that rest on one
// another, slide forward when released and shatter at a wall or when
// destroyed; the ice storm, invisible once frozen, goes with its last block.
// Every link between storm, blocks and master is weak: each ends on its own.
#include <cstdint>
#include <list>

#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/enemy_shots/cEshMasterLink.h"

namespace EmWorkS06 {

inline constexpr const char* kPackage = "Emv06_01.osb";
inline constexpr int32_t kTaskGroup = 7;
inline constexpr int32_t kStormLayer = 21;
inline constexpr int32_t kMinCells = 2, kMaxCells = 6;

// The storm animations, by cell count n.
enum StormTrack : int32_t {
  kStorm6Start = 0, kStorm6 = 1, kStorm6End = 2,
  kStorm5Start = 3, kStorm5 = 4, kStorm5End = 5,
  kStorm4Start = 6, kStorm4 = 7, kStorm4End = 8,
  kStorm3Start = 9, kStorm3 = 10, kStorm3End = 11,
  kStorm2Start = 12, kStorm2 = 13, kStorm2End = 14,
  kIce6 = 15, kIce5 = 16, kIce4 = 17, kIce3 = 18, kIce2 = 19,
  kIceBlockTrack = 20,
  kStormTrackCount = 21,
};
// The hashed name of a track; index 0's for an index past the table.
uint32_t stormTrackHash(int32_t index);
int32_t startTrackFor(int32_t cells);
int32_t loopTrackFor(int32_t cells);
int32_t endTrackFor(int32_t cells);
int32_t iceTrackFor(int32_t cells);
// Cells of a column from the ceiling distance `height` (contact y - y),
// rounded to whole cells and kept to [low, 6]; signed, so a contact at or
// below the storm's feet counts as no room.
int32_t cellsUnder(float height, int32_t low);

class cEshWork : public ::cEshWork {
  QEL_DECLARE_DTI(cEshWork)
 public:
  using SPtr = QelTSharedPointer<cEshWork>;
  static constexpr uint32_t kWorkDef = 2;

  cEshWork() : cEshWork(0, 0, 0, 0, 0) {}
  cEshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEshWork() override;
  static cEshWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Lets the storm (or block) start moving; nothing in the base.
  virtual void release() {}
  virtual bool coMainChild(QEL_CO_PARAMS);
  bool coMain(QEL_CO_PARAMS) override;
  QelObjSeq* getShotObjSeq() override { return mSubSeq.get(); }

  // The master still lives and has hit points left.
  bool isMasterAlive();
  // Gravity while airborne, capped at 16 per frame.
  bool coSubActionMove(QEL_CO_PARAMS);
  void playStormTrack(int32_t index);
  float facingSign() const { return isFacingLeft() ? -1.0f : 1.0f; }
  // The ceiling above the feet within `tiles`, bodies included; false without one.
  bool probeCeiling(uint32_t tiles, float& contactY);

  cEshMasterLink mMaster;
  cObjSeq mSubSeq;

 protected:
  // Puts a made work of this family at `at` with the facing, joins it to
  // the enemy-shot group and hands it the owner's user word.
  static void enterScene(::cEshWork* work, const QelVec3& at, int32_t direction, uint32_t userWord);
  friend class cIceStorm;
};

class cSandstorm : public cEshWork {
  QEL_DECLARE_DTI(cSandstorm)
 public:
  static constexpr uint32_t kBlowSound = 0x718E88E5u;
  static constexpr float kSpeed = 2.0f;
  // Elapsed units (two a frame) of travel before it blows away.
  static constexpr float kTravel = 240.0f;

  cSandstorm() : cSandstorm(0, 0, 0, 0, 0) {}
  cSandstorm(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cSandstorm() override;
  static cSandstorm* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void release() override { mReleased = 1; }
  bool coMainChild(QEL_CO_PARAMS) override;
  void measureCells();
  void shrinkCells(float elapsed);
  bool coActionStay(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionDelete(QEL_CO_PARAMS);

  int32_t mCellMax = kMaxCells;
  int32_t mCellCount = kMaxCells;
  uint8_t mReleased = 0;

 private:
  void setColumnBox(int32_t cells);
};

class cIceBlock;

class cIceStorm : public cEshWork {
  QEL_DECLARE_DTI(cIceStorm)
 public:
  cIceStorm() : cIceStorm(0, 0, 0, 0, 0) {}
  cIceStorm(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  // Kills every block still standing.
  ~cIceStorm() override;
  static cIceStorm* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void release() override { mReleased = 1; }
  bool coMainChild(QEL_CO_PARAMS) override;
  bool coActionStay(QEL_CO_PARAMS);
  void buildBlocks();
  // Drops the block from the stack; the storm ends with its last block.
  void removeBlock(cIceBlock* block);

  std::list<QelTSharedPointer<cIceBlock>> mBlocks;
  uint8_t mReleased = 0;
};

class cIceBlock : public cEshWork {
  QEL_DECLARE_DTI(cIceBlock)
 public:
  static constexpr uint32_t kBreakSound = 0xF14A1055u;
  static constexpr float kSpeed = 2.5f;

  cIceBlock() : cIceBlock(0, 0, 0, 0, 0) {}
  cIceBlock(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cIceBlock() override;
  static cIceBlock* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // On the ground, or resting on a block made before it in the stack.
  bool isGrounded() override;
  void onKilled(cHitLastHit& lastHit) override;
  void release() override;
  // Breaks into debris pushed along `sign`; once only.
  void shatter(float sign);
  bool coActionMove(QEL_CO_PARAMS);
  bool coPostActionMove(QEL_CO_PARAMS);

  QelTWeakPointer<cIceStorm> mStorm;
  float mLandY = 0.0f;
  uint8_t mBroken = 0;
  uint8_t mLanded = 0;
};

}  // namespace EmWorkS06
