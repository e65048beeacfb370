#include "port/spritekit/QelSpriteKit.h"

#include "engine/core/data/QelByteReader.h"
#include "engine/core/text/QelHashName.h"

namespace ss {

ResourceManager* ResourceManager::getInstance() {
  static ResourceManager instance;
  return &instance;
}

bool ResourceManager::addData(uint32_t nameHash, const uint8_t* bytes, uint32_t size, const std::string& imageFolder,
                              int, std::string* error) {
  QelByteReader r(bytes, size);
  const uint32_t count = r.readU32("project image count");
  std::map<uint32_t, TextureSetPtr> images;
  for (uint32_t i = 0; i < count && r.ok(); ++i) {
    const uint16_t length = r.readU16("project image path length");
    const uint8_t* text = r.bytes(r.pos(), length, "project image path");
    if (!r.ok()) break;
    r.seek(r.pos() + length);
    const std::string path = joinKitImagePath(imageFolder, std::string(reinterpret_cast<const char*>(text), length));
    images[hashName(path.c_str())] = new QelSGraEng::QelTextureSet;
  }
  if (!r.ok()) {
    if (error) *error = r.failure().describe();
    return false;
  }
  QelSharedLockScope lock;
  mProjects[nameHash] = std::move(images);
  return true;
}

void ResourceManager::removeData(uint32_t nameHash) {
  QelSharedLockScope lock;
  mProjects.erase(nameHash);
}

QelSGraEng::QelTextureSet* ResourceManager::textureSet(uint32_t nameHash, uint32_t pathHash) const {
  auto p = mProjects.find(nameHash);
  if (p == mProjects.end()) return nullptr;
  auto i = p->second.find(pathHash);
  return i != p->second.end() ? i->second.get() : nullptr;
}

}  // namespace ss

void placeKitTexture(uint32_t projectHash, uint32_t pathHash, uint32_t slotHash, QelSGraEng::QelResTexture* texture) {
  if (QelSGraEng::QelTextureSet* set = ss::ResourceManager::getInstance()->textureSet(projectHash, pathHash))
    set->setTexture(slotHash, texture);
}

std::string joinKitImagePath(const std::string& folder, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + path;
  return folder + "/" + path;
}
