// Device life: creation, display modes, reset and device loss, presentation,
// resource locking and the calls a caller may get wrong.
#include <cstring>
#include <functional>

#include "tests/port/gpu/QelGpuTestKit.h"

namespace gpu_test {
namespace {

using Device = Fixture;

// Stands in for a window: it reports a 40 by 30 client area and records what the latest present
// call passed. The size is packed into one number, width * 10000 + height, so 40 by 30 reads
// 400030, and the first pixel's top byte is forced to 0xFF before it is stored.
class FakePresenter : public QelGpuPresenter {
 public:
  void clientSize(std::uint32_t& width, std::uint32_t& height) override {
    width = 40;
    height = 30;
  }
  void present(const std::uint32_t* argb, std::uint32_t width, std::uint32_t height, std::uint32_t pitch,
               bool vsync) override {
    frames++;
    lastVsync = vsync;
    firstPixel = argb[0] | 0xFF000000u;
    size = width * 10000 + height;
    lastPitch = pitch;
  }
  int frames = 0;
  bool lastVsync = false;
  std::uint32_t firstPixel = 0, size = 0, lastPitch = 0;
};

// A refused reset leaves the device waiting: the cooperative level is DeviceNotReset and present
// reports DeviceLost until a reset succeeds. Releasing the object is enough for the same
// parameters to be accepted. The cases share one device, so the successful reset at the end of
// each is also what lets the next one start.
TEST_F(Device, ResetFailsWhileADefaultPoolObjectLives) {
  struct Case {
    const char* name;
    // The maker hands over its object as a shared pointer to const void, so that buffers, textures
    // and surfaces fit one table while each still gets its own deleter. The makers ignore the
    // create results; a failed creation shows up as a null object in the loop.
    std::function<std::shared_ptr<const void>(QelGpuDevice&)> make;
  };
  const Case cases[] = {
      {"dynamic vertex buffer",
       [](QelGpuDevice& d) {
         std::shared_ptr<QelGpuVertexBuffer> b;
         d.createVertexBuffer(64, kQelGpuUsageDynamic, QelGpuPool::Default, b);
         return std::shared_ptr<const void>(b);
       }},
      {"default-pool index buffer",
       [](QelGpuDevice& d) {
         std::shared_ptr<QelGpuIndexBuffer> b;
         d.createIndexBuffer(64, 0, QelGpuFormat::Index16, QelGpuPool::Default, b);
         return std::shared_ptr<const void>(b);
       }},
      {"render-target texture",
       [](QelGpuDevice& d) {
         std::shared_ptr<QelGpuTexture> t;
         d.createTexture(8, 8, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, t);
         return std::shared_ptr<const void>(t);
       }},
      {"surface of a render target whose texture is gone",
       [](QelGpuDevice& d) {
         // The texture pointer goes out of scope when the maker returns, so the surface alone has
         // to hold up the reset.
         std::shared_ptr<QelGpuTexture> t;
         d.createTexture(8, 8, 1, kQelGpuUsageRenderTarget, QelGpuFormat::A8R8G8B8, QelGpuPool::Default, t);
         std::shared_ptr<QelGpuSurface> s;
         t->getSurfaceLevel(0, s);
         return std::shared_ptr<const void>(s);
       }},
      {"depth-stencil surface",
       [](QelGpuDevice& d) {
         std::shared_ptr<QelGpuSurface> s;
         d.createDepthStencilSurface(8, 8, QelGpuFormat::D24S8, true, s);
         return std::shared_ptr<const void>(s);
       }},
      {"back-buffer reference",
       [](QelGpuDevice& d) {
         // This surface belongs to the device itself, yet an outside reference to it blocks the
         // reset like a created object does.
         std::shared_ptr<QelGpuSurface> s;
         d.getBackBuffer(0, s);
         return std::shared_ptr<const void>(s);
       }},
  };
  for (const Case& c : cases) {
    std::shared_ptr<const void> object = c.make(*mDevice);
    ASSERT_TRUE(object) << c.name;
    QelGpuPresentParams params = mDevice->presentParams();
    EXPECT_EQ(mDevice->reset(params), QelGpuResult::InvalidCall) << c.name;
    EXPECT_EQ(mDevice->testCooperativeLevel(), QelGpuResult::DeviceNotReset) << c.name;
    EXPECT_EQ(mDevice->present(), QelGpuResult::DeviceLost) << c.name;
    // Drops the test's reference, which has to happen before the second reset.
    object.reset();
    EXPECT_EQ(mDevice->reset(params), QelGpuResult::Ok) << c.name;
    EXPECT_EQ(mDevice->testCooperativeLevel(), QelGpuResult::Ok) << c.name;
  }
}

// Three states are moved off their defaults before the reset, so reading the defaults afterwards
// proves they were put back. The managed texture must keep its four texels without being filled
// again, and the back buffer must take the new 20 by 10 size.
TEST_F(Device, ManagedTexturesSurviveAResetAndStatesReturnToDefaults) {
  auto texture = makeTexture(2, 2, QelGpuFormat::A8R8G8B8, {1, 2, 3, 4});
  mDevice->setRenderState(QelGpuRenderState::CullMode, QelGpuCull::None);
  mDevice->setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
  mDevice->setSamplerState(0, QelGpuSamplerState::MagFilter, QelGpuFilter::Linear);
  QelGpuPresentParams params = mDevice->presentParams();
  params.backBufferWidth = 20;
  params.backBufferHeight = 10;
  ASSERT_EQ(mDevice->reset(params), QelGpuResult::Ok);
  EXPECT_EQ(mDevice->renderState(QelGpuRenderState::CullMode), static_cast<std::uint32_t>(QelGpuCull::CCW));
  EXPECT_EQ(mDevice->renderState(QelGpuRenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(mDevice->renderState(QelGpuRenderState::ZEnable), 1u) << "on with an automatic depth surface";
  EXPECT_EQ(mDevice->renderState(QelGpuRenderState::StencilMask), 0xFFFFFFFFu);
  EXPECT_EQ(mDevice->samplerState(0, QelGpuSamplerState::MagFilter), static_cast<std::uint32_t>(QelGpuFilter::Point));
  QelGpuImage image;
  ASSERT_EQ(mDevice->capture(*texture, image), QelGpuResult::Ok);
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{1, 2, 3, 4}));
  image = backBuffer();
  EXPECT_EQ(image.width, 20u);
  EXPECT_EQ(image.height, 10u);
}

// Loss has two stages. At first the cooperative level is DeviceLost and even a reset is answered
// with DeviceLost; after setReadyToReset the level becomes DeviceNotReset and the same reset
// succeeds. Present works again after that.
TEST_F(Device, InjectedLossWaitsUntilTheDeviceMayBeReset) {
  mDevice->injectDeviceLoss(false);
  EXPECT_EQ(mDevice->present(), QelGpuResult::DeviceLost);
  EXPECT_EQ(mDevice->testCooperativeLevel(), QelGpuResult::DeviceLost);
  QelGpuPresentParams params = mDevice->presentParams();
  EXPECT_EQ(mDevice->reset(params), QelGpuResult::DeviceLost);
  // Drawing while lost succeeds and does nothing.
  bindStandard(64, 64, false);
  EXPECT_EQ(mDevice->clear(kQelGpuClearTarget, 0xFFFFFFFF, 0, 0), QelGpuResult::Ok);
  std::vector<Vertex> v;
  quad(v, 0, 0, 64, 64, {1, 1, 1, 1});
  draw(v);
  // Still opaque black, although both the clear and the quad were white.
  EXPECT_EQ(backBuffer().pixels[0], 0xFF000000u);
  mDevice->setReadyToReset();
  EXPECT_EQ(mDevice->testCooperativeLevel(), QelGpuResult::DeviceNotReset);
  EXPECT_EQ(mDevice->reset(params), QelGpuResult::Ok);
  EXPECT_EQ(mDevice->present(), QelGpuResult::Ok);
}

// Mode indices count within one format. The list has four modes but three in X8R8G8B8, so index 1
// is 1920 by 1080, skipping the R5G6B5 entry before it, and index 3 is already past the end.
TEST_F(Device, AdapterModesAreReportedInOrderAndBoundFullScreenSizes) {
  QelGpuAdapter adapter;
  adapter.setModes({{1280, 720, 60, QelGpuFormat::X8R8G8B8},
                    {800, 600, 60, QelGpuFormat::R5G6B5},
                    {1920, 1080, 60, QelGpuFormat::X8R8G8B8},
                    {2560, 1440, 60, QelGpuFormat::X8R8G8B8}});
  EXPECT_EQ(adapter.getModeCount(QelGpuFormat::X8R8G8B8), 3u);
  QelGpuDisplayMode mode;
  ASSERT_EQ(adapter.enumMode(QelGpuFormat::X8R8G8B8, 1, mode), QelGpuResult::Ok);
  EXPECT_EQ(mode.width, 1920u);
  EXPECT_EQ(adapter.enumMode(QelGpuFormat::X8R8G8B8, 3, mode), QelGpuResult::InvalidCall);

  // Declared before the device, so it is destroyed after it; the device is given its address
  // through params.window.
  FakePresenter presenter;
  QelGpuPresentParams params;
  params.window = &presenter;
  std::unique_ptr<QelGpuDevice> device;
  // Creation writes the size it settled on back into params, which is why the test can read 40 by
  // 30 from its own structure.
  ASSERT_EQ(adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device), QelGpuResult::Ok);
  EXPECT_EQ(params.backBufferWidth, 40u) << "a zero size takes the window's client size";
  EXPECT_EQ(params.backBufferHeight, 30u);
  device->clear(kQelGpuClearTarget, 0xFF336699, 0, 0);
  ASSERT_EQ(device->present(), QelGpuResult::Ok);
  EXPECT_EQ(presenter.frames, 1);
  EXPECT_TRUE(presenter.lastVsync);
  EXPECT_EQ(presenter.firstPixel, 0xFF336699u);
  EXPECT_EQ(presenter.size, 400030u);

