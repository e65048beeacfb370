/*
 * Implements the sprite handle and the frame loop that the cockpits inherit. The constructor seeds
 * the shown values from the game manager; coMain builds the layout once, then each frame updates
 * the gauges, the menu and the slide through the virtual operations. checkWeaponMenuKey turns the
 * weapon key into either a menu or a quick weapon change, and its result tells coMain to start or
 * lift the pause.
 */
#include "game/hud/cHudPL.h"

#include <algorithm>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cHudPL, cHudWork)

bool gHudPLVisible = true;

const uint32_t kHudPLDigitTracks[10] = {hashName("00"), hashName("01"), hashName("02"), hashName("03"),
                                        hashName("04"), hashName("05"), hashName("06"), hashName("07"),
                                        hashName("08"), hashName("09")};

// ---- Sprites ----

cHudPLSprite::cHudPLSprite() = default;
cHudPLSprite::~cHudPLSprite() = default;
cHudPLSprite::cHudPLSprite(const cHudPLSprite& other) = default;
cHudPLSprite& cHudPLSprite::operator=(const cHudPLSprite& other) = default;

void cHudPLSprite::reset(QelObjSeq* seq) { mSeq = seq; }

QelObjSeq* cHudPLSprite::get() const { return mSeq.get(); }

void cHudPLSprite::show(bool on) {
  if (QelObjSeq* seq = get()) seq->mParams.mVisible = on ? 1 : 0;
}

bool cHudPLSprite::isShown() const {
  QelObjSeq* seq = get();
  return seq != nullptr && seq->mParams.mVisible != 0;
}

void cHudPLSprite::play(uint32_t track) {
  if (QelObjSeq* seq = get()) seq->playTrack(track, "", true, 0.0f);
}

// Meant for calls made every frame: play would restart the animation each time and hold it at its
// first key.
void cHudPLSprite::keep(uint32_t track) {
  QelObjSeq* seq = get();
  if (seq != nullptr && seq->trackHash() != track) seq->playTrack(track, "", true, 0.0f);
}

uint32_t cHudPLSprite::track() const {
  QelObjSeq* seq = get();
  return seq != nullptr ? seq->trackHash() : 0;
}

bool cHudPLSprite::hasEnded() const {
  QelObjSeq* seq = get();
  QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
  return QelObjSeq::QelPlayer::isEnded(player);
}

// ---- The cockpit ----

