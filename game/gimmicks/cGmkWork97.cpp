/*
 * Builds a solid body for a platform and cycles it through its in, wait and out tracks as mShown
 * asks. coMain creates the body disabled and starts two coroutines side by side: coActionMain
 * turns the body on after the in track and off before the out track, while coCheckRidePlayer
 * watches for landings. Both reach the owner through liveOwner, so a platform without one behaves
 * the same but reports to nobody.
 */
#include "game/gimmicks/cGmkWork97.h"

#include <array>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/mid_bosses/cMBsWorkO01FloorManager.h"

QEL_DEFINE_DTI(cGmkWork97, cGmkWork)

namespace {

constexpr const char* kPackage = "Set97_01.osb";
constexpr int32_t kSizeTypes = 3;
// In pixels, at 16 to a cell: 2, 5 and 22 cells give 32, 80 and 352. The order must match kTracks,
// since one size type indexes both.
constexpr float kWidths[kSizeTypes] = {32.0f, 80.0f, 352.0f};
constexpr const char* kTracks[kSizeTypes][3] = {
    {"2cell_In", "2cell_Wait", "2cell_Out"},
    {"5cell_In", "5cell_Wait", "5cell_Out"},
    {"22cell_In", "22cell_Wait", "22cell_Out"},
};

void playLoose(cWork& w, uint32_t label) {
  cWork::SoundSPtr sound;
  w.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

// The unsigned comparison also catches negative values: -1 arrives as 4294967295 and becomes 2.
int32_t clampSize(uint32_t sizeType) { return sizeType >= kSizeTypes ? kSizeTypes - 1 : static_cast<int32_t>(sizeType); }

}  // namespace

cGmkWork97::cGmkWork97(uint32_t sizeType, int32_t b, int32_t c, int32_t d, int32_t extra)
    : cGmkWork(clampSize(sizeType), b, c, d, extra) {
  setWorkDef(kWorkDef);
  mHitFlags &= ~kAutoHp;
  setTerrainMode(0);
  mSeq.load(kPackage, this, kDrawLayer);
}

cGmkWork97::~cGmkWork97() = default;

QelWorkBase* cGmkWork97::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork97* work = new cGmkWork97(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  work->mShown = 1;
  return work;
}

float cGmkWork97::widthOf(int32_t sizeType) { return kWidths[clampSize(static_cast<uint32_t>(sizeType))]; }

uint32_t cGmkWork97::getTrackHash(int32_t phase) const {
  // Hashed once, on the first call, and shared by all platforms.
  static const auto hashes = [] {
    std::array<std::array<uint32_t, 3>, kSizeTypes> h{};
    for (int32_t s = 0; s < kSizeTypes; ++s)
      for (int32_t p = 0; p < 3; ++p) h[s][p] = hashName(kTracks[s][p]);
    return h;
  }();
  const int32_t p = phase < kIn ? kIn : phase > kOut ? kOut : phase;
  return hashes[clampSize(static_cast<uint32_t>(sizeType()))][p];
}

const QelObjAdjust::Box& cGmkWork97::getBodyRect() const {
  static const auto rects = [] {
    std::array<QelObjAdjust::Box, kSizeTypes> r{};
    // The box is placed by its middle: y -4 with height 8 spans -8 to 0, so the upper face lies at
    // the platform's position.
    for (int32_t s = 0; s < kSizeTypes; ++s) r[s] = QelObjAdjust::Box{0.0f, kBodyOffsetY, kWidths[s], kBodyHeight};
    return r;
  }();
  return rects[clampSize(static_cast<uint32_t>(sizeType()))];
}

void cGmkWork97::createBody() {
  const QelObjAdjust::Box& rect = getBodyRect();
  setTerrainHitBox(static_cast<int32_t>(rect.x), static_cast<int32_t>(rect.y), static_cast<int32_t>(rect.width),
                   static_cast<int32_t>(rect.height), 0);
  if (mAdjustControl) {
    mAdjustControl->createObjAdjust(this, rect, kBodyCategory, mObjController.mPosition);
    // A platform is never pushed out of the bodies it overlaps.
    mAdjustControl->mOptions &= ~QelAdjustControl::kOptionBodies;
    // Starts off so that a platform not yet shown cannot be stood on; coActionMain enables it once
    // the in track is over.
    mAdjustControl->setObjAdjustEnable(false);
  }
  mBodyReady = 1;
}

bool cGmkWork97::isSolid() const {
  const QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

QelTSharedPointer<MBsWorkO01::c2ndFloorManager> cGmkWork97::liveOwner() const {
  QelTSharedPointer<MBsWorkO01::c2ndFloorManager> owner = mOwner.lock();
  // An owner that has ended but is still held somewhere counts as gone.
  return owner && !owner->isKill() ? owner : nullptr;
}

void cGmkWork97::registerWithOwner() {
  if (QelTSharedPointer<MBsWorkO01::c2ndFloorManager> owner = liveOwner()) owner->addPlatform(this);
}

void cGmkWork97::checkRideEdge(uint8_t& previous) {
  const uint8_t now = gameHasHitWork(this) ? 1 : 0;
  // A landing is the change from 0 to 1: tests reading 0, 1, 1, 0, 1 make two calls. The last
  // state moves on even without an owner, so one that is set while a player already stands here
  // hears of the next landing, not this one.
  if (previous == 0 && now != 0)
    if (QelTSharedPointer<MBsWorkO01::c2ndFloorManager> owner = liveOwner()) owner->onPlatformLanded(this);
  previous = now;
}

bool cGmkWork97::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  createBody();
  startCoroutine(&cGmkWork97::coCheckRidePlayer, new QelCoArgscoCheckRidePlayer, 127);
  changeAction(&cGmkWork97::coActionMain, "coActionMain", new QelCoArgscoActionMain);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWork97::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionMain);
  // A change of mShown during a track takes effect after that track. Hidden in the middle of its
  // in track, the platform still turns solid and registers, then falls through the wait loop and
  // goes out.
  for (;;) {
    while (mShown == 0) QEL_CO_YIELD();
    playLoose(*this, kAppearSound);
    if (QelObjSeq* s = mSeq.get()) s->playTrack(getTrackHash(kIn), "", true);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    if (QelObjSeq* s = mSeq.get()) s->playTrack(getTrackHash(kWait), "", true);
    if (mAdjustControl) mAdjustControl->setObjAdjustEnable(true);
    registerWithOwner();
    while (mShown == 1) QEL_CO_YIELD();
    playLoose(*this, kDisappearSound);
    if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
    if (QelObjSeq* s = mSeq.get()) s->playTrack(getTrackHash(kOut), "", true);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork97::coCheckRidePlayer(QEL_CO_PARAMS) {
  // Held in the coroutine's locals because it must survive the yield between two tests.
  QEL_CO_LOCALS(uint8_t previous = 0;);
  QEL_CO_BEGIN_ARGS(QelCoArgscoCheckRidePlayer);
  for (;;) {
    checkRideEdge(L.previous);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
