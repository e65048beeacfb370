/*
 * Keeps loaded sprite projects in a map keyed by name hash, each owned by a ResourceSet together
 * with its texture slots and animation index. addData builds a set completely before storing it,
 * and the lookups then answer from that map, with null for an unknown hash.
 */
#include "port/spritekit/QelSpriteKit.h"

namespace ss {

ResourceSet::~ResourceSet() { releaseKitTextures(mTextures); }

const QelKitAnimationRef* ResourceSet::findAnimation(uint32_t keyHash) const {
  auto i = mAnimations.find(keyHash);
  // Points into this set's own map, so it is valid only until the project is removed or replaced.
  return i != mAnimations.end() ? &i->second : nullptr;
}

ResourceManager::ResourceManager() {
  // The slot table must outlive the projects that hold its slots, so it is
  // made first and destroyed after the manager at exit.
  QelKitTextureTable::instance();
}

ResourceManager* ResourceManager::getInstance() {
  static ResourceManager instance;
  return &instance;
}

bool ResourceManager::addData(uint32_t nameHash, const uint8_t* bytes, uint32_t size, const std::string& imageFolder,
                              int, std::string* error) {
  auto set = std::make_unique<ResourceSet>();
  std::string why;
  if (!readProject(bytes, size, set->mProject, why)) {
    if (error) *error = why;
    return false;
  }
  for (const CellMap& map : set->mProject.cellMaps) {
    if (addKitTexture(set->mTextures, map.imagePath, imageFolder) == QelKitTextureTable::kNoSlot) {
      // The set's destructor frees the slots it did get.
      if (error) *error = "no free texture slot for " + set->mTextures.paths.back();
      return false;
    }
  }
  indexKitAnimations(set->mAnimations, set->mProject);
  // The map changes only here, so a failed load leaves an earlier project under this hash in
  // place. On replacement the old set is destroyed now, after the new textures were loaded.
  mProjects[nameHash] = std::move(set);
  return true;
}

void ResourceManager::removeData(uint32_t nameHash) { mProjects.erase(nameHash); }

const ResourceSet* ResourceManager::getData(uint32_t nameHash) const {
  auto p = mProjects.find(nameHash);
  return p != mProjects.end() ? p->second.get() : nullptr;
}

QelSGraEng::QelTextureSet* ResourceManager::textureSet(uint32_t nameHash, uint32_t pathHash) const {
  const ResourceSet* set = getData(nameHash);
  if (!set) return nullptr;
  auto i = set->textures().slotByPath.find(pathHash);
  if (i == set->textures().slotByPath.end()) return nullptr;
  SSTextureGL* t = QelKitTextureTable::instance().texture(i->second);
  // Null covers three cases: unknown project, unknown path, or a slot without a texture.
  return t ? t->textureSet() : nullptr;
}

}  // namespace ss
