/*
 * Follows vertex buffers, index buffers, textures and render targets through creation, writes,
 * binding, device reset and deletion. Commands refer to a resource's handle, whose data() record
 * holds the device object and, where requested, a shadow copy that refills it after a reset.
 * Recorded commands take effect when the batch is consumed, so the checks come after exec()
 * returns and read contents back from the device or the shadow. Call counters on the device show
 * which binds and draws really reached it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "tests/engine/graphics/device/GfxTestEnv.h"

using G = QelSGraEng;

namespace {
// One four-float attribute makes a 16-byte vertex, so the three-vertex buffers in these tests hold
// 48 bytes.
QelVertexAttrList float4Layout() {
  G::QelVertexAttr a;
  a.type = 3;
  a.usage = 0;
  a.name = "position";
  return {a};
}

// The bytes are copied out before unlock(), because the locked pointer must not be used
// afterwards.
std::vector<uint8_t> bufferBytes(QelGpuBuffer& b) {
  void* p = nullptr;
  EXPECT_TRUE(qelGpuSucceeded(b.lock(0, 0, p, kQelGpuLockReadOnly)));
  std::vector<uint8_t> out(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + b.size());
  b.unlock();
  return out;
}

// Returns the pixels row by row with alpha in the top byte. The texture must already exist on the
// device, as the pointer is dereferenced without a check.
std::vector<uint32_t> texels(QelGpuDevice& gpu, const G::QelResTexture& t) {
  QelGpuImage img;
  EXPECT_TRUE(qelGpuSucceeded(gpu.capture(*t.handle()->data().texture, img)));
  return img.pixels;
}
}  // namespace

TEST_F(GfxTest, DeviceResetRestoresShadowedDynamicObjects) {
  initDevice(64, 64);
  G::QelResVB vb;
  G::QelResVB plain;
  G::QelResTexture managed;
  QelTSharedPointer<G::QelResRTarget> target(new G::QelResRTarget());
  std::vector<float> verts(12);
  for (size_t i = 0; i < verts.size(); ++i) verts[i] = float(i) + 0.5f;
  const uint32_t px[4] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
  // The last argument of CmdCreateVB asks for a shadow: vb passes 1 and gets its 48 bytes back
  // after the reset, while plain passes 0 and just gets a new buffer.
  exec(G::CmdCreateVB(vb.handle(), 1, float4Layout(), 3, 1),
       G::CmdWriteVB(vb.handle(), bytesOf(verts.data(), 48)),
       G::CmdCreateVB(plain.handle(), 1, float4Layout(), 3, 0),
       G::CmdCreateTex(&managed, 0, 0, 2, 2, 0), G::CmdWriteTex(managed.handle(), bytesOf(px, 16), 0, 0, 0, 2, 2),
       G::CmdCreateRTarget(target.get(), 0, 32, 16));
  // Taken before the reset so that the later comparison proves it is the same object and not a new
  // one with equal contents.
  const auto managedTexture = managed.handle()->data().texture;
  exec(G::CmdReset(64, 64, 1));

  ASSERT_TRUE(vb.handle()->data().buffer);
  std::vector<uint8_t> expect(48);
  std::memcpy(expect.data(), verts.data(), 48);
  EXPECT_EQ(bufferBytes(*vb.handle()->data().buffer), expect);
  EXPECT_TRUE(plain.handle()->data().buffer) << "re-created, contents undefined";
  EXPECT_EQ(managed.handle()->data().texture, managedTexture) << "managed objects are untouched";
  EXPECT_EQ(texels(gpu(), managed), std::vector<uint32_t>(px, px + 4));
  const G::QelRTargetData& rt = target->handle()->data();
  ASSERT_TRUE(rt.colour && rt.depthStencil);
  EXPECT_EQ(rt.colour->width(), 32u);
  EXPECT_EQ(rt.depthStencil->height(), 16u);
  EXPECT_EQ(rt.depthStencil->format(), QelGpuFormat::D24S8);
}

// The counters run on across resets, so a bind that reaches the device again raises them by one.
// If a reset left the cache in place, the repeated binds would be skipped and the counts would
// stay at 1.
TEST_F(GfxTest, EveryResetForgetsTheCachedBindings) {
  initDevice(64, 64);
  G::QelResVB vb;
  G::QelResTexture tex;
  exec(G::CmdCreateVB(vb.handle(), 0, float4Layout(), 3, 0), G::CmdCreateTex(&tex, 0, 0, 2, 2, 0),
       G::CmdSetCurrentVB(vb.handle()), G::CmdSetCurrentVB(vb.handle()), G::CmdSetCurrentTex(tex.handle(), 0),
       G::CmdSetCurrentTex(tex.handle(), 16));
  EXPECT_EQ(counts().setStreamSource, 1u) << "the second bind of the same buffer is skipped";
  EXPECT_EQ(counts().setTexture, 1u) << "stage 16 is ignored";
  // Both the reset command and the recovery at flip unbind everything on the
  // device, so the next binds must reach it again.
  exec(G::CmdReset(64, 64, 1), G::CmdSetCurrentVB(vb.handle()), G::CmdSetCurrentTex(tex.handle(), 0));
  EXPECT_EQ(counts().setStreamSource, 2u);
  // With true the lost device can be reset at once, so a single flip recovers it.
  gpu().injectDeviceLoss(true);
  exec(G::CmdFlip(), G::CmdSetCurrentVB(vb.handle()), G::CmdSetCurrentTex(tex.handle(), 0));
  EXPECT_EQ(counts().setStreamSource, 3u);
  EXPECT_EQ(counts().setTexture, 3u);
}

TEST_F(GfxTest, TextureWritesClipToTheTexture) {
  initDevice(8, 8);
  G::QelResTexture tex;
  // 16 x 1 source at x = -8 into a 64-wide texture: source columns 8-15 land in 0-7.
  std::vector<uint8_t> src(16);
  for (int i = 0; i < 16; ++i) src[i] = uint8_t(i + 1);
  // The ignored writes all aim at row 1, which must stay zero. The second covers columns -16 to
  // -1, the third has enough bytes for four texels but names format 0 instead of 5, and the fourth
  // needs 32 bytes and has 16.
  exec(G::CmdCreateTex(&tex, 0, 5, 64, 2, 0), G::CmdWriteTex(tex.handle(), bytesOf(src.data(), 16), 5, -8, 0, 16, 1),
       // Wholly outside, wrong format, and a source too short for its rectangle: all ignored.
       G::CmdWriteTex(tex.handle(), bytesOf(src.data(), 16), 5, -16, 1, 16, 1),
       G::CmdWriteTex(tex.handle(), bytesOf(src.data(), 16), 0, 0, 1, 4, 1),
       G::CmdWriteTex(tex.handle(), bytesOf(src.data(), 16), 5, 0, 1, 32, 1));
  const std::vector<uint32_t> t = texels(gpu(), tex);
  // The source bytes count up from 1, so column 0 receives source byte 8, whose value is 9. This
  // format's single byte is read back as alpha.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(t[x] >> 24, uint32_t(x + 9)) << "column " << x;
  EXPECT_EQ(t[8] >> 24, 0u);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(t[64 + x] >> 24, 0u) << "row 1 column " << x;
}

// Three bytes in red, green, blue order expand to a texel with full alpha: 11 22 33 becomes
// 0xFF112233. Refilling from the shadow has to go through the same expansion.
TEST_F(GfxTest, ThreeByteTextureShadowRestoresTheSameTexels) {
  initDevice(8, 8);
  G::QelResTexture tex;
  const uint8_t rgb[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  exec(G::CmdCreateTex(&tex, 1, 1, 2, 1, 1), G::CmdWriteTex(tex.handle(), bytesOf(rgb, 6), 1, 0, 0, 2, 1));
  const std::vector<uint32_t> expect = {0xFF112233u, 0xFF445566u};
  EXPECT_EQ(texels(gpu(), tex), expect);
  exec(G::CmdReset(8, 8, 1));
  ASSERT_TRUE(tex.handle()->data().texture);
  EXPECT_EQ(texels(gpu(), tex), expect);
}

TEST_F(GfxTest, BufferWritesAndDrawsStayInsideTheirBuffers) {
  initDevice(8, 8);
  G::QelResVB vb;
  G::QelResIB ib;
  std::vector<uint8_t> big(64, 0xAB);
  const uint16_t idx[3] = {0, 1, 2};
  // 64 bytes do not fit in the 48-byte buffer. The write is refused as a whole and not cut short,
  // which leaves the shadow at its initial zeros.
  exec(G::CmdCreateVB(vb.handle(), 0, float4Layout(), 3, 1), G::CmdWriteVB(vb.handle(), bytesOf(big.data(), 64)),
       G::CmdCreateIB(ib.handle(), 0, 0, 3, 0), G::CmdWriteIB(ib.handle(), bytesOf(idx, 6)));
  const QelSharedBuffer& shadow = *vb.handle()->data().shadow;
  EXPECT_EQ(std::vector<uint8_t>(shadow.data(), shadow.data() + shadow.size()), std::vector<uint8_t>(48, 0))
      << "a too-long write is refused";
  // Draw(2, 1, 1) needs vertices 1 to 3 when the last is 2, and DrawIndexed(2, 1, 3) runs past
  // index 2 in the same way. The other two rejected draws start at 0 but ask for more than three
  // vertices or indices.
  exec(G::CmdSetCurrentVB(vb.handle()), G::CmdSetCurrentIB(ib.handle()), G::CmdBeginScene(),
       G::CmdDraw(2, 1, 1), G::CmdDraw(3, 0, 2), G::CmdDrawIndexed(2, 1, 3), G::CmdDrawIndexed(2, 0, 6),
       G::CmdDraw(2, 0, 1), G::CmdDrawIndexed(2, 0, 3), G::CmdEndScene());
  EXPECT_EQ(dev().mRejectedDraws, 4u) << "the two draws inside the buffers go through";
}

TEST_F(GfxTest, DestroyedResourcesRecordTheirDelete) {
  initDevice(8, 8);
  QelTSharedPointer<G::QelResTexture> tex(new G::QelResTexture());
  // This second reference keeps the handle alive after tex.reset(), so its data can still be
  // inspected.
  QelTSharedPointer<G::QelHandleTexture> handle(tex->handle());
  exec(G::CmdCreateTex(tex.get(), 0, 0, 4, 4, 0));
  ASSERT_TRUE(handle->data().texture);
  // A write buffer must be open before the reset, because the resource's destructor records its
  // delete command there.
  mEng->queue().beginBuffer();
  tex.reset();
  EXPECT_EQ(mEng->queue().writeBuffer()->used(), 16u);
  EXPECT_TRUE(handle->data().texture) << "the device object lives until the delete has run";
  mEng->submitCmdBuffer();
  mEng->consumeCmdBuffer();
  EXPECT_FALSE(handle->data().texture);
}

// Needs no engine or device: the set and its textures are plain objects here, and nothing is
// created on a device.
TEST(TextureSet, RenderTargetSetHoldsItsColourTexture) {
  QelTSharedPointer<G::QelResRTarget> target(new G::QelResRTarget());
  G::QelTextureSet* set = target->getTextureSet();
  EXPECT_EQ(target->getTextureSet(), set) << "made once";
  EXPECT_EQ(set->getTexture(hashName("diffuse")), target->colourTexture());
  QelTSharedPointer<G::QelTextureSet> copy = set->clone();
  QelTSharedPointer<G::QelResTexture> other(new G::QelResTexture());
  copy->setTexture(hashName("diffuse"), other.get());
  EXPECT_EQ(set->getTexture(hashName("diffuse")), target->colourTexture()) << "the clone's entries are its own";
  EXPECT_EQ(copy->getTexture(hashName("PALETTE")), nullptr);
}

TEST_F(GfxTest, RenderTargetsChangeTheTargetSize) {
  initDevice(64, 48);
  QelTSharedPointer<G::QelResRTarget> target(new G::QelResRTarget());
  exec(G::CmdCreateRTarget(target.get(), 0, 32, 16));
  EXPECT_EQ(target->colourTexture()->mWidth, 32u);
  // Scissor rectangles follow the current target's size.
  exec(G::CmdBeginScene(), G::CmdSetCurrentRTarget(target->handle()), G::CmdSetCissorRect(-16, -8, 16, 16),
       G::CmdClear(1, 0, 0, 1, 1, 0, 1));
  EXPECT_EQ(dev().mTargetWidth, 32);
  EXPECT_EQ(dev().mTargetHeight, 16);
  QelGpuImage img;
  ASSERT_TRUE(qelGpuSucceeded(gpu().capture(*target->colourTexture()->handle()->data().texture, img)));
  EXPECT_EQ(img.pixels[0], 0xFFFF0000u) << "left half cleared";
  EXPECT_EQ(img.pixels[31], 0u) << "right half untouched";
  // A null target selects the back buffer again, which also brings back its 64 x 48 size.
  exec(G::CmdSetCurrentRTarget(nullptr), G::CmdEndScene());
  EXPECT_EQ(dev().mTargetWidth, 64);
  EXPECT_EQ(dev().mTargetHeight, 48);
}
