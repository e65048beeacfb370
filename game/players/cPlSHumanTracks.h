#pragma once
// What the two main characters on foot share beyond their base: the body
// sequence set up the same way (palette, damage blink, mirroring, display
// sort, terrain box and hit rectangles) and the track request that the
// base's track operations feed and the track coroutine applies.
#include <cstdint>

#include "game/actor/cObjSeq.h"

class cPlSHumanBase;

// The requested body track and how to start it; indices below the table's
// size name tracks of the body's table (22 at most), 22 none.
struct cPlSHumanTrackRequest {
  static constexpr int32_t kCount = 22;
  static constexpr int32_t kNone = 22;

  // Copies the hashes of the body's track names.
  explicit cPlSHumanTrackRequest(const char* const names[kCount]) : cPlSHumanTrackRequest(names, kCount) {}
  cPlSHumanTrackRequest(const char* const* names, int32_t count);

  void request(int32_t index, bool restart, float startTime, bool hold);
  // Starts, holds or seeks the body's track as requested.
  void apply(cObjSeq& body);
  uint32_t currentHash() const { return mCurrentTrack >= 0 && mCurrentTrack < mSize ? mTrackNames[mCurrentTrack] : 0; }

  uint32_t mTrackNames[kCount] = {};
  int32_t mSize = kCount;
  int32_t mCurrentTrack = kNone;
  int32_t mRequestedTrack = kNone;
  uint8_t mTrackRestart = 0;
  float mTrackStartTime = 0.0f;
  uint8_t mTrackHold = 0;
  float mTrackSetTime = -1.0f;
};

// The body of a character: the sequence of the package on draw layer 20,
// the palette group, the damage blink playing "Wait", the mirroring and the
// display-sort rectangle.
void setUpPilotBody(cPlSHumanBase& pilot, cObjSeq& body, const char* fileName, const char* paletteName);
// The hit rectangle (registered every frame at 512), the hit-enable flag,
// the terrain box (8 by 12, offset (0, 6)) and the hit centre.
void setUpPilotShapes(cPlSHumanBase& pilot);

// The body's player time, its end flag (true without a player) and hiding.
float bodyTrackTime(const cObjSeq& body);
bool isBodyTrackEnded(const cObjSeq& body);
void hideBodySeq(cObjSeq& body);
