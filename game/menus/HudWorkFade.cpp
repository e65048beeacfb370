/*
 * Covers and uncovers the screen by working through a queue of commands. main takes them in order:
 * settings go through apply and are stored on the fade, while waits and the two fade coroutines
 * hold the queue until they finish. A fade-out leaves the settings in place, so the fade-in after
 * it uses the same pattern and duration, and the fade-in then resets them. mState and the cover
 * flag change together with these steps, so both can be polled from outside.
 */
#include "game/menus/HudWorkFade.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

namespace HudWorkFade {

namespace {

struct Wipe {
  const char* out;
  const char* in;
  float length;
};
// By pattern; plain black has no wipe.
constexpr Wipe kWipes[] = {
    {"Center_Out", "Center_In", cFade::kWipeLength},
    {nullptr, nullptr, 0.0f},
    {"Side_Out", "Side_In", cFade::kWipeLength},
    {"Top_Out", "Top_In", cFade::kWipeLength},
};

// A pattern past the table plays no wipe and lasts only its set duration.
const Wipe& wipeOf(int32_t pattern) {
  // Static because wipeOf returns a reference, which must outlive the call.
  static constexpr Wipe kNone{nullptr, nullptr, 0.0f};
  return pattern >= 0 && pattern < 4 ? kWipes[pattern] : kNone;
}

// Gives null when the pattern has no track, so callers test the player before using it.
QelObjSeq::QelPlayer* playWipe(QelObjSeq& seq, const char* track, const char* trackName) {
  return track ? seq.playTrack(hashName(track), trackName, true, 0.0f) : nullptr;
}

}  // namespace

cFade::SPtr cFade::create() {
  SPtr fade(new cFade);
  fade->setControllerPosition(QelVec3());
  return fade;
}

// Leaves the screen covered by the wipe, not by the black rectangle, which stays hidden until a
// black fade shows it.
cFade::cFade() : cWork(0, 0, 0, 0), mTrackName("main") {
  mWipe = createObjSeq("Fade.osb", nullptr, false);
  mBlack = createObjSeq("black.osb", nullptr, false);
  mWipe->setLayer(kDrawLayer);
  mBlack->setLayer(kDrawLayer);
  mBlack->playTrack(hashName("BlackBg"), mTrackName.c_str(), true, 0.0f);
  mBlack->mParams.mLocalMatrix.setScaling(QelVec3(160.25f, 90.25f, 1.0f));
  mBlack->mParams.mVisible = 0;
  setCoverFlag(true);
  mWipe->mParams.mVisible = 1;
  // Jumps the closing wipe to its last frame, so the screen is covered at once instead of closing
  // over 36 frames.
  if (QelObjSeq::QelPlayer* player = playWipe(*mWipe, kWipes[kCenter].out, mTrackName.c_str()))
    player->setTime(kWipeLength);
  mState = kCovered;
}

// A fade dropped while covered or changing (its scene ended mid-fade) takes
// its flag back, or the game would believe the screen covered for good.
cFade::~cFade() {
  if (mHoldsFlag) setCoverFlag(false);
}

void cFade::setCoverFlag(bool on) {
  mHoldsFlag = on;
  cGameManager* game = getGameManager();
  if (!game) return;
  if (on) game->mMultilayerFlag.setFlag(kFlagName);
  else game->mMultilayerFlag.clearFlag(kFlagName);
}

// Only queues; nothing changes until main takes the command. The argument's C++ type decides the
// stored bits, so a duration must be passed as a float: the integer 30 read back as a float is
// about 4.2e-44, not 30.
void cFade::pushCommand(int32_t kind, FadeArg a, FadeArg b, FadeArg c, FadeArg d) {
  mCommands.push_back(FadeCommand{kind, a, b, c, d});
}

void cFade::setPattern(cFade* fade, int32_t pattern) {
  if (fade) fade->pushCommand(kPattern, pattern);
}

void cFade::requestFadeIn(cFade* fade) {
  if (fade) fade->pushCommand(kFadeIn);
}

void cFade::apply(const FadeCommand& command) {
  switch (command.kind) {
    case kLayer:
      mWipe->setLayer(command.a.asInt());
      mBlack->setLayer(command.a.asInt());
      break;
    // Set on both sequences, so the colour holds whichever pattern the next fade uses.
    case kColor:
      for (QelObjSeq* seq : {mWipe.get(), mBlack.get()}) {
        float* add = seq->mParams.mLocalAddColor;
        add[0] = command.b.asFloat();
        add[1] = command.c.asFloat();
        add[2] = command.d.asFloat();
        add[3] = command.a.asFloat();
      }
      break;
    case kDuration:
      mDuration = command.a.asFloat();
      break;
    case kPattern:
      mPattern = command.a.asInt();
      break;
    default:
      break;
  }
}

bool cFade::main(QEL_CO_PARAMS) {
  // The command lives in the coroutine's locals because a wait or fade started from it spans many
  // frames.
  QEL_CO_LOCALS(FadeCommand command;);
  QEL_CO_BEGIN();
  // There is no yield between settings, so a layer, colour, duration and pattern queued ahead of a
  // fade all take effect in the frame the fade starts.
  for (;;) {
    while (mCommands.empty()) QEL_CO_YIELD();
    L.command = mCommands.front();
    mCommands.pop_front();
    if (L.command.kind == kWait) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.command.a.asFloat()));
    else if (L.command.kind == kFadeOut) QEL_CO_CALL(coActionFadeOut);
    else if (L.command.kind == kFadeIn) QEL_CO_CALL(coActionFadeIn);
    else apply(L.command);
  }
  QEL_CO_END();
}

