/*
 * Moves the shots of an S04, ends them and keeps their release sound from piling up. Two
 * coroutines run a ring shell: one grows the radius, holds it and raises the release flag, the
 * other turns radius and flag into a position. They meet in mRadius and mReleased, so the timing
 * can change without touching the motion. Shells hold their manager weakly and ask it for the
 * sound; it counts its own lifetime and may be gone first. The create functions attach the objects
 * to the scene's task group, and return null without one.
 */
#include "game/enemies_side/cEmWorkS04Shell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/math/QelObjController.h"
#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"

QEL_DEFINE_DTI(cEshWorkEmS04ShellManager, cEshWork)
QEL_DEFINE_DTI(cEmWorkS04Shell, cEmWork)

namespace {

constexpr int32_t kTaskGroup = 7;
// setupShell hands these tables over by pointer with a count of 2 each, so an entry added here
// needs its count raised there.
constexpr HitAttackData kShellAttacks[2] = {{0, 0, 1.0f, 0, 0, 0}, {0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kShellDefence[2] = {0, 0};
constexpr float kTwoPi = 6.2831855f;
// The ring: radius 50 reached in 30 frames (100 per 60 frames), held 90.
constexpr float kGrowthPer60 = 100.0f;
constexpr float kHoldFrames = 90.0f;
// The orbit's speed blends down to an eighth of 3 pixels per frame over 6
// frames at the release, and the outward flight blends up again.
constexpr float kBlend = 6.0f;

// True tells the caller to give up. Shells and managers share the flag, so whichever fails first
// prints the one message and later failures are silent.
bool reportNoGroup(const char* what) {
  if (hasSceneTaskGroup(kTaskGroup)) return false;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "S04 %s: no scene takes enemy shots; nothing is made\n", what);
  }
  return true;
}

// Share of full speed for a counter from 0 to kBlend: 6 gives 1, 3 gives 0.5625 and 0 gives 0.125.
// It stays above zero, so the shell does not stand still at the switch from orbit to flight.
float blendFactor(float counter) { return counter / kBlend * 0.875f + 0.125f; }

}  // namespace

// ---- the ring's manager ----

