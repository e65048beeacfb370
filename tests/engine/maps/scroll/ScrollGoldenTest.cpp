#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSOMapChip.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/engine/maps/scroll/ScrollFixture.h"

namespace {

// Four 16 x 16 tiles: clear, blue with a light corner, orange, green bar.
ms::Bytes tileTexture() {
  ms::Bytes px(64 * 16 * 4);
  for (uint32_t y = 0; y < 16; ++y) {
    for (uint32_t x = 0; x < 64; ++x) {
      const uint32_t t = x / 16, fx = x % 16;
      uint32_t c = 0;
      if (t == 1) c = (fx < 4 && y < 4) ? 0xffe0e0ffu : 0xff2848a0u;
      if (t == 2) c = 0xffe08020u;
      if (t == 3) c = y >= 10 ? 0xff30c040u : 0x00000000u;
      std::memcpy(&px[(y * 64 + x) * 4], &c, 4);
    }
  }
  return px;
}

// Scroll pictures: a frame of the scroll and the graph drawn one unit a
// pixel into the 416 x 240 screen and captured.
class ScrollPicture : public ScrollTest {
 protected:
  // The device, its renderers and a scroll of the map that draws point by
  // point into mGraph; null when the scroll refuses the map.
  QelScroll::SPtr pointScroll(const ms::Map& m) {
    initDevice(416, 240);
    mEng->createDefaultRenderers();
    QelScroll::SPtr s = build(m);
    if (!s) return s;
    runFrame();  // creates the chips' buffers on the device
    mGraph = new SG();
    s->setSceneGraph(mGraph.get());
    s->setMinFilterPoint();
    s->setMagFilterPoint();
    return s;
  }

  QelGpuImage drawFrame(QelScroll& s) {
    s.updateFrame();
    SG::QelSOPassList::SPtr list = mEng->defaultRenderingPass()->createPassList(nullptr, nullptr, mGraph.get());
    SG::QelPassContext* ctx = list->mContexts.front().get();
    const float scissor[4] = {-208, -120, 416, 240};
    std::memcpy(ctx->mScissor, scissor, sizeof scissor);
    // One unit a pixel; the stage depths 1000 to -1000 map into 0 to 1.
    const float ortho[16] = {2.0f / 416, 0, 0, 0, 0, 2.0f / 240, 0, 0, 0, 0, 1.0f / 2000, 0, 0, 0, 0.5f, 1};
    ctx->mCameraMatrix.assign(ortho);
    ctx->mMatricesDirty = 1;
    return render(list.get());
  }

  SG::SPtr mGraph;
};

TEST_F(ScrollPicture, TwoParallaxLayersAWaveAndAPaletteFrameRenderTheGoldenFrame) {
  initDevice(416, 240);
  mEng->createDefaultRenderers();
  ms::Map m = gridMap(25, 25);
  m.uvs.clear();
  for (int t = 0; t < 4; ++t) m.uvs.push_back({t * 0.25f, 1.0f});
  m.diffuse = tileTexture();
  // Screen 0: a checker of blue and orange; screen 1: clear with a green
  // floor in its bottom row.
  std::vector<uint16_t> checker(16), floor(16, 0);
  for (int i = 0; i < 16; ++i) checker[i] = static_cast<uint16_t>(1 + ((i + i / 4) & 1));
  for (int i = 12; i < 16; ++i) floor[i] = 3;
  m.screens = {checker, floor};
  m.layers = {{25, 25, 1, std::vector<uint16_t>(625, 0)}, {25, 25, 0, std::vector<uint16_t>(625, 1)}};
  m.paletteRows = 2;
  m.palette.assign(2 * 256 * 4, 0);
  for (int i = 0; i < 256 * 2; ++i) {
    const uint32_t grey = 0xff606060u;
    std::memcpy(&m.palette[4 * i], &grey, 4);
  }
  m.paletteGroups.push_back({hashName("Sky"), 1, 0, 4,
                             {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu, 0xff000000u, 0xff000000u,
                              0xff000000u, 0xff000000u},
                             {{hashName("Dusk"), 0xFFFF, {{0, 8}, {1, 8}}}}});
  QelScroll::SPtr s = pointScroll(m);
  ASSERT_TRUE(s);
  QelScroll::QelLayer* back = s->layer(0);
  back->mFactorX = back->mFactorY = 0.5f;
  back->mWaveAmpX = 5;
  back->mWaveFreqX = 0.8f;
  s->startPaletteAnime(1, hashName("Sky"), hashName("Dusk"));
  viewAt(800, 610);

  // The palette texture, four columns by both rows, in the top-left corner.
  QelTSharedPointer<G::QelTextureSet> paletteSet(new G::QelTextureSet());
  paletteSet->setTexture(hashName("diffuse"), s->paletteTexture());
  QelSOSprite::SPtr swatch(new QelSOSprite());
  const float corners[4][2] = {{-32, -16}, {-32, 16}, {32, 16}, {32, -16}};
  const float uvs[4][2] = {{0, 1}, {0, 0}, {4.0f / 256, 0}, {4.0f / 256, 1}};
  const float white[4] = {1, 1, 1, 1};
  QelSharedBuffer::SPtr cells(qelNewQuadCells(corners, uvs, white));
  swatch->setCell(cells.get(), 0);
  swatch->setTextureSet(paletteSet.get());
  swatch->mMinFilter = swatch->mMagFilter = 0;
  swatch->mParams.mLocalMatrix.translate({-160, 80, 0});
  mGraph->linkToPassList(swatch.get(), 40);

  const QelGpuImage img = drawFrame(*s);
  ASSERT_EQ(img.width * img.height, img.pixels.size());
  const std::string diff = qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/engine/maps/scroll", actualDir(),
                                          "two_layers_wave_palette", img.width, img.height, img.pixels);
  EXPECT_TRUE(diff.empty()) << diff;
}

