#pragma once
// The first form of the final boss: a large side-view body that never moves
// of its own accord and alternates its rain and gale attacks, each run by a
// manager it creates when its battle starts. It accepts hits only from the
// hidden attacks its own shells turn into when the player throws them back;
// every third such hit throws it into a damage reaction, after which its
// attacks grow fiercer, and the ninth starts its scripted death. Damage never
// takes its hit points below half their maximum, and it slowly heals.
//
// Event scripts find it under the demo name "BS07_FIRST_FORM" and hand
// control back with command 7: value 0 ends the wait after the first
// reaction's event 71, value 1 cues the white fade of the death's event 72.
// Where the area's script cannot start those events, the form does not wait
// for them, and a death without its event ends the fight itself.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/final_boss/cBsWork07.h"

namespace BsWork07 {

namespace FirstForm {
class cRainManager;
class cGaleManager;
}  // namespace FirstForm

class cFirstForm : public cBsWork07 {
  QEL_DECLARE_DTI(BsWork07::cFirstForm)
 public:
  using SPtr = QelTSharedPointer<cFirstForm>;
  static constexpr int32_t kBossId = 18;
  static constexpr const char* kDemoName = "BS07_FIRST_FORM";
  static constexpr int32_t kBoxWidth = 176, kBoxHeight = 128;
  static constexpr int32_t kBodyLayer = 18;
  enum Track : uint32_t { kStay0 = 0, kStart, kStay, kAttack, kDamage, kDead, kTrackCount };
  enum Attack : int32_t { kRain = 0, kGale = 1 };
  static constexpr int32_t kCmdDemo = 7;
  enum DemoValue : uint32_t { kDamageDemoEnded = 0, kDeathDemoCue = 1 };
  static constexpr int32_t kDamageEvent = 71, kDeathEvent = 72;
  static constexpr uint32_t kReactionEvery = 3, kDeathHit = 9;
  static constexpr float kDamageFrames = 200.0f, kAfterFrames = 60.0f, kHealEvery = 20.0f;
  static constexpr uint32_t kDemoNamePriority = 112, kHealPriority = 129, kEntranceSoundPriority = 130;
  static constexpr uint32_t kEntranceSound = 0xafd40e9du, kBodyCueSound = 0x68ac716eu, kWingCueSound = 0x0c5f32c2u;

  struct QelCoArgsPlayer : QelTask::QelCoArgs {
    explicit QelCoArgsPlayer(QelObjSeq::QelPlayer* player = nullptr) : player(player) {}
    QelTSharedPointer<QelObjSeq::QelPlayer> player;
  };

  cFirstForm() : cFirstForm(0, kFirstForm, 0, 0) {}
  cFirstForm(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cFirstForm() override;
  static cFirstForm* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The state track of the index; 6 or more is out of range.
  static uint32_t getTrackHash(uint32_t index);
  // The floor damage cannot pass: half the maximum, rounded, at least 1.
  static int32_t damageFloor(int32_t hpMax);
  // What one heal adds: a thousandth of the maximum, rounded; 0 or more.
  static int16_t healAmount(int32_t hpMax);

  const char* getHitParamLabel() override { return "BS07_01"; }
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override;
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  bool onDamageApplied(const QelHitContact& contact, uint8_t fresh, cHitResultData& result) override;
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;
  bool coActionDieDef(QEL_CO_PARAMS) override;
  void startBattleTasks() override;
  int32_t getBossId() override { return kBossId; }
  bool coEventAppearanceStart(QEL_CO_PARAMS) override;
  bool coMainChild(QEL_CO_PARAMS) override;

  // Counts an accepted hit: the third and sixth start a damage reaction,
  // the ninth the death.
  void countHit();
  bool areRadiatorsAbove();
  bool haveGalesLeft();
  void stopAttacks();
  FirstForm::cRainManager* rainManager() const { return mRainManager.get(); }
  FirstForm::cGaleManager* galeManager() const { return mGaleManager.get(); }

  bool coEventAppearanceSoundControl(QEL_CO_PARAMS);
  bool coInterruptDemoControl(QEL_CO_PARAMS);
  bool coHealHp(QEL_CO_PARAMS);
  bool coActionRainB(QEL_CO_PARAMS);
  bool coActionWaitEndRainB(QEL_CO_PARAMS);
  bool coActionGale(QEL_CO_PARAMS);
  bool coActionWaitEndGale(QEL_CO_PARAMS);
  bool coActionDamage(QEL_CO_PARAMS);
  bool coActionDead(QEL_CO_PARAMS);

  QelTSharedPointer<FirstForm::cRainManager> mRainManager;
  QelTSharedPointer<FirstForm::cGaleManager> mGaleManager;
  // Read by the attack managers through their weak link to the form.
  uint32_t mDamageCount = 0;
  uint32_t mHitCount = 0;
  // The attack begun last: 0 rain, 1 gale.
  int32_t mLastAttack = 0;
  uint8_t mDamageDemoEnded = 0;
  uint8_t mDeathDemoCue = 0;

 private:
  // Asks the area's script for the event; false when nothing started it.
  bool askEvent(int32_t number);
  void playState(uint32_t track);
  void playStateIfNew(uint32_t track);
  bool isStandby(const cActWork* manager) const;
};

}  // namespace BsWork07
