#pragma once
// A burst of debris: broken blocks, shattered shells, splinters. Each piece
// is a sprite sequence of the effect with its own velocity, flying freely,
// bouncing off the tile map, or thrown over a top-view floor with a height
// and ground bounces. Pieces leave once they go off screen; after its
// lifetime the whole effect blinks out.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/actor/cEffWork.h"

class QelObjSeq;

class cEffBrokenPiece02 : public cEffWork {
  QEL_DECLARE_DTI(cEffBrokenPiece02)
 public:
  using SPtr = QelTSharedPointer<cEffBrokenPiece02>;

  enum MotionMode : int32_t {
    kMotionFree = 0,
    kMotionBounce = 1,
    kMotionFreeLong = 2,  // free flight with the longer default lifetime
    kMotionTopThrow = 3,
  };
  enum DirectionMode : int32_t { kAroundDirection = 0, kFromCentre = 1 };

  // A piece's collision box; only the width and the height are read.
  struct cBox {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  };

  // The creation block: a plain record the creators fill.
  struct cCreateInfo {
    cCreateInfo() = default;
    // Fills these fields, clears `boxes` and aims the pieces around the
    // direction; the other fields keep their values.
    void set(int32_t userWord, float x, float y, float z, float dirX, float dirY, float dirZ, int32_t pieceCount,
             const char* file, int32_t parts, const uint32_t* hashes, float pieceSpeed, float spread,
             float variation);

    int32_t userWord = 0;
    QelVec3 position;
    int32_t count = 0;
    const char* spriteFile = nullptr;
    // The parts a piece can show: `partCount` track-name hashes.
    int32_t partCount = 0;
    const uint32_t* partHashes = nullptr;
    // `count` boxes, or null for boxes of size zero.
    const cBox* boxes = nullptr;
    int32_t layer = 23;
    QelVec3 scale{1.0f, 1.0f, 1.0f};
    bool distinctParts = true;
    bool randomFlipX = true;
    bool randomFlipY = true;
    // The motion block.
    float spreadX = 8.0f;
    float spreadY = 8.0f;
    QelVec3 accel{0.0f, -0.375f, 0.0f};
    float offScreenMargin = 32.0f;
    // Negative: 60 frames in mode 2, else 20.
    float lifetime = -1.0f;
    int32_t motionMode = kMotionBounce;
    bool blockSolid = true;
    int32_t directionMode = kAroundDirection;
    QelVec3 direction;
    QelVec3 centre;
    float speed = 8.0f;
    float angleSpread = 0.3f;
    float speedVariation = 0.5f;
    float maxBounceSpeed = 16.0f;
    float bounceSpeedVariation = 1.0f;
    float restitution = 0.6f;
    float collisionCeiling = 3.40282347e38f;
    // The launch rate of the height in mode 3; callers of mode 3 fill it.
    float liftSpeed = 0.0f;
  };

  struct cPiece {
    QelTWeakPointer<QelObjSeq> seq;
    QelVec3 velocity;
    // Relative to the effect; the piece is drawn there.
    QelVec3 offset;
    QelVec3 scale{1.0f, 1.0f, 1.0f};
    cBox box;
    float fadeTimer = 0.0f;
    // Mode 3: the place on the ground plane, the height above it, its rate.
    QelVec3 ground;
    float height = 0.0f;
    float liftSpeed = 0.0f;
    float liftSpeed0 = 0.0f;
    int32_t bounceCount = 0;
    int32_t sinking = 0;
    uint8_t sinkStep = 0;
  };

  static constexpr int32_t kSceneLayer = 8;
  static constexpr float kDefaultLifetime = 20.0f;
  static constexpr float kLongLifetime = 60.0f;
  // The blink-out: alpha between 0 and 1, period 6, for 20 frames.
  static constexpr float kBlinkPeriod = 6.0f;
  static constexpr float kBlinkDuration = 20.0f;
  // Mode 3.
  static constexpr int32_t kMaxBounces = 3;
  static constexpr float kMinLiftSpeed = -6.0f;
  static constexpr float kSinkTime = 30.0f;
  static constexpr float kSinkSpeed = 0.1f;
  static constexpr int32_t kSinkDrawLayer = 17;
  static constexpr int32_t kThrowDrawLayer = 18;

  cEffBrokenPiece02() : cEffBrokenPiece02(0) {}
  explicit cEffBrokenPiece02(int32_t userWord);
  ~cEffBrokenPiece02() override;

  // The new effect on scene layer 8, or null when the block names no file,
  // no parts for its pieces, or no parts at all while it has pieces.
  static cEffBrokenPiece02* create(const cCreateInfo& info);

  // Runs the effect update every frame until it answers false, then ends.
  bool main(QEL_CO_PARAMS) override;
  // One frame; false once the effect is over.
  bool updateEffect();

  std::vector<cPiece> mPieces;
  QelString mTrackName;
  QelVec3 mAccel;
  float mOffScreenMargin = 0.0f;
  int32_t mMotionMode = kMotionFree;
  int32_t mPhase = 0;
  float mMaxBounceSpeed = 0.0f;
  float mBounceSpeedVariation = 0.0f;
  float mRestitution = 0.0f;
  float mCollisionCeiling = 0.0f;
  float mElapsed = 0.0f;
  float mLifetime = kDefaultLifetime;
  bool mBlockSolid = false;

 private:
  bool setupPieces(const cCreateInfo& info);
  void drawStartValues(const cCreateInfo& info);
  bool stepPhase();
  bool updatePiece(cPiece& piece);
  void moveFree(cPiece& piece, float dt);
  void moveBounce(cPiece& piece, float dt);
  void moveTopThrow(cPiece& piece, QelObjSeq& seq, float dt);
  void sink(cPiece& piece, QelObjSeq& seq, float dt);
  // The ground step of mode 3 on one axis, cut at a solid tile's edge.
  void stepGroundAxis(cPiece& piece, int axis, QelVec3& step);
  // The box probes of mode 1 (bits 0x1 / 0x2 walls, 0x4 floor side, 0x8
  // ceiling side, 0x10 the ceiling-side hit was a one-way tile).
  uint32_t boxTestX(const cPiece& piece, float x, float y);
  uint32_t boxTestY(const cPiece& piece, float x, float y);
  // 0 no hit, 1 a hit, 2 a hit on a one-way tile.
  int probe(float x, float y);
};
