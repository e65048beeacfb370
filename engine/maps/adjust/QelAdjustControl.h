#pragma once
// The terrain adjust control: the per-actor controller that moves an
// axis-aligned hit box through the stage's tile map and the solid bodies of
// other actors. It knows nothing of gravity or input: the owner moves its
// object controller by a velocity, and the control turns that requested
// movement into a corrected position, a contact report and a state index.
// The states (Free, Fly, Ground, Rise, Fall, 2ndFloorFall) are objects held
// by index; owners replace some of them with their own modes.
//
// Coordinates: x grows to the right, y upward, so the floor side of a box is
// its -y side. z is carried along and never collided.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "engine/maps/body/QelObjAdjust.h"

class QelAdjustControl;
class QelAdjustControlState;
class QelObjController;
class QelObjParams;
class QelScroll;
struct QelScrollContext;
class QelWorkBase;

// What one step of the control reports. A plain value, copied by assignment.
struct QelAdjustControlResult {
  enum Flag : uint32_t {
    kWallPlusX = 0x1,       // a tile wall stopped movement toward +x
    kWallMinusX = 0x2,      // a tile wall stopped movement toward -x
    kFloorLift = 0x4,       // lifted out of a tile floor
    kCeiling = 0x8,         // a tile ceiling stopped upward movement
    kBodyPushMinusX = 0x10, // a solid body pushed toward -x
    kBodyPushPlusX = 0x20,  // a solid body pushed toward +x
    kBodyPushUp = 0x40,
    kBodyPushDown = 0x80,
    kOnTiles = 0x100,       // standing on the tile map
    kOnBody = 0x200,        // standing on a solid body
    kCarrierChanged = 0x400,
    kCorrectionDiscarded = 0x800,
  };

  QelAdjustControlResult() = default;
  QelAdjustControlResult(const QelAdjustControlResult&) = default;
  QelAdjustControlResult& operator=(const QelAdjustControlResult&) = default;
  virtual ~QelAdjustControlResult() = default;

  // Map code (or body attribute) of the floor, the ceiling and the wall met.
  uint32_t groundCode = 0;
  uint32_t ceilingCode = 0;
  uint32_t wallCode = 0;
  uint32_t flags = 0;
  QelVec3 position;     // the adjusted position
  QelVec3 carriedMove;  // what the carrier moved the actor by in the last sub-step
};

// What a map query reports.
struct QelAdjustControlGetDataResult {
  QelAdjustControlGetDataResult() = default;
  QelAdjustControlGetDataResult(const QelAdjustControlGetDataResult&) = default;
  QelAdjustControlGetDataResult& operator=(const QelAdjustControlGetDataResult&) = default;
  virtual ~QelAdjustControlGetDataResult() = default;

  bool mHit = false;
  uint32_t mCode = 0;  // the map code at the contact, or the attribute of the body hit
  QelTWeakPointer<QelObjAdjust> mBody;  // empty for tile contacts
  QelVec3 mContact;
  float mDistance = 0;  // contact minus the end of the probed range, on the probed axis
};

// A cap on the movement of one frame.
class cQelAdjustMoveLimit : public QelObject {
 public:
  using SPtr = QelTSharedPointer<cQelAdjustMoveLimit>;
  enum Mode : int32_t {
    kNoLimit = 0,
    kClampAxes = 1,  // x within [-A, A], y within [-B, B], z untouched
    kClampLength = 2,  // the 3-D length at most A
  };
  void apply(QelVec3& movement) const;

  float mLimitA = 0;
  float mLimitB = 0;
  int32_t mMode = kNoLimit;
};

// Offsets of the box centre from the position (before mirroring), its size,
// and the tile-code and body-attribute bits every probe of the control treats
// as empty.
struct QelAdjustHitBox {
  int32_t mOffsetX = 0;
  int32_t mOffsetY = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mIgnoreBits = 0;

  uint32_t ignoreMask() const { return static_cast<uint32_t>(mIgnoreBits); }
};

class QelAdjustControl : public QelObject {
 public:
  using SPtr = QelTSharedPointer<QelAdjustControl>;
  using WPtr = QelTWeakPointer<QelAdjustControl>;
  using OnLand = void (*)(QelAdjustControl* control, const QelAdjustControlResult& result);

  // The state indices of the engine.
  enum State : int32_t { kFree = 0, kFly = 1, kGround = 2, kRise = 3, kFall = 4, k2ndFloorFall = 5 };
  // Sides of the carrier's body a rider is attached to.
  enum AttachSide : int32_t { kAttachNone = 0, kAttachLeft = 1, kAttachRight = 2, kAttachTop = 3, kAttachBottom = 4 };
  enum Option : uint32_t {
    kOptionBodies = 0x1,          // collide with solid bodies and record sand contacts
    kOptionSolidPlatforms = 0x2,  // one-way platforms block from every side
  };
  // More sub-steps than this are never made of one frame's movement.
  static constexpr int32_t kMaxSubSteps = 256;

  // The carrier link: the control whose body this one rides.
  struct cTrack {
    WPtr mCarrier;
  };

