/*
 * Builds the puff from the pilot's position, facing scale and context word, then runs its braking
 * drift. create fills the boot block, mirrors the new puff, plays the sound through the pilot and
 * attaches the puff last. coActionMainStart then sets up the move control and yields until that
 * control is gone or inactive.
 */
#include "game/player_shots/cPshWorkS06.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cHitParams.h"
#include "game/players/cPlSLisme.h"

QEL_DEFINE_DTI(cPshWorkS06Base, cPshWorkSideBase)
QEL_DEFINE_DTI(cPshWorkS06I_HIX, cPshWorkS06Base)

namespace {

const HitAttackData kPuffAttack{0, 0, 1.0f, 1, 36, 0};
const uint32_t kPuffSub[] = {0, 1};
constexpr int32_t kShotLayer = 5;

}  // namespace

cPshWorkS06I_HIX::cPshWorkS06I_HIX(const cBootParam& block) : cPshWorkS06Base(6, block) {
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = "Pl_Lisme_02.osb";
  seq.mStartTrack = hashName("Shell_NekoPunch");
  seq.mLayer = 20;
  seq.mAttackRecords = &kPuffAttack;
  seq.mAttackCount = 1;
  seq.mSubRecords = kPuffSub;
  seq.mSubCount = 2;
  setupSeq(seq);
}

cPshWorkS06I_HIX* cPshWorkS06I_HIX::create(cWork* pilot) {
  cPlSLisme* lisme = cPlSLisme::dtiCast(pilot);
  if (lisme == nullptr) return nullptr;
  cBootParam block;
  initBootParam(block);
  block.mShooter = block.mOrigin = lisme;
  const QelVec3& p = lisme->mObjController.mPosition;
  const float sx = lisme->mObjController.mScale.x;
  // The horizontal offset is scaled by the facing: from x 100 the puff starts at 108 with scale 1
  // and at 92 with scale -1.
  block.mPos = QelVec3(p.x + kForward * sx, p.y + kUp, p.z);
  block.mIdText = lisme->getContextWord();
  block.mCreateParam[0] = 0;
  block.mTimeLimit = kTimeLimit;
  block.mIgnoreTerrain = block.mPierce = block.mPassGuard = 1;
  block.mEndOffScreen = 0;
  cPshWorkS06I_HIX* puff = new cPshWorkS06I_HIX(block);
  puff->mObjController.mScale.x = sx;
  cWork::SoundSPtr out;
  lisme->playSound(out, kSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
  puff->attachToLayer(kShotLayer, nullptr);
  return puff;
}

bool cPshWorkS06I_HIX::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // Starts at full speed and brakes to rest: about 8 pixels over 20 of
    // its own frames.
    cAngleAccDecMoveControl* move = createAngleAccDecMoveControl();
    // The sign of the puff's own scale picks the heading, so create has to copy the pilot's scale
    // onto it before this runs.
    move->setup(kSpeed, mObjController.mScale.x > 0.0f ? 0.0f : 180.0f, kBrake, kBrake, false);
    move->mVelocity = move->getMoveVector();
  }
  for (;;) {
    {
      cBaseAngleMoveControl* move = cBaseAngleMoveControl::dtiCast(getMoveControl());
      if (move == nullptr || !move->mActive) break;
    }
    QEL_CO_YIELD();
  }
  setMoveControl(nullptr);
  mObjController.stopMoveTweens();
  QEL_CO_END();
}
