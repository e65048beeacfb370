/*
 * Leaves frozen copies of a sprite behind it. coMain picks a spawning coroutine by type, and that
 * starts one coroutine per image, each with its own argument record of life, drift and drift time.
 * startImage() and endImage() bracket every image and keep the live count, by which coMain holds
 * the effect until the last image has ended. The source work and its sequence are held by weak
 * links, so the coroutines test them again after a yield.
 */
#include "game/effects/cEffAfterImage.h"

#include <algorithm>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cActWork.h"
#include "game/actor/cObjSeq.h"

QEL_DEFINE_DTI(cEffAfterImage, cEffWork)
QEL_DEFINE_DTI(cEffAfterImage::cControlBase, QelObject)

namespace {

constexpr float kDenseInterval = 2.0f;
constexpr float kDenseLife = 16.0f;
constexpr float kSparseInterval = 6.0f;
constexpr float kSparseLife = 36.0f;
constexpr float kBurstLife = 16.0f;
// A rate, not a total: the offset is applied per unit of time for 4 units, so at a step of one
// frame each image drifts 32 in all.
constexpr float kSpreadDistance = 8.0f;
constexpr float kSpreadTime = 4.0f;
constexpr float kBlinkTime = 2.0f;

// Add colours by colour index and stage; the alpha of the tint is unused.
constexpr float kTint[3][3][4] = {
    {{0.3f, 0.3f, 1.0f, 0.0f}, {0.1f, 0.1f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}},
    {{1.0f, 0.3f, 0.3f, 0.0f}, {1.0f, 0.1f, 0.1f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}},
    {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
};
constexpr float kStageAlpha[3] = {0.8f, 0.75f, 0.5f};

void setColor(QelObjSeq& seq, const float (&c)[4]) { std::copy(c, c + 4, seq.mParams.mLocalColor); }

void placeImage(cObjSeq& image, const QelVec3& scale, const QelVec3& position) {
  QelObjSeq* seq = image.get();
  if (seq == nullptr) return;
  seq->mParams.mLocalMatrix.setScaling(scale);
  seq->mParams.mLocalMatrix.translate(position);
}

}  // namespace

bool cEffAfterImage::cControlBase::isEnabled(cObjSeq& image) {
  (void)image;
  return true;
}

bool cEffAfterImage::cControlBase::acceptFrame(cEffAfterImage& effect, cWork* source, cObjSeq& image,
                                               QelVec3& scale, QelVec3& position) {
  (void)effect, (void)source, (void)image, (void)scale, (void)position;
  return true;
}

cEffAfterImage* cEffAfterImage::cCreateInfo::create() const {
  cEffAfterImage* effect = new cEffAfterImage(mType, 0, 0, 0, mContext);
  effect->setup(*this);
  effect->attachToLayer(mGroupIndex, nullptr);
  return effect;
}

cEffAfterImage::cEffAfterImage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context)
    : cEffWork(a, b, c, d, context), mTrackName("main") {
  setWorkDef(kWorkDef);
}

void cEffAfterImage::setup(const cCreateInfo& info) {
  setPosition(0.0f, 0.0f, 0.0f);
  mSource = info.mSource;
  // std::string must not be given a null pointer, so a missing name becomes an empty one.
  mFile = info.mFile != nullptr ? info.mFile : "";
  mSourceSeq = info.mSourceSeq;
  mTrackName = info.mTrackName;
  mMode = info.mMode;
  mDirection = info.mDirection;
  mPaletteGroup = info.mPaletteGroup;
  mPaletteAnime = info.mPaletteAnime;
  mControl = info.mControl;
  mFlipByFacing = info.mFlipByFacing;
}

// This ends the spawning only; images already out run on until their life is over or the source
// sequence goes.
bool cEffAfterImage::isFinished() { return mStop || mSource.get() == nullptr || mSourceSeq.get() == nullptr; }

int32_t cEffAfterImage::imageLayer() {
  const QelObjSeq* source = mSourceSeq.get();
  return source != nullptr ? source->layer() - 1 : kImageLayer;
}

