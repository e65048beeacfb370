/*
 * Reserves table slots for a project's images, fills them with textures later and indexes its
 * animations. addKitTexture files a slot under the hash of the joined path; placeKitTexture later
 * goes from project hash to path hash to slot and sets the texture there. releaseKitTextures hands
 * the slots back to the table, which owns the placeholders.
 */
#include "port/spritekit/QelKitTextureGlue.h"

#include "engine/core/text/QelHashName.h"
#include "port/spritekit/QelKitProject.h"
#include "port/spritekit/QelSpriteKit.h"

SSTextureGL::SSTextureGL() : mTextureSet(new QelSGraEng::QelTextureSet) {}

SSTextureGL::~SSTextureGL() {
  // The set may be held by a renderer on another thread too.
  QelSharedLockScope lock;
  mTextureSet.reset();
}

QelKitTextureTable& QelKitTextureTable::instance() {
  static QelKitTextureTable table;
  return table;
}

QelKitTextureTable::QelKitTextureTable() {
  for (SSTextureGL*& s : mSlots) s = nullptr;
}

QelKitTextureTable::~QelKitTextureTable() {
  for (int32_t s = 0; s < kSlotCount; ++s) release(s);
}

int32_t QelKitTextureTable::load(const std::string& path) {
  const int32_t start = mCursor;
  int32_t s = start;
  int32_t found = kNoSlot;
  do {
    if (!mSlots[s]) {
      mSlots[s] = new SSTextureGL;
      mPaths[s] = path;
      found = s;
    }
    // Steps on even after a hit, so the cursor lands behind the filled slot: filling 511 leaves it
    // at 0. With a full table the walk returns to start and the cursor is unchanged.
    s = s == kSlotCount - 1 ? 0 : s + 1;
    mCursor = s;
  } while (found == kNoSlot && s != start);
  return found;
}

void QelKitTextureTable::release(int32_t slot) {
  if (slot < 0 || slot >= kSlotCount || !mSlots[slot]) return;
  delete mSlots[slot];
  mSlots[slot] = nullptr;
  mPaths[slot].clear();
}

SSTextureGL* QelKitTextureTable::texture(int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? mSlots[slot] : nullptr;
}

const std::string& QelKitTextureTable::path(int32_t slot) const {
  // Gives a bad index something to refer to, as the function returns a reference.
  static const std::string none;
  return slot >= 0 && slot < kSlotCount ? mPaths[slot] : none;
}

int32_t QelKitTextureTable::slotsInUse() const {
  int32_t n = 0;
  for (SSTextureGL* s : mSlots) n += s != nullptr;
  return n;
}

int32_t loadKitTexture(const std::string& path) { return QelKitTextureTable::instance().load(path); }

int32_t addKitTexture(QelKitTextureIndex& index, const std::string& imagePath, const std::string& imageFolder) {
  const std::string path = joinKitImagePath(imageFolder, imagePath);
  const int32_t slot = loadKitTexture(path);
  const SSTextureGL* t = QelKitTextureTable::instance().texture(slot);
  index.records.push_back({slot, t ? t->width() : 0, t ? t->height() : 0});
  index.paths.push_back(path);
  // The key is the hash of the joined path, not of imagePath alone. A kNoSlot stored here is
  // harmless to look up, as texture returns null for it.
  index.slotByPath[hashName(path.c_str())] = slot;
  return slot;
}

void releaseKitTextures(QelKitTextureIndex& index) {
  for (const QelKitTextureIndex::Record& r : index.records) QelKitTextureTable::instance().release(r.slot);
  // Emptying the index keeps a second call from releasing slots that other images have taken
  // since.
  index = QelKitTextureIndex{};
}

std::string joinKitImagePath(const std::string& folder, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + path;
  return folder + "/" + path;
}

void placeKitTexture(uint32_t projectHash, uint32_t pathHash, uint32_t slotHash, QelSGraEng::QelResTexture* texture) {
  const ss::ResourceSet* project = ss::ResourceManager::getInstance()->getData(projectHash);
  if (!project) return;
  auto i = project->textures().slotByPath.find(pathHash);
  if (i == project->textures().slotByPath.end()) return;
  if (SSTextureGL* t = QelKitTextureTable::instance().texture(i->second)) t->textureSet()->setTexture(slotHash, texture);
}

void indexKitAnimations(QelKitAnimationIndex& index, const ss::ProjectData& project) {
  int32_t ordinal = 0;
  for (const ss::AnimePack& pack : project.packs) {
    for (const ss::Animation& anim : pack.animations) {
      QelKitAnimationRef ref;
      ref.ordinal = ordinal;
      ref.packName = pack.name;
      ref.key = makeKitAnimationKey(pack.name, anim.name);
      // Points into the project's vectors, so the project must outlive the index and its packs
      // must not be changed or moved.
      ref.animation = &anim;
      ref.pack = &pack;
      for (size_t j = 0; j < pack.parts.size(); ++j)
        ref.partIndex[hashName(pack.parts[j].c_str())] = static_cast<int32_t>(j);
      // Taken before ref is moved from, since the order in which arguments are evaluated is not
      // fixed.
      const uint32_t hash = ref.key.getHash();
      // emplace keeps the first entry when two keys hash alike; the ordinal still advances for the
      // later one.
      index.emplace(hash, std::move(ref));
      // The count runs on across packs. For "idle", "Setup", "run" the ordinals are 0, 1, 1.
      if (anim.name != "Setup") ++ordinal;
    }
  }
}

QelString makeKitAnimationKey(const std::string& packName, const std::string& animationName) {
  return QelString(packName + "/" + animationName);
}
