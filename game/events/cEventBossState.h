#pragma once
// The boss fight state, third of the exclusive states: the fixed frame of
// every boss and mid-boss fight. It closes the room's doors, walks the
// player in, runs the area script's start demo, lets the boss enter, fixes
// the camera to the room, shows the warning banner and the boss gauge and
// plays the boss music; after the defeat it unlocks the achievement, marks
// the fight won, runs the end demo and either warps back or opens the doors.
// Bosses speak to it through the notices (cEventNotices.h): the fight code
// (0 to 38; 39 no fight) picks a row of the boss table.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEventNotices.h"
#include "game/events/cEventStateControl.h"

class QelWorkBase;
class cHudBossCockpit;
class cHudBossWarning;

// A row of the boss table: what the state does for one fight code.
struct cEventBossRow {
  int32_t beatenFlag;
  uint8_t postWarp;
  int32_t banner;
  int32_t gauge;
  uint8_t doors;
  uint32_t bgm;
  uint32_t bgmGroup;
};

class cEventBossState : public cEventBaseState {
  QEL_DECLARE_DTI(cEventBossState)
 public:
  using SPtr = QelTSharedPointer<cEventBossState>;
  enum Step : int32_t {
    kIdle = 0, kWalkIn, kDoorsClose, kStartDemo, kEntrance, kCamera, kStartDemoEnd, kBanner, kGauge, kBattle,
    kDeath, kEndDemo, kPostWarp, kDoorsOpen, kFinish
  };
  static constexpr uint32_t kDoorSound = 0x9ff3c8e6, kDoorSoundGroup = 0x8001;
  static constexpr float kBgmFade = 30.0f;
  // The definition words of the two bosses the search treats apart.
  static constexpr uint32_t kMidBossDef = 577, kBoss02Def = 2;
  static constexpr int32_t kBoss02HiddenMode = 11;

  // What the search reads of a boss work: its fight code and its mode.
  // The boss family installs them; without them the code is -1 and the
  // mode 0.
  using BossQuery = int32_t (*)(QelWorkBase* boss);
  static BossQuery sBossIdOf;
  static BossQuery sBossModeOf;

  explicit cEventBossState(EvCmdSeq::cDemo* owner = nullptr);
  ~cEventBossState() override;
  static cEventBossState* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  bool update() override;
  // The row of a code; codes outside 0 to 38 get the defaults (no doors, no
  // music, no beaten flag, no warp, banner and gauge 0).
  static const cEventBossRow& row(int32_t code);
  // The achievement the defeat unlocks (index), or -1.
  static int32_t achievementOf(int32_t code);

  // Flags and code, as the notices see them.
  cEventBossRecord mRecord;
  int32_t mStep = kIdle;
  uint8_t mSubStep = 0;
  QelTWeakPointer<QelWorkBase> mBoss;
  QelTWeakPointer<cHudBossWarning> mBanner;
  QelTWeakPointer<cHudBossCockpit> mGauge;
  QelVec3 mBossPos;
  float mBossRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Code 0's doorway while it is shut: the tiles the shut door covers.
  bool mDoorwayShut = false;
  uint16_t mCoveredTiles[4] = {0, 0, 0, 0};

 private:
  void goTo(int32_t step) {
    mStep = step;
    mSubStep = 0;
  }
  void findBoss();
  void reset();
  bool stepDoors(const char* sequence, int32_t next);
  bool demoFlag(uint32_t mask) const;
  bool isSplitFight() const;
};
