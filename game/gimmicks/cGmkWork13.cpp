/*
 * Runs switches and blocks that are linked by a key through a registry in the current scene. A hit
 * on a switch flips the key's stored state and restarts the action of each live work of that key;
 * every action then reads the state afresh, picks its track and, for a block, sets its body and
 * the flow beneath it. The registry holds raw pointers, which works enter in their constructors
 * and take out in their destructors. An occupied boss block overrides the stored state for the
 * blocks of its key, and a boss switch that is on answers by flipping the key.
 */
#include "game/gimmicks/cGmkWork13.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/body/QelObjAdjust.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork14.h"

QEL_DEFINE_DTI(cGmkWork13, cGmkWork)
QEL_DEFINE_DTI(GmkWork13::cShareParams, cSceneShareParams)
QEL_DEFINE_DTI(GmkWork13::cEffSplash, cEffWork)
QEL_DEFINE_DTI(GmkWork13::cBlock, cGmkWork13)
QEL_DEFINE_DTI(GmkWork13::cShield, cGmkWork)
QEL_DEFINE_DTI(GmkWork13::cSwitch, cGmkWork13)

using namespace GmkWork13;

namespace {

constexpr const char* kSpriteFiles[2] = {"Set13_01.osb", "Set13_02.osb"};
// Rows follow Material and columns follow Part. The boss row repeats its names, so its phase A and
// phase B parts play the same tracks.
constexpr const char* kPartNames[3][4] = {{"SandBlockA", "SandBlockB", "SwitchA", "SwitchB"},
                                          {"SnowBlockA", "SnowBlockB", "SwitchA", "SwitchB"},
                                          {"BossBlock", "BossBlock", "SwitchBoss", "SwitchBoss"}};
constexpr const char* kStateNames[4] = {"Push", "Pull", "On", "Off"};
// Entries 0 to 3 are the back half and 4 to 7 the front half, each in the order of State.
constexpr const char* kBarrierTracks[8] = {"BarrierBack_Push", "BarrierBack_Pull",  "BarrierBack_On",
                                           "BarrierBack_Off",  "BarrierFront_Push", "BarrierFront_Pull",
                                           "BarrierFront_On",  "BarrierFront_Off"};
constexpr const char* kSpurtTracks[8] = {"SandSpurtLeft", "SandSpurtRight", "SandSpurtUnder", "SandSpurtTop",
                                         "SnowSpurtLeft", "SnowSpurtRight", "SnowSpurtUnder", "SnowSpurtTop"};
constexpr uint32_t kBossWorkDef = 5;
// Half of cBlock::kSize; isOccupied relies on the two agreeing.
constexpr int32_t kBlockHalf = 24;
// The player's range around a switch: x - 43 to x + 43, y - 37 to y + 48.
constexpr float kNearX = 43.0f, kNearBelow = 37.0f, kNearAbove = 48.0f;

// Set data may hold any value; the tables are indexed by the clamped one.
int32_t clampTo(int32_t v, int32_t high) { return v < 0 ? 0 : (v > high ? high : v); }

// Every part and the barrier share this hit shape: one trigger record and
// one defence kind of 0.
const HitAttackData kShape[1] = {{HitAttackData::kTrigger, HitAttackData::kNone, 0.0f, 0, 0, 0}};
const uint32_t kDefenceKinds[1] = {0};

void applyShape(cHitParams* params) {
  if (params == nullptr) return;
  params->mAttackData = kShape;
  params->mAttackDataCount = 1;
  params->mDefenceKinds = kDefenceKinds;
  params->mDefenceKindCount = 1;
}

// The handle ends with this call, so callers have no means to stop or change the sound later.
void playHandled(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cGmkWork13::kSoundGroup, 0.0f, cGmkWork13::kSoundPriority);
}

// A sequence that is not loaded or has no player counts as finished, so loops that wait on it end
// at once instead of hanging.
bool trackRunning(const cObjSeq& seq) {
  QelObjSeq* s = seq.get();
  QelObjSeq::QelPlayer* p = s != nullptr ? s->player() : nullptr;
  return p != nullptr && !QelObjSeq::QelPlayer::isTimeUp(p);
}

