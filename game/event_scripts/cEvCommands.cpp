#include "game/event_scripts/cEvCommands.h"

#include "game/events/EvCmdSeqEventSequence.h"

namespace evcmd {

using EvCmdSeq::cEventSequence;

cEvCmd wait(float frames) { return cEvCmd(cEventSequence::kWait, frames); }
cEvCmd fade(int32_t mode, float frames) { return cEvCmd(cEventSequence::kFade, mode, frames); }
cEvCmd waitFade() { return cEvCmd(cEventSequence::kWaitFade); }
cEvCmd playBGM(uint32_t id, uint32_t subId, float fade) {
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

}  // namespace evcmd
