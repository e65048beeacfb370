/*
 * Records commands into the engine's write buffer, hands the buffer to the consumer and checks the
 * render state, pixels or signals that result. The small functions at the top are adapter hooks
 * that shape which modes, depth formats and vertex processing the device finds when it is created.
 * A hook must therefore be stored before CmdInit runs, and because restart() installs the default
 * hook again, the table tests call restart(), set their hook and then call initDevice(). The two
 * hand-off tests work on the queue itself and create no device.
 */
#include <gtest/gtest.h>

#include "tests/engine/graphics/device/GfxTestEnv.h"

using G = QelSGraEng;

namespace {
// Refusing both kinds of vertex processing leaves no way to create a device, so hasDevice() stays
// false after CmdInit.
void refuseDevices(QelGpuAdapter& a) {
  QelGpuAdapterFaults f;
  f.refuseHardwareVertexProcessing = true;
  f.refuseSoftwareVertexProcessing = true;
  a.setFaults(f);
}
// One mode lies below the 1920 limit, one exactly on it and one above, which shows that the limit
// is inclusive and that the larger 2560 mode is passed over.
void threeModes(QelGpuAdapter& a) {
  a.setModes({{1280, 720, 60, QelGpuFormat::X8R8G8B8},
              {1920, 1080, 60, QelGpuFormat::X8R8G8B8},
              {2560, 1440, 60, QelGpuFormat::X8R8G8B8}});
}
// Both modes cover 960000 pixels, so area alone cannot decide between them; the test expects the
// one listed first, 1200 x 800.
void equalAreas(QelGpuAdapter& a) {
  a.setModes({{1200, 800, 60, QelGpuFormat::X8R8G8B8}, {1600, 600, 60, QelGpuFormat::X8R8G8B8}});
}
void onlyWideModes(QelGpuAdapter& a) { a.setModes({{2560, 1440, 60, QelGpuFormat::X8R8G8B8}}); }
void noD24S8(QelGpuAdapter& a) {
  QelGpuAdapterFaults f;
  f.refuseD24S8 = true;
  a.setFaults(f);
}
void softwareOnly(QelGpuAdapter& a) {
  QelGpuAdapterFaults f;
  f.refuseHardwareVertexProcessing = true;
  a.setFaults(f);
}
}  // namespace

// submitCmdBuffer() clears mRenderDone and consumeCmdBuffer() sets it again, returning false while
// no quit is requested. The cursor ends at 28, the combined size of the two records.
TEST_F(GfxTest, HandOffStartsReadyAndRunsEachBufferOnce) {
  EXPECT_TRUE(mEng->queue().mRenderDone.isSet()) << "the first hand-off must not block";
  mEng->queue().beginBuffer();
  QelGraCmd::QelCmdBuffer::push(G::CmdSetCurrentDisplay(3));
  QelGraCmd::QelCmdBuffer::push(G::CmdTransferBuffer());
  mEng->submitCmdBuffer();
  EXPECT_FALSE(mEng->queue().mRenderDone.isSet());
  EXPECT_EQ(mEng->queue().consumerBuffer(), mEng->queue().writeBuffer());
  EXPECT_FALSE(mEng->consumeCmdBuffer());
  EXPECT_TRUE(mEng->queue().mRenderDone.isSet());
  EXPECT_EQ(mEng->queue().consumerBuffer()->readCursor(), 28u);
}

TEST_F(GfxTest, QuitFlagStopsBothSidesOfTheHandOff) {
  mEng->queue().beginBuffer();
  QelGraCmd::QelCmdBuffer::push(G::CmdTransferBuffer());
  mEng->queue().mQuit = 1;
  mEng->submitCmdBuffer();
  EXPECT_EQ(mEng->queue().consumerBuffer(), nullptr) << "nothing handed over";
  // Set by hand so the consumer has its go signal although nothing was handed over; it then
  // returns true to report the quit.
  mEng->queue().mRenderGo.set();
  EXPECT_TRUE(mEng->consumeCmdBuffer());
  EXPECT_EQ(mEng->queue().writeBuffer()->readCursor(), 0u) << "nothing executed";
}

