/*
 * Builds and runs three shots that share one setup helper and one watch loop. Each constructor
 * clamps or stores its parameters, loads its sequence and then calls setUpShot, which links the
 * boss and sets collision and attack. From then on two coroutines run side by side: coMain only
 * watches the master link, while the action moves or animates the shot and may hand over to a
 * second action. An action that runs to its end kills the shot itself, so coMain's kill matters
 * when the boss goes first.
 */
#include "game/enemy_shots/cEshWorkMBsE01.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cBaseAngleMoveControl.h"
#include "game/actor/cHitParams.h"
#include "game/effects/cEffWork01.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEshWorkMBsE01Piece, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsE01Flower, cEshWork)
QEL_DEFINE_DTI(cEshWorkMBsE01Tail, cEshWork)

namespace {

const HitAttackData kAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kNoDefence[1] = {0};
constexpr float kMoveLimit = 16.0f;
constexpr int32_t kBoxFlags = 0x10000;
constexpr uint32_t kAnyContact = 0xffu;

// The rise is the height of the arc's top above the start, the distance the whole way travelled
// along x by the time the piece is back at its start height.
struct PieceRow {
  const char* track;
  float rise, distance;
};
constexpr PieceRow kPieces[2] = {{"Hahen_E0_01", 32.0f, 32.0f}, {"Hahen_E0_02", 48.0f, 64.0f}};
constexpr const char* kFlowerPalettes[5] = {"N_Wait", "T_Wait", "S_Wait", "W_Wait", "F_Wait"};

// What the three share: the link, the place, the fly state with its move
// limits, collision on and the one contact attack.
void setUpShot(cEshWork& shot, cEshMasterLink& link, const QelVec3& position, cWork* master, int32_t box) {
  // With a null master, as the default constructors pass, coMain has nothing to wait for and kills
  // the shot on its first run.
  link.linkToMaster(master);
  shot.setPosition(position.x, position.y, position.z);
  // The pointer goes straight to the constant table, so all shots share one record; changing it
  // for one would change it for all.
  shot.mHitParams->mAttackData = kAttack;
  shot.mHitParams->mAttackDataCount = 1;
  shot.mHitParams->mDefenceKinds = kNoDefence;
  shot.mHitParams->mDefenceKindCount = 1;
  shot.setTerrainHitBox(0, 0, box, box, kBoxFlags);
  shot.setTerrainMode(QelAdjustControl::kFly);
  shot.setMoveLimitX(kMoveLimit);
  shot.setMoveLimitY(kMoveLimit);
  shot.setHitEnable(true);
}

void playOneShot(cWork& work, uint32_t label) {
  // The handle is dropped on return, so a shot keeps no hold on its sound and cannot stop it
  // later.
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

}  // namespace

// ---- the piece ----

cEshWorkMBsE01Piece::cEshWorkMBsE01Piece(const Params& params) : cEshWork(0, 0, 0, 0) {
  setWorkDef(kWorkDef);
  // Keeps the index inside kPieces, which is read here and again when the track is played.
  mPieceIndex = params.pieceIndex == 1 ? 1 : 0;
  mRiseHeight = kPieces[mPieceIndex].rise;
  // The sign carries the direction: the action divides this by the flight time, so a negative
  // distance gives a negative x speed without another test.
  mFlyDistance = params.facing == kDirLeft ? -kPieces[mPieceIndex].distance : kPieces[mPieceIndex].distance;
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  setUpShot(*this, mMasterLink, params.position, params.master, 8);
}

cEshWorkMBsE01Piece::~cEshWorkMBsE01Piece() {
  mSeq.end();
  mMasterLink.linkToMaster(nullptr);
}

// The three share the watch: the action runs while the master lives; once
// it is gone the shot ends.
#define E01_SHOT_MAIN(Class, action)                                 \
  bool Class::coMain(QEL_CO_PARAMS) {                                \
    QEL_CO_BEGIN();                                                  \
    startBossDeadRemove();                                           \
    changeAction(&Class::action, #action);                           \
    while (mMasterLink.master() != nullptr) QEL_CO_YIELD();          \
    setKill(true);                                                   \
    QEL_CO_END();                                                    \
  }

// Each action name is passed on as a string as well as a pointer, so the macro needs the exact
// method name.
E01_SHOT_MAIN(cEshWorkMBsE01Piece, coActionRise)
E01_SHOT_MAIN(cEshWorkMBsE01Flower, coActionBloom)
E01_SHOT_MAIN(cEshWorkMBsE01Tail, coActionMove)

#undef E01_SHOT_MAIN

bool cEshWorkMBsE01Piece::coActionRise(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName(kPieces[mPieceIndex].track));
  {
    // Up at v, slowed by the fall: the top is the rise height and the
    // piece is back at its start height after 2v / g frames.
    const float v = std::sqrt(2.0f * kGravity * mRiseHeight);
    // Kept in a member because v and its block are gone when the coroutine resumes after the wait.
    // For piece 0, v = sqrt(2 * 0.2 * 32), about 3.58, and the flight takes about 35.8 frames; for
    // piece 1 they are about 4.38 and 43.8.
    mFlightTime = 2.0f * v / kGravity;
    setTweenVelocityAccel(QelObjController::kPosY, v, -kGravity, QelObjController::kForever);
    // A constant x speed that covers the distance in exactly the flight time: 32 / 35.8 is about
    // 0.89 pixels per frame for piece 0, 64 / 43.8 about 1.46 for piece 1.
    setTweenVelocity(QelObjController::kPosX, mFlyDistance / mFlightTime, QelObjController::kForever);
  }
  // The action ends on time alone and does not look at terrain contact.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mFlightTime));
  setKill(true);
  QEL_CO_END();
}

// ---- the flower ----

cEshWorkMBsE01Flower::cEshWorkMBsE01Flower(const Params& params) : cEshWork(0, 0, 0, 0) {
  setWorkDef(kWorkDef);
  mPaletteIndex = params.paletteIndex;
  if (mPaletteIndex < 0 || mPaletteIndex > 4) {
    // Static, so one bad index is reported for the whole run of the program, not one for each
    // flower.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "E01 flower: palette %d is outside 0 to 4; palette 0 is used\n", mPaletteIndex);
    }
    // Replaced only after the message has printed the rejected value; kFlowerPalettes is indexed
    // with it below.
    mPaletteIndex = 0;
  }
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  mSeq.play(hashName("Dud_Start"));
  if (QelObjSeq* seq = mSeq.get())
    seq->playPaletteAnime(hashName("Mbse01_01.osp"), hashName(kFlowerPalettes[mPaletteIndex]));
  setUpShot(*this, mMasterLink, params.position, params.master, 8);
}

