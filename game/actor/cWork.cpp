/*
 * Gives every work its shared behaviour: sounds, now or after a delay, key queries, sprite
 * sequences and the motion of its channels. Setters such as setTweenVelocityAccel only store a
 * motion; the postProc coroutine, started by the constructor, applies the controller and the
 * colour cycle each frame. Sounds, keys and sequences go through the current scene, and each of
 * these paths checks that there is one.
 */
#include "game/actor/cWork.h"

#include "engine/core/kvr/QelKVRSharedPointer.h"
#include "engine/core/kvr/QelKVREngineTypes.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cKVRNodeOps.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSeqSetup.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cWork, QelTaskNode)

namespace {
QelTKVRTypeInfoImpl<cKVRNodeOps<cWork>> gWork(&kvr::workBaseType(), "cWork");
QelTKVRSharedPointerType<cWork> gWorkSPtr("cWork::SPtr");
}  // namespace

cWork::cWork(int32_t a, int32_t b, int32_t c, int32_t d)
    : QelWorkBase(a, b, c, d), cDebugPrint(::getCurrentScene()), mObjController(this), mColorCycle(this) {
  startCoroutine(&cWork::postProc, nullptr, kPostProcPriority);
}

cWork::~cWork() {
  mObjController.mMotions.clear();
  mColorCycle.mCycles.clear();
}

const QelKVRTypeInfo* cWork::getKVRTypeInfo() const { return &gWork; }
const QelKVRTypeInfo& cWork::kvrType() { return gWork; }

void cWork::playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) {
  playSoundBase(out, label, group, 1.0f, 1.0f, delay, priority);
}

void cWork::playSoundEx(SoundSPtr& out, uint32_t label, uint32_t group, float scaleA, float scaleB, float delay,
                        int32_t priority) {
  playSoundBase(out, label, group, scaleA, scaleB, delay, priority);
}

void cWork::playSoundBase(SoundSPtr& out, uint32_t label, uint32_t group, float scaleA, float scaleB, float delay,
                          int32_t priority) {
  // Cleared first, so the caller holds null after a refused label, a delayed sound or a missing
  // scene. A delayed sound is never handed back through `out`.
  out = nullptr;
  // The AND is all ones only when label and group are both 0xFFFFFFFF; one of them alone does not
  // silence the call.
  if ((label & group) == 0xFFFFFFFFu) return;
  if (delay > 0.0f) {
    startDelayedSound(label, group, scaleA, scaleB, delay, priority, true);
    return;
  }
  // The scale factors are not passed on: the scene plays at volume 1.0.
  if (cScene* scene = ::getCurrentScene()) out = scene->playMultiSE(label, group);
}

// The values are copied into an argument object because the sound starts after this call has
// returned. `priority` becomes the priority of the waiting coroutine.
void cWork::startDelayedSound(uint32_t label, uint32_t group, float scaleA, float scaleB, float delay,
                              int32_t priority, bool baseVersion) {
  QelTSharedPointer<QelCoArgsplaySoundProc> args(new QelCoArgsplaySoundProc);
  args->label = label;
  args->group = group;
  args->delay = delay;
  args->scaleA = scaleA;
  args->scaleB = scaleB;
  args->baseVersion = baseVersion;
  startCoroutine(&cWork::playSoundProc, args.get(), static_cast<uint32_t>(priority));
}

bool cWork::playSoundProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsplaySoundProc);
  // The delay runs in the work's own scaled time.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.delay));
  {
    SoundSPtr sound;
    // The delay is passed as 0 because it has already been waited out; passing it on would start
    // another wait instead of the sound. The handle is local, so nobody can reach the sound
    // through it later.
    if (A.baseVersion) playSoundBase(sound, A.label, A.group, A.scaleA, A.scaleB, 0.0f, kSoundPriority);
    else playSoundEx(sound, A.label, A.group, A.scaleA, A.scaleB, 0.0f, kSoundPriority);
  }
  QEL_CO_END();
}

cScene* cWork::getCurrentScene(int32_t, int32_t, int32_t) { return ::getCurrentScene(); }

