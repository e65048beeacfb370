/*
 * Shows button prompts that teach the player, until the game flag for having learnt them is set.
 * The control looks at the area once: the side map gets a wormhole guide, which waits until needed
 * and then runs, and the top map gets a resident counter guide, updated on every poll beside the
 * steps. Guides hold their prompts by weak links and end them by request through endPrompt.
 */
#include "game/events/cEventGameGuideControl.h"

#include <algorithm>

#include "game/actor/cEmWork.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cPlWork.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/hud/cHudButton.h"

QEL_DEFINE_DTI(cEventGuideBase, cEventBaseState)
QEL_DEFINE_DTI(cEventWormholeToMAGuide, cEventGuideBase)
QEL_DEFINE_DTI(cCounterGuideWorkInfo, QelObject)
QEL_DEFINE_DTI(cEventCounterGuide, cEventGuideBase)
QEL_DEFINE_DTI(cEventGameGuideControl, cEventBaseState)

namespace {

constexpr int32_t kGuestGroup = 2;
constexpr int32_t kCounterAction = 3;
// Prompt kinds by place in the default button assignment; see promptKind.
constexpr int32_t kCounterKinds[9] = {5, 7, 4, 6, 8, 9, 10, 11, 6};
constexpr int32_t kCounterDefaultKind = 6;

bool learnt() {
  cGameManager* game = getGameManager();
  return game && game->isGameFlag(cEventGameGuideControl::kLearntFlag);
}

// Can be called again without harm, as the destructors do after an update has already ended the
// prompt: the link is null by then.
void endPrompt(QelTWeakPointer<cHudButton>& link) {
  if (cHudButton* prompt = link.get()) prompt->mEndRequest = 1;
  link = nullptr;
}

}  // namespace

// Arriving on the side map with previous return slot 1 shows the guide wherever the player stands,
// not only inside the trigger.
cEventWormholeToMAGuide::cEventWormholeToMAGuide(EvCmdSeq::cDemo* owner) : cEventGuideBase(owner) {
  cGameManager* game = getGameManager();
  if (game && game->getAreaCode() == cEventGameGuideControl::kSideMap && game->mWarp &&
      game->mWarp->mPrevReturnSlot == 1)
    mAlways = 1;
}

cEventWormholeToMAGuide::~cEventWormholeToMAGuide() { endPrompt(mPrompt); }

bool cEventWormholeToMAGuide::isNeeded() {
  cGameManager* game = getGameManager();
  cPlWork* player = getPlayer();
  if (!game || learnt() || !player || !isPlayerOnFoot(player)) return false;
  cHitWork* hit = dynamic_cast<cHitWork*>(player);
  // The division groups player kinds by three, so kinds 6, 7 and 8 get no guide.
  if ((hit && hit->isHpEmpty()) || game->playerKind() / 3 == kGuestGroup) return false;
  if (mAlways) return true;
  QelVec3 at;
  player->getPosition(at);
  return kTrigger[0] <= at.x && at.x <= kTrigger[2] && kTrigger[1] <= at.y && at.y <= kTrigger[3];
}

bool cEventWormholeToMAGuide::update() {
  cPlWork* player = getPlayer();
  if (player && isPlayerOnFoot(player) && isNeeded()) {
    if (mPrompt.get()) return true;
    cHudButton::SPtr prompt = cHudButton::create(kPromptKind);
    // Still true, so the guide stays current and tries again on the next poll.
    if (!prompt) return true;
    prompt->setControllerPosition(QelVec3(0.0f, 0.0f, 0.0f));
    prompt->mShow = 1;
    prompt->setFollowTarget(player);
    prompt->mOffset = QelVec3(0.0f, 48.0f, 0.0f);
    mPrompt = prompt.get();
    return true;
  }
  // The free pass ends with the first update that finds the guide not needed; from then on only
  // the trigger rectangle counts.
  mAlways = 0;
  if (!mPrompt.get()) return false;
  endPrompt(mPrompt);
  return false;
}

