#pragma once
// The object-sequence player: a task that plays one track of a package at a
// time. It keeps one node per animated node name (nodes survive track
// changes), evaluates the track's key tracks into the nodes' value slots
// every frame, attaches sub-sequences to nodes, runs emitters, particles and
// trails, plays palette animations into its palette texture, attaches
// scrolls to nodes, hands the rectangles of its cells to a hit-parameter set
// and links the node sprites into its layer of the scene graph so that the
// sprite renderer draws them. The package bytes were checked by the
// loader, so the player reads them by offset.
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTNode.h"
#include "engine/core/task/QelTask.h"
#include "engine/graphics/objseq/QelResObjSeq.h"
#include "engine/maps/hit/QelHitParams.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "engine/graphics/scene/QelSceneGraph.h"

class QelObjSeq : public QelTaskNode {
 public:
  using SPtr = QelTSharedPointer<QelObjSeq>;
  class QelNode;
  class QelPlayer;
  class QelKeyPlayer;
  class QelGenerateStack;
  class QelSeqSetup;
  struct TrailPoint {
    float pos[3];
    float normal[3];
    float uv0[2];
    float uv1[2];
  };
  static_assert(sizeof(TrailPoint) == 40, "trail point layout");

  // Both stacks may be null; a top-level sequence has none.
  QelObjSeq(QelGenerateStack* generation = nullptr, QelGenerateStack* emission = nullptr);
  ~QelObjSeq() override;

  // Binds the package resource of that name hash through the setup; false
  // (and nothing bound) when it is not loaded.
  bool bindObject(uint32_t objectHash);
  // Sets the track up anew (also the current one: every key starts again at
  // time 0). With force 0.0 the existing player object is reused. Null when
  // nothing is bound or the track is absent.
  QelPlayer* playTrack(uint32_t trackHash, const char* trackName = "", bool resetNodes = false, float force = 1.0f);
  // The node of the current track, or null; with refresh its transform is
  // brought up to date first.
  QelNode* findNode(uint32_t nodeHash, bool refresh = false);
  QelObjSeq* attachToNode(uint32_t nodeHash, uint32_t objectHash, uint32_t trackHash, const char* trackName,
                          float force);
  void setLayer(int32_t layer);
  void resume();
  void pause();
  void setMinFilter(int32_t filter);
  void setMagFilter(int32_t filter);
  void setPaletteResource(QelSGraEng::QelTextureSet* set);
  // Gives the sequence a private copy of its palette texture.
  void clonePalette();
  void writePaletteRow(const uint32_t* colours, uint32_t column, uint32_t count, uint32_t row);
  // Starts an animation of a palette group of the package; it runs, also
  // while the sequence is paused, until it ends. Null without object data.
  QelPaletteAnimePlayer* playPaletteAnime(uint32_t groupHash, uint32_t animeHash);
  // Drops every running palette animation; the palette keeps its colours.
  void clearPaletteAnimes() { mPaletteAnimes.clear(); }
  // The set that receives the rectangles of the nodes' cells every frame
  // (null: none). Sub-sequences and particles take their owner's when they
  // are made.
  void setHitParams(QelHitParams* params) { mHitParams = params; }
  QelHitParams* hitParams() const { return mHitParams.get(); }
  void setSceneGraph(QelSceneGraph* graph) { mGraph = graph; }
  void setLightGraph(QelSceneGraph* graph) { mLightGraph = graph; }
  void setWorldRoot(QelObjParams* root) { mWorldRoot = root; }
  void setParticleParent(QelTaskNode* parent) { mParticleParent = parent; }
  void requestEnd() { mEndRequest = 1; }
  bool endRequested() const { return mEndRequest != 0; }

  // One frame; true when the sequence has finished (end request or a
  // particle that faded out).
  bool update() override;

  QelObjParams mParams;
  float mScissor[4] = {0, 0, 0, 0};

  QelPlayer* player() const { return mPlayer.get(); }
  bool isRunning() const { return mRunning != 0; }
  int32_t layer() const { return mLayer; }
  uint32_t objectHash() const { return mObjectHash; }
  uint32_t trackHash() const { return mTrackHash; }
  float step() const { return mStep; }
  const std::vector<QelNode*>& usedNodes() const { return mUsed; }
  const std::vector<QelObjSeq*>& subSequences() const { return mSubSequences; }
  QelSGraEng::QelTextureSet* textureSet() const { return mTextureSet.get(); }
  QelSGraEng::QelResTexture* paletteTexture() const { return mPaletteTexture.get(); }
  const QelResObjSeq::SPtr& resource() const { return mResource; }
  const std::list<QelPaletteAnimePlayer::SPtr>& paletteAnimes() const { return mPaletteAnimes; }
  bool isParticle() const { return mParticleEmitter >= 0; }

