/*
 * Keeps the wish for a body track apart from its playback: request() only stores what is wanted,
 * and apply() later carries it out on the sequence. The setup functions prepare a pilot's body,
 * blink, mirroring, hit rectangle and terrain box, and the small helpers at the end cope with a
 * body that has no sequence.
 */
#include "game/players/cPlSHumanTracks.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/players/cPlSHumanBase.h"

namespace {

constexpr int32_t kBodyLayer = 20;
const uint32_t kWaitPalette = hashName("Wait");

}  // namespace

// Clamps the count to the table, so -3 gives 0 and 30 gives 22; names must hold that many entries.
cPlSHumanTrackRequest::cPlSHumanTrackRequest(const char* const* names, int32_t count)
    : mSize(count < 0 ? 0 : count > kCount ? kCount : count) {
  for (int32_t i = 0; i < mSize; ++i) mTrackNames[i] = hashName(names[i]);
}

void cPlSHumanTrackRequest::request(int32_t index, bool restart, float startTime, bool hold) {
  mRequestedTrack = index;
  mTrackRestart = restart ? 1 : 0;
  mTrackStartTime = startTime;
  mTrackHold = hold ? 1 : 0;
}

void cPlSHumanTrackRequest::apply(cObjSeq& body) {
  QelObjSeq* seq = body.get();
  // Asking for the running track again changes nothing unless a restart is wanted, so callers may
  // repeat a request every frame. Index 22 fails the range test and starts nothing.
  if (mRequestedTrack >= 0 && mRequestedTrack < mSize && (mRequestedTrack != mCurrentTrack || mTrackRestart != 0)) {
    QelObjSeq::QelPlayer* started = seq != nullptr ? seq->playTrack(mTrackNames[mRequestedTrack]) : nullptr;
    if (started != nullptr && mTrackStartTime > 0.0f) started->setTime(mTrackStartTime);
    mCurrentTrack = mRequestedTrack;
    mTrackRestart = 0;
  }
  QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
  // Setting the time back by 1 cancels an advance of one frame, so the track stands still; it
  // stops at 0.
  if (mTrackHold != 0 && player != nullptr) player->setTime(std::fmax(player->mTime - 1.0f, 0.0f));
  // A seek happens once: negative means none is pending.
  if (mTrackSetTime >= 0.0f) {
    if (player != nullptr && player->mTime != mTrackSetTime) player->setTime(mTrackSetTime);
    mTrackSetTime = -1.0f;
  }
}

void setUpPilotBody(cPlSHumanBase& pilot, cObjSeq& body, const char* fileName, const char* paletteName) {
  body.loadWithHitParams(fileName, &pilot, kBodyLayer, false);
  if (QelObjSeq* seq = body.get()) seq->clonePalette();
  pilot.mSubObjSeq = body.get();
  pilot.mBlinkPaletteGroup = hashName(paletteName);
  pilot.playDamageBlink(fileName);
  if (pilot.mDamageBlink) {
    if (QelObjSeq* blink = pilot.mDamageBlink->mSeq.get()) {
      blink->clearPaletteAnimes();
      blink->playPaletteAnime(pilot.mBlinkPaletteGroup, kWaitPalette);
    }
  }
  pilot.setLinkFlipScale(true);
  // Taking the absolute value first keeps an already mirrored scale from being flipped back.
  pilot.mObjController.mScale.x = std::fabs(pilot.mObjController.mScale.x);
  if (pilot.isFacingLeft()) pilot.mObjController.mScale.x = -pilot.mObjController.mScale.x;
  if (QelObjSeq* seq = body.get()) {
    const int32_t rect[4] = {0, 12, 26, 32};
    setDispSortRect(&pilot, seq, rect);
  }
}

void setUpPilotShapes(cPlSHumanBase& pilot) {
  // One body rectangle over the standing box.
  pilot.mHitRects.mDefenceRects.push_back(QelHitRect{0, 6, 8, 12, 0});
  pilot.mHitFlags |= cHitWork::kHitEnable;
  pilot.setTerrainHitBox(0, 6, pilot.mBoxWidth, pilot.mBoxHeight, static_cast<int32_t>(cPlSHumanBase::kBoxPassBits));
  pilot.mCenterOffset = QelVec3(0.0f, 6.0f, 0.0f);
}

float bodyTrackTime(const cObjSeq& body) { return body.getTime(); }

bool isBodyTrackEnded(const cObjSeq& body) {
  QelObjSeq* seq = body.get();
  // A missing sequence or player counts as ended, so code waiting for the end does not wait
  // forever.
  return seq == nullptr || seq->player() == nullptr || seq->player()->mEnded != 0;
}

void hideBodySeq(cObjSeq& body) {
  if (QelObjSeq* seq = body.get()) seq->mParams.mVisible = 0;
}
