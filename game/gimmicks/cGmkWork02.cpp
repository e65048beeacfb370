/*
 * Turns hits on a standing formation into a single break and sends its hidden pieces to their
 * resting places. onDamageApplied just sets bits in mState; the formation's coMain acts on them,
 * sets the game flag and raises mMoving on its pieces. A piece's coMain then switches its bodies
 * off and carries them along, while coActionMove runs the slide and clears mMoving on arrival,
 * which brings the bodies back. The formation owns its pieces, and the links back up are weak: a
 * piece ends with its formation, a body with its piece.
 */
#include "game/gimmicks/cGmkWork02.h"

#include <cmath>
#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/event_scripts/cEvA_Side_ShareParams.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cGmkWork02, cGmkWork)
QEL_DEFINE_DTI(cGmkWork02DivBlock, cGmkWork)
QEL_DEFINE_DTI(cGmkWork02ObjAdj, cGmkWork)

namespace {

constexpr const char* kPackage = "Set02_01.osb";
constexpr int32_t kSpriteLayer = 15;
constexpr int32_t kSceneLayer = 2;
constexpr uint32_t kBodyCategory = 0x10;
constexpr float kSlideSpeed = 20.0f, kMoveLimit = 16.0f;
constexpr const char* kLetters[4] = {"A", "B", "C", "D"};

// The formation's own small body by type.
const QelObjAdjust::Box kFormationBox[4] = {{0, 0, 16, 16}, {-16, -16, 16, 16}, {0, 0, 16, 16}, {0, 0, 16, 16}};

// Rows shorter than four pieces are padded with zero entries, so read a row just up to its
// kPieceCount, and bodies up to bodyCount.
struct PieceInfo {
  float targetX, targetY;
  QelObjAdjust::Box bodies[2];
  int bodyCount;
};
// Pieces by type: where each rests, relative to the formation, and its
// bodies, relative to the piece.
const PieceInfo kPieces[4][4] = {
    {{176, 48, {{0, 16, 48, 16}}, 1}, {80, 32, {{16, 0, 16, 16}, {0, -16, 48, 16}}, 2}},
    {{48, 16, {{0, 16, 48, 16}, {0, 0, 16, 16}}, 2}, {144, 48, {{-16, 0, 16, 16}}, 1}, {192, 80, {{8, -16, 32, 16}}, 1}},
    {{16, 32, {{16, -8, 16, 32}}, 1}, {-32, 96, {{-16, -8, 16, 32}}, 1}, {0, 160, {{0, 16, 48, 16}}, 1}},
    {{96, -144, {{0, 16, 48, 16}}, 1},
     {272, -128, {{0, -16, 48, 16}}, 1},
     {384, -96, {{-16, 0, 16, 16}}, 1},
     {400, -176, {{16, 0, 16, 16}}, 1}},
};
// Must agree with the rows of kPieces: coMain creates this many pieces, and the piece's
// constructor refuses an index beyond it.
const int kPieceCount[4] = {2, 3, 3, 4};

// The formation's hit-shape records, all zero.
const HitAttackData kShape[2] = {};

// The type indexes kLetters unchecked, so callers test the range first. Type 1 with "After0" gives
// "B_After0", to which a piece adds its number.
std::string trackName(int32_t type, const char* suffix) { return std::string(kLetters[type]) + "_" + suffix; }

void setVisible(cObjSeq& seq, bool on) {
  if (QelObjSeq* s = seq.get()) s->mParams.mVisible = on ? 1 : 0;
}

// When there is no sway to read, the sprite keeps the position it has.
void applySway(cObjSeq& seq, float factor) {
  QelVec3 t;
  if (cGmkWork02::swayOffset(factor, t)) seq.setPos(t);
}

// Writes the controller's position and its base position together, so that the two agree after a
// jump.
void moveBodyTo(cActWork& work, const QelVec3& pos) {
  work.setControllerPosition(pos);
  work.mObjController.mBasePosition = pos;
}

}  // namespace

// ---- formation ----

