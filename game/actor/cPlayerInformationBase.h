#pragma once
// Per-character player information the scenes ask before they play or stop
// music, and the guest character's information, which the game manager
// keeps while the player kind belongs to the guest.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class QelWorkBase;
class cDataManager;
class cGameManager;

class cPlayerInformationBase : public QelObject {
  QEL_DECLARE_DTI(cPlayerInformationBase)
 public:
  using SPtr = QelTSharedPointer<cPlayerInformationBase>;
  struct BgmPair {
    int32_t id = -1;
    int32_t subId = -1;
  };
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
  // Gauge 1 is the Cantra gauge, which player hits refill.
  static constexpr int32_t kWeaponGauges = 9;

  // The information the current game manager holds, or null.
  static cPlSkarleInformation* getInstance();

  // Its own part of the save data: stored before the game manager's, read
  // after it.
  virtual void storeSaveData(cDataManager& data, int32_t slot);
  virtual void loadSaveData(cDataManager& data, int32_t slot);
  // The stage restarts at the resume point.
  virtual void onRestoreResumePoint() {}
  // Whether the guest is in one of its two special action states.
  virtual bool isSpecialActionState() const { return false; }

  void setPlayer(QelWorkBase* work);
  QelWorkBase* getPlayer() const { return mPlayer.get(); }

  // The gauge one use of the weapon that draws on gauge `gauge` takes, of
  // 100, in the linked player's view: per frame for the Cantra gauge 1,
  // else per shot. Halved while game flag 362 is set; 20 without a player.
  float getWeaponCost(int32_t gauge) const;

  // The player kind the information belongs to (6 to 8).
  int32_t mKind = 0;
  // RiftSprint dash charges, 0 to getSkarleDashChargeMax(), and the frames
  // the next one has been recharging.
  int32_t mDashCharges = 0;
  float mDashTimer = 0.0f;
  // The selected weapon of each view: side 0 to 5, top 0 to 4.
  int32_t mSideWeapon = 0;
  int32_t mTopWeapon = 0;
  // Weapon gauges, 0 to 100.
  float mWeaponGauge[kWeaponGauges] = {};

 private:
  QelTWeakPointer<QelWorkBase> mPlayer;
};

// How many dash charges the guest holds at most: 3, and one more for each
// of the game flags 355, 357 and 432 that is set.
uint8_t getSkarleDashChargeMax();
