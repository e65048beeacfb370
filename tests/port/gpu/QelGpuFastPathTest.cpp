// The device's specialised pixel loops must give exactly the pixels of the
// general pipeline. Each case draws the same sprite scene with the fast paths
// on and off and compares the targets byte for byte; several cases are
// states the fast loop must decline, so a wrong selection shows up too.
#include <cmath>
#include <string>
#include <tuple>

#include "port/gpu/QelGpuInternal.h"
#include "port/shader/QelShaderCompiler.h"
#include "tests/port/gpu/QelGpuTestKit.h"

namespace gpu_test {
namespace {

struct SceneCase {
  const char* name;
  QelGpuFormat target = QelGpuFormat::A8R8G8B8;
  bool alphaTest = true;
  QelGpuCmp alphaFunc = QelGpuCmp::Greater;
  std::uint32_t alphaRef = 0;
  QelGpuAddress address = QelGpuAddress::Clamp;
  QelGpuBlend srcBlend = QelGpuBlend::SrcAlpha;
  bool perspective = false;   // w varies over each primitive
  bool handShader = false;    // the hand-assembled shader instead of the compiled one
  bool oddTexture = false;    // 24 x 20 texels instead of 32 x 32
  QelGpuFilter filter = QelGpuFilter::Point;
  bool pointWhenMinified = false;  // the minification filter is Point whatever `filter` says
  bool blend = true;
  QelGpuBlend srcBlendAlpha = QelGpuBlend::SrcAlpha;
  QelGpuBlend destBlendAlpha = QelGpuBlend::InvSrcAlpha;
  std::uint32_t writeMask = 0xF;
  // Last, a scene target's copy: a quad over the whole target magnifying a
  // part of the texture about three times, then a faded-out overlay.
  bool copy = false;
  QelGpuBlend destBlend = QelGpuBlend::InvSrcAlpha;
  // Blocks of 4 x 4 texels of one word, whose alphas sit on both sides of
  // the discard's edge, so that a scaled copy's lanes read one texel word
  // in all four taps.
  bool blocky = false;
  // The same with blocks of 8 x 4 texels, so that whole lane groups of
  // several rows in turn read one texel word.
  bool wideBlocks = false;
  // A sprite drawn smaller than its texture, its texels past the right edge
  // clamped, so that sixteen columns reach over more than sixteen texels up
  // to the last one.
  bool minified = false;
  // The target's colour before the scene: 0 for a layer cleared to
  // transparent, over which the sprites then overlap one another.
  std::uint32_t clear = 0x80306090;
  // The value the shader's clip tests, of the shaded colour c, where it is
  // not the usual faint-alpha edge (c.a - 1 / 256).
  const char* clip = nullptr;
};

// Texels of varied colours, every seventh one fully clear.
std::vector<std::uint32_t> mixedTexels(std::uint32_t count) {
  std::vector<std::uint32_t> texels(count);
  for (std::uint32_t i = 0; i < count; ++i)
    texels[i] = (i % 7 == 0 ? 0x00u : 0xFFu) << 24 | ((i * 37u) & 0xFF) << 16 | ((i * 11u) & 0xFF) << 8 | (i & 0xFF);
  return texels;
}

class FastPathFixture : public Fixture {
 public:
  void SetUp() override {
    makeDevice(96, 64);
    const char* psText =
        "sampler2D texSampler : register(s0);\n"
        "float4 main(float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1) : COLOR0 {\n"
        "  float4 c = tex2D(texSampler, uv) * mod + add; clip(c.a - 1.0 / 256.0); return c; }\n";
    const QelShaderCompileResult psCode = qelCompileShader(psText, "ps_2_0");
    ASSERT_FALSE(psCode.failed) << psCode.message;
    mCompiledPs = makePs(psCode.tokens);
    ASSERT_TRUE(mCompiledPs);
    for (int odd = 0; odd < 2; ++odd) {
      const std::uint32_t w = odd ? 24 : 32, h = odd ? 20 : 32;
      std::vector<std::uint32_t> texels(w * h);
      for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
          // A soft round alpha with a few fully clear texels, so the discard,
          // the alpha test and the blend all take part.
          const int dx = static_cast<int>(2 * x) - static_cast<int>(w), dy = static_cast<int>(2 * y) - static_cast<int>(h);
          const int r2 = dx * dx + dy * dy;
          const std::uint32_t a = r2 >= static_cast<int>(w * w) ? 0u : 255u - static_cast<std::uint32_t>(r2 * 255 / static_cast<int>(w * w));
          texels[y * w + x] = a << 24 | ((x * 11u) & 0xFF) << 16 | ((y * 13u) & 0xFF) << 8 | ((x * y * 7u) & 0xFF);
        }
      }
      mTextures[odd] = makeTexture(w, h, QelGpuFormat::A8R8G8B8, texels);
      ASSERT_TRUE(mTextures[odd]);
    }
    for (std::uint32_t wide = 0; wide < 2; ++wide) {
      std::vector<std::uint32_t> blocks(32 * 32);
      const std::uint32_t alphas[] = {0, 1, 2, 128, 129, 255, 0, 64};
      for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) {
          const std::uint32_t b = (y / 4) * 8 + x / (wide ? 8 : 4);
          blocks[y * 32 + x] = alphas[(b * 5 + b / 8) % 8] << 24 | ((b * 37) & 0xFF) << 16 | ((b * 91) & 0xFF) << 8 | (b * 13 & 0xFF);
        }
      mTextures[2 + wide] = makeTexture(32, 32, QelGpuFormat::A8R8G8B8, blocks);
      ASSERT_TRUE(mTextures[2 + wide]);
    }
  }

  QelGpuImage render(const SceneCase& c, bool fast) {
    constexpr std::uint32_t kW = 96, kH = 64;
    mDevice->setFastPathsEnabled(fast);
    // The back buffer is the opaque format; other formats are texture targets.
    std::shared_ptr<QelGpuTexture> target;
    std::shared_ptr<QelGpuSurface> surface;
    if (c.target == QelGpuFormat::X8R8G8B8) {
      EXPECT_EQ(mDevice->getBackBuffer(0, surface), QelGpuResult::Ok);
    } else {
      EXPECT_EQ(mDevice->createTexture(kW, kH, 1, kQelGpuUsageRenderTarget, c.target, QelGpuPool::Default, target),
                QelGpuResult::Ok);
      if (target) target->getSurfaceLevel(0, surface);
    }
    if (!surface) return {};
    mDevice->setRenderTarget(0, surface);
    bindStandard(kW, kH, true);
    if (c.perspective) {
      const float wRow[4] = {0, 0, 0.5f, 1};
      mDevice->setVertexShaderConstantF(3, wRow, 1);
    }
    mDevice->setPixelShader(c.handShader ? mSpritePs : c.clip != nullptr ? clipShader(c.clip) : mCompiledPs);
    mDevice->setTexture(0, mTextures[c.wideBlocks ? 3 : c.blocky ? 2 : c.oddTexture ? 1 : 0]);
    mDevice->setSamplerState(0, QelGpuSamplerState::AddressU, c.address);
    mDevice->setSamplerState(0, QelGpuSamplerState::AddressV, c.address);
    mDevice->setSamplerState(0, QelGpuSamplerState::MinFilter, c.pointWhenMinified ? QelGpuFilter::Point : c.filter);
    mDevice->setSamplerState(0, QelGpuSamplerState::MagFilter, c.filter);
    mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, c.alphaTest ? 1u : 0u);
    mDevice->setRenderState(QelGpuRenderState::AlphaFunc, c.alphaFunc);
    mDevice->setRenderState(QelGpuRenderState::AlphaRef, c.alphaRef);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, c.blend ? 1u : 0u);
    mDevice->setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
    mDevice->setRenderState(QelGpuRenderState::SrcBlend, c.srcBlend);
    mDevice->setRenderState(QelGpuRenderState::DestBlend, c.destBlend);
    mDevice->setRenderState(QelGpuRenderState::SrcBlendAlpha, c.srcBlendAlpha);
    mDevice->setRenderState(QelGpuRenderState::DestBlendAlpha, c.destBlendAlpha);
    mDevice->setRenderState(QelGpuRenderState::ColorWriteEnable, c.writeMask);
    // A scissor that cuts some rows short, so runs start and end mid-group.
    mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
    mDevice->setScissorRect(QelGpuRect{3, 2, 90, 61});
    mDevice->clear(kQelGpuClearTarget, c.clear, 0, 0);

    std::vector<Vertex> v;
    auto at = [](float x, float y, float z, float u, float t, std::initializer_list<float> mod,
                 std::initializer_list<float> add) {
      Vertex p{};
      p.x = x;
      p.y = y;
      p.z = z;
      p.u = u;
      p.v = t;
      std::copy(mod.begin(), mod.end(), p.mod);
      std::copy(add.begin(), add.end(), p.add);
      return p;
    };
    // Axis-aligned sprites, one wider than a lane group and one over the
    // scissor edge, with uv running past [0, 1] so wrap and clamp differ.
    quad(v, 4.5f, 3.5f, 36.5f, 35.5f, {1.0f, 0.75f, 0.5f, 0.8f}, {0.05f, 0, 0, 0});
    quad(v, 10.25f, 20.75f, 85.5f, 50.0f, {0.9f, 1.0f, 1.0f, 1.0f}, {0, 0.1f, 0, -0.02f});
    quad(v, 70.5f, 40.5f, 102.5f, 72.5f, {1, 1, 1, 1});
    for (std::size_t i = v.size() - 12; i < v.size(); ++i) {
      v[i].u = v[i].u * 1.5f - 0.25f;
      v[i].v = v[i].v * 1.5f - 0.25f;
    }
    // A rotated quad with colours that change over it and depth that changes
    // w under the perspective row, drawn as two triangles.
    const Vertex a = at(48, 2, 0.0f, -0.2f, 0.0f, {1, 0.5f, 0.2f, 1}, {0, 0, 0.1f, 0});
    const Vertex b = at(80, 18, 0.5f, 1.1f, 0.1f, {0.2f, 1, 0.5f, 0.6f}, {0.1f, 0, 0, 0});
    const Vertex c2 = at(62, 46, 1.0f, 1.0f, 1.2f, {0.5f, 0.5f, 1, 0.9f}, {0, 0.05f, 0, 0.01f});
    const Vertex d = at(30, 30, 0.25f, 0.0f, 0.9f, {1, 1, 1, 0.4f}, {0, 0, 0, 0});
    v.insert(v.end(), {a, b, c2, a, c2, d});
    if (c.minified) {
      const std::size_t first = v.size();
      quad(v, 6.5f, 38.5f, 26.5f, 58.5f, {1, 1, 1, 1});
      for (std::size_t i = first; i < v.size(); ++i) v[i].u = 0.3f + v[i].u;
    }
    if (c.copy) {
      const std::size_t first = v.size();
      quad(v, -0.5f, -0.5f, 95.5f, 63.5f, {1, 1, 1, 1});
      for (std::size_t i = first; i < v.size(); ++i) {
        v[i].u = 0.1f + v[i].u * 0.4f;
        v[i].v = 0.2f + v[i].v * 0.5f;
      }
      quad(v, -0.5f, -0.5f, 95.5f, 63.5f, {1, 1, 1, 0});
    }
    draw(v);
    QelGpuImage image;
    if (target) EXPECT_EQ(mDevice->capture(*target, image), QelGpuResult::Ok);
    else EXPECT_EQ(mDevice->capture(nullptr, image), QelGpuResult::Ok);
    return image;
  }

  // The sprite shader with `clip` as the discard's test.
  std::shared_ptr<QelGpuShader> clipShader(const char* clip) {
    const std::string text = std::string("sampler2D texSampler : register(s0);\n"
                                         "float4 main(float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1)"
                                         " : COLOR0 {\n  float4 c = tex2D(texSampler, uv) * mod + add; clip(") +
                             clip + "); return c; }\n";
    const QelShaderCompileResult code = qelCompileShader(text.c_str(), "ps_2_0");
    EXPECT_FALSE(code.failed) << code.message;
    return makePs(code.tokens);
  }

  std::shared_ptr<QelGpuShader> mCompiledPs;
  std::shared_ptr<QelGpuTexture> mTextures[4];
};