  // A sand body touched in the last frame.
  struct cSand {
    enum Mode : int32_t { kBlockSideways = 0, kBlockUpward = 1 };
    WPtr mOwner;
    int32_t mMode = kBlockSideways;
  };

  // Registers the engine's six states at their indices.
  QelAdjustControl();
  ~QelAdjustControl() override;
  QelAdjustControl(const QelAdjustControl&) = delete;
  QelAdjustControl& operator=(const QelAdjustControl&) = delete;

  // Stores the owner, its object controller and the box; the first sub-step
  // then switches to `firstState`. Creates and registers the own move limit
  // (mode 0) under key 0 unless that key is taken.
  virtual void init(QelWorkBase* work, QelObjController* mover, const QelAdjustHitBox& box, int32_t firstState);
  // Moves the own body to its node's world position (plus its offset) and
  // records the displacement since its last position as its frame movement.
  virtual void updateObjAdjust();
  // Takes the own body out of the ring and forgets the move limits, the
  // owner and its object controller; the body no longer names this control
  // as its owner. `update` does nothing afterwards.
  virtual void release();
  // One frame of movement from `position`.
  virtual void step(QelAdjustControlResult& out, const QelVec3& position, const QelVec3& movement, bool mirrorX,
                    bool mirrorY);
  // The per-frame entry: the object controller's move delta, scaled per
  // axis, through `step`; the controller's base position and position take
  // the adjusted position. Without an object controller: a default result.
  virtual void update(QelAdjustControlResult& out, bool mirrorX, bool mirrorY, float scaleX = 1.0f,
                      float scaleY = 1.0f);
  // Rides `carrier` (null: none) on `side`; side 3 of a carrier also makes
  // it a floor of this control, both ways.
  virtual void setTrack(QelAdjustControl* carrier, int32_t side);
  virtual void chooseNextState(const QelVec3& position, const QelVec3& movement, bool mirrorX, bool mirrorY);
  virtual void stepState(QelAdjustControlResult& out, const QelVec3& position, const QelVec3& movement, bool mirrorX,
                         bool mirrorY);
  virtual void endStepState(const QelAdjustControlResult& result);
  // Picks the floor with the highest body top (the earlier on a tie) as the
  // carrier; flag 0x400 in `result` when that changes the carrier.
  virtual void selectFloorCarrier(const QelVec3& position, QelAdjustControlResult* result);

  // Leaves the current state and enters the requested one when they differ.
  void applyStateChange();
  // Creates a state of the class `type` under `index`. A taken index fails
  // unless `replace`; a class that is no adjust state fails and leaves any
  // state already there in place.
  bool registerState(int32_t index, const QelDTI* type, bool replace);
  QelAdjustControlState* getState(int32_t index) const;

  // Puts the object controller on the ground found within 240 pixels below
  // `point`; requests Ground unless the control is in Free or Fly. Returns
  // whether ground was found.
  bool putOnGround(const QelVec3& point);
  // The move limit under key 0, null when absent or gone.
  cQelAdjustMoveLimit* getMoveLimit() const;
  // Inserts only when `key` is free.
  void registerMoveLimit(int32_t key, cQelAdjustMoveLimit* limit);
  // The first live limit from the greatest key down applied to `movement`;
  // dead entries are erased on the way.
  void limitMove(QelVec3& movement);
  // Sub-steps of at most half a tile per axis: their count (at least 1, at
  // most kMaxSubSteps) and the x, y of one (z is not divided).
  int32_t splitMove(const QelVec3& movement, QelVec3& subStep) const;
  bool hasHitBox() const { return mHitBox.mWidth != 0 && mHitBox.mHeight != 0; }
  // The box offset as it applies under the mirror flags.
  QelVec3 mirroredOffset(bool mirrorX, bool mirrorY) const;

  // Solid body of this control.
  void createObjAdjust(QelObjParams* parent, const QelObjAdjust::Box& box, uint32_t attributes,
                       const QelVec3& initialPosition);
  void setObjAdjustEnable(bool on);
  QelObjAdjust::SPtr getObjAdjust() const { return mObjAdjust; }
  // The control that owns a body, or null once that control is released.
  // Every body in a ring is made by an adjust control (createObjAdjust).
  static QelAdjustControl* ownerOf(const QelObjAdjust* body);

  // The live carrier, or null.
  QelAdjustControl* getCarrier() const { return mTrack.mCarrier.get(); }
  void addFloor(QelAdjustControl* carrier, bool mutual);
  void addRider(QelAdjustControl* rider);
  void removeRider(QelAdjustControl* rider);
  // Leaves the rider list of every live floor and empties the floor list.
  void clearFloors();
  bool isRider(const QelAdjustControl* other) const;
  bool isCapturedFloor(const QelAdjustControl* other) const;
  bool isKnownFloor(const QelAdjustControl* other) const;
  // Detaches when there is no live carrier or it carries from below (side 3).
  void dropTrack();
  bool isSandOwner(const QelAdjustControl* other) const;

