#pragma once
// The two local bases of the second form's shells: the shot base (normal,
// blue diffusion and yellow shells: no hit points) and the enemy base (red
// drill, green melon and blue ball: hit points of their own), with the 23
// shell tracks of "Bs07_03.osb" they play by index. The dying second form
// calls onBossDefeated on every live work of either base, which takes it
// out of the hit engine.
//
// Sub-actors are tied to their creators as in the first form: the creator's
// set tag, the point as position, base position and origin, a scene task
// group (2 blocks, 7 shots and shells, 8 effects).
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/final_boss/BsWork07FirstForm.h"
#include "game/final_boss/cBsWork07.h"

namespace BsWork07::SecondForm {

using FirstForm::placeSubActor;
using FirstForm::playOneShot;

inline constexpr const char* kShellPackage = "Bs07_03.osb";
inline constexpr const char* kShellPaletteGroup = "Bs07_03.osp";
inline constexpr uint32_t kShellTrackCount = 23;
enum ShellTrack : uint32_t {
  kShotNormal = 0, kShotNormalEnd, kShotCharge, kShotChargeEnd, kShotDrill1, kShotDrill2, kChargeDrillAppear,
  kChargeDrill, kChargeDrillEnd, kMelon, kMelonEnd, kShotAqua, kShotAquaGround, kAquaGroundFlash, kAquaGroundEnd,
  kShotAquaWall, kAquaWallFlash, kAquaWallEnd, kAquaSpread, kAquaEnd, kShock1, kShock2, kShockRound
};
inline constexpr int32_t kBlockGroup = 2, kShotGroup = 7, kEffectGroup = 8;
inline constexpr uint32_t kShotWorkDef = 10, kEnemyWorkDef = 514;
inline constexpr int32_t kShellLayer = 21;
inline constexpr float kPi = 3.14159265358979f;

// The shell track of the index; 23 or more is out of range.
uint32_t getShellTrackHash(uint32_t index);
// (cos, sin) of the angle in degrees, normalised.
QelVec3 angleDirection(float degrees);
// Constant flight at `speed` along the unit direction: both move limits at
// the speed, channels 0 and 1 without end.
void flyAlong(cHitWork& work, const QelVec3& direction, float speed);
// Stops the position motions of its work when the coroutine holding it
// ends, however it ends.
struct MotionStop {
  QelTWeakPointer<cWork> work;
  ~MotionStop();
};

// A sequence that remembers whether the last track asked for was missing:
// such a track counts as played out, so no wait hangs on it.
struct cShellSeq {
  QelObjSeq::QelPlayer* play(cObjSeq& seq, uint32_t trackHash);
  bool playedOut(const cObjSeq& seq) const { return mMissing || seq.hasPlayedOut(); }
  bool mMissing = false;
};

class cEshWork : public ::cEshWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cEshWork)
 public:
  using SPtr = QelTSharedPointer<cEshWork>;
  struct QelCoArgscoMainChild : QelTask::QelCoArgs {};

  cEshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cEshWork() override;
  static cEshWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  QelObjSeq* getShotObjSeq() override { return mObjSeq.get(); }
  bool coMain(QEL_CO_PARAMS) override;
  virtual void onBossDefeated();
  virtual bool coMainChild(QEL_CO_PARAMS);

  QelObjSeq::QelPlayer* playShellTrack(uint32_t index) { return mPlay.play(mObjSeq, getShellTrackHash(index)); }
  bool trackPlayedOut() const { return mPlay.playedOut(mObjSeq); }
  uint32_t currentTrack() const { return mObjSeq.get() ? mObjSeq.get()->trackHash() : 0u; }
  void useAttackDamage(const HitAttackData* record);

  cObjSeq mObjSeq;
  cShellSeq mPlay;

 protected:
  using ::cEshWork::changeAction;
};

class cEmWork : public ::cEmWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cEmWork)
 public:
  using SPtr = QelTSharedPointer<cEmWork>;
  struct QelCoArgscoMainChild : QelTask::QelCoArgs {};

  cEmWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cEmWork() override;
  static cEmWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The settings every second-form enemy shell shares; the caller adds its
  // tracks, hit box and attack record.
  static void initResourceDesc(cResourceDesc& desc);

  bool coMain(QEL_CO_PARAMS) override;
  virtual void onBossDefeated();
  virtual bool coMainChild(QEL_CO_PARAMS);

  QelObjSeq::QelPlayer* playShellTrack(uint32_t index) { return mPlay.play(mSeq, getShellTrackHash(index)); }
  bool trackPlayedOut() const { return mPlay.playedOut(mSeq); }
  uint32_t currentTrack() const { return mSeq.get() ? mSeq.get()->trackHash() : 0u; }
  // Raises the damage of a hit of the attack type to at least the current
  // hit points, so that one such hit kills.
  void killingHit(uint32_t attackType, cHitResultData& result);

  cShellSeq mPlay;

  using ::cEmWork::changeAction;
};

// Whether the work is a live member of either base: what the dying form
// signals.
void signalBossDefeated(QelWorkBase* work);

}  // namespace BsWork07::SecondForm
