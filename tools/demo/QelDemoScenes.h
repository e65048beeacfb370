#pragma once
// The in-game scenes' demo data: the now-loading, now-saving and saved
// texts with the anchors of their two tyres.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

bool writeSceneData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
