/*
 * Runs the on-screen part of the charge-and-fire demo: a panel opens, key presses charge it to 100
 * percent, and a shot follows. The actions pass control on in a fixed order, start, charge, full
 * charge, blast and shoot, and wait at three points for mStartRequest, mFireRequest and
 * mShootRequest. Beside them coMain() drives camera shakes, looping sounds and the change from the
 * green to the red layout on every pass, steered by flags the actions set. setChargeRate() spreads
 * the charge to gauges, digits, sounds and ally cut-ins.
 */
#include "game/hud/cHudWorkAxelBlastDemo.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/hud/cHudSeqTools.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"

QEL_DEFINE_DTI(cHudWorkAxelBlastDemo, cHudWork)

namespace {

constexpr const char* kPackage = "Demo_Hud01.osb";
constexpr uint32_t kPackageHash = hashName("Demo_Hud01.osb");
constexpr const char* kCutInPackage = "Demo31.osb";

constexpr uint32_t kStartSoundA = 0x08110AE4u, kStartSoundB = 0x31D4B1B1u, kStartSoundC = 0xDD1A7867u;
constexpr uint32_t kChargeSound = 0x220B08FEu;
constexpr uint32_t kChargeSound30 = 0x399A228Fu, kChargeSound64 = 0x51293C20u, kChargeSound100 = 0x68B855B1u;
constexpr uint32_t kStepSound = 0x978CBE13u;
constexpr uint32_t kFullSound = 0x651C7F40u;
constexpr uint32_t kTickSound = 0xEF757F6Fu;
constexpr uint32_t kOverlaySound = 0x1A8AB142u;
constexpr uint32_t kCutInSound = 0x22D25EDEu;
constexpr uint32_t kShotCutInSound = 0xFD7B69EAu;
constexpr uint32_t kShotSound = 0xACC1BA67u, kShotLoopSound = 0x18583A92u;

// The cut-ins, one row per ally: the percent that starts it, its track in
// the cut-in package, where it shows, and a second sound.
struct CutIn {
  float threshold;
  const char* track;
  float x;
  uint32_t extraSound;  // 0: none
};
constexpr CutIn kCutIns[cHudWorkAxelBlastDemo::kAllyCount] = {
    {25.0f, "cutin_tarko", 208.0f, 0},
    {45.0f, "cutin_velda", -208.0f, kStartSoundA},
    {65.0f, "cutin_pukka", 208.0f, 0},
};

// The pieces of the red layout and the panel nodes they replace.
struct PieceRow {
  const char* node;
  const char* track;
  bool atNode;
};
constexpr PieceRow kPieceRows[cHudWorkAxelBlastDemo::kPieceCount] = {
    {"broken", "Broken", false}, {"hand", "Hand", false},       {"spark_0", "Spark_A", true},
    {"spark_1", "Spark_B", true}, {"spark_2", "Spark_C", true},
};

cHudWorkAxelBlastDemo::Links& emptyLinks() {
  static cHudWorkAxelBlastDemo::Links links;
  return links;
}
cHudWorkAxelBlastDemo::Links* sLinks = nullptr;
// Falls back to a default Links, so callers need no null test when setLinks() was not called or
// was given null.
cHudWorkAxelBlastDemo::Links& links() { return sLinks ? *sLinks : emptyLinks(); }

void setPaused(QelObjSeq* seq, bool paused) {
  if (!seq) return;
  if (paused) seq->pause();
  else seq->resume();
}

// The player's time set again, so that a sequence whose frame number shows
// a value shows it now.
void setPlayerTime(QelObjSeq* seq, float time) {
  if (seq && seq->player()) seq->player()->setTime(time);
}

// The limits are inclusive and tested from the top: 64 gives 1.0, while 63 gives 0.5.
float levelShakeAmplitude(float level) {
  if (level >= 100.0f) return 1.5f;
  if (level >= 64.0f) return 1.0f;
  if (level >= 30.0f) return 0.5f;
  return 0.2f;
}

}  // namespace

// Stores the bare pointer without taking ownership, so the object must stay alive while it is set.
void cHudWorkAxelBlastDemo::setLinks(Links* l) { sLinks = l; }