// Whether any block of the key carries boss 05's body.
bool keyOccupied(int32_t key) {
  cShareParams* share = cShareParams::current();
  if (share == nullptr) return false;
  auto it = share->mBlocks.find(key);
  if (it == share->mBlocks.end()) return false;
  for (cBlock* b : it->second)
    if (!b->isKill() && b->isOccupied()) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- cGmkWork13

cGmkWork13::cGmkWork13(int32_t material, int32_t part, int32_t key, int32_t spriteSet)
    : cGmkWork(clampTo(material, kBoss), clampTo(part, kSwitchB), key, clampTo(spriteSet, 1), 0) {
  mIsOn = false;
  // The base has stored clamped values, so the accessors can index tables directly. The this->
  // matters: the parameter hides the accessor and is still unclamped. A sprite set of 5 is stored
  // as 1 and gives work def 22.
  setWorkDef(kWorkDefs[this->spriteSet()]);
  mHitFlags &= ~kAutoHp;
  setTerrainMode(0);
  setupHitShape();
}

void cGmkWork13::setupHitShape() { applyShape(mHitParams.get()); }

void cGmkWork13::makeBody(int32_t size) {
  if (!mAdjustControl) return;
  mAdjustControl->createObjAdjust(this, QelObjAdjust::Box{0, 0, float(size), float(size)}, kBodyCategory,
                                  mObjController.mPosition);
  mAdjustControl->mOptions &= ~QelAdjustControl::kOptionBodies;
}

const char* cGmkWork13::spriteFile(int32_t spriteSet) { return kSpriteFiles[clampTo(spriteSet, 1)]; }

// Hashes all 48 names on the first call and reads the table afterwards. Material 1, part 2, state
// 3 gives 16 + 8 + 3 = 27, the hash of "SwitchA_Off". Out-of-range arguments are clamped to the
// nearest entry.
uint32_t cGmkWork13::trackHash(int32_t material, int32_t part, int32_t state) {
  static uint32_t table[48] = {};
  static bool filled = false;
  if (!filled) {
    filled = true;
    for (int32_t m = 0; m < 3; ++m)
      for (int32_t p = 0; p < 4; ++p)
        for (int32_t s = 0; s < 4; ++s) {
          const std::string name = std::string(kPartNames[m][p]) + "_" + kStateNames[s];
          table[m * 16 + p * 4 + s] = hashName(name.c_str(), uint32_t(name.size()));
        }
  }
  return table[clampTo(material, kBoss) * 16 + clampTo(part, kSwitchB) * 4 + clampTo(state, kOff)];
}

bool cGmkWork13::keyState(int32_t key) {
  cShareParams* share = cShareParams::current();
  return share != nullptr && share->state(key);
}

QelWorkBase* cGmkWork13::createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                       int32_t c, uint32_t setName) {
  // The set's four values are material, part, key and sprite set; the kind
  // number fixes the sprite set of the two kinds.
  const uint32_t number = kind & 0xffff;
  // Any other kind number falls back to c, which the constructor clamps to 0 or 1.
  const int32_t set = number == 11 ? 0 : (number == 22 ? 1 : c);
  // The upper limit must be applied before the class is chosen: a part of 7 would otherwise build
  // a cBlock that the constructor stores as part 3, a switch. A negative part builds a cBlock and
  // is stored as 0.
  const int32_t part = a > kSwitchB ? kSwitchB : a;
  cGmkWork13* work = nullptr;
  if (part == kSwitchA || part == kSwitchB)
    work = new cSwitch(param, part, b, set);
  else
    work = new cBlock(param, part, b, set);
  work->mPlacement = setName;
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// Shared frame of blocks and switches: setupGimmick runs once, then coMainChild, which loops
// without end in each version here. Subclasses replace those two steps, not this one.
bool cGmkWork13::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setupGimmick();
  QEL_CO_CALL(coMainChild);
  QEL_CO_END();
}

void cGmkWork13::setupGimmick() { updateOnState(); }

// The comparison works as an exclusive or. With the state off, phase A gives false != true, so on,
// and phase B gives false != false, so off; flipping the state swaps the two.
void cGmkWork13::updateOnState() { mIsOn = keyState(key()) != isPhaseA(); }

