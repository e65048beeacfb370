#pragma once
// The transform-and-colour node every placed thing carries. World values are
// derived on demand from the local values and the parent's world values by
// the inherit bits, and cached for one value of the frame counter.
#include <cstdint>

#include "engine/core/math/QelMatrix.h"

class QelKVRTypeInfo;

class QelObjParams {
 public:
  enum InheritBits : uint16_t {
    kInheritScale = 0x01,
    kInheritRotation = 0x02,
    kInheritTranslation = 0x04,
    kInheritColor = 0x08,
    kInheritAddColor = 0x10,
    kInheritVisible = 0x20,
    kInheritTimeScale = 0x40,
  };
  enum ValueMarks : uint16_t {
    kMarkWhite = 0x01,    // world colour is exactly (1,1,1,1)
    kMarkNoAdd = 0x02,    // world add colour is exactly (0,0,0,0)
  };

  QelObjParams();
  // Copies every field, parent link and stamps included; the matrices are
  // copied by value so the copies lose their identity mark.
  QelObjParams(const QelObjParams& other);
  QelObjParams& operator=(const QelObjParams& other);
  // The script type of the node's class; classes that are also task nodes
  // override it together with the task node's.
  virtual const QelKVRTypeInfo* getKVRTypeInfo() const;
  virtual ~QelObjParams() = default;

  const QelMatrix& getWorldMatrix();
  const float* getWorldColor();
  const float* getWorldAddColor();
  bool isWorldVisible();
  float getWorldTimeScale();

  // Multiplies into m the local matrices from this node up to, not including,
  // `stop` (or the top when stop is not an ancestor). m is not reset.
  void concatMatrixUpTo(const QelObjParams* stop, QelMatrix& m) const;

  // The parent is not owned: the owner of a node keeps its parent alive.
  QelObjParams* mParent = nullptr;
  QelMatrix mLocalMatrix;
  QelMatrix mWorldMatrix;
  float mLocalColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float mWorldColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float mLocalAddColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float mWorldAddColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t mVisible = 1;
  uint8_t mWorldVisible = 1;
  float mLocalTimeScale = 1.0f;
  float mWorldTimeScale = 1.0f;
  uint16_t mInheritBits = 0xffff;
  uint16_t mValueMarks = kMarkWhite | kMarkNoAdd;
  uint32_t mWorldMatrixStamp = 0;
  uint32_t mWorldColorStamp = 0;
  uint32_t mWorldAddColorStamp = 0;
  uint32_t mWorldVisibleStamp = 0;
  uint32_t mWorldTimeScaleStamp = 0;

 private:
  void copyFrom(const QelObjParams& other);
};
