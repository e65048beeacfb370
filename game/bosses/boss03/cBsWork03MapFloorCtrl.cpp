/*
 * Swaps sets of arena floor blocks and switches the stage light, with sounds played through the
 * owning work. setup() has to come before make(), which adds each table offset to the base point
 * and hands the variant to each block. Blocks are held by weak pointer, so one that has already
 * gone is skipped at the next removal.
 */
#include "game/bosses/boss03/cBsWork03MapFloorCtrl.h"

#include "engine/core/text/QelHashName.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/maps/scroll/QelSScrollEng.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"

namespace {

using Entry = cBsWork03MapFloorCtrl::Entry;

// The pieces meet edge to edge if a cell is 16 units and the offset marks the middle: 9 cells at
// -120 span -192 to -48, and 3 cells at -216 span -240 to -192.
const Entry kMissileArena[] = {
    {0, -248.0f, 80.0f, 1, 10, 1.0f},  {0, 248.0f, 80.0f, 1, 10, -1.0f}, {0, 0.0f, 72.0f, 24, 1, 0.0f},
    {0, -120.0f, 152.0f, 9, 1, 0.0f},  {0, 120.0f, 152.0f, 9, 1, 0.0f},  {1, -216.0f, 152.0f, 3, 1, 0.0f},
    {1, 216.0f, 152.0f, 3, 1, 0.0f},
};
const Entry kPunchArena[] = {
    {0, -56.0f, 56.0f, 25, 1, 0.0f},  {0, 232.0f, 56.0f, 3, 1, 0.0f},   {1, 176.0f, 56.0f, 4, 1, 0.0f},
    {0, -232.0f, 120.0f, 3, 1, 0.0f}, {0, 56.0f, 120.0f, 25, 1, 0.0f},  {1, -176.0f, 120.0f, 4, 1, 0.0f},
    {0, -56.0f, 184.0f, 25, 1, 0.0f}, {0, 232.0f, 184.0f, 3, 1, 0.0f},  {1, 176.0f, 184.0f, 4, 1, 0.0f},
};

// Stays silent once the owner is gone; the sound handle is local, so the sound can't be stopped
// from here later.
void ownerSound(const QelTWeakPointer<cWork>& link, uint32_t label) {
  QelTSharedPointer<cWork> owner = link.lock();
  if (!owner) return;
  cWork::SoundSPtr sound;
  owner->playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

}  // namespace

std::vector<Entry> cBsWork03MapFloorCtrl::layoutEntries(int32_t layout) {
  if (layout == kLayoutMissile) return {std::begin(kMissileArena), std::end(kMissileArena)};
  if (layout == kLayoutPunch) return {std::begin(kPunchArena), std::end(kPunchArena)};
  return {};
}

cBsWork03MapFloorCtrl::~cBsWork03MapFloorCtrl() = default;

void cBsWork03MapFloorCtrl::setup(cWork* owner, const QelVec3& base, int32_t variant) {
  mOwner = owner;
  mBasePos = base;
  mVariant = variant;
}

// Blocks are only flagged here, not killed. The result keeps make() from playing the remove sound
// when nothing stood.
bool cBsWork03MapFloorCtrl::removeFloors() {
  bool flagged = false;
  for (const QelTWeakPointer<cGmkBsWork03MapFloor>& link : mFloors) {
    cGmkBsWork03MapFloor::SPtr block = link.lock();
    if (!block || block->isKill()) continue;
    block->mRemove = true;
    flagged = true;
  }
  mFloors.clear();
  return flagged;
}

// Removal comes first because it empties mFloors and would otherwise drop the new blocks as well.
void cBsWork03MapFloorCtrl::make(int32_t layout) {
  if (removeFloors()) ownerSound(mOwner, kRemoveSound);
  bool built = false;
  // Without the scene's gimmick group a block would never run: none is made.
  const bool canBuild = hasSceneTaskGroup(kTaskGroup);
  for (const Entry& e : canBuild ? layoutEntries(layout) : std::vector<Entry>()) {
    cGmkBsWork03MapFloor* block =
        cGmkBsWork03MapFloor::create(mBasePos + QelVec3(e.dx, e.dy, 0.0f), e.kind, e.width, e.height, mVariant,
                                     QelVec3(e.dirX, 0.0f, 0.0f));
    block->attachToLayer(kTaskGroup, nullptr);
    mFloors.push_back(block);
    built = true;
  }
  if (built) ownerSound(mOwner, kBuildSound);
  mLayout = layout;
}

cBsWork03RoomDarkCtrl::~cBsWork03RoomDarkCtrl() = default;

void cBsWork03RoomDarkCtrl::setup(cWork* owner) { mOwner = owner; }

// Without a stage scroll the sequences are skipped, but the sound and mDark still follow the
// request.
void cBsWork03RoomDarkCtrl::setDark(bool dark) {
  static const uint32_t kLightOn = hashName("BossLightOn"), kLightOff = hashName("BossLightOff");
  if (dark == mDark) return;
  QelSScrollEng* scrolls = QelSScrollEng::getInstance();
  if (QelScroll* scroll = scrolls ? scrolls->stageScroll() : nullptr) {
    scroll->stopSequence(dark ? kLightOn : kLightOff);
    scroll->startSequence(dark ? kLightOff : kLightOn);
  }
  if (dark) ownerSound(mOwner, kDarkSound);
  mDark = dark;
}