bool cGmkWork13::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

namespace GmkWork13 {

// -------------------------------------------------------------- cShareParams

cShareParams* cShareParams::current() {
  // The result is null when no scene is current. Constructors and destructors then skip the
  // registry, and keyState reads every key as off.
  cScene* scene = ::getCurrentScene();
  return scene != nullptr ? dtiCast(scene->getShareParams(&sDTI, kShareKey)) : nullptr;
}

template <class T>
void enlist(std::unordered_map<int32_t, std::unordered_set<T*>>& map, int32_t key, T* work) {
  map[key].insert(work);
}

template <class T>
void delist(std::unordered_map<int32_t, std::unordered_set<T*>>& map, int32_t key, T* work) {
  auto it = map.find(key);
  if (it == map.end()) return;
  it->second.erase(work);
  // Empty sets are removed, but the key's entry in mStates stays, so a work created later in the
  // same scene takes up the last state.
  if (it->second.empty()) map.erase(it);
}

// ---------------------------------------------------------------- cEffSplash

cEffSplash::cEffSplash(int32_t a, int32_t spriteSet, int32_t c, int32_t d)
    : cEffWork(a, clampTo(spriteSet, 1), c, d, 0) {
  setWorkDef(kWorkDef);
  // kHitEnable is the bit isActive reads, so a spurt starts inactive until a raised block
  // activates it.
  mHitFlags &= ~(kHitEnable | kAutoHp);
  mAdjustControl->mNextState = 0;
  mSeq.load(cGmkWork13::spriteFile(mCreateArgs[1]), this, kDrawLayer);
  addDispSortObjSeqLayer(this, mSeq.get(), -1.0f, cGmkWork13::kSortLayer);
}

// Set 1 with direction 2 gives entry 6, "SnowSpurtUnder". Clamping turns any direction into a
// valid track, so the caller has to test for kNone first.
uint32_t cEffSplash::trackHash(int32_t set, int32_t direction) {
  return hashName(kSpurtTracks[clampTo(set, 1) * 4 + clampTo(direction, 3)]);
}

// -------------------------------------------------------------------- cBlock

cBlock::cBlock(int32_t material, int32_t part, int32_t key, int32_t spriteSet)
    : cGmkWork13(material, part, key, spriteSet) {
  // The destructor looks the set up through key() again, so mCreateArgs[2] must not change while
  // the block lives.
  if (cShareParams* share = cShareParams::current()) enlist(share->mBlocks, this->key(), this);
  mAdjustControl->mHitBox = QelAdjustHitBox{0, 0, kSize, kSize, 0};
  setTerrainMode(1);
  mSeq.loadWithHitParams(spriteFile(this->spriteSet()), this, kDrawLayer, true);
  addDispSortObjSeqLayer(this, mSeq.get(), 0.0f, kSortLayer);
}

cBlock::~cBlock() {
  if (cShareParams* share = cShareParams::current()) delist(share->mBlocks, key(), this);
  // The spurt is a work of its own on layer 8, so the block has to kill it when it ends.
  if (mSplash) mSplash->setKill(true);
  mSplash = nullptr;
}

void cBlock::setupGimmick() {
  // The body comes first because coActionMain switches it on or off.
  makeBody(kSize);
  startActionMain(true);
}

void cBlock::updateOnState() {
  cGmkWork13::updateOnState();
  // Holds the block down without touching the stored state. Switches keep the base version, so a
  // switch can be on while the blocks of its key are held down; its coActionMain depends on that.
  if (mIsOn && keyOccupied(key())) mIsOn = false;
}

bool cBlock::isBodyEnabled() const {
  QelObjAdjust::SPtr body = mAdjustControl ? mAdjustControl->getObjAdjust() : nullptr;
  return body && body->isLinked();
}

bool cBlock::isOccupied() const {
  if (material() != kBoss) return false;
  cWorkGroup* group = getWorkGroup(cWorkGroup::kEnemies);
  if (group == nullptr) return false;
  std::vector<QelWorkBase*> bosses;
  group->collectBsWorks(bosses);
  const QelVec3& at = mObjController.mPosition;
  for (QelWorkBase* work : bosses) {
    cActWork* boss = cActWork::dtiCast(work);
    // Skips works with another work def, a nonzero second creation value or no adjust control.
    if (boss == nullptr || boss->mWorkDef != kBossWorkDef || boss->mCreateArgs[1] != 0 || !boss->mAdjustControl)
      continue;
    const QelAdjustHitBox& box = boss->mAdjustControl->mHitBox;
    const float bx = boss->mObjController.mPosition.x + float(box.mOffsetX);
    const float by = boss->mObjController.mPosition.y + float(box.mOffsetY);
    // The boxes count as touching with a small gap between them. For a box 40 wide the limit is 25
    // + 21 = 46, while the bare halves add up to 24 + 20 = 44, so 2 pixels of space still count.
    if (std::fabs(bx - at.x) <= float(kBlockHalf + 1 + (box.mWidth / 2 + 1)) &&
        std::fabs(by - at.y) <= float(kBlockHalf + 1 + (box.mHeight / 2 + 1)))
      return true;
  }
  return false;
}

bool cBlock::isKeyOccupied() const { return keyOccupied(key()); }

void cBlock::startActionMain(bool immediate) {
  // A running action is cut off first, so that two quick flips do not leave two actions driving
  // the same track and body.
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName("coActionMain");
  startCoroutine(&cBlock::coActionMain, new QelCoArgsAction(immediate), kActionPriority);
}

bool cBlock::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (material() == kBoss) startCoroutine(&cBlock::coCheckRemain, nullptr, kCheckPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBlock::coCheckRemain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    // Once the restarted action has cleared mIsOn this test fails, so the block is not restarted
    // over and over. Nothing here raises it again when the body leaves; that takes a new call of
    // startActionMain.
    if (mIsOn && keyOccupied(key())) startActionMain(false);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cBlock::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(cGmkWork14::Flow flow; bool started = false;);
  QEL_CO_BEGIN_ARGS(QelCoArgsAction);
  updateOnState();
  // The body changes before the track plays: a rising block is solid from the start of its move,
  // and a sinking one stops being solid at once.
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(mIsOn);
  if (mIsOn)
    addDispSortObjSeqLayer(this, mSeq.get(), 0.0f, kSortLayer);
  else if (QelObjSeq* seq = mSeq.get())
    seq->setLayer(kDrawLayer);
  // The immediate form, used at setup, goes straight to the resting pose without a sound.
  if (A.immediate) {
    L.started = mSeq.play(trackHash(material(), part(), mIsOn ? kOn : kOff)) != nullptr;
  } else {
    // A boss block that is already sinking or sunk keeps its track; otherwise each flip under a
    // standing body would replay the move and its sound. L.started then stays false, so the wait
    // below is skipped.
    const uint32_t current = mSeq.get() != nullptr ? mSeq.get()->trackHash() : 0;
    const bool alreadyDown = material() == kBoss && !mIsOn &&
                             (current == trackHash(kBoss, part(), kPull) || current == trackHash(kBoss, part(), kOff));
    if (!alreadyDown) {
      L.started = mSeq.play(trackHash(material(), part(), mIsOn ? kPush : kPull)) != nullptr;
      playHandled(*this, mIsOn ? kRiseSound : kSinkSound);
    }
  }
  // Kept in L because it is needed again after the yields below. A sinking block hides its spurt
  // now, before the move.
  L.flow = cGmkWork14::getFlowAt(mObjController.mPosition);
  if (L.flow.dir != cGmkWork14::kNone && !mIsOn && mSplash && mSplash->isActive()) mSplash->setActive(false);
  while (L.started && trackRunning(mSeq)) QEL_CO_YIELD();
  // Flow and spurt follow once the move is over. If a new action stops this one during the wait,
  // this step is left out and the new run does it with its own state.
  if (L.flow.dir != cGmkWork14::kNone) {
    if (mIsOn) {
      cEffSplash* splash = createSplash();
      splash->mMaterial = L.flow.set;
      splash->setActive(true);
      splash->mSeq.play(cEffSplash::trackHash(L.flow.set, L.flow.dir));
    }
    cGmkWork14::switchFlowAt(mObjController.mPosition, mIsOn ? 1 : 0);
  }
  QEL_CO_END();
}

// Made on first need and then kept, so later rises reuse the same spurt. It takes the block's
// position once, at creation.
cEffSplash* cBlock::createSplash() {
  if (mSplash) return mSplash.get();
  cEffSplash* splash = new cEffSplash(0, spriteSet(), 0, 0);
  mSplash = splash;
  splash->setPosition(mObjController.mPosition.x, mObjController.mPosition.y, mObjController.mPosition.z);
  splash->attachToLayer(8, nullptr);
  return splash;
}

// ------------------------------------------------------------------- cShield

cShield::cShield(int32_t a, int32_t lowered, int32_t c, int32_t spriteSet) : cGmkWork(a, lowered, c, spriteSet, 0) {
  // Must be set before the tracks are chosen below, which start in a resting pose, On or Off,
  // without a move or a sound.
  mIsRaised = lowered == 0;
  // The base has stored spriteSet as given, so it is clamped here before it indexes the table.
  setWorkDef(cGmkWork13::kWorkDefs[clampTo(spriteSet, 1)]);
  mHitFlags &= ~kAutoHp;
  mAdjustControl->mHitBox = QelAdjustHitBox{0, 4, 32, 40, 0};
  mAdjustControl->mNextState = 0;
  applyShape(mHitParams.get());
  const char* file = cGmkWork13::spriteFile(spriteSet);
  mSeqs[0].loadWithHitParams(file, this, cGmkWork13::kDrawLayer, true);
  mSeqs[1].load(file, this, cGmkWork13::kDrawLayer);
  // The switch is sorted at 0.0, so the offsets 1.0 and -1.0 put the back and front halves on
  // either side of it.
  addDispSortObjSeqLayer(this, mSeqs[0].get(), 1.0f, cGmkWork13::kSortLayer);
  addDispSortObjSeqLayer(this, mSeqs[1].get(), -1.0f, cGmkWork13::kSortLayer);
  mSeqs[0].play(trackHash(mIsRaised ? 2 : 3));
  mSeqs[1].play(trackHash(mIsRaised ? 6 : 7));
}

uint32_t cShield::trackHash(int32_t index) { return hashName(kBarrierTracks[clampTo(index, 7)]); }

// While lowered, the barrier takes no hits, whatever the base check says.
bool cShield::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  return cHitWork::canBeHitBy(attacker, contact) && mIsRaised;
}

