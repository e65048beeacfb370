#pragma once
// The game's handle on a work's current object sequence: it owns at most one
// sequence, plays its tracks by hashed name and ends the old sequence when
// a new file is loaded.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"

class QelObjParams;
class QelTaskNode;
struct QelVec3;
class cWork;

class cObjSeq {
 public:
  static constexpr int32_t kTaskLayer = 28;

  cObjSeq() : mTrackName("main") {}
  virtual ~cObjSeq() { end(); }
  cObjSeq(const cObjSeq&) = delete;
  cObjSeq& operator=(const cObjSeq&) = delete;

  // Ends the current sequence and makes a fresh one of the file under the
  // work, registered in the scene's display sort.
  void load(const char* fileName, cWork* owner, int32_t layer);
  // The same; with `withHitParams` the sequence also fills the owner's
  // hit-parameter set with its cells' rectangles, so the hit shapes follow
  // the animation (only a hit work has such a set).
  void loadWithHitParams(const char* fileName, cWork* owner, int32_t layer, bool withHitParams);
  // The same under any task, with no display-sort entry, on layer 28.
  void loadUnderTask(const char* fileName, QelTaskNode* owner, QelObjParams* parent);
  void end();
  // The track's player, or null when the track does not exist.
  QelObjSeq::QelPlayer* play(uint32_t trackHash);
  // Changes the track keeping the time (less the offset); the same track
  // keeps playing untouched.
  QelObjSeq::QelPlayer* playKeepTime(float offset, uint32_t trackHash, float force);
  // True once the current player has ended; false without a player.
  bool isEnd() const;
  // True once the current track's time has reached its length, and with no
  // sequence or player: what a work waits for to let a track play out.
  bool hasPlayedOut() const;
  // True once the player reports its track ended (keys finished or time
  // out), and with no sequence or player.
  bool isTrackEnded() const;
  float getTime() const;
  void setPos(const QelVec3& pos);
  // Whether the node exists; with an output, its position in the view's
  // space.
  bool getNodePos(uint32_t nodeHash, QelVec3* out);
  // The node's position within the sequence, its keys re-applied first;
  // the zero vector when the current track does not use the node.
  QelVec3 getNodeOffset(uint32_t nodeHash);

  QelObjSeq* get() const { return mSeq.get(); }

  QelObjSeq::SPtr mSeq;
  QelString mTrackName;
};
