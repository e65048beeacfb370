/*
 * Draws the demo's scenery and relays script commands to the cut-in HUD. The constructor loads the
 * flash and arcs and registers the work with the running demo; coMain then creates the HUD and
 * steps the effects every frame. The kHitEnable bit gates the flash, arcs, particles and small
 * explosions, while the blasts rise regardless of it.
 */
#include "game/effects/cEffWorkAxelBlastDemo.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/hud/cHudWorkAxelBlastDemo.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"

QEL_DEFINE_DTI(cEffWorkAxelBlastDemo, cEffWork)

namespace {

constexpr const char* kPackage = "Demo_A-Blast.osb";
constexpr int32_t kCommandStep = 7;

void placeSeq(cObjSeq& seq, const QelVec3& scale, const QelVec3& at) {
  if (QelObjSeq* s = seq.get()) {
    QelMatrix& m = s->mParams.mLocalMatrix;
    m.setTranslation(at);
    m.scale(scale);
  }
}

}  // namespace

cEffWorkAxelBlastDemo::cEffWorkAxelBlastDemo(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  mHit.load(kPackage, this, 19);
  mHit.play(hashName("hit"));
  mElec.load(kPackage, this, 23);
  mElec.play(hashName("elec_eff"));
  mElec.setPos(QelVec3(0.0f, -100.0f, 0.0f));
  if (cGameManager* gm = getGameManager())
    if (EvCmdSeq::cDemo* demo = gm->getDemo()) demo->registWork(hashName("AXEL_BLAST_EFF"), this);
}

cEffWorkAxelBlastDemo::~cEffWorkAxelBlastDemo() { mHud.reset(); }

QelWorkBase* cEffWorkAxelBlastDemo::createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a,
                                                  int32_t b, int32_t c, uint32_t setName) {
  (void)kind, (void)setName;
  cEffWorkAxelBlastDemo* work = new cEffWorkAxelBlastDemo(param, a, b, c);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cEffWorkAxelBlastDemo::isShown() const { return (mHitFlags & kHitEnable) != 0; }

int32_t cEffWorkAxelBlastDemo::liveBlasts() const {
  int32_t n = 0;
  for (const cObjSeq& b : mBlasts) n += b.get() != nullptr;
  return n;
}

// Steps 0 to 4 of command 7 are consumed here even when there is no live HUD, as before coMain has
// created it; they are neither queued nor passed to the base.
void cEffWorkAxelBlastDemo::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command != kCommandStep || a > 4) {
    cActWork::onEventCommand(command, a, b);
    return;
  }
  cHudWorkAxelBlastDemo* hud = mHud.get();
  if (hud == nullptr || hud->isKill()) return;
  switch (a) {
    case 0: hud->mStartRequest = 1; break;
    case 1: hud->setLayer26(); break;
    case 2: hud->mFireRequest = 1; break;
    case 3: hud->mShootRequest = 1; break;
    // Only step 4 gets here, since larger values were handed to the base above.
    default: {
      hud->mSoundOn = 0;
      SoundSPtr sound;
      playSound(sound, kSilenceSound, kSoundGroup, 0.0f, kSoundPriority);
      break;
    }
  }
}

bool cEffWorkAxelBlastDemo::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // createFromSet sets the position after construction, so a HUD made in the constructor would
    // be given an unplaced position.
    cHudWorkAxelBlastDemo::SPtr hud = cHudWorkAxelBlastDemo::create(mObjController.mPosition, this);
    hud->attachToLayer(kHudLayer, nullptr);
    mHud = hud.get();
  }
  mHitFlags &= ~kHitEnable;
  mBlastCountdown = 0.0f;
  for (;;) {
    {
      const bool shown = isShown();
      for (cObjSeq* s : {&mHit, &mElec})
        if (QelObjSeq* seq = s->get()) seq->mParams.mVisible = shown ? 1 : 0;
      if (shown) {
        // While shown, each of these two is started again whenever its sequence is gone. Hiding
        // stops new starts but does not end the ones already running.
        if (!mParticle.get()) {
          mParticle.load(kPackage, this, 19);
          mParticle.play(hashName("particle"));
        }
        if (!mExplosion.get()) {
          mExplosion.load(kPackage, this, 19);
          mExplosion.play(hashName("explosion_little"));
        }
      }
      for (int32_t k = 0; k < kSlotCount; ++k) {
        if (!mBlasts[k].get()) continue;
        const float e = mBlastTimes[k];
        // The age e drives both size and height. At e = 0 the scale is 1 and y is -170; at e = 30
        // the scale is about 0.17 and y is 204 - 40.5 - 170 = -6.5. The scale would reach 0 at 36,
        // so kBlastLife has to stay below that.
        const float s = 1.0f - e / 36.0f;
        placeSeq(mBlasts[k], QelVec3(s, s, 1.0f), QelVec3(0.0f, 6.8f * e - 0.045f * e * e - 170.0f, 0.0f));
      }
      for (int32_t k = 0; k < kSlotCount; ++k)
        if (mBlasts[k].get() && mBlastTimes[k] > kBlastLife) mBlasts[k].end();
      // The countdown starts at 0, so the first blast appears on the first pass. Ten slots at a
      // period of 6 bring a slot round again after 60, well past the life of 32, so it is free by
      // then. Changing the period, life or slot count must keep that margin.
      if (mBlastCountdown <= 0.0f) {
        const uint32_t k = mNextSlot;
        mBlastTimes[k] = 0.0f;
        mBlasts[k].load(kPackage, this, 20);
        mBlasts[k].play(hashName("blast"));
        mBlasts[k].setPos(QelVec3(0.0f, -170.0f, 0.0f));
        mNextSlot = (k + 1) % kSlotCount;
        mBlastCountdown = kBlastPeriod;
      }
      // Ages advance after drawing, so a new blast is first shown at age 0.
      const float step = getDeltaTime();
      for (int32_t k = 0; k < kSlotCount; ++k)
        if (mBlasts[k].get()) mBlastTimes[k] += step;
      mBlastCountdown -= step;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