  // Full-screen sizes must match a listed mode: 1600 by 900 is smaller than the largest mode but
  // not in the list, so it is refused. The 40 by 30 window above needed no such match. The refused
  // reset does not stop the next one from succeeding.
  params.windowed = false;
  params.backBufferWidth = 1600;
  params.backBufferHeight = 900;
  EXPECT_EQ(device->reset(params), QelGpuResult::InvalidCall) << "no such mode";
  params.backBufferWidth = 1920;
  params.backBufferHeight = 1080;
  EXPECT_EQ(device->reset(params), QelGpuResult::Ok);
  EXPECT_EQ(device->presentParams().backBufferWidth, 1920u);
}

// With these faults set, hardware vertex processing and D24S8 are reported as NotAvailable, while
// software processing and D16 still work. That is the path a caller takes when it falls back, and
// the same params structure serves for the second attempt after the first has left the device
// pointer null.
TEST_F(Device, CreationFaultsAndDepthFormats) {
  QelGpuAdapter adapter;
  adapter.setFaults({true, false, true});
  QelGpuPresentParams params;
  params.backBufferWidth = 16;
  params.backBufferHeight = 16;
  std::unique_ptr<QelGpuDevice> device;
  EXPECT_EQ(adapter.createDevice(QelGpuVertexProcessing::Hardware, params, device), QelGpuResult::NotAvailable);
  EXPECT_FALSE(device);
  EXPECT_EQ(adapter.checkDepthStencilFormat(QelGpuFormat::X8R8G8B8, QelGpuFormat::D24S8), QelGpuResult::NotAvailable);
  EXPECT_EQ(adapter.checkDepthStencilFormat(QelGpuFormat::X8R8G8B8, QelGpuFormat::D16), QelGpuResult::Ok);
  params.enableAutoDepthStencil = true;
  params.autoDepthStencilFormat = QelGpuFormat::D16;
  ASSERT_EQ(adapter.createDevice(QelGpuVertexProcessing::Software, params, device), QelGpuResult::Ok);
  // D16 has no stencil bits to clear.
  EXPECT_EQ(device->clear(kQelGpuClearStencil, 0, 0, 1), QelGpuResult::InvalidCall);
  EXPECT_EQ(device->clear(kQelGpuClearZBuffer, 0, 1.0f, 0), QelGpuResult::Ok);
}

// Each refused call returns an error without disturbing the device, so valid calls between them
// still succeed. The quad gives six vertices, enough for two triangles.
TEST_F(Device, CallsOutOfOrderOrOutOfRangeAreRefused) {
  bindStandard(64, 64, false);
  std::vector<Vertex> v;
  quad(v, 0, 0, 8, 8, {1, 1, 1, 1});
  std::shared_ptr<QelGpuVertexBuffer> vb;
  ASSERT_EQ(mDevice->createVertexBuffer(static_cast<std::uint32_t>(v.size() * sizeof(Vertex)), 0, QelGpuPool::Managed, vb),
            QelGpuResult::Ok);
  ASSERT_EQ(mDevice->setStreamSource(0, vb, 0, sizeof(Vertex)), QelGpuResult::Ok);
  EXPECT_EQ(mDevice->drawPrimitive(QelGpuPrimitive::TriangleList, 0, 3), QelGpuResult::InvalidCall)
      << "three triangles need nine vertices, the buffer holds six";
  EXPECT_EQ(mDevice->drawPrimitive(QelGpuPrimitive::TriangleList, 0, 2), QelGpuResult::Ok);
  // Three times 0xFFFFFFFF is 0x2FFFFFFFD, which does not fit 32 bits, so the range check has to
  // use wider arithmetic or test the count first.
  EXPECT_EQ(mDevice->drawPrimitive(QelGpuPrimitive::TriangleList, 0, 0xFFFFFFFFu), QelGpuResult::InvalidCall)
      << "a count whose vertex total overflows 32 bits";
  // A point needs one vertex, so here the vertex count fits 32 bits; its size in bytes, count
  // times sizeof(Vertex), does not.
  EXPECT_EQ(mDevice->drawPrimitive(QelGpuPrimitive::PointList, 0, 0x7FFFFFFFu), QelGpuResult::InvalidCall);
  EXPECT_EQ(mDevice->drawIndexedPrimitive(QelGpuPrimitive::TriangleList, 0, 0, 6, 0, 2), QelGpuResult::InvalidCall)
      << "no index buffer";
  // Ending the scene is the one change before the next draw, the same two-triangle call that
  // succeeded above. A second endScene is refused because no scene is open.
  ASSERT_EQ(mDevice->endScene(), QelGpuResult::Ok);
  EXPECT_EQ(mDevice->drawPrimitive(QelGpuPrimitive::TriangleList, 0, 2), QelGpuResult::InvalidCall) << "outside a scene";
  EXPECT_EQ(mDevice->endScene(), QelGpuResult::InvalidCall);
  // Seven registers from 250 reach 256, one beyond a range of 0 to 255. For pixel constants,
  // register 31 is accepted by itself, but a run of two from there is not.
  EXPECT_EQ(mDevice->setVertexShaderConstantF(250, v[0].mod, 7), QelGpuResult::InvalidCall);
  EXPECT_EQ(mDevice->setPixelShaderConstantF(31, v[0].mod, 1), QelGpuResult::Ok);
  EXPECT_EQ(mDevice->setPixelShaderConstantF(31, v[0].mod, 2), QelGpuResult::InvalidCall);
  std::shared_ptr<QelGpuTexture> texture;
  EXPECT_EQ(mDevice->createTexture(8, 8, 1, kQelGpuUsageDynamic, QelGpuFormat::A8R8G8B8, QelGpuPool::Managed, texture),
            QelGpuResult::InvalidCall)
      << "dynamic textures live in the default pool";
  // Too large a size is told apart from a wrong argument: OutOfMemory here, InvalidCall for the
  // pool above.
  EXPECT_EQ(mDevice->createTexture(100000, 8, 1, 0, QelGpuFormat::A8R8G8B8, QelGpuPool::Managed, texture),
            QelGpuResult::OutOfMemory);
  EXPECT_EQ(mDevice->setTexture(16, nullptr), QelGpuResult::InvalidCall);
}

// The rectangle is left, top, right, bottom, with right and bottom exclusive: columns 1 and 2 of
// rows 2 and 3. The returned pointer is at the rectangle's first texel, but the pitch is that of
// the whole row, 4 texels of 2 bytes.
TEST_F(Device, TextureLocksCoverTheirRectangle) {
  auto texture = makeTexture(4, 4, QelGpuFormat::R5G6B5, std::vector<std::uint32_t>(16, 0xFF000000));
  QelGpuLockedRect locked;
  const QelGpuRect rect{1, 2, 3, 4};
  ASSERT_EQ(texture->lockRect(0, locked, &rect, 0), QelGpuResult::Ok);
  EXPECT_EQ(locked.pitch, 8);
  QelGpuLockedRect again;
  EXPECT_EQ(texture->lockRect(0, again, nullptr, 0), QelGpuResult::InvalidCall) << "already locked";
  const std::uint16_t white = 0xFFFF;
  std::memcpy(locked.bits, &white, 2);
  // One row down and one 2-byte texel along, which is column 2 of row 3, the rectangle's last
  // texel.
  std::memcpy(static_cast<std::uint8_t*>(locked.bits) + locked.pitch + 2, &white, 2);
  ASSERT_EQ(texture->unlockRect(0), QelGpuResult::Ok);
  QelGpuImage image;
  ASSERT_EQ(mDevice->capture(*texture, image), QelGpuResult::Ok);
  EXPECT_EQ(image.pixels[2 * 4 + 1], 0xFFFFFFFFu);
  EXPECT_EQ(image.pixels[3 * 4 + 2], 0xFFFFFFFFu);
  EXPECT_EQ(image.pixels[2 * 4 + 2], 0xFF000000u);
  // Right is 5 in a texture 4 wide. The earlier lock has been released, so the range is what gets
  // this call refused.
  const QelGpuRect outside{3, 3, 5, 4};
  EXPECT_EQ(texture->lockRect(0, locked, &outside, 0), QelGpuResult::InvalidCall);
  EXPECT_EQ(texture->lockRect(1, locked, nullptr, 0), QelGpuResult::InvalidCall) << "one level only";
}

// Binding has to keep the texture alive, since the test gives up its own reference before drawing.
// Pixel 64 * 4 + 4 is column 4 of row 4, inside the 8 by 8 quad.
TEST_F(Device, ADroppedBoundTextureStillDrawsAndCallsAreCounted) {
  bindStandard(64, 64, true);
  auto texture = makeTexture(1, 1, QelGpuFormat::A8R8G8B8, {0xFF00FF00});
  mDevice->setTexture(0, texture);
  texture.reset();
  std::vector<Vertex> v;
  quad(v, 0, 0, 8, 8, {1, 1, 1, 1});
  draw(v);
  EXPECT_EQ(backBuffer().pixels[64 * 4 + 4], 0xFF00FF00u);
  const QelGpuCallCounts& counts = mDevice->callCounts();
  EXPECT_EQ(counts.setTexture, 1u);
  EXPECT_EQ(counts.draw, 1u);
  EXPECT_EQ(counts.setStreamSource, 1u);
}

// Skipping pixel work must change the picture and nothing else: calls return the same results, are
// counted, and bad ones are still refused.
TEST_F(Device, SkippedPixelWorkStillChecksAndCountsEveryCall) {
  bindStandard(64, 64, false);
  // This is a free function, not a device setting, so it is turned off again before the test ends.
  qelGpuSetPixelsSkipped(true);
  EXPECT_EQ(mDevice->clear(kQelGpuClearTarget, 0xFFFFFFFF, 0, 0), QelGpuResult::Ok);
  std::vector<Vertex> v;
  quad(v, 0, 0, 64, 64, {1, 1, 1, 1});
  draw(v);
  EXPECT_EQ(mDevice->callCounts().clear, 1u);
  EXPECT_EQ(mDevice->callCounts().draw, 1u);
  // A thousand triangles need 3000 vertices, far more than the six of the quad that was just
  // drawn.
  EXPECT_EQ(mDevice->drawPrimitive(QelGpuPrimitive::TriangleList, 0, 1000), QelGpuResult::InvalidCall)
      << "a draw past the end of its stream is refused as before";
  qelGpuSetPixelsSkipped(false);
  EXPECT_EQ(backBuffer().pixels[0], 0xFF000000u) << "nothing was drawn";
}

}  // namespace
}  // namespace gpu_test
