/*
 * Shoots four strands of web across the view and holds them there as hit areas. coMain starts one
 * action, which fills mStrands once and then starts one coroutine per strand, so the sprites fly
 * and idle on their own clocks while sharing this work's hit parameters. getStrand reads the same
 * array and is useful only once it is filled. The endless loops keep each coroutine's sprite or
 * sound held.
 */
#include "game/bosses/boss01/cEffBs01Yarn.h"

#include <cmath>
#include <utility>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkSoundControl.h"

QEL_DEFINE_DTI(cEffBs01Yarn, cEffWork)

namespace {

const HitAttackData kStrandAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
constexpr uint32_t kActionHash = hashName("coActionYarnShot");

bool isEven(uint32_t r) { return (r & 1u) == 0; }

}  // namespace

cEffBs01Yarn::cEffBs01Yarn(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  mWorkDef = kWorkDef;
  setHitGroup(1);
  setLinkFlipScale(false);
  QelVec3 camera;
  getCameraPos(camera);
  setPosition(camera.x, camera.y, camera.z);
  mHitFlags |= kHitEnable;
  mHitParams->mAttackData = kStrandAttack;
  mHitParams->mAttackDataCount = 1;
}

cEffBs01Yarn::~cEffBs01Yarn() = default;

cEffBs01Yarn* cEffBs01Yarn::create(cWork* owner) {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* current = scenes != nullptr ? scenes->current() : nullptr;
  // The layer is checked before anything is allocated, so a failed call leaves nothing behind.
  // Callers have to accept null.
  if (current == nullptr || current->layerTask(kLayer) == nullptr) return nullptr;
  cEffBs01Yarn* web = new cEffBs01Yarn;
  web->mOwner = owner;
  // The layer task holds the web from here on.
  web->attachToLayer(kLayer, nullptr);
  return web;
}

cEffBs01Yarn::cStrand cEffBs01Yarn::getStrand(int32_t index) const {
  cStrand out;
  if (index < 0 || index >= kStrandCount) return out;
  const cStrandData& s = mStrands[index];
  out.kind = s.kind;
  out.start = s.start;
  out.end = s.end;
  const QelVec3 d = s.end - s.start;
  const float length = d.length();
  // A strand of no length keeps its zero direction instead of dividing by zero. atan2 in
  // coObjSeqYarn then gives angle 0.
  if (length > 0.0f) out.direction = d * (1.0f / length);
  return out;
}

void cEffBs01Yarn::fillStrands(const float view[4]) {
  const float left = view[0], top = view[1], right = view[2], bottom = view[3];
  const QelVec3 p = mObjController.mPosition;
  // The random values in their fixed order.
  float r[8];
  for (float& v : r) v = randFloat();
  // Each strand joins two neighbouring sides of the view. With the web at x 0, y 0 and r[0] = 0.5,
  // r[1] = 0.25, strand 0 runs from x 64 on the bottom side to y -32 on the right side.
  mStrands[0] = {0, {p.x + 16.0f + 96.0f * r[0], bottom, p.z}, {right, p.y - 64.0f + 128.0f * r[1], p.z}};
  mStrands[1] = {1, {right, p.y - 64.0f + 128.0f * r[2], p.z}, {p.x + 16.0f + 96.0f * r[3], top, p.z}};
  mStrands[2] = {2, {p.x - 16.0f - 96.0f * r[4], top, p.z}, {left, p.y - 64.0f + 128.0f * r[5], p.z}};
  mStrands[3] = {3, {left, p.y - 64.0f + 128.0f * r[6], p.z}, {p.x - 16.0f - 96.0f * r[7], bottom, p.z}};
  for (cStrandData& s : mStrands)
    if (isEven(getRandom())) std::swap(s.start, s.end);
  // Six pair draws mix the firing order. From here on the index is the order of the shots, and
  // only kind still tells the corner.
  for (int32_t i = 0; i < kStrandCount - 1; ++i)
    for (int32_t j = i + 1; j < kStrandCount; ++j)
      if (isEven(getRandom())) std::swap(mStrands[i], mStrands[j]);
}

bool cEffBs01Yarn::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startBossDeadRemove();
  stopCoroutines(kActionPriority);
  stopCoroutines(384);
  mActionHash = kActionHash;
  startCoroutine(&cEffBs01Yarn::coActionYarnShot, nullptr, kActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffBs01Yarn::coActionYarnShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float view[4] = {}; int32_t strand = 0;);
  QEL_CO_BEGIN();
  startCoroutine(&cEffBs01Yarn::coSeBiribiri, nullptr, kActionPriority);
  {
    QelVec3 c;
    getCameraPos(c);
    L.view[0] = c.x - kViewHalfWidth;
    L.view[1] = c.y - kViewHalfHeight;
    L.view[2] = c.x + kViewHalfWidth;
    L.view[3] = c.y + kViewHalfHeight;
  }
  fillStrands(L.view);
  for (L.strand = 0; L.strand < kStrandCount; ++L.strand) {
    // The shots start at about 0, 15, 30 and 45 frames, so one strand reaches its place as the
    // next one leaves.
    startCoroutine(&cEffBs01Yarn::coObjSeqYarn, new QelCoArgscoObjSeqYarn(L.strand), 512);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kShotInterval));
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffBs01Yarn::coObjSeqYarn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelObjSeq::SPtr sprite; QelVec3 offset; QelVec3 startOffset; QelVec3 half; float elapsed = 0.0f;
                float angle = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoObjSeqYarn);
  {
    L.sprite = createObjSeq(kPackage, nullptr, false);
    L.sprite->setHitParams(mHitParams.get());
    L.sprite->playTrack(hashName("web_set"), mTrackName.c_str(), true);
    L.sprite->setLayer(kStrandDrawLayer);
    const cStrand s = getStrand(A.index);
    L.startOffset = s.start - mObjController.mPosition;
    L.half = (s.end - s.start) * 0.5f;
    L.angle = std::atan2(s.direction.y, s.direction.x);
    L.elapsed = 0.0f;
  }
  for (;;) {
    L.elapsed += getDeltaTime();
    if (L.elapsed >= kFlightFrames) break;
    {
      // s runs from -2 to 1 and counts half lengths from the start point. The offset therefore
      // begins one full length behind the start and ends at the midpoint: after 5 frames s is -1,
      // after 10 it is 0.
      const float s = L.elapsed / kFlightFrames * 3.0f - 2.0f;
      L.offset = L.startOffset + L.half * s;
      QelMatrix& m = L.sprite->mParams.mLocalMatrix;
      m.setIdentity();
      m.rotateZ(L.angle);
      m.translate(L.offset);
    }
    QEL_CO_YIELD();
  }
  {
    // The loop leaves without placing its last step, so the exact midpoint is set here, whatever
    // the frame time was, and rounded down to whole units.
    L.offset = L.startOffset + L.half;
    L.offset = QelVec3(std::floor(L.offset.x), std::floor(L.offset.y), 0.0f);
    QelMatrix& m = L.sprite->mParams.mLocalMatrix;
    m.setIdentity();
    m.rotateZ(L.angle);
    m.translate(L.offset);
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kIdleDelay));
  L.sprite->playTrack(hashName("web_animation"), mTrackName.c_str(), true);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEffBs01Yarn::coSeBiribiri(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cWorkSoundControl::SPtr sound;);
  QEL_CO_BEGIN();
  L.sound = new cWorkSoundControl;
  L.sound->setup(this, kCrackleSound, kSoundGroup);
  // The delay matches the first strand, whose 15 frames of flight and 60 of waiting end at about
  // 75, when its web_animation track starts.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCrackleDelay));
  L.sound->play();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
