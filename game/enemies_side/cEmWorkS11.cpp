/*
 * Runs two flying enemies that share their appearance and flight in cBase. coMain either shows the
 * flier at once or keeps it hidden until the player comes near, then calls startAttack and starts
 * coMoveUpdate beside it. Horizontal movement is a velocity tween, while the height is recomputed
 * each frame around mPlacedPos, so a lasting change of height has to reach that field. The derived
 * classes supply the resources and onAppear, and the bell bomber adds an attack action that drops
 * shells.
 */
#include "game/enemies_side/cEmWorkS11.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemy_shots/cEshWorkEmS11.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(EmWorkS11::cBase, cEmWork)
QEL_DEFINE_DTI(EmWorkS11::cEyelet, EmWorkS11::cBase)
QEL_DEFINE_DTI(EmWorkS11::cBellBomber, EmWorkS11::cBase)

namespace EmWorkS11 {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// sin(-22.5 degrees): how far under the horizontal the player must be.
const float kBelowSine = std::sin(-22.5f * std::numbers::pi_v<float> / 180.0f);
constexpr int32_t kShellGroup = 7;

// The set's byte parameter goes to mAppearMode and not to the constructor, whose first argument is
// fixed by the member. mPlacedPos is filled as well because the bobbing starts from it.
template <class Member>
QelWorkBase* makeFromSet(int32_t first, const QelVec3& pos, uint8_t a, int32_t b, int32_t c, int32_t d,
                         uint32_t e) {
  Member* work = new Member(first, b, c, d, static_cast<int32_t>(e));
  work->mAppearMode = a;
  work->setPosition(pos.x, pos.y, pos.z);
  work->mPlacedPos = pos;
  return work;
}

}  // namespace

// Both fliers share these names, so each sequence file needs a Move track and each palette the
// labels Wait and Damage.
cEmWork::cResourceDesc flierDesc(const char* osb, const char* palette, const char* label) {
  cEmWork::cResourceDesc desc;
  desc.mOsbName = osb;
  desc.mMainTrack = hashName("Move");
  desc.mDamageTrack = static_cast<int32_t>(hashName("Move"));
  desc.mPaletteGroup = static_cast<int32_t>(hashName(palette));
  desc.mPaletteLabels[0] = hashName("Wait");
  desc.mPaletteLabels[1] = hashName("Damage");
  desc.mPaletteLabels[2] = 0;
  desc.mBox[2] = 0;
  desc.mBox[3] = 0;
  desc.mBoxFlags = 0x80000u;
  desc.useContactBody();
  desc.mHitParamLabel = label;
  return desc;
}

// Returns false without creating a shell when the map tile at the release node is not 0; the
// caller then plays no sound.
bool dropBellShell(cEmWork& bomber) {
  const QelVec3 at = emside::nodePoint(bomber, "ShellPos");
  if (getMapTileCodeAt(at) != 0) return false;
  EshWorkEmS11::cShell::SPtr shell(
      EshWorkEmS11::cShell::create(at, bomber.mDirection, static_cast<int32_t>(bomber.getContextWord())));
  if (hasSceneTaskGroup(kShellGroup)) shell->attachToLayer(kShellGroup, nullptr);
  return true;
}

cBase::cBase(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  emside::faceTo(*this, mDirection);
  // The flier starts out untargetable; coMain clears the flag when it appears.
  mStatusFlags |= kStatusUntargetable;
}

cBase::~cBase() = default;

// Modes 0 and 4 face left, modes 2 and 3 depend on the player, and other values face right. A
// player at the same x counts as being on the left, so mode 2 then gives left and mode 3 right.
int32_t cBase::facingOfMode() {
  switch (mAppearMode) {
    case 0:
    case 4:
      return kDirLeft;
    case 2:
    case 3: {
      QelVec3 p;
      getTargetPlayerPos(p, true);
      const bool playerRight = p.x > mObjController.mPosition.x;
      // Mode 2 faces the player, mode 3 away from the player.
      return (mAppearMode == 2) == playerRight ? kDirRight : kDirLeft;
    }
    default:
      return kDirRight;
  }
}

bool cBase::isHidden() const {
  const QelObjSeq* seq = mSeq.get();
  return seq != nullptr && seq->mParams.mVisible == 0;
}

void cBase::onEventCommand(int32_t command, uint32_t a, uint32_t b) {
  if (command == kEventPlayTrack) {
    // The second word holds the bits of a float, not an integer to convert: 0x3f800000 means time
    // 1.0.
    playEventTrack(a, std::bit_cast<float>(b));
    return;
  }
  cEmWork::onEventCommand(command, a, b);
}

void cBase::playTrackAt(uint32_t trackHash, float time) {
  QelObjSeq::QelPlayer* player = mSeq.play(trackHash);
  if (player != nullptr && time != 0.0f) player->setTime(time);
}

// Moves position and home together; with the old home left in place, coMoveUpdate would pull the
// height back on its next step.
void cBase::placeHome(const QelVec3& point) {
  setPosition(point.x, point.y, point.z);
  mPlacedPos = point;
}

// Shifts the flier backwards from its facing, so the facing must be settled first. Without a
// current player the player-height choice keeps the present y, as does a height code not handled
// here.
void cBase::reappear(int32_t height) {
  QelVec3 at = mObjController.mPosition;
  at.x += isFacingLeft() ? kBehindDistance : -kBehindDistance;
  if (height == kPlayerHeight) {
    cGameManager* game = getGameManager();
    if (cWork* player = game != nullptr ? game->getPlayer() : nullptr) {
      QelVec3 c;
      player->getCenterPos(c);
      at.y = c.y;
    }
  } else if (height == kHigher) {
    at.y += kHigherBy;
  }
  placeHome(at);
}

