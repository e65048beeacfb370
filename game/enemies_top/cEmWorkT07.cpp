/*
 * Drives a fixed turret that repeats wind-up, volley and rest without end. coMain only picks the
 * action: coActionStand keeps its mode, while coActionRotate changes mode after each volley. A
 * volley's axis is mBaseAngle, 0 or 45 degrees by mode, with another 90 added when kSecondKind is
 * set. mMode is also an index into the track table, so the mode, the base angle and the pose have
 * to change together.
 */
#include "game/enemies_top/cEmWorkT07.h"

#include <cmath>
#include <numbers>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemy_shots/cEshWorkT07.h"

QEL_DEFINE_DTI(cEmWorkT07, cEmWork)

namespace {

constexpr int32_t kSortRect[4] = {0, 0, 16, 16};
constexpr float kSortKey = 3.0f;
const char* const kTracks[cEmWorkT07::kTrackCount] = {"Wait",        "Tate_Shot",    "Yoko_Shot",
                                                       "Naname_Wait", "Naname_Shot1", "Naname_Shot2"};

struct Variant {
  const char* osb;
  const char* osp;
};
constexpr Variant kVariants[3] = {
    {"Emh07_01.osb", "Emh07_01.osp"}, {"Emh07_02.osb", "Emh07_02.osp"}, {"Emh07_03.osb", "Emh07_03.osp"}};

// Values other than 1 and 2, negative ones included, fall back to the first variant, so the index
// stays inside the table.
const Variant& variantOf(int32_t d) { return d == 1 || d == 2 ? kVariants[d] : kVariants[0]; }

}  // namespace

cEmWorkT07::cEmWorkT07(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // The mode must be settled before the descriptor is filled, since it selects the starting track.
  if (a == 1) {
    mMode = kDiagonal;
    mBaseAngle = 45.0f;
  }
  if (b == 1) mStateFlags |= kSecondKind;
  const Variant& v = variantOf(d);
  cResourceDesc desc;
  desc.mOsbName = v.osb;
  desc.mMainTrack = hashName(kTracks[mMode]);
  desc.mPaletteGroup = static_cast<int32_t>(hashName(v.osp));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mBoxFlags = 0;
  desc.useContactBody();
  desc.mHitParamLabel = "EMH07_01";
  setupResource(desc);
  createShadow(3);
  setShadowOffset(QelVec3(0.0f, -3.0f, 0.0f));
  addBodyYSort(kSortRect, kSortKey);
}

cEmWorkT07::~cEmWorkT07() = default;

QelWorkBase* cEmWorkT07::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT07* work = new cEmWorkT07(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

void cEmWorkT07::playTrackByIndex(int32_t index) {
  if (index < 0 || index >= kTrackCount) return;
  mSeq.play(hashName(kTracks[index]));
}

void cEmWorkT07::freezeSeq() {
  cEmWork::freezeSeq();
  playTrackByIndex(mMode);
}

void cEmWorkT07::fireShellPair(float angleDeg) {
  SoundSPtr sound;
  playSound(sound, kVolleySound, kSoundGroup, 0.0f, kSoundPriority);
  const float a = angleDeg * std::numbers::pi_v<float> / 180.0f;
  const QelVec3 p = mObjController.mPosition;
  // The offset points along the axis: at 90 degrees it is (18, 0), so one shell starts 18 pixels
  // to the right and the other 18 to the left. Both get the same angle, and the last argument
  // tells them apart.
  const QelVec3 out = angleToVector(angleDeg) * kMuzzle;
  cEshWorkT07::create(p + out, a, false);
  cEshWorkT07::create(p - out, a, true);
}

void cEmWorkT07::switchMode() {
  if (mMode == kDiagonal) {
    mMode = kStraight;
    mBaseAngle = 0.0f;
  } else {
    mMode = kDiagonal;
    mBaseAngle = 45.0f;
  }
}

// ---- behaviour ----

bool cEmWorkT07::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mCreateArgs[2] == 0) changeAction(&cEmWorkT07::coActionStand, "coActionStand");
  else changeAction(&cEmWorkT07::coActionRotate, "coActionRotate");
  QEL_CO_END();
}

bool cEmWorkT07::coActionStand(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Set to the same length as the wait that follows, so the counter window covers the wind-up.
    mCounterTime = kWindUp;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kWindUp));
    if ((mStateFlags & kSecondKind) == 0) {
      playTrackByIndex(mMode + 1);
      // Adding 360 leaves the axis as it is, while the -270 in the other branch equals +90. From
      // base 45 the volleys therefore alternate between 45 and 135 degrees.
      fireShellPair(mBaseAngle + 360.0f);
      mStateFlags |= kSecondKind;
    } else {
      playTrackByIndex(mMode + 2);
      fireShellPair(mBaseAngle - 270.0f);
      mStateFlags &= ~kSecondKind;
    }
    while (isSeqPlaying()) QEL_CO_YIELD();
    playTrackByIndex(mMode);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRest));
  }
  QEL_CO_END();
}

bool cEmWorkT07::coActionRotate(QEL_CO_PARAMS) {
  // n: the volleys since the kind last changed.
  QEL_CO_LOCALS(int32_t n;);
  QEL_CO_BEGIN();
  // The starting count sets the order of the axes. From a straight start of the first kind, 0
  // gives 0, 45, 90, 135 degrees; 1 makes the kind change after the very first volley and gives 0,
  // 135, 90, 45.
  L.n = mCreateArgs[2] == 2 ? 1 : 0;
  for (;;) {
    ++L.n;
    mCounterTime = kWindUp;
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kWindUp));
    if ((mStateFlags & kSecondKind) != 0) {
      playTrackByIndex(mMode + 2);
      fireShellPair(mBaseAngle - 270.0f);
      if (L.n >= 2) {
        mStateFlags &= ~kSecondKind;
        L.n = 0;
      }
    } else {
      playTrackByIndex(mMode + 1);
      fireShellPair(mBaseAngle + 360.0f);
      if (L.n >= 2) {
        mStateFlags |= kSecondKind;
        L.n = 0;
      }
    }
    // Switched only after the shot track and the angle have been chosen from the old mode. The
    // wait pose played once the shot track ends then already shows the next axis.
    switchMode();
    while (isSeqPlaying()) QEL_CO_YIELD();
    playTrackByIndex(mMode);
    QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRest));
  }
  QEL_CO_END();
}
