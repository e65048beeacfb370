#pragma once
// The sounds the game plays that no loaded group carries: one table of short
// cues made by code (tones, glides, noise bursts, a few tunes), each filed as
// a group of its own that the sound engine loads when the sound is first
// asked for. Cues loop only where the game holds the sound and stops it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/storage/QelDataFolder.h"

namespace qeldemo {

struct DemoSound {
  uint32_t key;
  std::vector<int16_t> pcm;  // mono, at kSampleRate
  bool loop;
};

// Every cue of the table.
std::vector<DemoSound> demoSounds();

// The plain bytes of the on-demand group file of one table cue; empty for a
// key the table does not hold.
std::vector<uint8_t> demoSoundGroup(uint32_t key);

// A tune of equal notes, each with a soft attack and decay.
std::vector<int16_t> music(const std::vector<double>& notes, double noteSeconds, double amplitude);

// Files every cue of the table in the data folder.
bool writeSoundData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
