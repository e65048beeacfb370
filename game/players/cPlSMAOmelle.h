#pragma once
// The second pilot set's vehicle (player kind 3). On the vehicle base it
// adds its body package and the 16 body tracks, the crusher shots of the
// S07 set as its main weapon, the S08 set (a missile volley, the spark its
// dash carries, a binding shot), the spark tackle dash, one mid-air jump
// per airborne period for a gauge point, and slow gauge regeneration.
#include <cstdint>

#include "game/actor/cObjSeq.h"
#include "game/effects/cEffPilotReads.h"
#include "game/players/cPlSHumanTracks.h"
#include "game/players/cPlSMABase.h"

class cEffSMAOmelleControl;
class cPshWorkS07Control;
class cPshWorkS08Control;

class cPlSMAOmelle : public cPlSMABase, public cOmelleRead {
  QEL_DECLARE_DTI(cPlSMAOmelle)
 public:
  using SPtr = QelTSharedPointer<cPlSMAOmelle>;

  static constexpr int32_t kTrackCount = 16;
  static const char* const kTrackNames[kTrackCount];
  static constexpr const char* kBodyFile = "Pl_Omelle_01.osb";
  static constexpr const char* kPaletteName = "Pl_Omelle_01.osp";
  static constexpr uint8_t kGaugeMax = 8;
  static constexpr float kRegenDelay = 180.0f;
  // Mid-air jump states after the base's (0 to 3).
  static constexpr uint8_t kJumpAir = 4, kJumpAirDone = 5;
  static constexpr float kAirJumpHeight = 48.0f;
  // The gimmick whose contact the vehicle's charge aura reacts to.
  static constexpr uint32_t kChargeGimmickDef = 27;

  cPlSMAOmelle() : cPlSMAOmelle(0, 0, 0, 0) {}
  cPlSMAOmelle(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlSMAOmelle() override;

  static cPlSMAOmelle* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // ---- Overrides ----
  QelObject* getSubShotControl() override;
  bool isSensorContact(const QelHitContact& contact) override;
  void onSensorHit(const QelHitContact& contact, uint8_t fresh) override;
  void onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) override;
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  uint8_t getSpMax() override { return kGaugeMax; }
  void updateDefaultInput() override;
  void updateJump() override;
  void updateAttackInput() override;
  bool co_updateSeq(QEL_CO_PARAMS) override;
  bool co_plBasePostProc(QEL_CO_PARAMS) override;
  // Every main type fires on a press. The attack keys fire on a press too:
  // the main key with no shot-limit test (the crusher control keeps its own
  // count), the sub key under the vehicles' sub-type rules, so nothing fires
  // during the spark.
  bool isMainTypeTriggered(int32_t) override { return true; }
  bool checkMainAttackKey() override;
  bool checkSubAttackKey() override;
  void setSeqRequest(int32_t index, uint8_t restart, float startTime, uint8_t flag) override;
  uint32_t getSeqHash() override { return mTracks.currentHash(); }
  int32_t getSeqIndex() override { return mTracks.mCurrentTrack; }
  float getSeqTime() override { return bodyTrackTime(mBody); }
  bool isSeqEnded() override { return isBodyTrackEnded(mBody); }
  void updateSeqDisplay() override;
  const char* getBodyOsbName() override { return kBodyFile; }
  void hideSprite() override { hideBodySeq(mBody); }
  // The gauge: a spent point restarts the regeneration pause.
  void addSpAmount(int32_t amount) override;

  // ---- What the landed effects read ----
  uint8_t omelleAim() override { return mAimLevel; }
  QelObjSeq* omelleBody() override { return mBody.get(); }
  uint32_t omellePaletteGroup() override { return mBlinkPaletteGroup; }

  // ---- Own ----
  bool co_updateSparkTackle(QEL_CO_PARAMS);
  // One frame of the regeneration.
  void updateRegen();
  cPshWorkS07Control* mainShots() const;
  cPshWorkS08Control* subShots() const;
  cEffSMAOmelleControl* effects() const;
  QelObjSeq* body() const { return mBody.get(); }

  cPlSHumanTrackRequest mTracks;
  QelTSharedPointer<cPshWorkS07Control> mMainShotControl;
  QelTSharedPointer<cPshWorkS08Control> mSubShotControl;
  QelTSharedPointer<cEffSMAOmelleControl> mEffectControl;
  float mRegenDelay = 0.0f;
  float mRegenAccum = 0.0f;
  // Set by a work the spark tackle runs into (the water bind).
  uint8_t mTackleStruck = 0;

  cObjSeq mBody;
};
