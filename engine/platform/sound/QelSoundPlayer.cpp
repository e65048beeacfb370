/*
 * Runs one started sound: it decodes the cue's intro and then its loop into a ring of four buffers
 * for a mixer voice, and scales the output by slot volume, fade and pan. createVoice fills the
 * ring once; after that each onBufferEnd callback refills one slot through feedChunk. The kPlaying
 * flag links player and voice: the player clears it to stop, and the voice clears it when the
 * stream ends or a buffer is refused. A fade step moves mFadeFactor, which reaches the voice at
 * the next applyVolume.
 */
#include "engine/platform/sound/QelSoundPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/sound/QelSoundMIDIPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"

// ---------------------------------------------------------------- player

QelSSoundEng::QelPlayer::QelPlayer(uint8_t priority, uint8_t slot) : mPriority(priority), mSlot(slot) {
  // Without an engine the mixer stays null, and createVoice then returns false.
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  mImpl = std::make_unique<QelImpl>(this, eng ? eng->mixer() : nullptr);
}

QelSSoundEng::QelPlayer::~QelPlayer() = default;

bool QelSSoundEng::QelPlayer::isPlaying() const {
  if ((mFlags.load() & kPlaying) == 0) return false;
  // A MIDI cue plays while its sequence does.
  if (mImpl->mMidiNode) return mImpl->mMidiNode->playing();
  return true;
}

bool QelSSoundEng::QelPlayer::muted() const { return mImpl->muted(); }

void QelSSoundEng::QelPlayer::stop() {
  if (QelAudioVoice* v = mImpl->voice()) v->stop();
  if (mImpl->mMidiNode) mImpl->mMidiNode->setPlaying(false);
}

void QelSSoundEng::QelPlayer::stopWithFade(float frames) {
  // A pending stop keeps its own duration: a second request neither restarts nor shortens the
  // fade.
  if (mFlags.load() & kStopAtFadeEnd) return;
  mFadeOutElapsed = 0;
  mFadeOutDelay = 0;
  mFadeOutDuration = frames;
  if (frames <= 0.0f) {
    stop();
    clearFlags(kPlaying);
  }
  // Set even after an immediate stop, so a later call returns at the first test.
  setFlags(kStopAtFadeEnd | kFadingOut);
}

void QelSSoundEng::QelPlayer::fadeIn(float frames, float delay) {
  mFadeInElapsed = 0;
  mFadeInDuration = frames;
  mFadeInDelay = delay;
  mFadeFactor = 0.0f;
  setFlags(kFadingIn);
}

void QelSSoundEng::QelPlayer::fadeOutStep(float step) {
  mFadeOutElapsed += step;
  // With a duration of 30 and steps of 1, the 15th step gives 1 - 15 / 30 = 0.5. A duration of
  // zero fails this test for a positive step, so it never becomes the divisor.
  if (mFadeOutElapsed < mFadeOutDuration) {
    mFadeFactor = 1.0f - mFadeOutElapsed / mFadeOutDuration;
    return;
  }
  mFadeOutElapsed = mFadeOutDuration;
  uint32_t f = mFlags.load();
  // A pending stop wins over a pending pause. The pause halts the voice but leaves kPlaying set.
  if (f & kStopAtFadeEnd) {
    stop();
    clearFlags(kPlaying);
  } else if (f & kPauseAtFadeEnd) {
    if (QelAudioVoice* v = mImpl->voice()) v->stop();
  }
  clearFlags(kFadingOut);
}

void QelSSoundEng::QelPlayer::fadeInStep(float step) {
  mFadeInElapsed += step;
  if (mFadeInElapsed < mFadeInDuration) {
    mFadeFactor = mFadeInElapsed / mFadeInDuration;
    return;
  }
  mFadeInElapsed = mFadeInDuration;
  mFadeFactor = 1.0f;
  clearFlags(kFadingIn);
}

// ---------------------------------------------------------------- voice

