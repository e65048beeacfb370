#pragma once
// The small effects of the side-view vehicles, drawn from the player effect
// packages of the current pilot set: the weapons' muzzle flash, the glow of
// a charging special attack, the vehicle flying off when it escapes with
// its thruster flame, and the energy particles that burst out of the main
// tank and home back in on it.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/actor/cEffWork.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffWork00.h"

class QelObjSeq;

// The pilot set's number that picks the packages: a player's own (its
// work-definition word divided by 3), else the current player's kind
// divided by 3 from the game manager; 0 without one.
uint32_t splCharacterOf(const cWork* owner);
uint32_t splCurrentCharacter();
// "Pl_GiantPibbo_Effect.osb" for the third pilot set, else "Pl01_Effect.osb".
const char* splEffectPackage(uint32_t character);

class cEffSPLMF : public cEffWork00 {
  QEL_DECLARE_DTI(cEffSPLMF)
 public:
  static constexpr uint32_t kWorkDef = 11;
  static constexpr int32_t kTrackCount = 9;

  cEffSPLMF() : cEffSPLMF(0, 0, 0, 0) {}
  cEffSPLMF(int32_t a, int32_t b, int32_t c, int32_t d);

  static cEffSPLMF* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The flash of the table's index (0 to 8; another plays nothing and ends)
  // at the position, facing 0 right or 1 left, turned by `angle` degrees,
  // ended with its owner.
  static cEffSPLMF* create(const QelVec3& position, int32_t facing, float angle, cWork* owner, int32_t index);
  // The flash track of the index, 0 outside the table.
  static uint32_t trackOf(int32_t index);
};

class cEffSPLTerrunSP : public cEffWork {
  QEL_DECLARE_DTI(cEffSPLTerrunSP)
 public:
  cEffSPLTerrunSP() : cEffSPLTerrunSP(0, 0, 0, 0) {}
  // The first creation int picks the size: 0 small, 1 medium, 2 large.
  cEffSPLTerrunSP(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffSPLTerrunSP() override;
  // Lives until its creator ends it.
  bool coMain(QEL_CO_PARAMS) override;
  static uint32_t sizeTrack(int32_t size);

  uint32_t mCharacter = 0;
  QelTWeakPointer<QelObjSeq> mSeq;
  QelString mTrackName;
};

class cEffSPLEscape : public cEffWork {
  QEL_DECLARE_DTI(cEffSPLEscape)
 public:
  using SPtr = QelTSharedPointer<cEffSPLEscape>;
  static constexpr uint32_t kSound = 0xB07EAA39u;
  static constexpr float kSoundFade = 90.0f;

  cEffSPLEscape();
  ~cEffSPLEscape() override;
  static cEffSPLEscape* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // The escape of the vehicle, from its position, in scene task group 8.
  static cEffSPLEscape* create(cWork* vehicle);

  bool coAdjust(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;

  uint32_t mCharacter = 0;
  // Weak: the vehicle may end while the escape flies on.
  QelTWeakPointer<cWork> mVehicle;
  QelTWeakPointer<QelObjSeq> mSeq;
  QelString mTrackName;
  // Set by the vehicle: the escape sound fades out.
  bool mSoundStopRequest = false;
  float mSpeed = 0.0f;
  QelTWeakPointer<cEffWork00> mThruster;
};

class cEffSPLTerrunParticle : public cEffWork {
  QEL_DECLARE_DTI(cEffSPLTerrunParticle)
 public:
  static constexpr float kMaxHomingSpeed = 12.0f;
  static constexpr float kArrival = 12.0f;
  static constexpr float kOffScreenLimit = 200.0f;

  cEffSPLTerrunParticle() : cEffSPLTerrunParticle(0, 0, 0, 0, 0) {}
  // Creation ints: size index, facing; then the context word.
  cEffSPLTerrunParticle(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context);
  ~cEffSPLTerrunParticle() override;
  static cEffSPLTerrunParticle* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  // A particle of the size (low byte) and facing (bit 0) at the position,
  // homing on the owner once its burst is over.
  static void create(const QelVec3& position, cWork* owner, int32_t context, int32_t size, int32_t facing);

  bool coMain(QEL_CO_PARAMS) override;

  uint32_t mCharacter = 0;
  QelTWeakPointer<QelObjSeq> mSeq;
  QelString mTrackName;
  QelTWeakPointer<cWork> mOwner;
  float mHomingSpeed = 0.0f;
  // The burst drawn at the start: velocities and time.
  float mBurstVx = 0.0f, mBurstVy = 0.0f, mBurstTime = 0.0f;
};
