/*
 * Runs a poison generator and its pool as two works joined by one number: the generator writes the
 * water's mPurified, and the water's two actions poll it and change the tiles and the hit shape to
 * match. The generator makes the water first, then its actions run in a ring of move, before stop,
 * stop and reboot, which ends at stop when the first creation value is 0. Each work holds the
 * other weakly.
 */
#include "game/gimmicks/cGmkWork19.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkHitCell.h"

QEL_DEFINE_DTI(cGmkWork19WaterSeq, QelObject)
QEL_DEFINE_DTI(cGmkWork19Water, cGmkWork)
QEL_DEFINE_DTI(cGmkWork19, cGmkWork)

namespace {

constexpr const char* kPackage = "Set19_01.osb";
constexpr const char* kPaletteGroup = "Set19_01.osp";
constexpr int32_t kGeneratorLayer = 15, kTileLayer = 6, kSparkleLayer = 15;

// The water's attack record, which every tile rectangle names.
const HitAttackData kWaterAttack{0, 0, 1.0f, 2, 0, 0};
// The generator's rectangles are ordinary ones (kind 0).
const uint32_t kOrdinaryKind = 0;

// Damage never removes the generator or its water.
void setUpPoolWork(cGmkWork& work, uint32_t def) {
  work.setWorkDef(def);
  work.setDirection(cActWork::kDirRight);
  work.mHitFlags |= cHitWork::kHitEnable;
  work.mHitFlags &= ~cHitWork::kAutoHp;
}

void playPalette(cObjSeq& seq, const char* anime) {
  if (QelObjSeq* s = seq.get()) s->playPaletteAnime(hashName(kPaletteGroup), hashName(anime));
}

// The scene's scroll colour on a sprite, so it follows the map layers.
void tintWithScroll(cObjSeq& seq) {
  cScene* scene = ::getCurrentScene();
  cScene::cScrollControlMember* scroll = scene != nullptr ? scene->getScrollControl() : nullptr;
  QelObjSeq* s = seq.get();
  if (scroll == nullptr || s == nullptr) return;
  for (int i = 0; i < 4; ++i) s->mParams.mLocalColor[i] = scroll->mColor[i];
}

}  // namespace

// ---- A tile ----

cGmkWork19WaterSeq::cGmkWork19WaterSeq(const QelVec3& position, cGmkWork19Water* water, int32_t part)
    : mWater(water), mPart(part), mPos(position) {
  if (water == nullptr) return;
  mSeq.loadWithHitParams(kPackage, water, kTileLayer, true);
  if (QelObjSeq* s = mSeq.get()) {
    // A tile keeps this poisoned track for good: cleaning and poisoning change just the palette,
    // through the "Poison_Water" and "Water_Poison" animations.
    s->playTrack(trackHash(part, kPoisoned), "", true);
    s->clonePalette();
  }
  playPalette(mSeq, "Poison");
  mSeq.setPos(position);
}

cGmkWork19WaterSeq::~cGmkWork19WaterSeq() { endEffect(); }

uint32_t cGmkWork19WaterSeq::trackHash(int32_t part, int32_t state) {
  static const char* const kTracks[6] = {"PoisonWater_L", "water_L", "PoisonWater_Mid",
                                         "water_Mid",     "PoisonWater_R", "water_R"};
  // The tracks are paired by part, poisoned before clean: part 1 in state 0 gives index 2,
  // "PoisonWater_Mid", and part 2 in state 1 gives 5, "water_R".
  const int32_t index = 2 * part + state;
  return index >= 0 && index < 6 ? hashName(kTracks[index]) : 0;
}

void cGmkWork19WaterSeq::startPurify() {
  if (mState != kClean) {
    playPalette(mSeq, "Poison_Water");
    cGmkWork19Water* water = mWater.get();
    if (mEffectSeq.get() == nullptr && water != nullptr) {
      mEffectSeq.load("Battle.osb", water, kSparkleLayer);
      if (QelObjSeq* s = mEffectSeq.get()) s->playTrack(hashName("Purify_S"), "", true);
      mEffectSeq.setPos(QelVec3(mPos.x + 8.0f, mPos.y - 16.0f, mPos.z));
    }
  }
  mState = kClean;
}

void cGmkWork19WaterSeq::endEffect() { mEffectSeq.end(); }

// ---- The water ----

cGmkWork19Water::cGmkWork19Water(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setUpPoolWork(*this, kWorkDef);
  mHitParams->mAttackData = &kWaterAttack;
  mHitParams->mAttackDataCount = 1;
  startCoroutine(&cGmkWork19Water::coUpdateScroll, nullptr, kMainPriority, true);
}

cGmkWork19Water::~cGmkWork19Water() { mSegments.clear(); }

