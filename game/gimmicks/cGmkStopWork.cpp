/*
 * Keeps what the two stop gimmicks have in common: construction makes the work hittable with a
 * single hit record, setup ties it to the enemy it was made for, and the hit path narrows contacts
 * down to one attack type. acceptsHit looks for that type among the contacts, onDamageApplied
 * tests it again and hands the contact to the subclass through onAcceptedHit. Counting mHoldTime
 * down is left to the subclass.
 */
#include "game/gimmicks/cGmkStopWork.h"

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitParams.h"

QEL_DEFINE_DTI(cGmkStopWork, cGmkWork)

namespace {
// The bundle's and the block's one hit record and defence word.
const HitAttackData kShape[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0}};
const uint32_t kDefenceKinds[1] = {0};
constexpr int32_t kTerrainBox = 8;
// The bundle and the block follow their enemy through everything: their
// terrain probes treat every code as empty, and a frame's fall is capped.
constexpr int32_t kPassAll = 255;
constexpr float kMoveLimit = 16.0f;
// The result flag that keeps the hit effect away.
constexpr uint32_t kNoHitEffect = 0x2;
}  // namespace

cGmkStopWork::cGmkStopWork(int32_t a, int32_t b, int32_t c, int32_t d, uint32_t workDef, uint32_t attackType)
    : cGmkWork(a, b, c, d, 0), mAcceptedType(attackType) {
  setWorkDef(workDef);
  mHitParams->mAttackData = kShape;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kDefenceKinds;
  mHitParams->mDefenceKindCount = 1;
  mHitFlags |= kHitEnable;
  mHitFlags &= ~kAutoHp;
  setTerrainHitBox(0, 0, kTerrainBox, kTerrainBox, kPassAll);
  setMoveLimitY(kMoveLimit);
}

int32_t cGmkStopWork::trackRow() const {
  // The result indexes three-entry tables, so a size class of -1 or 3 has to become 0 here rather
  // than read outside them.
  const int32_t c = sizeClass();
  return c >= 0 && c <= 2 ? c : 0;
}

cEmWork* cGmkStopWork::enemy() const { return mEnemy.get(); }

bool cGmkStopWork::enemyAlive() const {
  cEmWork* e = enemy();
  return e != nullptr && !e->isHpEmpty();
}

float cGmkStopWork::trackLength() const {
  const QelObjSeq* seq = mSeq.get();
  const QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
  return player != nullptr ? player->mLength : 0.0f;
}

void cGmkStopWork::setup(const cEmStopInfo& info) {
  // Without an enemy the position stays as it was and the link is empty, so enemy() answers null
  // from the start.
  if (info.mEnemy != nullptr) {
    QelVec3 centre;
    info.mEnemy->getCenterPos(centre);
    setPosition(centre.x, centre.y, centre.z);
  }
  mEnemy = info.mEnemy;
  mHoldTime = info.mStopTime;
  mMoving = info.mOption ? 1 : 0;
  attachToLayer(kSceneLayer, nullptr);
}

void cGmkStopWork::showSprite(const char* package, uint32_t track) {
  mSeq.loadWithHitParams(package, this, kSpriteLayer, true);
  mSeq.play(track);
}

void cGmkStopWork::playStopSound(uint32_t label) {
  SoundSPtr sound;
  playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

bool cGmkStopWork::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  if ((mHitFlags & kHitEnable) == 0 || !group.mFresh) return false;
  for (const QelHitContact& c : group.mOrdinary) {
    if (getContactOpponentWork(c) != attacker) continue;
    const HitAttackData* rect = getContactOpponentRect(c);
    if (rect != nullptr && rect->mAttackType == mAcceptedType) return true;
  }
  // A contact without an attacking rectangle of the type passes through.
  return false;
}

// Returns false even for an accepted hit, so a subclass reacts through onAcceptedHit and not
// through the return value. The no-effect flag silences only the effect; the reaction still runs.
bool cGmkStopWork::onDamageApplied(const QelHitContact& contact, uint8_t, cHitResultData& result) {
  if (result.mAttack.mAttackType != mAcceptedType) return false;
  if ((result.mFlags & kNoHitEffect) == 0) playHitEffect(contact, result);
  onAcceptedHit(contact);
  return false;
}
