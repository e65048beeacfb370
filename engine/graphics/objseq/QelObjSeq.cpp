/*
 * Plays keyframed tracks from a binary object resource on a set of named nodes, each with a sprite
 * and, where its record asks for them, a light, a trail, a nested sequence or a scroll. Binding an
 * object comes first: without object data the default setup makes no player. Setting up a track
 * picks or creates its nodes and fills the player with one key player per key track. Each update
 * then runs the key players, which write node values and dirty bits, turns those into transforms
 * and colours, and links the sprites into the scene graph. Nodes outlive a track change, so the
 * first update after one clears up the nodes the new track left out.
 */
#include "engine/graphics/objseq/QelObjSeq.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/objseq/QelObjSeqFormat.h"
#include "engine/graphics/objseq/QelSubScrollMaker.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/platform/resource/QelRes.h"

namespace {
using G = QelSGraEng;
constexpr uint32_t kPaletteSlot = hashName("PALETTE");


// A node's values by slot: 0 is left to the cell track, 1-3 scale, 4-6 rotation, 7-9 translation,
// 10-13 colour, 14-17 added colour, 18-21 and 22-25 the sprite's second and third colours.
// applyValues and the key tracks' slot numbers rely on this order.
constexpr float kDefaults[26] = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

QelSceneGraph::QelShaderSet* defaultShaderSet() {
  QelSSceneGraphEng* eng = QelSSceneGraphEng::getInstance();
  return eng ? eng->defaultShaderSet() : nullptr;
}

// A point light: a kind-4 scene object followed by its radius and a second
// value the light renderer reads.
class QelSOPointLight : public QelSceneGraph::QelSO {
 public:
  explicit QelSOPointLight(float radius) : QelSO(kPointLight), mRadius(radius) {}
  float mRadius;
  float mSecond = 0;
};
}  // namespace

// --- Sequence ----------------------------------------------------------------------

QelObjSeq::QelObjSeq(QelGenerateStack* generation, QelGenerateStack* emission)
    : mGeneration(generation), mEmission(emission), mSetup(new QelDefaultSeqSetup) {
  // The graphs come from the scene context that is current at construction; later context changes
  // do not move the sequence. update skips linking for a graph that is null.
  if (QelSSceneContext* contexts = QelSSceneContext::getInstance())
    if (QelSceneContext* current = contexts->current()) {
      mGraph = current->mSceneGraph;
      mLightGraph = current->mLightGraph;
    }
}

QelObjSeq::~QelObjSeq() {
  // Walks every node ever created, not just those of the current track, since a sprite or light
  // may still be linked into a graph.
  for (auto& [hash, node] : mNodes) {
    node->mSprite->unlink();
    if (node->mLight) node->mLight->unlink();
    node->dropSubSequence();
    node->dropSubScroll();
  }
  // Children hold raw links to this sequence's transforms; detach them first.
  removeAllChildren();
}

bool QelObjSeq::bindObject(uint32_t objectHash) { return mSetup->bindObject(*this, objectHash); }

QelObjSeq::QelPlayer* QelObjSeq::playTrack(uint32_t trackHash, const char* trackName, bool resetNodes, float force) {
  mTrackHash = trackHash;
  QelPlayer* player = mSetup->setupTrack(*this, trackHash, trackName, force);
  // The reset comes after the setup because mUsed only then lists the new track's nodes. With
  // resetNodes false, nodes shared by both tracks keep their old values in slots the new track
  // does not animate.
  if (player && resetNodes)
    for (QelNode* node : mUsed) node->resetValues();
  return player;
}

QelObjSeq::QelNode* QelObjSeq::findNode(uint32_t nodeHash, bool refresh) {
  auto it = mNodes.find(nodeHash);
  // A node left over from an earlier track is still in the map but counts as absent.
  if (it == mNodes.end() || !(it->second->mFlags & QelNode::kUsed)) return nullptr;
  if (refresh) {
    // Brings the node up to date before the next update: the keys are evaluated with a step of 0,
    // then the dirty values go into the transforms, so the caller reads current matrices. All used
    // nodes are applied, as a parent's transform counts too.
    if (mPlayer) mPlayer->reapplyKeys();
    for (QelNode* node : mUsed) node->applyValues();
  }
  return it->second.get();
}

QelObjSeq* QelObjSeq::attachToNode(uint32_t nodeHash, uint32_t objectHash, uint32_t trackHash, const char* trackName,
                                   float force) {
  auto it = mNodes.find(nodeHash);
  if (it == mNodes.end()) return nullptr;
  QelObjSeq* sub = it->second->attachSequence(objectHash, trackHash, trackName, force);
  // The attach may have dropped the node's former sequence, whose raw pointer would otherwise stay
  // in mSubSequences and be read by the player's end test.
  rebuildSubSequences();
  return sub;
}

void QelObjSeq::rebuildSubSequences() {
  mSubSequences.clear();
  for (QelNode* node : mUsed)
    if (node->mSubSequence) mSubSequences.push_back(node->mSubSequence.get());
}

