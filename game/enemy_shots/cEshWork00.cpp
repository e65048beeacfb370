/*
 * Builds an enemy shell from a spawn block and runs it to its removal. setup, called from the
 * constructor, wires the sprite, terrain box, hit tables and straight mover; coInitialize then
 * places the shells of top-view firers through the terrain. coMain starts coActionMove, which
 * flies until a hit, a contact or the time limit, and then hands over to coActionEnd for the end
 * track. A hit reaches the flight only through mHitFlag, while coSubOutScreenEnd watches the
 * screen on its own and can kill the shell directly.
 */
#include "game/enemy_shots/cEshWork00.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cBaseAngleMoveControl.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork15.h"

QEL_DEFINE_DTI(cEshWork00, cEshWork)

namespace {

constexpr const char* kShellFile = "EnemyShell.osb";
constexpr float kDefaultTimeLimit = 10800.0f;
constexpr int32_t kDefaultLayer = 21;

// The one-entry tables the standard hit settings share: a plain attack of
// damage 1 and one own-rectangle word.
const HitAttackData kShellAttack{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 1, 0, 0};
const uint32_t kShellDefence[] = {0};

// The tracks of a shell type: flight, end, turned sprite, terrain mode.
struct ShellType {
  const char* seq;
  const char* endSeq;
  uint8_t rotate;
  int32_t terrainMode;
};
constexpr ShellType kSmallShell{"Shell_S", "Shell_S_End", 0, 1};
constexpr ShellType kShellTypes[] = {
    {"Shell_M", "Shell_M_End", 0, 1},
    {"Shell_Through_S", "Shell_Through_S_End", 1, 0},
    {"Shell_Long", "Shell_Long_End", 1, 0},
};

// Type 2 reads row 1, Shell_Through_S. Types outside 1 to 3, such as 0 or -1, take the small
// shell, so the index cannot leave the table.
const ShellType& shellType(int32_t type) { return type >= 1 && type <= 3 ? kShellTypes[type - 1] : kSmallShell; }

cEshWork00::cCreateInfo defaultBlock() {
  cEshWork00::cCreateInfo info;
  cEshWork00::setDefaultParam(info);
  return info;
}

}  // namespace

// The side and top settings share box and tables and differ only in the attribute word.
const cEshHitSetting cEshWork00::kSideHitSetting{{0, 0, 8, 8}, 0x00010000u, &kShellAttack, 1, kShellDefence, 1};
const cEshHitSetting cEshWork00::kTopHitSetting{{0, 0, 8, 8}, 0x08910000u, &kShellAttack, 1, kShellDefence, 1};

// The shot keeps pointers to the tables, not copies, so a setting's tables must outlive every shot
// that uses them. The box is applied unconditionally, even when its size is zero; only the tables
// can be left out with null.
void cEshHitSetting::applyTo(cHitWork& shot) const {
  shot.setTerrainHitBox(mBox[0], mBox[1], mBox[2], mBox[3], static_cast<int32_t>(mAttribute));
  if (mAttackTable != nullptr) {
    shot.mHitParams->mAttackData = mAttackTable;
    shot.mHitParams->mAttackDataCount = static_cast<uint32_t>(mAttackCount);
  }
  if (mDefenceTable != nullptr) {
    shot.mHitParams->mDefenceKinds = mDefenceTable;
    shot.mHitParams->mDefenceKindCount = static_cast<uint32_t>(mDefenceCount);
  }
}

void cEshWork00::setupTopShot(cHitWork& shot, int32_t terrainMode) {
  kTopHitSetting.applyTo(shot);
  shot.mAdjustControl->mNextState = terrainMode;
  shot.mAdjustControl->applyStateChange();
  shot.setMoveLimitX(kMoveLimit);
  shot.setMoveLimitY(kMoveLimit);
}