TEST_F(FastPathFixture, SpriteScenesMatchTheGeneralPathExactly) {
  const SceneCase cases[] = {
      {"sprite state"},
      {"opaque target", QelGpuFormat::X8R8G8B8},
      {"alpha reference 128", QelGpuFormat::A8R8G8B8, true, QelGpuCmp::Greater, 128},
      {"no alpha test", QelGpuFormat::A8R8G8B8, false},
      {"alpha test always", QelGpuFormat::A8R8G8B8, true, QelGpuCmp::Always},
      {"alpha test less", QelGpuFormat::A8R8G8B8, true, QelGpuCmp::Less, 200},
      {"wrapped texture", QelGpuFormat::A8R8G8B8, true, QelGpuCmp::Greater, 0, QelGpuAddress::Wrap},
      {"additive source", QelGpuFormat::A8R8G8B8, true, QelGpuCmp::Greater, 0, QelGpuAddress::Clamp,
       QelGpuBlend::One},
      {"perspective", QelGpuFormat::A8R8G8B8, true, QelGpuCmp::Greater, 0, QelGpuAddress::Clamp,
       QelGpuBlend::SrcAlpha, true},
      {"hand-assembled shader", QelGpuFormat::A8R8G8B8, true, QelGpuCmp::Greater, 0, QelGpuAddress::Clamp,
       QelGpuBlend::SrcAlpha, false, true},
      {"odd texture size", QelGpuFormat::X8R8G8B8, true, QelGpuCmp::Greater, 0, QelGpuAddress::Clamp,
       QelGpuBlend::SrcAlpha, false, false, true},
      {"linear filter", QelGpuFormat::A8R8G8B8, true, QelGpuCmp::Greater, 0, QelGpuAddress::Clamp,
       QelGpuBlend::SrcAlpha, false, false, false, QelGpuFilter::Linear},
      {.name = "linear filter, odd texture", .oddTexture = true, .filter = QelGpuFilter::Linear},
      {.name = "linear filter, perspective", .perspective = true, .filter = QelGpuFilter::Linear},
      {.name = "linear when magnified only", .filter = QelGpuFilter::Linear, .pointWhenMinified = true},
      {.name = "no blending", .blend = false},
      {.name = "alpha kept from the source", .srcBlendAlpha = QelGpuBlend::One,
       .destBlendAlpha = QelGpuBlend::Zero},
      {.name = "colour channels only", .writeMask = 0x7},
      {.name = "additive", .destBlendAlpha = QelGpuBlend::One, .destBlend = QelGpuBlend::One},
      {.name = "additive, linear", .filter = QelGpuFilter::Linear, .destBlendAlpha = QelGpuBlend::One,
       .destBlend = QelGpuBlend::One},
      {.name = "alpha kept, linear", .filter = QelGpuFilter::Linear, .srcBlendAlpha = QelGpuBlend::One,
       .destBlendAlpha = QelGpuBlend::Zero},
      {.name = "alpha added over, linear", .filter = QelGpuFilter::Linear, .srcBlendAlpha = QelGpuBlend::One},
      {.name = "premultiplied, linear", .srcBlend = QelGpuBlend::One, .filter = QelGpuFilter::Linear,
       .srcBlendAlpha = QelGpuBlend::One},
      {.name = "scene copy", .target = QelGpuFormat::X8R8G8B8, .filter = QelGpuFilter::Linear, .blend = false,
       .copy = true},
      {.name = "scene copy, odd texture", .oddTexture = true, .filter = QelGpuFilter::Linear, .blend = false,
       .copy = true},
      {.name = "scene copy blended", .filter = QelGpuFilter::Linear, .srcBlendAlpha = QelGpuBlend::One,
       .destBlendAlpha = QelGpuBlend::Zero, .copy = true},
      {.name = "scene copy of texel blocks", .target = QelGpuFormat::X8R8G8B8, .filter = QelGpuFilter::Linear,
       .blend = false, .copy = true, .blocky = true},
      {.name = "scene copy of texel blocks, alpha reference 128", .alphaRef = 128, .filter = QelGpuFilter::Linear,
       .blend = false, .copy = true, .blocky = true},
      {.name = "scene copy of texel blocks, no alpha test", .alphaTest = false, .filter = QelGpuFilter::Linear,
       .blend = false, .copy = true, .blocky = true},
      {.name = "scene copy of wide texel blocks", .target = QelGpuFormat::X8R8G8B8, .filter = QelGpuFilter::Linear,
       .blend = false, .copy = true, .wideBlocks = true},
      {.name = "scene copy of wide texel blocks, alpha reference 128", .alphaRef = 128,
       .filter = QelGpuFilter::Linear, .blend = false, .copy = true, .wideBlocks = true},
      {.name = "linear filter, minified", .filter = QelGpuFilter::Linear, .minified = true},
      {.name = "linear filter, odd texture, minified", .oddTexture = true, .filter = QelGpuFilter::Linear,
       .minified = true},
      {.name = "transparent layer", .clear = 0},
      {.name = "transparent layer, linear", .filter = QelGpuFilter::Linear, .srcBlendAlpha = QelGpuBlend::One,
       .clear = 0},
      {.name = "transparent layer, additive, linear", .filter = QelGpuFilter::Linear,
       .destBlendAlpha = QelGpuBlend::One, .destBlend = QelGpuBlend::One, .clear = 0},
      {.name = "transparent layer, premultiplied", .srcBlend = QelGpuBlend::One, .srcBlendAlpha = QelGpuBlend::One,
       .clear = 0},
      {.name = "clear colour of alpha 0, linear", .filter = QelGpuFilter::Linear, .clear = 0x00306090},
      // Discards other than the faint-alpha edge, each under the usual
      // blend (whose store is built for the discard it meets) and over a
      // transparent layer.
      {.name = "discard by red, linear", .filter = QelGpuFilter::Linear, .srcBlendAlpha = QelGpuBlend::One,
       .clip = "c.r - 0.3"},
      {.name = "discard by blue, transparent layer, linear", .filter = QelGpuFilter::Linear,
       .srcBlendAlpha = QelGpuBlend::One, .clear = 0, .clip = "c.b - 0.25"},
      {.name = "discard by green and alpha, linear", .filter = QelGpuFilter::Linear,
       .srcBlendAlpha = QelGpuBlend::One, .clip = "c.ga - float2(0.2, 0.5)"},
      {.name = "discard by every channel, transparent layer, linear", .filter = QelGpuFilter::Linear,
       .srcBlendAlpha = QelGpuBlend::One, .clear = 0, .clip = "c - float4(0.1, 0.05, 0.02, 0.3)"},
      // The discard by alpha and the alpha test at their edges: alpha 0.5
      // against references 127 and 128, and a high reference.
      {.name = "discard at alpha 0.5, alpha reference 127, linear", .alphaRef = 127, .filter = QelGpuFilter::Linear,
       .srcBlendAlpha = QelGpuBlend::One, .clip = "c.a - 0.5"},
      {.name = "discard at alpha 0.5, alpha reference 128, transparent layer, linear", .alphaRef = 128,
       .filter = QelGpuFilter::Linear, .srcBlendAlpha = QelGpuBlend::One, .clear = 0, .clip = "c.a - 0.5"},
      {.name = "alpha reference 200, linear", .alphaRef = 200, .filter = QelGpuFilter::Linear,
       .srcBlendAlpha = QelGpuBlend::One},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QelGpuImage general = render(c, false);
    const QelGpuImage fast = render(c, true);
    ASSERT_EQ(general.pixels.size(), std::size_t{96 * 64});
    EXPECT_EQ(fast.pixels, general.pixels);
    // The fast paths on the portable instruction set, and no wider than
    // eight lanes, where the processor has wider ones.
    mDevice->setWideVectorsEnabled(false);
    EXPECT_EQ(render(c, true).pixels, general.pixels);
    mDevice->setWideVectorsEnabled(true);
    mDevice->setWidestVectorsEnabled(false);
    EXPECT_EQ(render(c, true).pixels, general.pixels);
    mDevice->setWidestVectorsEnabled(true);
    // The scene really draws something over the clear colour.
    std::size_t changed = 0;
    for (std::uint32_t p : general.pixels) changed += (p & 0xFFFFFFu) != (c.clear & 0xFFFFFFu);
    EXPECT_GT(changed, 1000u);
  }
}

