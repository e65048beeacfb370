#pragma once
// The engine's side of the kit's texture loads. Loading an image only
// reserves one of 512 process-wide slots, each holding an empty texture set;
// the effect-data loader then places the real textures, made from the images
// inside the effect file, into those sets. The kit's images, animations and
// parts are indexed by hashed name, so nothing compares texts at play time.
// Main thread only; the texture sets alone are shared with other threads.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/text/QelString.h"
#include "engine/graphics/device/QelTextureSet.h"

namespace ss {
struct Animation;
struct AnimePack;
struct ProjectData;
}  // namespace ss

// The placeholder in a slot. Its texture set is made empty with it and
// filled later; width and height stay 0 until a texture says otherwise.
class SSTextureGL {
 public:
  SSTextureGL();
  virtual ~SSTextureGL();
  SSTextureGL(const SSTextureGL&) = delete;
  SSTextureGL& operator=(const SSTextureGL&) = delete;

  QelSGraEng::QelTextureSet* textureSet() const { return mTextureSet.get(); }
  int32_t width() const { return mWidth; }
  int32_t height() const { return mHeight; }

 private:
  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextureSet;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
};

// 512 slots with their paths and the cursor where the next search begins.
// One table serves the process (instance()); tests may make their own.
class QelKitTextureTable {
 public:
  static constexpr int32_t kSlotCount = 512;
  static constexpr int32_t kNoSlot = -1;
  static QelKitTextureTable& instance();

  QelKitTextureTable();
  ~QelKitTextureTable();
  QelKitTextureTable(const QelKitTextureTable&) = delete;
  QelKitTextureTable& operator=(const QelKitTextureTable&) = delete;

  // The first empty slot from the cursor on, wrapping after 511, filled with
  // a new placeholder; the cursor then stands on the slot after it. kNoSlot,
  // and no placeholder, when every slot is in use.
  int32_t load(const std::string& path);
  // Destroys the slot's placeholder and empties its path; nothing for an
  // empty slot or an index outside the table.
  void release(int32_t slot);
  // The slot's placeholder, or null for an empty slot or a bad index.
  SSTextureGL* texture(int32_t slot) const;
  const std::string& path(int32_t slot) const;
  int32_t cursor() const { return mCursor; }
  int32_t slotsInUse() const;

 private:
  SSTextureGL* mSlots[kSlotCount];
  std::string mPaths[kSlotCount];
  int32_t mCursor = 0;
};

// A project's images: hashed path to slot (a later path of the same hash
// wins), the paths in the order they were added and, for each, its record.
struct QelKitTextureIndex {
  struct Record {
    int32_t slot;
    int32_t width, height;
  };
  std::map<uint32_t, int32_t> slotByPath;
  std::vector<std::string> paths;
  std::vector<Record> records;
};

// One animation of a project, found by the hash of "pack/animation".
// The records point into the project the index was built from.
struct QelKitAnimationRef {
  int32_t ordinal = 0;
  std::string packName;
  QelString key;
  const ss::Animation* animation = nullptr;
  const ss::AnimePack* pack = nullptr;
  std::map<uint32_t, int32_t> partIndex;  // hashed part name to its index in the pack
};
using QelKitAnimationIndex = std::map<uint32_t, QelKitAnimationRef>;

// The texture load the kit calls: a slot of the process-wide table.
int32_t loadKitTexture(const std::string& path);
// Joins the image path with the folder, loads it and records it in the
// index; returns the slot (kNoSlot when the table is full, which is recorded
// too, so releasing the index stays one loop).
int32_t addKitTexture(QelKitTextureIndex& index, const std::string& imagePath, const std::string& imageFolder);
// Frees every slot the index refers to and empties it.
void releaseKitTextures(QelKitTextureIndex& index);
// The image path as the kit joins it: a path beginning with "/" stands
// alone; otherwise the folder, a "/" unless the folder is empty or ends in
// "/" or "\", then the path.
std::string joinKitImagePath(const std::string& folder, const std::string& path);
// Puts a texture the effect-data loader made into the placeholder of the
// project's image; nothing when the project, the image or its slot is gone.
void placeKitTexture(uint32_t projectHash, uint32_t pathHash, uint32_t slotHash, QelSGraEng::QelResTexture* texture);
// Indexes every animation of every pack. Ordinals count the animations not
// named "Setup", so a "Setup" shares the ordinal of the one after it.
void indexKitAnimations(QelKitAnimationIndex& index, const ss::ProjectData& project);
QelString makeKitAnimationKey(const std::string& packName, const std::string& animationName);
