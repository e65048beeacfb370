#pragma once
// What the side-view enemies share to run their actions (the change of
// action is the enemy base's): track tests, the standard sound call and the
// facing.
#include <cmath>
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEmWork.h"

namespace emside {

// Whether the body track has played to its end (or none plays).
inline bool isTrackEnded(const cEmWork& work) { return work.mSeq.isTrackEnded(); }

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

// The enemy's position plus the offset of the body sequence's node, its x
// mirrored when the enemy faces left; the position itself without the node.
inline QelVec3 nodePoint(cEmWork& work, const char* node) {
  QelVec3 offset = work.mSeq.getNodeOffset(hashName(node));
  if (work.isFacingLeft()) offset.x = -offset.x;
  const QelVec3& p = work.mObjController.mPosition;
  return QelVec3(p.x + offset.x, p.y + offset.y, p.z + offset.z);
}

}  // namespace emside
