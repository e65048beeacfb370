#pragma once
// The sprite kit as far as the engine's calls need it: projects registered by
// the hash of their name, each read from our own project format
// (QelKitProject.h). Registering a project loads one texture slot per cell
// map through the engine's glue and indexes its animations; removing it frees
// those slots again.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "port/spritekit/QelKitProject.h"
#include "port/spritekit/QelKitTextureGlue.h"

namespace ss {

// One registered project with its indexes.
class ResourceSet {
 public:
  ResourceSet() = default;
  ~ResourceSet();
  ResourceSet(const ResourceSet&) = delete;
  ResourceSet& operator=(const ResourceSet&) = delete;

  const ProjectData& project() const { return mProject; }
  const QelKitTextureIndex& textures() const { return mTextures; }
  const QelKitAnimationIndex& animations() const { return mAnimations; }
  // The animation of "pack/animation" by the key's hash, or null.
  const QelKitAnimationRef* findAnimation(uint32_t keyHash) const;

 private:
  friend class ResourceManager;
  ProjectData mProject;
  QelKitTextureIndex mTextures;
  QelKitAnimationIndex mAnimations;
};

class ResourceManager {
 public:
  // Made on first use; lives for the run.
  static ResourceManager* getInstance();

  // Registers the project under `nameHash`, replacing an earlier one. False,
  // with nothing registered and no slot kept, when the bytes are not a
  // project or the texture table has no slot left for one of its images;
  // the reason goes to `error`.
  bool addData(uint32_t nameHash, const uint8_t* bytes, uint32_t size, const std::string& imageFolder, int flags,
               std::string* error = nullptr);
  void removeData(uint32_t nameHash);
  bool hasData(uint32_t nameHash) const { return mProjects.count(nameHash) != 0; }
  const ResourceSet* getData(uint32_t nameHash) const;
  // The texture set of a project's image by hashed path, or null.
  QelSGraEng::QelTextureSet* textureSet(uint32_t nameHash, uint32_t pathHash) const;

 private:
  ResourceManager();
  std::map<uint32_t, std::unique_ptr<ResourceSet>> mProjects;
};

}  // namespace ss
