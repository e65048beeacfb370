#pragma once
// The rendering device: an adapter that reports display modes and
// creates devices, a device that owns the back buffer and all pipeline state,
// and the resources it creates (textures and their surfaces, depth-stencil
// surfaces, vertex and index buffers, vertex declarations, vertex and pixel
// shaders from shader-model-2 byte code). The software backend renders into
// memory and presentation hands the back buffer to a QelGpuPresenter when one
// is given; the OpenGL backend (QelGpuGl.h) draws the same calls on the GPU.
//
// Ownership: every resource is a std::shared_ptr held by the caller. What the
// device has bound keeps the resource's storage alive on its own side, so a
// caller may drop a resource that is still bound. Default-pool resources
// (dynamic buffers and textures, render targets, depth-stencil surfaces) and
// any caller reference to the back buffer or automatic depth surface must all
// be dropped before reset() succeeds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "port/gpu/QelGpuTypes.h"

struct QelGpuPixels;
struct QelGpuBytes;
struct QelGpuProgram;
struct QelGpuDeviceState;
struct SDL_Window;
class QelGpuDevice;
class QelGpuBackend;

// Makes the backend of a new device from its settled parameters; null, with
// the reason for the log line in `why`, when it cannot or chooses not to.
using QelGpuBackendFactory = std::unique_ptr<QelGpuBackend> (*)(const QelGpuPresentParams& params, std::string& why);

// Receives finished frames. The SDL window presenter lives in its own
// library; tests run without one.
class QelGpuPresenter {
 public:
  virtual ~QelGpuPresenter() = default;
  virtual void clientSize(std::uint32_t& width, std::uint32_t& height) = 0;
  // `argb` holds height rows of `pitch` words; vsync asks to wait for the retrace.
  virtual void present(const std::uint32_t* argb, std::uint32_t width, std::uint32_t height, std::uint32_t pitch,
                       bool vsync) = 0;
  // The window when it was made for OpenGL, so an OpenGL device can draw
  // and present in it directly; null otherwise.
  virtual SDL_Window* glWindow() { return nullptr; }
};

class QelGpuSurface {
 public:
  std::uint32_t width() const;
  std::uint32_t height() const;
  QelGpuFormat format() const;

  // Internal: the storage the device draws into.
  const std::shared_ptr<QelGpuPixels>& pixels() const { return mPixels; }

 private:
  friend class QelGpuDevice;
  friend class QelGpuTexture;
  std::shared_ptr<QelGpuPixels> mPixels;
  std::shared_ptr<const void> mOwner;  // keeps the texture a level belongs to alive
};

class QelGpuTexture {
 public:
  std::uint32_t width() const;
  std::uint32_t height() const;
  QelGpuFormat format() const;
  QelGpuPool pool() const { return mPool; }
  std::uint32_t usage() const { return mUsage; }

  // Only level 0 exists. `rect` null locks the whole level; a rectangle must lie
  // inside it. Rows of the locked area are `pitch` bytes apart.
  QelGpuResult lockRect(std::uint32_t level, QelGpuLockedRect& out, const QelGpuRect* rect, std::uint32_t flags);
  QelGpuResult unlockRect(std::uint32_t level);
  QelGpuResult getSurfaceLevel(std::uint32_t level, std::shared_ptr<QelGpuSurface>& out);

  const std::shared_ptr<QelGpuPixels>& pixels() const { return mPixels; }

 private:
  friend class QelGpuDevice;
  std::shared_ptr<QelGpuPixels> mPixels;
  std::weak_ptr<QelGpuDeviceState> mDevice;
  QelGpuPool mPool = QelGpuPool::Managed;
  std::uint32_t mUsage = 0;
  bool mLocked = false;
};

// A vertex or index buffer: a block of bytes the caller fills through lock.
class QelGpuBuffer {
 public:
  std::uint32_t size() const;
  QelGpuPool pool() const { return mPool; }
  QelGpuFormat indexFormat() const { return mIndexFormat; }  // Unknown for vertex buffers

  // `size` 0 with `offset` 0 locks the whole buffer.
  QelGpuResult lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags);
  QelGpuResult unlock();

  const std::shared_ptr<QelGpuBytes>& bytes() const { return mBytes; }

 private:
  friend class QelGpuDevice;
  std::shared_ptr<QelGpuBytes> mBytes;
  QelGpuPool mPool = QelGpuPool::Managed;
  QelGpuFormat mIndexFormat = QelGpuFormat::Unknown;
  bool mLocked = false;
  std::size_t mLockBegin = 0, mLockEnd = 0;  // the bytes the open lock may write
};
using QelGpuVertexBuffer = QelGpuBuffer;
using QelGpuIndexBuffer = QelGpuBuffer;

