#pragma once
// Gimmick 06: the allied artillery unit of the boss-02 fight. It waits off
// screen until it finds the boss, then, whenever one of its four support
// actions fits the boss's state, drives in from the left edge of the view,
// stops 144 pixels right of the camera's centre, raises its barrel and
// acts: shells at the boss's head while the boss is in its last stage or
// its door is open, beam pillars planted beside and on the boss as
// footholds, or shells at the rocks the boss throws. When nothing fits it
// drives off to the right. It ends with the boss.
//
// cGmkWork06Bamboo is the beam pillar: 120 frames of lock-on marker, then a
// solid beam 112 pixels tall for 480 frames, standing beside the boss (kind
// 0) or riding one of its footholds (kinds 1 to 3).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/enemy_shots/cEshBossLinks.h"
#include "game/gimmicks/cGmkWork.h"

class QelWorkBase;
class cBsWork02;
class cEshWorkGmk06;

class cGmkWork06 : public cGmkWork, public cEshGmk06Master {
  QEL_DECLARE_DTI(cGmkWork06)
 public:
  using SPtr = QelTSharedPointer<cGmkWork06>;
  static constexpr uint32_t kWorkDef = 21;
  static constexpr uint32_t kStatusWord = 0x80;
  static constexpr const char* kPackage = "Set06_01.osb";
  static constexpr int32_t kBodyLayer = 27;
  // What chooseSupport answers.
  enum Support : int32_t { kNone = 3, kFinishAttack = 4, kBambooBoot = 5, kRockIntercept = 6, kDoorOpen = 7 };
  static constexpr float kStopOffset = 144.0f;
  static constexpr float kTopSpeed = 8.0f, kAccel = 0.4f;
  // Dust every this many pixels of accelerating travel.
  static constexpr float kDustTravel = 80.0f;
  // Beyond this above the view the unit neither drives nor waits.
  static constexpr float kOffScreenRise = 80.0f;
  static constexpr float kBambooReach = 208.0f;
  static constexpr uint32_t kBambooMax = 3;
  static constexpr uint32_t kIdleSound = 0x786d3164u, kDriveSound = 0xd8832329u, kBrakeSound = 0xc76b7d07u,
                            kDustSound = 0x6c8ba6bau, kShellSound = 0x64b03aa0u, kLockOnSound = 0xc0ee495bu;

  struct QelCoArgscoActionWait : QelTask::QelCoArgs {
    explicit QelCoArgscoActionWait(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  // A marker at the target (or on the live target work) for `life` frames.
  struct QelCoArgscoBootLockOn : QelTask::QelCoArgs {
    QelVec3 target;
    QelTWeakPointer<cWork> work;
    float life = 60.0f;
    uint8_t sound = 1;
  };
  // A shell fired after `delay` frames at the live target work (mode 4), or
  // at the stored point with the stored mode.
  struct QelCoArgscoBootShellDelay : QelTask::QelCoArgs {
    QelVec3 target;
    uint8_t mode = 0;
    QelTWeakPointer<cWork> work;
    float delay = 60.0f;
  };

  cGmkWork06() : cGmkWork06(0, 0, 0, 0, 0) {}
  cGmkWork06(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cGmkWork06() override;
  static cGmkWork06* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  bool isNearScreen() override { return true; }
  cWork* getBossWork() override;
  bool coMain(QEL_CO_PARAMS) override;

  bool findBoss();
  bool isBossActive();
  int32_t chooseSupport();
  bool canFinishAttack();
  bool canBootBamboo();
  uint8_t countBamboo();
  void startSupportAction();
  void spawnDashSmoke(bool mirrored);
  float getShellFlightFrames(float targetY);
  // The shell at the target; null when the scene cannot hold one.
  cEshWorkGmk06* fireShell(const QelVec3& target, int32_t mode);
  bool isOffScreen();

  bool coActionAppear(QEL_CO_PARAMS);
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionDisAppear(QEL_CO_PARAMS);
  bool coSubAppear(QEL_CO_PARAMS);
  bool coSubDriftToScreenRightMove(QEL_CO_PARAMS);
  bool coSubDisAppear(QEL_CO_PARAMS);
  bool coSubAppearSeq(QEL_CO_PARAMS);
  bool coIdling(QEL_CO_PARAMS);
  bool coBootSmoke(QEL_CO_PARAMS);
  bool coNearCameraMove(QEL_CO_PARAMS);
  bool coOverlapPl(QEL_CO_PARAMS);
  // The support actions and what they share.
  bool coActionSupportFinishAttack(QEL_CO_PARAMS);
  bool coActionSupportDoorOpen(QEL_CO_PARAMS);
  bool coActionSupportBambooBoot(QEL_CO_PARAMS);
  bool coSubBaombooBoot(QEL_CO_PARAMS);
  bool coActionSupportRockIntercept(QEL_CO_PARAMS);
  bool coSubRockInterceptShell(QEL_CO_PARAMS);
  bool coBootShellDelay(QEL_CO_PARAMS);
  bool coBootLockOn(QEL_CO_PARAMS);
  bool coMuzzleFlush(QEL_CO_PARAMS);

  cObjSeq mSeqBody;
  QelTWeakPointer<cBsWork02> mBoss;
  cWorkSoundControl::SPtr mIdleSound;
  cWorkSoundControl::SPtr mDriveSound;

 private:
  cBsWork02* boss() const;
  void playBody(const char* track);
  bool bodyPlayedOut() const;
  void setBodyVisible(bool on);
  bool isBodyVisible() const;
  float cameraX() const;
  // One frame of the drive: velocity toward `direction` (+1, -1), with the
  // dust every 80 pixels of travel; the counter is the caller's.
  void accelerate(float direction, float& travel);
  void brake(float direction);
  void stopDrive();
  // The head shot of the finish attack and the door-open action.
  void fireAtHead(bool sound);
  void startWaitAction(float frames);
};

class cGmkWork06Bamboo : public cGmkWork {
  QEL_DECLARE_DTI(cGmkWork06Bamboo)
 public:
  using SPtr = QelTSharedPointer<cGmkWork06Bamboo>;
  static constexpr uint32_t kWorkDef = 39;
  static constexpr int32_t kLayer = 15;
  static constexpr int32_t kSceneLayer = 2;
  static constexpr float kLockOnFrames = 120.0f, kBeamFrames = 480.0f;
  static constexpr uint32_t kBodyCategory = 0x11010u;
  static constexpr uint32_t kRiseSound = 0x4bc4c118u, kLeaveSound = 0x4e1d1ba5u;
  // Where kinds 1 to 3 stand, and the shift of kind 3.
  enum Kind : int32_t { kGround = 0, kRightLeg = 1, kLeftLeg = 2, kBody = 3 };
  static constexpr float kSideOffset = 48.0f, kBodyShift = 16.0f;

  cGmkWork06Bamboo() : cGmkWork06Bamboo(0, 0, 0, 0, 0) {}
  cGmkWork06Bamboo(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cGmkWork06Bamboo() override;
  static cGmkWork06Bamboo* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A pillar of the kind at the position on scene layer 2, linked to the
  // boss; null when the scene has no such layer.
  static cGmkWork06Bamboo* create(cBsWork02* boss, const QelVec3& position, int32_t kind, int32_t value);
  // The foothold a pillar of the kind rides; false for kind 0 or no boss.
  static bool footholdPos(cBsWork02* boss, int32_t kind, QelVec3& out);

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);

  int32_t kind() const { return mCreateArgs[0]; }
  bool isBodyEnabled() const;

  cObjSeq mSeqBody;
  QelTWeakPointer<cBsWork02> mBoss;
};