cGmkWork02::cGmkWork02(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkWork(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // Settled before any table is read: the type indexes four-entry tables below, and breakFlag()
  // gives -1 for an index outside the flags.
  mValid = a >= 0 && a < 4 && breakFlag() >= 0;
  if (!mValid) {
    // A type past the four tables or a flag outside the game flags would
    // read tables and flags of other rules: the formation places nothing.
    static bool reported = false;
    if (!reported) {
      reported = true;
      std::fprintf(stderr, "Gimmick 02 of type %d and flag index %d refused\n", a, b);
    }
    // Leaves the work without sprites, hit shape or body; coMain kills it on its first run.
    return;
  }
  mHitParams->mAttackData = kShape;
  mHitParams->mAttackDataCount = 1;
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  if (c != 0) setDirection(kDirLeft);
  // The absolute value makes the sign depend on the facing alone, whatever sign the scale had.
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (isFacingLeft() ? -1.0f : 1.0f);
  mBody.loadWithHitParams(kPackage, this, kSpriteLayer, true);
  mBody.play(hashName(trackName(a, "Before").c_str()));
  if (QelObjSeq* seq = mBody.get()) seq->clonePalette();
  mHitSeq.loadWithHitParams(kPackage, this, kSpriteLayer, true);
  mHitSeq.play(hashName(trackName(a, "Hit").c_str()));
  if (QelObjSeq* seq = mHitSeq.get()) seq->clonePalette();
  mAdjustControl->createObjAdjust(this, kFormationBox[a], kBodyCategory, mObjController.mPosition);
  mAdjustControl->setObjAdjustEnable(true);
}

// The set's values move up one place: param becomes the type, a the flag index, b the facing and c
// the unread fourth value.
QelWorkBase* cGmkWork02::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cGmkWork02* work = new cGmkWork02(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

int32_t cGmkWork02::breakFlag() const {
  const int32_t f = mCreateArgs[1];
  // Compares against the room left above kFirstFlag instead of adding first, so a huge f cannot
  // overflow. An f of 3 gives flag 694.
  return f >= 0 && f < cGameManager::kGameFlagCount - kFirstFlag ? kFirstFlag + f : -1;
}

bool cGmkWork02::isBodyEnabled() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

// On false, out is left untouched. The scaled amplitude is added to all three axes on top of the
// layer's offset; the formation uses factor 1, its pieces factor 2.
bool cGmkWork02::swayOffset(float factor, QelVec3& out) {
  cScene* scene = ::getCurrentScene();
  cEvA_Side_ShareParams* sway =
      scene != nullptr ? cEvA_Side_ShareParams::dtiCast(scene->getShareParams(nullptr, cEvA_Side_ShareParams::kShareKey))
                       : nullptr;
  if (sway == nullptr) return false;
  const float a = sway->mAmplitude * factor;
  out = sway->mLayer0Offset + QelVec3(a, a, a);
  // Rounds y to a whole unit, halves upward: 2.5 becomes 3 and -2.5 becomes -2.
  out.y = std::floor(out.y + 0.5f);
  return true;
}

// Only records the hit; coMain does the visible work. Repeated contacts that are not fresh, and
// hits after the break, change nothing.
bool cGmkWork02::onDamageApplied(const QelHitContact&, uint8_t fresh, cHitResultData& result) {
  if (!fresh || (mState & kBroken)) return false;
  const uint32_t type = result.mAttack.mAttackType;
  const bool groupA = isAttackGroupA(type), groupB = isAttackGroupB(type);
  if (!groupA && !groupB) return false;
  ++mHitCount;
  // The count was raised just before, so hits 1 and 2 of group A give debris and hit 3 breaks. A
  // group B hit breaks at any count.
  if (mHitCount < kHitsToBreak && !groupB) mState |= kHitPending;
  else mState |= kBreakPending;
  return false;
}

// Serves both the break itself and a stage entered with the flag already set. It leaves mState and
// the game flag to the caller.
void cGmkWork02::showBroken() {
  mHitFlags &= ~kHitEnable;
  setVisible(mBody, false);
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(false);
}

void cGmkWork02::spawnDebris() {
  // Static, so the hash is made once and the pointer stored in info outlives this call.
  static const uint32_t kParts[1] = {hashName("Hahen01")};
  cEffBrokenPiece02::cCreateInfo info;
  info.userWord = 1;
  info.position = mObjController.mPosition;
  info.count = 4;
  info.spriteFile = kPackage;
  info.partCount = 1;
  info.partHashes = kParts;
  info.speed = 8.0f;
  info.angleSpread = 0.5f;
  info.speedVariation = 0.5f;
  cEffBrokenPiece02::create(info);
}

bool cGmkWork02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (!mValid) {
    setKill(true);
    QEL_CO_RETURN();
  }
  {
    cGameManager* game = getGameManager();
    // Without a game manager the formation counts as intact.
    const bool broken = game != nullptr && game->isGameFlag(breakFlag());
    if (broken) {
      mState |= kBroken;
      showBroken();
    }
    // Pieces are made for a broken formation too; the last argument puts them straight at their
    // targets.
    for (int32_t i = 0; i < kPieceCount[type()]; ++i) {
      cGmkWork02DivBlock* piece =
          new cGmkWork02DivBlock(mObjController.mPosition, type(), i, this, isFacingLeft(), broken);
      piece->attachToLayer(kSceneLayer, nullptr);
      mPieces.emplace_back(piece);
    }
  }
  for (;;) {
    applySway(mBody, 1.0f);
    if (mState & (kHitPending | kBreakPending)) {
      // Cleared before the break test, so several light hits since the last pass give one burst. A
      // breaking hit gives debris as well.
      mState &= ~kHitPending;
      spawnDebris();
      if (mState & kBreakPending) {
        showBroken();
        // kBroken makes onDamageApplied ignore later hits, so the break and its sound happen once.
        mState = (mState & ~kBreakPending) | kBroken;
        if (cGameManager* game = getGameManager()) game->setGameFlag(breakFlag(), true);
        {
          SoundSPtr sound;
          playSound(sound, kBreakSound, kSoundGroup, 0.0f, kSoundPriority);
        }
        for (const cGmkWork02DivBlock::SPtr& piece : mPieces) piece->mMoving = true;
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// ---- piece ----

cGmkWork02DivBlock::cGmkWork02DivBlock(const QelVec3& pos, int32_t type, int32_t index, cGmkWork02* owner,
                                       bool facingLeft, bool broken)
    : cGmkWork(0, 0, 0, 0, 0), mOwner(owner), mType(type) {
  setPosition(pos.x, pos.y, pos.z);
  // A piece outside the table stays without sprite, bodies or target.
  if (type < 0 || type >= 4 || index < 0 || index >= kPieceCount[type]) return;
  const PieceInfo& info = kPieces[type][index];
  mSeq.loadWithHitParams(kPackage, this, kSpriteLayer, true);
  // Track numbers start at 1: index 0 of type 0 plays "A_After01".
  mSeq.play(hashName((trackName(type, "After0") + std::to_string(index + 1)).c_str()));
  if (QelObjSeq* seq = mSeq.get()) seq->clonePalette();
  setVisible(mSeq, false);
  if (facingLeft) setDirection(kDirLeft);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x) * (facingLeft ? -1.0f : 1.0f);
  const float mirror = facingLeft ? -1.0f : 1.0f;
  for (int b = 0; b < info.bodyCount; ++b) {
    QelObjAdjust::Box box = info.bodies[b];
    // Mirrors the offset alone; width and height stay positive. An offset of 16 becomes -16 when
    // facing left.
    box.x *= mirror;
    cGmkWork02ObjAdj* body = new cGmkWork02ObjAdj(pos, this, type, box);
    body->attachToLayer(kSceneLayer, nullptr);
    mBodies.emplace_back(body);
  }
  // The mirror applies to x only. Type 1, piece 0, facing left from x 500 rests at 500 - 48 = 452,
  // and 16 higher than the formation.
  mTarget = QelVec3(pos.x + info.targetX * mirror, pos.y + info.targetY, 0.0f);
  // Speed zero for now; coActionMove sets the same target again with kSlideSpeed.
  if (cPositionMoveControl* move = createPositionMoveControl()) move->setTarget(mTarget, 0.0f);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  // mMoving stays false here, so coMain keeps the bodies on and brings them to the target.
  if (broken) {
    setVisible(mSeq, true);
    moveBodyTo(*this, mTarget);
  }
}

bool cGmkWork02DivBlock::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cGmkWork02DivBlock::coActionMove, nullptr, kActionPriority, true);
  for (;;) {
    if (mOwner.get() == nullptr || mOwner.get()->isKill()) {
      setKill(true);
      QEL_CO_RETURN();
    }
    for (const QelTWeakPointer<cGmkWork02ObjAdj>& weak : mBodies) {
      cGmkWork02ObjAdj* body = weak.get();
      if (body == nullptr) continue;
      // Bodies are off during the slide and on before and after it. Comparing with mBodyOn
      // switches them just on a change.
      if (mMoving && body->mBodyOn) body->setBodyOn(false);
      else if (!mMoving && !body->mBodyOn) body->setBodyOn(true);
      moveBodyTo(*body, mObjController.mPosition);
    }
    applySway(mSeq, 2.0f);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cGmkWork02DivBlock::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!mMoving) QEL_CO_YIELD();
  setVisible(mSeq, true);
  if (cPositionMoveControl* move = cPositionMoveControl::dtiCast(getMoveControl())) move->setTarget(mTarget, kSlideSpeed);
  // Gives the move control one pass to start before mActive is tested.
  QEL_CO_YIELD();
  while (getMoveControl() != nullptr && getMoveControl()->mActive) QEL_CO_YIELD();
  // Lands exactly on the target before mMoving is cleared, so the bodies are switched on at the
  // resting place.
  moveBodyTo(*this, mTarget);
  mMoving = false;
  QEL_CO_END();
}

// ---- body ----

cGmkWork02ObjAdj::cGmkWork02ObjAdj(const QelVec3& pos, cGmkWork02DivBlock* piece, int32_t, const QelObjAdjust::Box& box)
    : cGmkWork(0, 0, 0, 0, 0), mPiece(piece) {
  setPosition(pos.x, pos.y, pos.z);
  // The body is there to be solid; hits are taken by the formation.
  mHitFlags &= ~kHitEnable;
  mAdjustControl->createObjAdjust(this, box, kBodyCategory, pos);
  setBodyOn(true);
}

// mBodyOn keeps what was asked for, while isBodyLinked reports whether the body is really linked.
void cGmkWork02ObjAdj::setBodyOn(bool on) {
  mBodyOn = on;
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(on);
}

bool cGmkWork02ObjAdj::isBodyLinked() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

bool cGmkWork02ObjAdj::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mPiece.get() != nullptr && !mPiece.get()->isKill()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