void cEffAfterImage::startImage(cObjSeq& image, QelVec3& position) {
  // Counted before the load can fail, since endImage() takes one off whether or not a sequence was
  // made.
  ++mLiveImages;
  image.load(mFile.c_str(), this, kImageLayer);
  QelObjSeq* seq = image.get();
  if (seq == nullptr) return;
  // Both have to be set, and 0 counts as set. The palette is cloned first so that the animation
  // changes this image alone.
  if (mPaletteGroup != kNoPalette && mPaletteAnime != kNoPalette) {
    seq->clonePalette();
    seq->playPaletteAnime(static_cast<uint32_t>(mPaletteGroup), static_cast<uint32_t>(mPaletteAnime));
  }
  if (const QelObjSeq* source = mSourceSeq.get()) {
    // The track is chosen before the time is copied, since the time belongs to that track; the
    // pause below then freezes the copy on the frame.
    if (source->trackHash() != seq->trackHash()) image.play(source->trackHash());
    if (QelObjSeq::QelPlayer* player = seq->player()) {
      if (const QelObjSeq::QelPlayer* from = source->player()) player->setTime(from->mTime);
    }
  }
  seq->pause();
  cWork* source = mSource.get();
  position = source != nullptr ? source->mObjController.mPosition : QelVec3();
  seq->mParams.mLocalMatrix.setTranslation(position);
}

void cEffAfterImage::endImage(cObjSeq& image) {
  image.end();
  --mLiveImages;
}

bool cEffAfterImage::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switch (type()) {
    case kBlueSilhouette:
    case kRedSilhouette:
    case kOwnColours:
      startCoroutine(&cEffAfterImage::coMainType00, nullptr, kMainPriority);
      break;
    case kBlink:
    case kBlinkSpread:
      startCoroutine(&cEffAfterImage::coMainType01, nullptr, kMainPriority);
      break;
    case kBlueTint:
    case kRedTint:
      startCoroutine(&cEffAfterImage::coMainType02, nullptr, kMainPriority);
      break;
    default:
      mStop = true;
      break;
  }
  while (!isFinished() || mLiveImages > 0) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

void cEffAfterImage::stepSpawner(float& countdown, Coroutine image) {
  countdown -= getDeltaTime();
  // At 0 already: the dense trail shows an image every second frame.
  if (countdown > 0.0f) return;
  const bool dense = mMode == 1;
  // Set afresh rather than added to, so a long frame is not made up for: from 2, a step of 3
  // leaves -1, one image starts and the count is 2 again.
  countdown = dense ? kDenseInterval : kSparseInterval;
  QelTSharedPointer<QelCoArgsImage> args(new QelCoArgsImage(dense ? kDenseLife : kSparseLife));
  startCoroutine(image, args.get(), kImagePriority);
}

bool cEffAfterImage::coMainType00(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float countdown = 0.0f;);
  QEL_CO_BEGIN();
  while (!isFinished()) {
    stepSpawner(L.countdown, qelCoEntry<cEffAfterImage>(&cEffAfterImage::coAfterImage00));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffAfterImage::coMainType02(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float countdown = 0.0f;);
  QEL_CO_BEGIN();
  while (!isFinished()) {
    stepSpawner(L.countdown, qelCoEntry<cEffAfterImage>(&cEffAfterImage::coAfterImage02));
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEffAfterImage::coMainType01(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float count = kBurstLife;);
  QEL_CO_BEGIN();
  if (type() == kBlink) {
    QelTSharedPointer<QelCoArgsImage> args(new QelCoArgsImage(kBurstLife));
    startCoroutine(&cEffAfterImage::coAfterImage01, args.get(), kImagePriority);
  } else {
    // A zero direction stays zero: the two images then blink in one place.
    mDirection = mDirection.normalized();
    // Direction (1, 0, 0) turns into an offset along y, and the two images drift apart on opposite
    // sides of that direction.
    const QelVec3 offset = rotateVectorZ(mDirection, kQelPi / 2.0f) * kSpreadDistance;
    QelTSharedPointer<QelCoArgsImage> a(new QelCoArgsImage(kBurstLife, offset, kSpreadTime));
    QelTSharedPointer<QelCoArgsImage> b(new QelCoArgsImage(kBurstLife, offset * -1.0f, kSpreadTime));
    startCoroutine(&cEffAfterImage::coAfterImage01, a.get(), kImagePriority);
    startCoroutine(&cEffAfterImage::coAfterImage01, b.get(), kImagePriority);
  }
  for (;;) {
    L.count -= getDeltaTime();
    if (L.count < 0.0f) break;
    QEL_CO_YIELD();
  }
  // Without this the effect would stay for as long as its source lives, since nothing else ends a
  // burst.
  mStop = true;
  QEL_CO_END();
}

bool cEffAfterImage::coAfterImage00(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq image; QelVec3 position; float elapsed = 0.0f; float stageLength = 0.0f;
                int32_t colour = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgsImage);
  startImage(L.image, L.position);
  if (QelObjSeq* seq = L.image.get(); seq != nullptr && type() != kOwnColours) {
    // Black takes out the sprite's own colours, leaving the add colour to form a flat silhouette.
    // The alpha here is replaced by the stage's in the loop.
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    setColor(*seq, black);
  }
  L.stageLength = A.life / 3.0f;
  L.colour = std::min(type(), 2);
  // Only the sequence is tested, not isFinished(), so a stopped effect still lets its images fade
  // out.
  while (mSourceSeq.get() != nullptr) {
    L.elapsed += getDeltaTime();
    if (L.elapsed >= A.life) break;
    if (QelObjSeq* seq = L.image.get()) {
      // With a life of 36 each stage lasts 12: elapsed 11 gives stage 0, 12 gives 1 and 24 gives
      // 2. The cap keeps rounding from reaching past the three stages of the tables.
      const int32_t stage = std::min(static_cast<int32_t>(L.elapsed / L.stageLength), 2);
      seq->mParams.mLocalColor[3] = kStageAlpha[stage];
      std::copy(kTint[L.colour][stage], kTint[L.colour][stage] + 4, seq->mParams.mLocalAddColor);
      seq->setLayer(imageLayer());
    }
    QEL_CO_YIELD();
  }
  endImage(L.image);
  QEL_CO_END();
}