// Puts the wipe's centre on the player relative to the camera: a player at x 500 with the camera
// at x 460 gives 40. The other patterns, or a missing player, use the origin. It is read once as a
// fade starts, so the wipe does not follow the player afterwards.
void cFade::updateCenter() {
  QelVec3 centre;
  if (mPattern == kCenter || mPattern == kTop) {
    cGameManager* game = getGameManager();
    if (cWork* player = game ? game->getPlayer() : nullptr) {
      QelVec3 camera;
      player->getCenterPos(centre);
      getCameraPos(camera);
      centre = QelVec3(centre.x - camera.x, centre.y - camera.y, centre.z - camera.z);
    }
  }
  setControllerPosition(centre);
}

// Fits the track to the duration by its time scale: a 36 frame wipe runs at 2.0 for a duration of
// 18 and at 0.5 for 72. It has to agree with wipeFrames, which gives the wait that follows, or the
// wait would end before or after the picture.
void cFade::applyDuration(float length, QelObjSeq::QelPlayer* player) {
  if (mDuration == 0.0f) {
    if (player) player->setTime(player->mLength);
  } else if (mDuration > 0.0f) {
    mWipe->mParams.mLocalTimeScale = length / mDuration;
  } else {
    mWipe->mParams.mLocalTimeScale = 1.0f;
  }
}

bool cFade::coActionFadeOut(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player; float counter = 0.0f;);
  QEL_CO_BEGIN();
  mState = kFadingOut;
  // Raised before the first yield, so the flag is already set while the screen is still closing.
  setCoverFlag(true);
  updateCenter();
  if (mPattern != kBlack) {
    mWipe->mParams.mVisible = 1;
    L.player = playWipe(*mWipe, wipeOf(mPattern).out, mTrackName.c_str());
    applyDuration(wipeOf(mPattern).length, L.player.get());
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(wipeFrames(wipeOf(mPattern).length)));
    // Frame steps need not add up exactly to the length, so the track is put on its end.
    if (L.player) L.player->setTime(wipeOf(mPattern).length);
    mState = kCovered;
    QEL_CO_RETURN();
  }
  mBlack->mParams.mVisible = 1;
  // A duration of 0 or below skips the loop and turns the screen black at once. With 30 frames and
  // steps of 1 the opacity goes 0.033, 0.067 and so on up to 1.
  for (L.counter = mDuration; L.counter > 0.0f;) {
    L.counter -= getDeltaTime();
    setBlackOpacity(1.0f - L.counter / mDuration);
    QEL_CO_YIELD();
  }
  // The last step can carry the counter below 0 and the opacity above 1; this settles it at
  // exactly 1.
  setBlackOpacity(1.0f);
  mState = kCovered;
  QEL_CO_END();
}

bool cFade::coActionFadeIn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTSharedPointer<QelObjSeq::QelPlayer> player; float counter = 0.0f;);
  QEL_CO_BEGIN();
  mState = kFadingIn;
  updateCenter();
  if (mPattern == kBlack) {
    // The cover may still be the wipe, as it is on a new fade; it has to go or it would hide the
    // black rectangle fading away.
    mWipe->mParams.mVisible = 0;
    mBlack->mParams.mVisible = 1;
    for (L.counter = mDuration; L.counter > 0.0f;) {
      L.counter -= getDeltaTime();
      setBlackOpacity(L.counter / mDuration);
      QEL_CO_YIELD();
    }
  } else {
    mWipe->mParams.mVisible = 1;
    mBlack->mParams.mVisible = 0;
    L.player = playWipe(*mWipe, wipeOf(mPattern).in, mTrackName.c_str());
    applyDuration(wipeOf(mPattern).length, L.player.get());
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(wipeFrames(wipeOf(mPattern).length)));
    if (L.player) L.player->setTime(wipeOf(mPattern).length);
  }
  // Every fade-in leaves the fade as it was made, so the next request sets
  // what it needs first.
  mState = kClear;
  // Cleared only after the opening has finished, so the screen counts as covered throughout the
  // fade-in.
  setCoverFlag(false);
  for (QelObjSeq* seq : {mWipe.get(), mBlack.get()}) {
    seq->mParams.mVisible = 0;
    seq->setLayer(kDrawLayer);
    for (float& c : seq->mParams.mLocalAddColor) c = 0.0f;
  }
  mWipe->mParams.mLocalTimeScale = 1.0f;
  setBlackOpacity(0.0f);
  mDuration = -1.0f;
  mPattern = kCenter;
  QEL_CO_END();
}

}  // namespace HudWorkFade
