#pragma once
// A set layer brings one set of an area's set data to life: it loads the
// files of every set kind the set uses, then each frame creates the works of
// the entries near the camera and ends the works that have left a wider
// range, so only the neighbourhood of the view is populated.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/task/QelTask.h"
#include "engine/core/task/QelWorkBase.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/resource/QelSSetEng.h"

class QelObjParams;

// What a work made for a set entry is told right after creation.
struct QelSetPlacement {
  uint32_t kind;
  uint8_t respawn;
  uint8_t param;
  int32_t a, b, c;
  uint32_t extra;
  float x, y;
  uint32_t setName;
};

class QelSetLayer : public QelTask {
 public:
  using SPtr = QelTSharedPointer<QelSetLayer>;

  enum Event : int32_t {
    kEventCreated = 0,   // a work was made for the entry
    kEventStays = 1,     // the entry or its work is in range and stays
    kEventDrop = 2,      // about to be dropped; false keeps it
    kEventCreate = 3,    // about to be made; false skips it this frame
  };
  using EventHook = bool (*)(int32_t event, void* user, QelWorkBase* work, QelSetLayer* layer, int32_t index,
                             const QelSetEntry& entry);

  enum class ResourceKind { kObjectSequence, kSpriteKit };
  // Starts the loader of one file a kind's list names and returns its
  // resource, which turns ready once loaded. The library that owns the
  // loaders installs it; without one nothing is loaded.
  using ResourceLoader = QelRes::SPtr (*)(const std::string& name, ResourceKind kind);
  static void setResourceLoader(ResourceLoader loader);

  struct Slot {
    QelWorkBase::SPtr work;
    const QelSetKindRecord* record = nullptr;
  };

  // Null when the data has no set of that name.
  static QelSetLayer* create(QelResSetData* data, float screenWidth, float screenHeight, const char* setName,
                             float spawnMargin, float despawnMargin, QelObjParams* view);
  ~QelSetLayer() override;

  bool main(QEL_CO_PARAMS) override;
  bool load(QEL_CO_PARAMS);

  void setEventHook(EventHook hook, void* user) {
    mHook = hook;
    mHookUser = user;
  }
  EventHook eventHook() const { return mHook; }
  void* eventHookUser() const { return mHookUser; }
  bool isReady() const { return mReady; }
  int32_t windowFirst() const { return mFirst; }
  int32_t windowLast() const { return mLast; }
  float spawnMargin() const { return mSpawnMargin; }
  float despawnMargin() const { return mDespawnMargin; }
  const std::map<int32_t, Slot>& slots() const { return mSlots; }
  const std::vector<QelRes::SPtr>& objectResources() const { return mObjectResources; }
  const std::vector<QelRes::SPtr>& spriteKitResources() const { return mSpriteKitResources; }
  // Kinds met that the registry lacks, each reported once.
  const std::set<uint32_t>& unknownKinds() const { return mUnknownKinds; }

 private:
  QelSetLayer() = default;
  void runFrame();
  void dropOutOfRange(float camX, float camY, float sx, float sy, float dx, float dy);
  void moveWindow(float camX, float sx);
  void spawnInRange(float camX, float camY, float sx, float sy, float hw, float hh);
  bool event(int32_t e, QelWorkBase* work, int32_t index, const QelSetEntry& entry);
  const QelSetKindRecord* lookUp(uint32_t kind);

  std::vector<QelRes::SPtr> mObjectResources;
  std::vector<QelRes::SPtr> mSpriteKitResources;
  QelResSetData::SPtr mData;
  QelSetRecord mSet;
  float mWidth = 0, mHeight = 0;
  float mSpawnMargin = 0, mDespawnMargin = 0;
  QelObjParams* mView = nullptr;
  int32_t mFirst = 0, mLast = 0;
  std::map<int32_t, Slot> mSlots;
  std::vector<bool> mMaySpawn;
  EventHook mHook = nullptr;
  void* mHookUser = nullptr;
  int32_t mCurrentIndex = -1;
  int32_t mSetIndex = -1;
  bool mReady = false;
  std::set<uint32_t> mUnknownKinds;
};
