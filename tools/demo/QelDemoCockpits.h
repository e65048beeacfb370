#pragma once
// The pilot cockpits' packages, drawn by code: the three cockpit packages
// with their frames (whose nodes place every gauge, icon and menu entry),
// plates, labels, cells, bars, digits, dash cells, marks and cursor; the two
// weapon-icon packages; and the area counter's digits. Tests load them as
// they are, so the lengths and positions below are what the tests rely on.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// Frames of the tracks that play once.
inline constexpr float kPlateChangeFrames = 20.0f;
inline constexpr float kDashInFrames = 12.0f;
inline constexpr float kDashOutFrames = 10.0f;

// Where a menu entry of a column stands: the columns hang below the
// cockpit, 16 pixels an entry, entry 0 first.
inline constexpr float kMenuTop = -36.0f, kMenuStep = 16.0f;

// Every package by its file name.
std::vector<std::pair<std::string, qelosbwriter::Package>> cockpitPackages();
// Files them in the data folder.
bool writeCockpitData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
