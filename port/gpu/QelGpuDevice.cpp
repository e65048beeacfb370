// The adapter, the device's life (creation, reset, loss, presentation),
// resource creation and state setting. Drawing is in QelGpuRaster.cpp.
#include "port/gpu/QelGpuDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "port/gpu/QelGpuInternal.h"

namespace {

// Largest texture or surface side; keeps every allocation bounded.
constexpr std::uint32_t kMaxSide = 8192;
// Largest vertex or index buffer.
constexpr std::uint32_t kMaxBufferBytes = 256u << 20;

// Turns a render state into its slot in the state array. It does no range check, so callers that
// take a state from outside compare it with Count first.
std::size_t idx(QelGpuRenderState s) { return static_cast<std::size_t>(s); }

}  // namespace

// --- Resources ---------------------------------------------------------------

std::uint32_t QelGpuSurface::width() const { return mPixels->width; }
std::uint32_t QelGpuSurface::height() const { return mPixels->height; }
QelGpuFormat QelGpuSurface::format() const { return mPixels->format; }

std::uint32_t QelGpuTexture::width() const { return mPixels->width; }
std::uint32_t QelGpuTexture::height() const { return mPixels->height; }
QelGpuFormat QelGpuTexture::format() const { return mPixels->format; }

// Hands out a direct pointer into the texture's pixel memory. Only level 0 exists and only one
// lock can be held at a time; the last parameter is ignored. A refused call leaves the texture
// unlocked and `out` unwritten.
QelGpuResult QelGpuTexture::lockRect(std::uint32_t level, QelGpuLockedRect& out, const QelGpuRect* rect,
                                     std::uint32_t) {
  if (level != 0 || mLocked) return QelGpuResult::InvalidCall;
  // The backend may still owe work on these pixels, such as a waiting clear or rows on worker
  // threads, so that has to land before the caller touches memory. A texture can outlive its
  // device; then there is no backend to ask and the step is skipped.
  if (auto device = mDevice.lock()) device->backend->syncToMemory(*mPixels);
  QelGpuRect r{0, 0, static_cast<std::int32_t>(mPixels->width), static_cast<std::int32_t>(mPixels->height)};
  if (rect != nullptr) {
    // Right and bottom are exclusive, and an empty rectangle is refused. On a 64 by 64 texture,
    // {0,0,64,64} passes while {0,0,65,64} and {8,8,8,16} do not.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > r.right || rect->bottom > r.bottom)
      return QelGpuResult::InvalidCall;
    r = *rect;
  }
  // The pitch is that of the whole texture even for a partial lock, so the caller steps from row
  // to row by it. With 4-byte pixels, a rectangle at left 8, top 2 starts 32 bytes into row 2.
  out.pitch = static_cast<std::int32_t>(mPixels->pitch);
  out.bits = mPixels->row(static_cast<std::uint32_t>(r.top)) +
             static_cast<std::size_t>(r.left) * mPixels->bytesPerPixel;
  mLocked = true;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuTexture::unlockRect(std::uint32_t level) {
  if (level != 0 || !mLocked) return QelGpuResult::InvalidCall;
  mLocked = false;
  // Each successful unlock counts as a change of the pixels, even if the caller only read them,
  // because the lock keeps no record of what was done.
  ++mPixels->version;
  return QelGpuResult::Ok;
}

// Each call makes a new surface object, but it shares the texture's pixels, so drawing to the
// surface changes what the texture holds.
QelGpuResult QelGpuTexture::getSurfaceLevel(std::uint32_t level, std::shared_ptr<QelGpuSurface>& out) {
  if (level != 0) return QelGpuResult::InvalidCall;
  auto surface = std::shared_ptr<QelGpuSurface>(new QelGpuSurface());
  surface->mPixels = mPixels;
  // The surface is tracked on its own: a caller that drops the texture but keeps this surface
  // still holds up a device reset.
  if (mPool == QelGpuPool::Default) {
    if (auto device = mDevice.lock()) device->trackDefault(surface);
  }
  out = std::move(surface);
  return QelGpuResult::Ok;
}

std::uint32_t QelGpuBuffer::size() const { return static_cast<std::uint32_t>(mBytes->data.size()); }

// Locks a byte range of the buffer, where size 0 means everything from the offset to the end. In a
// 1000-byte buffer, offset 200 with size 0 locks 800 bytes, and offset 1000 with size 0 succeeds
// with an empty range.
QelGpuResult QelGpuBuffer::lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t) {
  const std::uint64_t total = mBytes->data.size();
  // The offset is checked first so that `total - offset` below cannot wrap below zero.
  if (mLocked || offset > total) return QelGpuResult::InvalidCall;
  if (size == 0) size = static_cast<std::uint32_t>(total - offset);
  // The sum is taken in 64 bits; in 32 bits an offset of 16 with a size near the top of the range
  // would wrap to a small number and pass.
  if (static_cast<std::uint64_t>(offset) + size > total) return QelGpuResult::InvalidCall;
  data = mBytes->data.data() + offset;
  mLocked = true;
  // The range is kept because unlock() takes no arguments and has to report which bytes may have
  // been written.
  mLockBegin = offset;
  mLockEnd = static_cast<std::size_t>(offset) + size;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuBuffer::unlock() {
  if (!mLocked) return QelGpuResult::InvalidCall;
  mLocked = false;
  // The whole locked range is reported as written, whatever the caller really changed, so a tight
  // lock range keeps the reported change small.
  mBytes->markWritten(mLockBegin, mLockEnd);
  return QelGpuResult::Ok;
}

bool QelGpuShader::isPixelShader() const { return mProgram->pixel; }

// --- Device state ------------------------------------------------------------

void QelGpuDeviceState::resetStates() {
  // Everything starts at zero and only the states with another default are set after it. The back
  // buffer must exist before this runs, since the viewport and scissor take their size from it.
  std::fill(std::begin(rs), std::end(rs), 0u);
  // Depth testing starts on only when the device made its own depth surface; otherwise no depth
  // surface is bound at this point.
  rs[idx(QelGpuRenderState::ZEnable)] = params.enableAutoDepthStencil ? 1u : 0u;
  rs[idx(QelGpuRenderState::ZWriteEnable)] = 1;
  rs[idx(QelGpuRenderState::ZFunc)] = static_cast<std::uint32_t>(QelGpuCmp::LessEqual);
  rs[idx(QelGpuRenderState::AlphaFunc)] = static_cast<std::uint32_t>(QelGpuCmp::Always);
  rs[idx(QelGpuRenderState::SrcBlend)] = static_cast<std::uint32_t>(QelGpuBlend::One);
  rs[idx(QelGpuRenderState::DestBlend)] = static_cast<std::uint32_t>(QelGpuBlend::Zero);
  rs[idx(QelGpuRenderState::SrcBlendAlpha)] = static_cast<std::uint32_t>(QelGpuBlend::One);
  rs[idx(QelGpuRenderState::DestBlendAlpha)] = static_cast<std::uint32_t>(QelGpuBlend::Zero);
  rs[idx(QelGpuRenderState::CullMode)] = static_cast<std::uint32_t>(QelGpuCull::CCW);
  rs[idx(QelGpuRenderState::ColorWriteEnable)] = 0xF;
  rs[idx(QelGpuRenderState::StencilFunc)] = static_cast<std::uint32_t>(QelGpuCmp::Always);
  rs[idx(QelGpuRenderState::StencilMask)] = 0xFFFFFFFFu;
  rs[idx(QelGpuRenderState::StencilWriteMask)] = 0xFFFFFFFFu;
  for (auto& s : sampler) {
    // Slots 0 and 1 hold filters and slots 2 and 3 address modes; setSamplerState() indexes the
    // same four slots by the value of its state enum.
    s[0] = s[1] = static_cast<std::uint32_t>(QelGpuFilter::Point);
    s[2] = s[3] = static_cast<std::uint32_t>(QelGpuAddress::Wrap);
  }
  // After a reset these still point at the old pixels, so they are bound again here to the newly
  // built ones. Without an automatic depth surface, autoDepth is null and the depth binding
  // becomes null too.
  renderTarget = backBuffer;
  depthStencil = autoDepth;
  for (auto& t : textures) t.reset();
  stream.reset();
  streamOffset = streamStride = 0;
  indices.reset();
  indexFormat = QelGpuFormat::Unknown;
  decl.reset();
  vertexShader.reset();
  pixelShader.reset();
  // The call counters, the scene flag and the cooperative state are not touched here; reset()
  // deals with the last two itself.
  std::memset(vsConst, 0, sizeof(vsConst));
  std::memset(psConst, 0, sizeof(psConst));
  viewport = QelGpuViewport{0, 0, backBuffer->width, backBuffer->height, 0.0f, 1.0f};
  scissor = QelGpuRect{0, 0, static_cast<std::int32_t>(backBuffer->width), static_cast<std::int32_t>(backBuffer->height)};
}

void QelGpuDeviceState::trackDefault(const std::shared_ptr<const void>& object) {
  // Dead entries are dropped before each addition, so a caller that fetches and releases the back
  // buffer every frame does not make the list grow without end.
  liveDefault();
  // The list holds weak references: tracking an object does not keep it alive, it only lets
  // reset() see whether someone else still does.
  defaultPool.push_back(object);
}

// Removes the entries whose objects are gone and counts the rest, so the answer depends on what
// callers hold at this moment.
std::size_t QelGpuDeviceState::liveDefault() {
  std::erase_if(defaultPool, [](const std::weak_ptr<const void>& w) { return w.expired(); });
  return defaultPool.size();
}

// --- Software backend ------------------------------------------------------------

namespace {

// The software backend's clears wait until their surfaces are drawn on or
// read, the colour part and the depth part apart: a clear a later one covers
// whole never runs (the back buffer is cleared twice before the frame's first
// draw), a depth surface no draw tests against is not cleared at all, and a
// colour clear of the target a draw goes to is done by that draw's raster.
// Clears of two surfaces of each kind wait side by side: a frame clears the
// back buffer, then its scene target, draws the scene and copies it over the
// back buffer, whose clear that copy then does, and the next frame's clears
// cover the depth clears of both.
//
// A large draw's rows may still be drawn by the worker threads after the
// draw returns (qelGpuRasterDraw): whatever reads or writes pixels here
// otherwise waits for them first.
class SoftwareBackend final : public QelGpuBackend {
 public:
  // Worker threads may still be drawing rows, so they have to finish before the state they draw
  // from goes away. Clears still waiting are simply dropped with the slots.
  ~SoftwareBackend() override { qelGpuFinishPosted(); }
  const char* name() const override { return "software"; }
  void draw(QelGpuDeviceState& s, const QelGpuDrawCall& call, std::uint64_t indexCount) override {
    // A waiting depth clear is run only when this draw has depth or stencil testing on. Otherwise
    // it goes on waiting, and a later clear may still make it needless.
    if (s.get(QelGpuRenderState::ZEnable) != 0 || s.get(QelGpuRenderState::StencilEnable) != 0)
      for (Pending& p : mDepths)
        if (p.active && p.pixels == s.depthStencil) flush(p);
    // The textures the draw reads are cleared first.
    for (Pending& p : mColours)
      for (const auto& t : s.textures)
        if (p.active && t && p.pixels == t) flush(p);
    // The texture pass has to come first: if the target is also bound as a texture, its clear has
    // already run by now and this loop finds nothing waiting for it.
    for (Pending& p : mColours) {
      // holdBeside() keeps at most one waiting clear per surface, so the first match is the only
      // one and the loop can return after it.
      if (!p.active || p.pixels != s.renderTarget) continue;
      // The draw's own target: the raster clears it as it goes.
      const Pending taken = std::move(p);
      // Moving from the slot empties its pixel pointer but leaves `active` true, so the slot must
      // be overwritten or it would count as a clear with no surface.
      p = Pending{};
      const QelGpuRowClear clear{taken.area, taken.argb};
      qelGpuRasterDraw(s, call, indexCount, &clear);
      return;
    }
    qelGpuRasterDraw(s, call, indexCount);
  }
  void clear(QelGpuDeviceState& s, std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) override {
    // The area is worked out at the time of the call and stored with the clear, so state changes
    // made while the clear waits do not alter what it covers.
    const QelGpuClearArea area = qelGpuClearAreaOf(s);
    // Depth and stencil share one slot because they live in one surface; the colour part goes to
    // its own slots. A single call with all three flags therefore queues two entries.
    const std::uint32_t depthParts = flags & (kQelGpuClearZBuffer | kQelGpuClearStencil);
    if ((flags & kQelGpuClearTarget) != 0 && s.renderTarget)
      holdBeside(mColours, Pending{s.renderTarget, area, kQelGpuClearTarget, argb, 0, 0, true});
    if (depthParts != 0 && s.depthStencil) holdBeside(mDepths, Pending{s.depthStencil, area, depthParts, 0, stencil, z, true});
  }
  void present(QelGpuDeviceState& s) override {
    // Drawing has to be finished before the back buffer is read. Colour clears no draw has taken
    // up are then run, or the window would show old pixels; depth clears go on waiting, as nothing
    // shown depends on them.
    qelGpuRasterSettle(s);
    for (Pending& p : mColours) flush(p);
    // Without a window the frame is still completed in memory, so a capture of the back buffer
    // works the same, and only the showing is left out.
    if (s.params.window == nullptr) return;
    s.params.window->present(reinterpret_cast<const std::uint32_t*>(s.backBuffer->data.data()), s.backBuffer->width,
                             s.backBuffer->height, s.backBuffer->width,
                             s.params.presentInterval == QelGpuPresentInterval::One);
  }
  // Brings one surface's memory up to date before outside code reads or writes it; lockRect() and
  // capture() depend on this. Waiting clears of other surfaces stay where they are.
  void syncToMemory(QelGpuPixels& px) override {
    qelGpuFinishPosted();
    for (Pending& p : mColours)
      if (p.active && p.pixels.get() == &px) flush(p);
    for (Pending& p : mDepths)
      if (p.active && p.pixels.get() == &px) flush(p);
  }

 private:
  // One part of a clear: the colour target's, or the depth surface's.
  struct Pending {
    // Shared ownership keeps the pixels alive while the clear waits, even if the caller has
    // released the surface by then.
    std::shared_ptr<QelGpuPixels> pixels;
    QelGpuClearArea area;
    // The flags also tell the kind of clear: a colour entry carries only the target flag, a depth
    // entry the depth flag, the stencil flag or both.
    std::uint32_t flags = 0, argb = 0, stencil = 0;
    float z = 0;
    bool active = false;
  };

  // Whether `later` writes every value `earlier` writes.
  static bool covers(const Pending& later, const Pending& earlier) {
    // The flag test asks whether the earlier clear has a part the later one lacks. If the earlier
    // did depth and stencil and the later does depth only, the stencil bit is left over, so the
    // earlier clear still has to run.
    return later.pixels == earlier.pixels && (earlier.flags & ~later.flags) == 0 &&
           later.area.left <= earlier.area.left && later.area.top <= earlier.area.top &&
           later.area.right >= earlier.area.right && later.area.bottom >= earlier.area.bottom;
  }

  // Replaces the waiting clear of one surface. A covered clear is dropped; one that is covered
  // only in part is run first, so that its pixels outside the new area still get their values.
  static void hold(Pending& slot, Pending next) {
    if (slot.active && !covers(next, slot)) flush(slot);
    slot = std::move(next);
  }

  // A clear waits beside the other surface's of its kind; a third
  // surface's clear does the older one.
  static void holdBeside(Pending (&slots)[2], Pending next) {
    for (Pending& p : slots)
      if (p.active && p.pixels == next.pixels) {
        // A surface that already has a slot uses it again. Two entries for one surface would break
        // draw(), which takes up only the first it finds.
        hold(p, std::move(next));
        return;
      }
    // Keeps the older entry in slot 0. If a draw has used up the first of {A, B}, the slots are
    // {empty, B}; the swap makes them {B, empty}, and a clear of C then gives {B, C}.
    if (!slots[0].active) std::swap(slots[0], slots[1]);
    for (Pending& p : slots)
      if (!p.active) {
        p = std::move(next);
        return;
      }
    // Both slots hold other surfaces, so the older clear is run now. From {A, B}, a clear of C
    // does A and leaves {B, C}.
    flush(slots[0]);
    slots[0] = std::move(slots[1]);
    slots[1] = std::move(next);
  }

  // Runs a waiting clear at once and empties its slot; an empty slot is left as it is.
  static void flush(Pending& slot) {
    if (!slot.active) return;
    // Rows of an earlier draw may still be on their way to these pixels. Clearing before they land
    // would let old drawing show on top of the clear.
    qelGpuFinishPosted();
    Pending p = std::move(slot);
    slot = Pending{};
    // One surface pointer is passed and the other is null, chosen by the target flag, since an
    // entry holds either a colour part or a depth part.
    const bool colour = (p.flags & kQelGpuClearTarget) != 0;
    qelGpuClearPixels(colour ? p.pixels.get() : nullptr, colour ? nullptr : p.pixels.get(), p.area, p.flags, p.argb, p.z,
                      p.stencil);
  }

  // By kind, the older first.
  Pending mColours[2];
  Pending mDepths[2];
};

}  // namespace

std::unique_ptr<QelGpuBackend> qelGpuMakeSoftwareBackend() { return std::make_unique<SoftwareBackend>(); }

// --- Adapter -------------------------------------------------------------------

QelGpuAdapter::QelGpuAdapter() = default;
QelGpuAdapter::~QelGpuAdapter() = default;

// The count gives the range of indices enumMode() accepts for the same format: 0 up to one less
// than the count.
std::uint32_t QelGpuAdapter::getModeCount(QelGpuFormat format) const {
  return static_cast<std::uint32_t>(
      std::count_if(mModes.begin(), mModes.end(), [&](const QelGpuDisplayMode& m) { return m.format == format; }));
}

// The index counts only modes of the asked format. If the first and third modes in the list have
// the format, index 1 gives the third. Past the last match the call fails and `out` keeps its
// value.
QelGpuResult QelGpuAdapter::enumMode(QelGpuFormat format, std::uint32_t index, QelGpuDisplayMode& out) const {
  for (const QelGpuDisplayMode& m : mModes) {
    if (m.format != format) continue;
    if (index-- == 0) {
      out = m;
      return QelGpuResult::Ok;
    }
  }
  return QelGpuResult::InvalidCall;
}

QelGpuResult QelGpuAdapter::checkDepthStencilFormat(QelGpuFormat adapterFormat, QelGpuFormat depthFormat) const {
  if (adapterFormat != QelGpuFormat::X8R8G8B8) return QelGpuResult::NotAvailable;
  if (depthFormat == QelGpuFormat::D16) return QelGpuResult::Ok;
  // D24S8 can be switched off through the adapter's fault settings, which lets a caller's fallback
  // to D16 be exercised.
  if (depthFormat == QelGpuFormat::D24S8 && !mFaults.refuseD24S8) return QelGpuResult::Ok;
  return QelGpuResult::NotAvailable;
}

namespace {

// Settles the back-buffer size and checks the parameters of a create or reset.
QelGpuResult settleParams(QelGpuPresentParams& p, const std::vector<QelGpuDisplayMode>& modes,
                          const QelGpuAdapterFaults& faults) {
  // Works on the caller's copy of the parameters. Both callers hand the settled values back only
  // after Ok, so sizes filled in before a later check fails do not leak out.
  if (p.backBufferFormat != QelGpuFormat::X8R8G8B8 || p.backBufferCount > 1) return QelGpuResult::InvalidCall;
  if (p.enableAutoDepthStencil) {
    // A refused D24S8 gives NotAvailable, the same answer as the adapter's format check, while a
    // format that is no depth format at all is an invalid call.
    if (p.autoDepthStencilFormat == QelGpuFormat::D24S8 && faults.refuseD24S8) return QelGpuResult::NotAvailable;
    if (!qelGpuIsDepthFormat(p.autoDepthStencilFormat)) return QelGpuResult::InvalidCall;
  }
  if (p.windowed) {
    // Starting from 1 gives a device without a window a 1 by 1 back buffer when no size is asked
    // for. Each side is filled in separately: width 0 and height 600 with an 800 by 450 client
    // area become 800 by 600.
    std::uint32_t w = 1, h = 1;
    if (p.window != nullptr) p.window->clientSize(w, h);
    if (p.backBufferWidth == 0) p.backBufferWidth = std::max(w, 1u);
    if (p.backBufferHeight == 0) p.backBufferHeight = std::max(h, 1u);
  } else {
    // Full screen fills in nothing: the size must match a listed mode exactly, so a zero width or
    // height fails unless such a mode is listed.
    const bool known = std::any_of(modes.begin(), modes.end(), [&](const QelGpuDisplayMode& m) {
      return m.format == QelGpuFormat::X8R8G8B8 && m.width == p.backBufferWidth && m.height == p.backBufferHeight;
    });
    if (!known) return QelGpuResult::InvalidCall;
  }
  // Checked last so that sizes taken from the window are bounded as well as those the caller gave.
  if (p.backBufferWidth > kMaxSide || p.backBufferHeight > kMaxSide) return QelGpuResult::OutOfMemory;
  return QelGpuResult::Ok;
}

// Makes new pixels from the settled parameters. resetStates() has to follow, because the bound
// target and depth surface still point at the old ones until then.
void buildSurfaces(QelGpuDeviceState& s) {
  s.backBuffer = qelGpuMakePixels(s.params.backBufferWidth, s.params.backBufferHeight, QelGpuFormat::X8R8G8B8);
  s.autoDepth.reset();
  if (s.params.enableAutoDepthStencil)
    s.autoDepth = qelGpuMakePixels(s.params.backBufferWidth, s.params.backBufferHeight, s.params.autoDepthStencilFormat);
}

}  // namespace

QelGpuResult QelGpuAdapter::createDevice(QelGpuVertexProcessing processing, QelGpuPresentParams& params,
                                         std::unique_ptr<QelGpuDevice>& out) {
  if (processing == QelGpuVertexProcessing::Hardware && mFaults.refuseHardwareVertexProcessing)
    return QelGpuResult::NotAvailable;
  if (processing == QelGpuVertexProcessing::Software && mFaults.refuseSoftwareVertexProcessing)
    return QelGpuResult::NotAvailable;
  // The checks run on a copy, so a failed creation leaves the caller's parameters as they were.
  QelGpuPresentParams p = params;
  const QelGpuResult r = settleParams(p, mModes, mFaults);
  if (r != QelGpuResult::Ok) return r;
  std::unique_ptr<QelGpuBackend> backend;
  if (mBackendFactory != nullptr) {
    std::string why;
    backend = mBackendFactory(p, why);
    // A factory that cannot deliver a backend is not an error for the caller: the reason goes to
    // the error stream and the software backend takes over below.
    if (!backend) std::fprintf(stderr, "graphics: software device, %s\n", why.c_str());
  }
  if (!backend) backend = qelGpuMakeSoftwareBackend();
  // The caller gets the settled values back, including a back-buffer size that was given as 0.
  params = p;
  std::unique_ptr<QelGpuDevice> device(new QelGpuDevice());
  device->mState->params = p;
  device->mState->modes = mModes;
  device->mState->faults = mFaults;
  device->mState->backend = std::move(backend);
  // The order matters: the surfaces take their size from `params` set above, and resetStates()
  // binds the surfaces and reads their size.
  buildSurfaces(*device->mState);
  device->mState->resetStates();
  out = std::move(device);
  return QelGpuResult::Ok;
}

// --- Device ----------------------------------------------------------------------

QelGpuDevice::QelGpuDevice() : mState(std::make_shared<QelGpuDeviceState>()) {}
QelGpuDevice::~QelGpuDevice() = default;

// Scenes do not nest: a second begin without an end is refused, as is an end without a begin.
QelGpuResult QelGpuDevice::beginScene() {
  if (mState->inScene) return QelGpuResult::InvalidCall;
  mState->inScene = true;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::endScene() {
  if (!mState->inScene) return QelGpuResult::InvalidCall;
  mState->inScene = false;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::present() {
  QelGpuDeviceState& s = *mState;
  // Both lost states give DeviceLost here; testCooperativeLevel() is what tells a caller whether a
  // reset can be tried yet. A refused present is not counted.
  if (s.coop != QelGpuCoop::Ok) return QelGpuResult::DeviceLost;
  ++s.counts.present;
  const auto start = std::chrono::steady_clock::now();
  s.backend->present(s);
  // Adds up the time spent inside the backend. For the software backend this includes waiting for
  // the worker threads and running the clears still due, so it is more than the cost of showing
  // the picture.
  s.counts.presentNanoseconds += static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::testCooperativeLevel() const {
  switch (mState->coop) {
    case QelGpuCoop::Ok: return QelGpuResult::Ok;
    case QelGpuCoop::Lost: return QelGpuResult::DeviceLost;
    case QelGpuCoop::NotReset: return QelGpuResult::DeviceNotReset;
  }
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::reset(QelGpuPresentParams& params) {
  QelGpuDeviceState& s = *mState;
  // Counts attempts, so a refused reset is included.
  ++s.counts.reset;
  // While the device is Lost nothing is tried; it first has to become NotReset, as
  // setReadyToReset() makes it.
  if (s.coop == QelGpuCoop::Lost) return QelGpuResult::DeviceLost;
  // A failed reset leaves the device lost until a reset succeeds.
  if (s.liveDefault() != 0) {
    // One surviving object is enough, even a surface from getBackBuffer(). Bindings do not count:
    // the device state holds the pixels or bytes, not the tracked objects, so a texture released
    // while still bound does not block the reset.
    s.coop = QelGpuCoop::NotReset;
    return QelGpuResult::InvalidCall;
  }
  QelGpuPresentParams p = params;
  const QelGpuResult r = settleParams(p, s.modes, s.faults);
  if (r != QelGpuResult::Ok) {
    // This applies to a working device too: asking for unusable parameters stops presentation
    // until a later reset succeeds.
    s.coop = QelGpuCoop::NotReset;
    return r;
  }
  params = p;
  s.params = p;
  // As at creation, the parameters come first, then the surfaces, then the states that bind them.
  // The backend itself is kept across the reset.
  buildSurfaces(s);
  s.resetStates();
  s.inScene = false;
  s.coop = QelGpuCoop::Ok;
  return QelGpuResult::Ok;
}

const QelGpuPresentParams& QelGpuDevice::presentParams() const { return mState->params; }

// Puts the device into one of the two lost states. With `readyToReset` false it stays Lost, and
// reset() refuses, until setReadyToReset() is called.
void QelGpuDevice::injectDeviceLoss(bool readyToReset) {
  mState->coop = readyToReset ? QelGpuCoop::NotReset : QelGpuCoop::Lost;
}

void QelGpuDevice::setReadyToReset() {
  // Only a Lost device moves on; a working one is left alone and does not fall into NotReset by
  // mistake.
  if (mState->coop == QelGpuCoop::Lost) mState->coop = QelGpuCoop::NotReset;
}

namespace {

// Sets a setting the workers read as they draw, once they are done.
template <typename T>
void setOnceSettled(QelGpuDeviceState& s, T QelGpuDeviceState::*setting, T value) {
  // Waiting before the write means a draw already under way finishes with the value it began with.
  qelGpuRasterSettle(s);
  s.*setting = value;
}

}  // namespace

void QelGpuDevice::setFastPathsEnabled(bool enabled) {
  setOnceSettled(*mState, &QelGpuDeviceState::fastPaths, enabled);
}
void QelGpuDevice::setWideVectorsEnabled(bool enabled) {
  setOnceSettled(*mState, &QelGpuDeviceState::wideVectors, enabled);
}
void QelGpuDevice::setWidestVectorsEnabled(bool enabled) {
  setOnceSettled(*mState, &QelGpuDeviceState::widestVectors, enabled);
}
void QelGpuDevice::setRasterThreads(unsigned threads) {
  setOnceSettled(*mState, &QelGpuDeviceState::rasterThreads, threads);
}

QelGpuResult QelGpuDevice::getBackBuffer(std::uint32_t index, std::shared_ptr<QelGpuSurface>& out) {
  if (index != 0) return QelGpuResult::InvalidCall;
  auto surface = std::shared_ptr<QelGpuSurface>(new QelGpuSurface());
  surface->mPixels = mState->backBuffer;
  // The surface counts as a default-pool object, so the caller has to release it before a reset
  // can succeed.
  mState->trackDefault(surface);
  out = std::move(surface);
  return QelGpuResult::Ok;
}

// Returns the depth surface the device made for itself, not the one currently bound; a device
// created without one gives NotAvailable.
QelGpuResult QelGpuDevice::getDepthStencilSurface(std::shared_ptr<QelGpuSurface>& out) {
  if (!mState->autoDepth) return QelGpuResult::NotAvailable;
  auto surface = std::shared_ptr<QelGpuSurface>(new QelGpuSurface());
  surface->mPixels = mState->autoDepth;
  mState->trackDefault(surface);
  out = std::move(surface);
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                         std::uint32_t usage, QelGpuFormat format, QelGpuPool pool,
                                         std::shared_ptr<QelGpuTexture>& out) {
  // A level count of 0 and of 1 both give a single level. X8R8G8B8 is the back buffer's format but
  // is not accepted for textures.
  if (width == 0 || height == 0 || levels > 1 || !qelGpuIsColorFormat(format) || format == QelGpuFormat::X8R8G8B8)
    return QelGpuResult::InvalidCall;
  if (width > kMaxSide || height > kMaxSide) return QelGpuResult::OutOfMemory;
  // Dynamic textures and render targets must live in the default pool.
  if ((usage & (kQelGpuUsageDynamic | kQelGpuUsageRenderTarget)) != 0 && pool != QelGpuPool::Default)
    return QelGpuResult::InvalidCall;
  auto texture = std::shared_ptr<QelGpuTexture>(new QelGpuTexture());
  texture->mPixels = qelGpuMakePixels(width, height, format);
  texture->mPool = pool;
  texture->mUsage = usage;
  // The texture reaches its device through this to sync pixels before a lock, and lockRect() copes
  // with the device being gone.
  texture->mDevice = mState;
  if (pool == QelGpuPool::Default) mState->trackDefault(texture);
  out = std::move(texture);
  return QelGpuResult::Ok;
}

// There is no pool parameter: these surfaces are tracked as default-pool objects and so must be
// released before a reset. The unnamed bool is ignored.
QelGpuResult QelGpuDevice::createDepthStencilSurface(std::uint32_t width, std::uint32_t height, QelGpuFormat format,
                                                     bool, std::shared_ptr<QelGpuSurface>& out) {
  if (width == 0 || height == 0 || !qelGpuIsDepthFormat(format)) return QelGpuResult::InvalidCall;
  if (width > kMaxSide || height > kMaxSide) return QelGpuResult::OutOfMemory;
  if (format == QelGpuFormat::D24S8 && mState->faults.refuseD24S8) return QelGpuResult::NotAvailable;
  auto surface = std::shared_ptr<QelGpuSurface>(new QelGpuSurface());
  surface->mPixels = qelGpuMakePixels(width, height, format);
  mState->trackDefault(surface);
  out = std::move(surface);
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::createVertexBuffer(std::uint32_t bytes, std::uint32_t usage, QelGpuPool pool,
                                              std::shared_ptr<QelGpuVertexBuffer>& out) {
  if (bytes == 0) return QelGpuResult::InvalidCall;
  if (bytes > kMaxBufferBytes) return QelGpuResult::OutOfMemory;
  if ((usage & kQelGpuUsageDynamic) != 0 && pool != QelGpuPool::Default) return QelGpuResult::InvalidCall;
  auto buffer = std::shared_ptr<QelGpuBuffer>(new QelGpuBuffer());
  buffer->mBytes = std::make_shared<QelGpuBytes>();
  // The contents start as zeros, so bytes the caller has not yet written read as 0.
  buffer->mBytes->data.assign(bytes, 0);
  buffer->mPool = pool;
  if (pool == QelGpuPool::Default) mState->trackDefault(buffer);
  out = std::move(buffer);
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::createIndexBuffer(std::uint32_t bytes, std::uint32_t usage, QelGpuFormat format,
                                             QelGpuPool pool, std::shared_ptr<QelGpuIndexBuffer>& out) {
  if (format != QelGpuFormat::Index16 && format != QelGpuFormat::Index32) return QelGpuResult::InvalidCall;
  // Vertex and index buffers are the same object type, told apart only by the index format. That
  // is why this can reuse the vertex path with its size and pool checks.
  const QelGpuResult r = createVertexBuffer(bytes, usage, pool, out);
  // Set only on success, since a failed call leaves `out` as the caller passed it, possibly null.
  // The format is also what setStreamSource() and setIndices() use to refuse the wrong kind of
  // buffer.
  if (r == QelGpuResult::Ok) out->mIndexFormat = format;
  return r;
}

QelGpuResult QelGpuDevice::createVertexDeclaration(const QelGpuVertexElement* elements, std::size_t count,
                                                   std::shared_ptr<QelGpuVertexDecl>& out) {
  if (elements == nullptr || count == 0 || count > 16) return QelGpuResult::InvalidCall;
  for (std::size_t i = 0; i < count; ++i) {
    const QelGpuVertexElement& e = elements[i];
    // Vertex data comes from stream 0 only. The type test relies on UByte4 being the last value of
    // its enum.
    if (e.stream != 0 || static_cast<std::uint32_t>(e.type) > static_cast<std::uint32_t>(QelGpuDeclType::UByte4))
      return QelGpuResult::InvalidCall;
    switch (e.usage) {
      case QelGpuDeclUsage::Position: case QelGpuDeclUsage::BlendWeight: case QelGpuDeclUsage::BlendIndices:
      case QelGpuDeclUsage::Normal: case QelGpuDeclUsage::TexCoord: case QelGpuDeclUsage::Color:
        break;
      default:
        return QelGpuResult::InvalidCall;
    }
    // The same usage twice would make the vertex input ambiguous.
    for (std::size_t j = 0; j < i; ++j)
      if (elements[j].usage == e.usage && elements[j].usageIndex == e.usageIndex) return QelGpuResult::InvalidCall;
  }
  auto decl = std::shared_ptr<QelGpuVertexDecl>(new QelGpuVertexDecl());
  // The elements are copied, so the caller's array can go after the call. The list is constant and
  // shared, so a bound declaration stays usable after its object is released.
  decl->mElements = std::make_shared<const std::vector<QelGpuVertexElement>>(elements, elements + count);
  out = std::move(decl);
  return QelGpuResult::Ok;
}

namespace {

QelGpuResult decodeProgram(QelGpuBackend& backend, const void* byteCode, std::size_t byteSize, bool pixel,
                           std::shared_ptr<const QelGpuProgram>& program) {
  auto decoded = std::make_shared<QelGpuProgram>();
  if (!qelGpuDecodeShader(byteCode, byteSize, pixel, *decoded, nullptr)) return QelGpuResult::InvalidCall;
  // A program the backend turns down still counts as created. The refusal is remembered and shows
  // up when the shader is set, whereas code that cannot be decoded fails here.
  decoded->refused = !backend.prepareProgram(decoded);
  program = std::move(decoded);
  return QelGpuResult::Ok;
}

}  // namespace

QelGpuResult QelGpuDevice::createVertexShader(const void* byteCode, std::size_t byteSize,
                                              std::shared_ptr<QelGpuShader>& out) {
  auto shader = std::shared_ptr<QelGpuShader>(new QelGpuShader());
  const QelGpuResult r = decodeProgram(*mState->backend, byteCode, byteSize, false, shader->mProgram);
  // `out` is replaced only on success, so a failed creation leaves the caller's earlier shader in
  // place.
  if (r == QelGpuResult::Ok) out = std::move(shader);
  return r;
}

QelGpuResult QelGpuDevice::createPixelShader(const void* byteCode, std::size_t byteSize,
                                             std::shared_ptr<QelGpuShader>& out) {
  auto shader = std::shared_ptr<QelGpuShader>(new QelGpuShader());
  const QelGpuResult r = decodeProgram(*mState->backend, byteCode, byteSize, true, shader->mProgram);
  if (r == QelGpuResult::Ok) out = std::move(shader);
  return r;
}

QelGpuResult QelGpuDevice::setRenderTarget(std::uint32_t index, const std::shared_ptr<QelGpuSurface>& surface) {
  // A colour target is required, so null is refused here, unlike for the depth surface.
  if (index != 0 || !surface || !qelGpuIsColorFormat(surface->format())) return QelGpuResult::InvalidCall;
  QelGpuDeviceState& s = *mState;
  ++s.counts.setRenderTarget;
  // The state keeps the pixels, not the surface object, so the caller may release the surface
  // while it is bound.
  s.renderTarget = surface->pixels();
  // As on the usual devices, a new target resets the viewport and scissor to its size.
  s.viewport = QelGpuViewport{0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
  s.scissor = QelGpuRect{0, 0, static_cast<std::int32_t>(surface->width()), static_cast<std::int32_t>(surface->height())};
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setDepthStencilSurface(const std::shared_ptr<QelGpuSurface>& surface) {
  if (surface && !qelGpuIsDepthFormat(surface->format())) return QelGpuResult::InvalidCall;
  // Null unbinds the depth surface; clear() then refuses the depth and stencil flags.
  mState->depthStencil = surface ? surface->pixels() : nullptr;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setViewport(const QelGpuViewport& viewport) {
  const QelGpuPixels& rt = *mState->renderTarget;
  // The viewport must lie inside the current target, so the target has to be set first. The sums
  // use 64 bits: x = 4294967295 with width 2 would wrap to 1 in 32 bits and pass.
  if (viewport.width == 0 || viewport.height == 0 || static_cast<std::uint64_t>(viewport.x) + viewport.width > rt.width ||
      static_cast<std::uint64_t>(viewport.y) + viewport.height > rt.height)
    return QelGpuResult::InvalidCall;
  mState->viewport = viewport;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setScissorRect(const QelGpuRect& rect) {
  mState->scissor = rect;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setRenderState(QelGpuRenderState state, std::uint32_t value) {
  // Only the state is checked against the array's range; the value is stored as given.
  if (idx(state) >= idx(QelGpuRenderState::Count)) return QelGpuResult::InvalidCall;
  mState->rs[idx(state)] = value;
  return QelGpuResult::Ok;
}

std::uint32_t QelGpuDevice::renderState(QelGpuRenderState state) const {
  // An unknown state reads as 0, which looks the same as a known state that holds 0.
  return idx(state) < idx(QelGpuRenderState::Count) ? mState->rs[idx(state)] : 0u;
}

QelGpuResult QelGpuDevice::setSamplerState(std::uint32_t sampler, QelGpuSamplerState state, std::uint32_t value) {
  const std::uint32_t st = static_cast<std::uint32_t>(state);
  // There are 16 samplers, matching the 16 texture stages, with four states each.
  if (sampler >= 16 || st > 3) return QelGpuResult::InvalidCall;
  // The filters and address modes share this one limit: the value must be 0 or 1.
  if (value > 1) return QelGpuResult::InvalidCall;
  mState->sampler[sampler][st] = value;
  return QelGpuResult::Ok;
}

std::uint32_t QelGpuDevice::samplerState(std::uint32_t sampler, QelGpuSamplerState state) const {
  const std::uint32_t st = static_cast<std::uint32_t>(state);
  return sampler < 16 && st <= 3 ? mState->sampler[sampler][st] : 0u;
}

QelGpuResult QelGpuDevice::setTexture(std::uint32_t stage, const std::shared_ptr<QelGpuTexture>& texture) {
  if (stage >= 16) return QelGpuResult::InvalidCall;
  ++mState->counts.setTexture;
  // Holds the pixels rather than the texture object; a null texture empties the stage.
  mState->textures[stage] = texture ? texture->pixels() : nullptr;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setStreamSource(std::uint32_t stream, const std::shared_ptr<QelGpuVertexBuffer>& buffer,
                                           std::uint32_t offset, std::uint32_t stride) {
  // An index buffer is recognised by having an index format and is refused as vertex data. A null
  // buffer is allowed and unbinds the stream.
  if (stream != 0 || (buffer && buffer->indexFormat() != QelGpuFormat::Unknown)) return QelGpuResult::InvalidCall;
  ++mState->counts.setStreamSource;
  mState->stream = buffer ? buffer->bytes() : nullptr;
  mState->streamOffset = offset;
  mState->streamStride = stride;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setIndices(const std::shared_ptr<QelGpuIndexBuffer>& buffer) {
  // The mirror of the test in setStreamSource(): a buffer without an index format cannot serve as
  // indices.
  if (buffer && buffer->indexFormat() == QelGpuFormat::Unknown) return QelGpuResult::InvalidCall;
  ++mState->counts.setIndices;
  mState->indices = buffer ? buffer->bytes() : nullptr;
  mState->indexFormat = buffer ? buffer->indexFormat() : QelGpuFormat::Unknown;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setVertexDeclaration(const std::shared_ptr<QelGpuVertexDecl>& decl) {
  ++mState->counts.setVertexDeclaration;
  mState->decl = decl ? decl->mElements : nullptr;
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setVertexShader(const std::shared_ptr<QelGpuShader>& shader) {
  // Null is not accepted, so once a shader is set it can be replaced but not unbound, except by a
  // reset. This is also where a program the backend turned down is reported.
  if (!shader || shader->isPixelShader() || shader->program()->refused) return QelGpuResult::InvalidCall;
  ++mState->counts.setVertexShader;
  mState->vertexShader = shader->program();
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setPixelShader(const std::shared_ptr<QelGpuShader>& shader) {
  if (!shader || !shader->isPixelShader() || shader->program()->refused) return QelGpuResult::InvalidCall;
  ++mState->counts.setPixelShader;
  mState->pixelShader = shader->program();
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setVertexShaderConstantF(std::uint32_t start, const float* values, std::uint32_t registers) {
  // `start` is tested first so that the subtraction cannot wrap, and subtracting avoids an
  // overflowing sum. From register 250, 6 registers fit and 7 are refused.
  if (values == nullptr || start > 256 || registers > 256 - start) return QelGpuResult::InvalidCall;
  // A register is four floats, 16 bytes, so `values` must hold four floats for each register.
  std::memcpy(mState->vsConst[start], values, registers * 16u);
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::setPixelShaderConstantF(std::uint32_t start, const float* values, std::uint32_t registers) {
  // The same check as for the vertex constants, with 32 registers: from register 30, 2 fit and 3
  // do not.
  if (values == nullptr || start > 32 || registers > 32 - start) return QelGpuResult::InvalidCall;
  std::memcpy(mState->psConst[start], values, registers * 16u);
  return QelGpuResult::Ok;
}

namespace {
// One flag for the whole process, shared by its devices; it is atomic so that it can be set and
// read from different threads.
std::atomic<bool> sPixelsSkipped{false};
}  // namespace

void qelGpuSetPixelsSkipped(bool skipped) { sPixelsSkipped.store(skipped); }
bool qelGpuPixelsSkipped() { return sPixelsSkipped.load(); }

QelGpuResult QelGpuDevice::clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) {
  QelGpuDeviceState& s = *mState;
  // At least one flag is needed, and a bit above the lowest three is refused.
  if ((flags & ~7u) != 0 || flags == 0) return QelGpuResult::InvalidCall;
  if ((flags & (kQelGpuClearZBuffer | kQelGpuClearStencil)) != 0 && !s.depthStencil) return QelGpuResult::InvalidCall;
  // The test above has already made sure a depth surface is bound, so it can be read here. Stencil
  // can be cleared only in the format that has it.
  if ((flags & kQelGpuClearStencil) != 0 && s.depthStencil->format != QelGpuFormat::D24S8) return QelGpuResult::InvalidCall;
  ++s.counts.clear;
  // A lost device, or one whose pixels are skipped, still reports success and counts the call, but
  // the backend is not asked to do anything.
  if (s.coop != QelGpuCoop::Ok || qelGpuPixelsSkipped()) return QelGpuResult::Ok;
  s.backend->clear(s, flags, argb, z, stencil);
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::drawPrimitive(QelGpuPrimitive type, std::uint32_t startVertex,
                                         std::uint32_t primitiveCount) {
  QelGpuDrawCall call;
  call.type = type;
  call.startIndex = startVertex;
  call.firstVertex = startVertex;
  call.primitiveCount = primitiveCount;
  // Counted in 64 bits: 2,000,000,000 triangles need 6,000,000,000 vertices, more than 32 bits can
  // hold.
  std::uint64_t vertices = 0;
  switch (type) {
    case QelGpuPrimitive::PointList: vertices = primitiveCount; break;
    case QelGpuPrimitive::LineList: vertices = 2ull * primitiveCount; break;
    case QelGpuPrimitive::TriangleList: vertices = 3ull * primitiveCount; break;
    // Each triangle after the first adds one vertex, so 4 triangles take 6.
    case QelGpuPrimitive::TriangleStrip: vertices = primitiveCount + 2ull; break;
    default: return QelGpuResult::InvalidCall;
  }
  // More vertices than any buffer can hold: refused before anything is sized by it.
  if (vertices > kMaxBufferBytes) return QelGpuResult::InvalidCall;
  // The limit above makes this narrowing exact.
  call.vertexCount = static_cast<std::uint32_t>(vertices);
  return qelGpuDraw(*mState, call);
}

QelGpuResult QelGpuDevice::drawIndexedPrimitive(QelGpuPrimitive type, std::int32_t baseVertex, std::uint32_t minIndex,
                                                std::uint32_t numVertices, std::uint32_t startIndex,
                                                std::uint32_t primitiveCount) {
  // Relies on TriangleStrip being the last value of the enum.
  if (static_cast<std::uint32_t>(type) > static_cast<std::uint32_t>(QelGpuPrimitive::TriangleStrip))
    return QelGpuResult::InvalidCall;
  QelGpuDrawCall call;
  call.type = type;
  call.indexed = true;
  call.baseVertex = baseVertex;
  // The base may be negative as long as the lowest vertex used is not. Base -10 with lowest index
  // 12 starts at vertex 2; with lowest index 4 it would be -6 and is refused.
  const std::int64_t first = static_cast<std::int64_t>(baseVertex) + minIndex;
  if (first < 0) return QelGpuResult::InvalidCall;
  call.firstVertex = static_cast<std::uint32_t>(first);
  call.vertexCount = numVertices;
  call.startIndex = startIndex;
  call.primitiveCount = primitiveCount;
  return qelGpuDraw(*mState, call);
}

QelGpuResult QelGpuDevice::capture(const QelGpuSurface* surface, QelGpuImage& out) const {
  // A null surface means the back buffer. Depth surfaces are refused below, since their values are
  // not colours.
  QelGpuPixels& px = surface != nullptr ? *surface->pixels() : *mState->backBuffer;
  if (!qelGpuIsColorFormat(px.format)) return QelGpuResult::InvalidCall;
  // Waiting clears and unfinished rows have to reach memory first, or the image would show an
  // older picture.
  mState->backend->syncToMemory(px);
  out.width = px.width;
  out.height = px.height;
  // The image is packed without padding between rows: pixel (x, y) is at y * width + x, whatever
  // the pitch of the source.
  out.pixels.resize(static_cast<std::size_t>(px.width) * px.height);
  for (std::uint32_t y = 0; y < px.height; ++y)
    for (std::uint32_t x = 0; x < px.width; ++x) out.pixels[static_cast<std::size_t>(y) * px.width + x] = qelGpuReadArgb(px, x, y);
  return QelGpuResult::Ok;
}

QelGpuResult QelGpuDevice::capture(const QelGpuTexture& texture, QelGpuImage& out) const {
  // A temporary surface that shares the texture's pixels lets the other overload do the work. It
  // is not tracked, so a capture has no effect on a later reset.
  QelGpuSurface surface;
  surface.mPixels = texture.pixels();
  return capture(&surface, out);
}

const QelGpuCallCounts& QelGpuDevice::callCounts() const { return mState->counts; }

// The same count reset() tests: it has to be 0 for a reset to go through.
std::size_t QelGpuDevice::liveDefaultPoolObjects() const { return mState->liveDefault(); }

const char* QelGpuDevice::backendName() const { return mState->backend->name(); }
