#pragma once
// A double of the second form for its combination attack: it warps in with
// the form's own looks in an element's colours and an aura, fires one red,
// green or blue shot, recoils from the air shots and warps out. It hurts on
// contact and blocks every hit. The form keeps a pool of them and reuses the
// idle ones (current action 0); an alter ego never ends by itself.
#include <array>
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/final_boss/BsWork07SecondForm.h"

namespace BsWork07::SecondForm {

class cEffect;

// The recoil of the form and its alter ego after an air shot: a push along
// the angle (degrees, 0 along +x, 90 up) that both axes brake to a stop.
// Sets the move limits and channels 0 and 1 of the work.
void startRecoilMotion(cHitWork& work, float angle, float speed, float decel);
// The recoil angle of a shot track ("shot_air" 135, "uppershot_air" 270,
// "downshot_air" 90) for the facing; false for any other track.
bool recoilAngle(uint32_t track, int32_t facing, float& angle);

class cAlterEgo : public ::cEshWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cAlterEgo)
 public:
  using SPtr = QelTSharedPointer<cAlterEgo>;
  static constexpr int32_t kLayer = 18, kHitBackPriority = 129;
  static constexpr float kHitBackSpeed = 3.4641016f, kHitBackDecel = 0.275f;
  static constexpr uint32_t kWarpInSound = 0xd7fc4727u, kWarpOutSound = 0xdb79f7c5u;

  // One attack of an element: tracks by second-form track index, the wait
  // before the shot, the muzzle and whether the shot recoils.
  struct Attack {
    int32_t element;
    uint32_t standbyTrack, shotTrack;
    float delay;
    float muzzleX, muzzleY;
    bool recoils;
  };
  static const Attack& attackOf(int32_t element);
  struct QelCoArgsAttack : QelTask::QelCoArgs {
    explicit QelCoArgsAttack(int32_t element = 1) : element(element) {}
    int32_t element;
  };
  struct QelCoArgsHitBack : QelTask::QelCoArgs {
    QelCoArgsHitBack(float angle = 0.0f, float speed = kHitBackSpeed, float decel = kHitBackDecel)
        : angle(angle), speed(speed), decel(decel) {}
    float angle, speed, decel;
  };

  cAlterEgo() : cAlterEgo(0, 0, 0, 0, 0) {}
  cAlterEgo(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cAlterEgo() override;
  static cAlterEgo* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  QelObjSeq* getShotObjSeq() override { return mObjSeq.get(); }
  bool isGuardEffective(const QelHitContact& guard) override;
  bool isGuardContact(const QelHitContact&) override { return true; }
  bool coMain(QEL_CO_PARAMS) override;

  // Only while idle, and only for Red, Green and Blue.
  void startCombinationAttack(int32_t element);
  // Warps out and goes idle; nothing while idle or already leaving.
  void startActionDestroy();
  bool isIdle() const { return mActionHash == 0; }

  void setAura(bool on);
  QelObjSeq::QelPlayer* warp(bool in);
  void setPalette(int32_t element);
  void startHitBack();
  void fire(const Attack& attack);
  bool isAuraBusy() const;
  uint32_t currentTrack() const { return mObjSeq.get() ? mObjSeq.get()->trackHash() : 0u; }

  bool coActionCombinationAttackRed(QEL_CO_PARAMS);
  bool coActionCombinationAttackGreen(QEL_CO_PARAMS);
  bool coActionCombinationAttackBlue(QEL_CO_PARAMS);
  bool coCombinationAttack(QEL_CO_PARAMS);
  bool coActionDestroy(QEL_CO_PARAMS);
  bool coHitBack(QEL_CO_PARAMS);

  std::array<QelTSharedPointer<cEffect>, 2> mEffects;
  cObjSeq mObjSeq;
  cShellSeq mPlay;
  float mRightWallX = 0.0f;
  float mLeftWallX = 0.0f;

 private:
  void becomeIdle();
};

}  // namespace BsWork07::SecondForm
