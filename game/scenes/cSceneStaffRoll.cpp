/*
 * Runs the credits as a chain of coroutines: load, init, fade in, main part, fade out, then
 * popping the scene. Init counts the table's lines and spreads the total scroll time over the
 * areas, so that the text and backdrop coroutines, which run side by side, end at about the same
 * time. They meet through mTextDone and mAreasDone: the text's flag cuts the remaining area waits
 * short, and the thank-you part starts only when both are set. The nested works animate themselves
 * from a position or speed pointer the scene gives them.
 */
#include "game/scenes/cSceneStaffRoll.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cSceneManager.h"
#include "game/hud/cHudSeqTools.h"

QEL_DEFINE_SCENE_DTI(cSceneStaffRoll, cSceneSub)
QEL_DEFINE_DTI(cSceneStaffRoll::cHudStaffText, cHudTextBase)
QEL_DEFINE_DTI(cSceneStaffRoll::cHudStaffrollObj, cHudWork)
QEL_DEFINE_DTI(cSceneStaffRoll::cHudStaffrollMAPlayer, cSceneStaffRoll::cHudStaffrollObj)
QEL_DEFINE_DTI(cSceneStaffRoll::cHudStaffrollMAVantor, cSceneStaffRoll::cHudStaffrollMAPlayer)

const cSceneStaffRoll::AreaBackdrop cSceneStaffRoll::kAreas[kAreaCount] = {
    {"Scr_AreaA_Set", "StaffRoll_SCR01.osp"}, {"Scr_AreaB_Set", "StaffRoll_SCR02.osp"},
    {"Scr_AreaC_Set", "StaffRoll_SCR03.osp"}, {"Scr_AreaD_Set", "StaffRoll_SCR04.osp"},
    {"Scr_AreaE_Set", "StaffRoll_SCR05.osp"}, {"Scr_AreaF_Set", "StaffRoll_SCR06.osp"},
    {"Scr_AreaG_Set", "StaffRoll_SCR07.osp"}, {"Scr_AreaOmega_Set", "StaffRoll_SCR08.osp"},
};

// Entries 0 and 5 are the vehicle before and after the swap; kAreaCharacters picks the guests from
// entries 1 to 4.
const cSceneStaffRoll::Character cSceneStaffRoll::kCharacters[kCharacterCount] = {
    {"Pl_G-Vantor_01.osb", "Move"}, {"Demo_Tolvek.osb", "Rolling"}, {"Demo_Sorrim.osb", "Hover"},
    {"Demo_Pellit.osb", "Rolling"}, {"Demo_Oyla.osb", "Move"},      {"Pl_G-Vantor_03.osb", "Move"},
};

namespace {
// Areas 1, 3, 4 and 5 show a character; 7 changes the tank instead.
constexpr int32_t kAreaCharacters[cSceneStaffRoll::kAreaCount] = {-1, 1, -1, 2, 4, 3, -1, -1};
// Indexes count from 0: area 3 places its guest at mSorrimPos instead of mGuestPos.
constexpr int32_t kSorrimArea = 3, kSwapArea = 7;
// A line needs this many pixels of scroll to cross the screen.
constexpr float kCrossPixels = 180.0f;
constexpr float kLineGap = 18.0f;
// Bounds the line count in coSceneInit if the table never returns an empty text.
constexpr uint32_t kMaxLines = 10000;

// Gives the translation of the node's matrix, concatenated up to the sequence's own params. A
// missing sequence or node yields a default vector, not an error.
QelVec3 nodePosition(QelObjSeq* seq, const char* node) {
  QelObjSeq::QelNode* n = seq ? seq->findNode(hashName(node), true) : nullptr;
  if (!n) return QelVec3();
  QelMatrix m;
  n->mParams.concatMatrixUpTo(&seq->mParams, m);
  return QelVec3(m[12], m[13], m[14]);
}

// A null player counts as finished, so the loops that wait for a palette animation cannot hang
// when none was started.
bool paletteDone(const QelPaletteAnimePlayer* player) { return !player || player->ended(); }
}  // namespace

