/*
 * Runs one boss fight as a chain of steps, with mStep naming the step and mSubStep telling the
 * first poll of a step from the later ones; goTo changes the step and clears the sub-step. The
 * fight code in mRecord picks the table row, the markers and the exceptions, so it has to stay put
 * until the last step wipes it. Steps that wait watch either the notice flags in mRecord or the
 * flags of the owning demo. stepDoors serves both ends of the fight, and reset brings the state
 * back to idle.
 */
#include "game/events/cEventBossState.h"

#include <vector>

#include "engine/core/object/QelSAchievement.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossTable.h"
#include "game/events/cEventCamLimitState.h"
#include "game/events/cEventHobbWormholeState.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cMapRoomMgr.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkBaseEventBossShareParams.h"
#include "game/gimmicks/cGmkWorkfc.h"
#include "game/gimmicks/cGmkWorkfe.h"
#include "game/hud/cHudBossCockpit.h"
#include "game/hud/cHudBossWarning.h"

QEL_DEFINE_DTI(cEventBossState, cEventBaseState)

cEventBossState::BossQuery cEventBossState::sBossIdOf = nullptr;
cEventBossState::BossQuery cEventBossState::sBossModeOf = nullptr;

namespace {

using Flags = cEventBossRecord::Flags;
constexpr const char* kSwitchName = "cEventBossState";
constexpr uint32_t kGroup = 0x8000;
constexpr uint32_t kBgmA = 0xa2a9df27, kBgmB = 0xc8dbd406, kBgmC = 0x2678346f;
// Added to the demo flags when kIdle resumes a fight from a marked warp.
constexpr uint32_t kDemoFlagSpanningEntry = 1u << 15;
// Code 0's room shuts its doorway in the map once its doors have closed;
// the tiles it covered come back once they have opened again, so that the
// player is not shut in the room after the fight.
constexpr int32_t kDoorTile = 5;
constexpr int32_t kDoorColumns[2] = {168, 169}, kDoorRows[2] = {300, 301};
// The fights spanning maps come back in as these codes.
constexpr int32_t kSpanningArea2 = 10, kSpanningOther = 26;

// Beaten flag, post warp, banner, gauge, doors, BGM id, group.
constexpr cEventBossRow kRows[kBossFightCount] = {
    {1, 1, 0, 0, 1, kBgmA, kGroup},     {2, 1, 10, 10, 1, kBgmB, kGroup},   {5, 1, 14, 14, 0, kBgmC, kGroup},
    {11, 1, 19, 19, 1, kBgmC, kGroup},  {3, 0, 12, 12, 0, kBgmB, kGroup},   {6, 1, 15, 15, 1, kBgmB, kGroup},
    {4, 1, 26, 15, 0, kBgmB, kGroup},   {4, 1, 26, 15, 0, kBgmB, kGroup},   {4, 1, 26, 15, 0, kBgmB, kGroup},
    {4, 1, 26, 15, 0, kBgmB, kGroup},   {4, 0, 1, 1, 0, kBgmA, kGroup},     {10, 1, 18, 18, 0, kBgmC, kGroup},
    {8, 1, 16, 16, 1, kBgmB, kGroup},   {30, 0, 25, 25, 1, kBgmB, kGroup},  {31, 0, 25, 25, 1, kBgmB, kGroup},
    {15, 1, 22, 22, 1, kBgmC, kGroup},  {14, 0, 20, 20, 1, kBgmC, kGroup},  {22, 1, 18, 18, 0, kBgmC, kGroup},
    {28, 0, 7, 7, 0, 0x00b87186, kGroup}, {29, 0, 8, 8, 0, 0x91f87c33, kGroup}, {12, 0, 13, 13, 0, kBgmB, kGroup},
    {13, 0, 4, 4, 0, kBgmA, kGroup},    {19, 1, 26, 15, 0, kBgmB, kGroup},  {19, 1, 26, 15, 0, kBgmB, kGroup},
    {19, 1, 26, 15, 0, kBgmB, kGroup},  {19, 1, 26, 15, 0, kBgmB, kGroup},  {19, 0, 1, 1, 0, kBgmA, kGroup},
    {23, 1, 19, 19, 1, kBgmC, kGroup},  {21, 0, 4, 4, 0, kBgmA, kGroup},    {17, 0, 0, 0, 0, kBgmA, kGroup},
    {7, 0, 2, 2, 0, kBgmA, kGroup},     {24, 0, 16, 16, 0, kBgmB, kGroup},  {26, 1, 13, 13, 0, kBgmB, kGroup},
    {16, 1, 5, 5, 1, kBgmA, kGroup},    {27, 1, 5, 5, 1, kBgmA, kGroup},    {20, 0, 3, 3, 0, kBgmA, kGroup},
    {25, 0, 6, 6, 0, 0x17a2fe8a, kGroup}, {9, 0, 11, 11, 1, kBgmB, kGroup}, {18, 0, 11, 11, 0, kBgmB, kGroup},
};
constexpr cEventBossRow kDefaultRow = {-1, 0, 0, 0, 0, 0, 0};

bool validCode(int32_t code) { return code >= 0 && code < kBossFightCount; }
bool inRange(int32_t code, int32_t lo, int32_t hi) { return code >= lo && code <= hi; }
// Codes 33 and 34 raise the camera's follow offset by 64 in y from kWalkIn until the last step
// sets it back to zero.
bool hasCameraOffset(int32_t code) { return code == 33 || code == 34; }

cTaskCamera* sceneCamera() {
  cScene* scene = getCurrentScene();
  return scene ? scene->getCamera() : nullptr;
}

QelScroll* firstScroll() {
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  return scrolls ? scrolls->stageScroll() : nullptr;
}

void setMultilayer(bool on) {
  if (cGameManager* game = getGameManager()) {
    if (on) game->mMultilayerFlag.setFlag(kSwitchName);
    else game->mMultilayerFlag.clearFlag(kSwitchName);
  }
}

// The first boss gimmick of the class whose boss number is the code.
template <class T>
T* findMarker(int32_t code) {
  cGmkBaseEventBossShareParams* share = cGmkBaseEventBossShareParams::current();
  if (!share) return nullptr;
  // The walk over the group does not stop at a match, so found is also the guard: after the first
  // match the remaining works are not even cast.
  T* found = nullptr;
  share->mGroup.forEach([&](QelWorkBase* work) {
    T* marker = found ? nullptr : T::dtiCast(work);
    if (marker && marker->bossNumber() == code) found = marker;
  });
  return found;
}

cEventCamLimitState* camLimits(EvCmdSeq::cDemo* owner) {
  cEventStateControl* c = owner ? owner->getEventStates() : nullptr;
  return c ? c->camLimitState() : nullptr;
}

cEventHobbWormholeState* wormhole(EvCmdSeq::cDemo* owner) {
  cEventStateControl* c = owner ? owner->getEventStates() : nullptr;
  return c ? c->wormholeState() : nullptr;
}

}  // namespace