bool cBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The facing is fixed before the hidden wait, so modes 2 and 3 use the player's position at the
  // start, not at the trigger.
  emside::faceTo(*this, facingOfMode());
  if (!isShownAtOnce()) {
    if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
    setHitEnable(false);
    mStatusFlags |= kStatusUntargetable;
    for (;;) {
      if (isNearScreen()) {
        QelVec3 p;
        getTargetPlayerPos(p, true);
        // Only the horizontal distance counts, so a player far above or below also triggers the
        // appearance.
        if (std::fabs(p.x - mObjController.mPosition.x) <= kTriggerDistance) break;
      }
      QEL_CO_YIELD();
    }
    // Repositions while still invisible, so the jump is not seen.
    onAppear();
  }
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 1;
  setHitEnable(true);
  mStatusFlags &= ~kStatusUntargetable;
  startAttack();
  // Started only after onAppear, because it takes its direction from the facing and its height
  // from the final home point.
  startCoroutine(&cBase::coMoveUpdate, nullptr, kActionPriority);
  for (;;) {
    onAppearedUpdate();
    // Only fliers shown at once are removed here for leaving the screen area; one that waited
    // hidden flies on.
    if (isShownAtOnce() && !isNearScreen()) {
      setHitEnable(false);
      requestRemove();
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBase::coMoveUpdate(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float t = 0.0f;);
  QEL_CO_BEGIN();
  {
    const float speed = getMoveSpeed();
    // The speed is signed by the facing at this moment and is not set again in the loop.
    mObjController.tween(QelObjController::kPosX, 4, false, isFacingLeft() ? -speed : speed, 1.0f);
  }
  L.t = 0.0f;
  for (;;) {
    {
      const float period = getBobPeriod();
      L.t += getDeltaTime();
      // Subtracting the period keeps the remainder, so the wave stays smooth: with a period of 60,
      // a time of 60.5 becomes 0.5. A quarter period, 15, gives the full bob height above home.
      if (L.t >= period) L.t -= period;
      const float y = mPlacedPos.y + getBobHeight() * std::sin(kTwoPi * L.t / period);
      // The home point stays: the position and its previous copy only.
      const QelVec3 at(mObjController.mPosition.x, y, 0.0f);
      setControllerPosition(at);
      mLastPos = at;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

cEyelet::cEyelet(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cBase(a, b, c, d, userWord) {
  setupResource(flierDesc("Emv11_01.osb", "Emv11_01.osp", "EMV11_01"));
}

QelWorkBase* cEyelet::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                    uint32_t setName) {
  return makeFromSet<cEyelet>(0, pos, param, a, b, c, setName);
}

// The random choice passes 0, 1 or 2 to reappear as the height code.
void cEyelet::onAppear() {
  int32_t k = mCreateArgs[1];
  if (k == kRandomHeight) k = static_cast<int32_t>(getRandom() % 3u);
  reappear(k);
}

cBellBomber::cBellBomber(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cBase(a, b, c, d, userWord) {
  setupResource(flierDesc("Emv11_02.osb", "Emv11_02.osp", "EMV11_02"));
}

QelWorkBase* cBellBomber::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                        int32_t c, uint32_t setName) {
  return makeFromSet<cBellBomber>(1, pos, param, a, b, c, setName);
}

// The bomber does not take the player's height: that choice becomes its own height, and the random
// pick is between its own height and the higher one.
void cBellBomber::onAppear() {
  static constexpr int32_t kRandomHeights[2] = {kOwnHeight, kHigher};
  int32_t k = mCreateArgs[1];
  if (k == kRandomHeight) k = kRandomHeights[getRandom() % 2u];
  if (k == kPlayerHeight) k = kOwnHeight;
  reappear(k);
}

void cBellBomber::startAttack() { changeAction(&cBellBomber::coActionShot, "coActionShot"); }

// Measures height from the home point, so bobbing does not flip the result. For a player 100 to
// the side and 50 below, the limit is about -42.8 and -50 passes; at 40 below, the limit is about
// -41.2 and -40 fails.
bool cBellBomber::isPlayerBelow() {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  const QelVec3 v(p.x - mObjController.mPosition.x, p.y - mPlacedPos.y, 0.0f);
  return v.y <= std::sqrt(v.x * v.x + v.y * v.y) * kBelowSine;
}

// Cycles between flying, shooting while the player is below, and the return track, which plays out
// before the next watch begins.
bool cBellBomber::coActionShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    emside::playTrack(*this, "Move", true);
    while (!isPlayerBelow()) QEL_CO_YIELD();
    emside::playTrack(*this, "Attack_Shot", true);
    QEL_CO_WAIT(5);
    // Restarting the timer makes each shooting phase wait a full period before its first shell.
    L.timer = 0.0f;
    for (;;) {
      L.timer += getDeltaTime();
      if (L.timer >= kShotPeriod) {
        // The timer restarts even if a tile blocks the drop, so the next try comes a full period
        // later.
        L.timer = 0.0f;
        if (dropBellShell(*this)) emside::playSe(*this, kShotSound);
      }
      if (!isPlayerBelow()) break;
      QEL_CO_YIELD();
    }
    emside::playTrack(*this, "Attack_Back", true);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

}  // namespace EmWorkS11
