/*
 * Flies platforms across a room and breaks them under the player. The manager computes its
 * rectangle once, then runs two independent countdowns that each launch one platform variant from
 * a side edge toward the opposite one. A platform gets its sprite and body in the constructor, but
 * its velocity only when its stay coroutine starts, computed from the mTarget that create stored.
 * After that it polls for having passed the target or being ridden, and both paths end in
 * requestRemove.
 */
#include "game/gimmicks/cGmkWorkMBsD01.h"

#include <cfloat>
#include <cmath>
#include <span>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"

QEL_DEFINE_DTI(cGmkWorkMBsD01, cGmkWork)
QEL_DEFINE_DTI(cGmkWorkMBsD01::cGmkWorkMBsD01Manager, cGmkWork)

namespace {

struct VariantRow {
  const char* idle;
  const char* crack;
  float width;
};
// Indexed by variant, so hasBody must hold before a lookup. The width sizes the solid body and
// also sets how far hasPassed lets the platform overshoot.
constexpr VariantRow kVariants[2] = {{"2cell", "2cell_Crack", 32.0f}, {"1cell", "1cell_Crack", 16.0f}};
constexpr float kBodyHeight = 8.0f;
constexpr float kMinSpeed = 1.2f, kSpeedRange = 0.4f;
constexpr float kDebrisSpread = 8.0f;
constexpr uint32_t kGroup = 2;
constexpr float kCell = 16.0f;
constexpr float kReloads[5] = {150.0f, 180.0f, 210.0f, 240.0f, 270.0f};

}  // namespace

cGmkWorkMBsD01::cGmkWorkMBsD01(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  mSeq.loadWithHitParams(spriteFile(), this, kDrawLayer, true);
  // Any other variant would index past the two table rows; it gets no track and no body.
  if (hasBody()) {
    const VariantRow& row = kVariants[variant()];
    mSeq.play(hashName(row.idle));
    if (mAdjustControl) {
      mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0.0f, 0.0f, row.width, kBodyHeight}, kBodyCode,
                                      mObjController.mPosition);
      mAdjustControl->setObjAdjustEnable(true);
    }
  }
  mHitFlags &= ~kAutoHp;
}

const char* cGmkWorkMBsD01::spriteFile() const {
  switch (mCreateArgs[1]) {
    case 1: return "Set98_02.osb";
    case 2: return "Set98_03.osb";
    default: return "Set98_01.osb";
  }
}

cGmkWorkMBsD01::SPtr cGmkWorkMBsD01::create(const QelVec3& start, const QelVec3& target, int32_t variant,
                                            int32_t spriteSelector) {
  SPtr platform(new cGmkWorkMBsD01(variant, spriteSelector, 0, 0));
  placeAt(platform.get(), start, 0);
  // Must be set before the platform first runs, because coActionStay reads the target once to fix
  // direction and speed.
  platform->mTarget = target;
  return platform;
}

bool cGmkWorkMBsD01::isRidden() {
  cGameManager* game = getGameManager();
  cHitWork* player = game != nullptr ? cHitWork::dtiCast(game->getPlayer()) : nullptr;
  if (player == nullptr || !player->mAdjustControl || !mAdjustControl || !hasBody()) return false;
  return mAdjustControl->isRider(player->mAdjustControl.get());
}

// Tests the trailing edge, so the whole body has to clear the target. With width 32 and target x
// 100, a rightward platform has passed beyond x 116 and a leftward one below x 84. Without a body
// the centre alone counts.
bool cGmkWorkMBsD01::hasPassed() const {
  const float half = hasBody() ? kVariants[variant()].width / 2.0f : 0.0f;
  const float x = mObjController.mPosition.x;
  return mLeftward != 0 ? mTarget.x > x + half : mTarget.x < x - half;
}

bool cGmkWorkMBsD01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGmkWorkMBsD01::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkMBsD01::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    const QelVec3 to = mTarget - mObjController.mPosition;
    const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // Equal points give no direction: the platform stays where it is.
    const QelVec3 direction = length > 0.0f ? QelVec3(to.x / length, to.y / length, to.z / length) : QelVec3();
    // A random value of 0.5 gives 0.5 * 0.4 + 1.2 = 1.4. The velocity is set once and not
    // corrected in the loop below, so the path stays straight.
    const float speed = randFloat() * kSpeedRange + kMinSpeed;
    setTweenVelocity(0, direction.x * speed, FLT_MAX);
    setTweenVelocity(1, direction.y * speed, FLT_MAX);
    // A zero direction counts as rightward. With the target equal to the position hasPassed then
    // stays false, so such a platform waits until it is ridden.
    mLeftward = direction.x < 0.0f ? 1 : 0;
  }
  for (;;) {
    // Checked before the ride test: a platform already past its target goes without cracking, even
    // with the player on it.
    if (hasPassed()) {
      requestRemove();
      QEL_CO_RETURN();
    }
    // Leaving the loop also ends the hasPassed test, so a cracking platform may fly beyond its
    // target.
    if (isRidden()) break;
    QEL_CO_YIELD();
  }
  if (hasBody()) mSeq.play(hashName(kVariants[variant()].crack));
  // The move tweens are stopped only after this wait, so the platform keeps flying while it
  // cracks.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kCrackFrames));
  mObjController.stopMoveTweens();
  spawnDebris();
  requestRemove();
  QEL_CO_END();
}

