#pragma once
// What the side-view enemies share to run their actions: the change of
// action (keys 128 and 384 stopped, the action's hashed name recorded and
// the new action started at 128), track tests and the standard sound call.
#include <cmath>
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEmWork.h"

namespace emside {

template <class W, class C>
void changeAction(W* work, bool (C::*action)(QEL_CO_PARAMS), const char* name, QelTask::QelCoArgs* args = nullptr) {
  work->stopCoroutines(cActWork::kActionPriority);
  work->stopCoroutines(cEmWork::kSecondActionPriority);
  work->mActionHash = hashName(name);
  work->startCoroutine(action, args, cActWork::kActionPriority);
}

// Whether the body track has played to its end (or none plays).
inline bool isTrackEnded(const cEmWork& work) {
  const QelObjSeq* seq = work.mSeq.get();
  const QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
  return player == nullptr || player->mEnded != 0 || player->mTime >= player->mLength;
}

// Plays the track unless it is the current one; `always` restarts it.
inline void playTrack(cEmWork& work, const char* name, bool always = false) {
  if (always || work.getCurrentTrack() != hashName(name)) work.mSeq.play(hashName(name));
}

inline void playSe(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// Mirrors the horizontal scale to the facing.
inline void faceTo(cActWork& work, int32_t direction) {
  work.setDirection(direction);
  QelVec3& s = work.mObjController.mScale;
  s.x = direction == cActWork::kDirLeft ? -std::fabs(s.x) : std::fabs(s.x);
}

}  // namespace emside