cHudPL::cHudPL(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWork(a, b, c, d) {
  // Value and trail start equal, so a new cockpit shows the present state without playing a loss
  // or a rise.
  setControllerPosition(QelVec3(kHomeX, kHomeY, 0.0f));
  mForm = static_cast<uint8_t>(b);
  if (cGameManager* gm = game()) {
    mLifeShown = mLifeTrail = static_cast<int8_t>(gm->vehicleHp());
    mEnergyShown = mEnergyTrailValue = gm->energyGauge();
    // The gun cells stop at level 7 however high the record byte.
    mLevelShown = mLevelTrail = static_cast<int8_t>(std::min<int32_t>(gm->pilotGunLevel(), 7));
    if (gm->getPlayer() != nullptr) mCounterShown = mCounterTrailValue = static_cast<int8_t>(gm->counterGauge());
  }
}

cHudPL::~cHudPL() = default;

cGameManager* cHudPL::game() const { return getGameManager(); }

int32_t cHudPL::currentForm() const {
  cGameManager* gm = game();
  return gm != nullptr ? gm->playerKind() % 3 : -1;
}

// The menu closes first so that its close hook still runs while the cockpit is attached; the pause
// is then lifted even when no menu was open.
void cHudPL::onDetach() {
  closeMenuAsLocked();
  mPause.state()->mActive = false;
  cHudWork::onDetach();
}

bool cHudPL::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float slide = 0.0f;);
  QEL_CO_BEGIN();
  buildLayout();
  L.slide = 0.0f;
  for (;;) {
    {
      cGameManager* gm = game();
      // Refreshed before updateGauges, because the gauge operations reach the player through
      // currentPlayer().
      mCurrentPlayer = gm != nullptr ? gm->getPlayer() : nullptr;
      updateGauges();
      cScene* scene = ::getCurrentScene();
      // True on opening and on closing alike, so the frame animation rewinds and the cue sounds
      // both times, while mMenuOpen decides which way the pause goes.
      if (scene != nullptr && checkWeaponMenuKey(scene)) {
        if (QelObjSeq* frame = mFrameSeq.get())
          if (QelObjSeq::QelPlayer* player = frame->player()) player->setTime(0.0f);
        if (mMenuOpen)
          mPause.start();
        else
          mPause.state()->mActive = false;
        playCue(kMenuOpenCue);
        if (mMenuOpen) refreshWeaponLists();
      }
      layoutWeaponMenu(mMenuOpen);
      updateMenuMarkers();
      updateMenuCursor();
      if (mOpenDelay > 0.0f) mOpenDelay -= getDeltaTime();
      // The rectangle covers the gauges, relative to the camera.
      const bool over = !mMenuOpen && isRectOverWorkSprites(-128.0f, 112.0f, 144.0f, 24.0f);
      mObjController.mColor[3] = over ? 0.5f : 1.0f;
      // The full travel takes 96 / 4 = 24 frames. Clearing gHudPLVisible reverses a slide in at
      // once, but a slide out runs to its end before the flag is looked at again.
      switch (mSlideState) {
        case kHidden:
          L.slide = kSlideHidden;
          if (gHudPLVisible) mSlideState = kSlidingIn;
          break;
        case kSlidingIn:
          L.slide -= kSlideStep;
          if (L.slide <= 0.0f) mSlideState = kShown;
          if (!gHudPLVisible) mSlideState = kSlidingOut;
          break;
        case kShown:
          L.slide = 0.0f;
          if (!gHudPLVisible) mSlideState = kSlidingOut;
          break;
        case kSlidingOut:
          L.slide += kSlideStep;
          if (L.slide >= kSlideHidden) mSlideState = kHidden;
          break;
        default:
          break;
      }
      mObjController.mPosition.y = kHomeY + L.slide;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Clearing mKeyHeld keeps the later release of the key from counting as a short press and changing
// the weapon. The hook runs before mMenuOpen is cleared, so it still sees an open menu.
bool cHudPL::closeMenuAsLocked() {
  if (!mMenuOpen) return false;
  mKeyHeld = false;
  onWeaponMenuClose();
  mMenuOpen = false;
  return true;
}

bool cHudPL::checkWeaponMenuKey(cScene* scene) {
  if (isWeaponMenuLocked(mForm)) return false;
  // An input lock shuts an open menu, and the true result lets coMain lift the pause.
  if (scene->context().mInputLock || scene->playerKeyLockCount() > 0) return closeMenuAsLocked();
  if (isKeyHold(getWeaponMenuKey())) {
    mKeyHeld = true;
    if (mMenuOpen) return false;
    // Sums frame time, so the menu opens once the total reaches 15; a press released at 14 takes
    // the quick change below.
    mHoldTime += getDeltaTime();
    if (mHoldTime < kMenuHoldFrames) return false;
    mMenuOpen = true;
    mOpenDelay = kMenuOpenDelay;
    refreshWeaponLists();
    onWeaponMenuOpen();
    return true;
  }
  // Reached only with the key up. mKeyHeld marks the first such frame, so one release closes the
  // menu or advances the weapon exactly once.
  if (mKeyHeld) {
    mKeyHeld = false;
    if (mMenuOpen) {
      onWeaponMenuClose();
    } else {
      refreshWeaponLists();
      selectNextWeapon();
    }
  }
  mHoldTime = 0.0f;
  if (!mMenuOpen) return false;
  mMenuOpen = false;
  return true;
}

cHudPL::CursorKey cHudPL::readCursorKey() {
  if (isKeyRepeat(24)) return CursorKey::kUp;
  if (isKeyRepeat(25)) return CursorKey::kDown;
  if (isKeyRepeat(22)) return CursorKey::kLeft;
  if (isKeyRepeat(23)) return CursorKey::kRight;
  return CursorKey::kNone;
}

void cHudPL::playCue(uint32_t cue) {
  SoundSPtr sound;
  playSound(sound, cue, kMenuSoundGroup, 0.0f, kSoundPriority);
}
