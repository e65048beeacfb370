#pragma once
// Gimmick 24: the pieces of the planting puzzle, chosen by the first creation
// integer (the kind): seed tubes that drop a seed when their floor switch is
// pressed, seeds the player knocks about until one rests in a pot (between
// the markers "PotL" + i and "PotR" + i), falling water that grows a tree
// over a planted pot, the tree's fruit, a fruit placed in the stage and the
// boss room's water. The second creation integer n numbers the chain a piece
// belongs to; the scene's shared word (key 7) records the chain's progress.
#include <array>
#include <cstdint>

#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/flow/cScene.h"
#include "game/gimmicks/cGmkWork.h"

class cGmkWork24 : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork24)
 public:
  using SPtr = QelTSharedPointer<cGmkWork24>;
  static constexpr uint32_t kWorkDef = 15;
  enum Kind : int32_t { kTube = 0, kPlacedFruit = 1, kSeed = 2, kTree = 3, kFruit = 4, kWater = 5, kBossWater = 6 };
  enum StateBits : uint32_t {
    kOpenRequest = 0x1,
    kSeedRequest = 0x2,
    kRipe = 0x4,
    kFlowRequest = 0x8,
    kCarried = 0x20,
  };
  // Game flags: 301 + n the fruit of tree n picked; the placed fruit is 304.
  static constexpr int32_t kFruitFlagBase = 301, kPlacedFruitFlag = 304;
  static constexpr float kPotDepth = 16.0f;
  static constexpr float kSinkDepth = 32.0f;
  static constexpr uint32_t kWallBits = 0x33, kFloorBits = 0x44, kCeilingBits = 0x88;
  static constexpr uint32_t kLandSound = 0xc5299c5b, kDropSound = 0x4122ac26, kHitSound = 0x53be1f1b,
                            kPotSound = 0x41ca77ef, kPickSound = 0x82f78ebe, kTreeSound = 0x3f34f813,
                            kWaterSound = 0xc02a5a4f;
  // The map-code kind of a floor that destroys seeds.
  static constexpr uint32_t kDamageFloorKind = 13;
  // The water column's body: what water 3 stands on while it pours.
  static constexpr uint32_t kColumnCategory = 0x8000000u;

  // The puzzle's progress in one scene, under key 7. Bit n - 1: seed n is
  // out; i + 1: pot i planted; n + 3: tree n carries its fruit; n + 5: fruit
  // n picked.
  class cGmkWork24ShareParams : public cSceneShareParams {
    QEL_DECLARE_DTI(cGmkWork24ShareParams)
   public:
    using SPtr = QelTSharedPointer<cGmkWork24ShareParams>;
    static constexpr int32_t kShareKey = 7;
    static cGmkWork24ShareParams* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
    // The current scene's, made by the first that asks; null without a scene.
    static cGmkWork24ShareParams* get();
    uint32_t mBits = 0;
  };

  // The knock-back: direction word (1 to the left), then the flight.
  struct QelCoArgscoActionSeedHitBack : QelTask::QelCoArgs {
    QelCoArgscoActionSeedHitBack(uint32_t left, float d, float h, float f, float bh, float bf)
        : toLeft(left), distance(d), height(h), frames(f), bounceHeight(bh), bounceFrames(bf) {}
    uint32_t toLeft;
    float distance, height, frames, bounceHeight, bounceFrames;
  };
  struct QelCoArgscoActionTubeStay : QelTask::QelCoArgs {
    explicit QelCoArgscoActionTubeStay(bool wait) : playWait(wait) {}
    bool playWait;
  };

  cGmkWork24() : cGmkWork24(0, 0, 0, 0) {}
  cGmkWork24(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cGmkWork24() override;

  static cGmkWork24* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);
  // A piece made by another: placed at the position and put on scene
  // layer 2.
  static cGmkWork24* create(const QelVec3& pos, int32_t kind, int32_t n);

  int32_t kind() const { return mCreateArgs[0]; }
  int32_t number() const { return mCreateArgs[1]; }

  // Shared-word bits. A bit outside the 32-bit word (a chain number from set
  // data that does not fit) reads clear and is never written.
  static bool testShareBit(int32_t bit);
  static void writeShareBit(int32_t bit, bool on);

  // Called on a tube by its seed switch: the tube drops a seed once open,
  // and seed n counts as out.
  void requestSeed();
  // Called on a seed by the enemy that carries it off: it no longer falls,
  // plants or takes hits; the carrier moves it and ends it.
  void setCarried();
  void startCarried() override { setCarried(); }
  // At the end of falling water n: over a planted pot n (n <= 2), a tree.
  void growTree();

  bool isInPot(int32_t pot);
  bool isOnDamageFloor();
  bool isCarried() const { return (mState & kCarried) != 0; }

  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void onTriggerTouched(const QelHitContact& contact, uint8_t fresh) override;
  bool coMain(QEL_CO_PARAMS) override;

  bool coActionTubeStay(QEL_CO_PARAMS);
  bool coActionTubeEvacuateSeed(QEL_CO_PARAMS);
  bool coActionSeedEvacuate(QEL_CO_PARAMS);
  bool coActionSeedStay(QEL_CO_PARAMS);
  bool coActionSeedJump(QEL_CO_PARAMS);
  bool coActionSeedExplode(QEL_CO_PARAMS);
  bool coActionSeedEnterPot(QEL_CO_PARAMS);
  bool coActionSeedFall(QEL_CO_PARAMS);
  bool coActionSeedHitBack(QEL_CO_PARAMS);
  // A seed's flight, its landing hop and second flight; the result is true
  // when the first landing was on a damaging floor.
  bool coSeedFlight(QEL_CO_PARAMS);

  bool coActionFruitSetStay(QEL_CO_PARAMS);
  bool coActionFruitIn(QEL_CO_PARAMS);
  bool coActionFruitStay(QEL_CO_PARAMS);
  bool coActionTreeGrow(QEL_CO_PARAMS);
  bool coActionTreeAfterGrowStay(QEL_CO_PARAMS);
  bool coActionTreeEscape(QEL_CO_PARAMS);
  bool coActionTreeStay(QEL_CO_PARAMS);
  bool coActionWaterFall(QEL_CO_PARAMS);
  bool coActionWaterLoop(QEL_CO_PARAMS);
  bool coActionWaterEnd(QEL_CO_PARAMS);
  bool coActionBossWaterStay(QEL_CO_PARAMS);
  bool coActionBossWaterFall(QEL_CO_PARAMS);
  bool coActionBossWaterLoop(QEL_CO_PARAMS);
  bool coActionBossWaterOut(QEL_CO_PARAMS);

  cObjSeq mSeq;
  cWorkSoundControl mSound;
  uint32_t mState = 0;

 private:
  // The last track asked for is not in the package.
  bool mTrackMissing = false;
  void setupWork();
  // A terrain box as {x offset, bottom offset, width, height, flags}.
  void setBox(const std::array<int32_t, 5>& box);
  // Plays the track of the table index unless it already plays.
  void playTrack(int32_t index);
  // The "01" track of a pair for chain 1, the "02" one otherwise.
  int32_t pairTrack(int32_t first, int32_t second) const { return number() == 1 ? first : second; }
  bool trackEnded() const;
  void setVisible(bool on);
  void fallFromRest();
  void playOnce(uint32_t label);
  void playLoopSound();
  void makeWaterColumn();
  // Starts or stops the stage scroll's tile animation "Watering0" + m +
  // suffix; m is 4 for the boss water.
  void waterAnimation(const char* suffix, bool start);
  // Negates the horizontal velocity at a wall; true at a wall.
  bool wallBounce();
  void finishFlight(bool exploded);
};