cEshWorkMBsE01Flower::~cEshWorkMBsE01Flower() {
  mSeq.end();
  mMasterLink.linkToMaster(nullptr);
}

bool cEshWorkMBsE01Flower::coActionBloom(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playOneShot(*this, kGrowSound);
  mSeq.play(hashName("Dud_Grow"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // Counted from the end of the growth, so the growing and withering animations come on top of the
  // 500 frames.
  mLifeTime = kLifeFrames;
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(mLifeTime));
  changeAction(&cEshWorkMBsE01Flower::coActionVanish, "coActionVanish");
  QEL_CO_END();
}

bool cEshWorkMBsE01Flower::coActionVanish(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playOneShot(*this, kWitherSound);
  mSeq.play(hashName("Flower_End"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- the tail ----

cEshWorkMBsE01Tail::cEshWorkMBsE01Tail(const Params& params) : cEshWork(0, 0, 0, 0) {
  setWorkDef(kWorkDef);
  mMoveAngle = params.angle;
  mMoveSpeed = params.speed;
  setLinkFlipScale(true);
  // The facing only sets the sprite's direction; the flight follows the angle, so the caller must
  // pass a matching pair, such as facing 1 with angle 180.
  setDirection(params.facing == kDirLeft ? kDirLeft : kDirRight);
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  mSeq.play(hashName("T_Tail"));
  // The joint is a second sequence with its own track, so it has to be ended separately in the
  // destructor.
  mJointSeq.loadWithHitParams(kPackage, this, kLayer, true);
  mJointSeq.play(hashName("T_Joint"));
  mJointSeq.setPos(QelVec3(-kJointOffset, 0.0f, 0.0f));
  setUpShot(*this, mMasterLink, params.position, params.master, 16);
}

cEshWorkMBsE01Tail::~cEshWorkMBsE01Tail() {
  mJointSeq.end();
  mSeq.end();
  mMasterLink.linkToMaster(nullptr);
}

bool cEshWorkMBsE01Tail::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The speed goes first here, the reverse of the order in Params. The loop below then leaves on a
  // lost master or on any of the low eight contact bits.
  createAngleMoveControl()->start(mMoveSpeed, mMoveAngle);
  while (mMasterLink.master() != nullptr && (mAdjustControl->mResult.flags & kAnyContact) == 0) QEL_CO_YIELD();
  changeAction(&cEshWorkMBsE01Tail::coActionExplode, "coActionExplode");
  QEL_CO_END();
}

bool cEshWorkMBsE01Tail::coActionExplode(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Movement is released first, then the blast is placed at the position where the tail stopped.
  // The effect is a separate object, so the tail can be killed in the same step.
  releaseMoveControl();
  cEffWork01::createBattleEffect(this, kBlastEffect, 0.0f, mObjController.mPosition, kBlastLayer, true);
  shakeCamera(kShake, kShakeFrames);
  setKill(true);
  QEL_CO_END();
}
