/*
 * Moves the players and enemies inside a rectangle by a fixed step on every pass of coMain.
 * coInitialize unpacks the size and the push from the creation values before anything reads them.
 * The display coroutine reads the same fields but keeps its own drift offset, so it never affects
 * the push.
 */
#include "game/gimmicks/cGmkWork51.h"

#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork50.h"

QEL_DEFINE_DTI(cGmkWork51, cGmkWork)

namespace {

constexpr const char* kPackage = "Set29_01.osb";
constexpr uint32_t kSquareTrack = hashName("Normal_16_16_On");
constexpr int32_t kPushedGroups[] = {cWorkGroup::kPlayers, cWorkGroup::kEnemies};

float cells(uint32_t bits) { return cGmkWork51::kCell * float(bits == 0 ? 1 : bits); }

}  // namespace

cGmkWork51::cGmkWork51(int32_t strength, int32_t area, int32_t c, int32_t d, int32_t extra)
    : cGmkWork(strength, area, c, d, extra) {}

QelWorkBase* cGmkWork51::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork51* work = new cGmkWork51(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Compares x and y only. With a half width of 32 at x 100, positions from 68 to 132 are inside.
bool cGmkWork51::contains(const QelVec3& p) const {
  const QelVec3& at = mObjController.mPosition;
  return std::fabs(p.x - at.x) <= mHalfWidth && std::fabs(p.y - at.y) <= mHalfHeight;
}

void cGmkWork51::pushWorks() {
  if (::getCurrentScene() == nullptr || getGameManager() == nullptr) return;
  std::vector<QelTWeakPointer<cActWork>> works;
  // All works are gathered before the first one moves, and each is checked again at its turn, so
  // one that ends during the walk is passed over.
  for (int32_t group : kPushedGroups) snapshotActWorks(group, works);
  for (const QelTWeakPointer<cActWork>& member : works) {
    cActWork::SPtr work = liveActWork(member);
    // A work with no mAdjustControl is not pushed. The test uses the controller position, not the
    // centre that the slow field measures from.
    if (!work || !work->mAdjustControl || !contains(work->mObjController.mPosition)) continue;
    // Pixels a frame: the step is not scaled by the time step.
    work->moveByDelta(mPushX, mPushY, 0.0f);
  }
}

// With extent 64, step 1 and push 4, an offset of 30 moves to 34, passes 32 and wraps to -30. At
// most one extent is taken off per call, so a single move must not exceed the extent. A push of 0
// leaves the offset as it is.
float cGmkWork51::driftMarker(float offset, float step, float push, float extent) {
  offset += step * push;
  if (push > 0.0f && offset > 0.5f * extent) offset -= extent;
  else if (push < 0.0f && offset < -0.5f * extent) offset += extent;
  return offset;
}

bool cGmkWork51::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  applyHitParam();
  {
    const float most = mCreateArgs[0] == 1 ? kStrongPush : kNormalPush;
    // For example, 0x001F0204 gives a width of 4 cells (64), a height of 2 cells (32), x strength
    // 15 with its direction reversed, and no y push. mPushX is then -4, or -8 when the first value
    // is 1.
    const uint32_t b = static_cast<uint32_t>(mCreateArgs[1]);
    mWidth = cells(b & 0xffu);
    mHeight = cells((b >> 8) & 0xffu);
    mHalfWidth = 0.5f * mWidth;
    mHalfHeight = 0.5f * mHeight;
    // The directions are flags, not signed numbers: any bit reverses.
    mPushX = float((b >> 16) & 0xfu) / kStrengthSteps * most * (((b >> 20) & 0xfu) != 0 ? -1.0f : 1.0f);
    mPushY = float((b >> 24) & 0xfu) / kStrengthSteps * most * (((b >> 28) & 0xfu) != 0 ? -1.0f : 1.0f);
  }
  // Started after the sizes are set, because coTestDisp scales the area square only once.
  startCoroutine(&cGmkWork51::coTestDisp, new QelCoArgscoTestDisp, kDispPriority);
  QEL_CO_END();
}

bool cGmkWork51::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGmkWork51::coActionWait, "coActionWait", new QelCoArgscoActionWait);
  for (;;) {
    pushWorks();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork51::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionWait);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork51::coTestDisp(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq area; cObjSeq marker; QelVec3 offset;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoTestDisp);
  for (cObjSeq* s : {&L.area, &L.marker}) {
    s->load(kPackage, this, kDispLayer);
    if (QelObjSeq* seq = s->get()) {
      seq->playTrack(kSquareTrack, "", true);
      seq->mParams.mLocalColor[3] = kDispAlpha;
    }
  }
  if (QelObjSeq* seq = L.area.get()) {
    seq->mParams.mLocalMatrix.setTranslation(QelVec3(0.0f, 8.0f, 0.0f));
    // The square is one cell wide, so a width of 64 needs scale 4.
    seq->mParams.mLocalMatrix.scale(QelVec3(mWidth / kCell, mHeight / kCell, 1.0f));
  }
  L.offset = QelVec3();
  for (;;) {
    {
      // The marker follows the time step while pushWorks does not: at a step of 0.5 it drifts at
      // half the push per frame.
      const float step = getDeltaTime();
      L.offset.x = driftMarker(L.offset.x, step, mPushX, mWidth);
      L.offset.y = driftMarker(L.offset.y, step, mPushY, mHeight);
      // The rise of 8 is added only for drawing, so the stored offset stays centred on 0 as
      // driftMarker's wrap expects.
      if (QelObjSeq* seq = L.marker.get())
        seq->mParams.mLocalMatrix.setTranslation(QelVec3(L.offset.x, L.offset.y + 8.0f, L.offset.z));
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