// Layers composited 1:1 over a target, as a frame's layers are: every
// alpha byte over varied target bytes, under each blend the byte loop takes,
// point and linear, aligned and half a pixel off (which must not take it).
TEST_F(Fixture, LayerCompositesMatchTheGeneralPathExactly) {
  constexpr std::uint32_t kS = 128;
  makeDevice(kS, kS);
  std::vector<std::uint32_t> layer(kS * kS), under(kS * kS);
  for (std::uint32_t y = 0; y < kS; ++y)
    for (std::uint32_t x = 0; x < kS; ++x) {
      const std::uint32_t a = (y * 2 + (x & 1)) & 0xFF;
      layer[y * kS + x] = a << 24 | ((x * 2) & 0xFF) << 16 | ((255 - x * 2) & 0xFF) << 8 | ((x * 3 + y * 5) & 0xFF);
      under[y * kS + x] = ((x * 7 + y) & 0xFF) << 24 | ((x + y * 3) & 0xFF) << 16 | ((x * y) & 0xFF) << 8 | ((y * 9) & 0xFF);
    }
  // A layer mostly clear, as a frame's layers are between their sprites:
  // whole groups of alpha 0 under varied colours, and lone drawn texels at
  // every place within a group.
  std::vector<std::uint32_t> sparse(layer);
  for (std::uint32_t i = 0; i < kS * kS; ++i)
    if (i % 45 != 0) sparse[i] &= 0x00FFFFFFu;
  // A layer whose neighbours differ by up to 255 in every channel, alpha
  // bytes at and next to the discard's and the alpha test's edges among
  // them, so that a layer drawn a hair off 1:1 puts many blended bytes next
  // to a rounding edge.
  std::vector<std::uint32_t> rough(kS * kS);
  const std::uint32_t alphas[] = {0, 1, 2, 3, 100, 101, 127, 128, 254, 255};
  for (std::uint32_t i = 0; i < kS * kS; ++i) {
    const std::uint32_t h = (i * 2654435761u) ^ (i >> 3) * 40503u;
    const std::uint32_t a = (h >> 28) < 10 ? alphas[h >> 28] : (h >> 5) & 0xFF;
    rough[i] = a << 24 | (h & 0xFFFFFFu);
  }
  // A layer of alpha 254 whose colours change across only, in pairs of
  // equal columns: a hair off 1:1, half its lanes have flat taps and the
  // others move by nearly all their bound (the alpha flat and near 1, the
  // rows alike), so that blended bytes at and just past the bytes form's
  // limits, |m| = 127 on flat taps among them, are drawn over the varied
  // target.
  std::vector<std::uint32_t> stepped(kS * kS);
  for (std::uint32_t i = 0; i < kS * kS; ++i)
    stepped[i] = 0xFE000000u | (((i % kS) >> 1) * 2654435761u >> 8);
  // Opaque patches of rough colours, three groups and one group wide and a
  // few rows high, beside translucent and clear ones, with here and there a
  // lone translucent texel inside a patch: whole groups and their taps
  // opaque, and groups opaque but for one lane or one neighbour.
  std::vector<std::uint32_t> patched(rough);
  for (std::uint32_t y = 0; y < kS; ++y)
    for (std::uint32_t x = 0; x < kS; ++x) {
      std::uint32_t& t = patched[y * kS + x];
      const std::uint32_t kind = ((x < 96 ? 0 : 1) + y / 4) % 3;
      if (kind == 0 && !(y % 7 == 3 && x == (y * 5) % kS)) t |= 0xFF000000u;
      if (kind == 2) t &= 0x00FFFFFFu;
    }
  // Rows of black texels of alpha 254 between rows of red ones of alpha 0:
  // drawn a hair under the widest row weight the near form takes, each
  // drawn lane's other row differs by all it can in red and nearly all in
  // alpha, both raising the blend, so that the bound of red's move leaves
  // no room for any remainder, while green and blue stay flat. Where the
  // target's red remainder is near a half and its green and blue small,
  // only red's bound can doubt the lane, and the bytes of the dominant tap
  // are a step under the float stages'.
  std::vector<std::uint32_t> jumps(kS * kS);
  for (std::uint32_t i = 0; i < kS * kS; ++i) jumps[i] = i / kS % 2 == 0 ? 0xFE000000u : 0x00FF0000u;
  // Opaque white but for one texel on each even row, where only the last
  // two of a group's 34 taps reach it: half clear at the last column of
  // each group of the row, the first and the last among them (its last
  // lane's dominant tap), or clear black just past it (that lane's other
  // tap, the next group's first column). Sampled a hair under the widest
  // column weight the near form takes over a black target, the last lane
  // of a group beside the clear texel blends a step under 255.
  std::vector<std::uint32_t> holes(kS * kS, 0xFFFFFFFFu);
  for (std::uint32_t y = 0; y < kS; y += 2) {
    const std::uint32_t k = y / 2 % 7, x = k < 4 ? 32 * k + 31 : 32 * (k - 3);
    holes[y * kS + x] = k < 4 ? 0x80FFFFFFu : 0u;
  }
  const auto layerTexture = makeTexture(kS, kS, QelGpuFormat::A8R8G8B8, layer);
  const auto holesTexture = makeTexture(kS, kS, QelGpuFormat::A8R8G8B8, holes);
  const auto jumpsTexture = makeTexture(kS, kS, QelGpuFormat::A8R8G8B8, jumps);
  const auto patchedTexture = makeTexture(kS, kS, QelGpuFormat::A8R8G8B8, patched);
  const auto sparseTexture = makeTexture(kS, kS, QelGpuFormat::A8R8G8B8, sparse);
  const auto roughTexture = makeTexture(kS, kS, QelGpuFormat::A8R8G8B8, rough);
  const auto underTexture = makeTexture(kS, kS, QelGpuFormat::A8R8G8B8, under);
  const auto steppedTexture = makeTexture(kS, kS, QelGpuFormat::A8R8G8B8, stepped);
  ASSERT_TRUE(layerTexture && sparseTexture && roughTexture && underTexture && steppedTexture && patchedTexture &&
              jumpsTexture && holesTexture);
  const auto hairPs = makePs(spritePixelShaderTokens(1e-6f));
  const auto onePs = makePs(spritePixelShaderTokens(1.0f));
  const auto nearZeroPs = makePs(spritePixelShaderTokens(6.0f / 65025.0f));
  ASSERT_TRUE(hairPs && onePs && nearZeroPs);
  struct Case {
    const char* name;
    QelGpuFilter filter;
    bool blend;
    QelGpuBlend srcAlpha;
    QelGpuBlend destAlpha;
    std::uint32_t alphaRef;
    float offset;  // of the layer's quad, in pixels
    bool opaqueTarget;
    bool sparse = false;
    bool rough = false;
    bool stepped = false;
    float uShift = 0, vShift = 0;  // texels the texture coordinates are moved by
    float uScale = 1;              // and u is scaled by, about its start
    // No alpha test and a discard a hair above alpha 0, so that a texel of
    // alpha 0 beside a drawn one is drawn when sampled a hair off 1:1 (its
    // alpha, kept, replaces the target's).
    bool hairDiscard = false;
    bool patched = false;
    bool discardBelowOne = false;  // the same with a discard of all but alpha 1
    // The same with a discard 6/255 of a step above alpha 0: the byte 0 is
    // dropped, yet a neighbour's alpha a hair off 1:1 lifts it past that
    // (drawn, its alpha replaces the target's where alpha is kept).
    bool discardNearZero = false;
    bool jumps = false;
    bool ownTarget = false;  // the layer is the target itself, as drawn under it
    bool holes = false;
    bool overBlack = false;  // over a target cleared to clear black, with nothing drawn under the layer
    // The target larger than the caches keep, the layer over its first
    // rows and columns: the whole groups drawn over its waiting clear go
    // past the cache, stored from the clear's words or the group's own.
    // Its rows, of whole lines, start on lines.
    bool large = false;
  };
  // Near 1:1: a hair off, so that every weight but one is tiny yet not 0.
  // The frame benchmark's layers are off by about 1.2e-4 of a texel across
  // and 4.8e-5 down; the sum of the two small weights is at most 1e-3 for
  // the bytes form, and the case just past the bytes form is past that.
  auto near = [](const char* name, float uShift, float vShift, QelGpuBlend srcAlpha, QelGpuBlend destAlpha,
                 std::uint32_t alphaRef = 0, bool opaque = false, bool sparse = false) {
    return Case{name, QelGpuFilter::Linear, true, srcAlpha, destAlpha, alphaRef, 0, opaque, sparse, !sparse, false,
                uShift, vShift};
  };
  const Case cases[] = {
      {"premultiplied layer, linear", QelGpuFilter::Linear, true, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, 0, false},
      {"premultiplied layer, point", QelGpuFilter::Point, true, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, 0, false},
      {"alpha blended, linear", QelGpuFilter::Linear, true, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha, 0, 0, false},
      {"alpha blended, point, reference 100", QelGpuFilter::Point, true, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha,
       100, 0, false},
      {"alpha kept", QelGpuFilter::Point, true, QelGpuBlend::One, QelGpuBlend::Zero, 0, 0, false},
      {"additive alpha", QelGpuFilter::Linear, true, QelGpuBlend::SrcAlpha, QelGpuBlend::One, 0, 0, false},
      {"opaque target", QelGpuFilter::Linear, true, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, 0, true},
      {"no blending", QelGpuFilter::Linear, false, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, 0, false},
      {"one pixel over", QelGpuFilter::Linear, true, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, 1, false},
      {"half a pixel off, linear", QelGpuFilter::Linear, true, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, 0.5f, false},
      {"half a pixel off, point", QelGpuFilter::Point, true, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha, 0, 0.5f,
       false},
      {"mostly clear, point", QelGpuFilter::Point, true, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, 0, true, true},
      {"mostly clear, point, target with alpha", QelGpuFilter::Point, true, QelGpuBlend::SrcAlpha,
       QelGpuBlend::InvSrcAlpha, 0, 0, false, true},
      {.name = "point, opaque target", .filter = QelGpuFilter::Point, .blend = true, .srcAlpha = QelGpuBlend::One,
       .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0, .opaqueTarget = true, .rough = true},
      // Each pixel reads the texel to its left on its own row, as it was
      // before the pixel to its left was drawn over it.
      {.name = "point, its own target a texel to the left", .filter = QelGpuFilter::Point, .blend = true,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .uShift = -1, .ownTarget = true},
      // Half a pixel off, each pixel reads the pixels above it and to its
      // left as the pixels before it left them, blended and replaced; and
      // point-sampled, the pixel up and to the left.
      {.name = "linear, its own target half a pixel off", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0.5f,
       .opaqueTarget = false, .ownTarget = true},
      {.name = "linear, its own target half a pixel off, not blended", .filter = QelGpuFilter::Linear,
       .blend = false, .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0,
       .offset = 0.5f, .opaqueTarget = false, .ownTarget = true},
      {.name = "point, its own target a texel up and to the left, alpha from the source",
       .filter = QelGpuFilter::Point, .blend = true, .srcAlpha = QelGpuBlend::SrcAlpha,
       .destAlpha = QelGpuBlend::Zero, .alphaRef = 0, .offset = 0, .opaqueTarget = false, .uShift = -1,
       .vShift = -1, .ownTarget = true},
      // A point-sampled layer a pixel over whose u drifts by a tenth of a
      // texel along the row: one group of each row skips a texel, those
      // before it read their texels 1:1 and those after it read them 1:1
      // from one texel on.
      {.name = "point, a texel skipped along the row, one pixel over", .filter = QelGpuFilter::Point, .blend = true,
       .srcAlpha = QelGpuBlend::SrcAlpha, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 1,
       .opaqueTarget = false, .rough = true, .uShift = 0.47f, .uScale = 1.0f + 5e-4f},
      {"mostly clear, linear", QelGpuFilter::Linear, true, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, 0, false,
       true},
      near("near 1:1 as in the frame, premultiplied", 1.2e-4f, -7.2e-5f, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha),
      near("near 1:1 the other way, alpha blended", -2e-4f, 1.5e-4f, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha),
      near("near 1:1, alpha kept, reference 100", 3e-4f, 1.9e-4f, QelGpuBlend::One, QelGpuBlend::Zero, 100),
      near("near 1:1, opaque target", 4e-5f, 4e-5f, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, true),
      near("near 1:1, mostly clear", 1.2e-4f, 0, QelGpuBlend::One, QelGpuBlend::InvSrcAlpha, 0, false, true),
      near("near 1:1 just past the bytes form", 5.5e-4f, 5.5e-4f, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha),
      // From a hair before the texel centres to a hair past them along a
      // row, so that a group's columns have their dominant tap on both sides.
      {.name = "near 1:1 drifting across the texel centres", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .rough = true, .uShift = -4e-4f, .vShift = 1e-4f, .uScale = 1.0f + 8e-6f},
      {.name = "near 1:1, mostly clear, alpha kept, discarded a hair above 0", .filter = QelGpuFilter::Linear,
       .blend = true, .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::Zero, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .sparse = true, .uShift = 1.2e-4f, .vShift = -7.2e-5f, .hairDiscard = true},
      {.name = "near 1:1, flat taps and moves at the bound", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .stepped = true, .uShift = 1.67e-4f},
      // A whole pixel over, so that each row's run ends in a part of a group.
      {.name = "near 1:1, one pixel over", .filter = QelGpuFilter::Linear, .blend = true, .srcAlpha = QelGpuBlend::One,
       .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 1, .opaqueTarget = false, .rough = true,
       .uShift = 1.2e-4f, .vShift = -7.2e-5f},
      // Opaque groups, stored without the target, beside the others; the
      // reference 254 keeps only the byte 255.
      {.name = "opaque patches, linear", .filter = QelGpuFilter::Linear, .blend = true, .srcAlpha = QelGpuBlend::SrcAlpha,
       .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0, .opaqueTarget = false, .patched = true},
      {.name = "opaque patches, point, reference 254", .filter = QelGpuFilter::Point, .blend = true,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 254, .offset = 0,
       .opaqueTarget = false, .patched = true},
      {.name = "opaque patches, no blending", .filter = QelGpuFilter::Linear, .blend = false,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0,
       .opaqueTarget = true, .patched = true},
      {.name = "near 1:1, opaque patches", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::SrcAlpha, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .uShift = 1.2e-4f, .vShift = -7.2e-5f, .patched = true},
      {.name = "near 1:1, opaque patches, alpha kept, reference 254", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::Zero, .alphaRef = 254, .offset = 0,
       .opaqueTarget = false, .uShift = -2e-4f, .vShift = 1.5e-4f, .patched = true},
      {.name = "near 1:1, opaque patches, discarded a hair above 0", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0,
       .opaqueTarget = true, .uShift = 1.2e-4f, .vShift = -7.2e-5f, .hairDiscard = true, .patched = true},
      // Opaque taps sampled a hair under alpha 1 and discarded by floats.
      {.name = "near 1:1, opaque patches, discarded below 1", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::SrcAlpha, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .uShift = 1.2e-4f, .vShift = -7.2e-5f, .patched = true, .discardBelowOne = true},
      {.name = "near 1:1, alpha kept, discarded a few 1/255 of a step above 0", .filter = QelGpuFilter::Linear,
       .blend = true, .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::Zero, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .rough = true, .uShift = 1.2e-4f, .vShift = -7.2e-5f, .discardNearZero = true},
      {.name = "near 1:1 at the widest weights, taps far apart", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::One, .destAlpha = QelGpuBlend::Zero, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .vShift = 9.9e-4f, .jumps = true},
      {.name = "opaque patches, discarded below 1", .filter = QelGpuFilter::Linear, .blend = true,
       .srcAlpha = QelGpuBlend::SrcAlpha, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0,
       .opaqueTarget = false, .patched = true, .discardBelowOne = true},
      {.name = "near 1:1 at the widest weights, opaque but at a group's last taps", .filter = QelGpuFilter::Linear,
       .blend = true, .srcAlpha = QelGpuBlend::SrcAlpha, .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0,
       .offset = 0, .opaqueTarget = false, .uShift = 9.9e-4f, .holes = true, .overBlack = true},
      {.name = "near 1:1 at the widest weights, opaque but at a group's last taps, over a large target",
       .filter = QelGpuFilter::Linear, .blend = true, .srcAlpha = QelGpuBlend::SrcAlpha,
       .destAlpha = QelGpuBlend::InvSrcAlpha, .alphaRef = 0, .offset = 0, .opaqueTarget = false, .uShift = 9.9e-4f,
       .holes = true, .overBlack = true, .large = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t kW = c.large ? 1024 : kS, kH = c.large ? 1024 : kS;
    auto render = [&](bool fast) {
      mDevice->setFastPathsEnabled(fast);
      std::shared_ptr<QelGpuTexture> target;
      const std::shared_ptr<QelGpuSurface> surface = bindTarget(kW, kH, c.opaqueTarget, target);
      QelGpuImage image;
      if (!surface) return image;
      mDevice->clear(kQelGpuClearTarget, c.overBlack ? 0u : 0x40102030u, 0, 0);
      bindStandard(kW, kH, true);
      clampSampler(c.filter);
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, 0u);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
      std::vector<Vertex> background, over;
      quad(background, -0.5f, -0.5f, kS - 0.5f, kS - 0.5f, {1, 1, 1, 1});
      quad(over, c.offset - 0.5f, c.offset - 0.5f, kS + c.offset - 0.5f, kS + c.offset - 0.5f, {1, 1, 1, 1});
      for (Vertex& p : over) {
        p.u = p.u * c.uScale + c.uShift / kS;
        p.v += c.vShift / kS;
      }
      mDevice->setTexture(0, underTexture);
      if (!c.overBlack) draw(background);
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, c.alphaRef);
      if (c.hairDiscard || c.discardBelowOne || c.discardNearZero) {
        mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);
        mDevice->setPixelShader(c.hairDiscard ? hairPs : c.discardNearZero ? nearZeroPs : onePs);
      }
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, c.blend ? 1u : 0u);
      mDevice->setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
      mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
      mDevice->setRenderState(QelGpuRenderState::SrcBlendAlpha, c.srcAlpha);
      mDevice->setRenderState(QelGpuRenderState::DestBlendAlpha, c.destAlpha);
      mDevice->setTexture(0, c.ownTarget ? target
                             : c.holes   ? holesTexture
                             : c.jumps   ? jumpsTexture
                             : c.patched ? patchedTexture
                             : c.stepped ? steppedTexture
                             : c.rough   ? roughTexture
                             : c.sparse  ? sparseTexture
                                         : layerTexture);
      draw(over);
      mDevice->setTexture(0, nullptr);
      if (target) EXPECT_EQ(mDevice->capture(*target, image), QelGpuResult::Ok);
      else EXPECT_EQ(mDevice->capture(nullptr, image), QelGpuResult::Ok);
      return image;
    };
    const QelGpuImage general = render(false);
    ASSERT_EQ(general.pixels.size(), std::size_t{kW} * kH);
    EXPECT_EQ(render(true).pixels, general.pixels);
    mDevice->setWideVectorsEnabled(false);
    EXPECT_EQ(render(true).pixels, general.pixels);
    mDevice->setWideVectorsEnabled(true);
    mDevice->setWidestVectorsEnabled(false);
    EXPECT_EQ(render(true).pixels, general.pixels);
    mDevice->setWidestVectorsEnabled(true);
  }
}

// A large draw's rows are spread over threads in bands; every count gives
// the general path's pixels. The scene: a small texture magnified over the
// whole target, then overlapping blended sprites that cross band edges and
// a turned one. The target and each draw are large enough to be spread.
TEST_F(Fixture, RowsSpreadOverThreadsGiveTheSamePixels) {
  constexpr std::uint32_t kW = 800, kH = 450;
  makeDevice(kW, kH);
  const auto texture = makeTexture(24, 20, QelGpuFormat::A8R8G8B8, mixedTexels(24 * 20));
  ASSERT_TRUE(texture);
  std::vector<Vertex> copy, sprites;
  quad(copy, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1});
  // Large enough that the draw is spread: small sprites stay on one thread.
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>((i * 53) % (kW - 200)) + 0.25f, y = static_cast<float>((i * 29) % (kH - 150)) - 0.5f;
    quad(sprites, x, y, x + 200, y + 150, {1, 0.8f, 0.6f, 0.7f}, {0.02f, 0, 0, 0});
  }
  // A turned quad whose edges move along every row, as two triangles.
  auto corner = [](float x, float y, float u, float v) {
    Vertex p{};
    p.x = x;
    p.y = y;
    p.u = u;
    p.v = v;
    for (float& m : p.mod) m = 0.9f;
    return p;
  };
  const Vertex a = corner(320, 10, 0, 0), b = corner(600, 180, 1, 0), c = corner(320, 350, 1, 1),
               d = corner(40, 180, 0, 1);
  sprites.insert(sprites.end(), {a, b, c, a, c, d});
  // Many small sprites, which go in bands of whole runs of rows that set up
  // only the triangles reaching them: several cross from band to band, one
  // pair is not a quad, and a triangle reaching far off the screen is
  // clipped. Their vertices are enough to be shaded on several threads too,
  // each with the rows the bands are cut by.
  std::vector<Vertex> small;
  for (int i = 0; i < 700; ++i) {
    const float x = static_cast<float>((i * 37) % (kW - 30)) + 0.3f, y = static_cast<float>((i * 23) % (kH - 20)) - 0.2f;
    quad(small, x, y, x + 26, y + 19, {1, 0.8f, 0.6f, 0.7f}, {0.02f, 0, 0, 0});
  }
  small[7].x += 3;
  small.insert(small.end(), {corner(100, 50, 0, 0), corner(100000, 120, 1, 0), corner(90, 200, 0, 1)});
  auto render = [&](bool fast, unsigned threads) {
    bindOnThreads(fast, threads, kW, kH, texture, QelGpuFilter::Linear);
    mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
    mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
    mDevice->clear(kQelGpuClearTarget, 0xFF405060, 0, 0);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    draw(copy);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    draw(sprites);
    draw(small);
    return backBuffer();
  };
  const QelGpuImage general = render(false, 1);
  ASSERT_EQ(general.pixels.size(), std::size_t{kW * kH});
  for (unsigned threads : {1u, 2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(render(true, threads).pixels, general.pixels);
  }
}

