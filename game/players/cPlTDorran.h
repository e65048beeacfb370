#pragma once
// The first main character on foot in top-view stages. He fires the main
// gun on attack key A or on a shortcut key assigned to one of its types;
// the gun's level, the highest type he may use, drops by one with every
// hit (the selected type with it) unless game flag 317 is set and the
// energy guard is charged, which takes the loss in its place. His effects
// read him through the narrow pilot interface. Sub-weapons and counters
// are not his yet: their queries give their no-control answers.
#include <cstdint>

#include "game/players/cPlTHumanBase.h"

class cEffTDorranControl;
class cPshWorkT01Control;

class cPlTDorran : public cPlTHumanBase, public cTDorranRead {
  QEL_DECLARE_DTI(cPlTDorran)
 public:
  using SPtr = QelTSharedPointer<cPlTDorran>;

  enum DorranState : int32_t { kWhipState = 4 };
  static constexpr uint32_t kWorkDef = 2;
  static constexpr const char* kBodyFile = "Pl_Dorran_01.osb";
  static constexpr const char* kPaletteFile = "Pl_Dorran_01.osp";
  static constexpr uint32_t kDeadSound = 0xb11ea291u;
  static constexpr int32_t kGuardFlag = 317;
  static constexpr int32_t kMaxLevel = 7;
  static constexpr float kMuzzleTime = 20.0f;
  static constexpr float kWhipTime = 18.0f;

  cPlTDorran() : cPlTDorran(0, 0, 0, 0) {}
  cPlTDorran(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cPlTDorran() override;

  static cPlTDorran* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // The body track of a family ("Wait", "Wait_Gun", "Move", "Move_Gun",
  // "Fall", "Whip", ...) and a direction; any direction outside 0 to 7
  // takes down.
  static uint32_t bodyTrack(const char* family, int32_t dir);
  // A level or type byte of the game record as an index 0 to 7; a byte
  // above the range reads as 7 and is reported once.
  static int32_t clampGunByte(uint8_t value);

  cPshWorkT01Control* mainGun() const { return mMainGun.get(); }
  bool coActionWhip(QEL_CO_PARAMS);

  // ---- Overrides ----
  void setupCharacter() override;
  uint32_t getBodySeqHash() override;
  bool keepsSeqTime(uint32_t current, uint32_t next) override;
  uint32_t getDefShapeSeqHash() override;
  uint32_t getAtkShapeSeqHash() override;
  uint32_t getTerrainEffSeqHash() override;
  void getDeadSoundId(int32_t& label, int32_t& group) override {
    label = static_cast<int32_t>(kDeadSound);
    group = static_cast<int32_t>(kSoundGroup);
  }
  void filterTakenDamage(const QelHitContact& contact, cHitResultData& result) override;
  void startAttackA() override;
  void onDamageTaken() override;
  bool canAttackA() override;
  void readAttackInputA() override;
  void updateTopStatus() override;
  void updateWeapons() override;
  void updateShadow() override;
  void storeHpToGameInfo() override;
  void applyRecovery(uint32_t kind) override;

  // ---- For the effects ----
  void readTDorranState(cTDorranState& out) override;
  cEffTDorranControl* tdorranControl() override { return mEffControl.get(); }

  QelTSharedPointer<cPshWorkT01Control> mMainGun;
  QelTSharedPointer<cEffTDorranControl> mEffControl;
  float mMuzzleTimer = 0.0f;
  int32_t mAttackDir = kDown;
  int32_t mWeaponState = 0;
  int32_t mPrevWeaponState = 0;

 private:
  // Level and selected type into the game record.
  void writeGunToGame();
};
