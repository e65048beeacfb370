#pragma once
// The base of every acting game object. On top of the hit work it adds a
// facing, one move control run around the terrain adjustment each frame,
// the standard behaviour coroutines started from main, removal when the
// camera shows another room, commands from event scripts, the standard hit,
// guard and damage sparks, and two death sequences (removal once the boss is
// beaten, and purification). The targeting, geometry and map queries are
// in cActWorkQueries.cpp.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cBaseWorkMoveControl.h"
#include "game/actor/cHitWork.h"

class cBaseAngleMoveControl;
class cPositionMoveControl;
class cAngleAccDecMoveControl;
class cTargetTrackingMoveControl;
class cZOR680MoveControl;

// The answer 1 shared by the overrides that only answer 1 (top-view actors'
// view type among them).
int32_t returnOneInt();

class cActWork : public cHitWork {
  QEL_DECLARE_DTI(cActWork)
 public:
  using SPtr = QelTSharedPointer<cActWork>;

  enum Direction : int32_t { kDirRight = 0, kDirLeft = 1 };
  enum ViewType : int32_t { kViewSide = 0, kViewTop = 1 };
  enum StatusFlags : uint32_t {
    kStatusTargetable = 0x04,
    kStatusUntargetable = 0x08,
    kStatusBlinkWhileEmpty = 0x20,
    kStatusNoDrop = 0x40,
    kStatusNoSparkAsAttacker = 0x200,
    kStatusNoSparkAsTarget = 0x400,
  };
  // Event commands from scripts; the others are ignored.
  enum EventCommand : int32_t {
    kCmdSetX = 0,
    kCmdSetY = 1,
    kCmdSetXY = 2,
    kCmdSetDirection = 3,
    kCmdEnd = 4,
    kCmdEndToo = 8,
  };
  // Coroutine priorities.
  static constexpr uint32_t kMainPriority = 0;
  static constexpr uint32_t kActionPriority = 128;
  static constexpr uint32_t kAdjustPriority = 256;
  static constexpr uint32_t kRemoveCheckPriority = 512;
  // The second action key, stopped with the action at every action change.
  static constexpr uint32_t kSecondActionKey = 384;
  // Attack type that always stuns, and the reaction code it gives.
  static constexpr uint32_t kAttackTypeStun = 52;
  static constexpr int32_t kReactionStun = 4;
  // placeAt: low four bits of the mode 1 put the actor on the ground first.
  static constexpr uint32_t kPlaceOnGround = 1;
  static constexpr float kPlaceGroundRange = 240.0f;
  // Purification: add colour reaches 1 over 30 units, then the actor fades
  // and ends 60 units later.
  static constexpr float kPurifyWhitenTime = 30.0f;
  static constexpr float kPurifyEndTime = 60.0f;
  static constexpr float kAlphaReducePerUnit = 0.05f;
  static constexpr uint32_t kPurifySound = 0xeaad6d5c;

  // Range record of canTarget: a distance limit applies when mLimit is not 0.
  struct TargetRange {
    int32_t mLimit = 0;
    float mDistance = 0.0f;
  };
  // A rectangle relative to the actor's position, unmirrored.
  struct LocalRect {
    float left, top, right, bottom;
  };
  // A rectangle {x, y, width, height} in whole units.
  struct IntRect {
    int32_t x, y, width, height;
  };

