#pragma once
// Mid-boss D01, a spaceship that fights inside a move box around a home
// point. Between attacks it dives into the background, circles there as a
// silhouette and comes back at a side edge of the box. Its attacks (laser
// pass and curtain, force-shield crossings that release shield minions,
// striker volleys, tackle passes) come in an order drawn from a weighted
// deck per variant: 0 the first match (fight 11), 1 the rematch (fight 17:
// a guarding shield after some attacks, the boot-laser curtain once game
// flag 34 is set, and the plasma spark in place of the tackle once the ship
// has been blown away, game flag 37), 2 a placement that always fights and
// only fires the laser.
//
// Heights grow upward. Coroutine keys: 128 the action, 384 the curtain that
// runs beside the laser pass, 512 the rematch shield, 112 the demo name.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/bosses/cBsWork.h"

class cEmWorkMBsD01;
class cEshWorkMBsD01;

class cMBsWorkD01 : public cMBsWork {
  QEL_DECLARE_DTI(cMBsWorkD01)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkD01>;

  static constexpr uint32_t kWorkDef = 305;
  static constexpr const char* kDemoName = "SORRIM";
  static constexpr uint32_t kDemoRegisterPriority = 112;
  static constexpr uint32_t kShieldPriority = 512;
  static constexpr int32_t kCmdGoHome = 7;
  static constexpr int32_t kFirstMatchId = 11, kRematchId = 17;
  static constexpr int32_t kBootLaserFlag = 34, kBlownFlag = 37;
  static constexpr int32_t kShotGroup = 7, kMinionGroup = 6;
  // Draw layers of the body: in front, and behind the scene while diving.
  static constexpr int32_t kFrontLayer = 18, kBehindLayer = 7, kSilhouetteLayer = 5, kJetLayer = 16,
                           kShieldLayer = 21;
  // The own rectangles of index 1 belong to the shield sequence.
  static constexpr uint32_t kShieldRectIndex = 1;
  // A guarding contact from a rectangle of kind 2 with this attack type
  // breaks a plasma charge.
  static constexpr uint32_t kBreakCode = 10;
  // Bits of mStateFlags.
  static constexpr uint32_t kFlyInDone = 1u << 0, kBreakHit = 1u << 1, kBlowable = 1u << 2, kShieldRunning = 1u << 3,
                            kBlownAway = 1u << 4;
  // Actions.
  enum Action : int32_t { kLaser = 0, kForceShield = 1, kStriker = 2, kTackle = 3, kNone = 4, kGoHome = 5 };
  static constexpr int32_t kDeckSize = 16, kOrderSize = 4;
  // Speeds and distances.
  static constexpr float kEdgeMargin = 16.0f, kBoxGrowth = 32.0f, kPathSpeed = 30.0f;
  static constexpr float kExitSpeed = 20.0f, kExitAccelFrames = 15.0f;
  static constexpr float kStrikerReach = 104.0f, kStrikerDiveHeight = 64.0f;
  static constexpr float kTackleHeight = 40.0f, kTackleSpeed = 10.0f, kRecoil = 76.0f;
  static constexpr float kShieldMoveSpeed = 10.0f, kShieldNear = 150.0f;
  static constexpr float kDriftSpeed = 0.3f;
  // Sounds.
  static constexpr uint32_t kBlowSound = 0xCE93DF74u, kDiveSound = 0xF30B3D32u, kSinkSound = 0x47533D79u,
                            kStepSound = 0x135DB8E7u, kFlyInSound = 0x653E2577u, kJetSound = 0xA5EC6B38u,
                            kPlasmaSound = 0xA56F9B8Bu, kBlastSound = 0x6AB94B9Cu, kStrikerSound = 0xFE61219Cu,
                            kMinionSound = 0x6E5EC54Eu, kShieldSound = 0x72BBE656u;

  // A relative step of a path.
  struct Step {
    float x, y;
  };

