/*
 * Builds two shots that are placed on the player every frame and whose hits carry no damage. A
 * create call goes through the shared template, which has the boot record filled from the player,
 * constructs the shot on it and attaches it to its layer. From then on the base's main coroutine
 * copies the player's position each frame, while the two subclasses differ in attack record, life
 * and which targets they accept.
 */
#include "game/guest/cPsh_Skarle_DashShots.h"

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkKind.h"

QEL_DEFINE_DTI_ABSTRACT(cPsh_Skarle_DashContactBase, cPshWorkSideBase)
QEL_DEFINE_DTI(cPsh_Skarle_BlockMove, cPsh_Skarle_DashContactBase)
QEL_DEFINE_DTI(cPsh_Skarle_Hit_BurnSpark, cPsh_Skarle_DashContactBase)

namespace {

const HitAttackData kBlockMoveAttack{0, 0, 1.0f, 1, cPsh_Skarle_BlockMove::kAttackType, 0};
const HitAttackData kBurnSparkAttack{0, 0, 1.0f, 1, cPsh_Skarle_Hit_BurnSpark::kAttackType, 0};

template <class Shot>
Shot* createDashShot(cWork* player, float life) {
  cPshWorkSideBase::cBootParam block;
  // The record is filled before anything is allocated, so a work that is not a player gives null
  // and leaves no half-made shot behind.
  if (!cPsh_Skarle_DashContactBase::prepare(player, life, block)) return nullptr;
  Shot* shot = new Shot(block);
  shot->attachToLayer(cPsh_Skarle_DashContactBase::kShotLayer, nullptr);
  return shot;
}

}  // namespace

cPsh_Skarle_DashContactBase::cPsh_Skarle_DashContactBase(const cBootParam& block, const HitAttackData* attack)
    : cPshWorkSideBase(kWorkDef, block) {
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = kFile;
  seq.mStartTrack = hashName(kTrack);
  seq.mLayer = kDrawLayer;
  seq.mAttackRecords = attack;
  seq.mAttackCount = 1;
  setupSeq(seq);
}

// On false the block is left untouched, as the player cast comes before the first write.
bool cPsh_Skarle_DashContactBase::prepare(cWork* player, float life, cBootParam& block) {
  cPlWork* pl = cPlWork::dtiCast(player);
  if (pl == nullptr) return false;
  initBootParam(block);
  // The offset is the player's move of this frame, as the shot sets take it.
  const QelVec3 offset(pl->getTweenVelocity(QelObjController::kPosX), pl->getTweenVelocity(QelObjController::kPosY),
                       0.0f);
  const QelVec3& p = pl->mObjController.mPosition;
  block.mShooter = block.mOrigin = pl;
  // A player at x 100 moving 3 this frame starts the shot at x 103; z gets no offset.
  block.mPos = QelVec3(p.x + offset.x, p.y + offset.y, p.z + offset.z);
  block.mScale = pl->mObjController.mScale;
  block.mShooterVelocity = offset;
  block.mIdText = pl->getContextWord();
  block.mCreateParam[0] = 0;
  block.mTimeLimit = life;
  block.mIgnoreTerrain = 0;
  block.mPierce = block.mPassGuard = 1;
  block.mEndOffScreen = 0;
  return true;
}

void cPsh_Skarle_DashContactBase::modifyDealtDamage(const QelHitContact&, cHitResultData& result) {
  result.mDamage = 0;
}

// The scale is handed out as it is, not normalised, so callers can't count on a length of 1.
void cPsh_Skarle_DashContactBase::getForwardVec(QelVec3& out) { out = mObjController.mScale; }

bool cPsh_Skarle_DashContactBase::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // The inner braces release this strong reference before the yield, so the shot doesn't keep
      // the player alive between frames.
      cWork::SPtr player = mShooter.lock();
      if (!player) {
        mEndRequest = 1;
        break;
      }
      // The offset was the first frame's only: the shot rides the pilot.
      setControllerPosition(player->mObjController.mPosition);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

cPsh_Skarle_BlockMove::cPsh_Skarle_BlockMove(const cBootParam& block)
    : cPsh_Skarle_DashContactBase(block, &kBlockMoveAttack) {}

cPsh_Skarle_BlockMove* cPsh_Skarle_BlockMove::create(cWork* player) {
  return createDashShot<cPsh_Skarle_BlockMove>(player, kLife);
}

// The base's refusal is final, and each definition counts only with its own kind: an enemy shot of
// 10 passes, a gimmick of 10 does not.
bool cPsh_Skarle_BlockMove::canHitTarget(cHitWork* target, const QelHitContact& contact) {
  if (target == nullptr || !cPshWorkSideBase::canHitTarget(target, contact)) return false;
  const uint32_t kind = target->getType();
  if (kind == kWorkKindEnemyShot) return target->mWorkDef == kEnemyShotDef;
  if (kind == kWorkKindGimmick) return target->mWorkDef == kGimmickDef;
  return false;
}

bool cPsh_Skarle_BlockMove::onDamageDealt(const QelHitContact&, uint8_t) {
  // Stays set once raised; nothing in this class clears it.
  mHit = 1;
  return false;
}

cPsh_Skarle_Hit_BurnSpark::cPsh_Skarle_Hit_BurnSpark(const cBootParam& block)
    : cPsh_Skarle_DashContactBase(block, &kBurnSparkAttack) {}

cPsh_Skarle_Hit_BurnSpark* cPsh_Skarle_Hit_BurnSpark::create(cWork* player) {
  // No life of its own: the sub-weapon control ends it.
  return createDashShot<cPsh_Skarle_Hit_BurnSpark>(player, -1.0f);
}

// Refuses by exception, so kinds not named here pass once the base agrees. An enemy shot of
// definition 9 passes with first word 0 but not 1, while one of definition 10 passes whatever its
// word.
bool cPsh_Skarle_Hit_BurnSpark::canHitTarget(cHitWork* target, const QelHitContact& contact) {
  if (target == nullptr || !cPshWorkSideBase::canHitTarget(target, contact)) return false;
  const uint32_t kind = target->getType();
  if (kind == kWorkKindBoss) return true;
  if (kind == kWorkKindEnemyShot && target->mWorkDef == kEnemyShotDef) return target->mCreateArgs[0] != 1;
  if (kind == kWorkKindGimmick && target->mWorkDef == kGimmickDef) return false;
  return true;
}