// Work posted to the workers waits until something waits for it, for the
// life of the guard: a read or write that fails to wait then meets their
// rows undrawn every time, rather than only when they are late.
struct HeldPostedWork {
  HeldPostedWork() { qelGpuHoldPostedWork(true); }
  ~HeldPostedWork() { qelGpuHoldPostedWork(false); }
  HeldPostedWork(const HeldPostedWork&) = delete;
  HeldPostedWork& operator=(const HeldPostedWork&) = delete;
};

// A large draw's rows are still being drawn by the workers after the draw
// returns. A frame that then draws a little on the same layer, rewrites the
// texels such a draw reads and draws them again, composites the layers
// (each read where the workers drew it) and draws on a layer the composite
// reads gives the pixels it gives on one thread, and so do the layers.
TEST_F(Fixture, WhatTheWorkersStillDrawIsDoneBeforeItIsReadOrWritten) {
  constexpr std::uint32_t kW = 800, kH = 450;  // large enough to be shared out
  const HeldPostedWork held;
  makeDevice(kW, kH);
  std::vector<Vertex> sprites;
  std::uint32_t seed = 7;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int i = 0; i < 400; ++i) {
    const float x = static_cast<float>(next(kW - 48)) - 0.25f, y = static_cast<float>(next(kH - 48)) + 0.3f;
    quad(sprites, x, y, x + 48, y + 48, {1, 0.75f, 0.5f, 0.8f}, {0.05f, 0, 0, 0});
  }
  std::vector<Vertex> moved = sprites, patch, whole;
  for (Vertex& v : moved) v.x += 3;
  quad(patch, 100, 40, 180, 300, {0.3f, 0.6f, 0.9f, 1});
  quad(whole, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1});
  auto blend = [&](bool on) {
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, on ? 1u : 0u);
    mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
  };
  auto render = [&](unsigned threads, QelGpuImage (&layers)[2]) {
    mDevice->setRasterThreads(threads);
    const auto texture = makeTexture(24, 20, QelGpuFormat::A8R8G8B8, mixedTexels(24 * 20));
    std::shared_ptr<QelGpuTexture> targets[2];
    // The first layer: the sprites, then a patch over them on this thread.
    bindTarget(kW, kH, false, targets[0]);
    bindStandard(kW, kH, true);
    mDevice->setTexture(0, texture);
    clampSampler(QelGpuFilter::Linear);
    blend(true);
    mDevice->clear(kQelGpuClearTarget, 0x00000000u, 0, 0);
    draw(sprites);
    bindStandard(kW, kH, false);
    blend(false);
    draw(patch);
    // The second: the sprites, their texels turned about, and again.
    bindTarget(kW, kH, false, targets[1]);
    bindStandard(kW, kH, true);
    blend(true);
    mDevice->clear(kQelGpuClearTarget, 0x20102030u, 0, 0);
    draw(sprites);
    QelGpuLockedRect locked;
    EXPECT_EQ(texture->lockRect(0, locked, nullptr, 0), QelGpuResult::Ok);
    for (std::uint32_t y = 0; y < 20; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
      for (std::uint32_t x = 0; x < 24; ++x) row[x] ^= 0x00FFFFFFu;
    }
    texture->unlockRect(0);
    draw(moved);
    // Both over the back buffer.
    std::shared_ptr<QelGpuTexture> none;
    bindTarget(kW, kH, true, none);
    mDevice->clear(kQelGpuClearTarget, 0xFF405060u, 0, 0);
    for (const auto& layer : targets) {
      mDevice->setTexture(0, layer);
      draw(whole);
    }
    mDevice->setTexture(0, nullptr);
    // A patch over the second layer, which the composite has still to read.
    std::shared_ptr<QelGpuSurface> second;
    targets[1]->getSurfaceLevel(0, second);
    mDevice->setRenderTarget(0, second);
    bindStandard(kW, kH, false);
    draw(patch);
    for (int l = 0; l < 2; ++l) EXPECT_EQ(mDevice->capture(*targets[l], layers[l]), QelGpuResult::Ok);
    return backBuffer();
  };
  QelGpuImage oneLayers[2];
  const QelGpuImage one = render(1, oneLayers);
  ASSERT_EQ(one.pixels.size(), std::size_t{kW * kH});
  for (unsigned threads : {2u, 3u}) {
    SCOPED_TRACE(threads);
    QelGpuImage layers[2];
    EXPECT_EQ(render(threads, layers).pixels, one.pixels);
    for (int l = 0; l < 2; ++l) EXPECT_EQ(layers[l].pixels, oneLayers[l].pixels) << "layer " << l;
  }
}

// A second device, on one thread, that composites a layer whose rows the
// first device's workers have still to draw waits for them.
TEST_F(Fixture, AnotherDeviceReadingWhatTheWorkersStillDrawWaitsForThem) {
  constexpr std::uint32_t kW = 800, kH = 450;  // large enough to be shared out
  const HeldPostedWork held;
  std::vector<Vertex> sprites, whole;
  for (int i = 0; i < 400; ++i) {
    const float x = static_cast<float>((i * 53) % (kW - 48)) + 0.3f, y = static_cast<float>((i * 29) % (kH - 48)) - 0.2f;
    quad(sprites, x, y, x + 48, y + 48, {1, 0.75f, 0.5f, 0.8f}, {0.05f, 0, 0, 0});
  }
  quad(whole, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1});
  auto render = [&](unsigned threads) {
    makeDevice(kW, kH);
    mDevice->setRasterThreads(1);
    std::unique_ptr<QelGpuDevice> other = std::move(mDevice);
    const auto otherShaders = std::make_tuple(mDecl, mVs, mSpritePs, mColorPs);
    makeDevice(kW, kH);
    mDevice->setRasterThreads(threads);
    const auto texture = makeTexture(24, 20, QelGpuFormat::A8R8G8B8, mixedTexels(24 * 20));
    std::shared_ptr<QelGpuTexture> layer;
    bindTarget(kW, kH, false, layer);
    bindStandard(kW, kH, true);
    mDevice->setTexture(0, texture);
    clampSampler(QelGpuFilter::Linear);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    mDevice->clear(kQelGpuClearTarget, 0x00000000u, 0, 0);
    draw(sprites);
    // The other device reads the layer at once, every row on its own thread.
    std::swap(mDevice, other);
    std::tie(mDecl, mVs, mSpritePs, mColorPs) = otherShaders;
    bindStandard(kW, kH, true);
    mDevice->setTexture(0, layer);
    clampSampler(QelGpuFilter::Linear);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    draw(whole);
    mDevice->setTexture(0, nullptr);
    return backBuffer();
  };
  const QelGpuImage one = render(1);
  ASSERT_EQ(one.pixels.size(), std::size_t{kW * kH});
  EXPECT_EQ(render(2).pixels, one.pixels);
}

// The device keeps each thread's caches from draw to draw. A draw after
// another with the same mapping must not take the texels of the earlier
// texture (one as wide, other texels) nor its columns (one wider), on the
// calling thread or on the workers. Every row reads the same texel rows,
// so that a draw starts on the rows the last one ended on.
TEST_F(Fixture, DrawsInARowTakeNothingStaleFromTheLast) {
  constexpr std::uint32_t kW = 800, kH = 400;  // large enough to be spread
  makeDevice(kW, kH);
  std::vector<std::uint32_t> other = mixedTexels(24 * 20);
  for (std::uint32_t& t : other) t ^= 0x00A05030u;
  const std::shared_ptr<QelGpuTexture> textures[] = {makeTexture(24, 20, QelGpuFormat::A8R8G8B8, mixedTexels(24 * 20)),
                                                     makeTexture(24, 20, QelGpuFormat::A8R8G8B8, other),
                                                     makeTexture(32, 20, QelGpuFormat::A8R8G8B8, mixedTexels(32 * 20))};
  std::vector<Vertex> copy;
  quad(copy, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1});
  for (Vertex& p : copy) p.v = 0.33f;
  auto render = [&](bool fast, unsigned threads, QelGpuFilter filter, const std::shared_ptr<QelGpuTexture>& texture) {
    bindOnThreads(fast, threads, kW, kH, texture, filter);
    mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    mDevice->clear(kQelGpuClearTarget, 0xFF405060, 0, 0);
    draw(copy);
    return backBuffer();
  };
  for (QelGpuFilter filter : {QelGpuFilter::Linear, QelGpuFilter::Point}) {
    for (unsigned threads : {1u, 8u}) {
      SCOPED_TRACE(testing::Message() << (filter == QelGpuFilter::Linear ? "linear" : "point") << ", " << threads);
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QelGpuImage general = render(false, 1, filter, textures[i]);
        ASSERT_EQ(general.pixels.size(), std::size_t{kW * kH});
        EXPECT_EQ(render(true, threads, filter, textures[i]).pixels, general.pixels);
      }
    }
  }
}

// A worker thread's lane bank starts each draw as the calling thread's
// does, all zero: a shader whose addend is a colour input it never declares
// (no vertex value reaches it) adds 0 in every band, whatever the draw
// before left in the banks.
TEST_F(Fixture, ABandReadsNoInputLeftByTheDrawBefore) {
  constexpr std::uint32_t kW = 800, kH = 400;  // large enough to be spread
  makeDevice(kW, kH);
  const auto texture = makeTexture(24, 20, QelGpuFormat::A8R8G8B8, mixedTexels(24 * 20));
  // The sprite shader with its second colour input left undeclared.
  const auto undeclaredAddPs = makePs(spritePixelShaderTokens(1.0f / 256.0f, false));
  ASSERT_TRUE(texture && undeclaredAddPs);
  std::vector<Vertex> before, after;
  quad(before, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1}, {0.3f, 0.2f, 0.1f, 0.5f});
  quad(after, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 0.8f, 0.6f, 0.9f});
  auto render = [&](bool fast, unsigned threads) {
    bindOnThreads(fast, threads, kW, kH, texture, QelGpuFilter::Linear);
    mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    mDevice->clear(kQelGpuClearTarget, 0xFF405060, 0, 0);
    draw(before);
    mDevice->setPixelShader(undeclaredAddPs);
    draw(after);
    return backBuffer();
  };
  const QelGpuImage general = render(false, 1);
  ASSERT_EQ(general.pixels.size(), std::size_t{kW * kH});
  for (unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(render(true, threads).pixels, general.pixels);
  }
}

