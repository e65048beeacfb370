#pragma once
// Gimmick 03: crystal blocks of top-view stages. A spawner (cGmkWork03)
// placed by set data creates one block, or in its repeating mode a new
// moving block at a fixed interval. A block stays in place, travels in one
// of eight directions or shuttles back and forth; it is a solid body drawn
// with a body, a shade and a core overlay that takes the hits. A hit breaks
// its core and it falls: depending on the cells under its footprint it
// shatters where it stands, settles into a pit and fills it (the pit tiles
// become floor), or sinks away. Blocks end with their spawner.
//
// Spawner creation values: the kind (0 stay, 1 moving, 2 repeating source
// of moving blocks, 3 shuttling); low nibble the face code and bits 4 to 7
// the shape code; low nibble the direction code and bits 4 to 7 the speed
// code; for kind 3 the shuttle distance in tiles written as decimal digits
// in hexadecimal nibbles, for kind 2 the repeat-interval code.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;
class cGmkWork03;

class cGmkWork03BlockBase : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork03BlockBase)
 public:
  using SPtr = QelTSharedPointer<cGmkWork03BlockBase>;
  enum Kind : int32_t { kStay = 0, kMove = 1, kRepeat = 2, kTurn = 3 };
  enum Flags : uint32_t {
    kHitTaken = 0x01,
    kFalling = 0x02,
    kFinished = 0x04,
    kSettled = 0x08,
    kMayLeave = 0x10,
  };
  enum Side : int32_t { kSideUp = 0, kSideRight = 1, kSideLeft = 2, kSideUnder = 3, kSideNone = 4 };
  enum Landing : int32_t { kLandBreak = 0, kLandStop = 1, kLandVanish = 2 };
  static constexpr uint16_t kPitTile = 4, kFloorTile = 0;
  static constexpr uint32_t kPitMapKind = 10, kBodyMapKind = 26;
  static constexpr uint32_t kBreakSound = 0x2d23e512, kStopSound = 0xf5d17783;
  static constexpr float kLeaveDistance = 208.0f;

  cGmkWork03BlockBase() : cGmkWork03BlockBase(QelVec3(), "", 0, 0, 0, 0, nullptr) {}
  cGmkWork03BlockBase(const QelVec3& pos, const char* file, int32_t kind, int32_t shapeCode, int32_t faceCode,
                      int32_t dirCode, cGmkWork03* spawner);

  static cGmkWork03BlockBase* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool coMain(QEL_CO_PARAMS) override;

  virtual bool isFinished();
  virtual void stopMotion();
  virtual bool coChkShadow(QEL_CO_PARAMS);
  virtual bool coActionMove(QEL_CO_PARAMS);
  virtual bool coActionFall(QEL_CO_PARAMS);
  virtual bool coActionBreak(QEL_CO_PARAMS);
  virtual bool coActionStop(QEL_CO_PARAMS);
  virtual bool coActionVanish(QEL_CO_PARAMS);

  int32_t checkLandingCells();
  void startMoveToTarget();
  bool isLowerSideOpen();
  // The code of another work's body of map-code kind 26 at the point, else
  // the map's code there.
  uint32_t getMapCodeAt(const QelVec3& point);
  bool isBodyEnabled() const;
  // The direction's angle in degrees.
  float angle() const;
  void boxSize(float& width, float& height) const;

  cObjSeq mSeqBody, mSeqShade, mSeqCore;
  QelVec3 mHomePos;
  QelVec3 mTargetPos;
  QelTWeakPointer<cGmkWork03> mSpawner;
  int32_t mKind = 0;
  int32_t mDirIndex = 0;
  uint32_t mFlags = 0;
  int32_t mFaceIndex = 0;
  int32_t mShape = 0;
  int32_t mHitSide = kSideNone;
  std::vector<std::pair<int32_t, int32_t>> mCells;

 protected:
  void changeAction(bool (cGmkWork03BlockBase::*action)(QEL_CO_PARAMS), const char* name);
  bool isFarOffScreen() const;

 private:
  void createBody();
};

class cGmkWork03BlockStay : public cGmkWork03BlockBase {
  QEL_DECLARE_DTI(cGmkWork03BlockStay)
 public:
  using cGmkWork03BlockBase::cGmkWork03BlockBase;
  cGmkWork03BlockStay() = default;
  bool coActionMove(QEL_CO_PARAMS) override;
};

class cGmkWork03BlockMove : public cGmkWork03BlockBase {
  QEL_DECLARE_DTI(cGmkWork03BlockMove)
 public:
  using SPtr = QelTSharedPointer<cGmkWork03BlockMove>;
  cGmkWork03BlockMove() : cGmkWork03BlockMove(QelVec3(), "", 0, 0, 0, 0, 0, 0, nullptr) {}
  cGmkWork03BlockMove(const QelVec3& pos, const char* file, int32_t kind, int32_t shapeCode, int32_t faceCode,
                      int32_t dirCode, int32_t speedCode, int32_t setting, cGmkWork03* spawner);
  static cGmkWork03BlockMove* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool isFinished() override;
  bool coActionMove(QEL_CO_PARAMS) override;
  void updateRoomCount();

  int32_t mSpeedIndex = 0;
  int32_t mSetting = 0;
  float mDistance = 0.0f;
  uint8_t mRoom = 0, mPrevRoom = 0, mRoomChanges = 0;
};

class cGmkWork03BlockTurn : public cGmkWork03BlockBase {
  QEL_DECLARE_DTI(cGmkWork03BlockTurn)
 public:
  using SPtr = QelTSharedPointer<cGmkWork03BlockTurn>;
  cGmkWork03BlockTurn() : cGmkWork03BlockTurn(QelVec3(), "", 0, 0, 0, 0, 0, 0, nullptr) {}
  cGmkWork03BlockTurn(const QelVec3& pos, const char* file, int32_t kind, int32_t shapeCode, int32_t faceCode,
                      int32_t dirCode, int32_t speedCode, int32_t tiles, cGmkWork03* spawner);
  static cGmkWork03BlockTurn* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool coActionMove(QEL_CO_PARAMS) override;
  // Start one half of a leg: the accelerating or the decelerating motion;
  // answers its frames.
  float startAccelLeg();
  float startDecelLeg();

  float mLegFrames = 0.0f;
  int8_t mSignX = 1, mSignY = 1;
  int32_t mSpeedIndex = 0;
  int32_t mTiles = 0;

 private:
  float startLeg(int32_t mode);
};

class cGmkWork03 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork03)
 public:
  using SPtr = QelTSharedPointer<cGmkWork03>;
  static constexpr uint32_t kWorkDef = 3;

  cGmkWork03() : cGmkWork03(0, 0, 0, 0) {}
  cGmkWork03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);

  static cGmkWork03* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // The repeat interval of a code, in frames.
  static float repeatInterval(int32_t code);

  bool coMain(QEL_CO_PARAMS) override;
  bool spawnBlock();
  bool updateRepeatSpawn();
  int32_t getDecimalSetting() const;
  int32_t spawnKind() const { return mCreateArgs[0]; }

  float mRepeatTimer = 0.0f;
  // The last block made, for whoever watches the spawner.
  QelTWeakPointer<cGmkWork03BlockBase> mLastBlock;

 private:
  // What a block takes from the settings: where it is made, the shape,
  // face (4 and 5 exchanged), direction and speed codes.
  struct BlockSettings {
    QelVec3 at;
    int32_t shape, face, dir, speed;
  };
  BlockSettings blockSettings() const;
  cGmkWork03BlockMove* makeMovingBlock();
  void place(cGmkWork03BlockBase* block);
};