  cActWork() : cActWork(0, 0, 0, 0) {}
  cActWork(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cActWork() override;

  static cActWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const QelKVRTypeInfo* getKVRTypeInfo() const override;
  // Script assignment: the hit work's copy, then the fields below (the move
  // control by reference).
  void assignFrom(const cActWork& other);

  // Virtual operations, in slot order.
  virtual int32_t getViewType();
  virtual void getForwardVec(QelVec3& out);
  virtual void requestRemove();
  // `a` and `b` are the command's two 32-bit words: floats (bit patterns)
  // for the positions, an integer for the facing.
  virtual void onEventCommand(int32_t command, uint32_t a, uint32_t b);
  virtual void onGeneratorRelease(int32_t reason);
  // Forgets the partners the hit shape has touched (and its minimum count),
  // so the same works count as first contacts, and are hit, again.
  void clearHitHistory();
  virtual bool canTarget(cWork* candidate, const TargetRange& range);
  virtual void playHitEffect(const QelHitContact& contact, const cHitResultData& result);
  virtual void playDamageEffect();
  virtual bool acceptsTriggerFrom(const QelHitContact& contact, cHitWork* toucher);
  virtual void onPurifyStart();
  virtual void onPurifyEnd();
  virtual bool coAdjust(QEL_CO_PARAMS);
  virtual bool coInitialize(QEL_CO_PARAMS);
  virtual bool coMain(QEL_CO_PARAMS);
  virtual bool coActionDieCommon(QEL_CO_PARAMS);
  virtual bool coRemoveCheck(QEL_CO_PARAMS);

  // Overrides.
  bool main(QEL_CO_PARAMS) override;
  void applySetParams(const QelSetPlacement& placement) override;
  bool isUntargetable() override;
  bool isTargetable() override;
  bool isLockOnTarget() override;
  bool isTriggerContact(const QelHitContact& contact) override;
  int32_t getHitReaction(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  void onKilled(cHitLastHit& lastHit) override;

  // Placement and facing.
  // Position and base position at once, so no movement delta results.
  void setPosition(float x, float y, float z);
  // Nothing for a null actor; mode kPlaceOnGround first puts it on the
  // ground found within 240 pixels below the position.
  static void placeAt(cActWork* actor, const QelVec3& position, uint32_t mode);
  void setDirection(int32_t direction);
  bool isFacingLeft() const { return mDirection != kDirRight; }
  // Script setter: when turned on, the horizontal scale takes the sign of
  // the facing.
  void setLinkFlipScale(bool enable);
  // Top-view actors first switch to the top-view ground state; then the
  // adjust control's next-state word is set.
  void setTerrainMode(int32_t mode);
  // Moves the actor by the vector through one terrain step at once, the
  // step the adjust coroutine runs each frame, so walls and floors stop it
  // in this frame.
  void moveByDelta(float dx, float dy, float dz);

  // The move control.
  void setMoveControl(cBaseWorkMoveControl* control);
  // Releases the control and stops the position motions (channels 0 to 2).
  void releaseMoveControl();
  cBaseWorkMoveControl* getMoveControl() const { return mMoveControl.get(); }
  // Each makes a default control of its class the current one.
  cBaseAngleMoveControl* createAngleMoveControl();
  cPositionMoveControl* createPositionMoveControl();
  cAngleAccDecMoveControl* createAngleAccDecMoveControl();
  cTargetTrackingMoveControl* createTargetTrackingMoveControl();
  cZOR680MoveControl* createZOR680MoveControl();

  // Deaths and event scripts.
  void startBossDeadRemove();
  // Makes the actor addressable by event scripts under the text's hash.
  void registerDemoName(const char* name);
  bool coBossDeadRemove(QEL_CO_PARAMS);
  // The purification death's record: nothing to carry.
  struct QelCoArgscoActionDiePurification : QelTask::QelCoArgs {};
  bool coActionDiePurification(QEL_CO_PARAMS);
  bool coSubActionAlphaReduce(QEL_CO_PARAMS);

  // Queries: targets, geometry and map probes (cActWorkQueries.cpp).
  cActWork* findNearestTarget();
  void getTargetPlayerPos(QelVec3& out, bool useNearest);
  void getTargetAimPos(QelVec3& out);
  float getAngleToTarget(const QelVec3& point);
  int32_t isTargetLeft(cWork* other);
  void getVecTo(cWork* other, QelVec3& out);
  float getDistanceTo(cWork* other);
  bool isPosInLocalRect(const QelVec3& point, const LocalRect& rect);
  void dropItem();
  bool isSolidAt(const QelVec3& point);
  uint32_t getMapCodeAt(const QelVec3& point);
  bool isMapAttr10At(const QelVec3& point);
  bool testMapAttrClass10(uint32_t code);
  bool isRectOnMapClass(int32_t kind);
  bool checkRectCornersSolid(const QelVec3& position, const IntRect& rect, uint32_t ignoreBits);

  int32_t mManagerKey = -1;
  int32_t mSpareWord = 0;
  int32_t mDirection = kDirRight;
  uint8_t mSpareByte0 = 0;
  uint8_t mSpareByte1 = 0;
  bool mLinkFlipScale = false;
  uint8_t mSpareByte3 = 0;
  int32_t mSpareWords[3] = {};
  QelVec3 mPlacedPos;
  cBaseWorkMoveControl::SPtr mMoveControl;
  int32_t mRoomRemoveEnable = 0;
  uint32_t mStatusFlags = 0;

 protected:
  // The action change of every acting work: ends the coroutines of the
  // action keys (128 and 384), records the action's hashed name and starts
  // it at 128, so it runs in this same frame.
  void switchAction(Coroutine action, const char* name, QelCoArgs* args = nullptr);
  // Whether the camera, not moving between rooms, shows a room other than
  // `room` while room removal is enabled.
  bool hasLeftRoom(uint8_t room);

 private:
  // One frame of the adjust coroutine.
  void stepAdjust();
};
