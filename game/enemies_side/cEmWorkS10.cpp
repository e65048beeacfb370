/*
 * Runs enemies fixed to a surface, which differ in their tracks, sort rectangles and what they
 * release. The mount row, taken from the first spawn value, indexes the tables here and so fixes
 * the sprite's rotation, the release points and the release directions. The base class owns the
 * cycle: coMain starts coActionStay, which hands over to coActionAttack, which calls fire and
 * returns to coActionStay. Derived classes steer this through virtual methods and call setupBody
 * in their constructors.
 */
#include "game/enemies_side/cEmWorkS10.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmSideActions.h"
#include "game/enemy_shots/cEshWorkEmS10.h"
#include "game/gimmicks/cItmWork00.h"

QEL_DEFINE_DTI(cEmWorkS10Base, cEmWork)
QEL_DEFINE_DTI(cEmWorkS10Normal, cEmWorkS10Base)
QEL_DEFINE_DTI(cEmWorkS10Item, cEmWorkS10Base)
QEL_DEFINE_DTI(cEmWorkS10Flower, cEmWorkS10Base)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// By mount row: the sprite's turn and the diagonal codes of the two releases.
constexpr float kMountAngles[cEmWorkS10Base::kMountCount] = {0.0f, kPi, 3.0f * kPi / 2.0f, kPi / 2.0f};
// Column 0 belongs to the release at +along, column 1 to the one at -along. Set against the
// offsets of releasePoint, code 0 goes with +x +y, 1 with -x +y, 2 with +x -y and 3 with -x -y, so
// a changed angle needs changed codes too.
constexpr int32_t kReleaseDirs[cEmWorkS10Base::kMountCount][2] = {{0, 1}, {3, 2}, {2, 0}, {1, 3}};
// The offset is half the length away from the surface, 32 / 2 = 16, signed by the mount. Width and
// height change places on the walls.
constexpr int32_t kSortRects[cEmWorkS10Base::kMountCount][4] = {
    {0, 16, 16, 32}, {0, -16, 16, 32}, {16, 0, 32, 16}, {-16, 0, 32, 16}};
constexpr int32_t kFlowerSortRects[cEmWorkS10Base::kMountCount][4] = {
    {0, 20, 16, 40}, {0, -20, 16, 40}, {20, 0, 40, 16}, {-20, 0, 40, 16}};

// Local offsets for releasePoint: the first runs along the surface, the second away from it.
constexpr float kShotAlong = 6.0f, kShotOut = 30.0f;
constexpr float kItemAlong = 10.0f, kItemOut = 34.0f;
constexpr float kItemSpeed = 3.0f;
constexpr uint16_t kItemBounces = 4;
constexpr int32_t kItemTypes[2] = {2, 0};
constexpr int32_t kShotGroup = 7;

// The set's byte parameter becomes the first constructor argument, the one that holds the mount.
template <class Member>
QelWorkBase* makeFromSet(const QelVec3& pos, uint8_t a, int32_t b, int32_t c, int32_t d, uint32_t e) {
  Member* work = new Member(a, b, c, d, static_cast<int32_t>(e));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

}  // namespace

cEmWorkS10Base::cEmWorkS10Base(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setLinkFlipScale(true);
  emside::faceTo(*this, mDirection);
  mObjController.mRotation.z = mountAngle();
}

cEmWorkS10Base::~cEmWorkS10Base() = default;

// Keeps the table index within 0 to 3. A spawn value of 4 gives the floor row, and the message
// appears for the first bad value only, since the static flag is shared by the whole family.
int32_t cEmWorkS10Base::mountRow() const {
  const int32_t a = mCreateArgs[0];
  if (a >= 0 && a < kMountCount) return a;
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::fprintf(stderr, "S10: mount %d is not 0 to 3; it sits on a floor\n", a);
  }
  return kFloor;
}

float cEmWorkS10Base::mountAngle() const { return kMountAngles[mountRow()]; }

// Any i other than 0 reads the second column, so the index stays inside the row.
int32_t cEmWorkS10Base::releaseDir(int32_t i) const { return kReleaseDirs[mountRow()][i != 0 ? 1 : 0]; }

// With along 6 and out 30, the ceiling's half turn gives an offset of (-6, -30), and the left
// wall's three-quarter turn gives (30, -6). z is kept.
QelVec3 cEmWorkS10Base::releasePoint(float along, float out) const {
  const float t = mountAngle();
  const QelVec3& p = mObjController.mPosition;
  return {p.x + along * std::cos(t) - out * std::sin(t), p.y + along * std::sin(t) + out * std::cos(t), p.z};
}

uint32_t cEmWorkS10Base::getWaitTrack() { return hashName("Nomal_Wait"); }
uint32_t cEmWorkS10Base::getAttackSignTrack() { return hashName("Nomal_Attack_Sign"); }
uint32_t cEmWorkS10Base::getAttackTrack() { return hashName("Nomal_Attack"); }