void QelObjSeq::setLayer(int32_t layer) {
  mLayer = layer;
  for (QelNode* node : mUsed)
    if (node->mSubSequence) node->mSubSequence->setLayer(layer);
}

void QelObjSeq::resume() {
  mRunning = 1;
  for (QelNode* node : mUsed)
    if (node->mSubSequence) node->mSubSequence->resume();
}

void QelObjSeq::pause() {
  mRunning = 0;
  for (QelNode* node : mUsed)
    if (node->mSubSequence) node->mSubSequence->pause();
}

void QelObjSeq::setMinFilter(int32_t filter) {
  mMinFilter = filter;
  for (QelNode* node : mUsed) node->mSprite->mMinFilter = filter;
}

void QelObjSeq::setMagFilter(int32_t filter) {
  mMagFilter = filter;
  for (QelNode* node : mUsed) node->mSprite->mMagFilter = filter;
}

void QelObjSeq::setPaletteResource(G::QelTextureSet* set) {
  mTextureSet = set;
  if (set) mPaletteTexture = set->getTexture(kPaletteSlot);
}

// Gives this sequence a palette texture of its own, built from the object data, so that palette
// writes no longer reach other users of the shared one. The new texture goes into a cloned set and
// the used sprites are switched to that set. A header too short for the palette fields means there
// is nothing to clone. A palette is 256 colours of 4 bytes a row, so 4 rows take 4096 bytes.
void QelObjSeq::clonePalette() {
  if (!mTextureSet || !mTextureSet->getTexture(kPaletteSlot) || !mObjectData) return;
  const uint8_t* d = mObjectData->data();
  const uint32_t header = qelosb::u32At(d, 0);
  if (header < qelosb::kPaletteHeader) return;
  const uint32_t rows = qelosb::u16At(d, 96), offset = qelosb::u32At(d, 100);
  QelTSharedPointer<G::QelTextureSet> copy = mTextureSet->clone();
  mPaletteTexture = qelMakeTexture(1, 0, 256, rows, 1, d + offset, rows * 256u * 4u);
  copy->setTexture(kPaletteSlot, mPaletteTexture.get());
  mTextureSet = copy;
  for (QelNode* node : mUsed) node->mSprite->setTextureSet(mTextureSet.get());
}

QelPaletteAnimePlayer* QelObjSeq::playPaletteAnime(uint32_t groupHash, uint32_t animeHash) {
  QelPaletteAnimePlayer::SPtr player = mSetup->createPaletteAnime(*this, groupHash, animeHash);
  if (!player) return nullptr;
  mPaletteAnimes.push_back(player);
  return player.get();
}

void QelObjSeq::advancePaletteAnimes() {
  for (auto it = mPaletteAnimes.begin(); it != mPaletteAnimes.end();) {
    QelPaletteAnimePlayer& anime = **it;
    // A player that reports its end is erased at once, and nothing is written to the palette for
    // that step. Erasing returns the next position, so the iterator must not be advanced as well.
    if (anime.advance(mStep)) {
      it = mPaletteAnimes.erase(it);
      continue;
    }
    if (anime.changed())
      writePaletteRow(reinterpret_cast<const uint32_t*>(anime.palette()), anime.column(), anime.colourCount(), anime.row());
    ++it;
  }
}

// Queues a write into a strip one row high at the given column, 4 bytes a colour: 16 colours make
// 64 bytes. Without a palette texture the call does nothing.
void QelObjSeq::writePaletteRow(const uint32_t* colours, uint32_t column, uint32_t count, uint32_t row) {
  if (!mPaletteTexture) return;
  QelSharedBuffer::SPtr bytes(qelCopyBuffer(reinterpret_cast<const uint8_t*>(colours), count * 4));
  QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(mPaletteTexture->handle(), bytes.get(), 0, static_cast<int32_t>(column),
                                               static_cast<int32_t>(row), static_cast<int32_t>(count), 1));
}

QelObjSeq::QelNode* QelObjSeq::findOrCreateNode(uint32_t nodeHash, uint32_t parentHash) {
  // Nodes are kept by name hash across tracks, so a track that names a known node gets the same
  // sprite and values back.
  QelTSharedPointer<QelNode>& slot = mNodes[nodeHash];
  if (!slot) {
    slot = new QelNode(this);
    slot->mNameHash = nodeHash;
  }
  QelNode* node = slot.get();
  mUsed.push_back(node);
  node->mFlags |= QelNode::kUsed;
  node->mParentHash = parentHash;
  auto parent = parentHash ? mNodes.find(parentHash) : mNodes.end();
  // A parent is found only if it already exists, so parents must precede their children in the
  // node table; otherwise the node hangs from the sequence itself. The pointer into the parent
  // stays good when the map grows, because the map holds nodes by pointer.
  node->mParams.mParent = parent != mNodes.end() ? &parent->second->mParams : &mParams;
  node->mSprite->mMinFilter = mMinFilter;
  node->mSprite->mMagFilter = mMagFilter;
  // No cell is current, so the first cell evaluation of the new track sets one even if the number
  // is the same as before.
  node->mCellIndex = -1;
  return node;
}