// The window's quads off the map's grid draw nothing. A map of 8 x 8
// opaque tiles is seen from its middle and then five tiles further right,
// so the screen shows far beyond every edge of it: there only the cleared
// screen shows, on the map its tiles. A quad off the grid holds the texture
// coordinates of no tile (a new chip's are zero, the corner texel of the
// first tile) or of the tile it showed in an earlier window.
TEST_F(ScrollPicture, TheWindowsQuadsOffTheMapDrawNothing) {
  ms::Map m = ms::basicMap(2, 2);
  m.screens = {std::vector<uint16_t>(16, 2)};
  QelScroll::SPtr s = pointScroll(m);
  ASSERT_TRUE(s);
  // One frame drawn with the view at (x, y): the pixel at each of the
  // screen points, counted from the view's centre (x right, y up).
  auto frameAt = [&](float x, float y, const std::vector<std::array<int32_t, 2>>& points) {
    viewAt(x, y);
    const QelGpuImage img = drawFrame(*s);
    std::vector<uint32_t> out;
    for (const auto& p : points) {
      const int32_t px = 208 + p[0], py = 120 - p[1];
      out.push_back(img.width == 416 && img.height == 240 ? img.pixels[size_t(py) * 416 + size_t(px)] : 0);
    }
    return out;
  };
  // The cleared screen, drawn with the layer hidden.
  s->layer(0)->mVisible = 0;
  const uint32_t cleared = frameAt(64, 64, {{0, 0}})[0];
  s->layer(0)->mVisible = 1;
  struct View {
    float x, y;
    // Screen points on the map, then off it beyond each edge.
    std::vector<std::array<int32_t, 2>> onMap, offMap;
  };
  const View views[] = {
      {64, 64, {{0, 0}, {-60, 60}, {60, -60}}, {{-100, 0}, {100, 0}, {0, 100}, {0, -100}, {-200, -110}, {200, 110}}},
      {144, 64, {{-80, 0}, {-20, 60}}, {{-180, 0}, {20, 0}, {150, 0}, {-80, 100}, {-80, -100}, {200, -110}}},
  };
  for (const View& v : views) {
    const std::vector<uint32_t> on = frameAt(v.x, v.y, v.onMap), off = frameAt(v.x, v.y, v.offMap);
    for (size_t i = 0; i < on.size(); ++i)
      EXPECT_NE(on[i], cleared) << "view (" << v.x << ", " << v.y << "), the map at screen point (" << v.onMap[i][0]
                                << ", " << v.onMap[i][1] << ")";
    for (size_t i = 0; i < off.size(); ++i)
      EXPECT_EQ(off[i], cleared) << "view (" << v.x << ", " << v.y << "), off the map at screen point ("
                                 << v.offMap[i][0] << ", " << v.offMap[i][1] << ")";
  }
}

// A tile whose texels are all fully transparent is not sent where the
// built-in shader would discard every pixel of it: point sampling and no
// added alpha. A checker of clear and orange tiles gives the same bytes
// with the clear quads left out as with them drawn (an added alpha below
// the shader's threshold keeps them in), and with linear sampling, which
// takes in neighbouring texels, they are drawn again.
TEST_F(ScrollPicture, ClearTilesAreLeftOutOnlyWhereTheyCouldLeaveNoPixel) {
  ms::Map m = ms::basicMap(2, 2);
  m.diffuse = tileTexture();
  std::vector<uint16_t> checker(16);
  for (int i = 0; i < 16; ++i) checker[i] = static_cast<uint16_t>((i + i / 4) & 1 ? 2 : 0);
  m.screens = {checker};
  QelScroll::SPtr s = pointScroll(m);
  ASSERT_TRUE(s);
  viewAt(64, 64);
  QelSOMapChip* chip = s->layer(0)->chip();
  const QelGpuImage left = drawFrame(*s);
  EXPECT_EQ(chip->lastSentQuads(), 32u) << "the 32 orange tiles of the 8 x 8";
  chip->mParams.mLocalAddColor[3] = 0.5f / 256;
  const QelGpuImage drawn = drawFrame(*s);
  EXPECT_EQ(chip->lastSentQuads(), 64u) << "with an added alpha every tile";
  EXPECT_TRUE(left.pixels == drawn.pixels) << "the clear tiles left out change the picture";
  chip->mParams.mLocalAddColor[3] = 0;
  chip->mMagFilter = 1;
  drawFrame(*s);
  EXPECT_EQ(chip->lastSentQuads(), 64u) << "with linear sampling every tile";
}

}  // namespace
