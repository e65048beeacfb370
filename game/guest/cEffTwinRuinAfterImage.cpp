/*
 * Draws a fading trail behind another sequence by spawning short-lived copies of it. create builds
 * and attaches the trail, and coMain then starts one coAfterImage coroutine per ghost until mEnd
 * is set. Each ghost reads the shared mFile, mSource and mPosition when it starts, and registers
 * itself weakly in mGhosts so that coMain can end those left over.
 */
#include "game/guest/cEffTwinRuinAfterImage.h"

#include <algorithm>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "game/actor/cObjSeq.h"

QEL_DEFINE_DTI(cEffTwinRuinAfterImage, cEffWork)

cEffTwinRuinAfterImage::cEffTwinRuinAfterImage(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {}

cEffTwinRuinAfterImage* cEffTwinRuinAfterImage::create(const QelVec3& position, const char* file, QelObjSeq* source) {
  cEffTwinRuinAfterImage* trail = new cEffTwinRuinAfterImage;
  cSetup record;
  record.mFile = file;
  record.mSource = source;
  record.mPosition = position;
  trail->setup(record);
  trail->setPosition(0.0f, 0.0f, 0.0f);
  trail->attachToLayer(kGroup, nullptr);
  return trail;
}

void cEffTwinRuinAfterImage::setup(const cSetup& record) {
  // Only the pointer is kept, and every new ghost loads from it, so the string must outlive the
  // trail.
  mFile = record.mFile;
  mSource = record.mSource;
  mPosition = record.mPosition;
}

int32_t cEffTwinRuinAfterImage::liveGhosts() const {
  return static_cast<int32_t>(
      std::count_if(mGhosts.begin(), mGhosts.end(), [](const QelTWeakPointer<QelObjSeq>& g) { return g.get() != nullptr; }));
}

bool cEffTwinRuinAfterImage::coMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    if (mEnd != 0) break;
    // The timer starts at 0, so the first update with a positive step spawns a ghost. A step of
    // 0.5 gives -0.5, then 0.5 after the interval is added.
    L.timer -= getDeltaTime();
    // One ghost each frame unit, whatever the frame step.
    if (L.timer <= 0.0f) {
      L.timer += kInterval;
      mGhosts.erase(std::remove_if(mGhosts.begin(), mGhosts.end(),
                                   [](const QelTWeakPointer<QelObjSeq>& g) { return g.get() == nullptr; }),
                    mGhosts.end());
      startCoroutine(&cEffTwinRuinAfterImage::coAfterImage, new QelCoArgsGhost(kGhostLife), kGhostPriority);
    }
    QEL_CO_YIELD();
  }
  // Ghosts still fading go with the trail.
  for (const QelTWeakPointer<QelObjSeq>& g : mGhosts)
    if (QelObjSeq* seq = g.get()) seq->requestEnd();
  requestRemove();
  QEL_CO_END();
}

bool cEffTwinRuinAfterImage::coAfterImage(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq ghost; QelVec3 position; float elapsed = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsGhost);
  if (mFile == nullptr || mSource.get() == nullptr) QEL_CO_RETURN();
  L.ghost.load(mFile, this, kGhostLayer);
  // A copy taken once: moving mPosition later shifts new ghosts, not those already showing.
  L.position = mPosition;
  L.ghost.setPos(L.position);
  if (QelObjSeq* seq = L.ghost.get()) {
    mGhosts.push_back(QelTWeakPointer<QelObjSeq>(L.ghost.mSeq));
    const float add[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    std::copy(add, add + 4, seq->mParams.mLocalAddColor);
    seq->mParams.mLocalColor[3] = 0.5f;
    const QelObjSeq* source = mSource.get();
    if (source->trackHash() != seq->trackHash()) {
      L.ghost.play(source->trackHash());
      if (QelObjSeq::QelPlayer* player = seq->player())
        if (const QelObjSeq::QelPlayer* from = source->player()) player->setTime(from->mTime);
      // The track set the nodes' blends from the file: the ghost's root
      // draws added onto what lies behind it.
      if (QelObjSeq::QelNode* root = seq->findNode(kRootNode))
        if (root->mSprite) root->mSprite->mState.colorBlend = kGhostDrawMode;
    }
    // Paused, the ghost holds the pose it was given while the source plays on.
    seq->pause();
  }
  for (;;) {
    L.elapsed += getDeltaTime();
    // Checked on each pass before the source's layer is read below, so a vanished source ends the
    // ghost early.
    if (L.elapsed >= A.life || mSource.get() == nullptr) break;
    if (QelObjSeq* seq = L.ghost.get()) {
      seq->mParams.mLocalColor[0] = 1.0f;
      seq->mParams.mLocalColor[1] = 0.3f;
      seq->mParams.mLocalColor[2] = 0.3f;
      // With a life of 8, alpha is 0.75 at 2 elapsed and 0.25 at 6.
      seq->mParams.mLocalColor[3] = 1.0f - L.elapsed / A.life;
      seq->setLayer(mSource.get()->layer() - 1);
    }
    QEL_CO_YIELD();
  }
  L.ghost.end();
  QEL_CO_END();
}