// The block's plain fields have no initialisers of their own, so a new field needs its default
// here too, or setup would read an indeterminate value.
void cEshWork00::setDefaultParam(cCreateInfo& info) {
  info.mOwner = nullptr;
  info.mPos = QelVec3();
  info.mBaseValue = 0;
  for (int32_t& v : info.mCreateArgs) v = 0;
  info.mTimeLimit = kDefaultTimeLimit;
  info.mSpeed = 0.0f;
  info.mAngle = 0.0f;
  info.mFileName = kShellFile;
  info.mSeqHash = hashName(kSmallShell.seq);
  info.mEndFileName = kShellFile;
  info.mEndSeqHash = hashName(kSmallShell.endSeq);
  info.mLayer = kDefaultLayer;
  info.mSeqStartTime = 0.0f;
  info.mRotateSprite = 0;
  info.mTerrainMode = QelAdjustControl::kFly;
  info.mHitSetting = nullptr;
  info.mRemoveWithBoss = 0;
}

// The constructor finishes the whole set-up before the shell joins its task group, so its
// coroutines start on a complete shell.
cEshWork00* cEshWork00::create(const cCreateInfo& info) {
  cEshWork00* shell = new cEshWork00(info);
  shell->attachToLayer(kTaskGroup, nullptr);
  return shell;
}

cEshWork00* cEshWork00::createEnemyShell(cEmWork* enemy, int32_t type, const QelVec3& pos, float speed, float angle,
                                         int32_t flash, float seqStartTime, uint8_t playSound,
                                         uint8_t removeWithBoss) {
  cCreateInfo info;
  setDefaultParam(info);
  info.mOwner = enemy;
  info.mPos = pos;
  info.mSpeed = speed;
  info.mAngle = angle;
  info.mSeqStartTime = seqStartTime;
  info.mRemoveWithBoss = removeWithBoss;
  // Without an enemy the side-view setting is used and the firing sound is skipped, but a
  // requested flash is still made, with a null master.
  const bool top = enemy != nullptr && enemy->getViewType() == cActWork::kViewTop;
  info.mHitSetting = top ? &kTopHitSetting : &kSideHitSetting;
  const ShellType& row = shellType(type);
  info.mSeqHash = hashName(row.seq);
  info.mEndSeqHash = hashName(row.endSeq);
  info.mRotateSprite = row.rotate;
  info.mTerrainMode = row.terrainMode;
  if (playSound != 0 && enemy != nullptr) {
    SoundSPtr sound;
    enemy->playSound(sound, type == 2 ? kThroughSound : kShellSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  // The flash is drawn on the shell's own layer, which is still the default 21 here.
  if (flash == 1) createMuzzleFlash(enemy, pos, info.mLayer);
  return create(info);
}

void cEshWork00::createMuzzleFlash(cWork* owner, const QelVec3& pos, int32_t layer) {
  cEffWork00::cCreateInfo info;
  info.mMaster = owner;
  info.mFile = kShellFile;
  info.mTrack = hashName("MuzzleFlash");
  info.mDrawLayer = layer;
  info.mPosition = pos;
  cEffWork00::create(info);
}

// Going through a default block gives a shell made without arguments the same complete set-up as
// any other.
cEshWork00::cEshWork00() : cEshWork00(defaultBlock()) {}

cEshWork00::cEshWork00(const cCreateInfo& info)
    : cEshWork(info.mCreateArgs[0], info.mCreateArgs[1], info.mCreateArgs[2], info.mCreateArgs[3], info.mBaseValue) {
  setup(info);
}

cEshWork00::~cEshWork00() = default;

void cEshWork00::setup(const cCreateInfo& info) {
  mOwner.linkToMaster(info.mOwner);
  mTimeLimit = info.mTimeLimit;
  mFileName = info.mFileName;
  mSeqHash = info.mSeqHash;
  mEndFileName = info.mEndFileName;
  mEndSeqHash = info.mEndSeqHash;
  mLayer = info.mLayer;
  mSeqStartTime = info.mSeqStartTime;
  mRotateSprite = info.mRotateSprite;
  mHitFlag = 0;
  setWorkDef(kWorkDef);
  setPosition(info.mPos.x, info.mPos.y, info.mPos.z);
  // The sprite is loaded before the hit setting is applied, so whatever the load leaves in the hit
  // parameters, the setting's non-null tables replace it.
  mSeq.loadWithHitParams(mFileName, this, mLayer, true);
  // A missing track only skips the start time; the shell still gets its box and mover and flies.
  if (QelObjSeq::QelPlayer* player = mSeq.play(mSeqHash)) player->setTime(mSeqStartTime);
  const cEshHitSetting* hit = info.mHitSetting;
  if (hit == nullptr && !mAdjustControl->hasHitBox()) {
    // The base has no box of its own, and a shell without one would pass
    // every wall: it takes the standard side-view shell's box.
    const cEshHitSetting& side = kSideHitSetting;
    // Only the box and its attribute are borrowed; the side setting's attack and defence tables
    // are not applied.
    setTerrainHitBox(side.mBox[0], side.mBox[1], side.mBox[2], side.mBox[3], static_cast<int32_t>(side.mAttribute));
  }
  if (hit != nullptr) hit->applyTo(*this);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  mAdjustControl->mNextState = info.mTerrainMode;
  // In effect at once, so the placement through the terrain already uses it.
  mAdjustControl->applyStateChange();
  createAngleMoveControl()->start(info.mSpeed, info.mAngle);
  if (mRotateSprite != 0) mSeqMatControl->mAngle = info.mAngle;
  if (info.mRemoveWithBoss != 0) startBossDeadRemove();
}

float cEshWork00::trackLength() const {
  const QelObjSeq* seq = mSeq.get();
  const QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
  return player != nullptr ? player->mLength : 0.0f;
}

// Answers false and merely raises the flag. coActionMove sees it on its next pass and ends the
// shell by way of the end track.
bool cEshWork00::checkDestroyOnHit(cHitWork*, uint8_t) {
  mHitFlag = 1;
  return false;
}

uint32_t cEshWork00::contactBits() const { return mAdjustControl->mResult.flags & kContactBits; }

bool cEshWork00::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // The lock holds a reference for this block, so the firer cannot be destroyed while its view
    // type and position are read. A dead, missing or side-view firer leaves the shell where setup
    // put it.
    cWork::SPtr owner = mOwner.lock();
    cActWork* firer = cActWork::dtiCast(owner.get());
    if (firer != nullptr && !firer->isKill() && firer->getViewType() == kViewTop) {
      const QelVec3 from = firer->mObjController.mPosition;
      const QelVec3 to = mObjController.mPosition;
      spawnWithTerrainOffset(from.x, from.y, to.z, to.x, to.y);
    }
  }
  QEL_CO_END();
}

