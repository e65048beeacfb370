#pragma once
// The two local bases of the first form's sub-actors: the shot base (rain
// radiators and lasers, gales, small shells, the hidden attack) and the
// enemy base (the gale shell), with the sixteen sub-actor tracks of the
// first form's package they play by index.
//
// Owners tie their sub-actors to themselves the same way throughout: the
// sub-actor gets the owner's set tag, stands at its point (position, base
// position and origin alike), keeps a weak link back to its owner and joins
// a scene task group (6 managers, 7 shots and shells, 8 the water bind). An
// owner that keeps a sub-actor for life holds it by shared pointer and asks
// for its removal when it ends; the links upward are weak, so a sub-actor
// whose owner is gone carries on without it.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEshWork.h"
#include "game/actor/cObjSeq.h"
#include "game/final_boss/cBsWork07.h"

namespace BsWork07 {

class cFirstForm;

namespace FirstForm {

inline constexpr const char* kPackage = "Bs07_01.osb";
inline constexpr const char* kPaletteGroup = "Bs07_01.osp";
inline constexpr uint32_t kSubActorTrackCount = 16;
enum SubActorTrack : uint32_t {
  kRainAppear = 0, kRainStay, kRainStandby, kRainShoot, kRainShootEnd, kRainEnd, kRainBeam, kRainBeamEnd,
  kGaleAppear, kGaleFly, kGaleShellStart, kGaleShell, kGaleShellStandby, kGaleShellEnd, kGaleShellMini,
  kHiddenAttack
};
// Scene task groups of the sub-actors.
inline constexpr int32_t kManagerGroup = 6, kShotGroup = 7, kEffectGroup = 8;
inline constexpr uint32_t kShotWorkDef = 10, kEnemyWorkDef = 514;

// The sub-actor track of the index; 16 or more is out of range.
uint32_t getSubActorTrackHash(uint32_t index);
// Puts the work at the point: position, base position and origin.
void placeSubActor(cActWork& work, const QelVec3& point);
// The damage count of the first form behind the link, capped at 2; 0 when
// the form is gone.
uint32_t damageStage(cFirstForm* form);
// Plays a sound by label and lets it go.
void playOneShot(cWork& work, uint32_t label);

class cEshWork : public ::cEshWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cEshWork)
 public:
  using SPtr = QelTSharedPointer<cEshWork>;
  struct QelCoArgscoMainChild : QelTask::QelCoArgs {};

  cEshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cEshWork() override;
  static cEshWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  QelObjSeq* getShotObjSeq() override { return mObjSeq.get(); }
  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coMainChild(QEL_CO_PARAMS);

  // Plays the sub-actor track from its start; null when it is missing.
  QelObjSeq::QelPlayer* playTrackByIndex(uint32_t index);
  // Whether the current track has played out (a missing one has).
  bool hasTrackPlayedOut() const { return mObjSeq.hasPlayedOut(); }
  void setSeqLayer(int32_t layer);
  // This shot's one attack record: damage only.
  void useAttackDamage(const HitAttackData* record);
  // In or out of the hit engine, and whether it is active (drawn and hit).
  void setCollisions(bool on);

  cObjSeq mObjSeq;

 protected:
  template <class C>
  void changeAction(bool (C::*action)(QEL_CO_PARAMS), const char* name) {
    changeShotAction(static_cast<Coroutine>(action), name);
  }
  // Ends the action keys and records no action: the work is idle.
  void becomeIdle();
};

class cEmWork : public ::cEmWork {
  QEL_DECLARE_DTI(BsWork07::FirstForm::cEmWork)
 public:
  using SPtr = QelTSharedPointer<cEmWork>;
  struct QelCoArgscoMainChild : QelTask::QelCoArgs {};

  cEmWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cEmWork() override;
  static cEmWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The settings every first-form enemy shares; the caller adds its tracks
  // and hit box.
  static void initResourceDesc(cResourceDesc& desc);

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coMainChild(QEL_CO_PARAMS);
  QelObjSeq::QelPlayer* playTrackByIndex(uint32_t index);

  using ::cEmWork::changeAction;
};

}  // namespace FirstForm
}  // namespace BsWork07