cHudWorkAxelBlastDemo::cHudWorkAxelBlastDemo(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  buildStartPanel();
  if (cGameManager* game = getGameManager()) game->getDemo()->registWork(hashName("HUD_AXEL_BLAST"), this);
}

cHudWorkAxelBlastDemo::SPtr cHudWorkAxelBlastDemo::create(const QelVec3& position, cWork* owner) {
  SPtr demo(new cHudWorkAxelBlastDemo(0, 0, 0, 0));
  demo->setControllerPosition(position);
  // Set after construction, but needed before coMain() first runs: without a living owner the work
  // kills itself there.
  demo->mOwner = owner;
  return demo;
}

// The slot is overwritten even when nothing was attached, so it does not go on pointing at an
// earlier layout's sequence. A missing parent gives null, which in turn is accepted as the parent
// of the next call.
QelObjSeq* cHudWorkAxelBlastDemo::attach(int32_t slot, QelObjSeq* parent, const char* node, const char* track,
                                         bool paused) {
  QelObjSeq* sub = parent ? parent->attachToNode(hashName(node), kPackageHash, hashName(track), "", 0.0f) : nullptr;
  setPaused(sub, paused);
  mNodeSeqs[slot] = sub;
  return sub;
}

// Works from the lowest digit up and fills leading zeros: 45 puts Num_5 on num_0, Num_4 on num_1
// and Num_0 on num_2. Three nodes are enough because the percent stops at 100.
void cHudWorkAxelBlastDemo::setDigits(QelObjSeq* window, int32_t percent) {
  if (!window) return;
  static const char* const kNodes[3] = {"num_0", "num_1", "num_2"};
  int32_t rest = percent;
  for (const char* node : kNodes) {
    QelString track;
    track.format("Num_%d", rest % 10);
    rest /= 10;
    QelObjSeq::QelNode* n = window->findNode(hashName(node));
    QelObjSeq* shown = n ? n->mSubSequence.get() : nullptr;
    // setChargeRate() calls this on every pass, so a digit that already shows the right track is
    // not attached again.
    if (shown && shown->trackHash() == track.getHash()) continue;
    window->attachToNode(hashName(node), kPackageHash, track.getHash(), "", 0.0f);
  }
}

void cHudWorkAxelBlastDemo::buildStartPanel() {
  mPanel.load(kPackage, this, kDrawLayer);
  mPanel.mTrackName = "";
  mPanel.play(hashName("In"));
  // Held at its start until coActionStart() has seen mStartRequest.
  setPaused(mPanel.get(), true);
  attach(kWindow, mPanel.get(), "MA_LISME", "Win_Green", true);
  attach(kLight, nodeSeq(kWindow), "light", "Win_Light", false);
  setDigits(nodeSeq(kWindow), 0);
}

// Parents have to be attached before their children, since the light and gauges are looked up
// through the slots filled just before them.
void cHudWorkAxelBlastDemo::buildGreenLayout() {
  mPanel.play(hashName("Green_Layout"));
  attach(kWindow, mPanel.get(), "win_green", "Win_Green", true);
  attach(kLight, nodeSeq(kWindow), "light", "Win_Light", false);
  setDigits(nodeSeq(kWindow), 0);
  attach(kSlot1, mPanel.get(), "velda", "Velda_In", true);
  attach(kAButton, mPanel.get(), "Abutton", "A_Green", false);
  attach(kAGauge, nodeSeq(kAButton), "A_gauge", "A_Gauge", true);
  // The red overlay waits hidden with its own window and A button.
  setHudSeqVisible(attach(kRedOverlay, mPanel.get(), "In", "Red_Layout_In", true), false);
  attach(kRedAButton, nodeSeq(kRedOverlay), "Abutton", "A_Red", true);
  attach(kRedWindow, nodeSeq(kRedOverlay), "win_green", "Win_Red", true);
  attach(kRedLight, nodeSeq(kRedWindow), "light", "Win_Light", true);
  attach(kRedGauge, nodeSeq(kRedAButton), "A_gauge", "A_Gauge", true);
  setDigits(nodeSeq(kRedWindow), 0);
  attach(kHand, mPanel.get(), "hand", "Hand", false);
}