 private:
  friend class QelNode;
  friend class QelPlayer;
  friend class QelKeyPlayer;
  friend class QelDefaultSeqSetup;

  QelNode* findOrCreateNode(uint32_t nodeHash, uint32_t parentHash);
  void rebuildSubSequences();
  void advancePaletteAnimes();
  // Emitters, particles and trails.
  void stepEmitter(QelNode& node, float step);
  void spawnParticle(QelNode& node, uint32_t emitter, const QelMatrix* rootInverse);
  void stepTrail(QelNode& node);
  bool updateParticle(float step);
  void copyFromOwner(QelObjSeq& owner);

  std::vector<QelNode*> mUsed;
  std::map<uint32_t, QelTSharedPointer<QelNode>> mNodes;
  QelTSharedPointer<QelPlayer> mPlayer;
  QelSharedBuffer::SPtr mObjectData;
  QelSharedBuffer::SPtr mPaletteAnimeData;
  QelSharedBuffer::SPtr mCells;
  QelResObjSeq::SPtr mResource;
  QelTSharedPointer<QelSGraEng::QelTextureSet> mTextureSet;
  QelTSharedPointer<QelSGraEng::QelResTexture> mPaletteTexture;
  QelTSharedPointer<QelGenerateStack> mGeneration;
  QelTSharedPointer<QelGenerateStack> mEmission;
  int32_t mLayer = 0;
  QelSceneGraph* mGraph = nullptr;
  QelSceneGraph* mLightGraph = nullptr;
  int32_t mMinFilter = 1, mMagFilter = 1;
  uint8_t mRunning = 1;
  uint8_t mTrackChanged = 0;
  uint8_t mEndRequest = 0;
  uint8_t mParticlePhase = 0;
  QelTSharedPointer<QelSeqSetup> mSetup;
  QelObjParams* mWorldRoot = nullptr;
  QelTaskNode* mParticleParent = nullptr;
  // Weak: the set belongs to the work that owns this sequence.
  QelHitParams::WPtr mHitParams;
  uint32_t mObjectHash = 0;
  uint32_t mTrackHash = 0;
  float mStep = 0;
  std::vector<QelObjSeq*> mSubSequences;
  // Particle state: the emitter record's offset in the owner's object data
  // (-1 for an ordinary sequence) and a copy of the record's fade values.
  int64_t mParticleEmitter = -1;
  float mFade[3] = {0, 0, 0};
  float mPosition[3] = {0, 0, 0};
  float mVelocity[3] = {0, 0, 0};
  float mAccel[3] = {0, 0, 0};
  float mFadeTimer = 0;
  std::list<QelPaletteAnimePlayer::SPtr> mPaletteAnimes;
};

class QelObjSeq::QelNode : public QelTSharedInstance<QelObjSeq::QelNode> {
 public:
  enum Flags : uint32_t { kUsed = 1, kTrailReset = 2, kTrailActive = 4, kHasCellTrack = 8 };
  explicit QelNode(QelObjSeq* owner);
  ~QelNode() override;

  void applyValues();
  void setLight(float radius);
  void bindShaderSet(uint32_t objectHash, uint32_t setHash);
  QelObjSeq* attachSequence(uint32_t objectHash, uint32_t trackHash, const char* trackName, float force);
  void dropSubSequence();
  // Ends the node's scroll and attaches one built from the scroll resource
  // of that name hash; none when it is not loaded or no maker is registered.
  void attachScroll(uint32_t objectHash);
  void dropSubScroll();
  QelTask* subScroll() const { return mSubScroll.get(); }
  void resetValues();

  QelObjParams mParams;
  QelObjSeq* mOwner;
  QelObjSeq::SPtr mSubSequence;
  QelTask::SPtr mSubScroll;
  QelObjParams* mSubScrollParams = nullptr;  // the scroll's transform, hung from this node's
  QelSOSprite::SPtr mSprite;
  std::vector<TrailPoint> mTrail;
  QelSceneGraph::QelSO::SPtr mLight;
  float mLightRadius = 0;
  float mValues[26];
  float mEmitTimer = 0;
  int64_t mEmitter = -1;  // offset of the emitter record in the object data
  float mTrailWidth = 0;
  uint32_t mNameHash = 0;
  uint32_t mParentHash = 0;
  uint32_t mDirty = 0;
  uint8_t mLightFlag = 0;
  int16_t mCellKeyIndex = 0;
  int16_t mCellIndex = -1;
  // The current cell's two rectangle lists (attack, defence).
  QelHitRect* mRectList[2] = {nullptr, nullptr};
  uint32_t mRectCount[2] = {0, 0};
  uint32_t mFlags = kTrailReset | kTrailActive;
};

