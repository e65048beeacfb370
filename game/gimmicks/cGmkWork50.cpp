/*
 * Slows the works around a point by distance, renewing the slow entry of each one in reach on
 * every pass of coMain. coInitialize must run first, as it decodes the radii that both the field
 * and the display use. The display is a coroutine of its own and has no effect on the slowing.
 * snapshotActWorks and liveActWork are shared helpers for walking a work group whose members may
 * end during the walk.
 */
#include "game/gimmicks/cGmkWork50.h"

#include <cfloat>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"
#include "game/scenes/cSlowManager.h"

QEL_DEFINE_DTI(cGmkWork50, cGmkWork)

namespace {

constexpr const char* kPackage = "Set29_01.osb";
constexpr uint32_t kSquareTrack = hashName("Normal_16_16_On");
constexpr float kPi = 3.14159265358979f;
constexpr int32_t kSlowedGroups[] = {cWorkGroup::kPlayers, cWorkGroup::kEnemies, cWorkGroup::kPlayerShots,
                                     cWorkGroup::kEnemyShots};
// The 16-pixel square scaled to twice the outer radius, and its turn.
constexpr float kSquareScalePerRadius = 0.125f, kTurnSpeed = 1.0f;

// A field of 3 gives 48 pixels, and 0 gives 16 like 1, so no radius decodes to zero.
float cells(uint32_t bits) { return cGmkWork50::kCell * float(bits == 0 ? 1 : bits); }

}  // namespace

// Appends without clearing, which lets a caller gather several groups in one list. A missing group
// adds nothing, and members that are not cActWork are left out.
void snapshotActWorks(int32_t group, std::vector<QelTWeakPointer<cActWork>>& out) {
  cWorkGroup* members = getWorkGroup(group);
  if (members == nullptr) return;
  for (QelWorkBase* work : members->members())
    if (cActWork* act = cActWork::dtiCast(work)) out.emplace_back(act);
}

// The returned shared pointer keeps the work alive while the caller uses it, even if it is ended
// meanwhile.
cActWork::SPtr liveActWork(const QelTWeakPointer<cActWork>& member) {
  cActWork::SPtr work = member.lock();
  return work && !work->isKill() ? work : nullptr;
}

cGmkWork50::cGmkWork50(int32_t a, int32_t radii, int32_t c, int32_t d, int32_t extra)
    : cGmkWork(a, radii, c, d, extra) {}

QelWorkBase* cGmkWork50::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork50* work = new cGmkWork50(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

float cGmkWork50::rateAt(float d) const {
  if (!(d < mOuterRadius)) return 1.0f;
  const float e = d - mInnerRadius, w = mOuterRadius - mInnerRadius;
  float t = 0.0f;
  if (e > FLT_MIN) t = w > FLT_MIN ? e / w : 1.0f;
  return 0.8f * t + kInnerRate;
}

void cGmkWork50::applySlowField() {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr || getGameManager() == nullptr) return;
  cSlowManager* slow = scene->getSlowManager();
  if (slow == nullptr) return;
  std::vector<QelTWeakPointer<cActWork>> works;
  for (int32_t group : kSlowedGroups) snapshotActWorks(group, works);
  const QelVec3 at = mObjController.mPosition;
  for (const QelTWeakPointer<cActWork>& member : works) {
    cActWork::SPtr work = liveActWork(member);
    if (!work) continue;
    // Distance is taken from the work's centre, not from its controller position.
    QelVec3 centre;
    work->getCenterPos(centre);
    const float d = (centre - at).length();
    if (d < mOuterRadius) slow->setWorkSlow(work.get(), kSlowHold, rateAt(d), kSlowRecovery);
  }
}

bool cGmkWork50::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  {
    // A value of 0x24 gives an outer radius of 4 cells, 64 pixels, and an inner one of 2 cells, 32
    // pixels.
    const uint32_t b = static_cast<uint32_t>(mCreateArgs[1]);
    mOuterRadius = cells(b & 0xfu);
    mInnerRadius = cells((b >> 4) & 0xfu);
  }
  // Started after the radii are set, because coTestDisp works out its scale only once.
  startCoroutine(&cGmkWork50::coTestDisp, new QelCoArgscoTestDisp, kDispPriority);
  QEL_CO_END();
}

bool cGmkWork50::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGmkWork50::coActionWait, "coActionWait", new QelCoArgscoActionWait);
  for (;;) {
    applySlowField();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork50::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork50::coTestDisp(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq a; cObjSeq b; float scale = 0.0f; float angle = 0.0f; float turn = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoTestDisp);
  for (cObjSeq* s : {&L.a, &L.b}) {
    s->load(kPackage, this, kDispLayer);
    if (QelObjSeq* seq = s->get()) {
      seq->playTrack(kSquareTrack, "", true);
      seq->mParams.mLocalColor[3] = kDispAlpha;
    }
  }
  // A radius of 48 gives scale 6, so the 16-pixel square becomes 96 wide, the disc's full
  // diameter.
  L.scale = mOuterRadius * kSquareScalePerRadius;
  L.angle = 0.0f;
  L.turn = kTurnSpeed;
  for (;;) {
    {
      // fmod keeps the sign of its input, hence the correction below that holds the angle from 0
      // up to 360.
      L.angle = std::fmod(L.angle + getDeltaTime() * L.turn, 360.0f);
      if (L.angle < 0.0f) L.angle += 360.0f;
      // The second square mirrors the first: 30 degrees becomes -30, then 330.
      float back = std::fmod(-L.angle, 360.0f);
      if (back < 0.0f) back += 360.0f;
      const float angles[2] = {L.angle, back};
      cObjSeq* seqs[2] = {&L.a, &L.b};
      for (int i = 0; i < 2; ++i)
        if (QelObjSeq* seq = seqs[i]->get()) {
          QelMatrix& m = seq->mParams.mLocalMatrix;
          m.setTranslation(QelVec3(0.0f, 8.0f, 0.0f));
          m.scale(QelVec3(L.scale, L.scale, 1.0f));
          m.rotateZ(angles[i] * kPi / 180.0f);
        }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
