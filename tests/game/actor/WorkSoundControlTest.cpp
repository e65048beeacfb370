#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cWorkSoundControl.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

using Player = QelSSoundEng::QelPlayer;

// True when another thread holds the process-wide lock (the caller's own
// hold does not count: the lock is re-entrant).
bool lockHeldHere() {
  bool free = false;
  // The attempt is made from a second thread so that a hold by the calling thread shows up as
  // well: try_lock from the owner of a recursive mutex can succeed and would hide it.
  std::thread probe([&] {
    std::recursive_mutex* m = qelSharedInstanceLock();
    free = m->try_lock();
    if (free) m->unlock();
  });
  // The join must come before the read: the probe writes to a local of this function.
  probe.join();
  return !free;
}

// A sound instance that notes whether it was released under the lock.
struct ProbePlayer : Player {
  explicit ProbePlayer(std::shared_ptr<bool> releasedLocked)
      : Player(128, 0), releasedLocked(std::move(releasedLocked)) {}
  // Runs in whichever thread drops the last handle, so it sees a lock which that thread holds
  // around the release.
  ~ProbePlayer() override { *releasedLocked = lockHeldHere(); }
  std::shared_ptr<bool> releasedLocked;
};

// A work that hands out sound instances and notes each call.
struct SoundWork : cWork {
  struct Call {
    uint32_t label, group;
    float delay;
    int32_t priority;
  };
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override {
    calls.push_back({label, group, delay, priority});
    out = new ProbePlayer(releasedLocked);
    // This second handle keeps the player alive after the control has dropped its own.
    played.push_back(out);
  }
  std::vector<Call> calls;
  std::vector<SoundSPtr> played;
  // Outlives the work: the sounds may go after it.
  std::shared_ptr<bool> releasedLocked = std::make_shared<bool>(false);
};

TEST(WorkSoundControl, PlaysOnceAndRestartsWhenTheInstanceHasRunOut) {
  SoundWork::SPtr owner(new SoundWork);
  auto* w = static_cast<SoundWork*>(owner.get());
  cWorkSoundControl control;
  EXPECT_FALSE(control.isPlaying());
  control.play();
  EXPECT_TRUE(w->calls.empty()) << "no owner yet";
  control.setup(w, 0x1234, 0x8001);
  control.play();
  control.play();
  ASSERT_EQ(w->calls.size(), 1u) << "a playing sound is not started again";
  EXPECT_EQ(w->calls[0].label, 0x1234u);
  EXPECT_EQ(w->calls[0].group, 0x8001u);
  EXPECT_EQ(w->calls[0].delay, 0.0f);
  EXPECT_EQ(w->calls[0].priority, 128);
  EXPECT_TRUE(control.isPlaying());
  // Stands for a sound that has ended by itself; the control still holds the handle and has to
  // look at the flag.
  w->played[0]->clearFlags(Player::kPlaying);
  EXPECT_FALSE(control.isPlaying());
  control.play();
  ASSERT_EQ(w->calls.size(), 2u) << "looped";
  EXPECT_EQ(control.mSound, w->played[1]);

  // A new setup cuts the held sound at once.
  control.setup(w, 0x99, 0x1);
  EXPECT_FALSE(w->played[1]->isPlaying());
  EXPECT_FALSE(control.mSound);
}

TEST(WorkSoundControl, StopsFadeOrCutAndLetGoOfTheSound) {
  SoundWork::SPtr owner(new SoundWork);
  auto* w = static_cast<SoundWork*>(owner.get());
  struct Case {
    float fade;
    // Only a fade above zero leaves the sound running for a while; zero and negative values both
    // cut it at once.
    bool playingAfter;
  } cases[] = {{30.0f, true}, {0.0f, false}, {-5.0f, false}};
  for (const Case& c : cases) {
    cWorkSoundControl control;
    control.setup(w, 1, 2);
    control.play();
    cWork::SoundSPtr sound = control.mSound;
    ASSERT_TRUE(sound);
    control.stop(c.fade);
    EXPECT_FALSE(control.mSound) << "fade " << c.fade;
    EXPECT_EQ(sound->isPlaying(), c.playingAfter) << "fade " << c.fade;
    EXPECT_NE(sound->flags() & Player::kStopAtFadeEnd, 0u) << "fade " << c.fade;
    control.stop(c.fade);  // finds no handle
    EXPECT_EQ(sound->isPlaying(), c.playingAfter);
  }
  // A sound that is already stopping keeps its fade.
  cWorkSoundControl control;
  control.setup(w, 1, 2);
  control.play();
  cWork::SoundSPtr sound = control.mSound;
  sound->stopWithFade(30.0f);
  control.stop(0.0f);
  EXPECT_TRUE(sound->isPlaying()) << "the running fade-out was not cut";
}

TEST(WorkSoundControl, ADeadOwnerKeepsSilentButTheStopStillWorks) {
  SoundWork::SPtr owner(new SoundWork);
  cWorkSoundControl control;
  control.setup(owner.get(), 1, 2);
  control.play();
  cWork::SoundSPtr sound = control.mSound;
  // This was the only strong handle to the work, so the control's link to its owner goes null.
  owner.reset();
  EXPECT_FALSE(control.mOwner);
  sound->clearFlags(Player::kPlaying);
  control.play();
  EXPECT_EQ(control.mSound, sound) << "nothing new was played";
  // Set again so that the stop has a playing sound to cut.
  sound->setFlags(Player::kPlaying);
  control.stop(0.0f);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(control.mSound);
}

TEST(WorkSoundControl, TheHandleIsReleasedUnderTheProcessWideLock) {
  SoundWork::SPtr owner(new SoundWork);
  auto* w = static_cast<SoundWork*>(owner.get());
  cWorkSoundControl control;
  control.setup(w, 1, 2);
  control.play();
  w->played.clear();  // the control holds the only handle
  ASSERT_FALSE(lockHeldHere());
  control.stop(10.0f);
  EXPECT_TRUE(*w->releasedLocked);
}

TEST(WorkSoundControl, DestroyingTheControlCutsItsSound) {
  SoundWork::SPtr owner(new SoundWork);
  cWork::SoundSPtr sound;
  {
    cWorkSoundControl::SPtr control(new cWorkSoundControl);
    control->setup(owner.get(), 1, 2);
    control->play();
    sound = control->mSound;
  }
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_NE(sound->flags() & Player::kStopAtFadeEnd, 0u);
}

}  // namespace
