#pragma once
// Shared pieces of the device tests: a device on a small back buffer, a
// tiny shader assembler over the token layout, the standard test shaders
// and quad helpers, and the golden-image check.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/testing/QelPng.h"
#include "port/gpu/QelShaderTokens.h"

namespace gpu_test {

namespace T = QelShaderTokens;

// Builds a token stream one instruction at a time.
class Asm {
 public:
  explicit Asm(bool pixel) { mTokens.push_back(pixel ? T::kPs20 : T::kVs20); }
  Asm& op(std::uint32_t opcode, std::initializer_list<std::uint32_t> params, std::uint32_t controls = 0) {
    mTokens.push_back(T::instructionToken(opcode, static_cast<std::uint32_t>(params.size()), controls));
    mTokens.insert(mTokens.end(), params);
    return *this;
  }
  Asm& dclInput(std::uint32_t usage, std::uint32_t index, std::uint32_t reg) {
    return op(T::kOpDcl, {T::dclUsageToken(usage, index), T::destToken(T::kRegInput, reg)});
  }
  Asm& dclPs(std::uint32_t type, std::uint32_t reg, std::uint32_t mask = 0xF) {
    return op(T::kOpDcl, {T::kParamBit, T::destToken(type, reg, mask)});
  }
  Asm& dclSampler(std::uint32_t reg) {
    return op(T::kOpDcl, {T::dclSamplerToken(T::kSampler2D), T::destToken(T::kRegSampler, reg)});
  }
  Asm& def(std::uint32_t reg, float x, float y, float z, float w);
  std::vector<std::uint32_t> finish() {
    std::vector<std::uint32_t> out = mTokens;
    out.push_back(T::kEndToken);
    return out;
  }

 private:
  std::vector<std::uint32_t> mTokens;
};

inline std::uint32_t dst(std::uint32_t type, std::uint32_t reg, std::uint32_t mask = 0xF, bool sat = false) {
  return T::destToken(type, reg, mask, sat ? T::kResultSaturate : 0);
}
inline std::uint32_t src(std::uint32_t type, std::uint32_t reg, std::uint32_t swz = T::kSwizzleIdentity,
                         std::uint32_t mod = T::kSrcModNone) {
  return T::sourceToken(type, reg, swz, mod);
}

// Test vertex: position, uv, modulate colour, add colour (52 bytes).
struct Vertex {
  float x, y, z;
  float u, v;
  float mod[4];
  float add[4];
};

std::vector<std::uint32_t> vertexShaderTokens();       // m4x4 oPos, v0, c0; passes uv and both colours
// tex * v0 + v1, texkill below `killBelow` alpha; v1 is read whether or not
// it is declared.
std::vector<std::uint32_t> spritePixelShaderTokens(float killBelow = 1.0f / 256.0f, bool declareAddend = true);
std::vector<std::uint32_t> colorPixelShaderTokens();   // v0 + v1

class Fixture : public ::testing::Test {
 public:
  void SetUp() override { makeDevice(64, 64); }
  void makeDevice(std::uint32_t width, std::uint32_t height, bool depth = true);
  // A device on the adapter as it is set up, with these parameters.
  void makeDeviceWith(QelGpuPresentParams params);

  std::shared_ptr<QelGpuShader> makeVs(const std::vector<std::uint32_t>& tokens);
  std::shared_ptr<QelGpuShader> makePs(const std::vector<std::uint32_t>& tokens);
  // Binds the standard shaders, vertex layout and a screen-pixel projection
  // for a target of the given size.
  void bindStandard(std::uint32_t targetWidth, std::uint32_t targetHeight, bool textured = true);
  void setPixelProjection(std::uint32_t width, std::uint32_t height);
  // Draws to the back buffer (`opaque`) or to a new A8R8G8B8 texture kept in
  // `target`; null, with a failure, where it cannot be made.
  std::shared_ptr<QelGpuSurface> bindTarget(std::uint32_t width, std::uint32_t height, bool opaque,
                                            std::shared_ptr<QelGpuTexture>& target);
  // The first sampler reads with `filter` both ways and clamps.
  void clampSampler(QelGpuFilter filter);
  // bindStandard for a whole target of this size, `texture` read through
  // clampSampler, on the fast paths or the float stages only, on `threads`
  // threads.
  void bindOnThreads(bool fast, unsigned threads, std::uint32_t width, std::uint32_t height,
                     const std::shared_ptr<QelGpuTexture>& texture, QelGpuFilter filter);
  // Draws vertices as a triangle list (or another type) from a managed buffer.
  void draw(const std::vector<Vertex>& vertices, QelGpuPrimitive type = QelGpuPrimitive::TriangleList);
  static void quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, std::initializer_list<float> mod,
                   std::initializer_list<float> add = {0, 0, 0, 0});
  std::shared_ptr<QelGpuTexture> makeTexture(std::uint32_t w, std::uint32_t h, QelGpuFormat format,
                                             const std::vector<std::uint32_t>& argb);
  QelGpuImage backBuffer();
  void expectGolden(const std::string& name, const QelGpuImage& image);

  QelGpuAdapter mAdapter;
  std::unique_ptr<QelGpuDevice> mDevice;
  std::shared_ptr<QelGpuVertexDecl> mDecl;
  std::shared_ptr<QelGpuShader> mVs, mSpritePs, mColorPs;
};

}  // namespace gpu_test
