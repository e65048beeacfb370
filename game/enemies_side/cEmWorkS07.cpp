/*
 * Runs a plant rooted to a floor, ceiling or wall that watches the player, grows, fires bursts and
 * ducks from shots. Its areas and muzzle are forward and outward distances from its base, which
 * toWorld turns for the surface and the facing, so one set of actions serves all four
 * orientations. coMain snaps the plant to its surface, starts the attack timer and enters the stay
 * action; from there the actions replace one another through changeAction. They share mGrown,
 * which moves the muzzle and several areas, and mAttackWait, which spaces the bursts.
 */
#include "game/enemies_side/cEmWorkS07.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/flow/cWorkGroup.h"

QEL_DEFINE_DTI(cEmWorkS07, cEmWork)

namespace {

constexpr HitAttackData kRectAttrs[1] = {{0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kRectKinds[1] = {0};
constexpr float kPi = 3.1415927f;

// One row for each size: the track name prefix, the height that areas and muzzle build on, the box
// as it stands on a floor, and the centre, half the height up.
struct SizeRow {
  const char* prefix;
  float height;
  int32_t box[4];
  QelVec3 centre;
};
const SizeRow kSizeRows[cEmWorkS07::kSizes] = {
    {"Small_", 32.0f, {0, 16, 16, 32}, QelVec3(0.0f, 16.0f, 0.0f)},
    {"Middle_", 64.0f, {0, 32, 16, 64}, QelVec3(0.0f, 32.0f, 0.0f)},
    {"Large_", 96.0f, {0, 48, 16, 96}, QelVec3(0.0f, 48.0f, 0.0f)},
};
const char* const kTrackKeys[cEmWorkS07::kTracksPerSize] = {
    "Wait", "Avoid_Sign", "Avoid", "Avoid_Back", "Attack", "Attack_Back", "Grow_Sign", "Grow", "Grow_Wait",
    "Grow_Back", "GrowAvoid", "GrowAvoid_Back", "GrowAttack", "GrowAttack_Back"};

// Limits measured from the base. Search and dodge are written for the 32-high plant and stretched
// by any extra height; they reach equally far both ways, so the facing does not change them. The
// stem area is moved up to start at the plant's top, and the attack area ignores the size.
constexpr cEmWorkS07::cLocalRect kSearch = {-168.0f, 0.0f, 168.0f, 208.0f};
constexpr cEmWorkS07::cLocalRect kDodge = {-56.0f, 0.0f, 56.0f, 64.0f};
constexpr cEmWorkS07::cLocalRect kStem = {0.0f, 0.0f, 32.0f, 128.0f};
constexpr cEmWorkS07::cLocalRect kAttackArea = {0.0f, 0.0f, 80.0f, 80.0f};

// The box values turned by the orientation.
void turnBox(const int32_t in[4], int32_t orientation, int32_t out[4]) {
  // On a wall the offsets and sizes swap axes: the middle box {0, 32, 16, 64} becomes {-32, 0, 64,
  // 16} on a right wall, stretching left from it, and {32, 0, 64, 16} on a left one.
  const int32_t x = in[0], y = in[1], w = in[2], h = in[3];
  switch (orientation) {
    case cEmWorkS07::kCeiling: out[0] = x, out[1] = -y, out[2] = w, out[3] = h; break;
    case cEmWorkS07::kWallRight: out[0] = -y, out[1] = x, out[2] = h, out[3] = w; break;
    case cEmWorkS07::kWallLeft: out[0] = y, out[1] = -x, out[2] = h, out[3] = w; break;
    default: out[0] = x, out[1] = y, out[2] = w, out[3] = h; break;
  }
}

}  // namespace

// Set data holds the placement ints; read unsigned, a negative one counts as
// past the last row and takes it, so no table is read out of range.
cEmWorkS07::cEmWorkS07(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(uint32_t(a) > 3 ? 3 : a, uint32_t(b) > 2 ? 2 : b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(true);
  const SizeRow& row = kSizeRows[size()];
  int32_t box[4];
  turnBox(row.box, orientation(), box);
  cResourceDesc desc;
  desc.mOsbName = "Emv07_01.osb";
  desc.mMainTrack = getTrackHash(kWait);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv07_01.osp"));
  desc.mDamageTrack = static_cast<int32_t>(getTrackHash(kWait));
  desc.mPaletteLabels[2] = 0;
  std::copy(box, box + 4, desc.mBox);
  desc.mRectAttrs = kRectAttrs;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kRectKinds;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "EMV07_01";
  desc.mCenterOffset = row.centre;
  // Turning to the player is left to attachToSurface, where the facing is worked out for the
  // orientation.
  desc.mFacePlayer = 0;
  setupResource(desc);
  setTerrainMode(0);
  setDispSortRect(this, mSeq.get(), box);
  // fabs drops any sign the scale already has, so the result follows the facing alone.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (isFacingLeft() ? -1.0f : 1.0f);
}

cEmWorkS07::~cEmWorkS07() = default;

QelWorkBase* cEmWorkS07::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  // The byte parameter becomes the first create argument, with a, b and c after it, and the set
  // name travels as the user word.
  cEmWorkS07* work = new cEmWorkS07(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

float cEmWorkS07::height() const { return kSizeRows[size()].height; }

uint32_t cEmWorkS07::getTrackHash(int32_t k) const {
  static const auto table = [] {
    std::array<uint32_t, size_t{kSizes} * kTracksPerSize> t{};
    for (int32_t s = 0; s < kSizes; ++s)
      for (int32_t i = 0; i < kTracksPerSize; ++i)
        t[size_t(s * kTracksPerSize + i)] = hashName((std::string(kSizeRows[s].prefix) + kTrackKeys[i]).c_str());
    return t;
  }();
  // Each size owns a run of 14 tracks: size 1 with k = 2 gives 16, "Middle_Avoid". The clamp keeps
  // a stray k inside the run of its own size.
  const int32_t index = size() * kTracksPerSize + std::clamp(k, 0, kTracksPerSize - 1);
  return table[size_t(index)];
}

void cEmWorkS07::play(int32_t k, bool unlessCurrent) {
  const uint32_t hash = getTrackHash(k);
  // With unlessCurrent a track already running carries on; without it the same track is played
  // again, as for each shot of a burst.
  if (unlessCurrent && getCurrentTrack() == hash) return;
  mSeq.play(hash);
}

QelVec3 cEmWorkS07::toWorld(float forward, float outward) const {
  if (isFacingLeft()) forward = -forward;
  const QelVec3& p = mObjController.mPosition;
  // The cases are turns of the same two axes and must match the rotations set in attachToSurface.
  // Forward 10 and outward 20, not facing left, give (x + 10, y + 20) on a floor, (x - 10, y - 20)
  // on a ceiling and (x - 20, y + 10) on a right wall.
  switch (orientation()) {
    case kCeiling: return QelVec3(p.x - forward, p.y - outward, p.z);
    case kWallRight: return QelVec3(p.x - outward, p.y + forward, p.z);
    case kWallLeft: return QelVec3(p.x + outward, p.y - forward, p.z);
    default: return QelVec3(p.x + forward, p.y + outward, p.z);
  }
}

bool cEmWorkS07::contains(const cLocalRect& r, const QelVec3& point) const {
  // Turning or mirroring can swap the two corners, so the test sorts them by min and max; the
  // edges count as inside.
  const QelVec3 a = toWorld(r.forward0, r.outward0), b = toWorld(r.forward1, r.outward1);
  return point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) && point.y >= std::min(a.y, b.y) &&
         point.y <= std::max(a.y, b.y);
}

bool cEmWorkS07::isPlayerIn(const cLocalRect& r) {
  QelVec3 p;
  getTargetPlayerPos(p, true);
  return contains(r, p);
}

bool cEmWorkS07::isPlayerInSearchArea() {
  cLocalRect r = kSearch;
  // The outward limit becomes 208, 240 or 272 for heights 32, 64 and 96; growth does not change
  // it.
  r.outward1 += height() - 32.0f;
  return isPlayerIn(r);
}

bool cEmWorkS07::isPlayerAtStem() {
  cLocalRect r = kStem;
  // For the small plant before it grows, the area runs from 32 to 160 outward and 0 to 32 forward:
  // the space beyond its top, on the side it faces.
  const float shift = height() + (mGrown != 0 ? kGrowth : 0.0f);
  r.outward0 += shift;
  r.outward1 += shift;
  return isPlayerIn(r);
}

bool cEmWorkS07::isPlayerInAttackArea() {
  cLocalRect r = kAttackArea;
  if (mGrown != 0) r.outward1 += kGrowth;
  return isPlayerIn(r);
}

bool cEmWorkS07::isShotInDodgeArea() {
  cWorkGroup* shots = getWorkGroup(cWorkGroup::kPlayerShots);
  if (shots == nullptr) return false;
  cLocalRect r = kDodge;
  // Gives 64, 96 or 128 by size, plus the growth, so a grown plant also reacts to shots at its
  // raised part.
  r.outward1 += height() - 32.0f + (mGrown != 0 ? kGrowth : 0.0f);
  bool inside = false;
  shots->forEach([&](QelWorkBase* w) {
    // The visit goes on after a match, so this return keeps a later shot from overwriting the
    // result.
    if (inside) return;
    if (cActWork* shot = cActWork::dtiCast(w)) {
      QelVec3 c;
      shot->getCenterPos(c);
      inside = contains(r, c);
    }
  });
  return inside;
}

QelVec3 cEmWorkS07::getMuzzlePos() {
  const float forward = mGrown != 0 ? 12.0f : 15.0f;
  // Before growth the muzzle lies 19, 51 or 83 outward by size, and 102, 134 or 166 when grown.
  const float outward = (mGrown != 0 ? 102.0f : 19.0f) + height() - 32.0f;
  return toWorld(forward, outward);
}

int32_t cEmWorkS07::getFacingToPlayer() {
  QelVec3 p, c;
  getTargetPlayerPos(p, true);
  getCenterPos(c);
  switch (orientation()) {
    // Upside down, the plant's right is the world's left, so this test is the reverse of the
    // floor's; on walls the player's y decides. The signs must agree with toWorld, or the
    // one-sided areas would open away from the player.
    case kCeiling: return p.x < c.x ? kDirRight : kDirLeft;
    case kWallRight: return p.y < c.y ? kDirLeft : kDirRight;
    case kWallLeft: return p.y < c.y ? kDirRight : kDirLeft;
    default: return p.x < c.x ? kDirLeft : kDirRight;
  }
}

void cEmWorkS07::faceTo(int32_t facing) { emside::faceTo(*this, facing); }

void cEmWorkS07::attachToSurface() {
  setTerrainMode(1);
  uint8_t hit = 0;
  QelVec3& p = mObjController.mPosition;
  switch (orientation()) {
    case kCeiling: {
      mObjController.mRotation.z = kPi;
      const float y = queryMapRect(*this, p, 0, 16, &hit);
      // Without a hit the plant stays where it was placed; with one, the base position is written
      // too, so that both agree.
      if (hit != 0) p.y = mObjController.mBasePosition.y = y;
      if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.translate(QelVec3(0.0f, -1.0f, 0.0f));
      break;
    }
    case kWallRight:
    case kWallLeft: {
      const bool right = orientation() == kWallRight;
      mObjController.mRotation.z = right ? kPi / 2.0f : -kPi / 2.0f;
      QelAdjustControlGetDataResult r;
      // Casts towards the wall, +x for a right one and -x for a left one.
      QelAdjustControl::getDataRayX(p, 0, right ? 1.0f : -1.0f, 256, r);
      if (r.mHit) p.x = mObjController.mBasePosition.x = r.mContact.x;
      if (right)
        if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.translate(QelVec3(0.0f, -1.0f, 0.0f));
      break;
    }
    default: {
      const float y = queryMapPoint(*this, p, 16, 0, &hit);
      if (hit != 0) p.y = mObjController.mBasePosition.y = y;
      break;
    }
  }
  setTerrainMode(0);
  // Comes last, because the facing compares the player with the plant's centre, which should be
  // read after the snap.
  faceTo(getFacingToPlayer());
}

bool cEmWorkS07::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  attachToSurface();
  // A coroutine of its own lets the attack rest run down whichever action is active.
  startCoroutine(&cEmWorkS07::coUpdateTimer, nullptr, 127);
  changeAction(&cEmWorkS07::coActionStay, "coActionStay");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEmWorkS07::coUpdateTimer(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // The last step can take the value below zero, which is why the attack test uses <= 0.
    if (mAttackWait > 0.0f) mAttackWait -= getDeltaTime();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS07::coSubActionCheckAvoid(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Stay, active and attack start this watcher; grow, avoid and return do not. It ends after one
    // change of action, and the next action that wants it starts it anew.
    if (isShotInDodgeArea()) {
      changeAction(&cEmWorkS07::coActionAvoid, "coActionAvoid");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS07::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  play(pick(kWait, kGrowWait), true);
  startCoroutine(&cEmWorkS07::coSubActionCheckAvoid, nullptr, kActionPriority);
  while (!isPlayerInSearchArea()) QEL_CO_YIELD();
  changeAction(&cEmWorkS07::coActionActive, "coActionActive");
  QEL_CO_END();
}

bool cEmWorkS07::coActionActive(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  play(pick(kWait, kGrowWait), true);
  startCoroutine(&cEmWorkS07::coSubActionCheckAvoid, nullptr, kActionPriority);
  for (;;) {
    // The order sets the priority: losing the player comes before growing, growing before
    // attacking, and turning happens only when none of them applies.
    if (!isPlayerInSearchArea()) {
      changeAction(&cEmWorkS07::coActionReturnStay, "coActionReturnStay");
      QEL_CO_RETURN();
    }
    if (mGrown == 0 && isPlayerAtStem()) {
      changeAction(&cEmWorkS07::coActionGrow, "coActionGrow");
      QEL_CO_RETURN();
    }
    if (mAttackWait <= 0.0f && isPlayerInAttackArea()) {
      changeAction(&cEmWorkS07::coActionAttack, "coActionAttack");
      QEL_CO_RETURN();
    }
    if (mDirection != getFacingToPlayer()) {
      // The facing is worked out again after the wait, since the player may have crossed back;
      // this loop tests nothing else meanwhile.
      QEL_CO_WAIT(10);
      faceTo(getFacingToPlayer());
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkS07::coActionGrow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  play(kGrowSign, false);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  emside::playSe(*this, kRiseSound);
  play(kGrow, false);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // Set only once the track has played out, so areas and muzzle keep their ungrown values until
  // the plant is fully up.
  mGrown = 1;
  changeAction(&cEmWorkS07::coActionActive, "coActionActive");
  QEL_CO_END();
}

bool cEmWorkS07::coActionAttack(QEL_CO_PARAMS) {
  // However the burst ends, the next one waits.
  QEL_CO_LOCALS(QelTWeakPointer<cEmWorkS07> self; int32_t shots = 0;
                ~QelCoLocalImpl() override {
                  if (cEmWorkS07* w = self.get()) w->mAttackWait = kAttackRest;
                });
  QEL_CO_BEGIN();
  L.self = this;
  startCoroutine(&cEmWorkS07::coSubActionCheckAvoid, nullptr, kActionPriority);
  while (L.shots < kBurst) {
    ++L.shots;
    play(pick(kAttack, kGrowAttack), false);
    // The muzzle is worked out for each shell, but the facing stays as it was when the burst
    // began.
    fireAimedShell(0, getMuzzlePos(), 3.0f, 0, 1);
    QEL_CO_WAIT(10);
  }
  play(pick(kAttackBack, kGrowAttackBack), false);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  changeAction(&cEmWorkS07::coActionActive, "coActionActive");
  QEL_CO_END();
}

bool cEmWorkS07::coActionAvoid(QEL_CO_PARAMS) {
  // Ended from outside, the plant can be hit and locked on again: both the
  // hit flag and the untargetable bit are put back.
  QEL_CO_LOCALS(QelTWeakPointer<cEmWorkS07> self;
                ~QelCoLocalImpl() override {
                  if (cEmWorkS07* w = self.get()) {
                    w->mHitFlags |= kHitEnable;
                    w->mStatusFlags &= ~kStatusUntargetable;
                  }
                });
  QEL_CO_BEGIN();
  L.self = this;
  if (mGrown == 0) play(kAvoidSign, false);
  // The plant can still be hit during this wait; it becomes untargetable and loses its hit flag
  // only afterwards.
  QEL_CO_WAIT(5);
  mStatusFlags |= kStatusUntargetable;
  emside::playSe(*this, kDuckSound);
  mHitFlags &= ~kHitEnable;
  play(pick(kAvoid, kGrowAvoid), false);
  while (isShotInDodgeArea()) QEL_CO_YIELD();
  QEL_CO_WAIT(5);
  emside::playSe(*this, kRiseSound);
  // The track is chosen while mGrown still holds the old state. Clearing it next means that a
  // grown plant comes back ungrown and has to grow again.
  play(pick(kAvoidBack, kGrowAvoidBack), false);
  mGrown = 0;
  // Hits count again as the plant starts to rise, before the back track has played out.
  mHitFlags |= kHitEnable;
  mStatusFlags &= ~kStatusUntargetable;
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  changeAction(&cEmWorkS07::coActionActive, "coActionActive");
  QEL_CO_END();
}

bool cEmWorkS07::coActionReturnStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mGrown != 0) {
    play(kGrowBack, false);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    // Cleared after the track and before the stay action, which therefore begins ungrown.
    mGrown = 0;
  }
  changeAction(&cEmWorkS07::coActionStay, "coActionStay");
  QEL_CO_END();
}
