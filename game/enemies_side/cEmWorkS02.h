#pragma once
// Side-view enemy S02: a small hopping shooter that patrols on the ground
// within 128 pixels of its starting point, looks about and scratches
// itself, and attacks a player who comes in front of it by shooting where
// it stands, by jumping at him, or by jumping and shooting at the top of
// the jump and again on landing. Hit in a jump, it hops back. Placement
// int 2 makes it big (low four bits) or hides it under a flower (bits 4
// to 7, their value the flower's mounting).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cActionSelectControl.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cObjSeq.h"

class cSideMoveControl;

class cEmWorkS02 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkS02)
 public:
  using SPtr = QelTSharedPointer<cEmWorkS02>;

  static constexpr uint32_t kWorkDef = 2;
  static constexpr uint32_t kScratchSound = 0x33524508u;
  static constexpr uint32_t kJumpSound = 0x75A212D4u;
  static constexpr uint32_t kLandSound = 0xA169135Fu;
  static constexpr uint32_t kBigLandSound = 0x294E584Au;
  static constexpr uint32_t kFootstepSound = 0xBB516FEBu;
  static constexpr uint32_t kShotSound = 0x477E8762u;
  static constexpr float kPatrolRange = 128.0f;
  static constexpr float kWalkDistance = 48.0f, kJumpHeight = 48.0f, kGravity = 0.375f;
  static constexpr float kNearJump = 160.0f;
  enum Action : int32_t { kWalk = 0, kLookAbout = 1, kScratch = 2 };
  enum AttackKind : int32_t { kShootStanding = 0, kJumpAttack = 1, kJumpShoot = 2 };

  struct QelCoArgsFrames : QelTask::QelCoArgs {
    explicit QelCoArgsFrames(float frames = 0.0f) : frames(frames) {}
    float frames;
  };
  struct QelCoArgsVec : QelTask::QelCoArgs {
    explicit QelCoArgsVec(const QelVec3& v = QelVec3()) : v(v) {}
    QelVec3 v;
  };

  cEmWorkS02() : cEmWorkS02(0, 0, 0, 0, 0) {}
  cEmWorkS02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkS02() override;

  static cEmWorkS02* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMV02_01"; }
  bool coMain(QEL_CO_PARAMS) override;
  bool canBeBlownAway() override { return true; }
  void onDamageBlowEnd() override;
  void onLand() override;

  bool isBig() const { return (mCreateArgs[1] & 0xf) != 0; }
  int32_t flowerMount() const { return (mCreateArgs[1] >> 4) & 0xf; }
  bool isFlower() const { return flowerMount() != 0; }
  int32_t attackKind() const { return mCreateArgs[0] == 1 || mCreateArgs[0] == 2 ? mCreateArgs[0] : kShootStanding; }
  cSideMoveControl* moveControl() const;
  cWork* fireShell();
  void landingEffect();
  QelVec3 getShotScale() const;
  // From the damage's contact to the centre.
  QelVec3 hitVector(const cEmDamageCommonInfo& info);
  bool isPlayerInFront(const QelVec3& p) const;
  bool isPlayerInRear(const QelVec3& p) const;

  bool coActionFlowerWait(QEL_CO_PARAMS);
  bool coActionWait(QEL_CO_PARAMS);
  bool coActionMove(QEL_CO_PARAMS);
  bool coActionVigilance(QEL_CO_PARAMS);
  bool coActionTurn(QEL_CO_PARAMS);
  bool coActionKayui(QEL_CO_PARAMS);
  bool coActionJumpMove(QEL_CO_PARAMS);
  bool coActionAttackWaitShot(QEL_CO_PARAMS);
  bool coActionAttackJump(QEL_CO_PARAMS);
  bool coActionAttackJumpShot(QEL_CO_PARAMS);
  bool coActionHitBack(QEL_CO_PARAMS);
  bool coSubCheck(QEL_CO_PARAMS);
  bool coSubMoveFootSe(QEL_CO_PARAMS);
  bool coShotFlash(QEL_CO_PARAMS);
  bool coTurn(QEL_CO_PARAMS);
  bool coJump(QEL_CO_PARAMS);

  cObjSeq mFlowerSeq;
  cActionSelectControl mActionSelect;
  float mHomeX = 0.0f;
  float mFlashTime = 0.0f;
  uint8_t mFlashShowing = 0;

 private:
  void setupJump(float distance, float height);
  void startWait(float frames);
};