// A nested sequence shares its owner's setup, graphs and hit parameters, so its hit rectangles
// land in the same lists. The running state is not copied; setupTrack sets it after attaching.
void QelObjSeq::copyFromOwner(QelObjSeq& owner) {
  setContextWord(owner.getContextWord());
  mSetup = owner.mSetup;
  mWorldRoot = owner.mWorldRoot;
  mParticleParent = owner.mParticleParent;
  mGraph = owner.mGraph;
  mLightGraph = owner.mLightGraph;
  mMinFilter = owner.mMinFilter;
  mMagFilter = owner.mMagFilter;
  mHitParams = owner.mHitParams;
  setLayer(owner.mLayer);
}

// Returns true when the sequence is to end. The player must run before the node loop, which
// applies the values the keys have just written.
bool QelObjSeq::update() {
  if (mEndRequest) return true;
  mStep = qelFrameStep() * mParams.getWorldTimeScale();
  // A paused sequence still evaluates its keys with a step of 0, so a time set while paused shows
  // up.
  if (mPlayer) mPlayer->advance(mRunning ? mStep : 0.0f);
  for (QelNode* node : mUsed) {
    node->applyValues();
    if (mParams.mVisible && node->mParams.mVisible) {
      if (mRunning) {
        if (node->mEmitter >= 0) stepEmitter(*node, mStep);
        if (!node->mTrail.empty()) stepTrail(*node);
      }
      std::memcpy(node->mSprite->mScissor, mScissor, sizeof mScissor);
      if (mGraph) mGraph->linkToPassList(node->mSprite.get(), mLayer);
    } else {
      node->mSprite->unlink();
    }
    if (node->mLight && mLightGraph) mLightGraph->linkToPassList(node->mLight.get(), mLayer);
  }
  advancePaletteAnimes();
  // Clean-up after a track change, done once here however often the track changed since the last
  // update. Used nodes without a cell track lose the cell an earlier track gave them; nodes
  // outside the track leave the graphs and give up their nested sequence.
  if (mTrackChanged) {
    for (auto& [hash, node] : mNodes) {
      if (node->mFlags & QelNode::kUsed) {
        if (!(node->mFlags & QelNode::kHasCellTrack)) node->mSprite->clearCell();
      } else {
        node->mSprite->unlink();
        if (node->mLight) node->mLight->unlink();
        node->dropSubSequence();
      }
    }
    mTrackChanged = 0;
  }
  if (isParticle()) return updateParticle(mStep);
  return false;
}

// --- Nodes -------------------------------------------------------------------------

QelObjSeq::QelNode::QelNode(QelObjSeq* owner) : mOwner(owner), mSprite(new QelSOSprite) {
  std::memcpy(mValues, kDefaults, sizeof mValues);
  mSprite->mParams.mParent = &mParams;
}

QelObjSeq::QelNode::~QelNode() {
  dropSubSequence();
  dropSubScroll();
}

void QelObjSeq::QelNode::resetValues() {
  std::memcpy(mValues, kDefaults, sizeof mValues);
  // With no dirty bits applyValues would do nothing, so the matrix and colours are set directly
  // below.
  mDirty = 0;
  mParams.mLocalMatrix.setIdentity();
  for (int i = 0; i < 4; ++i) {
    mParams.mLocalColor[i] = 1;
    mParams.mLocalAddColor[i] = 0;
  }
}

// Bit n of mDirty stands for value n, and a group is rewritten whole when any of its bits is set.
// A key on slot 12, for example, sets bit 12, which lies in the colour group of bits 10-13, so all
// four floats (16 bytes) are copied.
void QelObjSeq::QelNode::applyValues() {
  if (mDirty == 0) return;
  const float* v = mValues;
  // Bits 1-9: scale, rotation and translation share one matrix, so a change to one of them
  // rebuilds it from all nine values. The order is fixed as scale, rotation about x, y and z, then
  // translation; another order gives a different pose.
  if (mDirty & 0x3fe) {
    QelMatrix m;
    m.setScaling(QelVec3(v[1], v[2], v[3]));
    m.rotateX(v[4]);
    m.rotateY(v[5]);
    m.rotateZ(v[6]);
    m.translate(QelVec3(v[7], v[8], v[9]));
    mParams.mLocalMatrix = m;
  }
  if (mDirty & (0xfu << 10)) std::memcpy(mParams.mLocalColor, v + 10, 16);
  if (mDirty & (0xfu << 14)) std::memcpy(mParams.mLocalAddColor, v + 14, 16);
  if (mDirty & (0xfu << 18)) std::memcpy(mSprite->mColor2, v + 18, 16);
  if (mDirty & (0xfu << 22)) std::memcpy(mSprite->mColor3, v + 22, 16);
  mDirty = 0;
}