cCounterGuideWorkInfo::cCounterGuideWorkInfo(cEmWork* enemy, int32_t kind) : mEnemy(enemy) {
  cHudButton::SPtr prompt = cHudButton::create(kCounterDefaultKind);
  if (!prompt || !enemy) return;
  prompt->mRequestedButton = kind;
  prompt->mShow = 1;
  QelVec3 at, from;
  enemy->getCounterEffectPos(at);
  at.y += mYOffset;
  prompt->setControllerPosition(QelVec3(at.x, at.y, at.z));
  prompt->setFollowTarget(enemy);
  enemy->getPosition(from);
  // The prompt follows the enemy's position, so the counter point is stored relative to it: a
  // point at y 80 on an enemy at y 50 gives 30 plus mYOffset. update works it out again as the
  // enemy moves.
  prompt->mOffset = at - from;
  mPrompt = prompt.get();
}

cCounterGuideWorkInfo::~cCounterGuideWorkInfo() { endPrompt(mPrompt); }

// False once the counter time has run out or the enemy is gone, which tells the owner to drop this
// entry.
bool cCounterGuideWorkInfo::update() {
  if (cEmWork* enemy = mEnemy.get()) {
    if (cHudButton* prompt = mPrompt.get()) {
      QelVec3 at, from;
      enemy->getCounterEffectPos(at);
      at.y += mYOffset;
      enemy->getPosition(from);
      prompt->mOffset = at - from;
    }
    if (enemy->mCounterTime > 0.0f) return true;
  }
  endPrompt(mPrompt);
  return false;
}

bool cEventCounterGuide::isNeeded() { return getGameManager() && !learnt(); }

// Finds which default place holds the button now assigned to action 3. If it is the button of
// place 0 the kind is 5, of place 2 it is 4; a button found nowhere gives 6.
int32_t cEventCounterGuide::promptKind() {
  cGameManager* game = getGameManager();
  if (!game) return kCounterDefaultKind;
  const uint8_t button = game->mAssignment[kCounterAction];
  for (int32_t i = 0; i < 9; ++i)
    if (game->mDefaultAssignment[i] == button) return kCounterKinds[i];
  return kCounterDefaultKind;
}

bool cEventCounterGuide::update() {
  cGameManager* game = getGameManager();
  if (cWorkGroup* group = game ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr) {
    std::vector<cEmWork*> enemies;
    group->getEmWorkList(enemies);
    for (cEmWork* enemy : enemies) {
      if (!(enemy->mCounterTime > 0.0f)) continue;
      // An enemy keeps its counter time over several polls, so without this test it would get a
      // new prompt on each of them.
      const bool tracked = std::any_of(mInfos.begin(), mInfos.end(),
                                       [enemy](const cCounterGuideWorkInfo::SPtr& i) { return i->mEnemy.get() == enemy; });
      if (!tracked) mInfos.push_back(new cCounterGuideWorkInfo(enemy, promptKind()));
    }
  }
  // The predicate does the work as well: it updates each entry and removes those that have
  // finished.
  mInfos.erase(std::remove_if(mInfos.begin(), mInfos.end(),
                              [](const cCounterGuideWorkInfo::SPtr& i) { return !i->update(); }),
               mInfos.end());
  return false;
}

bool cEventGameGuideControl::update() {
  if (mResident) mResident->update();
  switch (mStep) {
    case kSetUp: {
      cGameManager* game = getGameManager();
      // The step is unchanged, so set-up is tried again on the next poll.
      if (!game) return false;
      const uint32_t area = game->getAreaCode();
      if (area == kSideMap) {
        if (learnt()) {
          mStep = kDone;
          return false;
        }
        mGuides.push_back(new cEventWormholeToMAGuide(mOwner));
        mStep = kWaiting;
      } else if (area == kTopMap && !learnt()) {
        mResident = new cEventCounterGuide(mOwner);
        if (!mResident->isNeeded()) mResident.reset();
        mStep = kWaiting;
      } else {
        mStep = kDone;
      }
      return false;
    }
    case kWaiting:
      for (const cEventGuideBase::SPtr& g : mGuides)
        if (g->isNeeded()) {
          mCurrent = g;
          mStep = kRunning;
          break;
        }
      return false;
    case kRunning:
      // A guide that has finished is only released here; it stays in mGuides and can be picked
      // again when it is next needed.
      if (!mCurrent || !mCurrent->update()) {
        mCurrent.reset();
        mStep = kWaiting;
      }
      return false;
    default: return false;
  }
}