// CmdInit is pushed directly because initDevice() asserts that a device exists. The texture's size
// is still recorded in its handle, while its device object stays null.
TEST_F(GfxTest, WithoutADeviceEveryCommandIsAcceptedAndDiscarded) {
  dev().mAdapterHook = refuseDevices;
  G::QelResTexture tex;
  const uint32_t px = 0xFF00FF00u;
  exec(G::CmdInit(), G::CmdBeginScene(), G::CmdClear(1, 0, 0, 1, 1, 0, 7),
       G::CmdCreateTex(&tex, 0, 0, 1, 1, 1), G::CmdWriteTex(tex.handle(), bytesOf(&px, 4), 0, 0, 0, 1, 1),
       G::CmdSetCurrentTex(tex.handle(), 0), G::CmdDraw(2, 0, 1), G::CmdReset(640, 480, 1), G::CmdEndScene(),
       G::CmdFlip());
  EXPECT_FALSE(dev().hasDevice());
  EXPECT_EQ(tex.handle()->data().width, 1u) << "the record is still kept";
  EXPECT_FALSE(tex.handle()->data().texture);
}

TEST_F(GfxTest, InitFallsBackToD16AndSoftwareProcessing) {
  struct Case {
    void (*faults)(QelGpuAdapter&);
    QelGpuFormat depth;
  };
  const Case cases[] = {{nullptr, QelGpuFormat::D24S8}, {noD24S8, QelGpuFormat::D16}, {softwareOnly, QelGpuFormat::D24S8}};
  for (const Case& c : cases) {
    // A fresh engine per case, since the hook takes effect at device creation and the previous
    // case's device would otherwise keep its depth format.
    restart();
    dev().mAdapterHook = c.faults;
    initDevice(320, 200);
    EXPECT_EQ(gpu().presentParams().autoDepthStencilFormat, c.depth);
    EXPECT_EQ(gpu().presentParams().backBufferWidth, 320u);
    EXPECT_EQ(dev().mTargetWidth, 320);
    EXPECT_EQ(dev().mTargetHeight, 200);
  }
}

TEST_F(GfxTest, FullScreenResetPicksTheLargestModeUpTo1920Wide) {
  struct Case {
    void (*modes)(QelGpuAdapter&);
    uint32_t width, height;
    uint8_t windowed;
  };
  // With no mode at most 1920 wide the asked-for size is used in a window.
  const Case cases[] = {{threeModes, 1920, 1080, 0}, {equalAreas, 1200, 800, 0}, {onlyWideModes, 800, 600, 1}};
  for (const Case& c : cases) {
    restart();
    dev().mAdapterHook = c.modes;
    initDevice();
    // The last argument 0 asks for full screen. With threeModes the back buffer becomes 1920 x
    // 1080 although 800 x 600 was requested, and mTargetWidth still reads 800.
    exec(G::CmdReset(800, 600, 0));
    EXPECT_EQ(gpu().presentParams().backBufferWidth, c.width);
    EXPECT_EQ(gpu().presentParams().backBufferHeight, c.height);
    EXPECT_EQ(dev().mWindowed, c.windowed);
    // The viewport and the target keep the size that was asked for.
    EXPECT_EQ(dev().mTargetWidth, 800);
  }
}

// For a 417-wide target the left edge is -208 + 209 = 1 and the right edge 1 + 416 = 417.
// Vertically, 241 rows give a top of -120 + 120 = 0, while the bottom moves to 241.
TEST_F(GfxTest, ScissorRectangleFromCentreOrigin) {
  struct Case {
    int32_t w, h;
    QelGpuRect expect;
  };
  // Odd targets shift left, right and bottom by one pixel, top not.
  const Case cases[] = {{416, 240, {0, 0, 416, 240}}, {417, 241, {1, 0, 417, 241}}};
  for (const Case& c : cases) {
    restart();
    initDevice(c.w, c.h);
    // Black everywhere (an oversized rectangle is cut to the target), then
    // white through the rectangle under test.
    exec(G::CmdBeginScene(), G::CmdSetCissorRect(-1000, -1000, 3000, 3000), G::CmdClear(0, 0, 0, 1, 1, 0, 1));
    exec(G::CmdSetCissorRect(-208, -120, 416, 240), G::CmdClear(1, 1, 1, 1, 1, 0, 1));
    QelGpuImage img;
    ASSERT_TRUE(qelGpuSucceeded(gpu().capture(nullptr, img)));
    // Starts inside out, with left and top at the far edges and right and bottom at 0, so min and
    // max grow it into the bounding box of the white pixels. Right and bottom are exclusive, hence
    // the + 1. If no pixel is white it stays inverted and the checks fail.
    QelGpuRect seen{c.w, c.h, 0, 0};
    for (int32_t y = 0; y < c.h; ++y)
      for (int32_t x = 0; x < c.w; ++x)
        if (img.pixels[y * c.w + x] == 0xFFFFFFFFu) {
          seen.left = std::min(seen.left, x);
          seen.top = std::min(seen.top, y);
          seen.right = std::max(seen.right, x + 1);
          seen.bottom = std::max(seen.bottom, y + 1);
        }
    EXPECT_EQ(seen.left, c.expect.left) << c.w << "x" << c.h;
    EXPECT_EQ(seen.top, c.expect.top) << c.w << "x" << c.h;
    EXPECT_EQ(seen.right, c.expect.right) << c.w << "x" << c.h;
    EXPECT_EQ(seen.bottom, c.expect.bottom) << c.w << "x" << c.h;
  }
}

