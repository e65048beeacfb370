#pragma once
// The ship the player flies over the planet map: eight-direction flight at
// 2 pixels a frame (4 with the boost key), the body turned to its last
// heading, three engine sounds, and the planet number of the map area
// under it. The map scene polls it; the ship never changes the scene.
//
// Coroutine keys: input 96, flight 128, body sequence 392. Directions are
// numbered as the top-view pilots': 0 down-left, 1 down, 2 down-right,
// 3 left, 4 right, 5 up-left, 6 up, 7 up-right, 8 none (y grows upward).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkSoundControl.h"

class cPlSSEventData : public QelObject {
  QEL_DECLARE_DTI(cPlSSEventData)
 public:
  using SPtr = QelTSharedPointer<cPlSSEventData>;
  int32_t mWords[3] = {};
};

class cPlSpaceShip : public cPlWork {
  QEL_DECLARE_DTI(cPlSpaceShip)
 public:
  using SPtr = QelTSharedPointer<cPlSpaceShip>;
  static constexpr uint32_t kInputPriority = 96, kSeqPriority = 392;
  static constexpr int32_t kNoDir = 8;
  static constexpr int32_t kBodyLayer = 20;
  static constexpr int32_t kKeyUp = 24, kKeyDown = 25, kKeyLeft = 22, kKeyRight = 23, kKeyBoost = 37;
  static constexpr uint32_t kIdleSound = 0xaf3b02be, kMoveSound = 0x345835e7, kBoostSound = 0xb07eaa39;
  static constexpr uint32_t kSoundGroup = 0x8001;
  // The scene's flag word bit that holds the ship still and deaf.
  static constexpr uint32_t kSceneBusyFlag = 0x2;

  cPlSpaceShip() : cPlSpaceShip(0, 0, 0, 0) {}
  // `kind` 1 flies the third pilot set's ship.
  cPlSpaceShip(int32_t kind, int32_t b, int32_t c, int32_t d);
  ~cPlSpaceShip() override;

  static cPlSpaceShip* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The ship's sprite package for a scene's list: the guest's for mode 2.
  static void appendResourceList(std::vector<std::string>& list, int32_t mode);
  // The direction vector of a direction index; zero for 8 and beyond, with
  // no current scene, or while the scene's busy flag is set.
  static QelVec3 getShipDirVector(int32_t dir);
  // The planet number the scroll's zone bits give at a point (1 for none).
  static int32_t planetNoOfAttr(uint32_t attr);

  // ---- Own virtual operations, in slot order ----
  virtual bool isDemoActive();
  virtual bool answersTrue() { return true; }
  virtual int32_t getPlanetNo();
  virtual int32_t getPlanetNoAt(const QelVec3& position);
  virtual bool coUpdateInput(QEL_CO_PARAMS);
  virtual bool coUpdateSeq(QEL_CO_PARAMS);
  virtual bool coActionNormal(QEL_CO_PARAMS);
  virtual bool isUpKeyHold() { return isKeyHold(kKeyUp); }
  virtual bool isDownKeyHold() { return isKeyHold(kKeyDown); }
  virtual bool isLeftKeyHold() { return isKeyHold(kKeyLeft); }
  virtual bool isRightKeyHold() { return isKeyHold(kKeyRight); }
  virtual bool isBoostKeyHold() { return isKeyHold(kKeyBoost); }
  virtual uint32_t getBodySeqHash();
  virtual bool keepsSeqTime(uint32_t current, uint32_t next) {
    (void)current;
    (void)next;
    return false;
  }
  virtual void applyFacingRotation();
  virtual float getWalkSpeed() { return 1.8f; }
  virtual void applyMove(const QelVec3& dir, float speed);
  virtual void updateMove();

  // ---- Overrides ----
  bool isGrounded() override { return true; }
  bool isTriggerContact(const QelHitContact&) override { return true; }
  void setEventData(const cPlEventData& data) override;
  bool isEventControlled() override { return static_cast<bool>(mEventData); }
  uint8_t* getHpRef() override;
  bool main(QEL_CO_PARAMS) override;
  bool coAdjust(QEL_CO_PARAMS) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  QelObjSeq* bodySeq() const { return mBodySeq.get(); }

  cObjSeq mBodySeq;
  cObjSeq mAtariSeq;
  int32_t mMoveDir = kNoDir;
  int32_t mPrevMoveDir = kNoDir;
  int32_t mFacingDir = 6;
  cPlSSEventData::SPtr mEventData;
  cWorkSoundControl mBoostSound;
  cWorkSoundControl mMoveSound;
  cWorkSoundControl mIdleSound;
  uint8_t mBoost = 0;
  uint8_t mSoundMute = 0;
};