void QelObjSeq::QelNode::setLight(float radius) {
  // The old light is unlinked before it is released, and a new one is made even for an unchanged
  // radius. A radius of 0 or less leaves the node without a light, which is how setupTrack removes
  // one.
  if (mLight) mLight->unlink();
  mLight.reset();
  mLightRadius = radius;
  if (radius <= 0) return;
  auto* light = new QelSOPointLight(radius);
  light->mParams.mParent = &mParams;
  light->mParams.mInheritBits &= static_cast<uint16_t>(~QelObjParams::kInheritAddColor);
  mLight = light;
}

void QelObjSeq::QelNode::bindShaderSet(uint32_t objectHash, uint32_t setHash) {
  QelSceneGraph::QelShaderSet* set = nullptr;
  if (objectHash != 0 && setHash != 0)
    if (QelSResPool* pool = QelSResPool::getInstance())
      if (auto* res = dynamic_cast<QelResObjSeq*>(pool->findHash(objectHash)))
        if (res->renderingPass()) set = res->renderingPass()->shaderSet(setHash);
  // A zero hash, an unknown object or a missing set all end in the default shader set.
  mSprite->setShaderSet(set ? set : defaultShaderSet());
}

void QelObjSeq::QelNode::dropSubSequence() {
  if (!mSubSequence) return;
  // The tree detaches it at its next update; its transform hangs from this
  // node, so the link goes now in case the node dies first.
  mSubSequence->requestEnd();
  mSubSequence->mParams.mParent = nullptr;
  mSubSequence.reset();
}

void QelObjSeq::QelNode::dropSubScroll() {
  if (!mSubScroll) return;
  // As with a sub-sequence: the tree drops the scroll at its next visit, and
  // its transform must not outlive this node's.
  mSubScroll->setKill(true);
  mSubScrollParams->mParent = nullptr;
  mSubScroll.reset();
  mSubScrollParams = nullptr;
}

void QelObjSeq::QelNode::attachScroll(uint32_t objectHash) {
  // The former scroll goes first, so a failed attach leaves the node with none.
  dropSubScroll();
  QelSubScrollMaker* maker = QelSubScrollMaker::get();
  QelSResPool* pool = QelSResPool::getInstance();
  auto* res = maker && pool ? dynamic_cast<QelResScroll*>(pool->findHash(objectHash)) : nullptr;
  if (!res || !res->data()) return;
  QelSubScrollMaker::Made made = maker->makeSubScroll(*res, &mParams, mOwner->mGraph);
  if (!made.task || !made.params) return;
  mSubScroll = made.task;
  mSubScrollParams = made.params;
  mOwner->addChild(mSubScroll.get());
}

QelObjSeq* QelObjSeq::QelNode::attachSequence(uint32_t objectHash, uint32_t trackHash, const char* trackName,
                                              float force) {
  dropSubSequence();
  QelObjSeq& owner = *mOwner;
  const std::pair<uint32_t, uint32_t> pair{objectHash, trackHash};
  // The generation stack holds the object and track pairs being set up right now and stops endless
  // nesting. If track T of object A attaches (A, T) to a node, the first attach enters the pair
  // and sets up the nested copy; that copy's own node then finds the pair and gets null, so the
  // nesting stops one level down.
  if (owner.mGeneration && owner.mGeneration->mPairs.count(pair)) return nullptr;
  if (objectHash == 0 || trackHash == 0) return nullptr;
  QelTSharedPointer<QelGenerateStack> generation =
      owner.mGeneration ? owner.mGeneration : QelTSharedPointer<QelGenerateStack>(new QelGenerateStack);
  QelObjSeq::SPtr sub(new QelObjSeq(generation.get(), owner.mEmission.get()));
  owner.mSubSequences.push_back(sub.get());
  generation->mPairs.insert(pair);
  sub->copyFromOwner(owner);
  sub->mParams.mParent = &mParams;
  sub->mObjectHash = objectHash;
  // A nested sequence of the same resource takes over the owner's texture set, so it also shows a
  // palette the owner has cloned.
  if (sub->bindObject(objectHash) && sub->mResource == owner.mResource) sub->setPaletteResource(owner.mTextureSet.get());
  sub->playTrack(trackHash, trackName, true, force);
  owner.addChild(sub.get());
  // The pair is only barred during its own setup; afterwards another node may attach the same one.
  generation->mPairs.erase(pair);
  mSubSequence = sub;
  return sub.get();
}

// --- Key players -------------------------------------------------------------------

QelObjSeq::QelKeyPlayer::QelKeyPlayer(QelNode* node, const uint8_t* d, uint32_t track)
    : mNode(node),
      mTrack(track),
      mCount(qelosb::u32At(d, track + 4)),
      mSlot(qelosb::u32At(d, track + 8)),
      mLoopKey(qelosb::u32At(d, track + 16)),
      mLoops(qelosb::u32At(d, track + 12) == 1 ? 1 : 0),
      mLastEvaluated(-FLT_MAX) {}

