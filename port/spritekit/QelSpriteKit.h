#pragma once
// The sprite kit as far as the engine's calls need it. A project is our own
// small format: u32 image count, then per image a u16 path length and the
// path bytes. Registering a project indexes its images by hashed path (the
// image folder joined in front), each with an empty texture set that the
// effect-data loader fills through placeKitTexture.
#include <cstdint>
#include <map>
#include <string>

#include "engine/graphics/device/QelTextureSet.h"

namespace ss {

class ResourceManager {
 public:
  using TextureSetPtr = QelTSharedPointer<QelSGraEng::QelTextureSet>;
  // Made on first use; lives for the run.
  static ResourceManager* getInstance();

  // Indexes the project under `nameHash`, replacing an earlier one; false
  // (and nothing registered) when the bytes are not a project, with the
  // reason in `error`.
  bool addData(uint32_t nameHash, const uint8_t* bytes, uint32_t size, const std::string& imageFolder, int flags,
               std::string* error = nullptr);
  void removeData(uint32_t nameHash);
  bool hasData(uint32_t nameHash) const { return mProjects.count(nameHash) != 0; }
  // The texture set of an image of a project, or null.
  QelSGraEng::QelTextureSet* textureSet(uint32_t nameHash, uint32_t pathHash) const;

 private:
  std::map<uint32_t, std::map<uint32_t, TextureSetPtr>> mProjects;
};

}  // namespace ss

// Puts a texture the effect-data loader made into the texture set of the
// project's image; nothing when the project or the image is unknown.
void placeKitTexture(uint32_t projectHash, uint32_t pathHash, uint32_t slotHash, QelSGraEng::QelResTexture* texture);
// The image path as the kit joins it with the project's image folder.
std::string joinKitImagePath(const std::string& folder, const std::string& path);