// The triangles of a list pair up into quads the same way in every band.
// Each group of four holds a pair of triangles that is no convex quad, the
// second of them forming a quad with a third that reaches down into rows
// below; the third forms a quad with a fourth too, whose new corner's
// texture coordinate lies a hair off the plane, within what a quad allows.
// A band the first pair misses must still draw the third triangle in the
// quad with the second, as one thread does, not in the quad with the fourth.
// First in the list, a ribbon down the whole target, cut as a strip, of
// which every triangle forms a quad with the next: the pairs go first and
// second, third and fourth and so on, and a band that passes over the
// ribbon's top must pair the rest alike, its corners' texture coordinates
// a hair off either way so that a quad shifted by one triangle shows.
TEST_F(Fixture, TrianglesPairIntoQuadsAlikeInEveryBand) {
  constexpr std::uint32_t kW = 640, kH = 512, kTexW = 256;
  makeDevice(kW, kH);
  std::vector<std::uint32_t> texels(kTexW * 4);
  for (std::uint32_t i = 0; i < texels.size(); ++i) texels[i] = i % 2 ? 0xFFE0C0A0u : 0xFF102030u;
  const auto texture = makeTexture(kTexW, 4, QelGpuFormat::A8R8G8B8, texels);
  ASSERT_TRUE(texture);
  auto corner = [](float x, float y, float uOff = 0) {
    Vertex p{};
    p.x = x;
    p.y = y;
    p.u = x * 0.0123f + 0.013f + uOff;
    p.v = 0.5f;
    for (float& m : p.mod) m = 1;
    return p;
  };
  // The four at several heights (which leave the texture coordinates as
  // they are) and places in the list, among enough small sprites beside
  // them that the draw goes in bands and its triangles are looked at on
  // several threads.
  std::vector<Vertex> v;
  for (int i = 0; 14 * i + 21 <= static_cast<int>(kH); ++i) {
    const float y = static_cast<float>(14 * i), off = i % 2 ? 2e-6f : -2e-6f;
    const Vertex l0 = corner(44, y, off), r0 = corner(62, y + 7, -off), l1 = corner(44, y + 14, -off),
                 r1 = corner(62, y + 21, off);
    v.insert(v.end(), {l0, r0, l1, l1, r0, r1});
  }
  float high = 0;
  int sprites = 0;
  for (float y = 0; y < kH; y += 32)
    for (float x = 64; x < kW; x += 32) {
      if (sprites++ % 32 == 0 && high + 52 <= kH) {
        const Vertex a = corner(20, high + 2), b = corner(10, high + 20), c = corner(30, high + 20),
                     d = corner(20, high + 50), e = corner(40, high + 50, 9e-6f), f = corner(40, high + 25);
        v.insert(v.end(), {c, a, f, a, c, b, b, c, d, d, c, e});
        high += 52;
      }
      quad(v, x, y, x + 32, y + 32, {1, 1, 1, 1});
    }
  auto render = [&](unsigned threads) {
    mDevice->setRasterThreads(threads);
    bindStandard(kW, kH, true);
    mDevice->setTexture(0, texture);
    for (auto s : {QelGpuSamplerState::MinFilter, QelGpuSamplerState::MagFilter})
      mDevice->setSamplerState(0, s, QelGpuFilter::Linear);
    mDevice->setSamplerState(0, QelGpuSamplerState::AddressU, QelGpuAddress::Clamp);
    mDevice->setSamplerState(0, QelGpuSamplerState::AddressV, QelGpuAddress::Clamp);
    mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    mDevice->clear(kQelGpuClearTarget, 0xFF405060, 0, 0);
    draw(v);
    return backBuffer();
  };
  const QelGpuImage one = render(1);
  ASSERT_EQ(one.pixels.size(), std::size_t{kW * kH});
  for (unsigned threads : {2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(render(threads).pixels, one.pixels);
  }
}

// A quad along the axes is rasterised as a whole: its columns and rows are
// found once rather than row by row. Its covered pixels must be those of its
// two triangles drawn apart (a strip, which splits it along the other
// diagonal), and a sprite over it must give the pixels of the general path,
// for edges on pixel centres, on half pixels, a snapping step or less off
// them, cut by the target and the scissor, given right to left or bottom to
// top, and a pixel wide or high.
TEST_F(Fixture, QuadsAlongTheAxesCoverThePixelsOfTheirTriangles) {
  constexpr std::uint32_t kW = 64, kH = 48;
  makeDevice(kW, kH);
  const auto texture = makeTexture(24, 20, QelGpuFormat::A8R8G8B8, mixedTexels(24 * 20));
  ASSERT_TRUE(texture);
  const float step = 1.0f / 256.0f, half = 1.0f / 512.0f;
  const float below = std::nextafter(10.0f + half, 0.0f), above = std::nextafter(10.0f + half, 20.0f);
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
  };
  const Case cases[] = {
      {"edges on pixel centres", 10, 5, 30, 25},
      {"edges on half pixels", 10.5f, 5.5f, 30.5f, 25.5f},
      {"a snapping step inside the centres", 10 + step, 5 + step, 30 - step, 25 - step},
      {"a snapping step outside the centres", 10 - step, 5 - step, 30 + step, 25 + step},
      {"half a snapping step off, and an ulp either side", 10 + half, below, above, 25 - half},
      {"an ulp off the centres", std::nextafter(10.0f, 0.0f), std::nextafter(5.0f, 9.0f),
       std::nextafter(30.0f, 40.0f), std::nextafter(25.0f, 0.0f)},
      {"right to left", 30.5f, 5, 10.25f, 25.75f},
      {"bottom to top", 10, 25.5f, 30.5f, 5},
      {"turned half round", 30, 25, 10, 5},
      {"cut by the target", -7.3f, -3.5f, 70.2f, 52},
      {"cut by the scissor", 2.5f, 1.5f, 61.5f, 46.5f},
      {"beyond the scissor", 59.5f, 10, 63.5f, 20},
      {"a pixel wide", 20.5f, 3, 21.5f, 40},
      {"a pixel high on centres", 4, 20, 60, 21},
      {"between two centres", 20.2f, 3, 20.8f, 40},
      {"one pixel", 20, 20, 21, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto render = [&](bool fast, bool textured, bool strip) {
      mDevice->setFastPathsEnabled(fast);
      bindStandard(kW, kH, textured);
      mDevice->setTexture(0, textured ? texture : nullptr);
      mDevice->setSamplerState(0, QelGpuSamplerState::MinFilter, QelGpuFilter::Linear);
      mDevice->setSamplerState(0, QelGpuSamplerState::MagFilter, QelGpuFilter::Linear);
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
      mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
      mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 0u);
      mDevice->clear(kQelGpuClearTarget, 0xFF405060, 0, 0);
      mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
      mDevice->setScissorRect(QelGpuRect{3, 2, 59, 45});
      std::vector<Vertex> v;
      quad(v, c.x0, c.y0, c.x1, c.y1, {1, 0.8f, 0.6f, textured ? 0.7f : 1.0f}, {0.05f, 0, 0, 0});
      if (strip) v = {v[0], v[1], v[5], v[2]};
      draw(v, strip ? QelGpuPrimitive::TriangleStrip : QelGpuPrimitive::TriangleList);
      mDevice->setTexture(0, nullptr);
      return backBuffer();
    };
    const QelGpuImage triangles = render(false, false, true);
    ASSERT_EQ(triangles.pixels.size(), std::size_t{kW * kH});
    EXPECT_EQ(render(true, false, false).pixels, triangles.pixels);
    EXPECT_EQ(render(true, true, false).pixels, render(false, true, false).pixels);
  }
}

// A clear waits for the next draw, whose raster clears each row as it first
// reaches it and the rows it misses after it. Over a target that holds an
// earlier picture, every case must give the pixels of a clear done whole
// before the draw: rows the draw misses, a clear smaller than the draw,
// bands on several threads, primitives that do not go by rows, a draw
// that samples rows of its own target it has not reached, and many
// sprites that overlap one another, so that later runs of a row reach
// pixels an earlier one drew and pixels no run has reached yet.
TEST_F(Fixture, ClearsDoneByTheDrawGiveTheSamePixels) {
  enum class Drawn { Sprite, Copy, Lines, OwnRows, Layer, Sprites };
  struct Case {
    const char* name;
    Drawn drawn;
    unsigned threads;
    bool scissoredClear;
    // A target larger than the caches, whose rows outside the draw's runs
    // are cleared past the cache.
    bool large = false;
    // The first row of the clear's scissor: of two rows a copy draws at
    // once, one may wait on the clear and the other not.
    std::int32_t scissorTop = 50;
    // The alpha test's reference: above 0, a copy's texels discard lanes
    // on every row about their clear texels, over the clear or the
    // earlier picture.
    std::uint32_t alphaRef = 0;
    QelGpuFilter filter = QelGpuFilter::Linear;
    bool scissoredDraw = false;  // the draw cut by a scissor of its own
  };
  const Case cases[] = {
      {"a draw over some rows", Drawn::Sprite, 1, false},
      {"a clear within a scissor", Drawn::Sprite, 1, true},
      {"a scene copy over part of each row", Drawn::Copy, 1, false},
      {"a scene copy over a clear within a scissor from an even row", Drawn::Copy, 1, true, false, 50, 128},
      {"a scene copy over a clear within a scissor from an odd row", Drawn::Copy, 1, true, false, 51, 128},
      {"lines", Drawn::Lines, 1, false},
      {"a draw that samples its own target", Drawn::OwnRows, 1, false},
      {"a large target", Drawn::Sprite, 1, false, true},
      {"a large target spread over threads", Drawn::Sprite, 4, false, true},
      {"a large target spread over threads, clear within a scissor", Drawn::Sprite, 4, true, true},
      {"a scene copy over part of each row of a large target", Drawn::Copy, 1, false, true},
      {"a scene copy spread over threads over a clear within a scissor", Drawn::Copy, 4, true, true},
      {"a scene copy spread over threads over a clear within a scissor from an even row", Drawn::Copy, 4, true, true,
       50, 128},
      {"a scene copy spread over threads over a clear within a scissor from an odd row", Drawn::Copy, 4, true, true,
       51, 128},
      {"a layer a hair off 1:1 over a large target", Drawn::Layer, 1, false, true},
      {"a layer a hair off 1:1 over a large target spread over threads, clear within a scissor", Drawn::Layer, 4,
       true, true},
      {"overlapping sprites over a large target", Drawn::Sprites, 1, false, true},
      {"overlapping point-sampled sprites over a large target", Drawn::Sprites, 1, false, true, 50, 0,
       QelGpuFilter::Point},
      {"overlapping sprites spread over threads, clear within a scissor", Drawn::Sprites, 4, true, true},
      {"overlapping point-sampled sprites spread over threads, clear within a scissor", Drawn::Sprites, 4, true, true,
       50, 0, QelGpuFilter::Point},
      {"overlapping sprites cut by a scissor", Drawn::Sprites, 1, false, true, 50, 0, QelGpuFilter::Linear, true},
      {"overlapping point-sampled sprites cut by a scissor, spread over threads, clear within a scissor",
       Drawn::Sprites, 4, true, true, 50, 0, QelGpuFilter::Point, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t kW = c.large ? 1030 : 640, kH = c.large ? 520 : 360;
    // On the large target the draws cover more than a draw must to be
    // spread over threads, and the clear's scissor reaches rows below them.
    const std::int32_t clearBottom = c.large ? 490 : 300;
    makeDevice(kW, kH);
    const auto texture = makeTexture(24, 20, QelGpuFormat::A8R8G8B8, mixedTexels(24 * 20));
    ASSERT_TRUE(texture);
    // A layer of the target's size, clear but for rows 20 to 250 of columns
    // 20 to 620, which hold patches clear, opaque and blended by turns.
    std::vector<std::uint32_t> layerTexels(kW * kH, 0);
    for (std::uint32_t y = 20; y <= 250; ++y)
      for (std::uint32_t x = 20; x <= 620; ++x) {
        const std::uint32_t patch = (x / 80 + y / 30) % 4;
        const std::uint32_t a = patch == 0 ? 0 : patch == 1 ? 0xFF : (x * 5 + y * 3) & 0xFF;
        layerTexels[y * kW + x] = a << 24 | ((x * 7) & 0xFF) << 16 | ((y * 13) & 0xFF) << 8 | ((x + y) & 0xFF);
      }
    const auto layer =
        c.drawn == Drawn::Layer ? makeTexture(kW, kH, QelGpuFormat::A8R8G8B8, layerTexels) : nullptr;
    ASSERT_TRUE(layer || c.drawn != Drawn::Layer);
    auto render = [&](bool fast) {
      mDevice->setFastPathsEnabled(fast);
      mDevice->setRasterThreads(c.threads);
      std::shared_ptr<QelGpuTexture> target;
      std::shared_ptr<QelGpuSurface> surface;
      EXPECT_EQ(mDevice->createTexture(kW, kH, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8,
                                       QelGpuPool::Default, target),
                QelGpuResult::Ok);
      QelGpuImage image;
      if (!target) return image;
      target->getSurfaceLevel(0, surface);
      mDevice->setRenderTarget(0, surface);
      mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 0u);
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
      // The earlier picture, which a missed clear would leave showing.
      bindStandard(kW, kH, false);
      std::vector<Vertex> earlier;
      quad(earlier, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {0.2f, 0.9f, 0.4f, 0.6f});
      draw(earlier);
      if (c.scissoredClear) {
        mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
        mDevice->setScissorRect(QelGpuRect{100, c.scissorTop, 500, clearBottom});
      }
      mDevice->clear(kQelGpuClearTarget, 0xFF405060, 0, 0);
      mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 0u);
      std::vector<Vertex> v;
      switch (c.drawn) {
        case Drawn::Sprites:
          // Rows of sprites drawn larger than their texels, each row
          // overlapping the one before and each sprite its neighbours, the
          // first and last of a row cut by the target's sides; the row
          // (a pitch of no whole number of 64-byte lines) puts their edges
          // at every place within a line. Then one sprite as wide as the
          // target over rows the others drew in part.
          bindStandard(kW, kH, true);
          mDevice->setTexture(0, texture);
          for (int r = 0; r < 15; ++r)
            for (int k = 0; 31 * k - 20 + 7 * (r % 3) < static_cast<int>(kW); ++k) {
              const float x0 = static_cast<float>(31 * k - 20 + 7 * (r % 3)) + 0.25f, y0 = 15.3f + 19.0f * r;
              quad(v, x0, y0, x0 + 41.0f + static_cast<float>(k % 5), y0 + 27.0f, {1, 0.8f, 0.6f, 0.7f + 0.02f * (k % 4)});
            }
          quad(v, -3.5f, 120.5f, kW + 2.5f, 134.5f, {0.9f, 1, 0.7f, 0.6f});
          break;
        case Drawn::Sprite:
          // A magnified texture with clear texels over columns 20 to 620 of
          // rows 20 to 250, blended; on the large target, columns 20 to 1010
          // of rows 20 to 300.
          bindStandard(kW, kH, true);
          mDevice->setTexture(0, texture);
          quad(v, 20.5f, 20.5f, static_cast<float>(kW) - 19.5f, c.large ? 300.5f : 250.5f, {1, 0.8f, 0.6f, 0.7f});
          break;
        case Drawn::Copy:
          // Unblended, over columns 150 to 450 of rows 20 to 250; on the large
          // target, columns 150 to 1000 of rows 20 to 340, across the right
          // side of the clear's scissor.
          bindStandard(kW, kH, true);
          mDevice->setTexture(0, texture);
          quad(v, 150.5f, 20.5f, c.large ? 1000.5f : 450.5f, c.large ? 340.5f : 250.5f, {1, 1, 1, 1});
          break;
        case Drawn::Lines:
          for (int i = 0; i < 8; ++i) {
            std::vector<Vertex> q;
            quad(q, 10.0f + 70.0f * i, 30.0f, 600.0f - 60.0f * i, 40.0f + 35.0f * i, {0.9f, 0.1f, 0.5f, 1});
            v.push_back(q[0]);
            v.push_back(q[2]);
          }
          bindStandard(kW, kH, false);
          break;
        case Drawn::OwnRows:
          // Rows 20 to 80 drawn from the target's rows 200 to 340.
          bindStandard(kW, kH, true);
          mDevice->setTexture(0, target);
          quad(v, 20.5f, 20.5f, 620.5f, 80.5f, {1, 1, 1, 1});
          for (Vertex& p : v) p.v = 0.55f + p.v * 0.4f;
          break;
        case Drawn::Layer:
          // Over the whole target, off 1:1 by about what a frame's layers
          // are, so that its rows go through the near-1:1 composite.
          bindStandard(kW, kH, true);
          mDevice->setTexture(0, layer);
          quad(v, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1});
          for (Vertex& p : v) {
            p.u += 1.2e-4f / static_cast<float>(kW);
            p.v -= 7.2e-5f / static_cast<float>(kH);
          }
          break;
      }
      clampSampler(c.filter);
      if (c.scissoredDraw) {
        mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
        mDevice->setScissorRect(QelGpuRect{37, 18, 1001, 300});
      }
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, c.alphaRef);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, c.drawn == Drawn::Copy ? 0u : 1u);
      mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
      mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
      draw(v, c.drawn == Drawn::Lines ? QelGpuPrimitive::LineList : QelGpuPrimitive::TriangleList);
      mDevice->setTexture(0, nullptr);
      EXPECT_EQ(mDevice->capture(*target, image), QelGpuResult::Ok);
      return image;
    };
    const QelGpuImage general = render(false);
    ASSERT_EQ(general.pixels.size(), std::size_t{kW * kH});
    EXPECT_EQ(render(true).pixels, general.pixels);
    // Rows no draw reaches show the clear colour, or the earlier picture
    // outside the clear's scissor.
    EXPECT_EQ(general.pixels[5 * kW + 5] & 0xFFFFFFu, c.scissoredClear ? 0x33E666u : 0x405060u);
    EXPECT_EQ(general.pixels[(c.large ? 480 : 280) * kW + 320] & 0xFFFFFFu, 0x405060u);
  }
}

