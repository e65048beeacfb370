#pragma once
// Script-side builders of pass descriptions and shader-set entries. Scripts
// describe a pass or a shader set through these types and take the generated
// record; the engine itself reads none of it.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "engine/graphics/scene/QelRenderPass.h"

struct QelSceneGraph::GeneratedPassInfo {
  QelString mRenderTargetName;
  QelPassParams mParams;
};

class QelSceneGraph::QelPassGenerator : public QelSceneGraph::GeneratedPassInfo {
 public:
  // The target is found by the hash of "RTarget" followed by the name.
  void setRenderTarget(const char* name);
  void clearColor(float r, float g, float b, float a);
  void clearDepth(float depth);
  // Keeps the low byte.
  void clearStencil(int32_t stencil);
  void setScissorRect(float x, float y, float w, float h);
  void setForceColorBlendMode(const char* mode);
  void setForceAlphaBlendMode(const char* mode);
  // Shows the pass's target in the parent graph with the given blend mode.
  void createSprite(const char* blendMode);
  void setSpriteScale(float sx, float sy, float sz);
  void setSpriteRotate(float rx, float ry, float rz);
  void setSpriteTranslate(float tx, float ty, float tz);
  GeneratedPassInfo getPassInfo() const { return *this; }
};

struct QelSceneGraph::GeneratedShaderSetInfo {
  QelString mVertexShaderName;
  QelString mPixelShaderName;
  uint32_t mWords[3] = {0, 0, 0};
  // Bit 0: full screen.
  uint32_t mFlags = 0;
};

class QelSceneGraph::QelShaderSetGenerator : public QelSceneGraph::GeneratedShaderSetInfo {
 public:
  void setVertexShader(const char* name) { mVertexShaderName = QelString(name != nullptr ? name : ""); }
  void setPixelShader(const char* name) { mPixelShaderName = QelString(name != nullptr ? name : ""); }
  void setFullScreen() { mFlags |= QelShaderSet::kFullScreen; }
  GeneratedShaderSetInfo getShaderSetInfo() const { return *this; }
};
