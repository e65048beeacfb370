/*
 * Lets scripts fill in pass and shader-set records through setter calls and then take a copy of
 * the result. Each generator inherits the record it builds, so the setters write straight into it,
 * and those for optional features also raise a flag bit that tells the reader of the record to use
 * the value. Bits are only ever added, so a generator used again keeps what earlier calls asked
 * for. The second half of the file binds these methods to the script type system: a textual
 * signature is paired with a small function that unpacks the arguments.
 */
#include "engine/graphics/scene/QelPassGenerator.h"

#include <string>

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/text/QelHashName.h"

using SG = QelSceneGraph;
using Flags = SG::QelPassParams::Flags;

void SG::QelPassGenerator::setRenderTarget(const char* name) {
  // A null name counts as empty and hashes "RTarget" alone. That differs from never calling this
  // method, which leaves the hash at 0, the value for the back buffer. "Blur" is kept as "Blur"
  // but hashed as "RTargetBlur".
  const std::string text = name != nullptr ? name : "";
  mRenderTargetName = QelString(text.c_str());
  mParams.renderTargetHash = hashName(("RTarget" + text).c_str());
}

void SG::QelPassGenerator::clearColor(float r, float g, float b, float a) {
  const float c[4] = {r, g, b, a};
  for (int i = 0; i < 4; ++i) mParams.clearColor[i] = c[i];
  // Without the bit the colour is stored but QelPassContext::clear does not clear with it; a fresh
  // record has no clear bits set.
  mParams.flags |= Flags::kClearColor;
}

void SG::QelPassGenerator::clearDepth(float depth) {
  mParams.clearDepth = depth;
  mParams.flags |= Flags::kClearDepth;
}

void SG::QelPassGenerator::clearStencil(int32_t stencil) {
  // 256 becomes 0 and -1 becomes 255.
  mParams.clearStencil = static_cast<uint8_t>(stencil & 0xff);
  mParams.flags |= Flags::kClearStencil;
}

void SG::QelPassGenerator::setScissorRect(float x, float y, float w, float h) {
  const float s[4] = {x, y, w, h};
  for (int i = 0; i < 4; ++i) mParams.scissor[i] = s[i];
  // Without this bit createPassList ignores the rectangle and covers the whole render target. For
  // a 256 x 256 target the full area is -128, -128, 256, 256.
  mParams.flags |= Flags::kExplicitScissor;
}

void SG::QelPassGenerator::setForceColorBlendMode(const char* mode) {
  mParams.forcedColorBlend = parseBlendMode(mode);
  // The flag, not the value, turns forcing on, since 0 is also the field's default. Colour and
  // alpha are forced independently of each other.
  mParams.flags |= Flags::kForceColorBlend;
}

void SG::QelPassGenerator::setForceAlphaBlendMode(const char* mode) {
  mParams.forcedAlphaBlend = parseBlendMode(mode);
  mParams.flags |= Flags::kForceAlphaBlend;
}

void SG::QelPassGenerator::createSprite(const char* blendMode) {
  // Only records the wish. createPassList makes the sprite later, and only for a pass whose render
  // target was found and when there is a parent graph.
  mParams.targetSpriteBlend = parseBlendMode(blendMode);
  mParams.flags |= Flags::kTargetSprite;
}

void SG::QelPassGenerator::setSpriteScale(float sx, float sy, float sz) {
  // The scale, rotation and translation setters raise no flag, so their values matter only
  // together with createSprite, in any order of calls. The sprite is scaled, rotated about x, y
  // and z, then translated.
  mParams.spriteScale[0] = sx;
  mParams.spriteScale[1] = sy;
  mParams.spriteScale[2] = sz;
}

void SG::QelPassGenerator::setSpriteRotate(float rx, float ry, float rz) {
  mParams.spriteRotation[0] = rx;
  mParams.spriteRotation[1] = ry;
  mParams.spriteRotation[2] = rz;
}

void SG::QelPassGenerator::setSpriteTranslate(float tx, float ty, float tz) {
  mParams.spriteTranslation[0] = tx;
  mParams.spriteTranslation[1] = ty;
  mParams.spriteTranslation[2] = tz;
}

// --- Script types ------------------------------------------------------------------