void cHudWorkAxelBlastDemo::buildRedLayout() {
  mOverlaySound.setup(this, kOverlaySound, kSoundGroup);
  mPanel.play(hashName("Red_Layout"));
  attach(kWindow, mPanel.get(), "win_green", "Win_Red", true);
  attach(kLight, nodeSeq(kWindow), "light", "Win_Light", false);
  attach(kAButton, mPanel.get(), "Abutton", "A_Red", false);
  attach(kAGauge, nodeSeq(kAButton), "A_gauge", "A_Gauge", true);
  attach(kSlot1, mPanel.get(), "velda", "Velda_Loop", false);
  // Waits hidden and paused until coActionAxelBlast() shows it and lets it run.
  setHudSeqVisible(attach(kSlot2, mPanel.get(), "Orrin", "Orrin_In", true), false);
  setDigits(nodeSeq(kWindow), 0);
  mSecondPanel.load("Demo_Hud02.osb", this, kDrawLayer);
  setHudSeqVisible(mSecondPanel.get(), false);
  for (int32_t i = 0; i < kPieceCount; ++i) {
    const PieceRow& row = kPieceRows[i];
    QelObjSeq::QelNode* node = mPanel.get() ? mPanel.get()->findNode(hashName(row.node), true) : nullptr;
    // The node's own picture is hidden because the separate piece loaded below takes its place.
    if (node) node->mParams.mVisible = 0;
    mPieces[i].load(kPackage, this, kDrawLayer);
    mPieces[i].play(hashName(row.track));
    if (node && row.atNode) {
      QelMatrix m;
      // Collects the transforms from the node up to this work; elements 12 to 14 are the
      // translation, which puts the piece where the node stands. Rows without atNode keep their
      // own position.
      node->mParams.concatMatrixUpTo(static_cast<QelObjParams*>(this), m);
      mPieces[i].setPos(QelVec3(m[12], m[13], m[14]));
    }
  }
  // The overlay left with the panel's track change.
  for (int32_t slot : {kRedOverlay, kRedAButton, kRedWindow, kRedLight, kRedGauge}) mNodeSeqs[slot].reset();
  mPulseShake = 1;
}

void cHudWorkAxelBlastDemo::setLayers(int32_t layer) {
  if (QelObjSeq* s = mPanel.get()) s->setLayer(layer);
  for (cObjSeq& piece : mPieces)
    if (QelObjSeq* s = piece.get()) s->setLayer(layer);
  if (QelObjSeq* s = mSecondPanel.get()) s->setLayer(layer);
}

void cHudWorkAxelBlastDemo::setLayer26() { setLayers(26); }
void cHudWorkAxelBlastDemo::setLayer27() { setLayers(27); }

void cHudWorkAxelBlastDemo::setDemoFlag(uint32_t bit) {
  if (cGameManager* game = getGameManager()) game->getDemo()->mDemoFlags |= bit;
}