// ---- Nested works ----

bool cSceneStaffRoll::cHudStaffText::coMain(QEL_CO_PARAMS) {
  // The height lives in L because it has to survive each yield. From -120 to 60 at speed 0.5 a
  // line needs 180 / 0.5 = 360 frames.
  QEL_CO_LOCALS(float y = kStartY;);
  QEL_CO_BEGIN();
  setControllerPosition(QelVec3(0.0f, L.y, 0.0f));
  while (L.y < kEndY) {
    L.y += getDeltaTime() * *mSpeed;
    setControllerPosition(QelVec3(0.0f, L.y, 0.0f));
    QEL_CO_YIELD();
  }
  // coAnimText watches for this on the last line to know that the text is over.
  setKill(true);
  QEL_CO_END();
}

cSceneStaffRoll::cHudStaffrollObj::cHudStaffrollObj(const char* file, uint32_t track, int32_t layer) {
  mSeq = createObjSeq(file && *file ? file : nullptr, nullptr, false);
  mSeq->clonePalette();
  mSeq->playTrack(track, "main", true);
  mSeq->setLayer(layer);
  // mMirror still has its initial value here, because derived constructors run later; changing it
  // there does not undo this scaling.
  if (mMirror) mSeq->mParams.mLocalMatrix.setScaling(QelVec3(-1.0f, 1.0f, 1.0f));
}

cSceneStaffRoll::cHudStaffrollObj::~cHudStaffrollObj() = default;
cSceneStaffRoll::cHudStaffrollMAPlayer::~cHudStaffrollMAPlayer() = default;

void cSceneStaffRoll::cHudStaffrollObj::setVisible(bool on) { QelObjParams::mVisible = on ? 1 : 0; }

bool cSceneStaffRoll::cHudStaffrollObj::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // mPos is read once, so it must be set before the work first runs; later changes to it do not
  // move the picture.
  setControllerPosition(mPos);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cSceneStaffRoll::cHudStaffrollObj::startDash() {
  // The pointer names the base method, but the call through it is virtual, so a tank runs its own
  // coActionDash.
  changeAction(&cHudStaffrollObj::coActionDash, hashName("coActionDash"));
}

// The plain picture has no dash: its action ends at once without moving it.
bool cSceneStaffRoll::cHudStaffrollObj::coActionDash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_END();
}