namespace {

// The casts are unchecked: the index and type must agree with the signature declared for the
// method. A "sint8&" argument is used as the address of its text, a float is read through its
// address.
const char* text(QelKVRValue* args, int i) { return static_cast<const char*>(kvrValueAddress(args[i])); }
float f32(QelKVRValue* args, int i) { return *static_cast<const float*>(kvrValueAddress(args[i])); }
SG::QelPassGenerator& pass(void* o) { return *static_cast<SG::QelPassGenerator*>(o); }
SG::QelShaderSetGenerator& shaderSet(void* o) { return *static_cast<SG::QelShaderSetGenerator*>(o); }

// Each method is called with a live object and the declared arguments.
void passMembers(QelKVRTypeInfo& t) {
  // The signature string and the function beside it must change together, as the compiler cannot
  // compare them. The void methods ignore the result slot.
  t.declareMethod("void", "setRenderTarget", "sint8& rTargetName", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).setRenderTarget(text(a, 0)); });
  t.declareMethod("void", "clearColor", "float32 r, float32 g, float32 b, float32 a", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).clearColor(f32(a, 0), f32(a, 1), f32(a, 2), f32(a, 3)); });
  t.declareMethod("void", "clearDepth", "float32 depth", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).clearDepth(f32(a, 0)); });
  t.declareMethod("void", "clearStencil", "sint32 stencil", false, [](void* o, void*, QelKVRValue* a) {
    pass(o).clearStencil(*static_cast<const int32_t*>(kvrValueAddress(a[0])));
  });
  t.declareMethod("void", "setScissorRect", "float32 x, float32 y, float32 w, float32 h", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).setScissorRect(f32(a, 0), f32(a, 1), f32(a, 2), f32(a, 3)); });
  t.declareMethod("void", "setForceColorBlendMode", "sint8& rBlendMode", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).setForceColorBlendMode(text(a, 0)); });
  t.declareMethod("void", "setForceAlphaBlendMode", "sint8& rBlendMode", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).setForceAlphaBlendMode(text(a, 0)); });
  t.declareMethod("void", "createSprite", "sint8& rBlendMode", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).createSprite(text(a, 0)); });
  t.declareMethod("void", "setSpriteScale", "float32 sx, float32 sy, float32 sz", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).setSpriteScale(f32(a, 0), f32(a, 1), f32(a, 2)); });
  t.declareMethod("void", "setSpriteRotate", "float32 rx, float32 ry, float32 rz", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).setSpriteRotate(f32(a, 0), f32(a, 1), f32(a, 2)); });
  t.declareMethod("void", "setSpriteTranslate", "float32 tx, float32 ty, float32 tz", false,
                  [](void* o, void*, QelKVRValue* a) { pass(o).setSpriteTranslate(f32(a, 0), f32(a, 1), f32(a, 2)); });
  t.declareMethod("GeneratedPassInfo", "getPassInfo", "", false, [](void* o, void* r, QelKVRValue*) {
    // This assigns rather than constructs, so the slot must already hold a live record. With no
    // slot the call does nothing. Setters called afterwards do not alter the parameters already
    // copied out.
    if (r != nullptr) *static_cast<SG::GeneratedPassInfo*>(r) = pass(o).getPassInfo();
  });
}

void shaderSetMembers(QelKVRTypeInfo& t) {
  t.declareMethod("void", "setVertexShader", "sint8& rShaderName", false,
                  [](void* o, void*, QelKVRValue* a) { shaderSet(o).setVertexShader(text(a, 0)); });
  t.declareMethod("void", "setPixelShader", "sint8& rShaderName", false,
                  [](void* o, void*, QelKVRValue* a) { shaderSet(o).setPixelShader(text(a, 0)); });
  t.declareMethod("void", "setFullScreen", "", false, [](void* o, void*, QelKVRValue*) { shaderSet(o).setFullScreen(); });
  t.declareMethod("GeneratedShaderSetInfo", "getShaderSetInfo", "", false, [](void* o, void* r, QelKVRValue*) {
    if (r != nullptr) *static_cast<SG::GeneratedShaderSetInfo*>(r) = shaderSet(o).getShaderSetInfo();
  });
}

// These objects are built during static initialisation. The generators pass a function that
// declares their methods; the two plain records pass none.
QelTKVRTypeInfoImpl<QelKVRClassOps<SG::QelPassGenerator>> gPassGenerator(nullptr, "QelSceneGraph::QelPassGenerator",
                                                                         passMembers);
QelTKVRTypeInfoImpl<QelKVRClassOps<SG::GeneratedPassInfo>> gPassInfo(nullptr, "QelSceneGraph::GeneratedPassInfo");
QelTKVRTypeInfoImpl<QelKVRClassOps<SG::QelShaderSetGenerator>> gShaderSetGenerator(
    nullptr, "QelSceneGraph::QelShaderSetGenerator", shaderSetMembers);
QelTKVRTypeInfoImpl<QelKVRClassOps<SG::GeneratedShaderSetInfo>> gShaderSetInfo(nullptr,
                                                                               "QelSceneGraph::GeneratedShaderSetInfo");

}  // namespace
