#pragma once
// The in-game scenes' demo data: the now-loading, now-saving and saved
// texts with the anchors of their two tyres, and the system text table of
// the placeholder scenes' captions in English and Japanese.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

inline constexpr const char kStandInTable[] = "sys_standin.tb2";

bool writeSceneData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
