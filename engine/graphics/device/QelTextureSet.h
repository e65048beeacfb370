#pragma once
// The named set of textures that sprites sample: slot-name hash to texture.
// Slots in use: "diffuse" (the sampled texture), "NormalMap", "PALETTE".
#include <cstdint>
#include <map>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/graphics/device/QelGfxResources.h"

class QelSGraEng::QelTextureSet : public QelTSharedInstanceAtomic<QelSGraEng::QelTextureSet> {
 public:
  using Map = std::map<uint32_t, QelTSharedPointer<QelResTexture>>;

  // Stores or replaces the entry; the references change under the
  // process-wide lock. A null texture leaves an empty entry.
  void setTexture(uint32_t slotHash, QelResTexture* texture);
  // The texture of the slot, or null.
  QelResTexture* getTexture(uint32_t slotHash) const;
  // A new set with the same entries; the textures themselves are shared.
  QelTSharedPointer<QelTextureSet> clone() const;

  const Map& entries() const { return mTextures; }

 private:
  Map mTextures;
};