bool cSceneStaffRoll::cHudStaffrollObj::coDashMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.tween(0, 1, false, kDashDistance, kDashFrames);
  // The loop lasts as long as tween channel 0 exists, so the action ends together with the tween.
  while (hasTweenChannel(0)) {
    // The controller computes the frame's movement; the work takes it.
    mObjController.update();
    mObjController.mPosition = mObjController.mPosition + mObjController.mMoveDelta;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cSceneStaffRoll::cHudStaffrollMAPlayer::addWheels(const char* file) {
  const float side = mMirror ? -1.0f : 1.0f;
  for (int i = 0; i < 2; ++i) {
    mWheels[i] = createObjSeq(file, nullptr, false);
    mWheels[i]->playTrack(hashName("Rolling"), "main", true);
    // Paused because coMain sets the wheels' time by hand from its phase.
    mWheels[i]->pause();
    mWheels[i]->setLayer(mSeq->layer() + 1);
    // With mMirror set, side is -1, which puts wheel 0 at x -8 and wheel 1 at x 8.
    mWheels[i]->mParams.mLocalMatrix.setTranslation(QelVec3(side * (i == 0 ? 8.0f : -8.0f), 4.0f, 0.0f));
  }
}

bool cSceneStaffRoll::cHudStaffrollMAPlayer::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float phase = 0.0f; float bounce = 0.0f;);
  QEL_CO_BEGIN();
  setControllerPosition(mPos);
  for (;;) {
    {
      QelObjSeq::QelPlayer* wheel = mWheels[0] ? mWheels[0]->player() : nullptr;
      const float length = wheel ? wheel->mLength : 0.0f;
      if (length > 0.0f) {
        mWheels[0]->player()->setTime(std::fmod(L.phase, length));
        // The second wheel runs one time unit ahead of the first, so the two do not turn in step.
        if (mWheels[1] && mWheels[1]->player()) mWheels[1]->player()->setTime(std::fmod(L.phase + 1.0f, length));
        L.phase += getDeltaTime() * mWheelSpeed;
        // The speed is negative, so the phase counts down and is wrapped to stay in range for
        // fmod. With a length of 4, phase 0 and a step of -0.25 it becomes 3.75.
        if (L.phase < 0.0f) L.phase += length;
      }
      // The body sits at y -2 during the first of every 8 frames and at -1 for the rest, which
      // makes the bounce.
      mSeq->mParams.mLocalMatrix.setTranslation(
          QelVec3(0.0f, std::fmod(L.bounce, 8.0f) < 1.0f ? -2.0f : -1.0f, 0.0f));
      L.bounce += getDeltaTime();
      if (L.bounce >= 8.0f) L.bounce -= 8.0f;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSceneStaffRoll::cHudStaffrollMAPlayer::coActionDash(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // coMain reads the speed every frame, so the wheels go from -0.25 to -0.5 as the dash begins.
  // The value is not restored afterwards.
  mWheelSpeed *= 2.0f;
  QEL_CO_CALL(coDashMove);
  QEL_CO_END();
}

cSceneStaffRoll::cHudStaffrollMAVantor::cHudStaffrollMAVantor(const char* file, uint32_t track, int32_t layer)
    : cHudStaffrollMAPlayer(file, track, layer) {
  // Needs mSeq from the base constructor, as the wheels take their layer from it. Only wheel 0
  // then carries the mudguard, which is mirrored separately.
  addWheels("Pl_G-Vantor_02.osb");
  if (QelObjSeq* guard = mWheels[0] ? mWheels[0]->attachToNode(hashName("Root"), hashName("Pl_G-Vantor_02.osb"),
                                                             hashName("Mudguard"), "main", 1.0f)
                                    : nullptr)
    if (mMirror) guard->mParams.mLocalMatrix.setScaling(QelVec3(-1.0f, 1.0f, 1.0f));
}

// ---- The scene ----

cSceneStaffRoll::cSceneStaffRoll(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
    : cSceneSub(owner, window, params, previous) {}

cSceneStaffRoll::~cSceneStaffRoll() {
  mGuest.reset();
  mVehicle.reset();
  mStaffText.reset();
  mBlackSeq.reset();
  mAreaSeq.reset();
}

uint32_t cSceneStaffRoll::getThanksTrack() { return hashName("Demo35"); }
uint32_t cSceneStaffRoll::getThanksPalette() { return hashName("Demo35.osp"); }

// Both arguments are ignored here, and the work is returned without a position and not yet
// attached.
cSceneStaffRoll::cHudStaffrollObj* cSceneStaffRoll::newVehicleWork(int32_t, int32_t) {
  return new cHudStaffrollMAVantor(kCharacters[0].file, hashName(kCharacters[0].track), mLayerVehicle);
}

cSceneStaffRoll::cHudStaffrollObj* cSceneStaffRoll::createGuest(int32_t index, int32_t layer) {
  if (index < 0 || index >= kCharacterCount) return nullptr;
  return new cHudStaffrollObj(kCharacters[index].file, hashName(kCharacters[index].track), layer);
}

int32_t cSceneStaffRoll::areaCharacter(int32_t area) {
  return area >= 0 && area < kAreaCount ? kAreaCharacters[area] : -1;
}

void cSceneStaffRoll::createVehicle() {
  mVehicle = new cHudStaffrollMAVantor(kCharacters[0].file, hashName(kCharacters[0].track), mLayerVehicle);
  // Set before attaching, so that coMain finds the position when it first runs.
  mVehicle->mPos = mVehiclePos;
  mVehicle->attachToLayer(this, kHudLayer);
}

void cSceneStaffRoll::swapVehicle() {
  // The old work is ended explicitly, since replacing mVehicle only gives up the scene's reference
  // to it.
  if (mVehicle) mVehicle->setKill(true);
  mVehicle = new cHudStaffrollMAVantor(kCharacters[5].file, hashName(kCharacters[5].track), mLayerVehicle);
  mVehicle->mPos = mVehiclePos;
  mVehicle->attachToLayer(this, kHudLayer);
}

QelObjSeq* cSceneStaffRoll::createPackageSeq(const char* file, uint32_t track, int32_t layer) {
  QelObjSeq* seq = createObjSeq(file);
  seq->clonePalette();
  seq->playTrack(track, mTrack.c_str(), true);
  seq->setLayer(layer);
  return seq;
}

bool cSceneStaffRoll::sceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coSceneLoad);
  QEL_CO_CALL(coSceneInit);
  QEL_CO_CALL(coFadeIn);
  QEL_CO_CALL(coSceneMain);
  QEL_CO_CALL(coFadeOut);
  // The scene is removed only after the fade out has finished; without an owner both the fades and
  // this step are skipped.
  if (mOwner) mOwner->popScenes(1);
  QEL_CO_END();
}

bool cSceneStaffRoll::coFadeIn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mOwner) mOwner->startFadeIn(1.0f);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneStaffRoll::coFadeOut(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mOwner) mOwner->startFadeOut(1.0f);
  while (mOwner && mOwner->isFading()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSceneStaffRoll::coSceneLoad(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // A derived scene that changes getThanksFileName must let getThanksLoadName cover the same file,
  // because coAnimThanks opens the former.
  QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs({kPackage, getThanksLoadName(), kThanksPicture,
                                                  "Demo_Oyla.osb|Demo_Tolvek.osb|Demo_Sorrim.osb|Demo_Pellit.osb",
                                                  getVehicleFiles(), "Popup.osb|Cursor.osb|black.osb"}));
  QEL_CO_CALL_ARGS(loadTB2List, new NameListArgs({getStaffTable()}));
  QEL_CO_END();
}

