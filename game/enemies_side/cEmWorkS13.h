#pragma once
// The S13 hanger and its bell bombers. The hanger (spawn value a: 0 stands,
// 1 patrols, any other only stands and falls) walks a ledge without walking
// off it and, when the player is ahead and somewhat higher, tracks the
// player: it turns to face the player, fires a drill forward when the
// player is in a long low band ahead, and once per tracking visit lets go
// of the three bell bombers that hang from it. The hanging bells are a work
// of their own, a child task of the hanger drawn on it, whose "3BB_" tracks
// follow the hanger's "Body_" tracks; killing the hanger sets them free.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

namespace EmWorkS13 {

// A bell bomber set free: it fans out to its point above and around the
// player (spawn value b, 0 to 2), follows the player from there and drops
// six bell shells every 180 frames; it goes once it is no longer near the
// screen.
class cBellBomber : public cEmWork {
  QEL_DECLARE_DTI(cBellBomber)
 public:
  using SPtr = QelTSharedPointer<cBellBomber>;

  static constexpr uint32_t kWorkDef = 19;
  static constexpr float kStepFrames = 6.0f;
  static constexpr float kStepReach = 12.0f;
  static constexpr float kVolleyPeriod = 180.0f;
  static constexpr int32_t kVolleyShells = 6;

  // Only the enemy base, without resources.
  cBellBomber() = default;
  cBellBomber(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBellBomber() override;

  static cBellBomber* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "EMV11_02"; }
  bool coMain(QEL_CO_PARAMS) override;

  // The target player's position plus the tracking offset of row b, not
  // mirrored; the bomber's own position for a row outside 0 to 2.
  QelVec3 getTrackTarget();

  bool coStateAppear(QEL_CO_PARAMS);
  bool coStateTrack(QEL_CO_PARAMS);
  bool coSubActionAttack(QEL_CO_PARAMS);

 private:
  // Row b of the trio's tables, or -1 outside 0 to 2.
  int32_t trioRow() const;
};

// The three bells hanging from a hanger; it only shows the state the
// hanger sets.
class cHangedBellBomber : public cEmWork {
  QEL_DECLARE_DTI(cHangedBellBomber)
 public:
  using SPtr = QelTSharedPointer<cHangedBellBomber>;

  static constexpr uint32_t kWorkDef = 19;
  enum State : int32_t {
    kStay = 0,
    kMove = 1,
    kTurn = 2,
    kDrillSign = 3,
    kDrill = 4,
    kDrillEnd = 5,
    kRelease = 6,
    kStateCount = 7,
    kNoState = -1
  };

  struct QelCoArgscoStatePlay : QelTask::QelCoArgs {
    explicit QelCoArgscoStatePlay(uint32_t track = 0) : track(track) {}
    uint32_t track;
  };

  // Only the enemy base, without resources.
  cHangedBellBomber() = default;
  cHangedBellBomber(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cHangedBellBomber() override;

  static cHangedBellBomber* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  const char* getHitParamLabel() override { return "EMV13_01"; }
  bool coMain(QEL_CO_PARAMS) override;

  // Switches to the state's coroutine; a state outside 0 to 6 does nothing.
  void setState(int32_t state);
  // The "BB1" to "BB3" points of the current track; zero where unused.
  void getBomberOffsets(QelVec3 out[3]);

  // The states that only play their track: stay, move, turn, drill sign
  // and drill end.
  bool coStatePlay(QEL_CO_PARAMS);
  bool coStateDrill(QEL_CO_PARAMS);
  bool coStateRelease(QEL_CO_PARAMS);
};

class cHangerBell : public cEmWork {
  QEL_DECLARE_DTI(cHangerBell)
 public:
  using SPtr = QelTSharedPointer<cHangerBell>;

  static constexpr uint32_t kWorkDef = 19;
  static constexpr float kWalkSpeed = 1.0f;
  static constexpr float kFallStep = -0.375f;
  static constexpr uint32_t kSolidBit = 0x10;
  static constexpr int32_t kBomberGroup = 6;
  static constexpr int32_t kDrillGroup = 7;
  // The body tracks, each with the hanging bells' state it sets.
  enum Body : int32_t {
    kBodyWait,
    kBodyMove,
    kBodyTurnaround,
    kBodyDrillSign,
    kBodyDrill,
    kBodyDrillStop,
    kBodyDrillBack,
    kBodyBomberSign,
    kBodyBomber,
    kBodyCount
  };
  // A box ahead of the hanger: x0 < ahead < x1 and y0 < up < y1.
  struct Box {
    float x0, y0, x1, y1;
  };
  static constexpr Box kNearBox{0, 0, 160, 96};
  static constexpr Box kFarBox{0, 0, 256, 32};

  // Only the enemy base and the empty link, without resources or bells.
  cHangerBell() = default;
  cHangerBell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cHangerBell() override;

  static cHangerBell* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV13_01"; }
  void onKilled(cHitLastHit& lastHit) override;
  bool coMain(QEL_CO_PARAMS) override;

  bool isPlayerInBox(const Box& box);
  bool isPlayerInNearBox() { return isPlayerInBox(kNearBox); }
  bool isPlayerInFarBox() { return isPlayerInBox(kFarBox); }
  bool isPlayerBehind();
  // A wall ahead, or no floor 24 and 40 pixels ahead.
  bool isBlockedAhead();
  void startInitialState();
  void releaseBellBombers();
  // Plays the body track (unless it plays already) and sets the bells' state.
  void playBody(Body body);

  bool coStateStay(QEL_CO_PARAMS);
  bool coStatePatrol(QEL_CO_PARAMS);
  bool coStateTrack(QEL_CO_PARAMS);
  bool coActionTurn(QEL_CO_PARAMS);
  bool coActionDrill(QEL_CO_PARAMS);
  bool coActionBellBomber(QEL_CO_PARAMS);

  QelTWeakPointer<cHangedBellBomber> mHangedGroup;

 private:
  float facingSign() const { return isFacingLeft() ? -1.0f : 1.0f; }
  // The hanging bells unless they are gone or on their way out.
  cHangedBellBomber* liveGroup() const;
  // Stops the walk on channel 0 with the wait track, when it walks.
  void stopWalk();
  // Walks on at 1 pixel a frame when channel 0 has no motion.
  void walkOn();
  // Whether the map cell or object piece at the local point is solid.
  bool isSolidAhead(float x, float y);
};

}  // namespace EmWorkS13
