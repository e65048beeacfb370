/*
 * Hangs a shadow under an actor and, with auto change on, tests the map beneath it every frame.
 * attachToWork builds and links it, coMain starts the test coroutine and waits for the remove
 * request, and the coroutine turns the result of checkShadowGround into mVisible.
 */
#include "game/effects/cEffWork02.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cActorMapProbes.h"

QEL_DEFINE_DTI(cEffWork02, cEffWork)

namespace {
// The position in this list is the size index that callers pass, so the order matters.
constexpr const char* kSizeTracks[cEffWork02::kSizeCount] = {"Shadow_PL", "Shadow_SS", "Shadow_S",     "Shadow_M",
                                                             "Shadow_L",  "Shadow_LL", "Shadow_Boss01"};
// Map-code kinds of the ground that takes no shadow.
constexpr uint32_t kNoShadowKind = 27, kNoShadowValueKind = 28;
// The coroutine keys of an action and of what it starts beside itself.
constexpr uint32_t kActionKey = 128, kSideActionKey = 384;
}  // namespace

cEffWork02::cEffWork02(int32_t a, int32_t b, int32_t c, int32_t d) : cEffWork(a, b, c, d, 0) {
  setWorkDef(kWorkDef);
  setLinkFlipScale(false);
}

uint32_t cEffWork02::sizeTrack(int32_t sizeIndex) {
  return sizeIndex >= 0 && sizeIndex < kSizeCount ? hashName(kSizeTracks[sizeIndex]) : 0;
}

cEffWork02* cEffWork02::attachToWork(cActWork* owner, int32_t sizeIndex, cWork*, bool autoChange) {
  if (owner == nullptr) return nullptr;
  cEffWork02* shadow = new cEffWork02(0, 0, 0, 0);
  shadow->mOwner = owner;
  shadow->mAutoChange = autoChange;
  shadow->mSeq.load("Battle.osb", shadow, kDrawLayer);
  shadow->mSeq.play(sizeTrack(sizeIndex));
  shadow->setContextWord(owner->getContextWord());
  shadow->mLayerIndex = owner->mLayerIndex;
  owner->addChild(shadow);
  // With the owner as transform parent, the shadow's own position is an offset, which
  // checkShadowGround relies on.
  shadow->QelObjParams::mParent = owner;
  return shadow;
}

bool cEffWork02::isOwnerShadowExempt() {
  cActWork::SPtr owner = mOwner.lock();
  if (!owner) return false;
  for (uint32_t def : kExemptWorkDefs)
    if (owner->mWorkDef == def) return true;
  return false;
}

// The order decides who wins: attribute 10 hides even exempt owners' shadows, and the exemption
// only overrides the two map-code kinds. Without an owner the answer is true.
bool cEffWork02::checkShadowGround() {
  cActWork::SPtr owner = mOwner.lock();
  if (!owner) return true;
  // An owner at (100, 50) with a shadow offset of (0, -8) is tested at (100, 42).
  const QelVec3 point = owner->mObjController.mPosition + mObjController.mPosition;
  const uint32_t code = getMapTileCodeAt(point);
  if (owner->isMapAttr10At(point)) return false;
  if (isOwnerShadowExempt()) return true;
  return !matchMapCodeKind(kNoShadowKind, code) && !matchMapCodeKind(kNoShadowValueKind, code);
}

bool cEffWork02::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // mAutoChange is read once here, so setting it later does not start the test. Clearing it later
  // ends the test for good and leaves mVisible at its last value.
  if (mAutoChange) {
    stopCoroutines(kActionKey);
    stopCoroutines(kSideActionKey);
    mActionHash = hashName("coActionSeqAutoChange");
    startCoroutine(&cEffWork02::coActionSeqAutoChange, nullptr, kActionKey);
  }
  while (!mRemoveRequest) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEffWork02::coActionSeqAutoChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (!mAutoChange || !mOwner.lock()) break;
    // The hit-work base copies this into the shadow's visibility each frame.
    mVisible = checkShadowGround() ? 1 : 0;
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
