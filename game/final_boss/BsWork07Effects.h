#pragma once
// The second form's effect works: the glow that follows its owner (the
// charge glow, the looping aura or the aura's fade), the smoke puff a red
// drill throws out of the wall it bores into, and the after-image that a
// slide leaves behind. Their owners keep them in pools and reuse the first
// one that is not busy; none of them ends by itself.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/final_boss/BsWork07SecondForm.h"

namespace BsWork07::SecondForm {

inline constexpr uint32_t kEffectWorkDef = 7;
inline constexpr int32_t kEffectLayer = 23;

class cEffect : public cEffWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cEffect)
 public:
  using SPtr = QelTSharedPointer<cEffect>;
  enum Mode : int32_t { kCharge = 0, kAura = 1, kAuraEnd = 2, kModeCount = 3 };
  static constexpr int32_t kTrackingPriority = 385;

  struct QelCoArgsMode : QelTask::QelCoArgs {
    explicit QelCoArgsMode(int32_t mode = kCharge) : mode(mode) {}
    int32_t mode;
  };
  struct ModeRow {
    const char* track;
    int32_t layer;
    uint32_t sound;  // 0xffffffff: none
    uint32_t group;
  };
  // The row of a mode; 3 or more is out of range.
  static const ModeRow& modeRow(uint32_t mode);

  cEffect() : cEffect(0, 0, 0, 0, 0) {}
  cEffect(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cEffect() override;
  static cEffect* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Shows the mode, restarting it when it already shows.
  void startActionActive(int32_t mode);
  // Turns the glow off (the aura fades first); nothing while it turns off.
  void startActionInactive();
  uint32_t currentTrack() const { return mObjSeq.get() ? mObjSeq.get()->trackHash() : 0u; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coTracking(QEL_CO_PARAMS);
  bool coActionActive(QEL_CO_PARAMS);
  bool coActionInactive(QEL_CO_PARAMS);

  cWorkSoundControl::SPtr mSoundControl;
  cObjSeq mObjSeq;
  cShellSeq mPlay;
  QelTWeakPointer<cWork> mTarget;
};

class cShellEffect : public cEffWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cShellEffect)
 public:
  using SPtr = QelTSharedPointer<cShellEffect>;
  struct QelCoArgsIndex : QelTask::QelCoArgs {
    explicit QelCoArgsIndex(uint32_t index = 0) : index(index) {}
    uint32_t index;
  };

  cShellEffect() : cShellEffect(0, 0, 0, 0, 0) {}
  cShellEffect(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cShellEffect() override;
  static cShellEffect* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // "smoke" from its start, restarting a puff that still plays.
  void startActionActive();
  bool coActionActive(QEL_CO_PARAMS);

  cObjSeq mObjSeq;
  cShellSeq mPlay;
};

class cAfterimage : public cEffWork {
  QEL_DECLARE_DTI(BsWork07::SecondForm::cAfterimage)
 public:
  using SPtr = QelTSharedPointer<cAfterimage>;
  enum Kind : int32_t { kFront = 0, kTurn = 1, kBack = 2 };
  static constexpr float kFadeFrames = 5.0f;
  struct QelCoArgsPose : QelTask::QelCoArgs {
    QelCoArgsPose(int32_t kind = kFront, float time = 0.0f) : kind(kind), time(time) {}
    int32_t kind;
    float time;
  };
  // The track of a kind; 3 or more is out of range.
  static uint32_t kindTrackHash(uint32_t kind);

  cAfterimage() : cAfterimage(0, 0, 0, 0, 0) {}
  cAfterimage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag = 0);
  ~cAfterimage() override;
  static cAfterimage* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Shows the pose of the kind's track at the time and fades it out over
  // five frames, restarting fully opaque when it still fades.
  void startActionMain(float time, int32_t kind);
  bool coActionMain(QEL_CO_PARAMS);

  cObjSeq mObjSeq;
};

}  // namespace BsWork07::SecondForm