// 0.5 x 255 is 127.5, which must become 127 (0x7F) and not round up to 0x80.
TEST_F(GfxTest, ClearColourTakesTheIntegerPartOfEachChannel) {
  initDevice(4, 4);
  exec(G::CmdSetCissorRect(-2, -2, 4, 4), G::CmdBeginScene(), G::CmdClear(1.0f, 0.5f, 0.0f, 1.0f, 1.0f, 0, 1));
  QelGpuImage img;
  ASSERT_TRUE(qelGpuSucceeded(gpu().capture(nullptr, img)));
  EXPECT_EQ(img.pixels[0], 0xFFFF7F00u);
}

TEST_F(GfxTest, BlendModesDecideDepthWrites) {
  initDevice();
  struct Case {
    uint32_t colour, alpha;
    uint32_t blend, zwrite;
  };
  // The cases share one device, so their order matters: mode 1 has to turn depth writes back on
  // after mode 2 turned them off, and mode 0 has to turn blending off again.
  const Case cases[] = {{2, 2, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}, {3, 0, 1, 0}};
  for (const Case& c : cases) {
    exec(G::CmdSetBlendMode(c.colour, c.alpha));
    EXPECT_EQ(gpu().renderState(QelGpuRenderState::AlphaBlendEnable), c.blend) << c.colour;
    EXPECT_EQ(gpu().renderState(QelGpuRenderState::ZWriteEnable), c.zwrite) << c.colour;
  }
  exec(G::CmdSetBlendMode(4, 7));
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::BlendOp), uint32_t(QelGpuBlendOp::RevSubtract));
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::SrcBlendAlpha), uint32_t(QelGpuBlend::InvDestColor));
}

// The indices are the engine's own numbering and not the device's enum values: function 4 becomes
// GreaterEqual, and operations 3, 4 and 7 become IncrSat, Incr and Invert for stencil fail, depth
// fail and pass.
TEST_F(GfxTest, StencilAndMaskTablesMapByIndex) {
  initDevice();
  exec(G::CmdSetStencilFunc(4, 9, 0xF0), G::CmdSetStencilOp(3, 4, 7), G::CmdSetColorMask(1, 0, 1, 0),
       G::CmdSetRenderState(0, 1), G::CmdSetRenderState(1, 2), G::CmdSetFaceCullingMode(1),
       G::CmdSetSamplerState(2, 2, 1), G::CmdSetSamplerState(2, 9, 1));
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::StencilFunc), uint32_t(QelGpuCmp::GreaterEqual));
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::StencilRef), 9u);
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::StencilFail), uint32_t(QelGpuStencilOp::IncrSat));
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::StencilZFail), uint32_t(QelGpuStencilOp::Incr));
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::StencilPass), uint32_t(QelGpuStencilOp::Invert));
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::ColorWriteEnable), kQelGpuWriteRed | kQelGpuWriteBlue);
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::StencilEnable), 1u);
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::ZEnable), 0u) << "only the value 1 turns it on";
  EXPECT_EQ(gpu().renderState(QelGpuRenderState::CullMode), uint32_t(QelGpuCull::CW));
  EXPECT_EQ(gpu().samplerState(2, QelGpuSamplerState::AddressU), uint32_t(QelGpuAddress::Clamp));
}

TEST_F(GfxTest, LostDeviceIsResetAtFlip) {
  initDevice(64, 32);
  // With false the device is lost but cannot be reset yet, so the first flip must leave it lost.
  // After setReadyToReset() the next flip resets it at the same size and obtains the back buffer
  // again.
  gpu().injectDeviceLoss(false);
  exec(G::CmdBeginScene(), G::CmdEndScene(), G::CmdFlip());
  EXPECT_EQ(gpu().testCooperativeLevel(), QelGpuResult::DeviceLost) << "not ready: retried later";
  gpu().setReadyToReset();
  exec(G::CmdBeginScene(), G::CmdEndScene(), G::CmdFlip());
  EXPECT_EQ(gpu().testCooperativeLevel(), QelGpuResult::Ok);
  EXPECT_EQ(gpu().presentParams().backBufferWidth, 64u);
  EXPECT_TRUE(dev().mBackBuffer);
}
