#pragma once
// Small operations on sequences that the in-play HUD elements share: the
// end test of a track, one-pixel bar pictures stretched to a width, and the
// step of a value toward its target.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"

// A track has ended when its player says so or its time is not below the
// track's end; no player counts as ended.
inline bool isHudTrackEnded(const QelObjSeq::QelPlayer* player) {
  return QelObjSeq::QelPlayer::isEnded(player);
}
inline bool isHudSeqEnded(const QelObjSeq* seq) { return seq == nullptr || isHudTrackEnded(seq->player()); }

// Plays the track from its start with the nodes reset, reusing the player;
// null for a missing sequence or track.
inline QelObjSeq::QelPlayer* playHudTrack(QelObjSeq* seq, uint32_t trackHash) {
  return seq ? seq->playTrack(trackHash, "", true, 0.0f) : nullptr;
}

inline void setHudSeqVisible(QelObjSeq* seq, bool visible) {
  if (seq) seq->mParams.mVisible = visible ? 1 : 0;
}

// The bar pictures are one pixel wide: the sequence's local transform
// becomes a scale of (width, 1, 1), then the translation.
inline void setHudBarWidth(QelObjSeq* seq, float width, const QelVec3& at = QelVec3()) {
  if (!seq) return;
  seq->mParams.mLocalMatrix.setScaling(QelVec3(width, 1.0f, 1.0f));
  seq->mParams.mLocalMatrix.translate(at);
}

// `from` moved toward `to` by at most `step`; lands on `to` exactly.
inline float approachHudValue(float from, float to, float step) {
  if (to - from > step) return from + step;
  if (from - to > step) return from - step;
  return to;
}
