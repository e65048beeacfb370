#pragma once
// The second main character on foot in top-view stages. She punches
// (I_HIX, a short standing action that places one punch shot in her
// facing) on attack key A and starts her special move (UnchainDDF: a
// 26-frame pause of the game, then the 600-frame background effect, for
// 20 of her special gauge) on attack key C; the shortcut keys assigned to
// either feed the same requests. While the special runs the forced-damage
// floors spare her. She walks slower than the first pilot and waits longer
// after her death sound.
#include <cstdint>

#include "game/players/cPlTHumanBase.h"

class cEffLismeUnchainDDFControl;

class cPlTLisme : public cPlTHumanBase {
  QEL_DECLARE_DTI(cPlTLisme)
 public:
  using SPtr = QelTSharedPointer<cPlTLisme>;

  enum LismeState : int32_t { kIHix = 4, kUnchain = 5 };
  static constexpr uint32_t kWorkDef = 5;
  static constexpr const char* kBodyFile = "Pl_Lisme_01.osb";
  static constexpr const char* kPaletteFile = "Pl_Lisme_01.osp";
  static constexpr int32_t kFlagOnFoot = 38;
  static constexpr float kGaugeMax = 100.0f;
  static constexpr float kSpecialCost = 20.0f;
  static constexpr float kPunchWindup = 4.0f, kPunchRest = 26.0f;
  static constexpr float kPauseTime = 26.0f, kAfterPauseTime = 20.0f;
  static constexpr uint32_t kDeadSound = 0x4947204au;
  static constexpr uint32_t kPunchSound = 0xe5d17a89u;
  static constexpr uint32_t kSpecialSound = 0xfa84e97bu, kSpecialLateSound = 0x95dc0264u;
  static constexpr float kSpecialLateDelay = 14.0f;
  // The shortcut slots of the pilots on foot in the game record, and the
  // assignments that feed her attacks.
  static constexpr uint32_t kShortcutTable = 58;
  static constexpr uint8_t kShortcutPunch = 1, kShortcutSpecial = 2;
  static constexpr int32_t kCmdPlayTrack = 6;

  cPlTLisme() : cPlTLisme(0, 0, 0, 0) {}
  cPlTLisme(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlTLisme() override;

  static cPlTLisme* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The body track of a family ("Wait", "Move", "Fall", "CatPunch") and a
  // direction; any direction outside 0 to 7 takes down.
  static uint32_t bodyTrack(const char* family, int32_t dir);

  // Places the punch at her position; nothing when the shot cannot be made.
  void fireIHix();
  bool coActionI_HIX(QEL_CO_PARAMS);
  bool coActionUnchainDDF(QEL_CO_PARAMS);
  bool isSpecialRunning() const;

  // ---- Overrides ----
  float getSpecialGauge() override;
  void addSpecialGauge(float amount) override;
  uint32_t getBodySeqHash() override;
  bool keepsSeqTime(uint32_t current, uint32_t next) override;
  uint32_t getDefShapeSeqHash() override;
  uint32_t getAtkShapeSeqHash() override;
  uint32_t getTerrainEffSeqHash() override;
  void getDeadSoundId(int32_t& label, int32_t& group) override {
    label = static_cast<int32_t>(kDeadSound);
    group = static_cast<int32_t>(kSoundGroup);
  }
  float getDeadWaitFrames() override { return 120.0f; }
  float getWalkSpeed() override { return 1.3f; }
  void applyRecovery(uint32_t kind) override;
  void startAttackA() override;
  void startAttackC() override;
  bool isOnForceDamageFloor() override;
  bool canAttack() override { return mActionState != kIHix && mActionState != kUnchain; }
  void readAttackInputA() override;
  void readAttackInputC() override;
  void updateTopStatus() override;
  void updateWeapons() override { mAttackFlag = 0; }
  bool isMoveInputEnabled() override { return mActionState != kIHix && cPlTHumanBase::isMoveInputEnabled(); }
  void onEventCommand(int32_t command, uint32_t a, uint32_t b) override;

  QelTSharedPointer<cEffLismeUnchainDDFControl> mUnchainControl;
  int32_t mAttackFlag = 0;
  int32_t mPrevAttackFlag = 0;

 private:
  // The shortcut slots whose assignment is `which`: pressed and held.
  void readShortcut(uint8_t which, uint32_t pressedBit, uint32_t heldBit);
};
