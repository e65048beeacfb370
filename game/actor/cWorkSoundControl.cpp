/*
 * Starts one label through a weakly held owner and keeps the handle it gets back, so that play can
 * be called repeatedly without stacking a second instance on a running one.
 */
#include "game/actor/cWorkSoundControl.h"

#include "engine/platform/sound/QelSoundPlayer.h"

QEL_DEFINE_DTI(cWorkSoundControl, QelObject)

cWorkSoundControl::~cWorkSoundControl() {
  stop(0.0f);
  mOwner.reset();
}

void cWorkSoundControl::holdSound(const cWork::SoundSPtr& sound) {
  QelSharedLockScope lock;
  mSound = sound;
}

void cWorkSoundControl::setup(cWork* owner, uint32_t label, uint32_t group) {
  stop(0.0f);
  mOwner = owner;
  mLabel = label;
  mGroup = group;
}

void cWorkSoundControl::play() {
  if (isPlaying()) return;
  QelTSharedPointer<cWork> owner = mOwner.lock();
  if (!owner) return;
  cWork::SoundSPtr sound;
  owner->playSound(sound, mLabel, mGroup, 0.0f, cWork::kSoundPriority);
  // An empty handle is stored as well; isPlaying then answers false and the next play tries again.
  holdSound(sound);
}

void cWorkSoundControl::stop(float fadeFrames) {
  if (!mSound) return;
  mSound->stopWithFade(fadeFrames);
  holdSound(nullptr);
}

bool cWorkSoundControl::isPlaying() const { return mSound && mSound->isPlaying(); }