QelSSoundEng::QelPlayer::QelImpl::~QelImpl() {
  // Waits out a running mix: no callback reaches this voice afterwards.
  if (mVoice && mMixer) mMixer->destroyVoice(mVoice);
  mVoice = nullptr;
}

bool QelSSoundEng::QelPlayer::QelImpl::ownerPlaying() const {
  return (mOwner->flags() & QelPlayer::kPlaying) != 0;
}

bool QelSSoundEng::QelPlayer::QelImpl::createVoice(float frequencyRatio) {
  const QelSoundCue* cue = mOwner->cue();
  if (mMixer == nullptr || cue == nullptr) return false;
  // Bytes in one frame: 16-bit stereo gives (16 / 8) * 2 = 4.
  mBlockAlign = (cue->bits / 8u) * cue->channels;
  QelAudioFormat fmt{cue->channels, cue->rate, cue->bits};
  mVoice = mMixer->createSourceVoice(fmt, kMaxFrequencyRatio, this);
  if (mVoice == nullptr) return false;
  // Bytes in 1/60 second: 16-bit mono at 22050 gives 2 * 22050 / 60 = 735, trimmed below to 734.
  // That is 367 frames, the number feedChunk asks for.
  mChunkBytes = mBlockAlign * cue->rate / 60;
  // Whole frames per ring slot, so every slot starts aligned for 16-bit
  // samples; a chunk's frames (rate / 60) still fit.
  mChunkBytes -= mChunkBytes % mBlockAlign;
  mRing.assign(static_cast<size_t>(mChunkBytes) * kRingChunks, 0);
  mRingIndex = 0;
  // Voice and ring must exist by now, as feedChunk uses both. A 1600-frame cue at 44100 that does
  // not loop fills 735, 735 and 130 frames; the fourth call returns at once because the stream has
  // ended.
  for (uint32_t i = 0; i < kRingChunks; ++i) feedChunk();
  applyVolume(mVolume);
  mVoice->setFrequencyRatio(frequencyRatio);
  mVoice->start();
  return true;
}

void QelSSoundEng::QelPlayer::QelImpl::applyVolume(float v) {
  mVolume = v;
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  const float slotVolume = eng ? eng->slotSettings(mOwner->slot()).volume.load() : 1.0f;
  const bool mute = mMuted.load();
  if (mVoice) {
    // Muting zeroes the gain but does not stop decoding, so the sound's position keeps moving
    // while it is silent.
    mVoice->setVolume(mute ? 0.0f : slotVolume * mOwner->mFadeFactor * v * kVolumeScale);
    float levels[2] = {mOwner->mPanLeft / 256.0f, mOwner->mPanRight / 256.0f};
    // A mono voice needs a 1-to-2 matrix to be placed between left and right; otherwise the two
    // levels scale the voice's own channels. A pan of 128 gives 0.5.
    if (mVoice->format().channels == 1) mVoice->setOutputMatrix(1, 2, levels);
    else mVoice->setChannelVolumes(2, levels);
  }
  if (mMidiNode) mMidiNode->setVolume(mute ? 0.0f : mOwner->mMidiVolume * v);
}

QelSoundCodecDecoderBase* QelSSoundEng::QelPlayer::QelImpl::setupPart(bool intro) {
  const QelSoundCue* c = mOwner->cue();
  const uint8_t* data = intro ? c->introData : c->loopData;
  uint32_t size = intro ? c->introSize : c->loopSize;
  uint32_t frames = intro ? c->introFrames : c->loopFrames;
  if (c->kind == static_cast<uint8_t>(QelSoundCueKind::Range)) {
    mRange.setup(data, size, frames, c->codecParam, c->bits, c->channels);
    return &mRange;
  }
  // A head whose channel count differs from the record's would overrun
  // the chunk: such a part delivers nothing.
  const bool headOk = mDct.setup(data, size);
  if (!headOk || mDct.channels() != c->channels) {
    const std::string why = !headOk ? mDct.headFailure().describe() : std::string("its channel count differs from its cue's");
    std::fprintf(stderr, "Cannot play sound cue %08x: its %s stream is damaged: %s\n", c->key, intro ? "intro" : "loop",
                 why.c_str());
    // The emptied decoder makes feedChunk see no frames, so it skips the intro or ends the stream
    // at the loop.
    mDct.setup(nullptr, 0);
  }
  return &mDct;
}

