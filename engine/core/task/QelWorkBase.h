#pragma once
// The base of everything that lives in a scene: a task script with its own
// transform-and-colour node, the four creation settings it was made with, a
// flag word, the scene-context layer it sits on and a list of handlers that
// are told when it leaves its tree or is taken away by its set layer.
#include <cstdint>
#include <list>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTaskScript.h"

struct QelSetPlacement;

class QelWorkBase : public QelResTaskScript::QelTaskScript, public QelObjParams {
 public:
  using SPtr = QelTSharedPointer<QelWorkBase>;

  enum WorkFlags : uint32_t {
    // Set by the death coroutines; set layers apply the respawn rule on it.
    kWorkFlagDead = 0x1,
  };

  // An observer of one work. Handlers are released with the work.
  class QelHandler : public QelTSharedInstance<QelHandler> {
   public:
    using SPtr = QelTSharedPointer<QelHandler>;
    virtual ~QelHandler() = default;
    // The set layer is about to take the work away (its kill flag follows).
    virtual void onWorkRemove(QelWorkBase* work) { (void)work; }
    // The work is leaving its tree.
    virtual void onWorkDetach(QelWorkBase* work) { (void)work; }
  };

  struct QelCoArgswaitProc : QelTask::QelCoArgs {
    explicit QelCoArgswaitProc(float frames = 0.0f) : frames(frames) {}
    float frames;
  };

  QelWorkBase() : QelWorkBase(0, 0, 0, 0) {}
  QelWorkBase(int32_t a, int32_t b, int32_t c, int32_t d);

  const QelKVRTypeInfo* getKVRTypeInfo() const override;
  // Tells every handler, in registration order, when the work has a parent.
  void onDetach() override;
  // Asked by the set layer when the work and its set position are both out
  // of range; true lets the layer end the work.
  virtual bool canDespawn() { return true; }
  // The placement of the set entry that made the work, right after creation.
  virtual void applySetParams(const QelSetPlacement& placement) { (void)placement; }

  // Puts the work last on a layer task (0-31) of the current scene context
  // and hangs its transform from `parent`, or from that layer's transform
  // when null. Defined by the scene library, which owns the scene context.
  void attachToLayer(int32_t layer, QelObjParams* parent);
  void addHandler(QelHandler* handler);
  const std::list<QelHandler::SPtr>& handlers() const { return mHandlers; }

  // This frame's time step: the world time scale times the frame step.
  float getDeltaTime();
  // Coroutine: waits `frames` (QelCoArgswaitProc) frames of scaled time.
  bool waitProc(QEL_CO_PARAMS);

  int32_t mCreateArgs[4];
  uint32_t mWorkFlags = 0;
  int32_t mLayerIndex = 0;

 private:
  std::list<QelHandler::SPtr> mHandlers;
};