bool cShield::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

void cShield::setRaised(bool raised) {
  // A repeated call with the same value must not restart the tracks or the sound.
  if (raised == mIsRaised) return;
  mIsRaised = raised;
  mSeqs[0].play(trackHash(raised ? 0 : 1));
  mSeqs[1].play(trackHash(raised ? 4 : 5));
  playHandled(*this, kSound);
}

// ------------------------------------------------------------------- cSwitch

cSwitch::cSwitch(int32_t material, int32_t part, int32_t key, int32_t spriteSet)
    : cGmkWork13(material, part, key, spriteSet) {
  if (cShareParams* share = cShareParams::current()) enlist(share->mSwitches, this->key(), this);
  mAdjustControl->mHitBox = QelAdjustHitBox{0, 0, kSize, kSize, 0};
  mSeq.loadWithHitParams(spriteFile(this->spriteSet()), this, kDrawLayer, true);
  addDispSortObjSeqLayer(this, mSeq.get(), 0.0f, kSortLayer);
}

cSwitch::~cSwitch() {
  if (cShareParams* share = cShareParams::current()) delist(share->mSwitches, key(), this);
  // The barrier is a separate work on layer 2, so it is killed together with its switch.
  if (mShield) mShield->setKill(true);
  mShield = nullptr;
}

