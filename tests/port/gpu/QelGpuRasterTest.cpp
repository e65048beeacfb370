// Rasterisation, texturing, clearing and the pixel tests, checked against
// golden images and against pixel values worked out by hand.
#include <cstring>

#include "tests/port/gpu/QelGpuTestKit.h"

namespace gpu_test {
namespace {

// Lets the free function background() draw through the fixture, by way of a public member that
// forwards to draw().
class Raster : public Fixture {
 public:
  void drawBars(const std::vector<Vertex>& v) { draw(v); }
};

// Pixels are row-major with no gap between rows, so (8, 2) in a 64-wide image is element 136.
// There is no bounds check: x and y must lie inside the image.
std::uint32_t at(const QelGpuImage& image, std::uint32_t x, std::uint32_t y) { return image.pixels[y * image.width + x]; }

// Alpha falls from top to bottom while green rises, red rises from left to right, and blue
// alternates like a checkerboard, so a swapped channel or a shifted texel shows. In a 16 by 16
// gradient texel (15, 0) is 0xFFFF00FF and (0, 15) is 0x0000FFFF. Both sides must be at least 2,
// since w - 1 and h - 1 are divisors.
std::vector<std::uint32_t> gradient(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint32_t> p(w * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      p[y * w + x] = ((255 - y * 255 / (h - 1)) << 24) | ((x * 255 / (w - 1)) << 16) | ((y * 255 / (h - 1)) << 8) |
                     (((x + y) & 1) ? 0xFF : 0x40);
  return p;
}

TEST_F(Raster, ScissoredClearTouchesOnlyTheScissorRectangle) {
  mDevice->clear(kQelGpuClearTarget, 0xFF203040, 0, 0);
  mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
  // The rectangle is left, top, right, bottom, with right and bottom exclusive: (39, 29) is the
  // last pixel inside, and x = 40 or y = 30 is already outside.
  mDevice->setScissorRect({10, 5, 40, 30});
  mDevice->clear(kQelGpuClearTarget, 0xFFE0C000, 0, 0);
  const QelGpuImage image = backBuffer();
  EXPECT_EQ(at(image, 10, 5), 0xFFE0C000u);
  EXPECT_EQ(at(image, 39, 29), 0xFFE0C000u);
  EXPECT_EQ(at(image, 40, 29), 0xFF203040u);
  EXPECT_EQ(at(image, 39, 30), 0xFF203040u);
  EXPECT_EQ(at(image, 9, 5), 0xFF203040u);
  expectGolden("clear_scissor", image);
}

TEST_F(Raster, AClearOfDepthAloneKeepsTheStencilOfTheClearBefore) {
  bindStandard(64, 64, false);
  // The second clear covers the first's area but not its stencil part.
  mDevice->clear(kQelGpuClearTarget | kQelGpuClearZBuffer | kQelGpuClearStencil, 0xFF000000, 1.0f, 7);
  // The stencil argument 0 must be ignored because its flag is not set. Were it stored, the Equal
  // test against 7 below would reject the quad.
  mDevice->clear(kQelGpuClearTarget | kQelGpuClearZBuffer, 0xFF101010, 1.0f, 0);
  mDevice->setRenderState(QelGpuRenderState::StencilEnable, 1u);
  mDevice->setRenderState(QelGpuRenderState::StencilFunc, QelGpuCmp::Equal);
  mDevice->setRenderState(QelGpuRenderState::StencilRef, 7u);
  std::vector<Vertex> v;
  // Covers the left half only, so x = 40 still shows what the second clear left. The component 0.2
  // becomes 51, which is 0x33.
  quad(v, 0, 0, 32, 64, {1, 0.2f, 0.2f, 1});
  draw(v);
  const QelGpuImage image = backBuffer();
  EXPECT_EQ(at(image, 8, 8), 0xFFFF3333u) << "the stencil of the first clear passed the test";
  EXPECT_EQ(at(image, 40, 8), 0xFF101010u) << "the second clear's colour";
}

// Sets depth to 0.5 once, runs a draw and a colour clear that must not disturb it, then probes it
// with one quad behind and one in front.
TEST_F(Raster, ADepthClearOutlastsDrawsAndClearsThatLeaveDepthAlone) {
  bindStandard(64, 64, false);
  mDevice->clear(kQelGpuClearTarget | kQelGpuClearZBuffer | kQelGpuClearStencil, 0xFF000000, 0.5f, 0);
  std::vector<Vertex> v;
  quad(v, 0, 0, 64, 64, {0, 0, 1, 1});
  draw(v);  // depth off
  // The depth argument is 0 here but its flag is absent. If it reached the depth buffer, the quad
  // at 0.25 would fail the Less test too.
  mDevice->clear(kQelGpuClearTarget, 0xFF101010, 0, 0);
  mDevice->setRenderState(QelGpuRenderState::ZEnable, 1u);
  // With depth writes off, the probing quads leave the depth they are measured against unchanged.
  mDevice->setRenderState(QelGpuRenderState::ZWriteEnable, 0u);
  mDevice->setRenderState(QelGpuRenderState::ZFunc, QelGpuCmp::Less);
  v.clear();
  quad(v, 0, 0, 32, 64, {1, 0, 0, 1});
  quad(v, 32, 0, 64, 64, {0, 1, 0, 1});
  // quad() appends six vertices, so the first six belong to the left quad. Its 0.75 fails Less
  // against 0.5, while the right quad's 0.25 passes.
  for (std::size_t i = 0; i < v.size(); ++i) v[i].z = i < 6 ? 0.75f : 0.25f;
  draw(v);
  const QelGpuImage image = backBuffer();
  EXPECT_EQ(at(image, 8, 8), 0xFF101010u) << "behind the first clear's depth";
  EXPECT_EQ(at(image, 40, 8), 0xFF00FF00u) << "in front of it";
}

// Depth at the far plane, cleared or drawn, lies behind every nearer depth.
TEST_F(Raster, TheFarPlaneIsTheDeepestDepth) {
  struct Case {
    const char* name;
    // A negative firstZ means there is no first draw, and the tested quad then meets the cleared
    // depth directly.
    float clearZ, firstZ;  // the first draw writes its depth whatever the test
    float z;
    QelGpuCmp func;
    bool drawn;
  } cases[] = {
      {"nearer than a clear to the far plane", 1.0f, -1.0f, 0.5f, QelGpuCmp::Less, true},
      {"on a clear to the far plane", 1.0f, -1.0f, 1.0f, QelGpuCmp::Less, false},
      {"on a clear to the far plane, or equal", 1.0f, -1.0f, 1.0f, QelGpuCmp::LessEqual, true},
      {"nearer than a draw at the far plane", 0.5f, 1.0f, 0.9f, QelGpuCmp::Less, true},
  };
  bindStandard(64, 64, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mDevice->setRenderState(QelGpuRenderState::ZEnable, 0u);
    mDevice->clear(kQelGpuClearTarget | kQelGpuClearZBuffer | kQelGpuClearStencil, 0xFF000000, c.clearZ, 0);
    std::vector<Vertex> v;
    mDevice->setRenderState(QelGpuRenderState::ZEnable, 1u);
    mDevice->setRenderState(QelGpuRenderState::ZWriteEnable, 1u);
    if (c.firstZ >= 0.0f) {
      // Always lets the red quad replace a nearer depth. In the last case 1.0 must overwrite the
      // cleared 0.5; otherwise the green quad at 0.9 would be rejected.
      mDevice->setRenderState(QelGpuRenderState::ZFunc, QelGpuCmp::Always);
      quad(v, 0, 0, 64, 64, {1, 0, 0, 1});
      for (Vertex& e : v) e.z = c.firstZ;
      draw(v);
      // quad() appends, so without this the red quad would be drawn again together with the green
      // one.
      v.clear();
    }
    mDevice->setRenderState(QelGpuRenderState::ZFunc, c.func);
    quad(v, 0, 0, 64, 64, {0, 1, 0, 1});
    for (Vertex& e : v) e.z = c.z;
    draw(v);
    // Compares two booleans: whether the pixel turned green, and whether it should have. When the
    // quad is rejected, the black clear or the red first draw remains.
    EXPECT_EQ(at(backBuffer(), 8, 8) == 0xFF00FF00u, c.drawn);
  }
}

// Targets too large for the cache are cleared past it in whole lines; a
// scissor's edges fall within lines, which are filled word by word.
TEST_F(Raster, ClearsOfALargeTargetCoverExactlyTheirScissor) {
  // Large enough to take the path for big targets described above. The size is needed again for
  // the projection, the full-screen quad and the pixel scan.
  constexpr std::uint32_t kW = 1024, kH = 768;
  makeDevice(kW, kH);
  bindStandard(kW, kH, false);
  mDevice->clear(kQelGpuClearTarget | kQelGpuClearZBuffer | kQelGpuClearStencil, 0xFF203040, 0.75f, 0);
  mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
  // The left edge 3 and the right edge 1018 are not multiples of four pixels, so both sides of
  // each row end partway through a line.
  mDevice->setScissorRect({3, 2, 1018, 765});
  mDevice->clear(kQelGpuClearTarget | kQelGpuClearZBuffer | kQelGpuClearStencil, 0xFFE0C000, 0.25f, 0);
  // The blue quad has to reach the border outside the scissor as well, because that is where it
  // checks the first clear's depth.
  mDevice->setRenderState(QelGpuRenderState::ScissorTestEnable, 0u);
  // Behind the scissored depth, in front of the first clear's.
  mDevice->setRenderState(QelGpuRenderState::ZEnable, 1u);
  mDevice->setRenderState(QelGpuRenderState::ZFunc, QelGpuCmp::Less);
  std::vector<Vertex> v;
  quad(v, 0, 0, kW, kH, {0, 0, 1, 1});
  // Depth 0.5 lies between the two clears. It fails against 0.25 inside the scissor, leaving
  // 0xFFE0C000, and passes against 0.75 outside, giving blue. One image thus checks both colour
  // and depth.
  for (Vertex& e : v) e.z = 0.5f;
  draw(v);
  const QelGpuImage image = backBuffer();
  // Mismatches are counted and reported once, as an expectation for each of the 786432 pixels
  // could flood the log.
  std::size_t wrong = 0;
  for (std::uint32_t y = 0; y < kH; ++y)
    for (std::uint32_t x = 0; x < kW; ++x) {
      const bool in = x >= 3 && x < 1018 && y >= 2 && y < 765;
      wrong += at(image, x, y) != (in ? 0xFFE0C000u : 0xFF0000FFu);
    }
  EXPECT_EQ(wrong, 0u) << "pixels off the clears' colours or depths";
}

TEST_F(Raster, AnOverlayFadedToZeroAlphaDrawsNothingAndAnyAlphaLeftDraws) {
  bindStandard(64, 64);
  std::vector<std::uint32_t> texels(4 * 4, 0xFFC08040u);
  auto texture = makeTexture(4, 4, QelGpuFormat::A8R8G8B8, texels);
  ASSERT_TRUE(texture);
  mDevice->setTexture(0, texture);
  mDevice->setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
  mDevice->setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
  // With blending off, a pixel that passes the alpha test replaces the background outright, so
  // even a faint alpha gives a plain colour change.
  mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
  struct Case {
    const char* name;
    // In corner order a, b, c, d. The second case gives alpha to d alone, which belongs only to
    // the second triangle, so a decision to skip the draw cannot rest on the first triangle.
    float modAlpha[4];  // by corner
    // Added after the texture is modulated: with every corner at 0, an addend of 0.25 must still
    // carry the pixels past the alpha test.
    float addAlpha;
    bool draws;
  };
  const Case cases[] = {
      {"faded out", {0, 0, 0, 0}, 0, false},
      {"one corner still showing", {0, 0, 0, 0.5f}, 0, true},
      {"an addend alpha", {0, 0, 0, 0}, 0.25f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mDevice->clear(kQelGpuClearTarget, 0xFF203040, 0, 0);
    std::vector<Vertex> v;
    // Pixel centres lie at whole coordinates, so edges at -0.5 and 63.5 cover pixels 0 to 63
    // exactly.
    quad(v, -0.5f, -0.5f, 63.5f, 63.5f, {1, 1, 1, 0}, {0, 0, 0, c.addAlpha});
    // quad() gives the corners in the order a, b, c, a, c, d.
    const int corner[6] = {0, 1, 2, 0, 2, 3};
    // Corners a and c occur in both triangles, and the table gives both copies the same alpha,
    // which keeps the quad continuous along its diagonal.
    for (int i = 0; i < 6; ++i) v[static_cast<std::size_t>(i)].mod[3] = c.modAlpha[corner[i]];
    draw(v);
    const QelGpuImage image = backBuffer();
    std::size_t changed = 0;
    // Only the colour bits are compared, so a change of stored alpha alone does not count as
    // drawing.
    for (std::uint32_t p : image.pixels) changed += (p & 0xFFFFFFu) != 0x203040u;
    if (c.draws) EXPECT_GT(changed, 0u);
    else EXPECT_EQ(changed, 0u);
  }
}

TEST_F(Raster, EachTextureFormatSamplesItsTexels) {
  makeDevice(96, 24);
  bindStandard(96, 24);
  mDevice->clear(kQelGpuClearTarget, 0xFF808080, 0, 0);
  const QelGpuFormat formats[] = {QelGpuFormat::A8R8G8B8, QelGpuFormat::A1R5G5B5, QelGpuFormat::R5G6B5,
                                  QelGpuFormat::A4R4G4B4, QelGpuFormat::A8};
  const std::vector<std::uint32_t> texels = gradient(16, 16);
  // Blending over the grey clear turns each format's alpha into visible colour, so the golden
  // image checks alpha along with red, green and blue.
  mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
  mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
  mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
  float x = 2;
  for (QelGpuFormat f : formats) {
    auto texture = makeTexture(16, 16, f, texels);
    ASSERT_TRUE(texture);
    mDevice->setTexture(0, texture);
    std::vector<Vertex> v;
    // The half-pixel offset puts one texel on each pixel: the first quad spans 1.5 to 17.5 and
    // covers columns 2 to 17.
    quad(v, x - 0.5f, 3.5f, x + 15.5f, 19.5f, {1, 1, 1, 1});
    draw(v);
    // Sixteen pixels of quad and three of gap. The fifth quad starts at 2 + 4 * 19 = 78 and ends
    // at column 93, inside the 96-pixel target.
    x += 19;
  }
  expectGolden("texture_formats", backBuffer());
}


// One blend equation: src and dst are the factors applied to the drawn and the stored value, and
// op joins the products. RevSubtract takes the source product from the destination product.
struct BlendRow {
  QelGpuBlendOp op;
  QelGpuBlend src;
  QelGpuBlend dst;
};

// The eleven blend modes the graphics engine sets.
const BlendRow kBlendModes[11] = {
    {QelGpuBlendOp::Add, QelGpuBlend::One, QelGpuBlend::Zero},
    {QelGpuBlendOp::Add, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha},
    {QelGpuBlendOp::Add, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha},
    {QelGpuBlendOp::Add, QelGpuBlend::SrcAlpha, QelGpuBlend::One},
    {QelGpuBlendOp::RevSubtract, QelGpuBlend::SrcAlpha, QelGpuBlend::One},
    {QelGpuBlendOp::Add, QelGpuBlend::Zero, QelGpuBlend::SrcColor},
    {QelGpuBlendOp::Add, QelGpuBlend::DestColor, QelGpuBlend::InvSrcAlpha},
    {QelGpuBlendOp::Add, QelGpuBlend::InvDestColor, QelGpuBlend::One},
    {QelGpuBlendOp::Add, QelGpuBlend::InvDestColor, QelGpuBlend::InvSrcColor},
    {QelGpuBlendOp::Add, QelGpuBlend::InvDestColor, QelGpuBlend::Zero},
    {QelGpuBlendOp::Add, QelGpuBlend::Zero, QelGpuBlend::One},
};

// Takes separate rows for colour and alpha, and leaves blending and separate alpha switched on. A
// caller that wants one equation for all four channels must turn SeparateAlphaBlendEnable off
// again.
void setBlend(QelGpuDevice& d, const BlendRow& colour, const BlendRow& alpha) {
  d.setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
  // The three alpha states set below take effect only while this is on; without it the colour row
  // governs alpha as well.
  d.setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
  d.setRenderState(QelGpuRenderState::BlendOp, colour.op);
  d.setRenderState(QelGpuRenderState::SrcBlend, colour.src);
  d.setRenderState(QelGpuRenderState::DestBlend, colour.dst);
  d.setRenderState(QelGpuRenderState::BlendOpAlpha, alpha.op);
  d.setRenderState(QelGpuRenderState::SrcBlendAlpha, alpha.src);
  d.setRenderState(QelGpuRenderState::DestBlendAlpha, alpha.dst);
}

// Draws four horizontal bars of equal height: black, white, orange and light blue. With h = 32
// they start at rows 0, 8, 16 and 24. The current blend state applies to them, so this has to run
// before setBlend().
void background(Raster& t, std::uint32_t w, std::uint32_t h) {
  std::vector<Vertex> v;
  const float bars[4][4] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 0.25f, 0, 1}, {0, 0.5f, 1, 1}};
  for (int b = 0; b < 4; ++b) {
    const float y0 = static_cast<float>(h) * static_cast<float>(b) / 4.0f;
    Fixture::quad(v, 0, y0, static_cast<float>(w), y0 + static_cast<float>(h) / 4.0f,
                  {bars[b][0], bars[b][1], bars[b][2], bars[b][3]});
  }
  t.drawBars(v);
}

// Each mode gets its own column, 8 pixels wide, crossing all four bars. A probe at x = 8 * m + 3
// therefore reads mode m, and its row picks the bar: 12 is white, 20 is orange.
TEST_F(Raster, ElevenBlendModesOverAKnownBackground) {
  makeDevice(88, 32);
  bindStandard(88, 32, false);
  mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
  background(*this, 88, 32);
  for (int m = 0; m < 11; ++m) {
    // The same row drives alpha, so the stored alpha may change with the mode. Most probes below
    // mask it off; the one for the last mode, which keeps the destination, compares all four
    // channels.
    setBlend(*mDevice, kBlendModes[m], kBlendModes[m]);
    std::vector<Vertex> v;
    const float x = static_cast<float>(m * 8);
    // Covers six of the column's eight pixels, leaving a strip of bare background on either side
    // to compare with.
    quad(v, x + 1, 0, x + 7, 32, {0.8f, 0.4f, 0.2f, 0.6f});
    draw(v);
  }
  const QelGpuImage image = backBuffer();
  // Alpha mode over white: 0.8 * 0.6 + 1 * 0.4 and so on.
  EXPECT_EQ(at(image, 8 + 3, 12) & 0xFFFFFFu, 0xE0A385u);
  // Modulate over white keeps the source colour; Keep leaves the background.
  EXPECT_EQ(at(image, 40 + 3, 12) & 0xFFFFFFu, 0xCC6633u);
  EXPECT_EQ(at(image, 80 + 3, 12), 0xFFFFFFFFu);
  // Sub over the orange bar: 1 - 0.48, 0.25 - 0.24, 0 - 0.12 clamped.
  EXPECT_EQ(at(image, 32 + 3, 20) & 0xFFFFFFu, 0x850300u);
  expectGolden("blend_modes", image);
}

// Draws half-transparent black over white in a texture target, first with alpha kept and then with
// alpha blended by the colour equation, and reads the target itself through capture().
TEST_F(Raster, SeparateAlphaBlendingWritesTheAlphaOfItsOwnMode) {
  auto target = std::shared_ptr<QelGpuTexture>();
  ASSERT_EQ(mDevice->createTexture(8, 8, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, target),
            QelGpuResult::Ok);
  std::shared_ptr<QelGpuSurface> surface;
  ASSERT_EQ(target->getSurfaceLevel(0, surface), QelGpuResult::Ok);
  ASSERT_EQ(mDevice->setRenderTarget(0, surface), QelGpuResult::Ok);
  bindStandard(8, 8, false);
  // The stored alpha 0x40, about 0.25, differs from both 0 and 1, so keeping it, replacing it and
  // blending it all give different results.
  mDevice->clear(kQelGpuClearTarget, 0x40FFFFFF, 0, 0);
  // Colour: alpha blending; alpha: Keep.
  setBlend(*mDevice, kBlendModes[1], kBlendModes[10]);
  std::vector<Vertex> v;
  quad(v, 0, 0, 8, 8, {0.0f, 0.0f, 0.0f, 0.5f});
  draw(v);
  QelGpuImage image;
  ASSERT_EQ(mDevice->capture(*target, image), QelGpuResult::Ok);
  // Colour is 0 * 0.5 + 1 * 0.5, which rounds to 0x80, while alpha stays at the cleared 0x40.
  EXPECT_EQ(at(image, 4, 4), 0x40808080u);
  // Without separate alpha the colour mode also blends alpha: 0.5 * 0.5 + 0.25 * 0.5.
  mDevice->setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 0u);
  mDevice->clear(kQelGpuClearTarget, 0x40FFFFFF, 0, 0);
  draw(v);
  ASSERT_EQ(mDevice->capture(*target, image), QelGpuResult::Ok);
  // With 0x40 as 0.251 the sum is 0.3755, or 95.7 of 255, which rounds to 96, that is 0x60.
  EXPECT_EQ(at(image, 4, 4) >> 24, 0x60u);
}

TEST_F(Raster, StencilMasksLaterDraws) {
  bindStandard(64, 64, false);
  mDevice->clear(kQelGpuClearTarget | kQelGpuClearStencil | kQelGpuClearZBuffer, 0xFF000000, 1.0f, 0);
  mDevice->setRenderState(QelGpuRenderState::StencilEnable, 1u);
  // Write 1 into a diamond without touching colour.
  mDevice->setRenderState(QelGpuRenderState::ColorWriteEnable, 0u);
  mDevice->setRenderState(QelGpuRenderState::StencilFunc, QelGpuCmp::Always);
  mDevice->setRenderState(QelGpuRenderState::StencilRef, 1u);
  mDevice->setRenderState(QelGpuRenderState::StencilPass, QelGpuStencilOp::Replace);
  Vertex c{};
  std::vector<Vertex> diamond;
  auto vtx = [&](float x, float y) {
    Vertex v = c;
    v.x = x;
    v.y = y;
    return v;
  };
  // Two triangles split along the vertical line x = 32, both wound clockwise on screen.
  diamond.insert(diamond.end(), {vtx(32, 8), vtx(56, 32), vtx(32, 56), vtx(32, 8), vtx(32, 56), vtx(8, 32)});
  draw(diamond);
  EXPECT_EQ(at(backBuffer(), 32, 32), 0xFF000000u) << "colour writes were masked";
  mDevice->setRenderState(QelGpuRenderState::ColorWriteEnable, 0xFu);
  // If Replace stayed on, the NotEqual draw would write 1 outside the diamond as well and destroy
  // the mask.
  mDevice->setRenderState(QelGpuRenderState::StencilPass, QelGpuStencilOp::Keep);
  std::vector<Vertex> inside, outside;
  // The reference is still 1 from the mask pass, so Equal selects the diamond and NotEqual the
  // rest. Both quads cover the whole target, which leaves the stencil alone to decide the colours.
  mDevice->setRenderState(QelGpuRenderState::StencilFunc, QelGpuCmp::Equal);
  quad(inside, 0, 0, 64, 64, {1, 0.2f, 0.2f, 1});
  draw(inside);
  mDevice->setRenderState(QelGpuRenderState::StencilFunc, QelGpuCmp::NotEqual);
  quad(outside, 0, 0, 64, 64, {0.2f, 0.2f, 1, 1});
  draw(outside);
  const QelGpuImage image = backBuffer();
  EXPECT_EQ(at(image, 32, 32), 0xFFFF3333u);
  EXPECT_EQ(at(image, 2, 2), 0xFF3333FFu);
  expectGolden("stencil_mask", image);
}

// Each case loads a start value by a stencil clear, applies the operation with an invisible draw,
// then draws white where the stencil equals the expected value.
TEST_F(Raster, StencilOperationsFollowTheirRules) {
  struct Case {
    // The starts sit at the limits of eight bits: Incr wraps 255 to 0 and Decr wraps 0 to 255,
    // where IncrSat and DecrSat stay put.
    QelGpuStencilOp op;
    std::uint32_t start;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {QelGpuStencilOp::Keep, 5, 5},      {QelGpuStencilOp::Zero, 5, 0},      {QelGpuStencilOp::Replace, 5, 9},
      {QelGpuStencilOp::IncrSat, 255, 255}, {QelGpuStencilOp::Incr, 255, 0},  {QelGpuStencilOp::DecrSat, 0, 0},
      {QelGpuStencilOp::Decr, 0, 255},    {QelGpuStencilOp::Invert, 0x0F, 0xF0},
  };
  bindStandard(64, 64, false);
  mDevice->setRenderState(QelGpuRenderState::StencilEnable, 1u);
  // Nine is the value Replace stores. It differs from that case's start of 5, so a Replace that
  // did nothing would be noticed.
  mDevice->setRenderState(QelGpuRenderState::StencilRef, 9u);
  mDevice->setRenderState(QelGpuRenderState::ColorWriteEnable, 0u);
  for (const Case& c : cases) {
    mDevice->clear(kQelGpuClearStencil, 0, 0, c.start);
    mDevice->setRenderState(QelGpuRenderState::StencilPass, c.op);
    mDevice->setRenderState(QelGpuRenderState::StencilFunc, QelGpuCmp::Always);
    std::vector<Vertex> v;
    quad(v, 0, 0, 64, 64, {1, 1, 1, 1});
    draw(v);
    // Read the stencil back through an Equal test.
    mDevice->setRenderState(QelGpuRenderState::StencilPass, QelGpuStencilOp::Keep);
    mDevice->setRenderState(QelGpuRenderState::StencilFunc, QelGpuCmp::Equal);
    mDevice->setRenderState(QelGpuRenderState::StencilRef, c.expected);
    mDevice->setRenderState(QelGpuRenderState::ColorWriteEnable, 0xFu);
    mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
    draw(v);
    // White means the stencil held exactly c.expected; any other value fails the Equal test and
    // leaves the black clear.
    EXPECT_EQ(at(backBuffer(), 10, 10), 0xFFFFFFFFu) << "operation " << static_cast<int>(c.op);
    // Restores the state the next case starts from. Without it Replace would write the 0 expected
    // by the Zero case before it instead of 9.
    mDevice->setRenderState(QelGpuRenderState::StencilRef, 9u);
    mDevice->setRenderState(QelGpuRenderState::ColorWriteEnable, 0u);
  }
}

TEST_F(Raster, RenderTargetDrawnIntoTheBackBuffer) {
  std::shared_ptr<QelGpuTexture> target;
  ASSERT_EQ(mDevice->createTexture(32, 32, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default,
                                   target),
            QelGpuResult::Ok);
  std::shared_ptr<QelGpuSurface> colour, depth, back, autoDepth;
  ASSERT_EQ(target->getSurfaceLevel(0, colour), QelGpuResult::Ok);
  ASSERT_EQ(mDevice->createDepthStencilSurface(32, 32, QelGpuFormat::D24S8, true, depth), QelGpuResult::Ok);
  ASSERT_EQ(mDevice->getBackBuffer(0, back), QelGpuResult::Ok);
  // Both the back buffer and the device's own depth surface are fetched before the switch, so that
  // the second half can bind them again.
  ASSERT_EQ(mDevice->getDepthStencilSurface(autoDepth), QelGpuResult::Ok);

  ASSERT_EQ(mDevice->setRenderTarget(0, colour), QelGpuResult::Ok);
  ASSERT_EQ(mDevice->setDepthStencilSurface(depth), QelGpuResult::Ok);
  // The projection depends on the target's size, so it is set again after each change of target.
  bindStandard(32, 32, false);
  mDevice->clear(kQelGpuClearTarget, 0xFF102030, 0, 0);
  std::vector<Vertex> v;
  quad(v, 4, 4, 20, 28, {1, 0.5f, 0, 1});
  // Overlaps the first quad in x 14 to 19 and y 10 to 17, where the later quad wins.
  quad(v, 14, 10, 30, 18, {0, 0.75f, 1, 1});
  draw(v);

  // The texture has to stop being the render target before it is sampled as a source in the next
  // draw.
  ASSERT_EQ(mDevice->setRenderTarget(0, back), QelGpuResult::Ok);
  ASSERT_EQ(mDevice->setDepthStencilSurface(autoDepth), QelGpuResult::Ok);
  bindStandard(64, 64, true);
  mDevice->clear(kQelGpuClearTarget, 0xFF404040, 0, 0);
  mDevice->setTexture(0, target);
  std::vector<Vertex> sprite;
  // Exactly 32 pixels wide and high and shifted by half a pixel, so pixel centres fall on texel
  // centres and sampling mixes no neighbours.
  quad(sprite, 7.5f, 15.5f, 39.5f, 47.5f, {1, 1, 1, 1});
  draw(sprite);
  const QelGpuImage image = backBuffer();
  QelGpuImage rt;
  ASSERT_EQ(mDevice->capture(colour.get(), rt), QelGpuResult::Ok);
  // Texel-exact copy: back-buffer pixel (8 + i, 16 + j) is target texel (i, j).
  EXPECT_EQ(at(image, 8 + 5, 16 + 5), at(rt, 5, 5));
  // Texel (5, 5) belongs to the first quad. Texel (20, 12) belongs to the second alone, since the
  // first ends before x = 20, so the two checks compare different colours.
  EXPECT_EQ(at(image, 8 + 20, 16 + 12), at(rt, 20, 12));
  expectGolden("render_target", image);
}

TEST_F(Raster, LinesAndPointsCoverTheirPixels) {
  bindStandard(64, 64, false);
  mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
  auto vtx = [](float x, float y, float r, float g, float b) {
    Vertex v{};
    v.x = x;
    v.y = y;
    v.mod[0] = r;
    v.mod[1] = g;
    v.mod[2] = b;
    v.mod[3] = 1;
    return v;
  };
  std::vector<Vertex> lines = {
      vtx(2, 5, 1, 1, 1),   vtx(10, 5, 1, 1, 1),   // horizontal: pixels 2..9
      vtx(4, 10, 1, 0, 0),  vtx(60, 40, 0, 0, 1),  // shallow, colour ramp
      vtx(30, 60, 0, 1, 0), vtx(40, 12, 1, 1, 0),  // steep, upwards
      vtx(60, 2, 1, 0, 1),  vtx(40, 22, 0, 1, 1),  // diagonal, leftwards
  };
  draw(lines, QelGpuPrimitive::LineList);
  std::vector<Vertex> points;
  // The fractions make the rounding visible: x = 4.2 picks column 4, but y = 50.7 picks row 51, as
  // row 50 lies below the range 50.2 to 51.2.
  for (int i = 0; i < 8; ++i) points.push_back(vtx(4.2f + 7.0f * static_cast<float>(i), 50.7f, 1, 1, 1));
  draw(points, QelGpuPrimitive::PointList);
  const QelGpuImage image = backBuffer();
  // Goes two pixels past either end of the line, which shows that the end point at x = 10 is left
  // out.
  for (std::uint32_t x = 0; x < 12; ++x)
    EXPECT_EQ(at(image, x, 5), x >= 2 && x <= 9 ? 0xFFFFFFFFu : 0xFF000000u) << "horizontal line pixel " << x;
  // A point covers the pixel whose centre lies in [x - 0.5, x + 0.5).
  EXPECT_EQ(at(image, 4, 51), 0xFFFFFFFFu);
  EXPECT_EQ(at(image, 4, 50), 0xFF000000u);
  expectGolden("lines_points", image);
}

// Additive blending makes the colour count the coverage: 0.25 drawn once gives 0x40, twice gives
// 0x80, and a gap stays black.
TEST_F(Raster, SharedEdgesAreCoveredExactlyOnce) {
  bindStandard(64, 64, false);
  mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
  // The alpha row replaces instead of adding, so alpha stays 0xFF and the whole pixel can be
  // compared.
  setBlend(*mDevice, {QelGpuBlendOp::Add, QelGpuBlend::One, QelGpuBlend::One},
           {QelGpuBlendOp::Add, QelGpuBlend::One, QelGpuBlend::Zero});
  // A fan of triangles with awkward vertex positions around an inner point,
  // tiling the rectangle (3.25, 2.5) - (60.75, 61) exactly.
  auto vtx = [](float x, float y) {
    Vertex v{};
    v.x = x;
    v.y = y;
    v.mod[0] = v.mod[1] = v.mod[2] = 0.25f;
    v.mod[3] = 1;
    return v;
  };
  const float ring[][2] = {{3.25f, 2.5f},  {20.5f, 2.5f},  {41.0f, 2.5f}, {60.75f, 2.5f}, {60.75f, 30.3f},
                           {60.75f, 61.0f}, {33.3f, 61.0f}, {3.25f, 61.0f}, {3.25f, 17.0f}};
  const Vertex centre = vtx(31.37f, 29.91f);
  std::vector<Vertex> fan;
  const int n = sizeof ring / sizeof ring[0];
  for (int i = 0; i < n; ++i) {
    fan.push_back(centre);
    fan.push_back(vtx(ring[i][0], ring[i][1]));
    // The modulo joins the last ring point to the first and closes the fan: nine points give nine
    // triangles.
    fan.push_back(vtx(ring[(i + 1) % n][0], ring[(i + 1) % n][1]));
  }
  draw(fan);
  const QelGpuImage image = backBuffer();
  for (std::uint32_t y = 0; y < 64; ++y) {
    for (std::uint32_t x = 0; x < 64; ++x) {
      // Whole-number pixel centres inside the rectangle: 3.25 to 60.75 gives columns 4 to 60, and
      // 2.5 to 61 gives rows 3 to 60. Row 61 lies exactly on the bottom edge, which is exclusive.
      const bool inside = x >= 4 && x <= 60 && y >= 3 && y <= 60;
      ASSERT_EQ(at(image, x, y), inside ? 0xFF404040u : 0xFF000000u) << "pixel " << x << ", " << y;
    }
  }
}

TEST_F(Raster, CullModesDropTheirWinding) {
  struct Case {
    QelGpuCull cull;
    bool clockwiseDrawn;
    bool counterClockwiseDrawn;
  };
  // The mode names the winding that is dropped, not the one that is kept.
  const Case cases[] = {{QelGpuCull::None, true, true}, {QelGpuCull::CW, false, true}, {QelGpuCull::CCW, true, false}};
  bindStandard(64, 64, false);
  for (const Case& c : cases) {
    mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
    mDevice->setRenderState(QelGpuRenderState::CullMode, c.cull);
    std::vector<Vertex> v;
    quad(v, 2, 2, 20, 20, {1, 1, 1, 1});         // clockwise on screen
    std::vector<Vertex> w;
    quad(w, 30, 2, 50, 20, {1, 1, 1, 1});
    // Exchanging the second and third vertex of each triangle reverses its winding while covering
    // the same pixels.
    std::swap(w[1], w[2]);
    std::swap(w[4], w[5]);                       // counter-clockwise
    // Both windings go into one draw, so culling has to be decided for each triangle and not for
    // the whole call.
    v.insert(v.end(), w.begin(), w.end());
    draw(v);
    const QelGpuImage image = backBuffer();
    EXPECT_EQ(at(image, 10, 10) == 0xFFFFFFFFu, c.clockwiseDrawn) << "cull " << static_cast<int>(c.cull);
    EXPECT_EQ(at(image, 40, 10) == 0xFFFFFFFFu, c.counterClockwiseDrawn) << "cull " << static_cast<int>(c.cull);
  }
}

TEST_F(Raster, IndexedAndStripDrawsMatchTheListDraw) {
  bindStandard(64, 64, false);
  std::vector<Vertex> list;
  quad(list, 5.5f, 7.25f, 50.5f, 41.75f, {0.9f, 0.3f, 0.6f, 1});
  // Entries 2 and 4 are the two copies of corner c and must change together. The indexed draws
  // have a single c and could not match the list otherwise.
  list[2].mod[0] = 0.1f;  // a colour ramp makes vertex mix-ups visible
  list[4].mod[0] = 0.1f;
  mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
  draw(list);
  const QelGpuImage expected = backBuffer();

  // Unique corners a, b, c, d; the list is a b c, a c d.
  const std::vector<Vertex> corners = {list[0], list[1], list[2], list[5]};
  std::shared_ptr<QelGpuVertexBuffer> vb;
  ASSERT_EQ(mDevice->createVertexBuffer(4 * sizeof(Vertex), kQelGpuUsageDynamic | kQelGpuUsageWriteOnly,
                                        QelGpuPool::Default, vb),
            QelGpuResult::Ok);
  void* data = nullptr;
  ASSERT_EQ(vb->lock(0, 0, data, kQelGpuLockDiscard), QelGpuResult::Ok);
  std::memcpy(data, corners.data(), 4 * sizeof(Vertex));
  vb->unlock();
  ASSERT_EQ(mDevice->setStreamSource(0, vb, 0, sizeof(Vertex)), QelGpuResult::Ok);
  for (QelGpuFormat format : {QelGpuFormat::Index16, QelGpuFormat::Index32}) {
    // The value 7 names no vertex in the four-vertex buffer, so ignoring the start index would
    // spoil the first triangle.
    const std::uint32_t indices[] = {7, 7, 0, 1, 2, 0, 2, 3};  // two leading dummies, start index 2
    const std::uint32_t size = qelGpuFormatBytes(format);
    std::shared_ptr<QelGpuIndexBuffer> ib;
    ASSERT_EQ(mDevice->createIndexBuffer(8 * size, 0, format, QelGpuPool::Managed, ib), QelGpuResult::Ok);
    ASSERT_EQ(ib->lock(0, 0, data, 0), QelGpuResult::Ok);
    for (int i = 0; i < 8; ++i) {
      if (size == 2) {
        const std::uint16_t v16 = static_cast<std::uint16_t>(indices[i]);
        std::memcpy(static_cast<std::uint8_t*>(data) + i * 2, &v16, 2);
      } else {
        std::memcpy(static_cast<std::uint8_t*>(data) + i * 4, &indices[i], 4);
      }
    }
    ib->unlock();
    ASSERT_EQ(mDevice->setIndices(ib), QelGpuResult::Ok);
    mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
    ASSERT_EQ(mDevice->drawIndexedPrimitive(QelGpuPrimitive::TriangleList, 0, 0, 4, 2, 2), QelGpuResult::Ok);
    EXPECT_EQ(backBuffer().pixels, expected.pixels) << "index size " << size;
  }
  {
    // Indices that reach only the middle of a longer named range, whose
    // other vertices lie elsewhere.
    std::vector<Vertex> padded(9, corners[0]);
    // The filler is corner a without its green. The real corners sit at 3 to 6, so an index off by
    // one, or counted from the wrong base, pulls in filler or another corner and changes the
    // image.
    for (Vertex& v : padded) v.mod[1] = 0.0f;
    std::copy(corners.begin(), corners.end(), padded.begin() + 3);
    std::shared_ptr<QelGpuVertexBuffer> longer;
    ASSERT_EQ(mDevice->createVertexBuffer(9 * sizeof(Vertex), 0, QelGpuPool::Managed, longer), QelGpuResult::Ok);
    ASSERT_EQ(longer->lock(0, 0, data, 0), QelGpuResult::Ok);
    std::memcpy(data, padded.data(), 9 * sizeof(Vertex));
    longer->unlock();
    const std::uint16_t middle[] = {3, 4, 5, 3, 5, 6};
    std::shared_ptr<QelGpuIndexBuffer> ib;
    ASSERT_EQ(mDevice->createIndexBuffer(sizeof middle, 0, QelGpuFormat::Index16, QelGpuPool::Managed, ib),
              QelGpuResult::Ok);
    ASSERT_EQ(ib->lock(0, 0, data, 0), QelGpuResult::Ok);
    std::memcpy(data, middle, sizeof middle);
    ib->unlock();
    ASSERT_EQ(mDevice->setIndices(ib), QelGpuResult::Ok);
    ASSERT_EQ(mDevice->setStreamSource(0, longer, 0, sizeof(Vertex)), QelGpuResult::Ok);
    mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
    // Names vertices 0 to 8 although the indices touch only 3 to 6. Treating the first vertex used
    // as number 0 would misplace every corner.
    ASSERT_EQ(mDevice->drawIndexedPrimitive(QelGpuPrimitive::TriangleList, 0, 0, 9, 0, 2), QelGpuResult::Ok);
    EXPECT_EQ(backBuffer().pixels, expected.pixels) << "the middle of a longer range";
  }
  // Strip a b d c is the list a b d, d b c: its odd triangle is swapped
  // back to clockwise, so counter-clockwise culling keeps both.
  const std::vector<Vertex> split = {corners[0], corners[1], corners[3], corners[3], corners[1], corners[2]};
  mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
  draw(split);
  const QelGpuImage splitImage = backBuffer();
  const std::vector<Vertex> strip = {corners[0], corners[1], corners[3], corners[2]};
  mDevice->setRenderState(QelGpuRenderState::CullMode, QelGpuCull::CCW);
  mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
  draw(strip, QelGpuPrimitive::TriangleStrip);
  EXPECT_EQ(backBuffer().pixels, splitImage.pixels);
  // Culling goes back to None so that, in the last check, an empty result cannot be put down to
  // winding.
  mDevice->setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
  // Indices outside the named vertex range draw nothing.
  mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
  ASSERT_EQ(mDevice->setStreamSource(0, vb, 0, sizeof(Vertex)), QelGpuResult::Ok);
  // The indices set last in this test begin 3, 4, 5, while the named range is 0 to 3, so 4 and 5
  // fall outside it. The call still reports Ok; the triangle is simply not drawn.
  ASSERT_EQ(mDevice->drawIndexedPrimitive(QelGpuPrimitive::TriangleList, 0, 0, 4, 0, 1), QelGpuResult::Ok);
  EXPECT_EQ(at(backBuffer(), 20, 20), 0xFF000000u);
}

TEST_F(Raster, TriangleCrossingTheNearPlaneIsClippedAndPerspectiveCorrect) {
  makeDevice(96, 64);
  bindStandard(96, 64);
  std::vector<std::uint32_t> checker(8 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker[y * 8 + x] = ((x + y) & 1) ? 0xFFF0E0C0u : 0xFF3050A0u;
  auto texture = makeTexture(8, 8, QelGpuFormat::A8R8G8B8, checker);
  mDevice->setTexture(0, texture);
  // The texture coordinate u runs from 0 to 4 across the floor, so wrapping repeats the checker
  // four times.
  mDevice->setSamplerState(0, QelGpuSamplerState::AddressU, QelGpuAddress::Wrap);
  // Perspective looking along +z from height 1 above a floor; near 0.5, far 20.
  const float n = 0.5f, f = 20.0f, q = f / (f - n);
  // Each row is dotted with the position, so w becomes the view depth z. Depth is (q * z - q * n)
  // / z, which is 0 at z = 0.5 and 1 at z = 20.
  const float proj[16] = {1.2f, 0, 0, 0, 0, 1.8f, 0, 0, 0, 0, q, -q * n, 0, 0, 1, 0};
  mDevice->setVertexShaderConstantF(0, proj, 4);
  mDevice->clear(kQelGpuClearTarget, 0xFF000000, 0, 0);
  auto vtx = [](float x, float z, float u, float v) {
    Vertex p{};
    p.x = x;
    p.y = -1.0f;
    p.z = z;
    p.u = u;
    p.v = v;
    p.mod[0] = p.mod[1] = p.mod[2] = p.mod[3] = 1;
    return p;
  };
  // The floor runs from behind the eye (z = -2) to z = 12.
  std::vector<Vertex> floor = {vtx(-3, -2, 0, 0), vtx(3, -2, 4, 0), vtx(3, 12, 4, 8),
                               vtx(-3, -2, 0, 0), vtx(3, 12, 4, 8), vtx(-3, 12, 0, 8)};
  draw(floor);
  const QelGpuImage image = backBuffer();
  // The horizon is at row 32. The floor's far edge projects to -1.8 / 12 = -0.15, about row 37, so
  // nothing should reach row 5.
  EXPECT_EQ(at(image, 48, 5), 0xFF000000u) << "above the horizon stays clear";
  // The view's lower edge meets the floor at z = 1.8, well in front of the near plane at 0.5, so
  // the clipped floor has to fill this row.
  EXPECT_NE(at(image, 48, 63), 0xFF000000u) << "the clipped floor reaches the bottom row";
  expectGolden("near_plane", image);
}

}  // namespace
}  // namespace gpu_test
