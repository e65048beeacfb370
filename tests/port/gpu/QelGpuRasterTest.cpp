// Rasterisation, texturing, clearing and the pixel tests, checked against
// golden images and against pixel values worked out by hand.
#include "tests/port/gpu/QelGpuTestKit.h"

namespace gpu_test {
namespace {

using Raster = Fixture;

std::uint32_t at(const QelGpuImage& image, std::uint32_t x, std::uint32_t y) { return image.pixels[y * image.width + x]; }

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

TEST_F(Raster, EachTextureFormatSamplesItsTexels) {
  makeDevice(96, 24);
  bindStandard(96, 24);
  mDevice->clear(kQelGpuClearTarget, 0xFF808080, 0, 0);
  const QelGpuFormat formats[] = {QelGpuFormat::A8R8G8B8, QelGpuFormat::A1R5G5B5, QelGpuFormat::R5G6B5,
                                  QelGpuFormat::A4R4G4B4, QelGpuFormat::A8};
  const std::vector<std::uint32_t> texels = gradient(16, 16);
  mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
  mDevice->setRenderState(QelGpuRenderState::SrcBlend, QelGpuBlend::SrcAlpha);
  mDevice->setRenderState(QelGpuRenderState::DestBlend, QelGpuBlend::InvSrcAlpha);
  float x = 2;
  for (QelGpuFormat f : formats) {
    auto texture = makeTexture(16, 16, f, texels);
    ASSERT_TRUE(texture);
    mDevice->setTexture(0, texture);
    std::vector<Vertex> v;
    quad(v, x - 0.5f, 3.5f, x + 15.5f, 19.5f, {1, 1, 1, 1});
    draw(v);
    x += 19;
  }
  expectGolden("texture_formats", backBuffer());
}

}  // namespace
}  // namespace gpu_test