// Clears of several targets wait at once; each is done before its target
// is sampled, drawn or read, and a third target's clear does not lose one.
TEST_F(Fixture, ClearsOfSeveralTargetsAreEachDoneBeforeTheirTargetIsUsed) {
  constexpr std::uint32_t kW = 96, kH = 64, kS = 32;
  makeDevice(kW, kH);
  std::shared_ptr<QelGpuTexture> scene, third;
  std::shared_ptr<QelGpuSurface> back, sceneSurface, thirdSurface;
  mDevice->getBackBuffer(0, back);
  for (auto* t : {&scene, &third})
    ASSERT_EQ(mDevice->createTexture(kS, kS, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, *t),
              QelGpuResult::Ok);
  scene->getSurfaceLevel(0, sceneSurface);
  third->getSurfaceLevel(0, thirdSurface);
  // An earlier picture in both targets.
  bindStandard(kW, kH, false);
  std::vector<Vertex> whole;
  quad(whole, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {0.2f, 0.9f, 0.4f, 1});
  for (const auto& target : {sceneSurface, back}) {
    mDevice->setRenderTarget(0, target);
    draw(whole);
  }
  mDevice->setRenderTarget(0, back);
  mDevice->clear(kQelGpuClearTarget, 0xFF405060, 0, 0);
  mDevice->setRenderTarget(0, sceneSurface);
  mDevice->clear(kQelGpuClearTarget, 0xFFA0B0C0, 0, 0);
  // The scene drawn 1:1 into the back buffer's rows 10 to 41.
  mDevice->setRenderTarget(0, back);
  bindStandard(kW, kH, true);
  mDevice->setTexture(0, scene);
  mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
  mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);
  std::vector<Vertex> copy;
  quad(copy, 9.5f, 9.5f, 9.5f + kS, 9.5f + kS, {1, 1, 1, 1});
  draw(copy);
  mDevice->setTexture(0, nullptr);
  QelGpuImage image = backBuffer();
  ASSERT_EQ(image.pixels.size(), std::size_t{kW * kH});
  EXPECT_EQ(image.pixels[5 * kW + 5] & 0xFFFFFFu, 0x405060u);
  EXPECT_EQ(image.pixels[20 * kW + 20] & 0xFFFFFFu, 0xA0B0C0u);
  // Three clears in a row, each read back.
  const std::pair<std::shared_ptr<QelGpuSurface>, std::uint32_t> clears[] = {
      {back, 0xFF102030u}, {sceneSurface, 0xFF405060u}, {thirdSurface, 0xFF708090u}};
  for (const auto& [target, argb] : clears) {
    mDevice->setRenderTarget(0, target);
    mDevice->clear(kQelGpuClearTarget, argb, 0, 0);
  }
  EXPECT_EQ(backBuffer().pixels[7 * kW + 50] & 0xFFFFFFu, 0x102030u);
  for (const auto& [texture, argb] : {std::pair{scene, 0xFF405060u}, std::pair{third, 0xFF708090u}}) {
    QelGpuImage t;
    ASSERT_EQ(mDevice->capture(*texture, t), QelGpuResult::Ok);
    ASSERT_EQ(t.pixels.size(), std::size_t{kS * kS});
    EXPECT_EQ(t.pixels[kS * 3 + 30], argb);
  }
}

// The same for depth clears of several surfaces with no draw between them:
// each surface is tested against its own clear.
TEST_F(Fixture, DepthClearsOfSeveralSurfacesAreEachDoneBeforeTheirSurfaceIsTested) {
  std::shared_ptr<QelGpuSurface> own, second, third;
  mDevice->getDepthStencilSurface(own);
  for (auto* d : {&second, &third})
    ASSERT_EQ(mDevice->createDepthStencilSurface(64, 64, QelGpuFormat::D24S8, false, *d), QelGpuResult::Ok);
  ASSERT_TRUE(own);
  bindStandard(64, 64, false);
  mDevice->setRenderState(QelGpuRenderState::ZEnable, 1u);
  auto drawAt = [&](float z, QelGpuCmp func, std::initializer_list<float> colour) {
    mDevice->setRenderState(QelGpuRenderState::ZFunc, func);
    std::vector<Vertex> v;
    quad(v, 0, 0, 64, 64, colour);
    for (Vertex& e : v) e.z = z;
    draw(v);
  };
  // An earlier depth in every surface, which a missed clear would leave.
  for (const auto& d : {own, second, third}) {
    mDevice->setDepthStencilSurface(d);
    drawAt(0.95f, QelGpuCmp::Always, {0, 0, 0, 1});
  }
  const std::pair<std::shared_ptr<QelGpuSurface>, float> clears[] = {{own, 0.25f}, {second, 0.75f}, {third, 0.5f}};
  for (const auto& [d, z] : clears) {
    mDevice->setDepthStencilSurface(d);
    mDevice->clear(kQelGpuClearZBuffer, 0, z, 0);
  }
  for (const auto& [d, z] : clears) {
    SCOPED_TRACE(z);
    mDevice->setDepthStencilSurface(d);
    mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
    drawAt(0.6f, QelGpuCmp::Less, {0, 1, 0, 1});
    EXPECT_EQ(backBuffer().pixels[8 * 64 + 8] == 0xFF00FF00u, 0.6f < z);
  }
}

// The scene's magnified copy at the sizes the game shows it at, full
// screen and the windows of whole multiples, and at scales between (2.25,
// about 1.54, odd sizes): a scene of the game's size
// whose channels are each alike over blocks of their own shape (all 256
// bytes among them, and blocks side by side that differ in one bit), so
// that lane groups read four alike taps in some
// channels and not in others, or in all; its alpha in blocks at and about
// the discard's and the alpha test's edges. Drawn over a waiting clear,
// then again with an alpha reference over the first copy. The wide forms,
// which take alike channels from their taps, must give the float stages'
// pixels (the four-lane form's, which the general path's tests hold to).
TEST_F(Fixture, MagnifiedSceneCopiesMatchTheFloatStagesChannelByChannel) {
  constexpr std::uint32_t kTw = 416, kTh = 240;
  const std::uint32_t alphas[] = {255, 255, 0, 1, 2, 128, 129, 254};
  std::vector<std::uint32_t> scene(kTw * kTh);
  for (std::uint32_t y = 0; y < kTh; ++y)
    for (std::uint32_t x = 0; x < kTw; ++x) {
      // Green's blocks side by side differ in their top bit alone, blue's
      // in their lowest.
      const std::uint32_t red = ((x / 8) * 7 + (y / 8) * 31) & 0xFF;
      const std::uint32_t green = ((x / 3) & 1) << 7 | (((y / 16) * 5 + x / 6) & 0x7F);
      const std::uint32_t blue = (((x + 4) / 16) & 1) | ((((x + 4) / 32) * 26 + ((y + 2) / 4) * 58) & 0xFE);
      const std::uint32_t alpha = alphas[(x / 32 + (y / 12) * 3) % 8];
      scene[y * kTw + x] = alpha << 24 | red << 16 | green << 8 | blue;
    }
  const struct {
    std::uint32_t w, h;
  } windows[] = {{1920, 1080}, {832, 480}, {1248, 720}, {1664, 960}, {936, 540}, {640, 369}, {1245, 721}};
  for (const auto& win : windows) {
    SCOPED_TRACE(testing::Message() << win.w << " x " << win.h);
    makeDevice(win.w, win.h, false);
    const auto texture = makeTexture(kTw, kTh, QelGpuFormat::A8R8G8B8, scene);
    ASSERT_TRUE(texture);
    auto render = [&](bool wide, bool widest) {
      mDevice->setWideVectorsEnabled(wide);
      mDevice->setWidestVectorsEnabled(widest);
      bindStandard(win.w, win.h, true);
      clampSampler(QelGpuFilter::Linear);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
      mDevice->setTexture(0, texture);
      std::vector<Vertex> copy;
      quad(copy, -0.5f, -0.5f, static_cast<float>(win.w) - 0.5f, static_cast<float>(win.h) - 0.5f, {1, 1, 1, 1});
      mDevice->clear(kQelGpuClearTarget, 0x80405060u, 0, 0);
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, 0u);
      draw(copy);
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, 128u);
      draw(copy);
      mDevice->setTexture(0, nullptr);
      return backBuffer();
    };
    const QelGpuImage floats = render(false, false);
    ASSERT_EQ(floats.pixels.size(), std::size_t{win.w} * win.h);
    EXPECT_EQ(render(true, false).pixels, floats.pixels);
    EXPECT_EQ(render(true, true).pixels, floats.pixels);
  }
  mDevice->setWideVectorsEnabled(true);
  mDevice->setWidestVectorsEnabled(true);
}

// Triangles of one mapping, a narrow one first: the columns a copy or a
// magnified sprite kept for the narrow one's rows do not serve the wider
// ones'. Then a triangle whose rows start further left as they go down,
// three rows to each pair of texel rows, from a texture as large with other
// texels: the texels a row gathered from its start on do not serve the next
// row's columns before it, which hold those of the draw before.
TEST_F(Fixture, RowsOfOneMappingWiderThanTheFirstTriangleMatchTheFloatStages) {
  constexpr std::uint32_t kW = 256, kH = 48, kTw = 64, kTh = 16;
  makeDevice(kW, kH, false);
  std::vector<std::uint32_t> texels(kTw * kTh), others(kTw * kTh);
  for (std::uint32_t i = 0; i < kTw * kTh; ++i) {
    texels[i] = 0xFF000000u | ((i * 37u) & 0xFF) << 16 | ((i * 11u) & 0xFF) << 8 | (i & 0xFF);
    others[i] = texels[i] ^ 0x00A5C3E1u;
  }
  const auto texture = makeTexture(kTw, kTh, QelGpuFormat::A8R8G8B8, texels);
  const auto otherTexture = makeTexture(kTw, kTh, QelGpuFormat::A8R8G8B8, others);
  ASSERT_TRUE(texture && otherTexture);
  struct Case {
    const char* name;
    float red;  // the multiplier's red: 1 makes the draw a copy
    QelGpuFilter filter;
  };
  const Case cases[] = {{"copy", 1.0f, QelGpuFilter::Linear},
                        {"sprite, linear", 0.9f, QelGpuFilter::Linear},
                        {"sprite, point-sampled", 0.9f, QelGpuFilter::Point}};
  for (const Case& c : cases) {
    for (const bool spreading : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (spreading ? ", spreading left" : ", narrow first"));
      auto render = [&](bool wide) {
        mDevice->setWideVectorsEnabled(wide);
        bindStandard(kW, kH, true);
        clampSampler(c.filter);
        mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
        mDevice->setTexture(0, spreading ? otherTexture : texture);
        mDevice->clear(kQelGpuClearTarget, 0xFF405060u, 0, 0);
        // u is x / kW at the pixels' centres, exact in every triangle's plane.
        std::vector<Vertex> copy;
        quad(copy, -0.5f, -0.5f, static_cast<float>(kW) - 0.5f, static_cast<float>(kH) - 0.5f, {c.red, 1, 1, 1});
        if (spreading) {
          // The top right corner, the bottom right one and one on the
          // bottom edge: each row starts a little left of the one above.
          copy = {copy[1], copy[2], copy[2]};
          copy[2].x = 60.5f;
          copy[2].u = 61.0f / kW;
        } else {
          copy.insert(copy.begin(), {copy[0], copy[0], copy[5]});
          copy[1].x = 39.5f;
          copy[1].u = 40.0f / kW;
        }
        draw(copy);
        mDevice->setTexture(0, nullptr);
        return backBuffer();
      };
      const QelGpuImage floats = render(false);
      ASSERT_EQ(floats.pixels.size(), std::size_t{kW} * kH);
      EXPECT_EQ(render(true).pixels, floats.pixels);
    }
  }
  mDevice->setWideVectorsEnabled(true);
}

}  // namespace
}  // namespace gpu_test