cEventBossState::cEventBossState(EvCmdSeq::cDemo* owner) : cEventBaseState(owner) {}
cEventBossState::~cEventBossState() = default;

const cEventBossRow& cEventBossState::row(int32_t code) { return validCode(code) ? kRows[code] : kDefaultRow; }

// Codes 2 and 17 depend on game flags read at the moment of the defeat: code 2 gives 8 with flag
// 786 set, code 17 gives 9 with flags 34 to 37 all set. Without a game manager these flags read as
// unset and both give -1.
int32_t cEventBossState::achievementOf(int32_t code) {
  cGameManager* game = getGameManager();
  const auto flag = [game](int32_t f) { return game && game->isGameFlag(f); };
  switch (code) {
    case 0: return 2;
    case 2: return flag(786) ? 8 : -1;
    case 10: return 3;
    case 15: return 12;
    case 16: return 11;
    case 17: return flag(34) && flag(35) && flag(36) && flag(37) ? 9 : -1;
    case 21: return 5;
    case 27: return 10;
    case 30: return 4;
    case 33: return 6;
    case 36: return 7;
    default: return -1;
  }
}

// The parts of a fight that goes on under another code. Winning one leaves the shared beaten flag
// unset and warps to slot 0; the re-entry code sets the flag. After code 7, flag 4 waits for the
// win of code 10; after code 23, flag 19 waits for code 26.
bool cEventBossState::isSplitFight() const {
  return inRange(mRecord.mCode, 6, 9) || inRange(mRecord.mCode, 22, 25);
}

bool cEventBossState::demoFlag(uint32_t mask) const { return mOwner && mOwner->checkFlag(mask); }