// Offsets are summed in 64 bits so that a large track offset or key number cannot wrap around.
float QelObjSeq::QelKeyPlayer::keyTime(const uint8_t* d, uint32_t k) const {
  return qelosb::f32At(d, uint64_t{mTrack} + qelosb::kKeyTrackHead + uint64_t{k} * qelosb::kKeySize);
}

void QelObjSeq::QelKeyPlayer::search(const uint8_t* d, float t) {
  // The cursor stays between key 0 and key n-2.
  const int32_t last = static_cast<int32_t>(mCount) - 2;
  // Walking from the old cursor is cheap for small steps. With keys at 0, 10, 20 and 30 the cursor
  // may reach 2; a time of 15 puts it on key 1, whose span runs from 10 to 20.
  if (mCursor > last) mCursor = last;
  while (mCursor > 0 && keyTime(d, static_cast<uint32_t>(mCursor)) > t) --mCursor;
  while (mCursor < last && t >= keyTime(d, static_cast<uint32_t>(mCursor) + 1)) ++mCursor;
}

// Returns true once a track that does not loop has reached its end, leaving t and the cursor
// alone. The end is the time of the last key but one: keys at 0, 10, 20 and 30 end at 20. A
// looping track returns false every time, with t wrapped: with the loop key at time 0, 43 becomes
// 0 + (43 - 2 * 20) = 3. Only the caller's copy of the time is wrapped; mTime runs on.
bool QelObjSeq::QelKeyPlayer::seek(const uint8_t* d, float& t) {
  const float end = keyTime(d, mCount - 2);
  if (t >= end) {
    if (!mLoops) return true;
    // The loader refused looping tracks whose end time is not above 0.
    t = keyTime(d, mLoopKey) + (t - std::floor(t / end) * end);
    mCursor = static_cast<int32_t>(mLoopKey);
  }
  search(d, t);
  return false;
}

void QelObjSeq::QelKeyPlayer::takePendingStep() {
  // The step of the last frame is applied at the first evaluation of a new
  // frame, so evaluations within one frame see one time.
  const int32_t counter = static_cast<int32_t>(qelFrameCounter());
  if (mStamp != counter) {
    mTime += mPending;
    mPending = 0;
    mStamp = counter;
  }
}

void QelObjSeq::QelKeyPlayer::evaluate(const uint8_t* d, float step) {
  takePendingStep();
  if (mTime != mLastEvaluated) {
    float t = mTime;
    const bool finished = seek(d, t);
    // mFinished still holds the previous evaluation's result here. The evaluation that first
    // reaches the end therefore writes a value, and later ones leave the node's value alone.
    if (!mFinished) {
      mNode->mDirty |= 1u << mSlot;
      // A cursor on the last key (a first evaluation past the end) holds
      // that key's value: nothing beyond the keys is read.
      const uint32_t c = static_cast<uint32_t>(mCursor);
      const uint64_t k0 = uint64_t{mTrack} + qelosb::kKeyTrackHead + uint64_t{c} * qelosb::kKeySize;
      // A key holds its time at 0, the interpolation at 4, the value at 8 and two tangents at 12
      // and 16. Interpolation 0 holds the value, 1 is linear and 2 is a cubic curve; with any
      // other code the value stays as it was.
      const uint32_t interp = qelosb::u32At(d, k0 + 4);
      const float v0 = qelosb::f32At(d, k0 + 8);
      float* out = &mNode->mValues[mSlot];
      if (interp == 0 || c + 1 >= mCount) {
        if (interp <= 2) *out = v0;
      } else if (interp <= 2) {
        const uint64_t k1 = k0 + qelosb::kKeySize;
        const float t0 = qelosb::f32At(d, k0), dt = qelosb::f32At(d, k1) - t0, v1 = qelosb::f32At(d, k1 + 8);
        // Two keys at the same time would divide by zero below; the first key's value is taken
        // instead.
        if (!(dt != 0)) {
          *out = v0;
        } else if (interp == 1) {
          *out = v0 + (v1 - v0) * (t - t0) / dt;
        } else {
          // Cubic Hermite form: the start key gives its tangent from offset 16, the end key its
          // tangent from offset 12. With flat tangents, v0 = 0, v1 = 10 and u = 0.25 the result is
          // -10 * -2.5 * 0.0625 = 1.5625, where linear would give 2.5.
          const float u = (t - t0) / dt;
          *out = v0 + (v0 - v1) * (2 * u - 3) * u * u +
                 (qelosb::f32At(d, k0 + 16) * (u - 1) + qelosb::f32At(d, k1 + 12) * u) * (u - 1) * (t - t0);
        }
      }
    }
    mFinished = finished ? 1 : 0;
    mLastEvaluated = mTime;
  }
  mPending += step;
}

