/*
 * Assembles small shader programs as raw token words and drives a software or OpenGL-backed device
 * with them, so tests can draw quads and read the pixels back. Device creation builds the shared
 * vertex layout and three shaders and opens a scene; binding then selects them and loads the
 * projection the vertex shader reads, and only after that can a draw work. Most helpers stop at a
 * failed assertion, which leaves the helper but not the calling test. Register numbers, vertex
 * offsets and constant slots are agreed between the functions here, so a change to one needs the
 * matching change in the others.
 */
#include "tests/port/gpu/QelGpuTestKit.h"

#include <cstring>

#include "port/gpu/testing/QelGpuTestDevice.h"

namespace gpu_test {

// The token stream carries floats as their raw 32-bit patterns, so the values are copied bit for
// bit, not converted: 1.0f goes in as 0x3F800000. The instruction has five parameters, the
// destination and four words.
Asm& Asm::def(std::uint32_t reg, float x, float y, float z, float w) {
  std::uint32_t bits[4];
  const float v[4] = {x, y, z, w};
  std::memcpy(bits, v, sizeof bits);
  return op(T::kOpDef, {T::destToken(T::kRegConst, reg), bits[0], bits[1], bits[2], bits[3]});
}

// Inputs v0 to v3 follow the order of the vertex elements in makeDeviceWith. The m4x4 reads four
// registers from c0 on, the ones setPixelProjection fills. The uv output is masked to its two used
// components.
std::vector<std::uint32_t> vertexShaderTokens() {
  return Asm(false)
      .dclInput(T::kUsagePosition, 0, 0)
      .dclInput(T::kUsageTexCoord, 0, 1)
      .dclInput(T::kUsageColor, 0, 2)
      .dclInput(T::kUsageColor, 1, 3)
      .op(T::kOpM4x4, {dst(T::kRegRastOut, 0), src(T::kRegInput, 0), src(T::kRegConst, 0)})
      .op(T::kOpMov, {dst(T::kRegTexCrdOut, 0, 0x3), src(T::kRegInput, 1)})
      .op(T::kOpMov, {dst(T::kRegAttrOut, 0), src(T::kRegInput, 2)})
      .op(T::kOpMov, {dst(T::kRegAttrOut, 1), src(T::kRegInput, 3)})
      .finish();
}

// The kill test adds c0.x, which holds -killBelow, to the alpha copied into every component, so
// texkill sees one value wherever it looks. With 1/256, alpha 0 gives about -0.0039 and the pixel
// goes, while alpha 1/255 stays just above zero and is kept.
std::vector<std::uint32_t> spritePixelShaderTokens(float killBelow, bool declareAddend) {
  Asm a(true);
  a.def(0, -killBelow, 0, 0, 0).dclPs(T::kRegTexture, 0, 0x3).dclPs(T::kRegInput, 0);
  // Without this declaration the mad below still names v1, which lets a test cover a shader that
  // reads an undeclared input.
  if (declareAddend) a.dclPs(T::kRegInput, 1);
  return a.dclSampler(0)
      .op(T::kOpTex, {dst(T::kRegTemp, 0), src(T::kRegTexture, 0), src(T::kRegSampler, 0)})
      .op(T::kOpMad, {dst(T::kRegTemp, 0), src(T::kRegTemp, 0), src(T::kRegInput, 0), src(T::kRegInput, 1)})
      .op(T::kOpAdd, {dst(T::kRegTemp, 1), src(T::kRegTemp, 0, T::swizzleReplicate(3)),
                      src(T::kRegConst, 0, T::swizzleReplicate(0))})
      .op(T::kOpTexKill, {dst(T::kRegTemp, 1)})
      .op(T::kOpMov, {dst(T::kRegColorOut, 0), src(T::kRegTemp, 0)})
      .finish();
}

std::vector<std::uint32_t> colorPixelShaderTokens() {
  return Asm(true)
      .dclPs(T::kRegInput, 0)
      .dclPs(T::kRegInput, 1)
      .op(T::kOpAdd, {dst(T::kRegColorOut, 0), src(T::kRegInput, 0), src(T::kRegInput, 1)})
      .finish();
}

// A skip returns from this function alone and leaves mDevice null. Reached through SetUp, it also
// keeps gtest from running the test body.
void Fixture::makeDevice(std::uint32_t width, std::uint32_t height, bool depth) {
  mDevice.reset();
  if (!qelTestOpenGlMissing().empty()) GTEST_SKIP() << qelTestOpenGlMissing();
  qelTestSetUpAdapter(mAdapter);
  QelGpuPresentParams params;
  params.backBufferWidth = width;
  params.backBufferHeight = height;
  params.enableAutoDepthStencil = depth;
  params.autoDepthStencilFormat = QelGpuFormat::D24S8;
  makeDeviceWith(params);
}

// Leaves the device inside an open scene, so a test can draw without calling beginScene itself.
// The old device is dropped first, here too, since tests may call this directly.
void Fixture::makeDeviceWith(QelGpuPresentParams params) {
  mDevice.reset();
  ASSERT_EQ(mAdapter.createDevice(QelGpuVertexProcessing::Hardware, params, mDevice), QelGpuResult::Ok);
  // Offsets follow Vertex: 3 floats put uv at 12, 2 more put the first colour at 20, and 4 more
  // put the second at 36; the last ends at 52, the stride draw passes.
  const QelGpuVertexElement elements[] = {
      {0, 0, QelGpuDeclType::Float3, QelGpuDeclUsage::Position, 0},
      {0, 12, QelGpuDeclType::Float2, QelGpuDeclUsage::TexCoord, 0},
      {0, 20, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 0},
      {0, 36, QelGpuDeclType::Float4, QelGpuDeclUsage::Color, 1},
  };
  ASSERT_EQ(mDevice->createVertexDeclaration(elements, 4, mDecl), QelGpuResult::Ok);
  mVs = makeVs(vertexShaderTokens());
  mSpritePs = makePs(spritePixelShaderTokens());
  mColorPs = makePs(colorPixelShaderTokens());
  ASSERT_TRUE(mVs && mSpritePs && mColorPs);
  ASSERT_EQ(mDevice->beginScene(), QelGpuResult::Ok);
}

// The size goes in as bytes, four to a token. The result code is not looked at, so a caller judges
// success by the pointer, as makeDeviceWith does.
std::shared_ptr<QelGpuShader> Fixture::makeVs(const std::vector<std::uint32_t>& tokens) {
  std::shared_ptr<QelGpuShader> shader;
  mDevice->createVertexShader(tokens.data(), tokens.size() * 4, shader);
  return shader;
}

std::shared_ptr<QelGpuShader> Fixture::makePs(const std::vector<std::uint32_t>& tokens) {
  std::shared_ptr<QelGpuShader> shader;
  mDevice->createPixelShader(tokens.data(), tokens.size() * 4, shader);
  return shader;
}

// The back buffer keeps the size the device was made with; width, height and `target` matter only
// for the texture.
std::shared_ptr<QelGpuSurface> Fixture::bindTarget(std::uint32_t width, std::uint32_t height, bool opaque,
                                                   std::shared_ptr<QelGpuTexture>& target) {
  std::shared_ptr<QelGpuSurface> surface;
  if (opaque) {
    mDevice->getBackBuffer(0, surface);
  } else {
    mDevice->createTexture(width, height, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default,
                           target);
    if (target) target->getSurfaceLevel(0, surface);
  }
  // EXPECT, because the ASSERT macros return without a value and cannot be used in a function that
  // returns one.
  EXPECT_TRUE(surface);
  if (surface) mDevice->setRenderTarget(0, surface);
  return surface;
}

void Fixture::clampSampler(QelGpuFilter filter) {
  for (auto f : {QelGpuSamplerState::MinFilter, QelGpuSamplerState::MagFilter}) mDevice->setSamplerState(0, f, filter);
  mDevice->setSamplerState(0, QelGpuSamplerState::AddressU, QelGpuAddress::Clamp);
  mDevice->setSamplerState(0, QelGpuSamplerState::AddressV, QelGpuAddress::Clamp);
}

// The fast-path and thread settings stay on the device until set again, so one test can call this
// repeatedly and compare the results.
void Fixture::bindOnThreads(bool fast, unsigned threads, std::uint32_t width, std::uint32_t height,
                            const std::shared_ptr<QelGpuTexture>& texture, QelGpuFilter filter) {
  mDevice->setFastPathsEnabled(fast);
  mDevice->setRasterThreads(threads);
  bindStandard(width, height, true);
  mDevice->setTexture(0, texture);
  clampSampler(filter);
}

void Fixture::setPixelProjection(std::uint32_t width, std::uint32_t height) {
  // Screen pixel coordinates to clip space, rows of the m4x4.
  const float m[16] = {2.0f / static_cast<float>(width), 0, 0, -1, 0, -2.0f / static_cast<float>(height), 0, 1,
                       0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(mDevice->setVertexShaderConstantF(0, m, 4), QelGpuResult::Ok);
}

void Fixture::bindStandard(std::uint32_t targetWidth, std::uint32_t targetHeight, bool textured) {
  ASSERT_EQ(mDevice->setVertexDeclaration(mDecl), QelGpuResult::Ok);
  ASSERT_EQ(mDevice->setVertexShader(mVs), QelGpuResult::Ok);
  ASSERT_EQ(mDevice->setPixelShader(textured ? mSpritePs : mColorPs), QelGpuResult::Ok);
  // With culling and depth off, either winding is drawn and later draws cover earlier ones.
  mDevice->setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
  mDevice->setRenderState(QelGpuRenderState::ZEnable, 0u);
  setPixelProjection(targetWidth, targetHeight);
}

void Fixture::draw(const std::vector<Vertex>& vertices, QelGpuPrimitive type) {
  std::shared_ptr<QelGpuVertexBuffer> vb;
  const std::uint32_t bytes = static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex));
  ASSERT_EQ(mDevice->createVertexBuffer(bytes, 0, QelGpuPool::Managed, vb), QelGpuResult::Ok);
  void* data = nullptr;
  ASSERT_EQ(vb->lock(0, 0, data, 0), QelGpuResult::Ok);
  std::memcpy(data, vertices.data(), bytes);
  vb->unlock();
  ASSERT_EQ(mDevice->setStreamSource(0, vb, 0, sizeof(Vertex)), QelGpuResult::Ok);
  const std::uint32_t n = static_cast<std::uint32_t>(vertices.size());
  // Six vertices make 2 listed triangles, 6 points, 3 lines or 4 strip triangles. A strip needs at
  // least three vertices, because the subtraction is unsigned.
  std::uint32_t count = n / 3;
  if (type == QelGpuPrimitive::PointList) count = n;
  if (type == QelGpuPrimitive::LineList) count = n / 2;
  if (type == QelGpuPrimitive::TriangleStrip) count = n - 2;
  ASSERT_EQ(mDevice->drawPrimitive(type, 0, count), QelGpuResult::Ok);
}

