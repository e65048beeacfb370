#pragma once
// Top-view enemy T03: a stationary turret that fires one shell straight up
// or straight down the screen, through walls, toward the player's side.
// T03s stand alone or in rows: a leader placed by the stage data spawns the
// other members 32 pixels apart to its right and paces the row, so that
// every member fires in the same cycle, nearest the player first, 15 frames
// apart. A leader of the wall variants (first value 2 and more) also raises
// a U of wall pieces around its row. A leader killed while members live
// stays as a hidden coordinator; it, and the walls, go with the last member.
//
// Creation values: the variant; the number of T03s in the row, the leader
// included (below 2 it stands alone); 0 for a leader, anything else for a
// member a leader spawned.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkT03 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT03)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT03>;

  static constexpr uint32_t kWorkDef = 0x103;
  static constexpr float kCyclePause = 120.0f;
  static constexpr float kSignTime = 30.0f;
  static constexpr float kShotGap = 15.0f;
  static constexpr float kCounterWindow = 50.0f;
  static constexpr float kMemberSpacing = 32.0f;
  static constexpr float kShellSpeed = 3.0f;
  static constexpr uint32_t kShotSound = 0xE16814B3u;
  static constexpr uint32_t kSoundGroup = 0x8001;
  static constexpr int32_t kSoundPriority = 128;

  cEmWorkT03() : cEmWorkT03(0, 0, 0, 0, 0) {}
  cEmWorkT03(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  // A leader ends every living member: a row never outlives its leader.
  ~cEmWorkT03() override;

  static cEmWorkT03* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return variant() < 2 ? "EMH03_01" : "EMH03_02"; }
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionDieCommon(QEL_CO_PARAMS) override;
  bool getStopClothOption() override { return false; }

  bool coActionWait(QEL_CO_PARAMS);
  bool coActionAttack(QEL_CO_PARAMS);
  bool coSubAttackCheck(QEL_CO_PARAMS);

  // A new member at the position, in scene task group 6; null when none
  // could be made.
  cEmWorkT03* spawnChild(const QelVec3& pos);
  void buildWalls();
  bool canStartAttackCycle();
  void assignShotDelays();
  // Whether the turret shoots down the screen.
  bool isPlayerBelow();
  void fireShell();
  // A leader's answer: no member is left alive. Clears the links of the
  // dead and the ending in place. False for members and lone T03s.
  bool areChildrenGone();

  int32_t variant() const { return mCreateArgs[0]; }
  int32_t rowCount() const { return mCreateArgs[1]; }
  // The T03s a leader's row holds, itself included: the count, but never
  // more than kMaxRowLength, so a count from damaged data cannot make the
  // leader spawn members and walls without end.
  static constexpr int32_t kMaxRowLength = 64;
  int32_t rowLength() const { return rowCount() < kMaxRowLength ? rowCount() : kMaxRowLength; }
  bool isMember() const { return mCreateArgs[2] != 0; }
  bool isLeader() const { return !isMember() && rowCount() >= 2; }
  bool isShown() const;

  uint8_t mIsAttackReq = 0;
  uint8_t mIsReady = 0;
  uint8_t mIsGo = 0;
  // A leader's members in spawn order (left to right); an empty link is a
  // member that died, ended or could not be made.
  std::vector<QelTWeakPointer<cEmWorkT03>> mChildren;
  float mShotDelay = 0.0f;

 private:
  static bool isAlive(const cEmWorkT03* t) { return t != nullptr && !t->isKill(); }
  void hide();
};
