#pragma once
// The event commands the scripts queue, by what they do: each builds one
// record of the event sequence with its words where the executor reads them.
#include <cstdint>

#include "game/events/EvCmdSeqCommand.h"

namespace evcmd {

using EvCmdSeq::cEvCmd;

cEvCmd wait(float frames);
cEvCmd fade(int32_t mode, float frames);
cEvCmd waitFade();
cEvCmd playBGM(uint32_t id, uint32_t subId, float fade);
cEvCmd stopBGM(float fade);
cEvCmd playSE(uint32_t sound, uint32_t group);
// A talk from the table under the label; `close` 1 on the last of a run.
cEvCmd talk(const char* file, const char* label, int32_t close);
// The same in the talk window's alternate layout.
cEvCmd talkAlt(const char* file, const char* label, int32_t close);
cEvCmd waitTalk();
// A picture under `key` from the package, playing the track (hash, 0 none)
// and the palette animation (hash, 0 none) on the draw layer.
cEvCmd bgCreate(uint32_t key, const char* osb, uint32_t track, int32_t layer, uint32_t palette);
cEvCmd bgTrack(uint32_t key, uint32_t track);
cEvCmd bgWait(uint32_t key);
cEvCmd bgClose(uint32_t key);
cEvCmd bgWaitGone(uint32_t key);

}  // namespace evcmd