bool cEshWork00::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mActionHash = hashName("coActionMove");
  startCoroutine(&cEshWork00::coActionMove, nullptr, kActionPriority);
  // Never finishes by itself: the shell lasts until another coroutine calls setKill.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Replaces the direction and keeps the speed: a move vector of (3, 4) goes on at speed 5 toward
// the target. Under any other kind of mover the flight is left as it is.
void cEshWork00::deflect() {
  cBaseAngleMoveControl* move = cBaseAngleMoveControl::dtiCast(getMoveControl());
  if (move == nullptr) return;
  const float speed = move->getMoveVector().length();
  move->start(speed, wrap360(getAngleToTarget(mObjController.mPosition)));
}

bool cEshWork00::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEshWork00::coSubOutScreenEnd, nullptr, kActionPriority);
  for (;;) {
    // The order is hit, lifetime, contact, so a shell that has hit something ends even if it
    // touches a barrier in the same frame. The limit is reduced before it is tested: with a limit
    // of 3 and steps of 1, the third pass ends the flight.
    if (mHitFlag != 0) break;
    mTimeLimit -= getDeltaTime();
    if (mTimeLimit <= 0.0f) break;
    if (contactBits() != 0) {
      if (!isDeflectedByGimmick()) break;
      deflect();
      // Gives the new direction a step before contacts are read again. Without this yield the loop
      // below would see the same bits that caused the deflection and end the shell at once.
      QEL_CO_YIELD();
      // Deflected once: any further contact ends the shell.
      for (;;) {
        if (mHitFlag != 0) break;
        mTimeLimit -= getDeltaTime();
        if (mTimeLimit <= 0.0f || contactBits() != 0) break;
        if (mRotateSprite != 0) mSeqMatControl->updateMatrix(mSeq.get());
        QEL_CO_YIELD();
      }
      break;
    }
    if (mRotateSprite != 0) mSeqMatControl->updateMatrix(mSeq.get());
    QEL_CO_YIELD();
  }
  // The mover and any position tweens are stopped before the end action starts, so the end track
  // plays where the flight stopped.
  releaseMoveControl();
  mObjController.stopMoveTweens();
  mActionHash = hashName("coActionEnd");
  // Last in the bucket being run: it runs in this frame.
  startCoroutine(&cEshWork00::coActionEnd, nullptr, kActionPriority);
  QEL_CO_END();
}