bool cSceneStaffRoll::coSceneInit(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mBlackSeq = createPackageSeq(kPackage, hashName("BG_Black"), mLayerBlack);
  mAreaIndex = 0;
  mAreaCount = kAreaCount;
  mAreaSeq = createPackageSeq(kPackage, hashName(kAreas[0].track), mLayerArea);
  setHudSeqVisible(mAreaSeq.get(), false);
  mStaffText = createTextSprite(getStaffTable());
  // This sprite stays hidden and serves only to read the table; the visible lines are separate
  // works made by coAnimText.
  mStaffText->QelObjParams::mVisible = 0;
  mLineCount = 0;
  // The first empty text ends the count, so a blank row in the middle of the table would cut off
  // everything after it.
  while (static_cast<uint32_t>(mLineCount) < kMaxLines &&
         mStaffText->getTextByLabel(kStaffLabel, mLineCount).c_str()[0] != '\0')
    ++mLineCount;
  mLineIndex = 0;
  {
    // A temporary sequence, used only to read where the package places the tank and guests. Each
    // track has to be playing before its nodes are looked up.
    QelObjSeq::SPtr probe(createObjSeq(kPackage));
    probe->playTrack(hashName("MA_PL"), mTrack.c_str(), true);
    mVehiclePos = nodePosition(probe.get(), "MA_PL");
    probe->playTrack(hashName("MA_Other"), mTrack.c_str(), true);
    mGuestPos = nodePosition(probe.get(), "MA_Other");
    mSorrimPos = nodePosition(probe.get(), "MA_Sorrim");
    probe->detach();
  }
  // Comes after the probe because it copies mVehiclePos.
  createVehicle();
  mFramesPerLine = kLineGap / mScrollSpeed;
  // With 100 lines at speed 0.5 this is (100 * 36 + 360) / 8 = 495 frames per area. Palette fades
  // are not included, so the areas tend to run behind the text.
  mFramesPerArea =
      (static_cast<float>(mLineCount) * mFramesPerLine + kCrossPixels / mScrollSpeed) / (mAreaCount - mAreaIndex);
  QEL_CO_END();
}