void cGmkWorkMBsD01::spawnDebris() {
  // Drawn once, outside the lambda, so both sides of a two-cell platform show the same first
  // track.
  const uint32_t first[1] = {hashName((getRandom() & 1) != 0 ? "Hahen02" : "Hahen01")};
  const uint32_t second[1] = {hashName("Hahen03")};
  const QelVec3 at = mObjController.mPosition;
  const auto piece = [&](int32_t kind, const uint32_t* track, float x) {
    cEffBrokenPiece02::cCreateInfo info;
    info.userWord = static_cast<int32_t>(getContextWord());
    info.position = QelVec3(x, at.y, at.z);
    info.count = kind;
    info.spriteFile = spriteFile();
    info.partCount = 1;
    info.partHashes = track;
    info.randomFlipX = false;
    info.randomFlipY = false;
    info.directionMode = cEffBrokenPiece02::kFromCentre;
    info.centre = at;
    info.speed = 0.5f;
    info.angleSpread = 0.2f;
    info.speedVariation = 0.5f;
    cEffBrokenPiece02::create(info);
  };
  // Variant 0 scatters a pair of pieces either side; the others one in the middle.
  const float spreads[2] = {kDebrisSpread, -kDebrisSpread};
  const float centre[1] = {0.0f};
  // A span does not own its elements, so both offset arrays are named locals that outlive the
  // loop. At x 100, variant 0 puts pieces at 108 and 92.
  const std::span<const float> offsets = variant() == 0 ? std::span<const float>(spreads) : std::span<const float>(centre);
  for (const float dx : offsets) {
    piece(1, first, at.x + dx);
    piece(2, second, at.x + dx);
  }
}

// ---- The manager ----

cGmkWorkMBsD01::cGmkWorkMBsD01Manager::cGmkWorkMBsD01Manager(int32_t a, int32_t b, int32_t c, int32_t d,
                                                             int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
}

QelWorkBase* cGmkWorkMBsD01::cGmkWorkMBsD01Manager::createFromSet(const QelVec3& pos, uint32_t, uint8_t param,
                                                                  int32_t a, int32_t b, int32_t c, uint32_t setName) {
  cGmkWorkMBsD01Manager* work = new cGmkWorkMBsD01Manager(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

bool cGmkWorkMBsD01::cGmkWorkMBsD01Manager::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // The unsigned cast keeps the width from going negative, so left never exceeds right. Centred
    // on (100, 50), a size of 200 by 100 gives the rectangle 0, 0, 200, 100.
    const float w = static_cast<float>(static_cast<uint32_t>(mCreateArgs[1]));
    const float h = static_cast<float>(static_cast<uint32_t>(mCreateArgs[2]));
    const QelVec3& at = mObjController.mPosition;
    mRect[0] = at.x - w / 2;
    mRect[1] = at.y - h / 2;
    mRect[2] = at.x + w / 2;
    mRect[3] = at.y + h / 2;
  }
  changeAction(&cGmkWorkMBsD01Manager::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Start rows are 7 to 9 for two cells (112 to 144 above the lower edge) and 10 to 14 for one cell
// (160 to 224). Target rows are 2 to 6 (32 to 96), so each flight descends. The rectangle's height
// does not limit the rows, and startSpan must not be zero because it is a divisor.
void cGmkWorkMBsD01::cGmkWorkMBsD01Manager::launch(int32_t variant, uint32_t startBase, uint32_t startSpan) {
  const float startY = mRect[1] + static_cast<float>(getRandom() % startSpan + startBase) * kCell;
  const float targetY = mRect[1] + static_cast<float>(getRandom() % 5 + 2) * kCell;
  const bool fromRight = (getRandom() & 1) != 0;
  const QelVec3 start(fromRight ? mRect[2] : mRect[0], startY, 0.0f);
  const QelVec3 target(fromRight ? mRect[0] : mRect[2], targetY, 0.0f);
  cGmkWorkMBsD01::SPtr platform = cGmkWorkMBsD01::create(start, target, variant, mCreateArgs[0]);
  platform->attachToLayer(kGroup, nullptr);
}

bool cGmkWorkMBsD01::cGmkWorkMBsD01Manager::coActionStay(QEL_CO_PARAMS) {
  // Both countdowns must survive the yields, hence coroutine locals. Starting at zero, they launch
  // one platform of each variant on the first pass.
  QEL_CO_LOCALS(float twoCell = 0.0f; float oneCell = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    // Reaching zero launches on the following pass, not the same one: with a delta of 1, a reload
    // of 150 puts launches 151 passes apart.
    if (L.twoCell > 0.0f) {
      L.twoCell -= getDeltaTime();
    } else {
      launch(0, 7, 3);
      L.twoCell = kReloads[getRandom() % 5];
    }
    if (L.oneCell > 0.0f) {
      L.oneCell -= getDeltaTime();
    } else {
      launch(1, 10, 5);
      L.oneCell = kReloads[getRandom() % 5];
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