void cGmkWork19Water::buildSegments(int32_t count, int32_t direction, bool checkFlag, int32_t flagOffset) {
  // Tiles are placed left to right whichever side the pool is on, so a left pool of 3 fills x -48,
  // -32 and -16, while a right one fills 0, 16 and 32.
  float x = direction < 0 ? -cGmkWork19::kCellWidth * float(count) : 0.0f;
  auto add = [&](int32_t part) {
    mSegments.push_back(cGmkWork19WaterSeq::SPtr(new cGmkWork19WaterSeq(QelVec3(x, 0, 0), this, part)));
    x += cGmkWork19::kCellWidth;
  };
  // One tile gives just a left end, two give both ends, and more put count - 2 middles between
  // them; 0 makes none.
  if (count >= 1) add(cGmkWork19WaterSeq::kLeft);
  for (int32_t i = 0; i < count - 2; ++i) add(cGmkWork19WaterSeq::kMiddle);
  if (count >= 2) add(cGmkWork19WaterSeq::kRight);
  if (checkFlag && checkGameFlag(cGmkWork19::kStoppedFlag + flagOffset)) mPurified = 1;
}

bool cGmkWork19Water::coUpdateScroll(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    for (const cGmkWork19WaterSeq::SPtr& tile : mSegments) tintWithScroll(tile->mSeq);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork19Water::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cGmkWork19Water::coActionPoison, "coActionPoison");
  for (;;) {
    // The weak pointer empties when the generator ends. This check is what ends the water then, as
    // the generator's destructor just drops its own link.
    if (!mOwner) {
      setKill(true);
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Waits on the value and not on a change of it, so a request written while the other action was
// still in its 5-frame wait is picked up as soon as this one starts.
bool cGmkWork19Water::coActionPoison(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mPurified != 1) QEL_CO_YIELD();
  for (const cGmkWork19WaterSeq::SPtr& tile : mSegments) tile->startPurify();
  {
    SoundSPtr sound;
    playSound(sound, kPurifySound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // The pool goes on hurting for 5 frames while the colour turns, then the hit shape goes; the
  // sparkle stays 5 frames more.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kChangeFrames));
  setHitEnable(false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kChangeFrames));
  for (const cGmkWork19WaterSeq::SPtr& tile : mSegments) tile->endEffect();
  changeAction(&cGmkWork19Water::coActionClean, "coActionClean");
  QEL_CO_END();
}

bool cGmkWork19Water::coActionClean(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mPurified != 0) QEL_CO_YIELD();
  for (const cGmkWork19WaterSeq::SPtr& tile : mSegments) {
    // Tiles that were never cleaned skip the way back. Resetting mState lets the next startPurify
    // work again.
    if (tile->mState != cGmkWork19WaterSeq::kPoisoned) playPalette(tile->mSeq, "Water_Poison");
    tile->mState = cGmkWork19WaterSeq::kPoisoned;
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kChangeFrames));
  setHitEnable(true);
  changeAction(&cGmkWork19Water::coActionPoison, "coActionPoison");
  QEL_CO_END();
}

// ---- The generator ----

cGmkWork19::cGmkWork19(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setUpPoolWork(*this, kWorkDef);
  mHitParams->mDefenceKinds = &kOrdinaryKind;
  mHitParams->mDefenceKindCount = 1;
  mSeq.loadWithHitParams(kPackage, this, kGeneratorLayer, true);
  if (QelObjSeq* s = mSeq.get()) {
    s->playTrack(trackHash(kRunning), "", true);
    s->clonePalette();
  }
  startCoroutine(&cGmkWork19::coUpdateScroll, nullptr, kMainPriority, true);
}

cGmkWork19::~cGmkWork19() {
  mSeq.end();
  mWater.reset();
}