bool cSwitch::isGuardEffective(const QelHitContact&) { return isBarrierRaised(); }

bool cSwitch::onDamageApplied(const QelHitContact&, uint8_t fresh, cHitResultData&) {
  // A contact that goes on after its first report is not fresh and so does not flip the key back.
  // A hit while the barrier is up changes nothing.
  if (fresh && !isBarrierRaised()) toggle();
  return false;
}

bool cSwitch::isPlayerNear() {
  cGameManager* game = getGameManager();
  // Without a player nobody stands near (the target position would be the
  // origin).
  if (game == nullptr || game->getPlayer() == nullptr) return false;
  QelVec3 p;
  getTargetPlayerPos(p, false);
  const QelVec3& at = mObjController.mPosition;
  // The limits are inclusive. For a switch at (100, 100) the player is near from x 57 to 143 and
  // from y 63 to 148.
  return at.x - kNearX <= p.x && p.x <= at.x + kNearX && at.y - kNearBelow <= p.y && p.y <= at.y + kNearAbove;
}

void cSwitch::setupGimmick() {
  makeBody(kSize);
  if (mAdjustControl) mAdjustControl->setObjAdjustEnable(true);
  startActionMain(true);
  // A barrier left from an earlier setup is killed before its pointer is replaced. The new one
  // starts lowered if the player is already near, so no lowering move plays at the start.
  if (mShield) mShield->setKill(true);
  cShield* shield = new cShield(0, isPlayerNear() ? 1 : 0, 0, spriteSet());
  mShield = shield;
  shield->setPosition(mObjController.mPosition.x, mObjController.mPosition.y, mObjController.mPosition.z);
  shield->attachToLayer(2, nullptr);
}

