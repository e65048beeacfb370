/*
 * Keeps one hidden attacker in the scene and queues its hits directly on a receiver. The kind
 * given to applyForceDamage selects the attack record, and the overrides then adjust the damage or
 * fill the guest's gauge when the hit is resolved. applyForceDamage never creates the attacker, so
 * getForceDamageSource must have succeeded first.
 */
#include "game/actor/cHitForceDamage.h"

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScene.h"

QEL_DEFINE_DTI(cHitForceDamage, cHitWork)

namespace {
// Weak, so it doesn't keep the source alive. Once the source is gone it yields null, and the next
// getForceDamageSource call builds another.
QelTWeakPointer<QelWorkBase> sSource;
constexpr uint32_t kGimmickType = 6;
constexpr uint32_t kPlayerSideDef = 2048;

uint32_t forcedKind(const QelHitContact& contact) {
  return contact.mOther.mRect != nullptr ? HitRectAttr::index(contact.mOther.mRect->mAttr) : 0;
}
}  // namespace

// kind, element, power, effect, attack type, options
const HitAttackData cHitForceDamage::kTable[kKindCount] = {
    {HitAttackData::kAttack, 0, 1.0f, 2, 0, 0},    {HitAttackData::kAttack, 0, 400.0f, 2, 0, 0},
    {HitAttackData::kAttack, 0, 400.0f, 2, 0, 0},  {HitAttackData::kAttack, 0, 1.0f, 0, 0, 0},
    {HitAttackData::kAttack, 0, 400.0f, 0, 0, 0},  {HitAttackData::kAttack, 0, 20.0f, 0, 0, 0},
    {HitAttackData::kAttack, 2, 5.0f, 0, 0, 0},    {HitAttackData::kAttack, 0, 10.0f, 2, 41, 0},
    {HitAttackData::kAttack, 0, 10.0f, 2, 41, 0},
};

cHitForceDamage::cHitForceDamage() {
  setType(kGimmickType);
  setWorkDef(kPlayerSideDef);
  // Records are found by kind, so the rows of kTable must stay in the order of the Kind values.
  mHitParams->mAttackData = kTable;
  mHitParams->mAttackDataCount = kKindCount;
  useNoHitControl();
}

bool cHitForceDamage::canHitTarget(cHitWork*, const QelHitContact&) { return true; }

void cHitForceDamage::modifyDealtDamage(const QelHitContact& contact, cHitResultData& result) {
  switch (forcedKind(contact)) {
    case kFloor:
      // Without a current scene the damage already in the result stands.
      if (cScene* scene = ::getCurrentScene()) result.mDamage = static_cast<int16_t>(scene->context().mViewFlag);
      break;
    case kFall:
    case kFallSecond:
    case kFatal: {
      cHitWork* receiver = getContactOwnWork(contact);
      // The table power gives way to all the hit points the receiver has left: with 250 remaining
      // the damage is 250, not 400. This holds while the hit points fit in 16 bits.
      result.mDamage = static_cast<int16_t>(receiver != nullptr ? receiver->getHp() : 0);
      break;
    }
    default:
      break;
  }
}

bool cHitForceDamage::onDamageDealt(const QelHitContact& contact, uint8_t) {
  const uint32_t kind = forcedKind(contact);
  if (kind == kGuestLaser || kind == kGuestLaser2) addWeaponGaugeOnHit(contact, 1);
  return false;
}

cHitForceDamage* getForceDamageSource() {
  // The cast relies on sSource being assigned only below, from a cHitForceDamage.
  if (QelWorkBase* existing = sSource.get()) return static_cast<cHitForceDamage*>(existing);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  QelSceneTaskRoot* layer = context != nullptr ? context->layerTask(cHitForceDamage::kLayer) : nullptr;
  // Leaving before the allocation means that no source is created without a layer to hold it.
  if (layer == nullptr) return nullptr;
  cHitForceDamage* source = new cHitForceDamage;
  source->mLayerIndex = cHitForceDamage::kLayer;
  // The layer takes the source first, because the weak pointer set afterwards can't hold it.
  layer->addChild(source);
  source->QelObjParams::mParent = &layer->mParams;
  sSource = source;
  return source;
}

void applyForceDamage(cHitWork* receiver, uint32_t kind) {
  QelWorkBase* source = sSource.get();
  if (receiver == nullptr || source == nullptr || receiver->isHpEmpty()) return;
  receiver->addForcedHitEntry(static_cast<cHitForceDamage*>(source), kind);
}
