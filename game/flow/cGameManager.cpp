/*
 * Keeps the state of the running game and moves it between live play, the resume record and the
 * save image. Play changes mGameRecord; setting a resume point copies that record to the head of
 * mResume, and loading a slot or going back to the resume point copies it out again. Game flags,
 * area map records and two summary words travel beside it as blocks of their own. Numbers inside
 * the byte records go through put32 and get32, so their layout is the one the save uses. Key
 * settings live in the image and in mAssignment, and take effect when the application's key
 * configuration is rebuilt from them.
 */
#include "game/flow/cGameManager.h"

#include <cstring>

#include "engine/core/object/QelSAchievement.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cHitParamTable.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cKeyAssignment.h"
#include "game/flow/cMapRoomMgr.h"
#include "game/flow/cSaveBytes.h"

QEL_DEFINE_DTI(cGameManager, QelObject)
QEL_DEFINE_DTI_IMPL(cGameManager::cGameShareInfo, &QelObject::sDTI, 0, new cGameManager::cGameShareInfo)

namespace {

// Achievements the flags unlock (indexes into the engine's name table).
constexpr int32_t kAchievementAllFlags307 = 14;  // "NEW_ACHIEVEMENT_1_14"
// Asked for once flags 34 to 37 are all set, in any game mode; the one above needs flags 307 to
// 343 and a mode byte of at most 1.
constexpr int32_t kAchievementFlags34 = 15;      // "NEW_ACHIEVEMENT_1_15"
// The areas counted as the parked vehicle's one.
constexpr uint32_t kParkAreaA = 0x600000c, kParkAreaB = 0x600002a;
// The area whose start marker is "Start1".
constexpr uint32_t kSecondStartArea = 0x600002a;
// Copied into the pilot's ammunition bytes after resetGameRecord has zeroed the record.
constexpr uint8_t kDefaultSubWeaponAmmo[8] = {10, 8, 4, 6, 3, 8, 4, 10};

using cSaveBytes::get32;
using cSaveBytes::put32;

// Stores the bit pattern, not a converted number, so getF32 gives back the same value.
void putF32(uint8_t* p, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put32(p, bits);
}

float getF32(const uint8_t* p) {
  const uint32_t bits = get32(p);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// A facing word handed over as a plain 32-bit value.
float wordAsFloat(uint32_t word) {
  // The float only carries the bits: word 1 arrives as 0x00000001, not as 1.0, so a reader must
  // take the bits back out before comparing.
  float v;
  std::memcpy(&v, &word, 4);
  return v;
}

// There is no range check, so the caller must keep n inside the array. Flag 37 is bit 5 of word 1
// (37 >> 5 = 1, 37 & 31 = 5).
bool testBit(const uint32_t* words, int32_t n) { return (words[n >> 5] >> (n & 31)) & 1u; }

void putBit(uint32_t* words, int32_t n, bool on) {
  const uint32_t mask = 1u << (n & 31);
  if (on) words[n >> 5] |= mask;
  else words[n >> 5] &= ~mask;
}

// The slot's flag block as bit words; bit k of the block is in bit k % 32 of
// its little-endian word k / 32. Bits beyond the block read as clear.
bool blockBit(const cSaveBlock& block, int32_t k) {
  // Bit 45 is in word 1, which begins at byte 4; (45 & 31) >> 3 = 1 makes that byte 5, and 45 & 7
  // = 5 is the bit within it.
  const uint32_t byte = 4u * static_cast<uint32_t>(k >> 5) + static_cast<uint32_t>((k & 31) >> 3);
  return byte < block.size && ((block.data[byte] >> (k & 7)) & 1u);
}

void setBlockBit(const cSaveBlock& block, int32_t k, bool on) {
  const uint32_t byte = 4u * static_cast<uint32_t>(k >> 5) + static_cast<uint32_t>((k & 31) >> 3);
  // Bits past the end are dropped, so a short block loses the highest flags instead of being
  // overrun.
  if (byte >= block.size) return;
  const uint8_t mask = static_cast<uint8_t>(1u << (k & 7));
  if (on) block.data[byte] |= mask;
  else block.data[byte] &= static_cast<uint8_t>(~mask);
}

// The flag a bit of the slot's flag block holds: flags 683 and 684 are
// skipped, so bits 683 and up hold the flags two higher.
int32_t flagOfSavedBit(int32_t bit) {
  // Bit 682 is flag 682, but bit 683 is already flag 685. Storing and loading must both go through
  // this mapping or the upper flags shift by two.
  return bit < cGameManager::kFirstUnsavedFlag ? bit : bit + cGameManager::kUnsavedFlagCount;
}
constexpr int32_t kSavedFlagBits = cGameManager::kGameFlagCount - cGameManager::kUnsavedFlagCount;

void copyInto(const cSaveBlock& to, const void* from, uint32_t size) {
  // The smaller size decides, so a block of another length is neither overrun nor read past its
  // end; an absent block is skipped.
  if (to) std::memcpy(to.data, from, to.size < size ? to.size : size);
}

void copyFrom(void* to, uint32_t size, const cSaveBlock& from) {
  // What the block does not cover keeps its old value, so the target must hold something
  // meaningful beforehand.
  if (from) std::memcpy(to, from.data, from.size < size ? from.size : size);
}

// The area record a stored record index comes from and goes back to.
uint32_t sharedAreaRecord(uint32_t area) { return area == 42 ? 12 : area == 43 ? 13 : area; }

// The hit-parameter tables ask the current game for its difficulty.
bool currentSlotSummary(uint32_t& word) {
  // Without a game the word stays untouched and the false answer says so.
  const cGameManager* game = getGameManager();
  if (!game) return false;
  word = game->mSlotSummary[0];
  return true;
}

// Goes through the current application rather than mApp, so it does not depend on initSystemData
// having run.
cDataManager* currentImage() {
  cApplication* app = getCurrentApplication();
  return app ? app->getDataManager() : nullptr;
}

uint8_t confirmSwapOf(const cDataManager& data) {
  // A settings block too short to hold the byte counts as 0.
  const cSaveBlock settings = data.systemBlock(cDataManager::kSettings);
  return settings.size > cDataManager::kSetConfirmSwap ? settings.data[cDataManager::kSetConfirmSwap] : 0;
}


}  // namespace

cGameManager::cGameManager()
    : mWarp(new cWarpInfo),
      mAreaMaps(new QelSharedBuffer(kAreaRecordCount * kAreaRecordSize)),
      mMiniMap(new cMiniMapManager),
      mRoomMgr(new cMapRoomMgr) {
  std::memset(mAreaMaps->data(), 0, kAreaRecordCount * kAreaRecordSize);
  put32(mResume + kResArea, kFirstArea);
  resetGameRecord();
  clearResumePoint();
  // The tables ask through getGameManager at each call, so they read whichever game is current and
  // not necessarily this object.
  HitParam::setSummarySource(currentSlotSummary);
}

cGameManager::~cGameManager() = default;

// ---- Construction and reset ----

void cGameManager::initSystemData(cApplication* app) {
  mApp = app;
  mGameRecord[kRecMode] = 0;
  // Kind 2 is the first character's top-view pilot (0 x 3 + 2).
  mGameRecord[kRecPlayerKind] = 2;
  mGuestInfo.reset();
  if (cDataManager* data = currentImage()) {
    // The default codes go into the save image; this object keeps no copy, and each rebuild of the
    // keys reads them from there.
    writePadCodes(*data, kDefaultPadCodes);
    writeKeyboardCodes(*data, kDefaultKeyboardCodes);
  }
  if (app) std::memcpy(mDefaultAssignment, kDefaultAssignment, sizeof mDefaultAssignment);
  // The working assignment is a copy, so changing keys leaves the defaults intact for
  // resetAssignment.
  std::memcpy(mAssignment, mDefaultAssignment, sizeof mAssignment);
  std::memset(mSystemFlags, 0, sizeof mSystemFlags);
  std::memset(mAreaMaps->data(), 0, kAreaRecordCount * kAreaRecordSize);
}

void cGameManager::resetGameRecord() {
  // Zeroing comes first, because the lines below set just the fields that start at another value.
  // The player kind thus becomes 0, the first character's vehicle.
  std::memset(mGameRecord, 0, sizeof mGameRecord);
  mGameRecord[kRecVehicleHp] = 8;
  mGameRecord[kRecPilotHp] = 8;
  mGameRecord[kRecCounterGauge] = 100;
  std::memcpy(mGameRecord + kRecPilotSubWeaponAmmo, kDefaultSubWeaponAmmo, sizeof kDefaultSubWeaponAmmo);
  put32(mGameRecord + kRecAbility, 1);
  // Kind 0 is not one of the guest's, so no guest information may stay behind.
  mGuestInfo.reset();
}

// Leaves the system flags and the key assignment alone, as they outlast a single game. The resume
// point is not reset here either; resetWarpAndResume does that.
void cGameManager::startNewGame() {
  std::memset(mGameFlags, 0, sizeof mGameFlags);
  std::memset(mRecvHintIndex, 0, sizeof mRecvHintIndex);
  initMap();
  mWarp->resetAll();
  eraseShareInfo(kBsWork02ShareKey);
  mSlotSummary[0] = mSlotSummary[1] = 0;
  resetGameRecord();
  std::memset(mAreaMaps->data(), 0, kAreaRecordCount * kAreaRecordSize);
  rebuildRooms();
}

void cGameManager::initMap() {
  dropDemo();
  mActWorks.clear();
  mWarp->resetForMap();
  rebuildRooms();
  clearMultilayerFlags();
}

void cGameManager::clearGameFlags() {
  std::memset(mGameFlags, 0, sizeof mGameFlags);
  eraseShareInfo(kBsWork02ShareKey);
}

void cGameManager::clearTemporaryFlags() {
  // This range begins right behind the two flags the save leaves out, so these flags do go into a
  // slot (685 as bit 683) unless cleared first.
  for (int32_t f = 685; f <= 856; ++f) putBit(mGameFlags, f, false);
}

void cGameManager::rebuildRooms() { mRoomMgr->buildRooms(); }

void cGameManager::clearMultilayerFlags() { mMultilayerFlag.clear(); }

// ---- Groups and works ----

cWorkGroup* cGameManager::getWorkGroup(int32_t index) {
  if (index < 0 || index >= cWorkGroup::kCount) return nullptr;
  return &mGroups[index];
}

// A second work registered under the same id replaces the first.
void cGameManager::registerActWork(uint32_t id, QelWorkBase* work) { mActWorks[id] = work; }

void cGameManager::unregisterActWork(uint32_t id) { mActWorks.erase(id); }

// Null for an unknown id. Searching with find adds no entry, which the [] of registerActWork would
// do.
QelWorkBase* cGameManager::findActWork(uint32_t id) const {
  auto it = mActWorks.find(id);
  return it == mActWorks.end() ? nullptr : it->second.get();
}

// ---- Players and vehicles ----

// Both links are only ever set from game works, so they hold cWork objects.
void cGameManager::setPlayer(cWork* work) { mPlayer = work; }

cWork* cGameManager::getPlayer() const { return static_cast<cWork*>(mPlayer.get()); }

void cGameManager::setParkedVehicleWork(cWork* work) { mParkedVehicle = work; }

cWork* cGameManager::getParkedVehicle() const { return static_cast<cWork*>(mParkedVehicle.get()); }

void cGameManager::endParkedVehicle() {
  // The work is marked to end before the link to it is dropped. The game record still says where
  // the vehicle is parked, so spawnParkedVehicle can make it again.
  if (QelWorkBase* work = mParkedVehicle.get()) work->setKill(true);
  mParkedVehicle.reset();
}

// Changes the record only; a parked-vehicle work already on the map is not moved by this.
void cGameManager::setParkedVehicle(float x, float y, float z, uint8_t facesLeft, uint32_t areaCode) {
  put32(mGameRecord + kRecParkArea, areaCode);
  putF32(mGameRecord + kRecParkPos, x);
  putF32(mGameRecord + kRecParkPos + 4, y);
  putF32(mGameRecord + kRecParkPos + 8, z);
  mGameRecord[kRecParkLeft] = facesLeft;
}

uint32_t cGameManager::getParkedVehicleArea() const { return get32(mGameRecord + kRecParkArea); }

void cGameManager::getParkedVehiclePos(QelVec3& out) const {
  out = QelVec3{getF32(mGameRecord + kRecParkPos), getF32(mGameRecord + kRecParkPos + 4),
                getF32(mGameRecord + kRecParkPos + 8)};
}

// Both codes are folded to kParkAreaA before the comparison, so a vehicle parked in 0x600002a also
// counts as parked in 0x600000c and the reverse. Their low bytes, 42 and 12, are a pair that
// sharedAreaRecord folds as well.
bool cGameManager::isParkedVehicleArea(uint32_t areaCode) const {
  auto canonical = [](uint32_t a) { return a == kParkAreaB ? kParkAreaA : a; };
  return canonical(areaCode) == canonical(get32(mGameRecord + kRecParkArea));
}

void cGameManager::setPlayerKind(int32_t kind) {
  // A kind outside 0 to 8 leaves both the keys and the record alone; a valid one rebuilds the keys
  // even when the kind stays the same.
  if (kind < 0 || kind >= kPlayerKindCount) return;
  applyKeyConfig();
  mGameRecord[kRecPlayerKind] = static_cast<uint8_t>(kind);
}

// The value is a full player kind, not a number within one character: 7 records the guest's side
// pilot and provides guest information, while 1 drops it.
void cGameManager::switchPilot(int32_t pilotIndex) {
  if (pilotIndex < 0 || pilotIndex >= kPlayerKindCount) return;
  setPlayerKind(pilotIndex);
  setGuestInfo(pilotIndex);
}

void cGameManager::setGuestInfo(int32_t kind) {
  // Kinds 6, 7 and 8 divided by 3 give 2, the guest. For other kinds the information is let go,
  // its gauges with it.
  if (kind / 3 != 2 || kind < 0 || kind >= kPlayerKindCount) {
    mGuestInfo.reset();
    return;
  }
  // A change between the guest's own kinds, such as vehicle 6 to pilot 7, keeps the existing
  // object and its gauges and only moves mKind.
  const bool fresh = !mGuestInfo;
  if (fresh) mGuestInfo = new cPlSkarleInformation;
  mGuestInfo->mKind = kind;
  // A new guest information starts a new set of gauges and charges.
  if (fresh) mGuestInfo->resetGameInfo(*this);
}

void cGameManager::setGuestInfoPlayer(QelWorkBase* work) {
  if (mGuestInfo) mGuestInfo->setPlayer(work);
}

cPlSkarleInformation* cGameManager::getGuestInfo() const { return mGuestInfo.get(); }

// Replaces the guest information as it is given, without the reset that setGuestInfo applies to a
// new one.
void cGameManager::installGuestInfo(cPlSkarleInformation* info) { mGuestInfo = info; }

// ---- Flags ----

void cGameManager::setGameFlag(int32_t flag, bool on) {
  if (flag < 0 || flag >= kGameFlagCount) return;
  putBit(mGameFlags, flag, on);
  // The linked flag follows both setting and clearing. It is written with putBit directly, so a
  // link of the twin's own is not followed and two flags linked to each other cannot loop.
  if (const int32_t twin = linkedFlagOf(flag); twin >= 0) putBit(mGameFlags, twin, on);
  // Tested after each accepted change, whichever flag it was, so the unlock is requested again for
  // as long as the whole range is set.
  bool all = true;
  for (int32_t f = 34; f <= 37 && all; ++f) all = testBit(mGameFlags, f);
  if (all) qelUnlockAchievement(kAchievementFlags34);
  if (mGameRecord[kRecMode] <= 1) {
    all = true;
    for (int32_t f = 307; f <= 343 && all; ++f) all = testBit(mGameFlags, f);
    if (all) qelUnlockAchievement(kAchievementAllFlags307);
  }
}

bool cGameManager::isGameFlag(int32_t flag) const {
  // The range test must come first, since testBit has none; a flag outside the range reads as
  // clear.
  return flag >= 0 && flag < kGameFlagCount && testBit(mGameFlags, flag);
}

bool cGameManager::isSystemFlag(int32_t flag) const {
  return flag >= 0 && flag < kSystemFlagCount && testBit(mSystemFlags, flag);
}

// ---- Positions and the resume point ----

void cGameManager::setStartPosition(int32_t kind) {
  // Kind 1 starts at the resume point, kind 2 at the marked place or warp entry, and other kinds
  // at a marker of the set data. If the place is not found, the origin with facing 1.0 remains.
  QelVec3 pos{0.0f, 0.0f, 0.0f};
  float facing = 1.0f;
  if (kind == 1) {
    getResumePos(pos);
    facing = wordAsFloat(get32(mResume + kResValue));
    // The last entry map is moved aside before the stored one replaces it; in the other order it
    // would be lost.
    mWarp->mPrevEntryMap = mWarp->mEntryMap;
    mWarp->mEntryMap = get32(mResume + kResMapId);
  } else if (kind == 2) {
    if (!getStartPos(pos, facing)) pos = QelVec3{0.0f, 0.0f, 0.0f};
  } else {
    QelSetMarker marker;
    // Every marker kind starts the second planet F's area at its own marker.
    const char* name = mAreaCode == kSecondStartArea ? "Start1" : "Start0";
    if (findCurrentSetMarker(name, marker)) {
      pos = QelVec3{marker.x, marker.y, 0.0f};
      // Kind 3 keeps the marker's whole direction word, so a value such as -2 (up) survives; the
      // other kinds reduce it to -1.0 or 1.0.
      if (kind == 3) facing = wordAsFloat(static_cast<uint32_t>(marker.direction));
      else facing = marker.direction < 0 ? -1.0f : 1.0f;
    }
  }
  mStartPos[0] = pos.x;
  mStartPos[1] = pos.y;
  mStartPos[2] = pos.z;
  mStartFacing = facing;
}

bool cGameManager::getStartPos(QelVec3& pos, float& facing) const {
  // Bits 16 to 23 of the area code must be zero: 0x600000c passes, 0x601000c would not. Only then
  // does a marked place take precedence over the warp entry.
  const bool sideView = ((mAreaCode >> 16) & 0xff) == 0;
  if (sideView && mWarp->isMarked()) {
    pos = QelVec3{mWarp->mMarkedPos[0], mWarp->mMarkedPos[1] + 1.0f, mWarp->mMarkedPos[2]};
    facing = 1.0f;
    return true;
  }
  const cWarpInfo::Entry* entry = mWarp->getCurrentEntry();
  // On false neither output has been written, so the caller must supply its own fallback, as
  // getStartPosOrDefault does.
  if (!entry) return false;
  pos = QelVec3{entry->x, entry->y, 0.0f};
  facing = entry->facing;
  return true;
}

void cGameManager::getStartPosOrDefault(QelVec3& out) const {
  float facing;
  if (!getStartPos(out, facing)) out = QelVec3{0.0f, 0.0f, 0.0f};
}

void cGameManager::setResumePoint(uint32_t areaCode, float x, float y, float z, uint32_t value) {
  // The first kRecordSize bytes of mResume become a snapshot of the live record, the part that
  // restoreResumePoint and loadSlotData copy back.
  std::memcpy(mResume, mGameRecord, kRecordSize);
  put32(mResume + kResArea, areaCode);
  put32(mResume + kResMapId, mWarp->mEntryMap);
  putF32(mResume + kResPos, x);
  putF32(mResume + kResPos + 4, y);
  putF32(mResume + kResPos + 8, z);
  put32(mResume + kResValue, value);
  // A new resume point cancels the stage-select point. setStageSelectPoint is not the mirror of
  // this: it leaves the resume area, position and value as they are.
  put32(mResume + kResStageValue, 0);
  for (uint32_t i = 0; i < 3; ++i) putF32(mResume + kResStagePos + 4 * i, 0.0f);
}

void cGameManager::setStageSelectPoint(uint32_t value, float x, float y, float z) {
  std::memcpy(mResume, mGameRecord, kRecordSize);
  put32(mResume + kResMapId, mWarp->mEntryMap);
  put32(mResume + kResStageValue, value);
  putF32(mResume + kResStagePos, x);
  putF32(mResume + kResStagePos + 4, y);
  putF32(mResume + kResStagePos + 8, z);
}

// Resets the place only; the snapshot of the game record in mResume is not cleared.
void cGameManager::clearResumePoint() {
  put32(mResume + kResArea, kFirstArea);
  put32(mResume + kResMapId, 0);
  for (uint32_t i = 0; i < 3; ++i) {
    putF32(mResume + kResPos + 4 * i, 0.0f);
    putF32(mResume + kResStagePos + 4 * i, 0.0f);
  }
  put32(mResume + kResValue, 0);
  put32(mResume + kResStageValue, 0);
}

void cGameManager::resetWarpAndResume() {
  mWarp->mEntryMap = cWarpInfo::kFirstMap;
  for (int32_t& s : mWarp->mSlots) s = -1;
  clearResumePoint();
}

void cGameManager::getResumePos(QelVec3& out) const {
  out = QelVec3{getF32(mResume + kResPos), getF32(mResume + kResPos + 4), getF32(mResume + kResPos + 8)};
}

void cGameManager::getStageSelectPos(QelVec3& out) const {
  out = QelVec3{getF32(mResume + kResStagePos), getF32(mResume + kResStagePos + 4),
                getF32(mResume + kResStagePos + 8)};
}

void cGameManager::restoreResumePoint(bool reload) {
  // With a reload, flags and area records first go back to the last save; without it they keep
  // what was gained since the resume point.
  if (reload && mApp && mApp->getDataManager()) {
    cDataManager& data = *mApp->getDataManager();
    const int32_t slot = static_cast<int32_t>(mSlot);
    if (data.isSlotUsed(slot)) {
      uint8_t resume[kResumeSize];
      // loadSlotData overwrites the resume record and the play time with the saved ones. Both are
      // put aside and returned, so play goes on from the newest resume point and the time already
      // played still counts.
      std::memcpy(resume, mResume, kResumeSize);
      const uint32_t playTime = mSlotSummary[1];
      loadSlotData(data, slot);
      std::memcpy(mResume, resume, kResumeSize);
      mSlotSummary[1] = playTime;
    } else {
      // No save has stored this game yet: the progress it goes back to is a
      // new game's, the game flags a slot keeps and the area records clear.
      // Loading the empty slot would also clear the used flag (the next save
      // would store a slot that shows no game) and drop the guest's
      // information, which the slot's empty record names no kind for.
      for (int32_t bit = 0; bit < kSavedFlagBits; ++bit) putBit(mGameFlags, flagOfSavedBit(bit), false);
      std::memset(mAreaMaps->data(), 0, kAreaRecordCount * kAreaRecordSize);
    }
  }
  // After a reload the live record is the slot's, so the resume snapshot has to be copied over it
  // here, not earlier.
  std::memcpy(mGameRecord, mResume, kRecordSize);
  // Rounds down to the character's vehicle: kind 5 gives 5 / 3 * 3 = 3, so the vehicle values come
  // from kind 3 and the pilot's from kind 4. Both are refilled, whichever form is being played.
  const int32_t vehicle = mGameRecord[kRecPlayerKind] / 3 * 3;
  // The maxima grow with the items collected, so they are asked for only after flags and record
  // are back in place.
  mGameRecord[kRecVehicleHp] = static_cast<uint8_t>(getPlayerMaxHp(vehicle));
  mGameRecord[kRecGauge] = static_cast<uint8_t>(getPlayerMaxGauge(vehicle));
  mGameRecord[kRecPilotHp] = static_cast<uint8_t>(getPlayerMaxHp(vehicle + 1));
  mGameRecord[kRecCounterGauge] = 100;
  if (mGuestInfo) mGuestInfo->onRestoreResumePoint();
  eraseShareInfo(kBsWork02ShareKey);
  // With the mark gone, getStartPos uses the warp entry again.
  mWarp->clearMarked();
  rebuildRooms();
}

uint8_t* cGameManager::getAreaMapData(uint32_t areaNumber) const {
  // Null past the last record. Areas 42 and 12 get the same pointer, as do 43 and 13, so a change
  // made for one area shows in the other.
  if (areaNumber >= kAreaRecordCount) return nullptr;
  return mAreaMaps->data() + sharedAreaRecord(areaNumber) * kAreaRecordSize;
}

void cGameManager::bindAreaMap(uint32_t mapNameHash, uint32_t areaNumber) {
  // The mini-map keeps writing through this pointer after the call, so the mAreaMaps buffer must
  // stay where it is; the resets zero it in place.
  uint8_t* record = getAreaMapData(areaNumber);
  if (!record) return;
  // The record's bytes are the words' native layout (the image is
  // little-endian, as is every target), so the mini-map writes its visited
  // bits straight into the save data.
  mMiniMap->setMap(mapNameHash, reinterpret_cast<uint32_t*>(record));
  // Read after setMap, so that the sizes are those of the map just bound.
  put32(record + 4 * kAreaRecordGridWord, mMiniMap->gridWidth());
  put32(record + 4 * (kAreaRecordGridWord + 1), mMiniMap->gridHeight());
}

void cGameManager::updateMiniMapPlayer() {
  cWork* player = getPlayer();
  if (!player) return;
  QelVec3 pos;
  player->getPosition(pos);
  mMiniMap->visit(pos);
}

void cGameManager::updatePlayerRoom(const QelVec3& position) {
  // The position is set first because updateRoom is given only the area code.
  mRoomMgr->setPosition(position);
  mRoomMgr->updateRoom(mAreaCode);
}

void cGameManager::getRoomPos(QelVec3& out) const { mRoomMgr->getPosition(out); }

uint8_t cGameManager::getRoomId(const QelVec3& position) const { return mRoomMgr->getRoomId(position, mAreaCode); }

// ---- Save data ----

void cGameManager::storeSaveData(cDataManager& data, int32_t slot) {
  // A negative slot stores the system blocks alone; a slot past the last one stores nothing at
  // all.
  if (slot >= cDataManager::kSlotCount) return;
  // The guest information is handed this manager to store into, so it goes before the copies
  // below.
  if (mGuestInfo) mGuestInfo->storeSaveData(*this);
  copyInto(data.systemBlock(cDataManager::kAssignment), mAssignment, sizeof mAssignment);
  {
    uint8_t flags[sizeof mSystemFlags];
    for (uint32_t i = 0; i < 5; ++i) put32(flags + 4 * i, mSystemFlags[i]);
    copyInto(data.systemBlock(cDataManager::kSystemFlags), flags, sizeof flags);
  }
  if (slot >= 0) {
    uint8_t summary[8];
    put32(summary, mSlotSummary[0]);
    put32(summary + 4, mSlotSummary[1]);
    copyInto(data.slotBlock(slot, cDataManager::kSummary), summary, sizeof summary);
    const cSaveBlock flags = data.slotBlock(slot, cDataManager::kGameFlags);
    if (flags) {
      // Clearing first leaves zeros in the part of the block that no flag reaches.
      std::memset(flags.data, 0, flags.size);
      for (int32_t bit = 0; bit < kSavedFlagBits; ++bit) setBlockBit(flags, bit, testBit(mGameFlags, flagOfSavedBit(bit)));
    }
    // The slot receives the resume record, not mGameRecord: what changed in the live record since
    // the last resume point is not saved.
    copyInto(data.slotBlock(slot, cDataManager::kResume), mResume, kResumeSize);
    // Only records that fit whole are stored. getAreaMapData folds 42 and 43, so the block holds
    // the records of areas 12 and 13 twice.
    const cSaveBlock maps = data.slotBlock(slot, cDataManager::kAreaMaps);
    for (uint32_t r = 0; maps && r < kAreaRecordCount && (r + 1) * kAreaRecordSize <= maps.size; ++r)
      std::memcpy(maps.data + r * kAreaRecordSize, getAreaMapData(r), kAreaRecordSize);
  }
  // Marks the image in memory as changed; nothing here writes it to storage.
  data.mModified = 1;
}

void cGameManager::loadSystemData(cDataManager& data, int32_t slot) {
  const cSaveBlock assignment = data.systemBlock(cDataManager::kAssignment);
  // rebuild reads the assignment straight from the block, so a block that is too short must be
  // kept from it.
  if (cApplication* app = getCurrentApplication(); app && assignment.size >= sizeof mAssignment)
    app->mKeyConfig.rebuild(readKeyCodeColumns(data), assignment.data, confirmSwapOf(data));
  copyFrom(mAssignment, sizeof mAssignment, assignment);
  uint8_t flags[sizeof mSystemFlags] = {};
  // The buffer starts from the present flags, so a short or absent block leaves the remaining ones
  // unchanged instead of clearing them.
  for (uint32_t i = 0; i < 5; ++i) put32(flags + 4 * i, mSystemFlags[i]);
  copyFrom(flags, sizeof flags, data.systemBlock(cDataManager::kSystemFlags));
  for (uint32_t i = 0; i < 5; ++i) mSystemFlags[i] = get32(flags + 4 * i);
  loadSlotData(data, slot);
}

void cGameManager::loadSlotData(cDataManager& data, int32_t slot) {
  // This also lets loadSystemData take a negative slot to load the system part alone.
  if (slot < 0 || slot >= cDataManager::kSlotCount) return;
  const cSaveBlock flags = data.slotBlock(slot, cDataManager::kGameFlags);
  // An absent block leaves the game flags alone, while a short one clears those beyond its end.
  // Flags 683 and 684 have no saved bit and keep their present values.
  for (int32_t bit = 0; flags && bit < kSavedFlagBits; ++bit)
    putBit(mGameFlags, flagOfSavedBit(bit), blockBit(flags, bit));
  copyFrom(mResume, kResumeSize, data.slotBlock(slot, cDataManager::kResume));
  // A slot has no block for the live record; it is taken from the head of the resume record, which
  // must therefore be loaded first.
  std::memcpy(mGameRecord, mResume, kRecordSize);
  const cSaveBlock maps = data.slotBlock(slot, cDataManager::kAreaMaps);
  if (maps) loadAreaRecords(maps.data, maps.size);
  const cSaveBlock summary = data.slotBlock(slot, cDataManager::kSummary);
  // Both summary words are taken or neither.
  if (summary.size >= 8) {
    mSlotSummary[0] = get32(summary.data);
    mSlotSummary[1] = get32(summary.data + 4);
  }
  // Needs the player kind from the record just loaded. The guest object must exist before
  // loadSaveData can fill it.
  setGuestInfo(mGameRecord[kRecPlayerKind]);
  if (mGuestInfo) mGuestInfo->loadSaveData(*this);
}

// Records 42 and 43 go to the records of areas 12 and 13, after the others.
void cGameManager::loadAreaRecords(const uint8_t* block, uint32_t size) {
  uint8_t* maps = mAreaMaps->data();
  auto load = [&](uint32_t from, uint32_t to) {
    // A record that reaches past the end of the block is skipped whole and keeps its present
    // content.
    if ((from + 1) * kAreaRecordSize <= size)
      std::memcpy(maps + to * kAreaRecordSize, block + from * kAreaRecordSize, kAreaRecordSize);
  };
  for (uint32_t r = 0; r < kAreaRecordCount; ++r)
    if (r != 42 && r != 43) load(r, r);
  // These replace records 12 and 13 loaded above, so the copies under 42 and 43 win where they
  // differ. If the block is too short for them, the records loaded above stay.
  load(42, 12);
  load(43, 13);
}

int32_t cGameManager::readWindowSizeIndex() const {
  // 2 is the answer without an image or a long enough settings block, and for any stored index
  // other than 0, 1 and 3.
  const cDataManager* data = mApp ? mApp->getDataManager() : nullptr;
  if (!data) return 2;
  const cSaveBlock settings = data->systemBlock(cDataManager::kSettings);
  if (settings.size <= cDataManager::kSetWindowSize) return 2;
  const uint8_t index = settings.data[cDataManager::kSetWindowSize];
  return index == 0 || index == 1 || index == 3 ? index : 2;
}

// ---- Key configuration ----

void cGameManager::applyAssignment(const uint8_t* assignment) {
  // Puts an assignment into force on pad and keyboard without changing mAssignment, so
  // applyKeyConfig can return to the kept one.
  cApplication* app = getCurrentApplication();
  cDataManager* data = currentImage();
  if (!app || !data) return;
  const cKeyCodeColumns columns = readKeyCodeColumns(*data);
  ::applyAssignment(app->mKeyConfig.mPad, columns, assignment, confirmSwapOf(*data));
  ::applyAssignment(app->mKeyConfig.mKeyboard, columns, assignment, confirmSwapOf(*data));
}

void cGameManager::applyKeyConfig() {
  cApplication* app = getCurrentApplication();
  cDataManager* data = currentImage();
  if (!app || !data) return;
  app->mKeyConfig.rebuild(readKeyCodeColumns(*data), mAssignment, confirmSwapOf(*data));
}

void cGameManager::setAssignment(int32_t action, int32_t value) {
  // Only the pad's configuration is handed over here; applyKeyConfig rebuilds the key
  // configuration from mAssignment.
  cApplication* app = getCurrentApplication();
  cDataManager* data = currentImage();
  if (!app || !data) return;
  ::setAssignment(app->mKeyConfig.mPad, readKeyCodeColumns(*data), mAssignment, action, value);
}

void cGameManager::resetAssignment() {
  // The block in the image is reset along with the live copy, otherwise loadSystemData would bring
  // the old assignment back.
  if (cDataManager* data = currentImage())
    copyInto(data->systemBlock(cDataManager::kAssignment), mDefaultAssignment, sizeof mDefaultAssignment);
  std::memcpy(mAssignment, mDefaultAssignment, sizeof mAssignment);
  // Comes last, because it rebuilds from the mAssignment just reset.
  applyKeyConfig();
}

void cGameManager::storePadCodes(const int32_t* codes) {
  cDataManager* data = currentImage();
  if (!data) return;
  // Only the image changes; the codes take effect at the next rebuild, such as applyKeyConfig.
  writePadCodes(*data, codes);
  const cSaveBlock settings = data->systemBlock(cDataManager::kSettings);
  // Storing pad codes also marks the pad as calibrated; storing keyboard codes sets no such mark.
  if (settings.size > cDataManager::kSetCalibrated) settings.data[cDataManager::kSetCalibrated] = 1;
}

void cGameManager::storeKeyboardCodes(const int32_t* codes) {
  if (cDataManager* data = currentImage()) writeKeyboardCodes(*data, codes);
}

uint8_t cGameManager::storeWindowMode() {
  // Read from the display itself and returned even when there is no image to store it in.
  const uint8_t windowed = qelDisplayMode().windowed;
  if (cDataManager* data = currentImage()) {
    const cSaveBlock settings = data->systemBlock(cDataManager::kSettings);
    if (settings.size > cDataManager::kSetWindowed) settings.data[cDataManager::kSetWindowed] = windowed;
  }
  return windowed;
}

int32_t cGameManager::findPadSlot(int32_t value) const {
  cApplication* app = getCurrentApplication();
  cDataManager* data = currentImage();
  // Without an application or an image the value comes back unchanged.
  if (!app || !data) return value;
  return ::findPadSlot(app->mKeyConfig.mPad, readKeyCodeColumns(*data), value);
}

// Actions 0 to 8 give 26 to 34, so action 3 gives 29; anything else gives -1.
int32_t cGameManager::actionKey(int32_t action) { return action >= 0 && action <= 8 ? 26 + action : -1; }

// ---- Shared objects and demos ----

EvCmdSeq::cDemo* cGameManager::getDemo() {
  // Asking makes the demo when there is none, so this cannot tell whether one exists.
  // getEventSequence and getDemoFlags look at mDemo directly and create nothing.
  if (!mDemo) mDemo = EvCmdSeq::cDemo::create();
  return mDemo.get();
}

void cGameManager::dropDemo() {
  // The scene's layer holds the demo's task too: left alive there it would go
  // on polling its event states and running its events beside the next demo.
  if (mDemo) mDemo->setKill(true);
  mDemo.reset();
}

EvCmdSeq::cEventSequence* cGameManager::getEventSequence() const {
  return mDemo ? mDemo->getEventSequence() : nullptr;
}

uint32_t cGameManager::getDemoFlags() const {
  if (!mDemo) return 0;
  const uint32_t flags = mDemo->mDemoFlags;
  // Bit 6 moves to bit 0 and bit 14 to bit 8: demo flags of 0x4040 give 0x101.
  return ((flags >> 6) & 1u) | (((flags >> 14) & 1u) << 8);
}

void cGameManager::beginRecvTalk() { getDemo()->mRecvTalk = 1; }

void cGameManager::endRecvTalk() { getDemo()->mRecvTalk = 0; }

cGameManager::cGameShareInfo* cGameManager::getShareInfo(int32_t key, const QelDTI* type) {
  auto it = mShareInfo.find(key);
  // An object already stored under the key is returned whatever its class; the type matters only
  // for making a new one. With a null type the call is a pure lookup.
  if (it != mShareInfo.end()) return it->second.get();
  if (!type) return nullptr;
  QelObjectBase* made = type->create();
  auto* info = dynamic_cast<cGameShareInfo*>(made);
  if (!info) {
    // The type made something that is not share information. A QelObject goes to a shared pointer
    // that lets go of it at once, anything else is deleted, and deleting null does nothing.
    if (auto* object = dynamic_cast<QelObject*>(made)) QelObject::SPtr drop(object);
    else delete made;
    return nullptr;
  }
  // The map now holds the object, so callers should not keep the plain pointer beyond
  // eraseShareInfo for this key.
  mShareInfo[key] = info;
  return info;
}

size_t cGameManager::eraseShareInfo(int32_t key) { return mShareInfo.erase(key); }

cGameManager* getGameManager() {
  cApplication* app = getApplication();
  // The current application is only the fallback here, whereas currentImage asks for nothing else.
  if (!app) app = getCurrentApplication();
  return app ? app->getGameManager() : nullptr;
}

bool findCurrentSetMarker(const char* name, QelSetMarker& out) {
  // The set engine's data comes first, and the scene context's is used only when that is missing.
  // A marker absent from the first is not searched for in the second, and on false the output
  // stays untouched.
  const QelResSetData* data = nullptr;
  if (QelSSetEng* sets = QelSSetEng::getInstance())
    if (const QelSetState* state = sets->currentSetState()) data = state->mAreaHolder.get();
  if (!data)
    if (QelSSceneContext* scenes = QelSSceneContext::getInstance())
      if (const QelSceneContext* context = scenes->current()) data = context->mAreaHolder.get();
  if (!data) return false;
  const std::optional<QelSetMarker> marker = data->findMarker(name);
  if (!marker) return false;
  out = *marker;
  return true;
}
