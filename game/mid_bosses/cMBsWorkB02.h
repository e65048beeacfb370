#pragma once
// Mid-boss B02, a floating top-view beetle that alternates a slow homing
// glide, a series of flash teleports ending in aimed shots, and a fast
// dash trailing after-images that circles the player and ends in shot
// fans. Its first creation integer picks the role: 0 a single gold body
// that chooses its own attacks; 1 to 8 an invisible manager that makes
// one to three blue clone bodies (9), paces them attack by attack, hands
// out their teleport points and mirrors their summed hit points. Angles
// count from +x toward +y.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/bosses/cBsWork.h"

class cMBsWorkB02 : public cMBsWork {
  QEL_DECLARE_DTI(cMBsWorkB02)
 public:
  using SPtr = QelTSharedPointer<cMBsWorkB02>;
  static constexpr uint32_t kWorkDef = 274;
  static constexpr uint32_t kSetKind = 0x20112;
  static constexpr int32_t kCloneVariant = 9;
  static constexpr int32_t kMaxClones = 3;
  static constexpr uint32_t kBackgroundPriority = 512;
  enum AttackMode : int32_t { kWaiting = 0, kNormalMove = 1, kTeleportMove = 2, kAfterImageMove = 3 };
  // Bits of mCloneFlags.
  enum CloneFlag : uint32_t { kWaitCommand = 0x1, kWaitTeleport = 0x2, kDying = 0x4, kReleased = 0x8 };
  static constexpr uint32_t kShotSound = 0xE1681426u, kTeleportSound = 0xD17376F0u, kTeleportEndSound = 0x27CF0A24u,
                            kDashSound = 0xCF3D48B2u;
  // A draw of teleport points gives up after this many tries and takes the
  // next free point in table order.
  static constexpr int32_t kTeleportDraws = 32;
  // The view the teleport points lie in.
  static constexpr float kOriginOffScreen = 256.0f;

  struct QelCoArgsWait : QelTask::QelCoArgs {
    explicit QelCoArgsWait(float frames = 0.0f) : frames(frames) {}
    float frames;
  };

  cMBsWorkB02() : cMBsWorkB02(0, 0, 0, 0, 0) {}
  cMBsWorkB02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cMBsWorkB02() override;

  static cMBsWorkB02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  // Overrides.
  const char* getHitParamLabel() override { return variant() == 0 ? "MBS_B02_01" : "MBS_B02_02"; }
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  void startBattleTasks() override;
  void stopMove() override;
  int32_t getBossId() override;
  bool coEventAppearanceMain(QEL_CO_PARAMS) override;
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;
  bool coSubActionDieBomb(QEL_CO_PARAMS) override;
  bool isTargetable() override;

  // Roles.
  int32_t variant() const { return mCreateArgs[0]; }
  bool isManager() const { return variant() >= 1 && variant() <= 8; }
  bool isClone() const { return variant() == kCloneVariant; }

  // Operations.
  int32_t getCloneCount() const;
  void placeClones();
  void selectAttack();
  QelVec3 getTeleportPos(int32_t index);
  void assignTeleportDest();
  void fireAimedShot();
  void fireFanShots(int32_t volley);
  int32_t countLiveClones() const;
  int32_t sumCloneHp() const;
  void updateLiveCloneCount();
  bool areClonesWaiting(uint32_t bit) const;
  void sendCommand(int32_t attack);
  void setCloneTeleportCount(uint8_t count);
  void clearCloneWaitFlags();
  void releaseDyingClones();
  cMBsWorkB02* getFirstLiveClone() const;
  void killClones();
  cMBsWorkB02* clone(int32_t slot) const;

  // Coroutines.
  bool coActionMgr(QEL_CO_PARAMS);
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionAttackNormalMove(QEL_CO_PARAMS);
  bool coActionAttackTeleportMove(QEL_CO_PARAMS);
  bool coActionAttackAfterImageMove(QEL_CO_PARAMS);
  bool coInvicibleMgr(QEL_CO_PARAMS);
  bool coVitalMgr(QEL_CO_PARAMS);
  bool coFloatMgr(QEL_CO_PARAMS);
  bool coSubTeleport(QEL_CO_PARAMS);
  bool coSubTeleportAttack(QEL_CO_PARAMS);
  bool coSubSetTeleportPos(QEL_CO_PARAMS);
  bool coSubAfterImage(QEL_CO_PARAMS);
  bool coSubAfterImageMoveLine(QEL_CO_PARAMS);
  bool coSubAfterImageMoveCircle(QEL_CO_PARAMS);
  bool coSubAfterImageMoveCircleTarget(QEL_CO_PARAMS);
  bool coSubAfterImageAttack(QEL_CO_PARAMS);

  uint8_t mInvincible = 0;
  int32_t mAttackMode = kWaiting;
  int32_t mLastAttack = 0;
  int32_t mCommand = 0;
  uint8_t mRepeatCount = 0;
  QelVec3 mCirclePoint;
  QelVec3 mTeleportDest;
  uint8_t mLastTeleportIndex = 255;
  uint8_t mTeleportCount = 0;
  uint8_t mLiveCloneCount = 0;
  QelTWeakPointer<cMBsWorkB02> mClones[kMaxClones];
  uint32_t mCloneFlags = 0;
  uint32_t mUsedTeleportMask = 0;

 private:
  // Stops 128 and 384 and starts the action under its name.
  void startActionNamed(Coroutine action, const char* name, QelCoArgs* args = nullptr);
  void startAttack(int32_t attack);
  void startWait(float frames);
  void playTrack(const char* name);
  void playOneShot(uint32_t label);
  QelVec3 playerPos();
  float playerDistance();
  // The draw of one teleport point that is neither `last` nor in `used`.
  uint8_t drawTeleportIndex(uint8_t last, uint32_t used);
  // A shot's origin: the sequence's place, 16 pixels higher.
  QelVec3 shotOrigin();
  void fireShell(float angle, float speed);
  bool lives(int32_t slot) const;
};