cEshWorkEmS04ShellManager::cEshWorkEmS04ShellManager(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEshWork(a, b, c, d, userWord) {}

cEshWorkEmS04ShellManager::~cEshWorkEmS04ShellManager() = default;

void cEshWorkEmS04ShellManager::playReleaseSound() {
  // co_updateEsh clears the flag on each pass. When five shells let go between two passes, the
  // first call gets through and the other four stop here.
  if (mSoundPlayed != 0) return;
  mSoundPlayed = 1;
  emside::playSe(*this, kReleaseSound);
}

bool cEshWorkEmS04ShellManager::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  stopCoroutines(kActionPriority);
  stopCoroutines(384);
  mActionHash = hashName("co_updateEsh");
  startCoroutine(&cEshWorkEmS04ShellManager::co_updateEsh, nullptr, kActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshWorkEmS04ShellManager::co_updateEsh(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = kLifetime;);
  QEL_CO_BEGIN();
  // Long enough for a ring made together with its manager: about 30 frames of growth and 90 of
  // hold leave some 30 to spare. A slower ring would find no manager and release in silence.
  L.timer = kLifetime;
  for (;;) {
    L.timer -= getDeltaTime();
    mSoundPlayed = 0;
    if (L.timer <= 0.0f) {
      setKill(true);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

cEshWorkEmS04ShellManager* createS04ShellManager(const QelVec3& pos) {
  if (reportNoGroup("shell manager")) return nullptr;
  cEshWorkEmS04ShellManager* manager = new cEshWorkEmS04ShellManager();
  manager->setPosition(pos.x, pos.y, pos.z);
  manager->attachToLayer(kTaskGroup, nullptr);
  return manager;
}

// ---- the shell ----

cEmWorkS04Shell::cEmWorkS04Shell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setupShell();
}

cEmWorkS04Shell::cEmWorkS04Shell(const cEmWorkS04::cShellSpawn& spawn) : cEmWork(0, 0, 0, 0, 0) {
  setupShell();
  setPosition(spawn.mPos.x, spawn.mPos.y, spawn.mPos.z);
  mAngle = spawn.mAngle;
  mManager = spawn.mManager;
  mKind = spawn.mKind;
}

cEmWorkS04Shell::~cEmWorkS04Shell() { mManager.reset(); }

void cEmWorkS04Shell::setupShell() {
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = cEmWorkS04::kPackage;
  desc.mMainTrack = hashName("Shell");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv04_01.osp"));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 2;
  desc.mBox[3] = 2;
  desc.mBoxFromBottom = 0;
  desc.mRectAttrs = kShellAttacks;
  desc.mRectAttrCount = 2;
  desc.mRectKinds = kShellDefence;
  desc.mRectKindCount = 2;
  desc.mHitParamLabel = "EMV04_03";
  desc.mFacePlayer = 0;
  setupResource(desc);
  // Shells fly through terrain.
  setTerrainMode(QelAdjustControl::kFree);
}

bool cEmWorkS04Shell::isNearScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelVec3 c;
  getCenterPos(c);
  // Without a scene context the distance counts as 0, so the shell lives on. Exactly 48 is still
  // near.
  return (scenes ? scenes->getOffScreenDistance(c) : 0.0f) <= kOffScreenMargin;
}

bool cEmWorkS04Shell::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The kind is read once, so it must be set before the shell first runs. The constructor that
  // takes a spawn does that; the other leaves 0, a straight shell.
  if (mKind == 1) changeAction(&cEmWorkS04Shell::em_S04_shell_co_update_circle, "em_S04_shell_co_update_circle");
  else changeAction(&cEmWorkS04Shell::em_S04_shell_co_update_straight, "em_S04_shell_co_update_straight");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS04Shell::em_S04_shell_co_update_straight(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    QelVec3 target;
    getTargetPlayerPos(target, true);
    QelVec3 d = target - mObjController.mPosition;
    // A shell made right on its target has no direction to normalize, so it goes straight down.
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) d = QelVec3(0.0f, -1.0f, 0.0f);
    d = d.normalized();
    // The aim is taken once and not corrected later. A direction of (0.6, 0.8) gives 108 and 144
    // pixels per 60 frames, together 180.
    mObjController.tween(QelObjController::kPosX, 4, false, 180.0f * d.x, 60.0f);
    mObjController.tween(QelObjController::kPosY, 4, false, 180.0f * d.y, 60.0f);
  }
  while (isNearScreen()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEmWorkS04Shell::em_S04_shell_co_update_circle(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float hold = 0.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cEmWorkS04Shell::em_S04_shell_co_update_circle_calc_pos, nullptr, kActionPriority);
  for (;;) {
    mRadius += getDeltaTime() * kGrowthPer60 / 60.0f;
    if (mRadius > kMaxRadius) {
      mRadius = kMaxRadius;
      L.hold = kHoldFrames;
      break;
    }
    QEL_CO_YIELD();
  }
  while (L.hold > 0.0f) {
    QEL_CO_YIELD();
    L.hold -= getDeltaTime();
  }
  mReleased = 1;
  if (cEshWorkEmS04ShellManager::SPtr manager = mManager.lock()) manager->playReleaseSound();
  while (isNearScreen()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// Waits for a radius above zero before anything else, because the orbit divides by the
// circumference.
bool cEmWorkS04Shell::em_S04_shell_co_update_circle_calc_pos(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float counter = 0.0f;);
  QEL_CO_BEGIN();
  while (!(mRadius > 0.0f)) QEL_CO_YIELD();
  // A hair along the starting angle, so that the orbit reads it back from
  // the offset.
  mObjController.mPosition = mObjController.mPosition + angleToVector(mAngle) * 0.01f;
  L.counter = kBlend;
  // Until the release the counter stays at 6 and the orbit keeps full speed. Then it drops to 0,
  // and the pass that reaches 0 still orbits once before the flight begins.
  while (L.counter > 0.0f) {
    {
      const float step = getDeltaTime();
      if (mReleased != 0) L.counter = std::max(L.counter - step, 0.0f);
      // Growth uses up part of the 3 pixels per frame: while the ring widens by 1.67, 1.33 are
      // left for the arc. At radius 50 all 3 go into it, about 3.4 degrees of a circumference of
      // 314.
      const float arc = std::max(step * 180.0f / 60.0f - (mRadius - mPrevRadius), 0.0f);
      const QelVec3 c = centre();
      const float current = vectorToAngle(mObjController.mPosition - c);
      float angle = current + arc * blendFactor(L.counter) / (kTwoPi * mRadius) * 360.0f;
      angle = std::fmod(angle, 360.0f);
      if (angle < 0.0f) angle += 360.0f;
      mObjController.mPosition = c + angleToVector(angle) * mRadius;
      mPrevRadius = mRadius;
    }
    QEL_CO_YIELD();
  }
  for (;;) {
    {
      const float step = getDeltaTime();
      const QelVec3 d = (mObjController.mPosition - centre()).normalized();
      // The counter enters at 0, so the flight starts at 0.375 pixels per frame and is back at 3
      // after 6 frames.
      mObjController.mPosition = mObjController.mPosition + d * (step * 180.0f * blendFactor(L.counter) / 60.0f);
      L.counter = std::min(L.counter + step, kBlend);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

cEmWorkS04Shell* createS04Shell(const cEmWorkS04::cShellSpawn& spawn) {
  if (reportNoGroup("shell")) return nullptr;
  cEmWorkS04Shell* shell = new cEmWorkS04Shell(spawn);
  cActWork::placeAt(shell, spawn.mPos, 0);
  shell->attachToLayer(kTaskGroup, nullptr);
  return shell;
}