namespace gpu_test {
namespace {

// The shader of a sprite whose multiplier and addend are constants (c1 and
// c2, any value) and whose discard tests a chosen channel against c0.x.
std::vector<std::uint32_t> constantSpriteShaderTokens(std::uint32_t killChannel) {
  return Asm(true)
      .dclPs(T::kRegTexture, 0, 0x3)
      .dclSampler(0)
      .op(T::kOpTex, {dst(T::kRegTemp, 0), src(T::kRegTexture, 0), src(T::kRegSampler, 0)})
      .op(T::kOpMad, {dst(T::kRegTemp, 0), src(T::kRegTemp, 0), src(T::kRegConst, 1), src(T::kRegConst, 2)})
      .op(T::kOpAdd, {dst(T::kRegTemp, 1), src(T::kRegTemp, 0, T::swizzleReplicate(killChannel)),
                      src(T::kRegConst, 0, T::swizzleReplicate(0))})
      .op(T::kOpTexKill, {dst(T::kRegTemp, 1)})
      .op(T::kOpMov, {dst(T::kRegColorOut, 0), src(T::kRegTemp, 0)})
      .finish();
}

// A spread draw whose multiplier and addend are the pixel program's
// constants: each thread's bands read them from lanes of that thread's own,
// which must hold the draw's constants, not the last draw's nor none.
TEST_F(Fixture, ConstantColoursSpreadOverThreadsGiveTheSamePixels) {
  constexpr std::uint32_t kW = 800, kH = 450;
  makeDevice(kW, kH);
  const auto texture = makeTexture(24, 20, QelGpuFormat::A8R8G8B8, mixedTexels(24 * 20));
  const auto ps = makePs(constantSpriteShaderTokens(3));
  ASSERT_TRUE(texture && ps);
  std::vector<Vertex> sprites;
  for (int i = 0; i < 60; ++i) {
    const float x = static_cast<float>((i * 53) % (kW - 120)) + 0.25f, y = static_cast<float>((i * 29) % (kH - 90)) - 0.5f;
    quad(sprites, x, y, x + 120, y + 90, {1, 1, 1, 1});
  }
  auto render = [&](bool fast, unsigned threads) {
    bindOnThreads(fast, threads, kW, kH, texture, QelGpuFilter::Linear);
    mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
    mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
    mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
    mDevice->clear(kQelGpuClearTarget, 0xFF405060, 0, 0);
    mDevice->setPixelShader(ps);
    // Two draws of other constants, so that a band keeping the first's
    // draws the second wrong.
    for (const float k : {0.6f, 0.9f}) {
      const float constants[12] = {-1.0f / 256.0f, 0, 0, 0, k, 0.75f, 1.2f, 0.7f, 0.05f, -0.1f, 0, 0};
      mDevice->setPixelShaderConstantF(0, constants, 3);
      draw(sprites);
    }
    mDevice->setPixelShader(mSpritePs);
    return backBuffer();
  };
  const QelGpuImage general = render(false, 1);
  ASSERT_EQ(general.pixels.size(), std::size_t{kW * kH});
  for (unsigned threads : {2u, 8u}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(render(true, threads).pixels, general.pixels);
  }
}

// Sprites and copies magnified (or drawn at most a little smaller) with
// linear filtering are drawn in two passes whose sums round otherwise than
// the sampler's, every byte near a rounding edge, every alpha near the
// discard's or the alpha test's edge and every pixel they cannot vouch for
// going through the float stages. Over texels of every kind, random and in
// steps that put many sums exactly on a rounding edge, each blend, shader
// and target must give the general path's pixels.
TEST_F(Fixture, MagnifiedSpritesMatchTheGeneralPathAtEveryRoundingEdge) {
  constexpr std::uint32_t kW = 200, kH = 120, kTw = 37, kTh = 29;
  makeDevice(kW, kH);
  std::vector<std::uint32_t> random(kTw * kTh), stepped(kTw * kTh), holes(kTw * kTh), under(kW * kH);
  for (std::uint32_t i = 0; i < kTw * kTh; ++i) {
    const std::uint32_t h = (i * 2654435761u) ^ ((i >> 2) * 40503u);
    const std::uint32_t a = (h >> 29) == 0 ? 0u : (h >> 29) == 1 ? 255u : (h >> 7) & 0xFF;
    random[i] = a << 24 | (h & 0xFFFFFFu);
    // The random texels with clear blocks of 10 x 6 among them (their
    // colours kept), wide enough that whole lane steps read only clear taps.
    holes[i] = (i % kTw / 10 + i / kTw / 6) % 3 == 0 ? random[i] & 0xFFFFFFu : random[i];
    // Channels in steps of 3 and 5 down and across, alpha in steps of 9:
    // weights of a third or a sixth put the sums on halves exactly.
    const std::uint32_t x = i % kTw, y = i / kTw;
    stepped[i] = ((y * 9 + x * 3) & 0xFF) << 24 | ((x * 5) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF);
  }
  for (std::uint32_t i = 0; i < kW * kH; ++i) under[i] = (i * 2246822519u) ^ (i >> 5);
  const auto randomTexture = makeTexture(kTw, kTh, QelGpuFormat::A8R8G8B8, random);
  const auto steppedTexture = makeTexture(kTw, kTh, QelGpuFormat::A8R8G8B8, stepped);
  const auto holesTexture = makeTexture(kTw, kTh, QelGpuFormat::A8R8G8B8, holes);
  const auto underTexture = makeTexture(kW, kH, QelGpuFormat::A8R8G8B8, under);
  const auto alphaKillPs = makePs(constantSpriteShaderTokens(3));
  const auto redKillPs = makePs(constantSpriteShaderTokens(0));
  ASSERT_TRUE(randomTexture && steppedTexture && holesTexture && underTexture && alphaKillPs && redKillPs);
  using B = QelGpuBlend;
  struct Case {
    const char* name;
    bool stepped = false;
    bool holes = false;  // the texels with clear blocks
    bool point = false;  // point sampling instead of linear filtering
    float scaleX = 3.0f, scaleY = 3.0f;  // pixels a texel
    bool blend = true;
    B src = B::SrcAlpha, dst = B::InvSrcAlpha, srcAlpha = B::One, dstAlpha = B::InvSrcAlpha;
    // The shader's multiplier and addend from constants, or from the
    // vertices' colours (which reach it clamped to [0, 1]).
    bool constants = false;
    float mod[4] = {1, 0.75f, 0.5f, 0.8f}, add[4] = {0.05f, 0, 0, 0};
    bool redKill = false;
    float killBelow = 1.0f / 256.0f;
    std::uint32_t alphaRef = 0;
    bool opaqueTarget = false;
    bool clearFirst = false;  // the draw reaches each row of a waiting clear first
    bool mirrored = false;    // u runs from 1 to 0 across each quad
  };
  const Case cases[] = {
      {.name = "a sprite at 1.5 times, alpha blended, alpha added over", .scaleX = 1.5f, .scaleY = 1.5f},
      {.name = "stepped texels at 1.5 times", .stepped = true, .scaleX = 1.5f, .scaleY = 1.5f},
      {.name = "stepped texels at 6 and 3 times", .stepped = true, .scaleX = 6.0f, .scaleY = 3.0f},
      {.name = "at 1:1 and 0.55 across", .scaleX = 0.55f, .scaleY = 1.0f},
      {.name = "alpha blended both ways", .src = B::SrcAlpha, .dst = B::InvSrcAlpha, .srcAlpha = B::SrcAlpha,
       .dstAlpha = B::InvSrcAlpha},
      {.name = "premultiplied", .src = B::One, .dst = B::InvSrcAlpha},
      {.name = "additive", .stepped = true, .dst = B::One, .srcAlpha = B::SrcAlpha, .dstAlpha = B::One},
      {.name = "alpha kept", .srcAlpha = B::One, .dstAlpha = B::Zero},
      {.name = "factors of no usual pair", .src = B::InvSrcAlpha, .dst = B::SrcAlpha, .srcAlpha = B::Zero,
       .dstAlpha = B::SrcAlpha},
      {.name = "constants past 1 and below 0", .constants = true, .mod = {1.7f, -0.4f, 2.5f, 1.3f},
       .add = {-0.3f, 0.9f, -1.2f, -0.05f}},
      // One constant below 0 with the others at 0 or more: a red addend
      // that takes dark texels below 0, a green multiplier whose addend
      // lifts only the darker texels above it.
      {.name = "an addend below 0", .constants = true, .add = {-0.3f, 0, 0, 0}},
      {.name = "a multiplier below 0", .constants = true, .mod = {1, -0.6f, 0.5f, 0.8f}, .add = {0.05f, 0.4f, 0, 0}},
      {.name = "a discard by red", .constants = true, .mod = {1, 1, 1, 1}, .add = {-0.2f, 0, 0, 0}, .redKill = true,
       .killBelow = 0.1f},
      {.name = "alpha reference 128", .stepped = true, .alphaRef = 128},
      // Every pixel's alpha on the discard's edge, then every pixel's alpha
      // within half a byte step of the alpha test's.
      {.name = "alpha on the discard's edge", .constants = true, .mod = {1, 1, 1, 0}, .add = {0, 0, 0, 1.0f / 256.0f}},
      {.name = "alpha about the alpha test's edge", .constants = true, .mod = {1, 1, 1, 1.0f / 512.0f},
       .add = {0, 0, 0, 128.25f / 255.0f}, .killBelow = 1e-6f, .alphaRef = 128},
      {.name = "unblended copy over a waiting clear", .stepped = true, .scaleX = 4.6f, .scaleY = 4.5f, .blend = false,
       .mod = {1, 1, 1, 1}, .add = {0, 0, 0, 0}, .clearFirst = true},
      {.name = "unblended copy into an opaque target", .scaleX = 4.6f, .scaleY = 4.5f, .blend = false,
       .mod = {1, 1, 1, 1}, .add = {0, 0, 0, 0}, .opaqueTarget = true},
      {.name = "unblended copy mirrored across", .scaleX = 4.6f, .scaleY = 4.5f, .blend = false, .mod = {1, 1, 1, 1},
       .add = {0, 0, 0, 0}, .clearFirst = true, .mirrored = true},
      {.name = "mirrored across at 3 times", .stepped = true, .mirrored = true},
      {.name = "blended into an opaque target", .stepped = true, .opaqueTarget = true},
      // Clear blocks: discarded, then kept by an addend that lifts their
      // alpha, then lifted and tested by a discard of red.
      {.name = "clear blocks at 1.5 times", .holes = true, .scaleX = 1.5f, .scaleY = 1.5f},
      {.name = "clear blocks at 3 times into an opaque target", .holes = true, .opaqueTarget = true},
      {.name = "clear blocks lifted by the addend", .holes = true, .scaleX = 1.5f, .scaleY = 2.0f, .constants = true,
       .mod = {1, 0.75f, 0.5f, 0.8f}, .add = {0, 0, 0, 2.0f / 255.0f}},
      {.name = "clear blocks lifted, and a discard by red", .holes = true, .constants = true, .mod = {1, 1, 1, 1},
       .add = {-0.2f, 0, 0, 2.0f / 255.0f}, .redKill = true, .killBelow = 0.1f},
      // Point-sampled sprites skip steps of clear texels too.
      {.name = "clear blocks point-sampled", .holes = true, .point = true, .scaleX = 1.5f, .scaleY = 1.5f},
      {.name = "clear blocks point-sampled, lifted by the addend", .holes = true, .point = true, .constants = true,
       .mod = {1, 0.75f, 0.5f, 0.8f}, .add = {0, 0, 0, 2.0f / 255.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto render = [&](bool fast, bool widest) {
      mDevice->setFastPathsEnabled(fast);
      mDevice->setWidestVectorsEnabled(widest);
      std::shared_ptr<QelGpuTexture> target;
      const std::shared_ptr<QelGpuSurface> surface = bindTarget(kW, kH, c.opaqueTarget, target);
      QelGpuImage image;
      if (!surface) return image;
      bindStandard(kW, kH, true);
      clampSampler(QelGpuFilter::Linear);
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, 0u);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
      if (c.clearFirst) {
        mDevice->clear(kQelGpuClearTarget, 0x80405060u, 0, 0);
      } else {
        // A varied picture under the sprites, drawn 1:1 (its texels of
        // alpha 0 discarded over a clear).
        mDevice->clear(kQelGpuClearTarget, 0xFF102030u, 0, 0);
        std::vector<Vertex> background;
        quad(background, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1});
        mDevice->setTexture(0, underTexture);
        mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);
        draw(background);
        mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
      }
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, c.alphaRef);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, c.blend ? 1u : 0u);
      mDevice->setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::SrcBlend, c.src);
      mDevice->setRenderState(QelGpuRenderState::DestBlend, c.dst);
      mDevice->setRenderState(QelGpuRenderState::SrcBlendAlpha, c.srcAlpha);
      mDevice->setRenderState(QelGpuRenderState::DestBlendAlpha, c.dstAlpha);
      if (c.point)
        for (auto f : {QelGpuSamplerState::MinFilter, QelGpuSamplerState::MagFilter})
          mDevice->setSamplerState(0, f, QelGpuFilter::Point);
      if (c.constants || c.redKill) {
        const float constants[12] = {-c.killBelow, 0, 0, 0, c.mod[0], c.mod[1], c.mod[2], c.mod[3],
                                     c.add[0], c.add[1], c.add[2], c.add[3]};
        mDevice->setPixelShaderConstantF(0, constants, 3);
        mDevice->setPixelShader(c.redKill ? redKillPs : alphaKillPs);
      }
      // Quads at several fractions of a pixel, one over the target's right
      // and lower edges, each texel stretched by the case's scale.
      std::vector<Vertex> sprites;
      const float w = kTw * c.scaleX, h = kTh * c.scaleY;
      const float at[][2] = {{3.25f, 2.7f}, {70.6f, 10.1f}, {130.0f, 40.45f}, {17.8f, 63.3f}, {kW - 40.3f, kH - 25.6f}};
      for (const auto& p : at)
        quad(sprites, p[0], p[1], p[0] + w, p[1] + h, {c.mod[0], c.mod[1], c.mod[2], c.mod[3]},
             {c.add[0], c.add[1], c.add[2], c.add[3]});
      if (c.mirrored)
        for (Vertex& v : sprites) v.u = 1.0f - v.u;
      mDevice->setTexture(0, c.holes ? holesTexture : c.stepped ? steppedTexture : randomTexture);
      draw(sprites);
      mDevice->setTexture(0, nullptr);
      mDevice->setPixelShader(mSpritePs);
      if (target) EXPECT_EQ(mDevice->capture(*target, image), QelGpuResult::Ok);
      else EXPECT_EQ(mDevice->capture(nullptr, image), QelGpuResult::Ok);
      return image;
    };
    const QelGpuImage general = render(false, true);
    ASSERT_EQ(general.pixels.size(), std::size_t{kW * kH});
    EXPECT_EQ(render(true, true).pixels, general.pixels);
    EXPECT_EQ(render(true, false).pixels, general.pixels);
  }
  mDevice->setWidestVectorsEnabled(true);
}