  struct QelCoArgsAction : QelTask::QelCoArgs {
    explicit QelCoArgsAction(int32_t action = 0) : action(action) {}
    int32_t action;
  };
  struct QelCoArgsFrames : QelTask::QelCoArgs {
    explicit QelCoArgsFrames(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgsMovement : QelTask::QelCoArgs {
    QelCoArgsMovement(const Step* steps, int32_t count, bool drop) : steps(steps), count(count), drop(drop) {}
    const Step* steps;
    int32_t count;
    bool drop;
  };
  struct QelCoArgsFShieldMove : QelTask::QelCoArgs {
    QelCoArgsFShieldMove(int32_t c, int32_t b) : c(c), b(b) {}
    int32_t c, b;
  };
  // The minion timer: plain with (T, N); paced adds the interval and start.
  struct QelCoArgsMinionTimer : QelTask::QelCoArgs {
    QelCoArgsMinionTimer(float duration, int32_t count, bool paced = false, float interval = 0.0f, float start = 0.0f)
        : duration(duration), count(count), paced(paced), interval(interval), start(start) {}
    float duration;
    int32_t count;
    bool paced;
    float interval, start;
  };
  struct QelCoArgsPoint : QelTask::QelCoArgs {
    explicit QelCoArgsPoint(const QelVec3& point = QelVec3()) : point(point) {}
    QelVec3 point;
  };
  struct QelCoArgsTackle : QelTask::QelCoArgs {
    QelCoArgsTackle(bool plasma, float endWait) : plasma(plasma), endWait(endWait) {}
    bool plasma;
    float endWait;
  };
  // The two striker approaches share their brake: the aim velocity and the
  // brake vector.
  struct QelCoArgsStrikerBrake : QelTask::QelCoArgs {
    QelCoArgsStrikerBrake(const QelVec3& velocity, const QelVec3& brake, bool dive)
        : velocity(velocity), brake(brake), dive(dive) {}
    QelVec3 velocity, brake;
    bool dive;
  };
  struct QelCoArgsVolleys : QelTask::QelCoArgs {
    explicit QelCoArgsVolleys(bool rising = false) : rising(rising) {}
    bool rising;
  };

  cMBsWorkD01() : cMBsWorkD01(0, 0, 0, 0, 0) {}
  cMBsWorkD01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkD01() override;

  static cMBsWorkD01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // The variant as the fight reads it: one outside 0 to 2 counts as 0.
  int32_t variant() const;
  bool isRematch() const { return variant() == 1; }
  bool isBootLaserEnabled() const;

  // Geometry.
  QelVec3 getAnchorOffset() const;
  void updateMoveBox();
  QelVec3 getEntryPos(int32_t action) const;
  // The approach path of an action (null and 0 for one without).
  static const Step* getActionPath(int32_t action, int32_t& count);
  static const Step* backgroundCircle(int32_t& count);
  bool isInGrownBox() const;
  bool isInShrunkBox() const;
  float entryX(int32_t side) const { return side == 1 ? mBoxLeft - kEdgeMargin : mBoxRight + kEdgeMargin; }
  QelVec3 getSideEdgePos(bool left);
  QelVec3 getTopEdgePos(int32_t a);
  QelVec3 getRootNodeOffset();
  QelVec3 getStrikerDiveVelocity();

  // The action order.
  // Shuffles in place: for n from the size down to 2, swaps entry
  // getRandom() % n with entry n - 1.
  static void shuffleActionDeck(int32_t* deck, int32_t size);
  void buildActionOrder();
  void adjustActionOrder();
  void chooseNextAction();
  void startAction(int32_t action);

  // Shots, minions and the shield.
  void fireStrikerVolley();
  void dropLaserEmitter();
  void spawnShieldMinion();
  void releaseShieldMinions();
  void startShield();
  void startJetEffect(const QelVec3& offset);
  void setDriftVelocity(const QelVec3& direction);
  void setFacing(int32_t facing);
  bool isShieldShown() const;
  void showShield(bool shown);

  // Overrides.
  const char* getHitParamLabel() override { return "MBS_D01"; }
  bool canBeHitBy(cHitWork* attacker, const QelHitContact& contact) override;
  bool canHitTarget(cHitWork* target, const QelHitContact& contact) override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onGuarded(const QelHitContact& contact, uint8_t fresh) override;
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool canBeBlownAway() override { return (mStateFlags & kBlowable) != 0; }
  void onDamageBlowStart() override;
  void onDamageBlowEnd() override;
  bool coDamageBlowMove(QEL_CO_PARAMS) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  int32_t getBossId() override { return variant() == 0 ? kFirstMatchId : kRematchId; }
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;
  bool coSubActionDieBomb(QEL_CO_PARAMS) override;

  // Coroutines.
  bool coRegisterDemoName(QEL_CO_PARAMS);
  bool coActionBehindMove(QEL_CO_PARAMS);
  bool coCommonBehindMove(QEL_CO_PARAMS);
  bool coMovement(QEL_CO_PARAMS);
  bool coActionAppear(QEL_CO_PARAMS);
  bool coActionExit(QEL_CO_PARAMS);
  bool coActionLaser(QEL_CO_PARAMS);
  bool coBootLaser(QEL_CO_PARAMS);
  bool coActionFShield(QEL_CO_PARAMS);
  bool coFShieldMove(QEL_CO_PARAMS);
  bool coFShieldWaitMove(QEL_CO_PARAMS);
  bool coFShieldFinalMove(QEL_CO_PARAMS);
  bool coFShieldFinalDecelMove(QEL_CO_PARAMS);
  bool coFShieldFinalAccelMove(QEL_CO_PARAMS);
  bool coShield(QEL_CO_PARAMS);
  bool coActionStrikerShot(QEL_CO_PARAMS);
  bool coActionStrikerShotDown(QEL_CO_PARAMS);
  bool coActionStrikerShotHorizontal(QEL_CO_PARAMS);
  bool coStrikerBrake(QEL_CO_PARAMS);
  bool coActionStrikerShotRise(QEL_CO_PARAMS);
  bool coActionStrikerShotBack(QEL_CO_PARAMS);
  bool coStrikerVolleys(QEL_CO_PARAMS);
  bool coActionTackle(QEL_CO_PARAMS);
  bool coActionPlasmaSpark(QEL_CO_PARAMS);
  bool coTacklePasses(QEL_CO_PARAMS);
  bool coTackle(QEL_CO_PARAMS);
  bool coTackleEnd(QEL_CO_PARAMS);
  bool coPlasmaSparkBreak(QEL_CO_PARAMS);

  QelVec3 mAnchor;
  float mBoxLeft = 0.0f, mBoxBottom = 0.0f, mBoxRight = 0.0f, mBoxTop = 0.0f;
  int32_t mSide = 0;
  int32_t mActionOrder[kOrderSize] = {};
  int32_t mActionIndex = 0;
  int32_t mShieldCount = 0;
  uint32_t mStateFlags = 0;
  QelTWeakPointer<cWork> mLinkedEffect;
  std::vector<QelTWeakPointer<cEmWorkMBsD01>> mShieldMinions;
  cObjSeq mShieldSeq;
  // The local sequences of the behind move (the silhouette) and of the exit
  // and passes (the jet); each lives as long as the coroutine that made it.
  cObjSeq mSilhouetteSeq;
  cObjSeq mJetSeq;

 private:
  void playSeq(const char* track);
  QelCoArgsStrikerBrake* brakeArgs(bool dive);
  QelCoArgsMovement* approachArgs(int32_t action) const;
  void playSe(uint32_t label);
  bool trackPlayedOut() const { return mSeq.hasPlayedOut(); }
  bool isShieldRect(const QelHitContact& contact, bool own) const;
  template <class C>
  void switchTo(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args = nullptr) {
    changeAction(action, name, args);
  }
  void placeAt(const QelVec3& p) { setControllerPosition(p); }
  float facingSign() const { return isFacingLeft() ? -1.0f : 1.0f; }
  // (2f - 1): +1 facing left, -1 facing right.
  float facingTerm() const { return isFacingLeft() ? 1.0f : -1.0f; }
};
