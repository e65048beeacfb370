/*
 * Runs an upper floor of platforms, blocks and items in repeating cycles. Set-up gathers the
 * stage's and the markers' platforms into one list sorted by height. The cycle coroutine then
 * waits for the player on the ground, draws a group, shows its platforms and starts a second
 * coroutine that adds blocks and items once those platforms are in place. The arrived list links
 * the two: platforms outside the layout, or sent away from it, are entered there so that the fill
 * does not wait for them. Set-up has to come before the actions, which read the lists and floor
 * line it fills.
 */
#include "game/mid_bosses/cMBsWorkO01FloorManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/platform/resource/QelResSetData.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork18.h"
#include "game/gimmicks/cGmkWork97.h"

// Registered under its full name, by which the mid-boss creates it.
QEL_DEFINE_DTI(MBsWorkO01::c2ndFloorManager, cHitWork)

namespace MBsWorkO01 {

namespace {

constexpr float kDirectionEpsilon = 1.1920929e-7f;
// The three piece passes: marker word and the platform's size type.
struct PiecePass {
  const char* word;
  int32_t kind;
};
constexpr PiecePass kPiecePasses[3] = {{"22_", 2}, {"5_", 1}, {"2_", 0}};

cWork* currentPlayer() {
  cGameManager* game = getGameManager();
  return game != nullptr ? game->getPlayer() : nullptr;
}

float yOf(const cWork& w) { return w.mObjController.mPosition.y; }

bool findMarker(const std::string& name, QelSetMarker& out) { return findCurrentSetMarker(name.c_str(), out); }

}  // namespace

c2ndFloorManager::c2ndFloorManager(int32_t a, int32_t b, int32_t c, int32_t d) : cHitWork(a, b, c, d) {
  mHitFlags &= ~kHitEnable;
}

c2ndFloorManager::~c2ndFloorManager() {
  // Platforms of groups 0 to 2 end with the manager, while those of group -1 stay in the room.
  for (const QelTSharedPointer<cGmkWork97>& p : mPlatforms)
    if (p && p->mCreateArgs[1] != kEveryGroup) p->setKill(true);
  mLowestPiece = nullptr;
}

// ---- the platforms' calls ----

cGmkWork97* c2ndFloorManager::createPlatform(uint32_t sizeType, int32_t second, const QelVec3& position,
                                             bool facingLeft) {
  cGmkWork97::SPtr platform(new cGmkWork97(sizeType, second, 0, 0, static_cast<int32_t>(getContextWord())));
  platform->setPosition(position.x, position.y, position.z);
  platform->setDirection(facingLeft ? cActWork::kDirLeft : cActWork::kDirRight);
  platform->mOwner = this;
  platform->attachToLayer(kPlatformLayer, nullptr);
  // Appended without regard to height. setupFloor sorts the list after its last call, and
  // onPieceRidden depends on that order.
  mPlatforms.push_back(platform);
  return platform.get();
}

bool c2ndFloorManager::contains(const std::vector<QelTWeakPointer<cGmkWork97>>& list, const cGmkWork97* platform) {
  return std::any_of(list.begin(), list.end(), [&](const QelTWeakPointer<cGmkWork97>& p) { return p.get() == platform; });
}

void c2ndFloorManager::addPlatform(cGmkWork97* platform) {
  if (platform == nullptr || hasArrived(platform)) return;
  mArrivedPlatforms.emplace_back(platform);
}

bool c2ndFloorManager::hasArrived(const cGmkWork97* platform) const { return contains(mArrivedPlatforms, platform); }

// Only the first landing in a layout has an effect; activateGroup and resetFloor empty the ridden
// list and so arm it again.
void c2ndFloorManager::onPlatformLanded(cGmkWork97* platform) {
  if (platform == nullptr || contains(mRiddenPlatforms, platform)) return;
  mRiddenPlatforms.emplace_back(platform);
  onPieceRidden(platform);
}

void c2ndFloorManager::onPieceRidden(cGmkWork97* platform) {
  if (platform == nullptr) return;
  const float y = yOf(*platform);
  // The break is right only while the list rises in height. With platforms at 40, 80, 80 and 120,
  // a landing at 80 sends away just the one at 40, since an equal height already ends the walk.
  for (const cGmkWork97::SPtr& p : mPlatforms) {
    if (!p) continue;
    if (yOf(*p) >= y) break;
    // Entered as arrived as well as hidden: a hidden platform that is not in that list keeps
    // isLayoutComplete false, and the fill would go on waiting.
    addPlatform(p.get());
    p->mShown = 0;
  }
  for (const QelTWeakPointer<cWork>& item : mFloorItems) {
    cWork* w = item.get();
    if (w == nullptr || w->isKill()) continue;
    if (yOf(*w) >= y) break;
    w->setKill(true);
  }
}

// ---- set-up ----

std::string c2ndFloorManager::makeMarkerName(const std::string& prefix, int32_t group, int32_t index) {
  return prefix + "P" + std::to_string(group) + "_" + std::to_string(index);
}

namespace {
const char* variantWord(int32_t variant) { return variant == 0 ? "FIRST_MATCH_" : "REMATCH_"; }
}  // namespace

// Creation argument 0 picks the fight: 0 is the first match, anything else the rematch. Kind 2 in
// the first match gives "MBS_O01_2ND_FLOOR_FIRST_MATCH_22_"; a kind without a pass gives an empty
// string.
std::string c2ndFloorManager::piecePrefix(int32_t kind) const {
  for (const PiecePass& pass : kPiecePasses)
    if (pass.kind == kind) return std::string("MBS_O01_2ND_FLOOR_") + variantWord(mCreateArgs[0]) + pass.word;
  return std::string();
}

std::string c2ndFloorManager::set18Prefix() const {
  return std::string("MBS_O01_SET18_") + variantWord(mCreateArgs[0]);
}

std::string c2ndFloorManager::itemPrefix() const {
  return std::string("MBS_O01_ITEM_") + variantWord(mCreateArgs[0]) + "S0_";
}

// A marker's direction doubles as its item type: -1 gives type 0, 1 gives type 1, and 2 or -2
// gives kNoItem, which the fill skips. Any other value falls back to type 0.
uint32_t c2ndFloorManager::itemTypeFromDirection(float direction) {
  const auto near = [&](float v) { return std::fabs(direction - v) <= kDirectionEpsilon; };
  if (near(-1.0f)) return 0;
  if (near(1.0f)) return 1;
  if (near(2.0f) || near(-2.0f)) return kNoItem;
  return 0;
}

void c2ndFloorManager::setupFloor() {
  uint8_t hit = 0;
  const float floor = queryMapPoint(*this, mObjController.mPosition, kFloorProbeTiles, 0, &hit);
  // Without a hit the line keeps its default of 0.
  if (hit) mFloorLineY = floor;
  // The platforms the stage placed.
  if (cWorkGroup* gimmicks = getWorkGroup(cWorkGroup::kGimmicks)) {
    std::vector<cGmkWork*> list;
    gimmicks->getGmkWorkList(list);
    for (cGmkWork* g : list) {
      if (g->mWorkDef != kPlatformWorkDef) continue;
      cGmkWork97* platform = cGmkWork97::dtiCast(g);
      if (platform == nullptr) continue;
      platform->mOwner = this;
      mPlatforms.emplace_back(platform);
    }
  }
  QelSetMarker marker;
  for (const PiecePass& pass : kPiecePasses) {
    const std::string prefix = piecePrefix(pass.kind);
    // Indices are tried from 0 until a name is missing, so a gap ends the group: with markers 0, 1
    // and 3 only the first two become platforms.
    for (int32_t group = 0; group < kGroupCount; ++group)
      for (int32_t index = 0; findMarker(makeMarkerName(prefix, group, index), marker); ++index)
        createPlatform(static_cast<uint32_t>(pass.kind), group, QelVec3(marker.x, marker.y, 0.0f),
                       marker.direction < 0);
  }
  if (!mPlatforms.empty()) {
    std::stable_sort(mPlatforms.begin(), mPlatforms.end(),
                     [](const cGmkWork97::SPtr& a, const cGmkWork97::SPtr& b) { return yOf(*a) < yOf(*b); });
    mLowestPiece = mPlatforms.front();
  }
  for (int32_t group = 0; group < kGroupCount; ++group) {
    for (int32_t index = 0; findMarker(makeMarkerName(set18Prefix(), group, index), marker); ++index)
      mSet18Markers.push_back({marker.x, marker.y, 0.0f, group});
    for (int32_t index = 0; findMarker(makeMarkerName(itemPrefix(), group, index), marker); ++index)
      mItemMarkers.push_back({marker.x, marker.y, 0.0f,
                              static_cast<int32_t>(itemTypeFromDirection(static_cast<float>(marker.direction))),
                              group});
  }
  mReady = 1;
}

// ---- the layout ----

void c2ndFloorManager::activateGroup(int32_t group) {
  mRiddenPlatforms.clear();
  // Platforms of the other groups are entered as arrived at once. With group 1 drawn, groups 0 and
  // 2 are thus settled and the fill waits only for groups 1 and -1.
  for (const cGmkWork97::SPtr& p : mPlatforms) {
    if (!p) continue;
    const int32_t own = p->mCreateArgs[1];
    if (own == group || own == kEveryGroup) p->mShown = 1;
    else addPlatform(p.get());
  }
}

// Leaves the arrived list as it is; coActionActive empties that itself just before the next
// activateGroup.
void c2ndFloorManager::resetFloor() {
  for (const cGmkWork97::SPtr& p : mPlatforms)
    if (p) p->mShown = 0;
  for (const QelTWeakPointer<cGmkWork18>& block : mSet18Works)
    if (cGmkWork18* b = block.get()) b->mFlags |= cGmkWork18::kVanishRequest;
  mSet18Works.clear();
  for (const QelTWeakPointer<cWork>& item : mFloorItems)
    if (cWork* w = item.get()) w->setKill(true);
  mFloorItems.clear();
  mRiddenPlatforms.clear();
}

bool c2ndFloorManager::isLayoutComplete() const {
  for (const cGmkWork97::SPtr& p : mPlatforms) {
    if (!p || p->isKill() || hasArrived(p.get())) continue;
    if (p->mShown != 0 && p->isSolid()) continue;
    return false;
  }
  return true;
}

// Refuses a group only when both remembered entries equal it: {1, 1} rules out 1, while {1, 2} or
// the starting {-1, -1} rules out nothing. If 64 draws all hit the refused group, the lowest other
// one is taken, so {0, 0} then gives 1.
int32_t c2ndFloorManager::drawGroup(const int32_t last[2], uint32_t (*next)()) {
  for (int32_t n = 0; n < kMaxDraws; ++n) {
    const int32_t group = static_cast<int32_t>(next() % kGroupCount);
    if (group != last[0] || group != last[1]) return group;
  }
  for (int32_t group = 0; group < kGroupCount; ++group)
    if (group != last[0] || group != last[1]) return group;
  return 0;
}

bool c2ndFloorManager::isPlayerOnGround() const {
  cWork* player = currentPlayer();
  // With no player the answer is false, so the coroutines that wait on this simply keep waiting.
  return player != nullptr && yOf(*player) <= mFloorLineY;
}

// ---- actions ----

bool c2ndFloorManager::startAction(bool (c2ndFloorManager::*action)(QEL_CO_PARAMS), const char* name) {
  const uint32_t hash = hashName(name);
  // The hash stays set after an action's coroutine has ended, so asking for the same action again
  // does nothing until the other one has been started.
  if (mActionHash == hash) return false;
  // The fill under key 129 is not stopped here, which is why each action stops it itself.
  stopCoroutines(128);
  stopCoroutines(384);
  mActionHash = hash;
  startCoroutine(action, nullptr, 128);
  return true;
}

void c2ndFloorManager::startActionActive() { startAction(&c2ndFloorManager::coActionActive, "coActionActive"); }

void c2ndFloorManager::startActionAfterDead() {
  startAction(&c2ndFloorManager::coActionAfterDead, "coActionAfterDead");
}

bool c2ndFloorManager::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setupFloor();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool c2ndFloorManager::coActionActive(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t last[2] = {-1, -1}; int32_t slot = 0; int32_t group = 0; float timer = 0.0f;
                float delay = 0.0f; uint8_t below = 0;);
  QEL_CO_BEGIN();
  for (;;) {
    while (!isPlayerOnGround()) QEL_CO_YIELD();
    // Zero on the first cycle. Later it holds the 30 frames set after the last reset, and they
    // start to run only once the player is back on the ground.
    while (L.delay > 0.0f) {
      L.delay -= getDeltaTime();
      QEL_CO_YIELD();
    }
    // Emptied before activateGroup, or platforms left over from the last cycle would count as in
    // place before they have come in.
    mArrivedPlatforms.clear();
    L.group = drawGroup(L.last, &getRandom);
    // Alternating between the two entries overwrites the older one, so the array holds the two
    // latest groups that drawGroup compares.
    L.slot ^= 1;
    L.last[L.slot] = L.group;
    stopCoroutines(129);
    startCoroutine(&c2ndFloorManager::coControlSet18, new QelCoArgscoControlSet18(L.group), 129);
    activateGroup(L.group);
    // The cycle starts with the player down, so he must first be seen above the line before a
    // descent can end it.
    L.below = 1;
    L.timer = kCycleFrames;
    for (;;) {
      L.timer -= getDeltaTime();
      {
        bool downAgain = false;
        if (cWork* player = currentPlayer()) {
          // With the water line at 200, a height of 192 or less counts as below. Only the step
          // from above to below ends the cycle early; without a player the last state is kept and
          // the timer alone decides.
          const uint8_t below = yOf(*player) <= mWaterLineY - kBelowMargin ? 1 : 0;
          downAgain = L.below == 0 && below != 0;
          L.below = below;
        }
        if (L.timer <= 0.0f || downAgain) break;
      }
      QEL_CO_YIELD();
    }
    // Stopped before the reset so that a fill still waiting cannot add blocks or items after their
    // lists have been emptied.
    stopCoroutines(129);
    resetFloor();
    L.delay = kRestartFrames;
  }
  QEL_CO_END();
}

bool c2ndFloorManager::coControlSet18(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoControlSet18);
  while (!isLayoutComplete()) QEL_CO_YIELD();
  // Reached only when every platform is in place or out of play. What is made here is listed so
  // that resetFloor can remove it again.
  for (const Set18Marker& m : mSet18Markers) {
    if (m.group != A.group) continue;
    if (cGmkWork18* block = cGmkWork18::createAt(QelVec3(m.x, m.y, m.z))) mSet18Works.emplace_back(block);
  }
  for (const ItemMarker& m : mItemMarkers) {
    if (m.group != A.group || static_cast<uint32_t>(m.itemType) == kNoItem) continue;
    if (cWork* item = spawnItemAt(QelVec3(m.x, m.y, m.z), static_cast<uint32_t>(m.itemType), false))
      mFloorItems.emplace_back(item);
  }
  QEL_CO_END();
}

bool c2ndFloorManager::coActionAfterDead(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(129);
  resetFloor();
  while (!isPlayerOnGround()) QEL_CO_YIELD();
  // Passing -1 matches only the platforms that belong to every layout; groups 0 to 2 stay hidden,
  // and no new cycle follows.
  activateGroup(kEveryGroup);
  QEL_CO_END();
}

}  // namespace MBsWorkO01