void QelObjSeq::QelKeyPlayer::evaluateCell(QelObjSeq& seq, const uint8_t* d, float step) {
  takePendingStep();
  if (mTime != mLastEvaluated) {
    float t = mTime;
    const bool finished = seek(d, t);
    const uint32_t c = static_cast<uint32_t>(mCursor);
    const uint16_t cell = qelosb::u16At(d, uint64_t{mTrack} + qelosb::kKeyTrackHead + uint64_t{c} * qelosb::kKeySize + 8);
    QelNode& node = *mNode;
    // The node's index is signed, so the -1 for no cell compares as 65535.
    if (cell != static_cast<uint16_t>(node.mCellIndex)) {
      if (!node.mTrail.empty()) {
        // The trail takes its texture coordinates from the cell's first four
        // vertices; the sprite keeps its ribbon.
        const uint8_t* cells = seq.mCells ? seq.mCells->data() : nullptr;
        // The cell buffer starts with a 4-byte count, then come records of 24 bytes: cell 3 lies
        // at 4 + 72 = 76. The vertex offset in a record counts from the record itself, and a
        // vertex takes 20 bytes with its texture coordinates at 12 and 16.
        const uint64_t rec = 4 + uint64_t{cell} * 24;
        if (cells && qelosb::u32At(cells, rec + 4) == 0 && qelosb::u32At(cells, rec + 16) >= 4) {
          const uint8_t* v = cells + rec + qelosb::u32At(cells, rec + 8);
          const size_t n = node.mTrail.size();
          for (size_t j = 0; j < n; ++j) {
            // Spreads u along the trail, from vertex 0 to 2 on one edge and from 1 to 3 on the
            // other. Five points get 0, 0.25, 0.5, 0.75 and 1; a single point gets 0 rather than a
            // division by zero.
            const float f = n > 1 ? static_cast<float>(j) / static_cast<float>(n - 1) : 0.0f;
            TrailPoint& p = node.mTrail[j];
            p.uv0[0] = (1 - f) * qelosb::f32At(v, 12) + f * qelosb::f32At(v, 40 + 12);
            p.uv0[1] = qelosb::f32At(v, 16);
            p.uv1[0] = (1 - f) * qelosb::f32At(v, 20 + 12) + f * qelosb::f32At(v, 60 + 12);
            p.uv1[1] = qelosb::f32At(v, 20 + 16);
            p.normal[0] = 0;
            p.normal[1] = 0;
            p.normal[2] = -1;
          }
        }
      } else {
        node.mSprite->setCell(seq.mCells.get(), cell);
      }
      if (seq.mHitParams) {
        node.mRectList[0] = seq.mSetup->getRectList1(seq, cell, node.mRectCount[0]);
        node.mRectList[1] = seq.mSetup->getRectList2(seq, cell, node.mRectCount[1]);
      }
      node.mCellKeyIndex = static_cast<int16_t>(mCursor - 1);
      node.mCellIndex = static_cast<int16_t>(cell);
    }
    mFinished = finished ? 1 : 0;
    mLastEvaluated = mTime;
  }
  // Outside the time test on purpose: the rectangles are added at each call, also while paused or
  // within an unchanged cell.
  if (QelHitParams* hit = seq.mHitParams.get()) {
    QelNode& node = *mNode;
    if (node.mRectCount[0] > 0) hit->mAttackRects.emplace_back(&node.mParams, node.mRectCount[0], node.mRectList[0]);
    if (node.mRectCount[1] > 0) hit->mDefenceRects.emplace_back(&node.mParams, node.mRectCount[1], node.mRectList[1]);
  }
  // Unlike evaluate, the step is added at once, so this may run only once per frame.
  mTime += step;
}

// --- Player ------------------------------------------------------------------------

void QelObjSeq::QelPlayer::advance(float step) {
  // Starts as ended and is cleared by whatever is still going. A looping key track never finishes,
  // so it keeps the whole track from ending; so does a nested sequence without a player.
  mEnded = 1;
  const uint8_t* d = mOwner->mObjectData ? mOwner->mObjectData->data() : nullptr;
  if (d)
    for (QelKeyPlayer& k : mKeys) {
      if (k.mSlot == 0) k.evaluateCell(*mOwner, d, step);
      else k.evaluate(d, step);
      if (!k.mFinished) mEnded = 0;
    }
  if (mEnded)
    for (QelObjSeq* sub : mOwner->mSubSequences)
      if (!sub->mPlayer || !sub->mPlayer->mEnded) mEnded = 0;
  mTime += step;
}

void QelObjSeq::QelPlayer::setTime(float time) {
  const uint8_t* d = mOwner->mObjectData ? mOwner->mObjectData->data() : nullptr;
  if (d)
    for (QelKeyPlayer& k : mKeys) {
      k.mTime = time;
      // Only moves the cursor; node values change at the next evaluation. Loops are not wrapped
      // here, so a time past the end puts the cursor on the last key but one.
      k.search(d, time);
    }
  mTime = time;
  for (QelNode* node : mOwner->mUsed)
    if (node->mSubSequence && node->mSubSequence->mPlayer) node->mSubSequence->mPlayer->setTime(time);
}