void cSwitch::startActionMain(bool immediate) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = hashName("coActionMain");
  startCoroutine(&cSwitch::coActionMain, new cBlock::QelCoArgsAction(immediate), kActionPriority);
}

void cSwitch::toggle() {
  cShareParams* share = cShareParams::current();
  if (share == nullptr) return;
  auto state = share->mStates.find(key());
  // An absent key reads as off, so its first flip stores true.
  if (state == share->mStates.end())
    share->mStates.emplace(key(), true);
  else
    state->second = !state->second;
  // Copies: a restarted action may end a work of the key.
  std::vector<cBlock::SPtr> blocks;
  // The shared pointers also hold each work until both loops below are done.
  std::vector<cSwitch::SPtr> switches;
  if (auto it = share->mBlocks.find(key()); it != share->mBlocks.end())
    for (cBlock* b : it->second)
      if (!b->isKill()) blocks.emplace_back(b);
  if (auto it = share->mSwitches.find(key()); it != share->mSwitches.end())
    for (cSwitch* s : it->second)
      if (!s->isKill()) switches.emplace_back(s);
  // The new state has to be stored before this point, because each restarted action reads it in
  // updateOnState. The switch that was hit is restarted like the others.
  for (const cBlock::SPtr& b : blocks) b->startActionMain(false);
  for (const cSwitch::SPtr& s : switches) s->startActionMain(false);
}

bool cSwitch::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Runs beside the action under its own priority, so restarting the action does not stop the
  // barrier from following the player.
  startCoroutine(&cSwitch::coUpdateBarrier, nullptr, kBarrierPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cSwitch::coUpdateBarrier(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    if (mShield) {
      const bool near = isPlayerNear();
      if (mShield->mIsRaised && near)
        mShield->setRaised(false);
      else if (!mShield->mIsRaised && !near)
        mShield->setRaised(true);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cSwitch::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(cBlock::QelCoArgsAction);
  updateOnState();
  if (A.immediate)
    mSeq.play(trackHash(material(), part(), mIsOn ? kOn : kOff));
  else
    mSeq.play(trackHash(material(), part(), mIsOn ? kPush : kPull));
  while (trackRunning(mSeq)) QEL_CO_YIELD();
  // A boss switch that is on keeps watching after its track ends. When the body stands on a block
  // of the key, the flip turns this switch off: for phase A the state goes from false to true, and
  // true != true is false.
  if (mIsOn && material() == kBoss) {
    for (;;) {
      if (keyOccupied(key())) {
        toggle();
        // The flip has restarted this switch's own action too, so the current run must end here.
        QEL_CO_RETURN();
      }
      QEL_CO_YIELD();
    }
  }
  QEL_CO_END();
}

}  // namespace GmkWork13