// Appends triangles a-b-c and a-c-d, which share a diagonal and a winding, with uv running 0 to 1
// across the quad. Each colour list may hold at most four values; a shorter one leaves the rest at
// zero, so three values mean alpha 0.
void Fixture::quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, std::initializer_list<float> mod,
                   std::initializer_list<float> add) {
  Vertex v{};
  std::copy(mod.begin(), mod.end(), v.mod);
  std::copy(add.begin(), add.end(), v.add);
  auto at = [&](float x, float y, float u, float t) {
    Vertex c = v;
    c.x = x;
    c.y = y;
    c.u = u;
    c.v = t;
    return c;
  };
  const Vertex a = at(x0, y0, 0, 0), b = at(x1, y0, 1, 0), c = at(x1, y1, 1, 1), d = at(x0, y1, 0, 1);
  out.insert(out.end(), {a, b, c, a, c, d});
}

// `argb` holds w * h pixels, row by row from the top. Narrower formats drop low bits without
// rounding: 0xFF8040C0 as R5G6B5 gives 16, 16 and 24, packed as 0x8218.
std::shared_ptr<QelGpuTexture> Fixture::makeTexture(std::uint32_t w, std::uint32_t h, QelGpuFormat format,
                                                    const std::vector<std::uint32_t>& argb) {
  std::shared_ptr<QelGpuTexture> texture;
  EXPECT_EQ(mDevice->createTexture(w, h, 1, 0, format, QelGpuPool::Managed, texture), QelGpuResult::Ok);
  if (!texture) return nullptr;
  QelGpuLockedRect locked;
  EXPECT_EQ(texture->lockRect(0, locked, nullptr, 0), QelGpuResult::Ok);
  const std::uint32_t bytes = qelGpuFormatBytes(format);
  for (std::uint32_t y = 0; y < h; ++y) {
    // Rows are stepped by the locked pitch, which may be more than w * bytes.
    auto* row = static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch;
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t p = argb[y * w + x];
      const std::uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      std::uint32_t t = p;
      switch (format) {
        case QelGpuFormat::A1R5G5B5: t = ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); break;
        case QelGpuFormat::R5G6B5: t = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); break;
        case QelGpuFormat::A4R4G4B4: t = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4); break;
        case QelGpuFormat::A8: t = a; break;
        default: break;
      }
      // Copies the low bytes of t, which relies on a little-endian host.
      std::memcpy(row + x * bytes, &t, bytes);
    }
  }
  texture->unlockRect(0);
  return texture;
}

QelGpuImage Fixture::backBuffer() {
  QelGpuImage image;
  // The cast gives the null a type, so the overload taking a surface is chosen.
  EXPECT_EQ(mDevice->capture(static_cast<const QelGpuSurface*>(nullptr), image), QelGpuResult::Ok);
  return image;
}

// An empty string from the matcher means a match; otherwise its text becomes the failure message.
// Both directory macros must be string literals, since the paths are joined at compile time.
void Fixture::expectGolden(const std::string& name, const QelGpuImage& image) {
  const std::string problem = qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/port/gpu", QEL_BINARY_DIR "/golden-actual/port/gpu",
                                             name, image.width, image.height, image.pixels);
  EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace gpu_test