class QelGpuVertexDecl {
 public:
  const std::vector<QelGpuVertexElement>& elements() const { return *mElements; }

 private:
  friend class QelGpuDevice;
  std::shared_ptr<const std::vector<QelGpuVertexElement>> mElements;
};

// A decoded vertex or pixel shader.
class QelGpuShader {
 public:
  bool isPixelShader() const;
  const std::shared_ptr<const QelGpuProgram>& program() const { return mProgram; }

 private:
  friend class QelGpuDevice;
  std::shared_ptr<const QelGpuProgram> mProgram;
};
using QelGpuVertexShader = QelGpuShader;
using QelGpuPixelShader = QelGpuShader;

// Faults a test can ask the adapter to produce.
struct QelGpuAdapterFaults {
  bool refuseHardwareVertexProcessing = false;
  bool refuseSoftwareVertexProcessing = false;
  bool refuseD24S8 = false;
};

class QelGpuAdapter {
 public:
  QelGpuAdapter();
  ~QelGpuAdapter();

  // The display modes the adapter reports, in order. Starts empty; the SDL
  // presenter library can fill it from the real displays, tests fake it.
  void setModes(std::vector<QelGpuDisplayMode> modes) { mModes = std::move(modes); }
  void setFaults(const QelGpuAdapterFaults& faults) { mFaults = faults; }
  // Devices made from now on draw through the factory's backend; without
  // one, or when it fails, they use the software rasteriser.
  void setBackendFactory(QelGpuBackendFactory factory) { mBackendFactory = factory; }

  std::uint32_t getModeCount(QelGpuFormat format) const;
  QelGpuResult enumMode(QelGpuFormat format, std::uint32_t index, QelGpuDisplayMode& out) const;
  // Whether a depth-stencil format can be used with the given display format.
  QelGpuResult checkDepthStencilFormat(QelGpuFormat adapterFormat, QelGpuFormat depthFormat) const;
  // Fills in a zero back-buffer size from the presenter (or 1 x 1 without one).
  QelGpuResult createDevice(QelGpuVertexProcessing processing, QelGpuPresentParams& params,
                            std::unique_ptr<QelGpuDevice>& out);

 private:
  std::vector<QelGpuDisplayMode> mModes;
  QelGpuAdapterFaults mFaults;
  QelGpuBackendFactory mBackendFactory = nullptr;
};

// Runs that check state rather than pictures (replays) let every device skip
// the pixel work of clears and draws; each call is still checked and counted.
void qelGpuSetPixelsSkipped(bool skipped);
bool qelGpuPixelsSkipped();

class QelGpuDevice {
 public:
  ~QelGpuDevice();
  QelGpuDevice(const QelGpuDevice&) = delete;
  QelGpuDevice& operator=(const QelGpuDevice&) = delete;

  // --- Frame and device life ----------------------------------------------
  QelGpuResult beginScene();
  QelGpuResult endScene();
  // Hands the back buffer to the presenter. DeviceLost while lost.
  QelGpuResult present();
  // Ok, DeviceLost (not ready to reset) or DeviceNotReset.
  QelGpuResult testCooperativeLevel() const;
  // Fails with InvalidCall while a default-pool object or a reference to the
  // back buffer or automatic depth surface lives, and the device stays lost.
  // On success all state returns to its defaults and the back buffer and
  // depth surface are new.
  QelGpuResult reset(QelGpuPresentParams& params);
  const QelGpuPresentParams& presentParams() const;

  // Test hooks: make the device lost (present reports it); with
  // readyToReset false it stays DeviceLost until setReadyToReset.
  void injectDeviceLoss(bool readyToReset = true);
  void setReadyToReset();
  // Test hook: with fast paths off every draw takes the general pixel
  // pipeline; results are the same either way.
  void setFastPathsEnabled(bool enabled);
  // Test hook: with wide vectors off the fast paths keep to the instruction
  // set every x86-64 processor has; results are the same either way.
  void setWideVectorsEnabled(bool enabled);
  // Test hook: with the widest vectors off the wide forms go no further
  // than eight lanes; results are the same either way.
  void setWidestVectorsEnabled(bool enabled);
  // Test hook: the most threads the rows of a large draw are spread over,
  // the caller's included (0, the default, takes what the machine has).
  // Results are the same at any count.
  void setRasterThreads(unsigned threads);

  QelGpuResult getBackBuffer(std::uint32_t index, std::shared_ptr<QelGpuSurface>& out);
  QelGpuResult getDepthStencilSurface(std::shared_ptr<QelGpuSurface>& out);

