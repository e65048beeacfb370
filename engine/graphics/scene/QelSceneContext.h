#pragma once
// The scene context gives a game scene its 32 layer tasks, its camera and the
// size of its view; the singleton points at the current one and answers the
// screen tests the game asks every frame.
#include <cstdint>
#include <map>

#include "engine/core/data/QelJSONValue.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/core/object/QelSingleton.h"
#include "engine/core/task/QelTask.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/maps/hit/QelHitContext.h"
#include "engine/platform/resource/QelResSetData.h"

class QelSetLayer;

// A layer root of a scene: a task that never ends, with a transform the
// layer's works hang from.
class QelSceneTaskRoot : public QelTask {
 public:
  using SPtr = QelTSharedPointer<QelSceneTaskRoot>;
  QelObjParams mParams;
};

// What the scroll engine keeps per scene: the stage scroll task, the area
// data and the ring of solid bodies (the scroll engine owns their meaning).
struct QelScrollContext {
  QelTaskNode::SPtr mStageScroll;
  void* mAreaData = nullptr;
  void* mSolidRing = nullptr;
};

class QelSceneContext {
 public:
  static constexpr int kLayerCount = 32;

  QelSceneContext();
  virtual ~QelSceneContext();
  QelSceneContext(const QelSceneContext&) = delete;
  QelSceneContext& operator=(const QelSceneContext&) = delete;

  // Stores the graph, camera and view size and makes 32 fresh layer tasks
  // under `parent`, layer 0 first, each hanging from the camera's transform.
  void initialize(float viewWidth, float viewHeight, QelTaskNode* parent, QelSceneGraph* graph,
                  QelObjParams* viewParams);

  QelSceneTaskRoot* layerTask(int layer) const;

  // The hit engine's registrations and masks for this scene.
  QelHitContext mHit;
  // The camera: its local matrix is the world-to-view matrix.
  QelObjParams* mViewParams = nullptr;
  QelScrollContext mScroll;
  QelTSharedPointer<QelResSetData> mAreaHolder;
  uint32_t mWord = 0;
  QelSceneGraph* mSceneGraph = nullptr;
  // Receives object-sequence point lights; none after initialize.
  QelSceneGraph* mLightGraph = nullptr;
  QelObjParams* mViewParams2 = nullptr;
  float mViewWidth = 0;
  float mViewHeight = 0;
  QelSceneTaskRoot::SPtr mLayers[kLayerCount];
  // Set layers by name hash.
  std::map<uint32_t, QelTaskNode::SPtr> mNamedSets;
  QelJSONValue::SPtr mJsonWorking;
  QelJSONValue::SPtr mJsonSource;
  uint32_t mTaskRingCount = 0;
};

class QelSSceneContext : public QelTSingleton<QelSSceneContext> {
 public:
  QelSSceneContext() = default;

  QelSceneContext* current() const { return mCurrent; }
  void setCurrent(QelSceneContext* context) { mCurrent = context; }

  // Null without a current context or for a layer outside 0-31.
  QelObjParams* getLayerParams(int layer) const;
  void addToLayer(QelTaskNode* task, int layer) const;
  // How far a world point lies outside the view (the larger of the two
  // axes), 0 on screen or without a current context.
  float getOffScreenDistance(const QelVec3& point) const;
  // The vertical part alone.
  float getOffScreenY(const QelVec3& point) const;
  // Makes a set layer of the named set from the current area's set data and
  // puts it last under layer task 31, replacing an earlier one of that name.
  // Null without a current context, area data or such a set.
  QelSetLayer* addSetLayer(float spawnMargin, float despawnMargin, const char* name);
  // Detaches every layer's works and the stage scroll task; forgets the sets.
  void resetScene();

 private:
  bool viewPoint(const QelVec3& point, float& x, float& y) const;
  QelSceneContext* mCurrent = nullptr;
};
