/*
 * Makes a short-lived shot that touches enemies but deals no damage. create refuses without a live
 * shooter or a scene, fills the boot block and attaches the shot to its layer; the constructor
 * sets up the search shape with its records. coActionMainStart then counts the life down and
 * raises the end request, and coActionEndStart hides and kills the shot.
 */
#include "game/guest/cPshSkarleDashAtari.h"

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"

QEL_DEFINE_DTI_ABSTRACT(cPshSkarleDashAtari, cPshWorkTopBase)

namespace {
const HitAttackData kAttack[2] = {{HitAttackData::kAttack, 0, 0.0f, 0, 30, 2},
                                  {HitAttackData::kTrigger, 0, 0.0f, 0, 0, 0}};
const uint32_t kSub[2] = {0, cHitParams::kSensor};
}  // namespace

cPshSkarleDashAtari::cPshSkarleDashAtari(const cBootParam& block) : cPshWorkTopBase(kShotType, block) {
  if (isOrphan()) return;
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = "Pl_Skarle_01.osb";
  seq.mStartTrack = hashName("Atari_AtkSearch");
  seq.mAttackRecords = kAttack;
  seq.mAttackCount = 2;
  seq.mSubRecords = kSub;
  seq.mSubCount = 2;
  setupSeq(seq);
}

cPshSkarleDashAtari::~cPshSkarleDashAtari() = default;

cPshSkarleDashAtari* cPshSkarleDashAtari::create(cWork* shooter, const QelVec3& at) {
  if (shooter == nullptr || shooter->isKill() || QelSSceneContext::getInstance() == nullptr) return nullptr;
  cBootParam block;
  initBootParam(block);
  block.mShooter = shooter;
  block.mPos = at;
  cPshSkarleDashAtari* shot = new cPshSkarleDashAtari(block);
  shot->mLayerIndex = kSceneLayer;
  shot->attachToLayer(kSceneLayer, nullptr);
  return shot;
}

void cPshSkarleDashAtari::modifyDealtDamage(const QelHitContact&, cHitResultData& result) { result.mDamage = 0; }

bool cPshSkarleDashAtari::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float life = kLife;);
  QEL_CO_BEGIN();
  for (;;) {
    L.life -= getDeltaTime();
    // Time is taken off before the first yield: with a delta of 1 the life goes 3, 2, 1, 0 and the
    // loop yields twice.
    if (L.life <= 0.0f) break;
    QEL_CO_YIELD();
  }
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshSkarleDashAtari::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The sequence link may be empty, so it is tested; the kill below happens either way.
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  setKill(true);
  QEL_CO_END();
}