// Takes the first enemy work that passes the tests below, or leaves mBoss null. The fight code
// must be in mRecord before the call, because the mid-boss test compares against it.
void cEventBossState::findBoss() {
  mBoss = nullptr;
  cGameManager* game = getGameManager();
  cWorkGroup* group = game ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr;
  if (!group) return;
  std::vector<QelWorkBase*> bosses;
  group->collectBsWorks(bosses);
  for (QelWorkBase* work : bosses) {
    cWork* boss = dynamic_cast<cWork*>(work);
    if (!boss || boss->isKill()) continue;
    const int32_t id = sBossIdOf ? sBossIdOf(work) : -1;
    const int32_t mode = sBossModeOf ? sBossModeOf(work) : 0;
    // A mid-boss counts only when its id is this fight's code: in fight 13, one that reports 14 is
    // passed over.
    if (boss->mWorkDef == kMidBossDef && id != mRecord.mCode) continue;
    if (boss->mWorkDef == kBoss02Def && mode == kBoss02HiddenMode) continue;
    // A boss whose own fight is won can stay on its stage, inert (the third
    // boss does): it is never the boss of the fight that is starting, which
    // belongs to another boss of that stage.
    if (id >= 0 && !isBossAlive(id)) continue;
    mBoss = work;
    return;
  }
}

// Replaces the record whole, so that no flag or code of the finished fight is carried into the
// next.
void cEventBossState::reset() {
  mRecord = cEventBossRecord();
  goTo(kIdle);
  mBoss = nullptr;
  mBanner = nullptr;
  mGauge = nullptr;
  mDoorwayShut = false;
}

// The first call starts the sequence, later calls wait while it plays, and then the tiles are
// patched and the step moves on. A row without doors, or a missing scroll, passes through in a
// single call.
bool cEventBossState::stepDoors(const char* sequence, int32_t next) {
  const int32_t code = mRecord.mCode;
  const cEventBossRow& r = row(code);
  QelScroll* scroll = firstScroll();
  const uint32_t hash = hashName(sequence);
  if (mSubStep == 0) {
    if (r.doors) {
      if (scroll) scroll->startSequence(hash);
      if (code != 0)
        if (cScene* scene = getCurrentScene()) scene->playSE(kDoorSound, kDoorSoundGroup);
    }
    mSubStep = 1;
  }
  if (r.doors && scroll && scroll->isSequencePlaying(hash)) return true;
  // The next step tells closing from opening. The four tiles are saved in the order (168,300),
  // (169,300), (168,301), (169,301), each before it is overwritten; the restore below walks the
  // same order, so the two loops must change together.
  if (next == kStartDemo && code == 0 && scroll) {
    uint16_t* covered = mCoveredTiles;
    for (int32_t row : kDoorRows)
      for (int32_t column : kDoorColumns) {
        *covered++ = scroll->getTile(0, column, row);
        scroll->setTile(0, column, row, kDoorTile);
      }
    mDoorwayShut = true;
  }
  // mDoorwayShut limits the restore to a doorway that was really shut; otherwise the other codes
  // would write the stored zeros into their own maps.
  if (next == kFinish && mDoorwayShut && scroll) {
    const uint16_t* covered = mCoveredTiles;
    for (int32_t row : kDoorRows)
      for (int32_t column : kDoorColumns) scroll->setTile(0, column, row, *covered++);
    mDoorwayShut = false;
  }
  goTo(next);
  return true;
}

