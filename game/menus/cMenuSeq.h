#pragma once
// What the message windows ask of their sequences: whether an opening or
// closing track has played out, and where a marker node of the current
// track stands.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"

struct QelVec3;

// True once the player's time has reached the track's length (or the player
// is missing).
bool isTrackDone(const QelObjSeq::QelPlayer* player);
// The node's translation in its sequence, with the current frame's keys
// applied first. False, leaving `out` alone, when the current track does
// not use the node.
bool getNodeLocalPos(QelObjSeq* seq, uint32_t nodeHash, QelVec3& out);