  // Edge probes on the running scene's stage scroll. Each returns a signed
  // push (0 when nothing is met). `mask`: tile-code bits read as empty.
  // The vertical segment of `length` centred on the point, for a wall met
  // moving toward +x (push toward -x) or -x (push toward +x).
  static float probeWallRight(const QelVec3& point, uint32_t mask, float length, bool& hit, uint32_t& code);
  static float probeWallLeft(const QelVec3& point, uint32_t mask, float length, bool& hit, uint32_t& code);
  // The horizontal segment of `width` centred on the point, for a floor
  // (push upward); the point itself first, with slope correction.
  static float probeFloor(const QelVec3& point, uint32_t mask, float width, bool& centreHit, bool& hit, bool& near,
                          uint32_t& code);
  // As probeFloor without the centre test and the slope correction.
  static float probeFloorEdge(const QelVec3& point, uint32_t mask, float width, bool& hit, bool& near,
                              uint32_t& code);
  // For a ceiling (push downward).
  static float probeCeiling(const QelVec3& point, uint32_t mask, float width, bool& hit, uint32_t& code);
  // Height change along a slope shape over a horizontal offset dx.
  static float slopeRise(uint32_t shape, float dx);
  // The tile-grid line at or below y, and the last point of that tile.
  static float cellFloor(float y);
  static float cellTop(float y);

  // Map queries for actors. `controller` may be null; otherwise its own body
  // is skipped and its solid-platforms option read. Each returns the contact
  // coordinate (the start coordinate when nothing is met).
  // Ground below the point.
  static float getDataRayY(const QelAdjustControl* controller, const QelVec3& point, uint32_t tilesDown,
                           uint32_t tilesUp, bool checkBodies, uint32_t ignoreMask,
                           QelAdjustControlGetDataResult& result);
  // Ceiling above the point.
  static float getDataSpanY(const QelAdjustControl* controller, const QelVec3& point, uint32_t tilesDown,
                            uint32_t tilesUp, bool checkBodies, uint32_t ignoreMask,
                            QelAdjustControlGetDataResult& result);
  // Wall along the point's row, sampled every `step` pixels `count` times; a
  // step of 0 takes one sample.
  static float getDataRayX(const QelVec3& point, uint32_t ignoreMask, float step, int32_t count,
                           QelAdjustControlGetDataResult& result);
  // Rows from firstRowY toward lastRowY, a tile apart: the first row whose
  // ray hits, then the bodies across the swept box.
  static float getDataSpanXFirst(const QelAdjustControl* controller, float startX, float step, int32_t count,
                                 float firstRowY, float lastRowY, uint32_t ignoreMask,
                                 QelAdjustControlGetDataResult& result);
  // The same rows: the nearest hit over all of them.
  static float getDataSpanX(const QelAdjustControl* controller, float startX, float step, int32_t count,
                            float firstRowY, float lastRowY, uint32_t ignoreMask,
                            QelAdjustControlGetDataResult& result);
  // Ground within 240 pixels (in whole tiles) below the point, tiles only.
  static float probeGround(const QelVec3& point, QelAdjustControlGetDataResult& result);

  // The running scene's stage scroll and the solid-body ring, or null.
  static QelScroll* stageScroll();
  static QelScrollContext* scrollContext();
  // The map-code table's tile size, 16 without a table.
  static float tileWidth();
  static float tileHeight();

  QelWorkBase* mWork = nullptr;
  QelObjController* mMover = nullptr;
  QelAdjustHitBox mHitBox;
  cTrack mTrack;
  int32_t mAttachSide = kAttachNone;
  int32_t mState = kFree;
  int32_t mNextState = kFree;
  uint32_t mOptions = kOptionBodies;
  QelAdjustControlResult mResult;
  std::map<int32_t, QelTSharedPointer<QelAdjustControlState>> mStates;
  QelObjAdjust::SPtr mObjAdjust;
  std::vector<WPtr> mFloors;          // carriers touched as floor in this sub-step
  std::vector<WPtr> mPrevFloors;      // mFloors of the previous sub-step
  std::vector<WPtr> mCapturedFloors;  // mFloors when 2ndFloorFall was entered
  std::vector<WPtr> mRiders;          // controls standing on this one's body
  std::map<int32_t, QelTWeakPointer<cQelAdjustMoveLimit>> mMoveLimits;
  float mMaxCorrection = 3.40282347e38f;
  float mStepHeight = 0.1f;
  std::vector<cSand> mSands;
  OnLand mOnLand = nullptr;
  cQelAdjustMoveLimit::SPtr mOwnMoveLimit;
  // Left to owners; the control never reads them.
  QelObject::SPtr mOwnerObject;
  uint32_t mOwnerWords[6] = {};
  uint8_t mOwnerByte = 0;
  uint16_t mOwnerHalf = 0;

 private:
  // Registers the engine's six states; defined with them.
  void registerEngineStates();
  // Body world position and edges from its node.
  void placeObjAdjust(bool recordMove);
  void scanSand(bool mirrorX, bool mirrorY);
};