bool cEshWork00::isDeflectedByGimmick(cActWork& shot) {
  const uint32_t bits = shot.mAdjustControl->mResult.flags & kContactBits;
  // Adds the move back only on the axes that report a contact. At (100, 50) with a move of (4, -2)
  // and a horizontal contact alone, the probe is (104, 50).
  QelVec3 probe = shot.mObjController.mPosition;
  if ((bits & kHorizontalContact) != 0) probe.x += shot.mObjController.mMoveDelta.x;
  if ((bits & kVerticalContact) != 0) probe.y += shot.mObjController.mMoveDelta.y;
  const QelAdjustHitBox& own = shot.mAdjustControl->mHitBox;
  const float bx = static_cast<float>(own.mOffsetX), by = static_cast<float>(own.mOffsetY);
  const float bw = static_cast<float>(own.mWidth), bh = static_cast<float>(own.mHeight);
  std::vector<cEmWork*> works;
  // Without an enemy group the list stays empty and the answer is false, so the contact ends the
  // shell as a wall would.
  if (cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies)) enemies->getEmWorkList(works);
  for (cEmWork* work : works) {
    // Only an intact cuttable barrier deflects.
    const cGmkWork15* barrier = cGmkWork15::dtiCast(work);
    if (barrier == nullptr || barrier->mState != cGmkWork15::kOn) continue;
    QelTSharedPointer<QelObjAdjust> body = work->getObjAdjust();
    if (!body) continue;
    const QelObjAdjust::Box& b = body->mBox;
    const QelVec3 g = work->mObjController.mPosition;
    // The barrier's box is widened by half the shell's size on each side, so one point can be
    // tested instead of two boxes. With zero offsets, a barrier at x 100 that is 16 wide and a
    // shell 8 wide give 100 - 8 - 4 = 88 to 112, both edges included.
    const float left = g.x + b.x - b.width / 2 + bx - bw / 2;
    const float right = g.x + b.x + b.width / 2 + bx + bw / 2;
    const float bottom = g.y + b.y - b.height / 2 + by - bh / 2;
    const float top = g.y + b.y + b.height / 2 + by + bh / 2;
    if (left <= probe.x && probe.x <= right && bottom <= probe.y && probe.y <= top) return true;
  }
  return false;
}

bool cEshWork00::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // With kNoEndSeq there is no track to wait for and the shell is killed in this same pass.
  if (mEndSeqHash != kNoEndSeq) {
    // The names are compared by their text, so the package is loaded again only when the end track
    // is in a different file. Null names are replaced first because strcmp must not be given null.
    if (std::strcmp(mEndFileName != nullptr ? mEndFileName : "", mFileName != nullptr ? mFileName : "") != 0)
      mSeq.loadWithHitParams(mEndFileName, this, mLayer, true);
    if (mSeq.play(mEndSeqHash) == nullptr) {
      // Nothing to wait on: the shell goes at once.
      static bool reported = false;
      // The flag is static, so the message appears once per run and not once per shell.
      if (!reported) {
        reported = true;
        std::fprintf(stderr, "Enemy shell: \"%s\" has no end track 0x%08x; the shell is removed at once\n",
                     mEndFileName != nullptr ? mEndFileName : "", mEndSeqHash);
      }
    } else {
      while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    }
  }
  setKill(true);
  QEL_CO_END();
}

bool cEshWork00::coSubOutScreenEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (isNearScreen()) QEL_CO_YIELD();
  // Removes the shell directly, without passing through coActionEnd, so no end track is played
  // here.
  setKill(true);
  QEL_CO_END();
}
