#pragma once
// The event commands the scripts queue, by what they do: each builds one
// record of the event sequence with its words where the executor reads them.
#include <cstdint>

#include "game/events/EvCmdSeqCommand.h"

namespace evcmd {

using EvCmdSeq::cEvCmd;
using EvCmdSeq::cEvCmdParam;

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
// The area demos' picture under "main" from "<stem>.osb": track <stem>,
// palette animation "<stem>.osp".
cEvCmd picture(const char* stem, int32_t layer);
cEvCmd demoFlag(int32_t bit, bool on);
// A sound kept under `key`, replacing the one already there, and its stop.
cEvCmd playKeyedSE(uint32_t key, uint32_t sound, uint32_t group);
cEvCmd stopKeyedSE(uint32_t key, float fade);
// The camera shaken on both axes by `amplitude` for `frames`.
cEvCmd cameraShake(float amplitude, float frames);
// The camera moved to the point; `flag` 1 keeps it there.
cEvCmd cameraPosition(float x, float y, int32_t flag);
// The draw layer of the picture under `key`.
cEvCmd bgLayer(uint32_t key, int32_t layer);
// A demo command to the work registered under the name: 0 x, 1 y, 2 x and
// y, 3 facing (1 right), 4 remove, others the work's own.
cEvCmd workMessage(const char* name, int32_t command, cEvCmdParam a = {}, cEvCmdParam b = {});
// The work's usual messages; positions travel as the floats' bits.
cEvCmd workPosition(const char* name, float x, float y);
cEvCmd workFacing(const char* name, bool right);
cEvCmd workRemove(const char* name);
// A work made from the spawn record at the position, registered under the
// name.
cEvCmd spawnWork(const char* name, const QelVec3& position, const cEmSpawnParam& spawn);
cEvCmd popup(const char* file, const char* label);
cEvCmd waitPopup();

}  // namespace evcmd
