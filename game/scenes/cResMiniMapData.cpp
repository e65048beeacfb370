#include "game/scenes/cResMiniMapData.h"

cResMiniMapData* cResMiniMapData::find(uint32_t mapNameHash) {
  QelSResPool* pool = QelSResPool::getInstance();
  return pool ? dynamic_cast<cResMiniMapData*>(pool->findHash(mapNameHash)) : nullptr;
}
