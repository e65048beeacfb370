#pragma once
// The credits' and the thank-you scene's demo data: the staff roll's
// backdrops and markers, its thank-you picture and backdrop, the credit
// lines in Japanese and English (the standard pilots' and the guest's), the
// guest's thank-you backdrop, and the thank-you scene's picture.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

inline constexpr const char kStaffRollTable[] = "txt_staffroll.tb2";
inline constexpr const char kGuestStaffRollTable[] = "txt_staffroll_skarle.tb2";

bool writeCreditsData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
