#pragma once
// The debug-print part of works, scenes and event tasks: it remembers the
// scene that was current when its owner was built. Nothing is printed in
// this build; the link is what owners and scripts read.
class QelKVRTypeInfo;
class cScene;

class cDebugPrint {
 public:
  explicit cDebugPrint(cScene* scene = nullptr) : mScene(scene) {}
  virtual const QelKVRTypeInfo* getKVRTypeInfo() const;
  virtual ~cDebugPrint() = default;

  // Not owned: the scene outlives everything built under it.
  cScene* mScene;
};
