// Sprite-kit projects of any content: registering either refuses the bytes
// with a reason and keeps no slot, or indexes every image and animation;
// removing the project gives every slot back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "port/spritekit/QelSpriteKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  ss::ResourceManager* kit = ss::ResourceManager::getInstance();
  QelKitTextureTable& table = QelKitTextureTable::instance();
  const int32_t before = table.slotsInUse();
  const uint32_t name = hashName("fuzz.ssbp");
  std::string error;
  if (!kit->addData(name, data, static_cast<uint32_t>(size), "fx", 0, &error)) {
    if (error.empty() || kit->hasData(name) || table.slotsInUse() != before) std::abort();
    return 0;
  }
  const ss::ResourceSet* set = kit->getData(name);
  if (!set || set->textures().records.size() != set->project().cellMaps.size()) std::abort();
  for (const std::string& path : set->textures().paths)
    if (!kit->textureSet(name, hashName(path.c_str()))) std::abort();
  for (const ss::AnimePack& pack : set->project().packs)
    for (const ss::Animation& anim : pack.animations) {
      const QelKitAnimationRef* ref = set->findAnimation(hashName((pack.name + "/" + anim.name).c_str()));
      // Two packs of one name index their animations once, the first pack's.
      if (!ref || !ref->pack || ref->partIndex.size() > ref->pack->parts.size()) std::abort();
    }
  kit->removeData(name);
  if (table.slotsInUse() != before) std::abort();
  return 0;
}
