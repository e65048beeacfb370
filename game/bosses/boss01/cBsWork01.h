#pragma once
// The first boss: a top-view spider that fights on one arena screen around
// its home point (where it was placed). It alternates, by weighted chance,
// a volley of eight homing horde shells from the home point and a web
// attack: it spins four strands across the view, runs along each from off
// screen, drops a spider minion onto every strand and orders them to fire.
// When too many of its minions or horde shells live it jumps out of the
// screen until their number drops. It takes hits only while its sprite is
// near the screen; appearance, death and the fight reports are the boss
// base's.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cActionSelectControl.h"
#include "game/bosses/cBsWork.h"

class cEmBs01;
class cEmBs01_03;

class cBsWork01 : public cBsWork {
  QEL_DECLARE_DTI(cBsWork01)
 public:
  using SPtr = QelTSharedPointer<cBsWork01>;

  static constexpr uint32_t kWorkDef = 1;
  static constexpr int32_t kMinionLinks = 12, kShellLinks = 24;
  // The boss leaves the screen while this many minions or shells live.
  static constexpr int32_t kMinionThreshold = 8, kShellThreshold = 16;
  static constexpr float kNearScreen = 128.0f;
  static constexpr float kLiftHeight = 320.0f, kJumpSpeed = 12.0f;
  static constexpr float kStrandOverrun = 160.0f, kStrandSpeed = 12.0f;
  static constexpr float kHordeOmen = 40.0f;
  static constexpr uint32_t kHordeSound = 0xA6481F2Bu, kJumpUpSound = 0xD46BAA9Du, kLandingSound = 0xECC13293u,
                            kStrandSound = 0x06A98F1Fu, kWebVolleySound = 0x0AA8442Du;
  // The first directions of the volley's shells, in degrees, in firing order.
  static constexpr float kHordeAngles[8] = {180.0f, 120.0f, 0.0f, 60.0f, 40.0f, 80.0f, 100.0f, 140.0f};
  enum ActionId : int32_t { kActionHordeShell = 0, kActionStream = 1 };

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionWait(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgscoJumpUp : QelTask::QelCoArgs {
    QelCoArgscoJumpUp(const QelVec3& target, float speed, float height) : target(target), speed(speed), height(height) {}
    QelVec3 target;
    float speed, height;
  };
  struct QelCoArgscoJumpDown : QelCoArgscoJumpUp {
    using QelCoArgscoJumpUp::QelCoArgscoJumpUp;
  };
  struct QelCoArgscoMovePosition : QelTask::QelCoArgs {
    QelCoArgscoMovePosition(const QelVec3& target, float maxSpeed) : target(target), maxSpeed(maxSpeed) {}
    QelVec3 target;
    float maxSpeed;
  };
  struct QelCoArgscoActionHordeShell : QelTask::QelCoArgs {};
  struct QelCoArgscoActionStream : QelTask::QelCoArgs {};
  struct QelCoArgscoActionOutScreenWait : QelTask::QelCoArgs {};
  struct QelCoArgscoOutScreenHitCheck : QelTask::QelCoArgs {};

  cBsWork01() : cBsWork01(0, 0, 0, 0, 0) {}
  cBsWork01(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cBsWork01() override;

  static cBsWork01* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  const char* getHitParamLabel() override { return "BS01_01"; }
  int32_t getViewType() override { return kViewTop; }
  int32_t getBossId() override { return mCreateArgs[0] == 0 ? 0 : 29; }
  bool isNearScreen() override;
  void stopMove() override;
  bool coMain(QEL_CO_PARAMS) override;

  // Own coroutines.
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionHordeShell(QEL_CO_PARAMS);
  bool coActionStream(QEL_CO_PARAMS);
  bool coActionOutScreenWait(QEL_CO_PARAMS);
  bool coJumpUp(QEL_CO_PARAMS);
  bool coJumpDown(QEL_CO_PARAMS);
  bool coMovePosition(QEL_CO_PARAMS);
  bool coOutScreenHitCheck(QEL_CO_PARAMS);

  // Each takes the first link that is empty or holds a dead work; with
  // none free the work is not registered (and false is answered).
  bool registerMinion(cEmBs01* minion);
  bool registerShell(cEmBs01_03* shell);
  int32_t countMinions() const;
  int32_t countShells() const;
  // Starts the next attack the selector draws, at the front of its bucket.
  void selectNextAction();

  QelVec3 homePoint() const { return mPlacedPos; }
  QelVec3 liftPoint() const { return mPlacedPos + QelVec3(0.0f, kLiftHeight, 0.0f); }

  cActionSelectData mSelectData[2];
  cActionSelectControl mSelector;
  QelTWeakPointer<cEmBs01> mMinions[kMinionLinks];
  QelTWeakPointer<cEmBs01_03> mShells[kShellLinks];

 private:
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args,
                    bool front = false);
  // Starts the track on the main sequence unless it is the current one.
  void playSeq(const char* track);
  void playOneShot(uint32_t label);
  void rebuildSeqMatrix();
  bool belowThresholds() const { return countMinions() < kMinionThreshold && countShells() < kShellThreshold; }
};