class QelObjSeq::QelKeyPlayer {
 public:
  QelKeyPlayer(QelNode* node, const uint8_t* data, uint32_t track);
  void takePendingStep();
  void evaluate(const uint8_t* data, float step);
  void evaluateCell(QelObjSeq& seq, const uint8_t* data, float step);
  // Moves the cursor for time t (wrapped for a looping track); true when a
  // track that plays once has reached its end.
  bool seek(const uint8_t* data, float& t);
  void search(const uint8_t* data, float t);
  float keyTime(const uint8_t* data, uint32_t k) const;

  QelNode* mNode;
  uint32_t mTrack;  // offset of the key-track head
  uint32_t mCount, mSlot, mLoopKey;
  uint8_t mLoops;
  float mLastEvaluated;
  float mTime = 0;
  float mPending = 0;
  int32_t mCursor = 1;
  int32_t mStamp = -1;
  uint8_t mFinished = 0;
};

class QelObjSeq::QelPlayer : public QelTSharedInstance<QelObjSeq::QelPlayer> {
 public:
  explicit QelPlayer(QelObjSeq* owner) : mOwner(owner) {}
  void advance(float step);
  void setTime(float time);
  void reapplyKeys();
  void reset();

  // The track has ended: every key player has finished (the ended byte,
  // never set on a looping track) or the time is not below the track's end.
  // A null player counts as ended.
  static bool isEnded(const QelPlayer* player) {
    return player == nullptr || player->mEnded != 0 || !(player->mTime < player->mLength);
  }
  // The time alone has reached the track's end, though the keys may have
  // finished earlier: for what waits out a track's whole length. A null
  // player counts as ended.
  static bool isTimeUp(const QelPlayer* player) { return player == nullptr || !(player->mTime < player->mLength); }

  QelObjSeq* mOwner;
  std::vector<QelKeyPlayer> mKeys;
  float mTime = 0;
  float mLength = 0;
  uint8_t mEnded = 0;
};

class QelObjSeq::QelGenerateStack : public QelTSharedInstance<QelObjSeq::QelGenerateStack> {
 public:
  std::set<std::pair<uint32_t, uint32_t>> mPairs;
};

// The strategy a sequence reads its package through; sub-sequences and
// particles share their owner's.
class QelObjSeq::QelSeqSetup : public QelTSharedInstance<QelObjSeq::QelSeqSetup> {
 public:
  ~QelSeqSetup() override = default;
  virtual bool bindObject(QelObjSeq& seq, uint32_t objectHash) = 0;
  virtual QelPlayer* setupTrack(QelObjSeq& seq, uint32_t trackHash, const char* trackName, float force) = 0;
  virtual QelPaletteAnimePlayer::SPtr createPaletteAnime(QelObjSeq& seq, uint32_t groupHash, uint32_t animeHash) = 0;
  virtual bool hasTrack(QelObjSeq& seq, uint32_t trackHash) = 0;
  virtual float getTrackLength(QelObjSeq& seq, uint32_t trackHash) = 0;
  // The rectangle lists of a cell: null and a count of 0 when the package
  // has no rectangle table or the list is empty.
  virtual QelHitRect* getRectList1(QelObjSeq& seq, uint32_t cellIndex, uint32_t& count) = 0;
  virtual QelHitRect* getRectList2(QelObjSeq& seq, uint32_t cellIndex, uint32_t& count) = 0;
};

class QelDefaultSeqSetup : public QelObjSeq::QelSeqSetup {
 public:
  bool bindObject(QelObjSeq& seq, uint32_t objectHash) override;
  QelObjSeq::QelPlayer* setupTrack(QelObjSeq& seq, uint32_t trackHash, const char* trackName, float force) override;
  QelPaletteAnimePlayer::SPtr createPaletteAnime(QelObjSeq& seq, uint32_t groupHash, uint32_t animeHash) override;
  bool hasTrack(QelObjSeq& seq, uint32_t trackHash) override;
  float getTrackLength(QelObjSeq& seq, uint32_t trackHash) override;
  QelHitRect* getRectList1(QelObjSeq& seq, uint32_t cellIndex, uint32_t& count) override;
  QelHitRect* getRectList2(QelObjSeq& seq, uint32_t cellIndex, uint32_t& count) override;
};

// The node sprite's ribbon through the trail points: one kind-0 cell of a
// quad per segment; fewer than two points draw nothing.
void qelBuildRibbon(QelSOSprite& sprite, float width, const std::vector<QelObjSeq::TrailPoint>& points);
// The process-wide random source of emitters, a float in [0, 1].
float qelEmitterRandom();
void qelResetEmitterRandom();
