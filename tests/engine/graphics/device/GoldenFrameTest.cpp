/*
 * Renders one small frame through the command path and compares the captured back buffer with a
 * stored image. The resources are created in a first batch, so that the shader's result can be
 * checked before a second batch records the whole frame from BeginScene to Flip.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/device/QelGfxBuiltinShaders.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/engine/graphics/device/GfxTestEnv.h"

using G = QelSGraEng;

namespace {

// Just position and texture coordinates vary; the other attributes are equal at all six corners
// and so stay constant across the quad.
QelSpriteVertex vertex(float x, float y, float u, float v) {
  return {x, y, 0, u, v, {1, 1, 1, 1}, {0.125f, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
}

// The fallback joins two string literals, so QEL_BINARY_DIR must expand to a literal.
std::string actualDir() {
  const char* tmp = std::getenv("QEL_TEST_TMP");
  return tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
}

}  // namespace

TEST_F(GfxTest, ClearedFrameWithATexturedSpriteQuad) {
  constexpr int32_t W = 64, H = 48;
  initDevice(W, H);
  G::QelResShader shader;
  G::QelResTexture tex;
  G::QelResVB vb;
  // 4 x 4 texels: red, green, blue and white quarters; the top-left texel is
  // fully transparent and must be discarded.
  std::vector<uint32_t> texels(16);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      texels[y * 4 + x] = y < 2 ? (x < 2 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 2 ? 0xFF0000FFu : 0xFFFFFFFFu);
  // Red is kept under the zero alpha, so the corner would turn red if the alpha were ignored.
  texels[0] = 0x00FF0000u;
  exec(G::CmdCreateShader(shader.handle(), kQelSpriteVertexShaderSource, qelSpriteVertexLayout()),
       G::CmdCreateTex(&tex, 0, 0, 4, 4, 0),
       G::CmdWriteTex(tex.handle(), bytesOf(texels.data(), 64), 0, 0, 0, 4, 4),
       G::CmdCreateVB(vb.handle(), 1, qelSpriteVertexLayout(), 6, 1));
  ASSERT_EQ(shader.handle()->data().vertex->handle()->data().failed, 0);

  // Pixels from the target's centre, y up, to clip space.
  QelMatrix view, viewProj;
  // Scaling by 2 / W and 2 / H takes x = 16 to 0.5 and y = 12 to 0.5. The quad therefore fills the
  // middle 32 x 24 pixels, 8 x 6 for each texel.
  const float proj[16] = {2.0f / W, 0, 0, 0, 0, 2.0f / H, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  viewProj.assign(proj);
  const QelSpriteVertex quad[6] = {vertex(-16, -12, 0, 1), vertex(-16, 12, 0, 0), vertex(16, 12, 1, 0),
                                vertex(-16, -12, 0, 1), vertex(16, 12, 1, 0),  vertex(16, -12, 1, 1)};
  exec(G::CmdBeginScene(), G::CmdSetCissorRect(-W / 2, -H / 2, W, H), G::CmdClear(0.1f, 0.2f, 0.3f, 1, 1, 0, 7),
       G::CmdSetFaceCullingMode(0), G::CmdSetViewProjMat(shader.handle(), view, viewProj),
       G::CmdSetCurrentShader(shader.handle()), G::CmdSetCurrentTex(tex.handle(), 0),
       G::CmdSetSamplerState(0, 0, 0), G::CmdSetSamplerState(0, 1, 0), G::CmdSetSamplerState(0, 2, 1),
       G::CmdSetSamplerState(0, 3, 1), G::CmdSetBlendMode(1, 1), G::CmdSetCurrentVB(vb.handle()),
       G::CmdWriteVB(vb.handle(), bytesOf(quad, sizeof quad)), G::CmdDraw(2, 0, 2), G::CmdEndScene(),
       G::CmdFlip());
  // Checked before the image, because a rejected draw would otherwise show up just as a picture
  // mismatch.
  EXPECT_EQ(dev().mRejectedDraws, 0u);

  QelGpuImage img;
  ASSERT_TRUE(qelGpuSucceeded(gpu().capture(nullptr, img)));
  ASSERT_EQ(img.width, uint32_t(W));
  const std::string diff = qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/engine/graphics/device", actualDir(),
                                          "sprite_quad", img.width, img.height, img.pixels);
  EXPECT_TRUE(diff.empty()) << diff;
}
