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

class QelScroll;
class QelObjAdjust;
class QelObjAdjustRoot;

// The resources map loading names for the current area; the layers draw with
// the scroll resource's own textures.
class QelScrollArea : public QelObject {
 public:
  using SPtr = QelTSharedPointer<QelScrollArea>;
  QelTSharedPointer<QelRes> mScroll;  // a QelResScroll, or none
};

// What the scroll engine keeps per scene: the stage scroll task, the area
// record it was built from and the ring of solid bodies. The operations are
// the stage-map library's (engine/maps/scroll); the scene only holds the data.
struct QelScrollContext {
  QelTaskNode::SPtr mStageScroll;  // a QelScroll
  QelScrollArea::SPtr mArea;
  QelObject::SPtr mSolidRing;      // a QelObjAdjustRoot, made on first use

  QelScroll* stageScroll() const;
  // Ends the current stage scroll and builds one from the area's scroll
  // resource (window 896). Null, with the old scroll still held, when there
  // is no area record; null with the scroll cleared when the area has no
  // scroll resource or its file fails the scroll's checks (logged).
  QelScroll* createScroll(float depthStep, float depthBase);

  // Solid bodies: the ring queries. Bodies owned by `asker` and bodies whose
  // attribute bits share a bit with `mask` are skipped.
  QelObjAdjustRoot* solidRing();
  QelObjAdjust* findObjAdjust(const void* asker, const QelVec3& centre, const QelVec3& size, uint32_t mask);
  QelObjAdjust* getObjAdjustPushOut(const void* asker, QelObjAdjust* start, const QelVec3& centre,
                                    const QelVec3& size, const QelVec3& move, uint32_t mask, QelVec3& push);
  QelObjAdjust* getObjAdjustDistX(const void* asker, const QelVec3& centre, const QelVec3& size, float move,
                                  uint32_t mask, float& distance, float& relative, QelObjAdjust* start);
  QelObjAdjust* getObjAdjustDistY(const void* asker, const QelVec3& centre, const QelVec3& size, float move,
                                  uint32_t mask, float& distance, float& relative, QelObjAdjust* start);
  // The attribute bits of the first body not the asker's that contains the
  // point (no mask); 0 when there is none. The works' body query.
  uint32_t getObjAdjustAttr(const void* asker, const QelVec3& point);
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
