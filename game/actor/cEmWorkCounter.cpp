// Two small behaviours beside an enemy's action: counter reception (the
// attack sign over an enemy about to attack, and the counter hit while the
// sign is in its counter window) and the top-view jump, which lifts only the
// drawn sprite along a sine arc.
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cEmWorkHooks.h"
#include "game/actor/cQelObjSeqMatControl.h"

namespace {

// The track names are hashed at build time, so the loop below compares and passes plain numbers.
constexpr uint32_t kSignTrack = hashName("Attack_Sign_S");
constexpr uint32_t kCounterTrack = hashName("Attack_Sign_M");
constexpr uint32_t kSignNode = hashName("EffPosCounter");
// While the hold runs the sign time stays at this.
constexpr float kHeldSignTime = 2.0f;
constexpr float kPi = 3.14159265f;

}  // namespace

void cEmWork::getCounterEffectPos(QelVec3& out) { out = mObjController.mPosition + mCounterEffectOffset; }

bool cEmWork::coCounterReception(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelTWeakPointer<QelWorkBase> sign;);
  QEL_CO_BEGIN();
  // All three times start at zero, so no sign shows until something outside this coroutine raises
  // one of them.
  mAttackSignHold = mAttackSignTime = mCounterTime = 0.0f;
  for (;;) {
    {
      // A hit counts as a counter only if it was recorded while the counter time was still
      // running. Clearing that time keeps the same window from giving a second effect on a later
      // frame.
      if (mCounterTime > 0.0f && mDamageInfo) {
        mAttackSignTime = mCounterTime = 0.0f;
        QelVec3 at;
        // Uses the offset stored by an earlier pass of this loop, so the effect appears where the
        // sign was last placed.
        getCounterEffectPos(at);
        actEffects().createBattleEffect(at, cActEffects::kBattleLayer, 1, this, kBattleEffectSignBreak, 0.0f);
      }
      const float step = getDeltaTime();
      // The hold refills the sign time before the countdown below. With a step of 1 and a hold of
      // 3, the sign time ends each of three frames at 1 and reaches 0 on the fourth, when the sign
      // is finished.
      if (mAttackSignHold > 0.0f) {
        mAttackSignTime = kHeldSignTime;
        mAttackSignHold -= step;
      }
      if (mAttackSignTime > 0.0f) mAttackSignTime -= step;
      if (mCounterTime > 0.0f) mCounterTime -= step;
      // The frame keeps only a weak pointer, so a sign that was destroyed elsewhere locks to null
      // and is made again while time remains.
      QelWorkBase::SPtr sign = L.sign.lock();
      if (mAttackSignTime > 0.0f || mCounterTime > 0.0f) {
        if (!sign) {
          cSeqEffectInfo info;
          info.mOwner = this;
          info.mFile = "Battle.osb";
          info.mSequence = kSignTrack;
          info.mUserWord = static_cast<int32_t>(getContextWord());
          // A child of the enemy: its position below is an offset from it.
          info.mFollow = cSeqEffectInfo::kAttachToOwner;
          sign = actEffects().createSeqEffect(info);
          L.sign = sign.get();
        }
        if (sign) {
          // The counter window wins when both times run. A track is requested only when it differs
          // from the playing one, so an unchanged track is not asked for again each frame.
          const uint32_t track = mCounterTime > 0.0f ? kCounterTrack : kSignTrack;
          if (emWorkHooks().effectTrack(sign.get()) != track) emWorkHooks().playEffectTrack(sign.get(), track);
          QelVec3 offset;
          cObjSeq& seq = getDirObjSeq();
          if (const QelObjSeq* s = seq.get()) {
            const float* m = s->mParams.mLocalMatrix.values();
            offset = QelVec3(m[12], m[13], m[14]);
          }
          // The offset is the sequence's translation plus the node's: (4, 0, 0) and (0, 30, 0)
          // give (4, 30, 0). Without the node, the enemy's centre relative to its position takes
          // the node's place.
          QelObjSeq::QelNode* node = seq.get() != nullptr ? seq.get()->findNode(kSignNode, true) : nullptr;
          if (node != nullptr) {
            const float* n = node->mParams.mLocalMatrix.values();
            offset = offset + QelVec3(n[12], n[13], n[14]);
          } else {
            QelVec3 centre;
            getCenterPos(centre);
            offset = offset + (centre - mObjController.mPosition);
          }
          mCounterEffectOffset = offset;
          if (cWork* effect = cWork::castFrom(sign.get())) effect->setControllerPosition(offset);
        }
      } else if (sign) {
        // Both times have run out. Resetting the pointer makes this happen once and lets the next
        // sign start with a new effect.
        actEffects().finishEffect(sign.get());
        L.sign.reset();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEmWork::startTopJump(float height, float duration) {
  // A jump already under way is left alone; its height and duration do not change.
  if (mTopJump.lock()) return;
  cTopJumpInfo::SPtr info(new cTopJumpInfo);
  info->mJumpDuration = duration;
  info->mJumpHeight = height;
  info->mJumpProgress = 1.0f;
  // mTopJump does not own the record. The coroutine's arguments hold it, so isTopJumping and
  // getTopJumpProgress see it for as long as they do.
  mTopJump = info.get();
  QelCoArgscoTopJump* args = new QelCoArgscoTopJump;
  args->info = info;
  startCoroutine(&cEmWork::coTopJump, args, kCounterPriority);
}

bool cEmWork::isTopJumping() const { return mTopJump.get() != nullptr; }

float cEmWork::getTopJumpProgress() const {
  const cTopJumpInfo* info = mTopJump.get();
  return info != nullptr ? info->mJumpProgress : 0.0f;
}

bool cEmWork::coTopJump(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cQelObjSeqMatControl::SPtr lift; float remaining = 0.0f;);
  if (coFrame->resume == -1) {
    // Ended early: the sprite comes down and the chain loses the lift.
    auto* l = static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    // The lift is null if the coroutine was ended before its body first ran, and then there is
    // nothing to take down.
    if (l != nullptr && l->lift) {
      l->lift = nullptr;
      if (mSeqMatControl) mSeqMatControl->updateMatrix(mSeq.get());
    }
  }
  QEL_CO_BEGIN_ARGS(QelCoArgscoTopJump);
  L.lift = new cQelObjSeqMatControl;
  mSeqMatControl->linkLast(L.lift.get());
  L.remaining = A.info->mJumpDuration;
  for (;;) {
    // The time is stepped and tested before the division, so a step that takes it below zero
    // leaves without computing a fraction.
    L.remaining -= getDeltaTime();
    if (L.remaining < 0.0f) break;
    {
      // The fraction falls from near 1 to 0. With a height of 48 and a duration of 30, 15 frames
      // left give sin(pi/2) and the full 48, and 5 frames left give sin(pi/6) and 24.
      const float fraction = L.remaining / A.info->mJumpDuration;
      A.info->mJumpProgress = fraction;
      L.lift->mOffset.y = std::sin(kPi * fraction) * A.info->mJumpHeight;
      mSeqMatControl->updateMatrix(mSeq.get());
    }
    QEL_CO_YIELD();
  }
  // The last fraction drawn is seldom exactly 0, so progress and lift are set to 0 here; otherwise
  // the sprite could stay slightly raised.
  A.info->mJumpProgress = 0.0f;
  L.lift->mOffset.y = 0.0f;
  mSeqMatControl->updateMatrix(mSeq.get());
  QEL_CO_END();
}