// Rounds down to whole percent and limits it to 0 to 100: a rate of 0.456 gives 45. It is called
// on every pass while charging, so one-time effects are guarded by the old level, the sound's
// label or a flag.
void cHudWorkAxelBlastDemo::setChargeRate(float rate) {
  // The rate comes from the press count; a value that is no number reads 0.
  const float scaled = std::floor(rate * 100.0f);
  const int32_t p = scaled >= 100.0f ? 100 : scaled > 0.0f ? static_cast<int32_t>(scaled) : 0;
  // Compares with the old level, so it must come before the assignment below; it sounds only when
  // at least one whole percent was gained.
  if (static_cast<float>(p) >= mChargeLevel + 1.0f) playHudSound(kStepSound);
  mChargeLevel = static_cast<float>(p);
  uint32_t charge = cWorkSoundControl::kNone;
  if (p >= 100) charge = kChargeSound100;
  else if (p >= 64) charge = kChargeSound64;
  else if (p >= 30) charge = kChargeSound30;
  // Set up only when the label changes, so a loop that is already running is not set up again on
  // each pass.
  if (charge != cWorkSoundControl::kNone && mChargeSound.mLabel != charge) mChargeSound.setup(this, charge, kSoundGroup);
  // The hidden red overlay is kept at the same level as the green layout, so the two agree when it
  // appears.
  for (int32_t slot : {kWindow, kAGauge, kRedWindow, kRedGauge}) setPlayerTime(nodeSeq(slot), mChargeLevel);
  for (int32_t slot : {kLight, kRedLight})
    if (QelObjSeq* s = nodeSeq(slot)) setPlayerTime(s, s->player() ? s->player()->mTime : 0.0f);
  for (int32_t ally = 0; ally < kAllyCount; ++ally) {
    // The flag lets each ally start once. A jump over several thresholds, say from 20 to 50,
    // starts both the 25 and the 45 percent cut-in in the same call.
    if (mAllyStarted[ally] || mChargeLevel < kCutIns[ally].threshold) continue;
    mAllyStarted[ally] = 1;
    startCoroutine(&cHudWorkAxelBlastDemo::coCutIn, new CutInArgs(static_cast<Ally>(ally)), kCutInPriority);
  }
  // Only asks for the red layout; coMain() makes the change once the overlay has played far
  // enough.
  if (p >= 80) mRedRequested = 1;
  setDigits(nodeSeq(kWindow), p);
  setDigits(nodeSeq(kRedWindow), p);
}

