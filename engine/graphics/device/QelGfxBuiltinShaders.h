#pragma once
// Shader texts of the built-in sprite shader pair. Every shader made by the
// create-shader command gets the pixel shader; the sprite renderer brings the
// vertex shader.
#include "engine/graphics/device/QelGfxHandles.h"

extern const char kQelSpriteVertexShaderSource[];
extern const char kQelSpritePixelShaderSource[];

// The sprite vertex shader's input: position, uv, modulate and add colours
// and two spare colours, 84 bytes.
struct QelSpriteVertex {
  float x, y, z, u, v;
  float mod[4], add[4], c2[4], c3[4];
};
static_assert(sizeof(QelSpriteVertex) == 84, "sprite vertex layout");

// The matching vertex declaration.
QelVertexAttrList qelSpriteVertexLayout();
