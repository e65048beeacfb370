/*
 * Builds the command records that the event scripts queue. Building has no effect on the game: a
 * record acts only once it is pushed and the sequence runs. The position of each argument is part
 * of the format, so an empty pair of braces holds the place of a word the command does not use.
 */
#include "game/event_scripts/cEvCommands.h"

#include <bit>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "game/events/EvCmdSeqEventSequence.h"

namespace evcmd {

using EvCmdSeq::cEventSequence;

cEvCmd wait(float frames) { return cEvCmd(cEventSequence::kWait, frames); }
cEvCmd fade(int32_t mode, float frames) { return cEvCmd(cEventSequence::kFade, mode, frames); }
cEvCmd waitFade() { return cEvCmd(cEventSequence::kWaitFade); }
cEvCmd playBGM(uint32_t id, uint32_t subId, float fade) {
  // The two empty words put the id third, the sub id fourth and the fade fifth; stopBGM keeps its
  // fade in that same fifth place.
  return cEvCmd(cEventSequence::kPlayBGM, {}, {}, id, subId, fade);
}
cEvCmd stopBGM(float fade) { return cEvCmd(cEventSequence::kStopBGM, {}, {}, {}, {}, fade); }
cEvCmd playSE(uint32_t sound, uint32_t group) { return cEvCmd(cEventSequence::kPlaySE, {}, {}, sound, group); }
cEvCmd talk(const char* file, const char* label, int32_t close) {
  return cEvCmd(cEventSequence::kTalk, file, label, close);
}
cEvCmd talkAlt(const char* file, const char* label, int32_t close) {
  return cEvCmd(cEventSequence::kTalkAuto, file, label, close);
}
cEvCmd waitTalk() { return cEvCmd(cEventSequence::kWaitTalk); }
cEvCmd bgCreate(uint32_t key, const char* osb, uint32_t track, int32_t layer, uint32_t palette) {
  return cEvCmd(cEventSequence::kBgCreate, key, osb, track, layer, palette);
}
cEvCmd bgTrack(uint32_t key, uint32_t track) { return cEvCmd(cEventSequence::kBgTrack, key, {}, track); }
cEvCmd bgWait(uint32_t key) { return cEvCmd(cEventSequence::kBgWait, key); }
cEvCmd bgClose(uint32_t key) { return cEvCmd(cEventSequence::kBgEnd, key); }
cEvCmd bgWaitGone(uint32_t key) { return cEvCmd(cEventSequence::kBgWaitGone, key); }
cEvCmd picture(const char* stem, int32_t layer) {
  const std::string s(stem);
  // The key matches the one the receiver talks use, so bgWait and bgClose on the hash of "main"
  // reach this picture as well.
  return bgCreate(hashName("main"), (s + ".osb").c_str(), hashName(s.c_str()), layer, hashName((s + ".osp").c_str()));
}
cEvCmd demoFlag(int32_t bit, bool on) { return cEvCmd(cEventSequence::kDemoFlag, bit, on ? 1 : 0); }
cEvCmd playKeyedSE(uint32_t key, uint32_t sound, uint32_t group) {
  return cEvCmd(cEventSequence::kPlayIdSE, key, {}, sound, group);
}
cEvCmd stopKeyedSE(uint32_t key, float fade) { return cEvCmd(cEventSequence::kStopIdSE, key, {}, {}, {}, fade); }
// Camera sub-kind 14: amplitude, then frames.
cEvCmd cameraShake(float amplitude, float frames) { return cEvCmd(cEventSequence::kCamera, 14, amplitude, frames); }
cEvCmd cameraPosition(float x, float y, int32_t flag) { return cEvCmd(cEventSequence::kCamera, 3, x, y, flag); }
// The layer stays in the fourth word, where bgCreate has it.
cEvCmd bgLayer(uint32_t key, int32_t layer) { return cEvCmd(cEventSequence::kBgLayer, key, {}, {}, layer); }
cEvCmd workMessage(const char* name, int32_t command, cEvCmdParam a, cEvCmdParam b) {
  // The work is addressed by the hash of its name, so the spelling must match the one given to
  // spawnWork, which passes the name as text.
  return cEvCmd(cEventSequence::kWorkMessage, hashName(name), command, a, b);
}
cEvCmd workPosition(const char* name, float x, float y) {
  // The bits are copied, not the value converted: 1.0f travels as 0x3f800000, and a fraction such
  // as 0.5 is not cut to 0.
  return workMessage(name, 2, std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y));
}
cEvCmd workFacing(const char* name, bool right) { return workMessage(name, 3, right ? 1 : 0); }
cEvCmd workRemove(const char* name) { return workMessage(name, 4); }
cEvCmd spawnWork(const char* name, const QelVec3& position, const cEmSpawnParam& spawn) {
  return cEvCmd(cEventSequence::kSpawnWork, name, position, spawn);
}
cEvCmd popup(const char* file, const char* label) { return cEvCmd(cEventSequence::kPopup, file, label); }
cEvCmd waitPopup() { return cEvCmd(cEventSequence::kWaitPopup); }

}  // namespace evcmd