bool cHudWorkAxelBlastDemo::coMain(QEL_CO_PARAMS) {
  // These countdowns must survive the yields. The tick starts at 20, so the first one comes sooner
  // than the later ones, which are 40 apart.
  QEL_CO_LOCALS(float pulse = 0.0f; float level = 0.0f; float tick = 20.0f;);
  QEL_CO_BEGIN();
  changeAction(&cHudWorkAxelBlastDemo::coActionStart, hashName("coActionStart"));
  for (;;) {
    if (!mOwner.lock()) {
      setKill(true);
      QEL_CO_RETURN();
    }
    {
      const float dt = getDeltaTime();
      bool pulsed = false;
      if (mPulseShake) {
        // The first pulse comes at once; the next follows after 40 units of time, counted only
        // while the panel plays Red_Layout.
        if (L.pulse <= 0.0f) {
          shakeCamera(4.0f, 10.0f);
          L.pulse = 40.0f;
          pulsed = true;
        } else if (mPanel.get() && mPanel.get()->trackHash() == hashName("Red_Layout")) {
          L.pulse -= dt;
        }
      }
      if (pulsed) {
        // A pulse holds back the weaker level shake for 10 units of time. After that the level
        // shake is renewed on every pass.
        L.level = 10.0f;
      } else if (mLevelShake) {
        if (L.level <= 0.0f) shakeCamera(levelShakeAmplitude(mChargeLevel), 10.0f);
        else L.level -= dt;
      }
      if (mSecondPanel.get() && mSecondPanel.get()->mParams.mVisible && mSoundOn) {
        if (L.tick <= 0.0f) {
          playHudSound(kTickSound);
          L.tick = 40.0f;
        }
        L.tick -= dt;
      }
      // Played or stopped anew on each pass, so clearing mSoundOn is enough to silence all three.
      for (cWorkSoundControl* control : {&mChargeSound, &mOverlaySound, &mShotSound}) {
        if (mSoundOn) control->play();
        else control->stop(0.0f);
      }
      if (mRedRequested && !mRedSwitched) {
        QelObjSeq* red = nodeSeq(kRedOverlay);
        setHudSeqVisible(red, true);
        setPaused(red, false);
        // The change waits until the overlay's track reaches 25, but happens at once if there is
        // no overlay or player to wait for. mRedSwitched is set so that the layout is built only
        // once.
        if (!red || !red->player() || red->player()->mTime >= 25.0f) {
          mRedSwitched = 1;
          buildRedLayout();
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkAxelBlastDemo::coActionStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The work's own position is the target unless a first-form boss is found below; the first match
  // ends the search.
  mTarget = mObjController.mPosition;
  if (cGameManager* game = getGameManager()) {
    std::vector<QelWorkBase*> bosses;
    game->getWorkGroup(cWorkGroup::kEnemies)->collectBsWorks(bosses);
    for (QelWorkBase* work : bosses) {
      cEmWork* form = cEmWork::castFrom(work);
      if (!form || form->mWorkDef != kFirstFormDef || !links().isFirstForm(form)) continue;
      if (QelObjSeq* seq = form->mSeq.get()) {
        seq->clearPaletteAnimes();
        seq->playPaletteAnime(static_cast<uint32_t>(form->mPaletteGroup), hashName("Demo"));
      }
      mTarget = form->mObjController.mPosition;
      break;
    }
  }
  while (!mStartRequest) QEL_CO_YIELD();
  setPaused(mPanel.get(), false);
  // The window's frame shows the charge, and setChargeRate() sets it by time. Left running, it
  // would count up by itself.
  setPaused(nodeSeq(kWindow), true);
  setPaused(nodeSeq(kLight), false);
  playHudSound(kStartSoundA);
  playHudSound(kStartSoundB);
  // The three waits add up to 160 units of time before charging begins; the charge sound comes in
  // at 149.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(110.0f));
  playHudSound(kStartSoundC);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(39.0f));
  mChargeSound.setup(this, kChargeSound, kSoundGroup);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(11.0f));
  changeAction(&cHudWorkAxelBlastDemo::coActionCharge, hashName("coActionCharge"));
  QEL_CO_END();
}

bool cHudWorkAxelBlastDemo::coActionCharge(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mLevelShake = 1;
  buildGreenLayout();
  {
    cHudWorkAxelBlastTalk::SPtr talk = cHudWorkAxelBlastTalk::create(mObjController.mPosition);
    talk->QelWorkBase::attachToLayer(kSceneLayer, nullptr);
    mTalk = talk.get();
  }
  for (;;) {
    // Pressing both keys in the same pass counts as one press.
    if (isKeyInput(kPressKey) || isKeyInput(kPressKey2)) ++mPressCount;
    if (cHudWorkAxelBlastTalk* talk = mTalk.get()) talk->setCount(mPressCount);
    if (mPressCount >= kFullPresses) break;
    // The last press leaves the loop before this line, so the full level is set by the call after
    // the loop.
    setChargeRate(static_cast<float>(mPressCount) / kFullPresses);
    QEL_CO_YIELD();
  }
  setChargeRate(1.0f);
  playHudSound(kFullSound);
  changeAction(&cHudWorkAxelBlastDemo::coActionFullCharge, hashName("coActionFullCharge"));
  QEL_CO_END();
}

bool cHudWorkAxelBlastDemo::coActionFullCharge(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playHudTrack(nodeSeq(kAButton), hashName("A_Red_Out"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(14.0f));
  setHudSeqVisible(nodeSeq(kAButton), false);
  setHudSeqVisible(mSecondPanel.get(), true);
  mSecondPanel.play(hashName("fullcharge"));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(120.0f));
  if (cHudWorkAxelBlastTalk* talk = mTalk.get()) talk->startOut();
  // Raised before the shakes and sounds stop, and before the wait for mFireRequest.
  setDemoFlag(kDemoFlagCharged);
  mLevelShake = 0;
  mPulseShake = 0;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  mSoundOn = 0;
  while (!mFireRequest) QEL_CO_YIELD();
  changeAction(&cHudWorkAxelBlastDemo::coActionAxelBlast, hashName("coActionAxelBlast"));
  QEL_CO_END();
}

bool cHudWorkAxelBlastDemo::coActionAxelBlast(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<QelObjSeq> shot;);
  QEL_CO_BEGIN();
  // Moves the owner to the target now, well before coActionAxelBlastShoot() enables its hits.
  if (cWork* owner = mOwner.get()) owner->setControllerPosition(mTarget);
  if (cHudWorkAxelBlastTalk* talk = mTalk.get()) talk->setKill(true);
  mSoundOn = 0;
  mLevelShake = 0;
  mPulseShake = 0;
  {
    QelObjSeq* shot = createObjSeq(kCutInPackage, nullptr, false);
    // The local pointer does not outlast a yield, so the coroutine keeps a weak one in L.shot and
    // tests it again before resuming the shot.
    shot->setLayer(26);
    playHudTrack(shot, hashName("shot_axelblast"));
    shot->mParams.mLocalMatrix.setTranslation(QelVec3(-208.0f, 120.0f, 0.0f));
    shot->pause();
    L.shot = shot;
  }
  setHudSeqVisible(nodeSeq(kSlot1), false);
  setHudSeqVisible(mSecondPanel.get(), false);
  // The allies made by coCutIn() leave here; entries that were never filled or whose ally is
  // already gone are skipped.
  for (QelTWeakPointer<cWork>& ally : mAllies)
    if (cWork* a = ally.get()) a->setKill(true);
  setHudSeqVisible(nodeSeq(kAButton), false);
  setHudSeqVisible(nodeSeq(kSlot2), true);
  setPaused(nodeSeq(kSlot2), false);
  while (!mShootRequest) QEL_CO_YIELD();
  // Raises the panels and the shot together from layer 26 or their earlier layer to 27.
  setLayer27();
  if (QelObjSeq* shot = L.shot.get()) {
    shot->setLayer(27);
    shot->resume();
  }
  playHudSound(kShotCutInSound);
  // The four waits add up to 210 units of time before the shot itself.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(10.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(25.0f));
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(165.0f));
  changeAction(&cHudWorkAxelBlastDemo::coActionAxelBlastShoot, hashName("coActionAxelBlastShoot"));
  QEL_CO_END();
}

