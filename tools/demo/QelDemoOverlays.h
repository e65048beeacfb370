#pragma once
// The in-play overlays' packages, drawn by code: the boss gauge with its
// name plates in both languages, the boss warning's frame, texts and name
// packages, the button glyphs, the stage-start caption, the timer face, and
// the special attack's charge panels, cut-ins and talk window (the sounds
// they play are in the demo's sound table). Their words are rendered from the demo's face. Tests load them as they are, so the
// lengths below are what the tests rely on.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// Frames of the timed tracks.
inline constexpr float kStartCaptionFrames = 150.0f;
inline constexpr float kRushFrameFrames = 120.0f;
inline constexpr float kTalkWindowInFrames = 12.0f;

// Every package by its file name; false with the reason when the words
// cannot be rendered.
bool overlayPackages(std::vector<std::pair<std::string, qelosbwriter::Package>>& out, std::string* error);
// Files them in the data folder.
bool writeOverlayData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