void QelObjSeq::QelPlayer::reapplyKeys() {
  const uint8_t* d = mOwner->mObjectData ? mOwner->mObjectData->data() : nullptr;
  if (!d) return;
  // The cell track is left out: evaluating it again would add its hit rectangles a second time in
  // the frame.
  for (QelKeyPlayer& k : mKeys)
    if (k.mSlot != 0) k.evaluate(d, 0.0f);
}

// Empties the player but keeps the object, so pointers to it stay valid when setupTrack reuses it
// for another track.
void QelObjSeq::QelPlayer::reset() {
  mKeys.clear();
  mTime = 0;
  mLength = 0;
  mEnded = 0;
}

// --- Default setup -----------------------------------------------------------------

bool QelDefaultSeqSetup::bindObject(QelObjSeq& seq, uint32_t objectHash) {
  QelSResPool* pool = QelSResPool::getInstance();
  auto* res = pool ? dynamic_cast<QelResObjSeq*>(pool->findHash(objectHash)) : nullptr;
  // An unknown object leaves the earlier binding untouched.
  if (!res || !res->objectData()) return false;
  seq.mResource = res;
  seq.mObjectData = res->objectData();
  seq.mPaletteAnimeData = res->objectData();
  seq.mCells = res->cells();
  seq.setPaletteResource(res->textureSet().get());
  return true;
}

QelPaletteAnimePlayer::SPtr QelDefaultSeqSetup::createPaletteAnime(QelObjSeq& seq, uint32_t groupHash,
                                                                  uint32_t animeHash) {
  if (!seq.mPaletteAnimeData) return {};
  QelSharedBuffer* data = seq.mPaletteAnimeData.get();
  const int64_t block = qelosb::paletteAnimeBlock(data->data(), static_cast<uint32_t>(data->size()));
  // Without a block the player has no animation and ends at its first step.
  return QelPaletteAnimePlayer::SPtr(
      new QelPaletteAnimePlayer(data, block >= 0 ? data->data() + block : nullptr, groupHash, animeHash, 0xFFFF));
}

namespace {
static_assert(sizeof(QelHitRect) == qelosb::kRect && alignof(QelHitRect) <= 4, "rectangle records are read in place");

// Finds one of a cell's two rectangle lists. Each table entry holds two pairs of count and offset,
// 8 bytes a pair, so list 1 starts 8 bytes into the entry. The result points into the object data
// and is valid only while that buffer lives; an empty list gives null and a count of 0.
QelHitRect* rectList(const QelSharedBuffer* objectData, const QelSharedBuffer* cells, uint32_t cellIndex, uint32_t list,
                     uint32_t& count) {
  count = 0;
  if (!objectData || !cells) return nullptr;
  uint8_t* d = objectData->data();
  const int64_t table = qelosb::rectTable(d, static_cast<uint32_t>(objectData->size()));
  // The loader checked one entry per cell, each list inside the object
  // data and aligned for the rectangle records.
  if (table < 0 || cells->size() < 4 || cellIndex >= qelosb::u32At(cells->data(), 0)) return nullptr;
  const uint64_t entry = uint64_t(table) + uint64_t{cellIndex} * qelosb::kRectEntry + 8 * list;
  count = qelosb::u32At(d, entry);
  if (count == 0) return nullptr;
  return reinterpret_cast<QelHitRect*>(d + qelosb::u32At(d, entry + 4));
}
}  // namespace

QelHitRect* QelDefaultSeqSetup::getRectList1(QelObjSeq& seq, uint32_t cellIndex, uint32_t& count) {
  return rectList(seq.mObjectData.get(), seq.mCells.get(), cellIndex, 0, count);
}

QelHitRect* QelDefaultSeqSetup::getRectList2(QelObjSeq& seq, uint32_t cellIndex, uint32_t& count) {
  return rectList(seq.mObjectData.get(), seq.mCells.get(), cellIndex, 1, count);
}

bool QelDefaultSeqSetup::hasTrack(QelObjSeq& seq, uint32_t trackHash) {
  return seq.mObjectData && qelosb::findTrack(seq.mObjectData->data(), static_cast<uint32_t>(seq.mObjectData->size()),
                                              trackHash) >= 0;
}

float QelDefaultSeqSetup::getTrackLength(QelObjSeq& seq, uint32_t trackHash) {
  if (!seq.mObjectData) return 0;
  const uint8_t* d = seq.mObjectData->data();
  const int64_t i = qelosb::findTrack(d, static_cast<uint32_t>(seq.mObjectData->size()), trackHash);
  // The first word of the data is the header size, which is also where the track records start. An
  // unknown track has length 0.
  return i < 0 ? 0.0f : qelosb::f32At(d, qelosb::u32At(d, 0) + uint64_t(i) * qelosb::kTrackSize + 8);
}