bool cHudWorkAxelBlastDemo::coActionAxelBlastShoot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN();
  mLevelShake = 1;
  mPulseShake = 1;
  mSoundOn = 1;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(30.0f));
  playHudSound(kShotSound);
  playHudTrack(nodeSeq(kSlot2), hashName("Orrin_Out"));
  // Hits are switched on only now, 30 units of time into this action, together with the shot's
  // sound. An owner that is not a cHitWork is left as it is.
  if (cHitWork* owner = cHitWork::castFrom(mOwner.get())) owner->mHitFlags |= cHitWork::kHitEnable;
  mShotSound.setup(this, kShotLoopSound, kSoundGroup);
  // The charge and pulse shakes end here because the loops below renew a stronger shake of 8 on
  // every pass.
  mLevelShake = 0;
  mPulseShake = 0;
  for (L.t = 0.0f; L.t < 30.0f; L.t += getDeltaTime()) {
    if (isHudSeqEnded(nodeSeq(kSlot2))) setHudSeqVisible(nodeSeq(kSlot2), false);
    shakeCamera(8.0f, 30.0f);
    QEL_CO_YIELD();
  }
  setDemoFlag(kDemoFlagShotRunning);
  // Has no exit of its own: it shakes until the work is killed, which coMain() does when the owner
  // is gone.
  for (;;) {
    shakeCamera(8.0f, 30.0f);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Started as a separate coroutine by setChargeRate(), so several cut-ins can overlap while
// charging goes on.
bool cHudWorkAxelBlastDemo::coCutIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(CutInArgs);
  {
    const CutIn& row = kCutIns[A.ally];
    playHudSound(kCutInSound);
    if (row.extraSound) playHudSound(row.extraSound);
    QelObjSeq* seq = createObjSeq(kCutInPackage, nullptr, false);
    seq->setLayer(kDrawLayer);
    playHudTrack(seq, hashName(row.track));
    seq->mParams.mLocalMatrix.setTranslation(QelVec3(row.x, 0.0f, 0.0f));
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(48.0f));
  if (cWork* ally = links().createAlly(A.ally, mTarget)) {
    // Remembered so that coActionAxelBlast() can remove the ally later. If createAlly() returns
    // null, the cut-in simply has no ally.
    mAllies[A.ally] = ally;
    ally->QelWorkBase::attachToLayer(kAllyLayer, nullptr);
  }
  QEL_CO_END();
}