// getPosition and getTargetPos take their answer from getCenterPos, so a change there moves both;
// getOffsetPos reads the controller's position itself.
void cWork::getPosition(QelVec3& out) { getCenterPos(out); }
void cWork::getOffsetPos(QelVec3& out) { out = mObjController.mPosition; }
QelVec3 cWork::getCenterOffset() { return QelVec3(); }
void cWork::getCenterPos(QelVec3& out) { out = mObjController.mPosition; }
void cWork::getTargetPos(QelVec3& out) { getCenterPos(out); }

// Without scene contexts the distance counts as 0, so under the default margin of 256 the work is
// near. The limit is inclusive: 256 is still near, 257 is not.
bool cWork::isNearScreen() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  const float distance = scenes ? scenes->getOffScreenDistance(mObjController.mPosition) : 0.0f;
  return distance <= getScreenMargin();
}

void cWork::startHidvibOnProc(float frames) {
  // Written as a negated test so that NaN is turned away along with zero and negative lengths.
  if (!(frames > 0.0f)) return;
  QelTSharedPointer<QelCoArgscoHidvibOnProc> args(new QelCoArgscoHidvibOnProc);
  args->strength = 49;
  args->frames = frames;
  startCoroutine(&cWork::coHidvibOnProc, args.get(), 0);
}

bool cWork::coHidvibOnProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoHidvibOnProc);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.frames));
  QEL_CO_END();
}

// The scene's key tests behind the work's key lock; a work outside any
// scene sees no keys.
bool cWork::isKeyHold(int32_t key) {
  // A scripted key is answered before the lock and the scene are asked, so it works while keys are
  // disabled and outside any scene.
  if (isScriptedKey(key)) return true;
  // A disabled key leaves the scene null, so one test below covers both the lock and a missing
  // scene.
  const cScene* scene = isKeyEnabled(key) ? ::getCurrentScene() : nullptr;
  return scene != nullptr && scene->isKeyOn(key);
}

bool cWork::isKeyInput(int32_t key) {
  if (isScriptedKey(key)) return true;
  const cScene* scene = isKeyEnabled(key) ? ::getCurrentScene() : nullptr;
  return scene != nullptr && scene->isKeyTrigger(key);
}

bool cWork::isKeyRepeat(int32_t key) {
  if (isScriptedKey(key)) return true;
  const cScene* scene = isKeyEnabled(key) ? ::getCurrentScene() : nullptr;
  return scene != nullptr && scene->isKeyRepeat(key);
}

void cWork::removeSortSprite(QelObjSeq* seq) {
  cScene* scene = ::getCurrentScene();
  if (!scene) return;
  // A work with no display-sort group has nothing to remove, and the call then does nothing.
  if (cDispSortData* group = scene->getDispSortManager()->findSortData(this)) group->removeObjSeq(seq);
}

QelObjSeq* cWork::createObjSeq(const char* fileName, QelObjParams* parent, bool runFirst) {
  QelObjSeq::SPtr seq(new QelObjSeq);
  // The sequence is set up before it is registered, so the display-sort manager does not receive
  // an unprepared one.
  qelSetUpWorkSeq(*this, *seq, fileName, parent, runFirst);
  if (cScene* scene = ::getCurrentScene()) scene->getDispSortManager()->registObjSeq(this, seq.get(), 0.0f);
  return seq.get();
}

bool cWork::postProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mObjController.apply();
    // The cycle is advanced before it is applied, so the controller gets this frame's colour and
    // not the last one's.
    mColorCycle.update();
    mColorCycle.apply(mObjController);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Small members built once here rather than in every file that includes the
// class (the virtual ones come with each subclass's table of them).
bool cWork::isValid() { return true; }
void cWork::setWorkDef(uint32_t def) { mWorkDef = def; }
float cWork::getScreenMargin() { return 256.0f; }
bool cWork::isEnergyGuardEmpty() { return false; }
// Drops the motions of all channels at once; the values they have reached stay as they are.
void cWork::stopAllTweens() { mObjController.mMotions.clear(); }
// A channel holds one motion, so this replaces whatever ran on it, while other channels go on.
// That lets a jump set Y and X separately.
void cWork::setTweenVelocityAccel(int32_t channel, float velocity, float acceleration, float duration) {
  mObjController.mMotions[channel] = QelObjController::Motion{velocity, acceleration, 0.0f, duration};
}