void QelSSoundEng::QelPlayer::QelImpl::noteDamagedStream(bool intro) {
  // Once per player: a damaged loop would say it again on every pass.
  if (mDamageNoted || !mDecoder->streamDamaged()) return;
  mDamageNoted = true;
  std::fprintf(stderr, "Cannot play sound cue %08x: its %s stream is damaged: compressed data is not a valid stream\n",
               mOwner->cue()->key, intro ? "intro" : "loop");
}

void QelSSoundEng::QelPlayer::QelImpl::feedChunk() {
  if (!ownerPlaying() || mStreamEnded || mVoice == nullptr) return;
  const QelSoundCue* c = mOwner->cue();
  const uint32_t wanted = static_cast<uint32_t>(c->rate / 60.0);
  uint8_t* out = mRing.data() + static_cast<size_t>(mRingIndex) * mChunkBytes;
  uint32_t produced = 0;
  bool endOfStream = false;
  // One chunk may span the seam between the parts: with 735 frames wanted and 100 left in the
  // intro, the other 635 come from the loop, without a gap.
  while (produced < wanted) {
    int16_t* dst = reinterpret_cast<int16_t*>(out + static_cast<size_t>(produced) * mBlockAlign);
    uint32_t got = 0;
    if (mIntroDone < c->introFrames) {
      if (!mIntroReady) {
        mDecoder = setupPart(true);
        mIntroReady = true;
      }
      bool end = mDecoder->decode(dst, wanted - produced, got);
      produced += got;
      mIntroDone += got;
      if (end || got == 0) noteDamagedStream(true);
      // A part that ends short of the record's count moves on all the same.
      if (end || got == 0) mIntroDone = c->introFrames;
      continue;
    }
    if (mLoopDone >= c->loopFrames) {
      // Both parts are done: this buffer ends the stream.
      endOfStream = true;
      break;
    }
    // Setup runs once for the loop part; later passes only rewind the decoder.
    if (!mLoopReady) {
      mDecoder = setupPart(false);
      mLoopReady = true;
      mLoopProgress = 0;
    }
    bool end = mDecoder->decode(dst, wanted - produced, got);
    produced += got;
    mLoopDone += got;
    mLoopProgress += got;
    if (end || got == 0) {
      noteDamagedStream(false);
      // Looping again only makes sense when the part delivered something.
      if ((c->flags & kQelCueFlagLoop) && mLoopProgress > 0) {
        mLoopDone = 0;
        // The count covers a single pass, so a loop that yields nothing after a rewind ends the
        // stream instead of spinning here forever.
        mLoopProgress = 0;
        mDecoder->rewind();
      } else {
        endOfStream = true;
        break;
      }
    }
  }
  // Only a rate below 60 gets here, where the wanted count is zero and the loop above never runs.
  if (produced == 0 && !endOfStream) return;
  if (produced == 0) {
    // The end fell on a chunk boundary: one silent frame carries it.
    std::memset(out, 0, mBlockAlign);
    produced = 1;
  }
  // After slot 3 comes slot 0 again, the one that was filled longest ago.
  mRingIndex = static_cast<uint8_t>((mRingIndex + 1) % kRingChunks);
  // Set before the submit, so callbacks for buffers still queued find nothing more to decode.
  if (endOfStream) mStreamEnded = true;
  if (!mVoice->submitBuffer(out, produced * mBlockAlign, endOfStream, nullptr)) mOwner->clearFlags(QelPlayer::kPlaying);
}

void QelSSoundEng::QelPlayer::QelImpl::onBufferEnd(void*) { feedChunk(); }

// The flag falls here and not when decoding runs out, since buffers may still be queued at that
// point.
void QelSSoundEng::QelPlayer::QelImpl::onStreamEnd() { mOwner->clearFlags(QelPlayer::kPlaying); }