bool cEventBossState::update() {
  cGameManager* game = getGameManager();
  cWarpInfo* warp = game ? game->mWarp.get() : nullptr;
  // flags is a reference, so writes reach the record the notices use. code is a copy: it does not
  // follow a code chosen in kIdle during this poll, and it is still usable after reset.
  uint32_t& flags = mRecord.mFlags;
  const int32_t code = mRecord.mCode;
  const cEventBossRow& r = row(code);
  switch (mStep) {
    case kIdle: {
      const uint32_t area = game ? game->getAreaCode() : 0;
      // A marked warp into an area whose second-highest byte is 0 resumes a fight without a
      // notice: area 0x02000000 gives code 10, 0x03000000 gives code 26, and 0x02010000 falls
      // through to the notice check. A resumed fight begins at the gauge, with no walk, door
      // closing, start demo or banner.
      if (warp && warp->isMarked() && ((area >> 16) & 0xffu) == 0) {
        mRecord.mCode = (area >> 24) == 2 ? kSpanningArea2 : kSpanningOther;
        findBoss();
        goTo(kGauge);
        if (mOwner) mOwner->mDemoFlags |= kDemoFlagSpanningEntry;
        return true;
      }
      if (!(flags & Flags::kCodeSet)) return false;
      findBoss();
      lockPlayerKey(true);
      setMultilayer(true);
      goTo(kWalkIn);
      return true;
    }
    case kWalkIn: {
      cPlWork* player = getPlayer();
      if (mSubStep == 0) {
        if (hasCameraOffset(code))
          if (cTaskCamera* camera = sceneCamera()) camera->mFollowOffset = QelVec3(0.0f, 64.0f, 0.0f);
        // Without a mark for this code there is nowhere to walk to, so the doors close next and
        // the player's room is not updated.
        cGmkWorkfe* mark = findMarker<cGmkWorkfe>(code);
        if (!mark) {
          goTo(kDoorsClose);
          return true;
        }
        QelVec3 at;
        mark->getPosition(at);
        requestPlayerWalkTo(player, at);
        mSubStep = 1;
        return true;
      }
      // The walk is over once the player is no longer event controlled; the room is then worked
      // out from where the player came to stand.
      if (player && player->isEventControlled()) return true;
      if (player && game) {
        QelVec3 at;
        player->getPosition(at);
        game->updatePlayerRoom(at);
      }
      goTo(kDoorsClose);
      return true;
    }
    case kDoorsClose:
      // Codes 19 and 36 keep the running music while the doors close.
      if (code != 19 && code != 36)
        if (cScene* scene = getCurrentScene()) scene->stopBGM(kBgmFade);
      return stepDoors("BossDoor_Close", kStartDemo);
    case kStartDemo:
      if (mSubStep == 0) {
        if (mOwner) mOwner->startBossStartDemo(code);
        mSubStep = 1;
        return true;
      }
      if (!demoFlag(EvCmdSeq::cDemo::kFlagBossAppearStep)) return false;
      goTo(kEntrance);
      return true;
    case kEntrance:
      // A handshake: this side raises kAppearanceGo once, then waits for kAppearanceStarted, which
      // is only read here. Whatever brings the boss in has to raise it, or the fight stays in this
      // step.
      if (mSubStep == 0) {
        flags |= Flags::kAppearanceGo;
        mSubStep = 1;
        return true;
      }
      if (!(flags & Flags::kAppearanceStarted)) return true;
      goTo(kCamera);
      return true;
    case kCamera: {
      // The search runs only on the first poll, so frame is null on the second. The branch below
      // therefore serves both a room without a frame and the poll after the limits were set.
      cGmkWorkfc* frame = mSubStep == 0 ? findMarker<cGmkWorkfc>(code) : nullptr;
      if (!frame) {
        goTo(kStartDemoEnd);
        return true;
      }
      for (int i = 0; i < 4; ++i) mBossRect[i] = frame->mFrameRect[i];
      frame->getPosition(mBossPos);
      cEventCamLimitState* limits = camLimits(mOwner);
      // The frame is both limit and trigger, so the override takes hold once the player's centre
      // is inside it. An override that is already requested is kept.
      if (limits && !(limits->mFlags & cEventCamLimitState::kRequested)) {
        cEventCamLimitState::Rect rect;
        for (int i = 0; i < 4; ++i) rect.v[i] = mBossRect[i];
        limits->setOverride(rect, rect);
      }
      mSubStep = 1;
      return true;
    }
    case kStartDemoEnd:
      // Raising kFlagBossMayAppear does not end the poll: the end flag is tested at once, so a
      // demo that has already finished costs no extra poll.
      if (mSubStep == 0) {
        if (mOwner) mOwner->mDemoFlags |= EvCmdSeq::cDemo::kFlagBossMayAppear;
        mSubStep = 1;
      }
      if (!demoFlag(EvCmdSeq::cDemo::kFlagBossStartEnd)) return false;
      goTo(kBanner);
      return true;
    case kBanner:
      if (mSubStep == 0) {
        cHudBossWarning::SPtr banner = cHudBossWarning::create(r.banner);
        // Only a weak link is kept: it reads null once the banner object is gone, and that is the
        // sign that the warning is over. A banner that could not be created reads the same way and
        // does not hold up the fight.
        mBanner = banner.get();
        mSubStep = 1;
        return true;
      }
      if (mSubStep == 1) {
        if (mBanner.get()) return true;
        mSubStep = 2;
        return true;
      }
      goTo(kGauge);
      return false;
    case kGauge:
      if (mSubStep == 0) {
        cHudBossCockpit::SPtr gauge = cHudBossCockpit::create(r.gauge);
        if (gauge) gauge->setBoss(dynamic_cast<cHitWork*>(mBoss.get()));
        mGauge = gauge.get();
        mSubStep = 1;
        return true;
      }
      // The music starts and the player gets the keys back only after the gauge has appeared; a
      // missing gauge is not waited for.
      if (mSubStep == 1) {
        cHudBossCockpit* gauge = mGauge.get();
        if (gauge && !(gauge->mFlags & cHudBossCockpit::kFlagAppeared)) return true;
        mSubStep = 2;
        return true;
      }
      if (r.bgm != 0 || r.bgmGroup != 0)
        if (cScene* scene = getCurrentScene())
          scene->playBGM(0.0f, static_cast<int32_t>(r.bgm), static_cast<int32_t>(r.bgmGroup));
      lockPlayerKey(false);
      setMultilayer(false);
      goTo(kBattle);
      return false;
    case kBattle: {
      // The fight itself happens outside this state, which announces the battle and then waits for
      // the defeat notice.
      flags |= Flags::kBattleStarted;
      if (!(flags & Flags::kDefeated)) return false;
      // Code 18 lets its music run on past the defeat.
      if (code != 18)
        if (cScene* scene = getCurrentScene()) scene->stopBGM(kBgmFade);
      lockPlayerKey(true);
      setMultilayer(true);
      const int32_t achievement = achievementOf(code);
      if (achievement >= 0) qelUnlockAchievement(achievement);
      goTo(kDeath);
      return true;
    }
    case kDeath:
      mSubStep = 1;
      if (!(flags & Flags::kDeathEnded)) return true;
      if (cHudBossCockpit* gauge = mGauge.get()) gauge->mFlags |= cHudBossCockpit::kFlagLeaveRequest;
      if (!inRange(code, 6, 9)) setMultilayer(false);
      goTo(kEndDemo);
      return true;
    case kEndDemo: {
      if (mSubStep == 0) {
        if (mOwner) mOwner->startBossEndDemo(code);
        mSubStep = 1;
        return true;
      }
      if (!demoFlag(EvCmdSeq::cDemo::kFlagBossEndEnd)) return false;
      // Split parts and codes outside the table set no flag; the default row holds -1, which is no
      // game flag and must not get this far.
      if (game && validCode(code) && !isSplitFight()) game->setGameFlag(r.beatenFlag, true);
      // A split part warps whatever the return slot is, while other fights need a slot of 0 or
      // more. Code 1 with return slot 2 goes to the warp, with -1 to the doors; code 4, whose row
      // has no warp, goes to the doors in both cases.
      const bool postWarp =
          validCode(code) && r.postWarp == 1 && (isSplitFight() || (warp && warp->mReturnSlot >= 0));
      goTo(postWarp ? kPostWarp : kDoorsOpen);
      return true;
    }
    case kPostWarp: {
      // Once a slot has been handed over, the state stays here and asks for nothing more.
      if (mSubStep != 0) return false;
      const int32_t slot = isSplitFight() ? 0 : (warp ? warp->mReturnSlot : -1);
      cEventHobbWormholeState* hole = wormhole(mOwner);
      // A pending wormhole is given the slot first. Without one, a split part files the warp
      // request itself with the keys locked, and any other fight just opens its doors.
      if (hole && hole->isPending()) {
        hole->setSlot(slot);
        mSubStep = 1;
        return false;
      }
      if (isSplitFight() && warp) {
        lockPlayerKey(true);
        warp->mFlags |= cWarpInfo::kRequestSlot;
        warp->mSlots[cWarpInfo::kSlotRequested] = slot;
        mSubStep = 1;
        return false;
      }
      goTo(kDoorsOpen);
      return false;
    }
    case kDoorsOpen: return stepDoors("BossDoor_Open", kFinish);
    default:
      if (hasCameraOffset(code))
        if (cTaskCamera* camera = sceneCamera()) camera->mFollowOffset = QelVec3();
      // Clearing the request is enough: when the camera limit state next applies its override, it
      // finds it no longer requested and removes the limits itself.
      if (cEventCamLimitState* limits = camLimits(mOwner)) limits->mFlags &= ~cEventCamLimitState::kRequested;
      lockPlayerKey(false);
      reset();
      return true;
  }
}
