#pragma once
// Writes the demo data folder: <dir>/DataHash with the sound bank the sound
// engine reads at its start, the front end's packages, sounds and font, the
// message windows and fades, the cockpits', the in-play overlays' and the
// common effects packages, all generated here.
#include <cstdint>
#include <string>
#include <vector>

struct QelPcmCueSpec;

namespace qeldemo {

// A cue of mono samples at the demo's rate in the range codec, looping over
// all of them when `loop` is set, each sample `width` bits (1..8) between
// its block's bounds.
QelPcmCueSpec rangeCue(uint32_t key, const std::vector<int16_t>& pcm, bool loop, uint32_t width = 8);

// Writes every demo file under dir/DataHash; false with a reason otherwise.
bool writeDemoData(const std::string& dir, std::string* error);
// Only what the application cannot start without (the black and render-pass
// packages), for tests of the running application that need no scene data.
bool writeResidentDemoData(const std::string& dir, std::string* error);

}  // namespace qeldemo