bool cSceneStaffRoll::coSceneMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHudSeqVisible(mAreaSeq.get(), true);
  playBGM(0.0f, static_cast<int32_t>(kBGM), static_cast<int32_t>(kBGMSub));
  // Cleared before both coroutines start, as the wait below depends on them.
  mTextDone = mAreasDone = false;
  startCoroutine(&cSceneStaffRoll::coAnimText, nullptr, kTextPriority);
  startCoroutine(&cSceneStaffRoll::coAnimBg, nullptr, kBgPriority);
  while (!mTextDone || !mAreasDone) QEL_CO_YIELD();
  stopCoroutines(kTextPriority);
  stopCoroutines(kBgPriority);
  setHudSeqVisible(mAreaSeq.get(), false);
  if (mVehicle) mVehicle->setVisible(false);
  QEL_CO_CALL_ARGS(coTimeWait, new WaitArgs(60.0f));
  QEL_CO_CALL(coAnimThanks);
  QEL_CO_CALL_ARGS(coTimeWait, new WaitArgs(60.0f));
  QEL_CO_END();
}

bool cSceneStaffRoll::coAnimText(QEL_CO_PARAMS) {
  // The weak pointer lets this coroutine follow the newest line without keeping it alive.
  QEL_CO_LOCALS(QelTWeakPointer<cHudStaffText> newest; float timer = 0.0f;);
  QEL_CO_BEGIN();
  while (mLineIndex < mLineCount) {
    {
      QelString text = mStaffText->getTextByLabel(kStaffLabel, mLineIndex);
      QelTSharedPointer<cHudStaffText> line(new cHudStaffText);
      line->createTextSprite(nullptr, mLayerText, 1, 1);
      line->setLiteralText(text.c_str());
      // Passed by address, so lines already on screen follow a change of mScrollSpeed; a line must
      // therefore not outlive the scene.
      line->mSpeed = &mScrollSpeed;
      line->attachToLayer(this, kHudLayer);
      L.newest = line.get();
    }
    L.timer = mFramesPerLine;
    while (L.timer > 0.0f) {
      L.timer -= getTimeStep();
      QEL_CO_YIELD();
    }
    ++mLineIndex;
  }
  while (L.newest.get() && !L.newest.get()->isKill()) QEL_CO_YIELD();
  // Reached once the last line has ended or is gone. With no lines at all, newest is empty and the
  // flag is set at once.
  mTextDone = true;
  QEL_CO_END();
}