bool cEffAfterImage::coAfterImage01(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq image; QelVec3 position; float blink = 0.0f; bool visible = false;);
  QEL_CO_BEGIN_ARGS(QelCoArgsImage);
  startImage(L.image, L.position);
  while (mSourceSeq.get() != nullptr) {
    // The life is counted down in the argument record itself, so two images must not share one.
    A.life -= getDeltaTime();
    if (A.life <= 0.0f) break;
    {
      const float dt = getDeltaTime();
      if (A.moveTime > 0.0f) {
        A.moveTime -= dt;
        L.position = L.position + A.offset * dt;
      }
      L.blink -= dt;
      QelObjSeq* seq = L.image.get();
      // The timer starts at 0 and the image as hidden, so the first pass shows it; after that it
      // toggles every 2 frames.
      if (L.blink <= 0.0f) {
        L.blink = kBlinkTime;
        L.visible = !L.visible;
        if (seq != nullptr) seq->mParams.mVisible = L.visible;
      }
      if (seq != nullptr) seq->mParams.mLocalMatrix.setTranslation(L.position);
    }
    QEL_CO_YIELD();
  }
  endImage(L.image);
  QEL_CO_END();
}

bool cEffAfterImage::coAfterImage02(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cObjSeq image; QelVec3 position; QelVec3 scale; float elapsed = 0.0f; int32_t colour = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgsImage);
  startImage(L.image, L.position);
  L.scale = QelVec3(1.0f, 1.0f, 1.0f);
  L.colour = type() - kBlueTint;
  if (L.colour != 0 && L.colour != 1) L.colour = 1;
  if (cWork* source = mSource.get()) {
    cActWork* act = mFlipByFacing ? cActWork::dtiCast(source) : nullptr;
    // With the facing in use, x is exactly 1 or -1 and the source's own scale is left out; a
    // source that is no cActWork falls back to its scale.
    L.scale.x = act != nullptr ? (act->isFacingLeft() ? -1.0f : 1.0f) : source->mObjController.mScale.x;
  }
  placeImage(L.image, L.scale, L.position);
  if (mControl) {
    if (L.image.get() != nullptr) mControl->isEnabled(L.image);
  }
  while (mSourceSeq.get() != nullptr) {
    L.elapsed += getDeltaTime();
    if (L.elapsed >= A.life) break;
    // What the control changed last frame shows now.
    placeImage(L.image, L.scale, L.position);
    if (QelObjSeq* seq = L.image.get()) {
      setColor(*seq, kTint[L.colour][0]);
      // Has to follow setColor(), which writes the table's alpha of 0. At a life of 36, elapsed 9
      // gives 0.75.
      seq->mParams.mLocalColor[3] = 1.0f - L.elapsed / A.life;
      seq->setLayer(imageLayer());
      // The source handed over may be null, as the loop tests only the sequence.
      if (mControl) mControl->acceptFrame(*this, mSource.get(), L.image, L.scale, L.position);
    }
    QEL_CO_YIELD();
  }
  endImage(L.image);
  QEL_CO_END();
}
