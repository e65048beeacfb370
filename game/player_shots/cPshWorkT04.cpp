/*
 * Runs a punch shot from firing to payback. create turns away a shooter that is not a live
 * cPlTLisme, and the constructor leaves placement to the base before it loads the track, hit
 * records and draw order. The base coroutines then drive the shot, while the hit callbacks adjust
 * damage and reward the shooter. The shooter is held through a weak link, so callbacks that need
 * it fetch and test it again.
 */
#include "game/player_shots/cPshWorkT04.h"

#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffTDorran.h"
#include "game/flow/cDispSortManager.h"
#include "game/flow/cScene.h"
#include "game/players/cPlTLisme.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkT04Base, cPshWorkTopBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT04I_HIX, cPshWorkT04Base)

namespace {

constexpr float kDegPerRad = 180.0f / 3.1415927f;
// No element, damage 15, effect 1, attack type 36, flag word 16.
const HitAttackData kAttack[1] = {{HitAttackData::kAttack, HitAttackData::kNone, 15.0f, 1, 36, 16}};
const uint32_t kSub[2] = {0, 1};

const char* const kTracks[8] = {"Shell_LeftDown_CatPunch", "Shell_Down_CatPunch", "Shell_RightDown_CatPunch",
                                "Shell_Left_CatPunch",     "Shell_Right_CatPunch", "Shell_LeftUp_CatPunch",
                                "Shell_Up_CatPunch",       "Shell_RightUp_CatPunch"};

}  // namespace

uint32_t cPshWorkT04I_HIX::startTrack(int32_t dir) { return hashName(kTracks[dir >= 0 && dir < 8 ? dir : 0]); }

cPshWorkT04I_HIX::cPshWorkT04I_HIX(const cBootParam& block) : cPshWorkT04Base(kWorkDef, block) {
  // The base has already marked an orphan for removal, so it gets no sprite, hit records or sort
  // entry.
  if (isOrphan()) return;
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = kFile;
  seq.mStartTrack = startTrack(block.mDir);
  seq.mAttackRecords = kAttack;
  seq.mAttackCount = 1;
  seq.mSubRecords = kSub;
  seq.mSubCount = 2;
  setupSeq(seq);
  // Directions 5 to 7 are the three upward tracks. Direction 6 sorts with +16, direction 1 with
  // -16.
  const bool up = block.mDir >= 5 && block.mDir <= 7;
  if (cScene* scene = ::getCurrentScene())
    if (cDispSortManager* sort = scene->getDispSortManager())
      sort->registObjSeqYSort(this, mSeq.get(), up ? kSortOffset : -kSortOffset, kSortGroup);
  mStatusFlags |= kNoSparkStatus;
}

cPshWorkT04I_HIX::~cPshWorkT04I_HIX() = default;

cPshWorkT04I_HIX* cPshWorkT04I_HIX::create(const cBootParam& block) {
  if (cPlTLisme::dtiCast(block.mShooter) == nullptr || block.mShooter->isKill()) return nullptr;
  if (QelSSceneContext::getInstance() == nullptr) return nullptr;
  cPshWorkT04I_HIX* shot = new cPshWorkT04I_HIX(block);
  shot->attachToLayer(kSceneLayer, nullptr);
  return shot;
}

float cPshWorkT04I_HIX::addCpHeading(const QelVec3& pilotCentre, const QelVec3& attacker, uint32_t random) {
  float dx = attacker.x - pilotCentre.x, dy = attacker.y - pilotCentre.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // With both points equal the division is skipped and atan2(0, 0) gives 0, so the heading becomes
  // 10 or 350.
  if (length > 0.0f) {
    dx /= length;
    dy /= length;
  }
  float angle = std::atan2(dy, dx) * kDegPerRad + ((random & 1u) == 0 ? kAddCpTurn : -kAddCpTurn);
  // fmod keeps the sign, so a negative angle still needs a full turn added. An attacker at (0, -1)
  // from the centre with an odd random number gives -90 - 10 = -100, then 260.
  angle = std::fmod(angle, 360.0f);
  if (angle < 0.0f) angle += 360.0f;
  return angle;
}

bool cPshWorkT04I_HIX::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  const bool result = cPshWorkT04Base::onGuarded(contact, fresh);
  cHitWork* attacker = getContactOpponentWork(contact);
  const HitAttackData* record = getContactOpponentRect(contact);
  cWork* pilot = mShooter.get();
  if (attacker == nullptr || record == nullptr || record->mEffect != 1 || pilot == nullptr) return result;
  const QelVec3 p = attacker->mObjController.mPosition;
  QelVec3 centre;
  pilot->getCenterPos(centre);
  cEffTDorranAddCP::create(pilot, pilot, kAddCpAmount, p, addCpHeading(centre, p, getRandom()));
  return result;
}

void cPshWorkT04I_HIX::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  // The base goes first because the stun rule below replaces whatever damage it settled on.
  cPshWorkT04Base::modifyDealtDamage(contact, result);
  cHitWork* target = getContactOwnWork(contact);
  if (target == nullptr || target->getType() != kWorkKindEnemy) return;
  const cHitControlChara* chara = target->charaHitControl();
  if (chara != nullptr && chara->mStun.mTime > 0.0f) result.mDamage = static_cast<int16_t>(target->getHp());
}

bool cPshWorkT04I_HIX::onDamageDealt(const QelHitContact& contact, uint8_t fresh) {
  cPshWorkT04Base::onDamageDealt(contact, fresh);
  // The contact belongs to the damaged work, so the target is its own side; in onGuarded the
  // attacker is the opponent side.
  cHitWork* target = getContactOwnWork(contact);
  if (target != nullptr && target->getType() == kWorkKindEnemy)
    if (cPlTLisme* pilot = cPlTLisme::dtiCast(mShooter.get())) pilot->addSpecialGauge(1.0f);
  return false;
}

// Finishes with the track but raises no end flag, so coMain goes on waiting for isEnd.
bool cPshWorkT04I_HIX::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      QelObjSeq* seq = mSeq.get();
      if (seq == nullptr || seq->player() == nullptr || seq->player()->mEnded != 0) break;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