QelObjSeq::QelPlayer* QelDefaultSeqSetup::setupTrack(QelObjSeq& seq, uint32_t trackHash, const char*, float force) {
  using Node = QelObjSeq::QelNode;
  if (!seq.mObjectData) return nullptr;
  // Must come before mUsed is cleared, since that list is the only record of which nodes carry the
  // flag. The nodes of the new track get it back from findOrCreateNode.
  for (Node* node : seq.mUsed) node->mFlags &= ~Node::kUsed;
  const uint8_t* d = seq.mObjectData->data();
  const int64_t index = qelosb::findTrack(d, static_cast<uint32_t>(seq.mObjectData->size()), trackHash);
  if (index < 0) return nullptr;
  // A force of exactly 0 reuses the player; any other value makes a new one, and the sequence lets
  // go of the old.
  if (force == 0.0f && seq.mPlayer) seq.mPlayer->reset();
  else seq.mPlayer = new QelObjSeq::QelPlayer(&seq);
  QelObjSeq::QelPlayer& player = *seq.mPlayer;
  seq.mTrackChanged = 1;
  seq.mUsed.clear();
  seq.mSubSequences.clear();
  const uint64_t track = qelosb::u32At(d, 0) + uint64_t(index) * qelosb::kTrackSize;
  player.mLength = qelosb::f32At(d, track + 8);
  const uint32_t count = qelosb::u32At(d, track + 20), table = qelosb::u32At(d, track + 24);
  // The first record's size serves as the step for the whole table, so all records of a track must
  // be equally long. An empty table is not read.
  const uint32_t stride = count ? qelosb::u32At(d, table) : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t rec = table + uint64_t{i} * stride;
    const uint32_t size = qelosb::u32At(d, rec);
    Node* node = seq.findOrCreateNode(qelosb::u32At(d, rec + 4), qelosb::u32At(d, rec + 8));
    node->mSprite->setTextureSet(seq.mTextureSet.get());
    node->mFlags &= ~Node::kHasCellTrack;
    uint64_t kt = qelosb::u32At(d, rec + 16);
    for (uint32_t k = qelosb::u32At(d, rec + 12); k > 0; --k) {
      player.mKeys.emplace_back(node, d, static_cast<uint32_t>(kt));
      if (player.mKeys.back().mSlot == 0) node->mFlags |= Node::kHasCellTrack;
      // Key tracks lie back to back, so the next one starts after this one's head and its mCount
      // keys.
      kt += qelosb::kKeyTrackHead + uint64_t{player.mKeys.back().mCount} * qelosb::kKeySize;
    }
    node->mSprite->mState.colorBlend = static_cast<int32_t>(qelosb::u32At(d, rec + 28));
    if (size >= qelosb::kNodeShaderSize) node->mSprite->mState.alphaBlend = static_cast<int32_t>(qelosb::u32At(d, rec + 68));
    const int32_t emitter = static_cast<int32_t>(qelosb::u32At(d, rec + 24));
    if (emitter != -1) node->mEmitter = emitter;
    if (size >= qelosb::kNodeLightSize) {
      node->setLight(qelosb::f32At(d, rec + 44));
      node->mLightFlag = d[rec + 48] & 1;
    } else {
      node->setLight(0);
    }
    if (size >= qelosb::kNodeTrailSize) {
      node->mTrailWidth = qelosb::f32At(d, rec + 56);
      const uint32_t points = qelosb::u32At(d, rec + 52);
      if (points > 0) {
        // One entry more than the capped number of points: 8 points make 9 entries. The sprite
        // then hangs from the world root, so the node's own transform is not applied to the
        // ribbon.
        node->mTrail.resize(std::min(points, qelosb::kMaxTrailPoints) + 1, QelObjSeq::TrailPoint{});
        node->mSprite->mParams.mParent = seq.mWorldRoot;
      }
    } else {
      node->mTrailWidth = 0;
    }
    const uint32_t kind = qelosb::u32At(d, rec + 32), object = qelosb::u32At(d, rec + 36), attachTrack = qelosb::u32At(d, rec + 40);
    // Both hashes must be set, even for a scroll, which makes no use of the track hash. A node has
    // either a nested sequence or a scroll: attaching one kind drops the other.
    if (object != 0 && attachTrack != 0) {
      if (kind == 0) {
        if (QelObjSeq* sub = node->attachSequence(object, attachTrack, "", 0.0f)) {
          if (sub->mPlayer) sub->mPlayer->setTime(0);
          if (seq.mRunning) sub->resume();
          else sub->pause();
        }
        node->dropSubScroll();
      } else if (kind == 1) {
        node->dropSubSequence();
        node->attachScroll(object);
      }
    } else {
      node->dropSubSequence();
      node->dropSubScroll();
    }
    if (size >= qelosb::kNodeShaderSize) {
      node->bindShaderSet(qelosb::u32At(d, rec + 60), qelosb::u32At(d, rec + 64));
    } else {
      auto parent = node->mParentHash ? seq.mNodes.find(node->mParentHash) : seq.mNodes.end();
      // A record too short for shader fields takes the set its parent's sprite has at this moment,
      // another reason for parents to come first in the table.
      node->mSprite->setShaderSet(parent != seq.mNodes.end() ? parent->second->mSprite->shaderSet()
                                                             : defaultShaderSet());
    }
  }
  seq.rebuildSubSequences();
  return &player;
}