  // --- Resources ------------------------------------------------------------
  QelGpuResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                             QelGpuFormat format, QelGpuPool pool, std::shared_ptr<QelGpuTexture>& out);
  QelGpuResult createDepthStencilSurface(std::uint32_t width, std::uint32_t height, QelGpuFormat format,
                                         bool discard, std::shared_ptr<QelGpuSurface>& out);
  QelGpuResult createVertexBuffer(std::uint32_t bytes, std::uint32_t usage, QelGpuPool pool,
                                  std::shared_ptr<QelGpuVertexBuffer>& out);
  QelGpuResult createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, QelGpuFormat format, QelGpuPool pool,
                                 std::shared_ptr<QelGpuIndexBuffer>& out);
  QelGpuResult createVertexDeclaration(const QelGpuVertexElement* elements, std::size_t count,
                                       std::shared_ptr<QelGpuVertexDecl>& out);
  // `byteCode` is a vs_2_0 / ps_2_0 token stream; it is checked and decoded
  // once. Anything malformed or outside the profile fails with InvalidCall.
  QelGpuResult createVertexShader(const void* byteCode, std::size_t byteSize, std::shared_ptr<QelGpuShader>& out);
  QelGpuResult createPixelShader(const void* byteCode, std::size_t byteSize, std::shared_ptr<QelGpuShader>& out);

  // --- Binding and state ------------------------------------------------------
  // Index 0 only. A null surface is refused.
  QelGpuResult setRenderTarget(std::uint32_t index, const std::shared_ptr<QelGpuSurface>& surface);
  // Null unbinds: depth and stencil tests then do nothing.
  QelGpuResult setDepthStencilSurface(const std::shared_ptr<QelGpuSurface>& surface);
  QelGpuResult setViewport(const QelGpuViewport& viewport);
  QelGpuResult setScissorRect(const QelGpuRect& rect);
  QelGpuResult setRenderState(QelGpuRenderState state, std::uint32_t value);
  template <class E>
  QelGpuResult setRenderState(QelGpuRenderState state, E value) {
    return setRenderState(state, static_cast<std::uint32_t>(value));
  }
  std::uint32_t renderState(QelGpuRenderState state) const;
  QelGpuResult setSamplerState(std::uint32_t sampler, QelGpuSamplerState state, std::uint32_t value);
  template <class E>
  QelGpuResult setSamplerState(std::uint32_t sampler, QelGpuSamplerState state, E value) {
    return setSamplerState(sampler, state, static_cast<std::uint32_t>(value));
  }
  std::uint32_t samplerState(std::uint32_t sampler, QelGpuSamplerState state) const;
  QelGpuResult setTexture(std::uint32_t stage, const std::shared_ptr<QelGpuTexture>& texture);
  QelGpuResult setStreamSource(std::uint32_t stream, const std::shared_ptr<QelGpuVertexBuffer>& buffer,
                               std::uint32_t offset, std::uint32_t stride);
  QelGpuResult setIndices(const std::shared_ptr<QelGpuIndexBuffer>& buffer);
  QelGpuResult setVertexDeclaration(const std::shared_ptr<QelGpuVertexDecl>& decl);
  // A null shader or one of the wrong kind fails and keeps the bound one.
  QelGpuResult setVertexShader(const std::shared_ptr<QelGpuShader>& shader);
  QelGpuResult setPixelShader(const std::shared_ptr<QelGpuShader>& shader);
  QelGpuResult setVertexShaderConstantF(std::uint32_t start, const float* values, std::uint32_t registers);
  QelGpuResult setPixelShaderConstantF(std::uint32_t start, const float* values, std::uint32_t registers);

  // --- Drawing ----------------------------------------------------------------
  // Clears the viewport, limited by the scissor rectangle while the scissor
  // test is on. `argb` is 0xAARRGGBB.
  QelGpuResult clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil);
  QelGpuResult drawPrimitive(QelGpuPrimitive type, std::uint32_t startVertex, std::uint32_t primitiveCount);
  QelGpuResult drawIndexedPrimitive(QelGpuPrimitive type, std::int32_t baseVertex, std::uint32_t minIndex,
                                    std::uint32_t numVertices, std::uint32_t startIndex,
                                    std::uint32_t primitiveCount);

  // --- Read-back and diagnostics ------------------------------------------------
  // Null reads the back buffer.
  QelGpuResult capture(const QelGpuSurface* surface, QelGpuImage& out) const;
  QelGpuResult capture(const QelGpuTexture& texture, QelGpuImage& out) const;
  const QelGpuCallCounts& callCounts() const;
  // "software" or "opengl".
  const char* backendName() const;
  // Default-pool objects (and back-buffer references) the caller still holds.
  std::size_t liveDefaultPoolObjects() const;

 private:
  friend class QelGpuAdapter;
  QelGpuDevice();
  std::shared_ptr<QelGpuDeviceState> mState;
};
