/*
 * Drives a warp hole from contact to selection by way of the bits in mHoleFlags. onSensorHit sets
 * kTouched, and coActionWait reads and clears it every frame, so a touch counts only as long as
 * new hits keep arriving. coSubActInfo runs beside it and keeps kInfoShown in step with the map
 * scene's panel, which holds the cursor on after the ship has left. A hole that is late sits in
 * coAppearance first and joins the same loop afterwards. A narrow road has no such loop: it
 * registers one adjust box and then idles until its destructor disables it.
 */
#include "game/scenes/cGmkWorkWarpHole.h"

#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"

QEL_DEFINE_DTI(cGmkWorkWarpHoleBase, cGmkWork)
QEL_DEFINE_DTI(cGmkWorkNarrowRoad, cGmkWork)

namespace {

// The hit parameters keep a pointer to this array, so it needs static storage.
const uint32_t kSensorKinds[1] = {cHitParams::kSensor};

void show(QelObjSeq* seq, bool on) {
  if (seq) seq->mParams.mVisible = on ? 1 : 0;
}
bool shown(const QelObjSeq* seq) { return seq && seq->mParams.mVisible != 0; }

}  // namespace

// ---- Warp holes ----

cGmkWorkWarpHoleBase::cGmkWorkWarpHoleBase(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  mHitParams->mDefenceKinds = kSensorKinds;
  mHitParams->mDefenceKindCount = 1;
}

bool cGmkWorkWarpHoleBase::isLate() const {
  const cGameManager* g = getGameManager();
  // Without a game manager the flag counts as not set, so row 10 stays late.
  return row() == kLateRow && !(g && g->isGameFlag(kLateFlag));
}

void cGmkWorkWarpHoleBase::onSensorHit(const QelHitContact&, uint8_t) {
  if (mValid) mHoleFlags |= kTouched;
}

bool cGmkWorkWarpHoleBase::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setWorkDef(kWorkDef);
  // A row outside the table loads no sequences and clears mValid, which makes onSensorHit ignore
  // every hit; the hole then never shows a cursor or becomes the selection. The static flag limits
  // the message to one for all holes.
  if (!cSceneStageSelect::warpRow(row())) {
    mValid = false;
    static bool logged = false;
    if (!logged) std::fprintf(stderr, "Planet map: warp hole row %d has no row; it shows nothing\n", row());
    logged = true;
  } else {
    const char* package = getPackageName();
    mHitSeq.loadWithHitParams(package, this, getDrawLayer(), true);
    mHitSeq.play(hashName("TunnelHit"));
    mTunnelSeq.load(package, this, getDrawLayer());
    const bool open = cSceneStageSelect::isWarpRowOpen(row(), getGameManager());
    // Open or locked is decided once, here; a row that opens later keeps its locked picture until
    // the hole is initialised again.
    mTunnelSeq.play(hashName(open ? "Tunnel" : "Tunnel_Lock"));
    const bool late = isLate();
    show(mTunnelSeq.get(), !late);
    mCursorSeq.load(package, this, getDrawLayer());
    mCursorSeq.play(hashName("Tunnel_Cursor"));
    show(mCursorSeq.get(), false);
  }
  mHitFlags &= ~0x10u;
  mHitFlags |= kHitEnable;
  // The digits are kept, not the value: 0x25, which is 37, becomes 25.
  mDestination = cSceneStageSelect::decimalFromHexDigits(mCreateArgs[2]);
  applyHitParam();
  mHoleFlags = 0;
  if (mValid && !isLate()) mHoleFlags |= kTunnelShown;
  QEL_CO_END();
}

bool cGmkWorkWarpHoleBase::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mValid && isLate()) changeAction(&cGmkWorkWarpHoleBase::coAppearance, "coAppearance");
  else changeAction(&cGmkWorkWarpHoleBase::coActionWait, "coActionWait");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cGmkWorkWarpHoleBase::coAppearance(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (isLate()) QEL_CO_YIELD();
  show(mTunnelSeq.get(), true);
  mHoleFlags |= kTunnelShown;
  changeAction(&cGmkWorkWarpHoleBase::coActionWait, "coActionWait");
  QEL_CO_END();
}

bool cGmkWorkWarpHoleBase::coActionWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWorkWarpHoleBase::coSubActInfo, nullptr, kActionPriority);
  for (;;) {
    {
      QelObjSeq* cursor = mCursorSeq.get();
      if (mHoleFlags & kTouched) {
        // The cursor restarts and sounds only when it goes from hidden to shown, not on every
        // touched frame.
        if (cursor && !shown(cursor)) {
          show(cursor, true);
          cursor->playTrack(hashName("Tunnel_Cursor"), "", true);
          SoundSPtr sound;
          playSound(sound, kCursorSound, kSoundWord, 0.0f, 128);
        }
        if (cSceneStageSelect* map = cSceneStageSelect::current();
            map && map->mSelectKind != cSceneStageSelect::kMediumPlanet) {
          map->mSelectKind = cSceneStageSelect::kWarpHole;
          map->mWarpDestination.setInt64(mDestination);
          map->mSelectWarpIndex = row();
        }
      } else if (shown(cursor) && !(mHoleFlags & kInfoShown)) {
        show(cursor, false);
      }
      // Cleared after use, so without a new hit the next pass takes the hidden branch.
      mHoleFlags &= ~kTouched;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWorkWarpHoleBase::coSubActInfo(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      const cSceneStageSelect* map = cSceneStageSelect::current();
      if (map && map->mInfoOpen && map->mSelectKind == cSceneStageSelect::kWarpHole &&
          (row() == map->mSelectIndex || row() == map->mSelectWarpIndex))
        mHoleFlags |= kInfoShown;
      else
        mHoleFlags &= ~kInfoShown;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- Narrow roads ----

cGmkWorkNarrowRoad::cGmkWorkNarrowRoad(int32_t a, int32_t b, int32_t c, int32_t d) : cGmkWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
}

cGmkWorkNarrowRoad::~cGmkWorkNarrowRoad() {
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
}

// Works out the box in pixels for tiles of 16. Length 1 gives {0, 8, 16, 16} and length 4 gives
// {24, 8, 64, 16}; 0 is taken as 1. Negative lengths and those above 16 return false and leave out
// untouched.
bool cGmkWorkNarrowRoad::barOf(int32_t length, float out[4]) {
  if (length < 0 || length > kLongest) return false;
  if (length == 0) length = 1;
  out[0] = 8.0f * float(length - 1);
  out[1] = 8.0f;
  out[2] = 16.0f * float(length);
  out[3] = 16.0f;
  return true;
}

bool cGmkWorkNarrowRoad::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    float bar[4];
    if (!barOf(mCreateArgs[2], bar)) {
      static bool logged = false;
      if (!logged) std::fprintf(stderr, "Planet map: narrow road of length %d refused\n", mCreateArgs[2]);
      logged = true;
    } else if (mAdjustControl) {
      mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{bar[0], bar[1], bar[2], bar[3]}, kCategory,
                                      mObjController.mPosition);
      mAdjustControl->setObjAdjustEnable(true);
    }
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}