// A draw's sprites of one size a fraction of a pixel off alike take the
// same texel columns, and the taps of each texel row are kept for all of
// them rather than gathered for each. Sprites at 1.5 times and at 1:1,
// overlapping over a transparent layer, every one reaching the texture's
// last row and column, some cut by the target's right and lower edges (so
// taking other columns), sprites of two fractions or mirrored among them
// (so that the kept columns change and come back), and a second draw at
// the same places from another texture: each must give the general path's
// pixels, on one thread, on three, and on the portable instruction set.
TEST_F(Fixture, SpritesTakingTheSameTexelColumnsMatchTheGeneralPath) {
  constexpr std::uint32_t kW = 640, kH = 400, kSide = 32;  // large enough to be spread
  makeDevice(kW, kH);
  std::vector<std::uint32_t> first(kSide * kSide), second(kSide * kSide);
  for (std::uint32_t i = 0; i < kSide * kSide; ++i) {
    const std::uint32_t h = (i * 2654435761u) ^ ((i >> 3) * 40503u);
    const std::uint32_t a = (h >> 29) == 0 ? 0u : (h >> 29) == 1 ? 255u : (h >> 9) & 0xFF;
    first[i] = a << 24 | (h & 0xFFFFFFu);
    second[i] = first[i] ^ 0x5A3C9600u ^ (i * 0x01010101u & 0x00FF00FFu);
  }
  const std::shared_ptr<QelGpuTexture> textures[] = {makeTexture(kSide, kSide, QelGpuFormat::A8R8G8B8, first),
                                                     makeTexture(kSide, kSide, QelGpuFormat::A8R8G8B8, second)};
  ASSERT_TRUE(textures[0] && textures[1]);
  struct Case {
    const char* name;
    float side;                      // pixels the sprite spans
    float dx = -0.25f, dy = 0.3f;    // the fraction off
    float otherDx = 0.0f;            // where not 0: every other sprite's fraction across
    bool mirrorThird = false;        // every third sprite's u runs from 1 to 0
  };
  const Case cases[] = {
      {"at 1.5 times", 48.0f},
      {"at 1:1", 32.0f, 0.4f, -0.35f},
      {"at 1.5 times, two fractions in turn", 48.0f, -0.25f, 0.3f, 0.45f},
      {"at 1:1, every third mirrored", 32.0f, -0.25f, 0.3f, 0.0f, true},
      // The first column 0.002 texels after the first texel's centre, then
      // 0.002 before it: the same first taps over the row, the second ones
      // differing in the first column alone (the texel after the first,
      // then the first again).
      {"at 1.37 times, the first column either side of the first texel", 32 * 1.37f, 0.31226f, 0.3f, 0.31774f},
  };
  for (const Case& c : cases) {
    std::vector<Vertex> sprites;
    std::uint32_t seed = 7;
    for (std::uint32_t q = 0; q < 160; ++q) {
      seed = seed * 1103515245u + 12345u;
      // Some past the right and lower edges, the rest over the target.
      const float x = static_cast<float>((seed >> 8) % (kW - 8)) + (c.otherDx != 0.0f && q % 2 ? c.otherDx : c.dx);
      const float y = static_cast<float>((seed >> 20) % (kH - 8)) + c.dy;
      const std::size_t at = sprites.size();
      quad(sprites, x, y, x + c.side, y + c.side, {1.0f, 0.75f, 0.5f, 0.8f}, {0.05f, 0, 0, 0});
      if (c.mirrorThird && q % 3 == 2)
        for (std::size_t i = at; i < sprites.size(); ++i) sprites[i].u = 1.0f - sprites[i].u;
    }
    auto render = [&](bool fast, unsigned threads) {
      // A layer with alpha, as a frame's sprites are drawn into.
      std::shared_ptr<QelGpuTexture> layer;
      std::pair<QelGpuImage, QelGpuImage> images;
      if (!bindTarget(kW, kH, false, layer)) return images;
      bindOnThreads(fast, threads, kW, kH, textures[0], QelGpuFilter::Linear);
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, 0u);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
      mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
      mDevice->setRenderState(QelGpuRenderState::SrcBlendAlpha, QelGpuBlend::One);
      mDevice->setRenderState(QelGpuRenderState::DestBlendAlpha, QelGpuBlend::InvSrcAlpha);
      mDevice->clear(kQelGpuClearTarget, 0, 0, 0);
      draw(sprites);
      EXPECT_EQ(mDevice->capture(*layer, images.first), QelGpuResult::Ok);
      mDevice->setTexture(0, textures[1]);
      draw(sprites);
      EXPECT_EQ(mDevice->capture(*layer, images.second), QelGpuResult::Ok);
      return images;
    };
    SCOPED_TRACE(c.name);
    const auto general = render(false, 1);
    ASSERT_EQ(general.first.pixels.size(), std::size_t{kW * kH});
    EXPECT_NE(general.first.pixels, general.second.pixels);
    for (unsigned threads : {1u, 3u}) {
      SCOPED_TRACE(threads);
      const auto fast = render(true, threads);
      EXPECT_EQ(fast.first.pixels, general.first.pixels);
      EXPECT_EQ(fast.second.pixels, general.second.pixels);
    }
    mDevice->setWideVectorsEnabled(false);
    const auto portable = render(true, 1);
    mDevice->setWideVectorsEnabled(true);
    EXPECT_EQ(portable.first.pixels, general.first.pixels);
    EXPECT_EQ(portable.second.pixels, general.second.pixels);
  }
}

// A point-sampled sprite drawn larger repeats each texel row on the target
// rows below it, and the store takes those rows' source values from the
// first of them. Texel rows that differ only in the lowest bit of every
// byte, clear texels whose alpha is 1 on the next texel row, a sprite whose
// first rows read the texel row the one above it ended on in another
// colour, and one whose colour changes down it: each must give the general
// path's pixels, on one thread and with the draw spread over three.
TEST_F(Fixture, PointSpritesRepeatingTexelRowsMatchTheGeneralPath) {
  // The sprites lie in a cell, repeated over the target in a grid large
  // enough for the draw to be spread in bands; each column of cells is
  // moved down by kShift rows more than the one before, so that no row is
  // free of sprites and the bands' edges cut through them wherever they go.
  constexpr std::uint32_t kCellW = 120, kCellH = 72, kColumns = 8, kShift = 9;
  constexpr std::uint32_t kW = kCellW * kColumns, kH = kCellH * 9 + kShift * (kColumns - 1), kTw = 20, kTh = 8;
  makeDevice(kW, kH);
  std::vector<std::uint32_t> texels(kTw * kTh), under(kW * kH);
  const std::uint32_t alphas[] = {255, 128, 200, 64, 3, 2, 129, 254};
  for (std::uint32_t y = 0; y < kTh; ++y)
    for (std::uint32_t x = 0; x < kTw; ++x) {
      // Six clear texels across, wide enough to hold a whole lane step.
      const std::uint32_t a = x >= 8 && x < 14 ? 0u : alphas[(x + y / 2) % 8];
      const std::uint32_t base = a << 24 | ((x * 23) & 0xFF) << 16 | ((255 - x * 11) & 0xFF) << 8 | ((x * 7 + 100) & 0xFF);
      texels[y * kTw + x] = base ^ (y % 2 == 1 ? 0x01010101u : 0u);
    }
  for (std::uint32_t i = 0; i < kW * kH; ++i) under[i] = (i * 2246822519u) ^ (i >> 5);
  const auto texture = makeTexture(kTw, kTh, QelGpuFormat::A8R8G8B8, texels);
  const auto underTexture = makeTexture(kW, kH, QelGpuFormat::A8R8G8B8, under);
  ASSERT_TRUE(texture && underTexture);
  using B = QelGpuBlend;
  struct Case {
    const char* name;
    bool blend;
    B src, dst;
    std::uint32_t alphaRef;
  };
  const Case cases[] = {
      {"alpha blended", true, B::SrcAlpha, B::InvSrcAlpha, 0},
      {"premultiplied, alpha reference 100", true, B::One, B::InvSrcAlpha, 100},
      {"unblended", false, B::One, B::Zero, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto render = [&](bool fast, bool widest, unsigned threads) {
      mDevice->setFastPathsEnabled(fast);
      mDevice->setWidestVectorsEnabled(widest);
      mDevice->setRasterThreads(threads);
      std::shared_ptr<QelGpuTexture> target;
      const std::shared_ptr<QelGpuSurface> surface = bindTarget(kW, kH, false, target);
      QelGpuImage image;
      if (!surface) return image;
      bindStandard(kW, kH, true);
      clampSampler(QelGpuFilter::Point);
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 0u);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
      mDevice->clear(kQelGpuClearTarget, 0xFF102030u, 0, 0);
      std::vector<Vertex> background;
      quad(background, -0.5f, -0.5f, kW - 0.5f, kH - 0.5f, {1, 1, 1, 1});
      mDevice->setTexture(0, underTexture);
      draw(background);
      mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
      mDevice->setRenderState(QelGpuRenderState::AlphaRef, c.alphaRef);
      mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, c.blend ? 1u : 0u);
      mDevice->setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
      mDevice->setRenderState(QelGpuRenderState::SrcBlend, c.src);
      mDevice->setRenderState(QelGpuRenderState::DestBlend, c.dst);
      mDevice->setRenderState(QelGpuRenderState::SrcBlendAlpha, B::One);
      mDevice->setRenderState(QelGpuRenderState::DestBlendAlpha, B::InvSrcAlpha);
      // 2.5 pixels a texel across and down, and 3 down: two above each
      // other in one draw, the lower one's first rows on the texel row the
      // upper one's last rows read.
      std::vector<Vertex> sprites;
      auto sprite = [&](float x, float y, float h, float v0, float v1, std::initializer_list<float> mod,
                        std::initializer_list<float> add) {
        const std::size_t first = sprites.size();
        quad(sprites, x, y, x + kTw * 2.5f, y + h, mod, add);
        for (std::size_t i = first; i < sprites.size(); ++i) sprites[i].v = v0 + sprites[i].v * (v1 - v0);
      };
      for (std::uint32_t column = 0; column < kColumns; ++column)
        for (std::uint32_t top = column * kShift; top + kCellH <= kH; top += kCellH) {
          const float x = static_cast<float>(column * kCellW), y = static_cast<float>(top);
          sprite(x + 5.3f, y + 4.6f, 10, 0, 0.5f, {1, 0.9f, 1, 1}, {0, 0, 0, 0});
          sprite(x + 5.3f, y + 14.6f, 10, 0.4f, 0.9f, {0.6f, 1, 0.8f, 0.9f}, {0.02f, 0, 0, 0});
          sprite(x + 3.5f, y + 40.5f, kTh * 3.0f, 0, 1, {1, 0.75f, 0.5f, 0.8f}, {0.05f, 0, 0, 0});
          // 1.5 down: a texel row on one target row or two, so that the
          // rows whose values no row below takes come between those that do.
          sprite(x + 62.7f, y + 2.4f, kTh * 1.5f, 0, 1, {0.9f, 1, 0.7f, 1}, {0, 0.03f, 0, 0});
          // Its colour down it: from the top's to the bottom's.
          const std::size_t first = sprites.size();
          sprite(x + 62.7f, y + 30.2f, kTh * 2.5f, 0, 1, {1, 1, 1, 1}, {0, 0, 0, 0});
          for (std::size_t i = first; i < sprites.size(); ++i)
            if (sprites[i].y > y + 40.0f) {
              const float bottom[4] = {0.4f, 0.7f, 1.0f, 0.6f};
              std::copy(bottom, bottom + 4, sprites[i].mod);
            }
        }
      mDevice->setTexture(0, texture);
      draw(sprites);
      mDevice->setTexture(0, nullptr);
      EXPECT_EQ(mDevice->capture(*target, image), QelGpuResult::Ok);
      return image;
    };
    const QelGpuImage general = render(false, true, 1);
    ASSERT_EQ(general.pixels.size(), std::size_t{kW * kH});
    for (unsigned threads : {1u, 3u}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(render(true, true, threads).pixels, general.pixels);
      EXPECT_EQ(render(true, false, threads).pixels, general.pixels);
    }
  }
  mDevice->setWidestVectorsEnabled(true);
  mDevice->setRasterThreads(1);
}

}  // namespace
}  // namespace gpu_test