QelWorkBase* cGmkWork19::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t) {
  cGmkWork19* work = new cGmkWork19(param, a, b, c, 0);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

uint32_t cGmkWork19::trackHash(int32_t anim) {
  static const char* const kTracks[4] = {"Generator_Vomit", "Generator_Stop", "Generator_Down", "Generator_Start"};
  return anim >= 0 && anim < 4 ? hashName(kTracks[anim]) : 0;
}

void cGmkWork19::play(int32_t anim) {
  mAnimIndex = anim;
  if (QelObjSeq* s = mSeq.get()) s->playTrack(trackHash(anim), "", true);
}

void cGmkWork19::setWaterPurified(int32_t purified) {
  if (cGmkWork19Water* water = mWater.get()) water->mPurified = purified;
}

void cGmkWork19::createWater() {
  cGmkWork19Water* water = new cGmkWork19Water;
  // The owner must be set before the water's coMain first runs, or the water would kill itself on
  // that pass.
  water->mOwner = this;
  water->setControllerPosition(mObjController.mPosition);
  water->mLastPos = mObjController.mPosition;
  mWater = water;
  water->attachToLayer(2, nullptr);

  const float x = mObjController.mPosition.x, y = mObjController.mPosition.y;
  // The cell to the left is tried first, so a generator with water on both sides takes the left
  // pool. At x 160 the probes are 152, in column 9, and 168, in column 10.
  int32_t column = gmkCellOf(x - 8.0f);
  const int32_t row = gmkCellOf(y - 8.0f);
  QelScroll* scroll = gmkStageScroll();
  auto water0 = [&](int32_t c) { return scroll != nullptr && isWaterTile(scroll->getTile(0, c, row)); };
  int32_t direction = -1;
  if (!water0(column)) {
    direction = 1;
    column = gmkCellOf(x + 8.0f);
  }
  int32_t count = 0;
  // Counts outward up to the first tile that is not water. With none on either side, or without a
  // stage scroll, the direction ends as 1 and the count as 0.
  for (; water0(column); column += direction) ++count;
  mWaterDir = direction;
  // A scale of -1 mirrors the sprite toward a pool on the left.
  if (QelObjSeq* s = mSeq.get()) s->mParams.mLocalMatrix.scale(QelVec3(float(direction), 1.0f, 1.0f));
  if (cGmkWork19Water* live = mWater.get()) live->buildSegments(count, direction, mCreateArgs[0] != 0, mCreateArgs[1]);
}

int32_t cGmkWork19::getFloorKindAt(const QelVec3& point) {
  cGmkWork19Water* water = mWater.get();
  if (water == nullptr || mWaterDir == 0) return 0;
  // The hit bit decides here and not mPurified, so the floor is poisonous just as long as the
  // water's hit shape is on.
  if ((water->mHitFlags & kHitEnable) == 0) return 0;
  const QelVec3& at = mObjController.mPosition;
  const float span = kCellWidth * static_cast<float>(water->mSegments.size());
  // With the generator at (160, 100) and 3 tiles on the left, the pool spans x 112 to 160 and y 84
  // to 100.
  const float left = mWaterDir <= 0 ? at.x - span : at.x;
  const float right = mWaterDir <= 0 ? at.x : at.x + span;
  const bool across = left <= point.x && point.x <= right;
  const bool below = at.y - kPoolDepth <= point.y && point.y <= at.y;
  return across && below ? kFloorPoison : 0;
}

bool cGmkWork19::onDamageApplied(const QelHitContact&, uint8_t fresh, cHitResultData& result) {
  const uint32_t type = result.mAttack.mAttackType;
  if (fresh && (isAttackGroupC(type) || type == 1)) mGenHitFlags |= kHitQualified;
  return false;
}

bool cGmkWork19::coUpdateScroll(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    tintWithScroll(mSeq);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork19::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The pool is measured here and not in the constructor, as createFromSet sets the position after
  // that. It must also come before coActionMove, whose setWaterPurified needs mWater.
  createWater();
  changeAction(&cGmkWork19::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork19::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Forgets a hit noted before this action began, which would otherwise stop the generator the
  // moment it restarts.
  mGenHitFlags &= ~kHitQualified;
  play(kRunning);
  setWaterPurified(0);
  while ((mGenHitFlags & kHitQualified) == 0) QEL_CO_YIELD();
  if (mCreateArgs[0] == 0) setGameFlag(kStoppedFlag + mCreateArgs[1], true);
  playPalette(mSeq, "Poison_Water");
  changeAction(&cGmkWork19::coActionBeforeStop, "coActionBeforeStop");
  QEL_CO_END();
}

bool cGmkWork19::coActionBeforeStop(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitEnable(false);
  play(kStopping);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  play(kDown);
  // The water is told after the stopping track has played out, so it stays poisoned while the
  // generator goes down.
  setWaterPurified(1);
  changeAction(&cGmkWork19::coActionStop, "coActionStop");
  QEL_CO_END();
}

bool cGmkWork19::coActionStop(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mCreateArgs[0] != 0) changeAction(&cGmkWork19::coActionReboot, "coActionReboot");
  QEL_CO_END();
}

bool cGmkWork19::coActionReboot(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Set by hand and not through play(): the index says restarting for the whole wait, while the
  // down track stays on the sprite until the wait ends.
  mAnimIndex = kRestarting;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRebootFrames));
  if (QelObjSeq* s = mSeq.get()) s->playTrack(trackHash(kRestarting), "", true);
  playPalette(mSeq, "Water_Poison");
  QEL_CO_YIELD();
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setHitEnable(true);
  changeAction(&cGmkWork19::coActionMove, "coActionMove");
  QEL_CO_END();
}

// The players' floor test over every generator of the gimmick group.
int32_t getWaterFloorKindAt(const QelVec3& point) {
  int32_t kind = 0;
  if (getGameManager() == nullptr) return kind;
  if (cWorkGroup* gimmicks = getWorkGroup(cWorkGroup::kGimmicks)) {
    gimmicks->forEach([&](QelWorkBase* w) {
      // The walk over the group goes on after an answer, so the rest are skipped here and the
      // first kind that isn't 0 wins.
      if (kind != 0) return;
      if (cGmkWork19* generator = cGmkWork19::dtiCast(w)) kind = generator->getFloorKindAt(point);
    });
  }
  return kind;
}
