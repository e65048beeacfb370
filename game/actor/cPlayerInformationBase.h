#pragma once
// Per-character player information the scenes ask before they play or stop
// music, and the guest character's information, which the game manager
// keeps while the player kind belongs to the guest. It outlives the player
// works: only its weak link to the current player changes.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class QelWorkBase;
class cGameManager;

class cPlayerInformationBase : public QelObject {
  QEL_DECLARE_DTI(cPlayerInformationBase)
 public:
  using SPtr = QelTSharedPointer<cPlayerInformationBase>;
  struct BgmPair {
    int32_t id = -1;
    int32_t subId = -1;
    bool isNone() const { return id == -1 && subId == -1; }
  };
  // Read after the game manager has read a save image: the base resets.
  virtual void loadSaveData(cGameManager& game);
  // Written into the game record before the game manager writes its image.
  virtual void storeSaveData(cGameManager& game);
  // A new game or a change of pilot set.
  virtual void resetGameInfo(cGameManager& game);
  // True lets the scene play the cue; the guest may play its own instead.
  virtual bool allowBGMPlay(cGameManager* game, int32_t cue, int32_t packedId);
  // True lets the scene stop the music.
  virtual bool allowBGMStop(cGameManager* game);
  // The music to report in place of the scene's, (-1, -1) for none.
  virtual BgmPair getBGMOverride(cGameManager* game);
};

class cPlSkarleInformation : public cPlayerInformationBase {
  QEL_DECLARE_DTI(cPlSkarleInformation)
 public:
  using SPtr = QelTSharedPointer<cPlSkarleInformation>;

  // What the information asks of the guest player it links: the guest
  // player classes make one and hand it over with setPlayerHooks. It is
  // asked only while the player it was handed over with is the linked one,
  // alive, and the side-view (7) or top-view (8) guest.
  class cPlayerHooks : public QelObject {
    QEL_DECLARE_DTI(cPlayerHooks)
   public:
    using SPtr = QelTSharedPointer<cPlayerHooks>;
    virtual bool isSpecialAction() { return false; }
    virtual bool onPlayBGM(int32_t cue, int32_t packedId) {
      (void)cue;
      (void)packedId;
      return true;
    }
    virtual bool onStopBGM() { return true; }
    virtual BgmPair getHeldBGM() { return {}; }
    virtual void keepModeCantraSound() {}
  };

  // Gauge 1 is the Cantra gauge, which player hits refill.
  static constexpr int32_t kWeaponGauges = 9;
  static constexpr int32_t kCantraGauge = 1;
  static constexpr int32_t kSideWeapons = 6, kTopWeapons = 5;
  static constexpr int32_t kShortcutSlots = 4;
  // Slots 0 and 1 belong to the side view, 2 and 3 to the top view.
  static constexpr int32_t kFirstTopSlot = 2;
  static constexpr float kGaugeMax = 100.0f;
  // The definition words of the two guest player classes.
  static constexpr uint32_t kDefSide = 7, kDefTop = 8;
  // The game-record bytes the information maps. The guest's pilot set has
  // no second vehicle and no top-view counter, so the bytes other sets give
  // to those (31, 41, 44, 45) are the guest's while its game runs.
  static constexpr uint32_t kRecSp = 26;
  static constexpr uint32_t kRecTopGauge = 31;
  static constexpr uint32_t kRecTopWeapon = 41;
  static constexpr uint32_t kRecSideWeapon = 44;
  static constexpr uint32_t kRecDashCharges = 45;
  static constexpr uint32_t kRecTopSlot2 = 56, kRecTopSlot3 = 57;
  static constexpr uint32_t kRecSideSlot0 = 60, kRecSideSlot1 = 61;

  // The information the current game manager holds, or null.
  static cPlSkarleInformation* getInstance();
  static cPlSkarleInformation* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Charges, weapons, the top-view gauge and the shortcut slots from the
  // record; weapon gauges full. Indexes and slot values outside their
  // tables load as 0 (empty), charges clamp to the maximum; each fault is
  // reported on the log, and the record keeps its bytes.
  void loadSaveData(cGameManager& game) override;
  // The same fields into the record, and into the resume record's copy of
  // it that the slot saves, so that a save keeps the guest's state.
  void storeSaveData(cGameManager& game) override;
  // SP byte 100 + 20 per collected gauge item; full charges and gauges.
  void resetGameInfo(cGameManager& game) override;
  bool allowBGMPlay(cGameManager* game, int32_t cue, int32_t packedId) override;
  bool allowBGMStop(cGameManager* game) override;
  BgmPair getBGMOverride(cGameManager* game) override;
  // The stage restarts at the resume point.
  virtual void onRestoreResumePoint() {}
  // The side-view guest in its ground dash or RiftSprint.
  virtual bool isSpecialActionState() const;
  // The linked guest's Cantra song outlasts its mode.
  void keepModeCantraSound();

  void setPlayer(QelWorkBase* work);
  QelWorkBase* getPlayer() const { return mPlayer.get(); }
  // The hooks of `work`, used while it is the linked player.
  void setPlayerHooks(QelWorkBase* work, cPlayerHooks* hooks);

  // The gauge one use of the weapon that draws on gauge `gauge` takes, of
  // 100, in the linked player's view: per frame for the Cantra gauge 1,
  // else per shot. Halved while game flag 362 is set; 20 without a player.
  float getWeaponCost(int32_t gauge) const;
  // Whether gauge `gauge` holds one use's cost; paying it, or `cost`, out
  // of the gauge, which stays within [0, max].
  bool canPayWeaponCost(int32_t gauge) { return this->gauge(gauge) >= getWeaponCost(gauge); }
  void payWeaponCost(int32_t gauge) { payFromGauge(gauge, getWeaponCost(gauge)); }
  void payFromGauge(int32_t gauge, float cost);
  // Charges clamped to [0, max]; the new count.
  int32_t addDashCharges(int32_t n);
  void setDashCharges(int32_t n);
  // Each gauge moves by v within [0, 100].
  void addAllWeaponGauges(float v);
  // The gauge the weapon of each view uses; a gauge index of 9 or more
  // reads gauge 0.
  static int32_t sideGaugeOf(int32_t weapon);
  static int32_t topGaugeOf(int32_t weapon);
  float& gauge(int32_t index) { return mWeaponGauge[index >= 0 && index < kWeaponGauges ? index : 0]; }

  // The player kind the information belongs to (6 to 8).
  int32_t mKind = 0;
  // RiftSprint dash charges, 0 to getSkarleDashChargeMax(), and the frames
  // the next one has been recharging.
  int32_t mDashCharges = 0;
  float mDashTimer = 0.0f;
  // The selected weapon of each view: side 0 to 5, top 0 to 4.
  int32_t mSideWeapon = 0;
  int32_t mTopWeapon = 0;
  // The top-view gauge, 0 to 100.
  float mTopGauge = 0.0f;
  // Weapon gauges, 0 to 100.
  float mWeaponGauge[kWeaponGauges] = {};
  // 0 empty, v selects weapon v - 1 of the slot's view.
  uint8_t mShortcut[kShortcutSlots] = {};

 private:
  // The hooks while their player is the linked one and alive; null else.
  cPlayerHooks* liveHooks() const;

  QelTWeakPointer<QelWorkBase> mPlayer;
  QelTWeakPointer<QelWorkBase> mHooksPlayer;
  QelTWeakPointer<cPlayerHooks> mHooks;
};

// How many dash charges the guest holds at most: 3, and one more for each
// of the game flags 355, 357 and 432 that is set.
uint8_t getSkarleDashChargeMax();
