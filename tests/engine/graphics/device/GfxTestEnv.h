#pragma once
// Test fixture: a graphics engine with the software device, and a way to run a
// batch of commands through the hand-off as a frame would.
#include <gtest/gtest.h>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/platform/resource/QelRes.h"
#include "port/gpu/testing/QelGpuTestDevice.h"

class GfxTest : public ::testing::Test {
 protected:
  using G = QelSGraEng;

  // The pool lets a device reset reach every live resource.
  void SetUp() override {
    if (!qelTestOpenGlMissing().empty()) GTEST_SKIP() << qelTestOpenGlMissing();
    QelSResPool::create();
    mEng = QelSGraEng::create();
    mEng->device().mAdapterHook = &qelTestSetUpAdapter;
  }
  void TearDown() override {
    QelSGraEng::destroy();
    QelSResPool::destroy();
  }

  void restart() {
    QelSGraEng::destroy();
    mEng = QelSGraEng::create();
    mEng->device().mAdapterHook = &qelTestSetUpAdapter;
  }

  // Creates the device and sizes the back buffer (windowed).
  void initDevice(int32_t width = 416, int32_t height = 240) {
    exec(G::CmdInit(), G::CmdReset(width, height, 1));
    ASSERT_TRUE(dev().hasDevice());
  }

  template <class... T>
  void exec(const T&... cmds) {
    mEng->queue().beginBuffer();
    (QelGraCmd::QelCmdBuffer::push(cmds), ...);
    mEng->submitCmdBuffer();
    mEng->consumeCmdBuffer();
  }

  G::QelDevice& dev() { return mEng->device(); }
  QelGpuDevice& gpu() { return *dev().mDevice; }
  const QelGpuCallCounts& counts() { return gpu().callCounts(); }

  QelSGraEng* mEng = nullptr;
};

inline QelSharedBuffer* bytesOf(const void* p, size_t n) { return qelNewSharedBuffer(p, static_cast<int32_t>(n)); }