bool cSceneStaffRoll::coAnimBg(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelPaletteAnimePlayer::SPtr fade; float timer = 0.0f;);
  QEL_CO_BEGIN();
  while (mAreaIndex < mAreaCount) {
    mAreaSeq->playTrack(hashName(kAreas[mAreaIndex].track), mTrack.c_str(), true);
    mAreaSeq->setLayer(mLayerArea);
    setHudSeqVisible(mAreaSeq.get(), true);
    L.fade = mAreaSeq->playPaletteAnime(hashName(kAreas[mAreaIndex].palette), hashName("In"));
    while (!paletteDone(L.fade.get())) QEL_CO_YIELD();
    if (mAreaIndex == kSwapArea) {
      // The tank was hidden at the end of the previous area, so the exchange is not seen.
      swapVehicle();
    } else if (const int32_t who = areaCharacter(mAreaIndex); who >= 0) {
      mGuest = createGuest(who, mLayerGuest);
      // The guest is used without a null check, so kAreaCharacters may hold only -1 or a valid
      // character index.
      mGuest->mPos = mAreaIndex == kSorrimArea ? mSorrimPos : mGuestPos;
      mGuest->attachToLayer(this, kHudLayer);
      mGuest->setVisible(true);
    }
    if (mVehicle) mVehicle->setVisible(true);
    L.timer = 0.0f;
    // Once the text is over the remaining areas skip this wait and only play their fades.
    while (L.timer < mFramesPerArea && !mTextDone) {
      L.timer += getTimeStep();
      QEL_CO_YIELD();
    }
    if (mAreaIndex == mAreaCount - 1) {
      if (mVehicle) mVehicle->startDash();
      onLastArea();
      // These 90 frames outlast the 60-frame dash, so the tank has finished it before the backdrop
      // fades out.
      QEL_CO_CALL_ARGS(coTimeWait, new WaitArgs(kLastAreaExtraFrames));
    }
    L.fade = mAreaSeq->playPaletteAnime(hashName(kAreas[mAreaIndex].palette), hashName("Out"));
    while (!paletteDone(L.fade.get())) QEL_CO_YIELD();
    if (mGuest) {
      mGuest->setVisible(false);
      mGuest->setKill(true);
      // Releasing the guest leaves mGuest empty for areas that have none.
      mGuest.reset();
    }
    if (mVehicle) mVehicle->setVisible(false);
    ++mAreaIndex;
    QEL_CO_YIELD();
  }
  mAreasDone = true;
  QEL_CO_END();
}

bool cSceneStaffRoll::coAnimThanks(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelObjSeq::SPtr backdrop; QelObjSeq::SPtr picture; QelPaletteAnimePlayer::SPtr fade;);
  QEL_CO_BEGIN();
  L.backdrop = createObjSeq(getThanksFileName());
  L.backdrop->playTrack(getThanksTrack(), mTrack.c_str(), true);
  L.backdrop->setLayer(mLayerBlack);
  L.picture = createObjSeq(kThanksPicture);
  L.picture->playTrack(hashName("In"), mTrack.c_str(), true);
  L.picture->setLayer(mLayerText);
  // The picture stays hidden until the backdrop has faded in and 30 more frames have passed.
  setHudSeqVisible(L.picture.get(), false);
  L.fade = L.backdrop->playPaletteAnime(getThanksPalette(), hashName("In"));
  while (!paletteDone(L.fade.get())) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(coTimeWait, new WaitArgs(30.0f));
  setHudSeqVisible(L.picture.get(), true);
  // Started again because the first "In" began while the picture was hidden; the wait below then
  // covers the visible run.
  L.picture->playTrack(hashName("In"), mTrack.c_str(), true);
  while (!isHudSeqEnded(L.picture.get())) QEL_CO_YIELD();
  // A press while "In" plays is not seen: the key is read only from here.
  while (!isKeyTrigger(kKeyDecide)) QEL_CO_YIELD();
  L.picture->playTrack(hashName("Out"), mTrack.c_str(), true);
  while (!isHudSeqEnded(L.picture.get())) QEL_CO_YIELD();
  stopBGM(30.0f);
  L.fade = L.backdrop->playPaletteAnime(getThanksPalette(), hashName("Out"));
  while (!paletteDone(L.fade.get())) QEL_CO_YIELD();
  L.backdrop->detach();
  L.picture->detach();
  QEL_CO_END();
}

bool cSceneStaffRoll::coTimeWait(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f;);
  QEL_CO_BEGIN_ARGS(WaitArgs);
  // A wait of zero or less returns without yielding.
  L.left = A.frames;
  while (L.left > 0.0f) {
    L.left -= getTimeStep();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