// Has to run from the derived constructor: during the base constructor the virtual getWaitTrack
// would still resolve to the base version.
void cEmWorkS10Base::setupBody(const int32_t (&sortRects)[kMountCount][4]) {
  cResourceDesc desc;
  desc.mOsbName = "Emv10_01.osb";
  desc.mMainTrack = getWaitTrack();
  desc.mDamageTrack = static_cast<int32_t>(getWaitTrack());
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emv10_01.osp"));
  desc.mBoxFlags = 0x80000u;
  desc.useContactBody();
  desc.mHitParamLabel = kLabel;
  desc.mCenterOffset = QelVec3(0.0f, 16.0f, 0.0f);
  setupResource(desc);
  setDispSortRect(this, mSeq.get(), sortRects[mountRow()]);
}

bool cEmWorkS10Base::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setTerrainMode(0);
  {
    // The first stay has no wait, so the interval applies only between attacks.
    QelTSharedPointer<QelCoArgscoActionStay> args(new QelCoArgscoActionStay(0.0f));
    changeAction(&cEmWorkS10Base::coActionStay, "coActionStay", args.get());
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// An attacker passes the isAttacker loop at once, so the wait argument is its only delay. The
// Flower, for which isAttacker stays false, remains in that loop and needs no attack tracks.
bool cEmWorkS10Base::coActionStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgscoActionStay);
  mSeq.play(getWaitTrack());
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(A.wait));
  while (!isAttacker()) QEL_CO_YIELD();
  changeAction(&cEmWorkS10Base::coActionAttack, "coActionAttack");
  QEL_CO_END();
}

// fire runs once, between the sign and the attack track. The interval starts when the attack track
// has ended, so two releases lie both tracks plus 180 frames apart.
bool cEmWorkS10Base::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(getAttackSignTrack());
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  fire();
  mSeq.play(getAttackTrack());
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  {
    QelTSharedPointer<QelCoArgscoActionStay> args(new QelCoArgscoActionStay(getAttackInterval()));
    changeAction(&cEmWorkS10Base::coActionStay, "coActionStay", args.get());
  }
  QEL_CO_END();
}

cEmWorkS10Normal::cEmWorkS10Normal(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWorkS10Base(a, b, c, d, userWord) {
  setupBody(kSortRects);
  setWorkDef(kWorkDef);
}

QelWorkBase* cEmWorkS10Normal::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                             int32_t c, uint32_t setName) {
  return makeFromSet<cEmWorkS10Normal>(pos, param, a, b, c, setName);
}

void cEmWorkS10Normal::fire() {
  emside::playSe(*this, kFireSound);
  for (int32_t i = 0; i < 2; ++i) {
    cEshWorkEmS10::SPtr shot(cEshWorkEmS10::create(releasePoint(i == 0 ? kShotAlong : -kShotAlong, kShotOut),
                                                   releaseDir(i)));
    // Without a shot, or without that group in the scene, the layer change is skipped.
    if (shot && hasSceneTaskGroup(kShotGroup)) shot->attachToLayer(kShotGroup, nullptr);
  }
}

cEmWorkS10Item::cEmWorkS10Item(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWorkS10Base(a, b, c, d, userWord) {
  setupBody(kSortRects);
  setWorkDef(kWorkDef);
}

QelWorkBase* cEmWorkS10Item::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                           int32_t c, uint32_t setName) {
  return makeFromSet<cEmWorkS10Item>(pos, param, a, b, c, setName);
}

uint32_t cEmWorkS10Item::getWaitTrack() { return hashName("Item_Wait"); }
uint32_t cEmWorkS10Item::getAttackSignTrack() { return hashName("Item_Attack_Sign"); }
uint32_t cEmWorkS10Item::getAttackTrack() { return hashName("Item_Attack"); }

void cEmWorkS10Item::fire() {
  emside::playSe(*this, kFireSound);
  for (int32_t i = 0; i < 2; ++i) {
    ItemDropRequest request;
    request.mPathMove = 1;
    request.mPathSpeed = kItemSpeed;
    // Uses the shots' own conversion from code to angle, so that items and shots read kReleaseDirs
    // alike.
    request.mPathAngle = cEshWorkEmS10::dirAngle(releaseDir(i));
    request.mPathWord = kItemBounces;
    request.mPosition = releasePoint(i == 0 ? kItemAlong : -kItemAlong, kItemOut);
    request.mType = kItemTypes[i];
    request.mKind = 0;
    request.mLife = 1200.0f;
    request.mTimer = 0;
    // spawn already puts the item last under group 10 with that group's
    // transform as its parent.
    cItmWork00::spawn(request);
  }
}

cEmWorkS10Flower::cEmWorkS10Flower(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWorkS10Base(a, b, c, d, userWord) {
  // Only the rectangles and the wait track differ from the base; fire keeps its empty base
  // version.
  setupBody(kFlowerSortRects);
  setWorkDef(kWorkDef);
}

QelWorkBase* cEmWorkS10Flower::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b,
                                             int32_t c, uint32_t setName) {
  return makeFromSet<cEmWorkS10Flower>(pos, param, a, b, c, setName);
}

uint32_t cEmWorkS10Flower::getWaitTrack() { return hashName("Flower_Wait"); }
