#pragma once
// State shared by the device's source files; not part of the interface.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "port/gpu/QelGpuDevice.h"

// Where pixel surfaces keep their bytes. Those of several megabytes are
// mapped from the system themselves, on huge pages where it offers them,
// and given back when freed: through the C library, the first such block
// freed would move its threshold for mapping up past their size, and every
// later one (a reset's new surfaces, the OpenGL driver's buffers) would lie
// in its heap, whose freed blocks it keeps, so that each switch between
// window and full screen left the old surfaces' memory held.
void* qelGpuAllocateSurface(std::size_t bytes);
void qelGpuFreeSurface(void* p, std::size_t bytes);
// The bytes of one pixel surface, from qelGpuAllocateSurface, filled at once
// when sized and given back whole: a vector with the surfaces' allocator
// constructed and destroyed them one byte at a time, each step checked and
// counted in the sanitizer builds, which cost the replay tests about a
// sixteenth of their time (eight million steps for a 1920 x 1080 target).
class QelGpuSurfaceBytes {
 public:
  QelGpuSurfaceBytes() = default;
  ~QelGpuSurfaceBytes() { release(); }
  QelGpuSurfaceBytes(const QelGpuSurfaceBytes&) = delete;
  QelGpuSurfaceBytes& operator=(const QelGpuSurfaceBytes&) = delete;
  // `bytes` bytes, each `value`; what was held before is given back.
  void assign(std::size_t bytes, std::uint8_t value);
  std::uint8_t* data() { return mBytes; }
  const std::uint8_t* data() const { return mBytes; }
  std::size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  std::uint8_t* begin() { return mBytes; }
  std::uint8_t* end() { return mBytes + mSize; }
  const std::uint8_t* begin() const { return mBytes; }
  const std::uint8_t* end() const { return mBytes + mSize; }
  std::uint8_t& operator[](std::size_t i) { return mBytes[i]; }
  const std::uint8_t& operator[](std::size_t i) const { return mBytes[i]; }

 private:
  void release();
  std::uint8_t* mBytes = nullptr;
  std::size_t mSize = 0;
};

// A two-dimensional block of texels, render-target pixels or depth words.
// Depth formats keep one 32-bit word per pixel: depth in the top 24 bits
// (D16 uses the top 16 of those), stencil in the low 8.
struct QelGpuPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  QelGpuFormat format = QelGpuFormat::Unknown;
  std::uint32_t bytesPerPixel = 0;
  std::uint32_t pitch = 0;  // bytes per row
  QelGpuSurfaceBytes data;
  // Counts the caller's writes through a lock, so a device that keeps its own
  // copy of the pixels knows when to take them again.
  std::uint64_t version = 0;
  // The draws left to the worker threads that draw into these pixels, and
  // those that read them (qelGpuRasterDraw): any device waits for them
  // before it reads or writes the pixels otherwise.
  std::atomic<std::uint32_t> postedWrites{0}, postedReads{0};

  std::uint8_t* row(std::uint32_t y) { return data.data() + static_cast<std::size_t>(y) * pitch; }
  const std::uint8_t* row(std::uint32_t y) const { return data.data() + static_cast<std::size_t>(y) * pitch; }
};

struct QelGpuBytes {
  std::vector<std::uint8_t> data;
  std::uint64_t version = 0;  // as QelGpuPixels::version
  // The bytes written since version `cleanVersion`: [dirtyBegin, dirtyEnd),
  // the span of every range locked since. A copy of the bytes taken at
  // `cleanVersion` needs only that span again; whoever took it moves
  // `cleanVersion` up and empties the span (`markClean`).
  std::uint64_t cleanVersion = 0;
  std::size_t dirtyBegin = 0, dirtyEnd = 0;

  void markWritten(std::size_t begin, std::size_t end) {
    if (dirtyBegin == dirtyEnd) {
      dirtyBegin = begin;
      dirtyEnd = end;
    } else {
      dirtyBegin = std::min(dirtyBegin, begin);
      dirtyEnd = std::max(dirtyEnd, end);
    }
    ++version;
  }
  void markClean() {
    cleanVersion = version;
    dirtyBegin = dirtyEnd = 0;
  }
};

bool qelGpuIsDepthFormat(QelGpuFormat format);
bool qelGpuIsColorFormat(QelGpuFormat format);
std::shared_ptr<QelGpuPixels> qelGpuMakePixels(std::uint32_t width, std::uint32_t height, QelGpuFormat format);
// 0xAARRGGBB of one texel or target pixel of a colour format (alpha 0xFF
// where the format has none; A8 reads as black with its alpha).
std::uint32_t qelGpuReadArgb(const QelGpuPixels& pixels, std::uint32_t x, std::uint32_t y);
// Packs 0xAARRGGBB into a colour format.
std::uint32_t qelGpuPackArgb(QelGpuFormat format, std::uint32_t argb);

// --- Decoded shader -----------------------------------------------------

// Register files of the interpreter. Every per-lane register is four
// components of kQelGpuLanes floats.
enum class QelGpuFile : std::uint8_t {
  Temp,      // r#
  Input,     // v#
  Texture,   // t# (pixel shaders)
  Const,     // c#, uniform over lanes
  Addr,      // a0 (vertex shaders)
  Out,       // oPos, oD#, oT#, oC#: see QelGpuProgram out slots
};

constexpr std::uint32_t kQelGpuLanes = 32;

// Four lanes at a time through the compiler's vector extension: the same
// IEEE operations per element as scalar code, so results do not depend on
// the instruction set, but the hot loops no longer rely on auto-vectorising.
typedef float QelGpuV4 __attribute__((vector_size(16), may_alias));
typedef std::int32_t QelGpuV4i __attribute__((vector_size(16), may_alias));
typedef std::uint32_t QelGpuV4u __attribute__((vector_size(16), may_alias));
constexpr std::uint32_t kQelGpuVecs = kQelGpuLanes / 4;
inline QelGpuV4* qelGpuVecs(float* p) { return reinterpret_cast<QelGpuV4*>(p); }
inline const QelGpuV4* qelGpuVecs(const float* p) { return reinterpret_cast<const QelGpuV4*>(p); }
inline QelGpuV4 qelGpuSplat(float x) { return QelGpuV4{x, x, x, x}; }
// One bit per lane, set where the comparison result `m` is true.
inline std::uint32_t qelGpuLaneBits(const QelGpuV4i* m) {
  std::uint32_t bits = 0;
  for (std::uint32_t k = 0; k < kQelGpuVecs; ++k) {
#if defined(__SSE__)
    bits |= static_cast<std::uint32_t>(__builtin_ia32_movmskps(reinterpret_cast<QelGpuV4>(m[k]))) << (4 * k);
#else
    for (std::uint32_t j = 0; j < 4; ++j) bits |= static_cast<std::uint32_t>(m[k][j] != 0) << (4 * k + j);
#endif
  }
  return bits;
}
// a > b ? a : b and a < b ? a : b, lane by lane: b wherever a is NaN.
inline QelGpuV4 qelGpuMax(QelGpuV4 a, QelGpuV4 b) {
#if defined(__SSE__)
  return __builtin_ia32_maxps(a, b);
#else
  return a > b ? a : b;
#endif
}
inline QelGpuV4 qelGpuMin(QelGpuV4 a, QelGpuV4 b) {
#if defined(__SSE__)
  return __builtin_ia32_minps(a, b);
#else
  return a < b ? a : b;
#endif
}
inline QelGpuV4 qelGpuSat(QelGpuV4 v) {
  const QelGpuV4 zero = {0.0f, 0.0f, 0.0f, 0.0f}, one = {1.0f, 1.0f, 1.0f, 1.0f};
  return qelGpuMin(qelGpuMax(v, zero), one);  // NaN becomes 0, as in the scalar form
}

// Output slots of the shared output bank.
constexpr std::uint8_t kQelGpuOutPos = 0;
constexpr std::uint8_t kQelGpuOutColor0 = 1;    // oD0, oD1
constexpr std::uint8_t kQelGpuOutTex0 = 3;      // oT0..oT7
constexpr std::uint8_t kQelGpuOutPsColor0 = 0;  // oC0..oC3 in pixel shaders
constexpr std::uint32_t kQelGpuOutSlots = 11;

struct QelGpuSrc {
  QelGpuFile file = QelGpuFile::Temp;
  std::uint8_t modifier = 0;  // QelShaderTokens::SourceModifier
  std::uint8_t swizzle[4] = {0, 1, 2, 3};
  bool relative = false;      // c[a0.? + index]
  std::uint8_t relComponent = 0;
  std::uint16_t index = 0;
};

struct QelGpuDst {
  QelGpuFile file = QelGpuFile::Temp;
  std::uint8_t mask = 0xF;
  bool saturate = false;
  std::uint16_t index = 0;
};

struct QelGpuInstr {
  std::uint16_t op = 0;        // QelShaderTokens::Opcode
  std::uint8_t sourceCount = 0;
  std::uint8_t sampler = 0;    // texld
  std::uint8_t texMode = 0;    // 0 texld, 1 texldp, 2 texldb
  bool direct = false;         // no source reads the destination: results go straight into it
  QelGpuDst dst;
  QelGpuSrc src[3];
};

struct QelGpuInputDecl {
  std::uint8_t usage = 0;  // byte-code usage code
  std::uint8_t usageIndex = 0;
  std::uint8_t reg = 0;
};

struct QelGpuProgram {
  bool pixel = false;
  std::vector<QelGpuInstr> code;
  std::vector<QelGpuInputDecl> inputs;           // vertex shaders: dcl of v#
  std::vector<std::pair<std::uint16_t, std::array<float, 4>>> defs;  // def c#
  std::uint8_t colorInputMask = 0;               // pixel shaders: v0, v1 declared
  std::uint8_t texInputMask = 0;                 // pixel shaders: t0..t7 declared
  std::uint8_t texInputComponents[8] = {};       // write mask of each t# declaration
  std::uint8_t colorInputComponents[2] = {};
  std::uint16_t samplerMask = 0;                 // s# declared
  std::uint16_t outputsWritten = 0;              // bit per out slot
  std::uint32_t tempCount = 0;
  bool usesAddr = false;
  // Set when the device's own shader compiler refused the program: binding
  // it then fails.
  bool refused = false;
};

// Decodes a token stream; false with a reason on anything malformed or
// outside the profile. Plain skips the rewrites that only save work (folded
// moves, fused multiply-adds, in-place results), so a run of either program
// must give the same outputs.
enum class QelGpuDecodeMode : std::uint8_t { Optimised, Plain };
bool qelGpuDecodeShader(const void* byteCode, std::size_t byteSize, bool pixel, QelGpuProgram& out,
                        const char** reason, QelGpuDecodeMode mode = QelGpuDecodeMode::Optimised);

// --- Sampling -------------------------------------------------------------

struct QelGpuSamplerSetup {
  const QelGpuPixels* pixels = nullptr;  // null: samples read (0, 0, 0, 1)
  QelGpuFilter minFilter = QelGpuFilter::Point;
  QelGpuFilter magFilter = QelGpuFilter::Point;
  QelGpuAddress addressU = QelGpuAddress::Wrap;
  QelGpuAddress addressV = QelGpuAddress::Wrap;
};

// Lane-parallel register bank for one run of the interpreter.
struct QelGpuLaneBank {
  alignas(64) float temp[12][4][kQelGpuLanes];
  alignas(64) float input[16][4][kQelGpuLanes];    // v# (vertex inputs, or pixel colours)
  alignas(64) float texture[8][4][kQelGpuLanes];   // t#
  alignas(64) float out[kQelGpuOutSlots][4][kQelGpuLanes];
  alignas(64) float addr[4][kQelGpuLanes];
  std::uint32_t killMask = 0;  // lanes discarded by texkill
};

struct QelGpuRunContext {
  const float (*constants)[4] = nullptr;  // vertex: 256 registers, pixel: 32
  std::uint32_t constantCount = 0;
  // Optional: every constant already broadcast over the lanes, so plain
  // constant sources need no copy.
  const float (*constantLanes)[4][kQelGpuLanes] = nullptr;
  const QelGpuSamplerSetup* samplers = nullptr;  // 16
};

void qelGpuRunProgram(const QelGpuProgram& program, const QelGpuRunContext& context, QelGpuLaneBank& bank,
                      std::uint32_t lanes);

// Samples `lanes` texture coordinates through one sampler into rgba.
void qelGpuSample(const QelGpuSamplerSetup& sampler, const float* u, const float* v, float (*rgba)[kQelGpuLanes],
                  std::uint32_t lanes);

// --- Device state ------------------------------------------------------------

enum class QelGpuCoop : std::uint8_t { Ok, Lost, NotReset };

struct QelGpuDeviceState;
struct QelGpuDrawCall;

// What draws: the software rasteriser, or a device with its own copies of
// the resources. The device state above it checks every call first, so a
// backend only sees calls that are valid and a device that is not lost.
class QelGpuBackend {
 public:
  virtual ~QelGpuBackend() = default;
  virtual const char* name() const = 0;
  // A newly decoded shader; false refuses it, so binding it fails.
  virtual bool prepareProgram(const std::shared_ptr<QelGpuProgram>&) { return true; }
  virtual void draw(QelGpuDeviceState& state, const QelGpuDrawCall& call, std::uint64_t indexCount) = 0;
  virtual void clear(QelGpuDeviceState& state, std::uint32_t flags, std::uint32_t argb, float z,
                     std::uint32_t stencil) = 0;
  virtual void present(QelGpuDeviceState& state) = 0;
  // Brings the memory copy of a surface up to date before it is read or locked.
  virtual void syncToMemory(QelGpuPixels&) {}
};

// The software backend, the reference for every other.
std::unique_ptr<QelGpuBackend> qelGpuMakeSoftwareBackend();

// The software device's draw contexts' caches, kept from one draw to the
// next for the calling thread and every worker (QelGpuRaster.cpp).
struct QelGpuRasterKept;

struct QelGpuDeviceState {
  QelGpuPresentParams params;
  std::vector<QelGpuDisplayMode> modes;  // the adapter's, for full-screen resets
  QelGpuAdapterFaults faults;
  QelGpuCoop coop = QelGpuCoop::Ok;
  bool inScene = false;
  QelGpuCallCounts counts;
  bool fastPaths = true;  // specialised pixel loops for common state combinations
  bool wideVectors = true;  // those loops' wider forms where the processor has them
  bool widestVectors = true;  // and their widest forms, where the wider ones are allowed
  // Threads a large draw's rows may be spread over, the device's own
  // included; 0 takes every worker there is.
  unsigned rasterThreads = 0;
  std::shared_ptr<QelGpuRasterKept> rasterKept;

  std::shared_ptr<QelGpuPixels> backBuffer;
  std::shared_ptr<QelGpuPixels> autoDepth;
  // Caller-held objects that must be gone before a reset.
  std::vector<std::weak_ptr<const void>> defaultPool;

  // Bindings. They hold storage, not the caller's objects.
  std::shared_ptr<QelGpuPixels> renderTarget;
  std::shared_ptr<QelGpuPixels> depthStencil;
  std::array<std::shared_ptr<QelGpuPixels>, 16> textures;
  std::shared_ptr<QelGpuBytes> stream;
  std::uint32_t streamOffset = 0;
  std::uint32_t streamStride = 0;
  std::shared_ptr<QelGpuBytes> indices;
  QelGpuFormat indexFormat = QelGpuFormat::Unknown;
  std::shared_ptr<const std::vector<QelGpuVertexElement>> decl;
  std::shared_ptr<const QelGpuProgram> vertexShader;
  std::shared_ptr<const QelGpuProgram> pixelShader;
  float vsConst[256][4] = {};
  float psConst[32][4] = {};
  std::uint32_t rs[static_cast<std::size_t>(QelGpuRenderState::Count)] = {};
  std::uint32_t sampler[16][4] = {};
  QelGpuViewport viewport;
  QelGpuRect scissor;
  std::unique_ptr<QelGpuBackend> backend;

  void resetStates();
  void trackDefault(const std::shared_ptr<const void>& object);
  std::size_t liveDefault();
  std::uint32_t get(QelGpuRenderState state) const { return rs[static_cast<std::size_t>(state)]; }
};

struct QelGpuDrawCall {
  QelGpuPrimitive type = QelGpuPrimitive::TriangleList;
  bool indexed = false;
  std::int32_t baseVertex = 0;
  std::uint32_t firstVertex = 0;  // first vertex the call may read (after baseVertex)
  std::uint32_t vertexCount = 0;  // vertices the call may read
  std::uint32_t startIndex = 0;   // indexed: first index; otherwise first vertex
  std::uint32_t primitiveCount = 0;
};

// Checks a draw and hands it to the backend.
QelGpuResult qelGpuDraw(QelGpuDeviceState& state, const QelGpuDrawCall& call);
// The worker threads: job(context, band, slot) for every band in
// [0, bands), on the calling thread and on up to threads - 1 workers,
// returning when all bands are done. Each thread of the run starts on its
// own even share of the bands, the same share for the same thread run after
// run (slot s's from band bands * s / threads up to the next slot's), from
// its first band on, and then takes what is left of the others' from their
// last, so a worker that starts late takes fewer; slot names the thread
// among those of the run (0 the caller, each below threads, always the same
// thread for the same slot), so that a band may use state of its thread's
// own. `more` says that the caller will soon start another run (the same
// draw's next stage): its workers keep awake for it a short while, rather
// than sleeping at once.
void qelGpuRunBands(unsigned bands, unsigned threads, void (*job)(void* context, unsigned band, unsigned slot),
                    void* context, bool more = false);
// The most threads a run of bands uses, the calling one included.
unsigned qelGpuWorkerLimit();
// Hands job(context, slot) to the worker of `slot` (from 1, below
// qelGpuWorkerLimit()) and returns at once: each worker runs what is posted
// to it in the order it was posted, and releases the context there.
void qelGpuPostWork(unsigned slot, void (*job)(void* context, unsigned slot), std::shared_ptr<void> context);
// When the calling thread began to wait for posted work, when the last of
// it was done, and how long it took, all in steady-clock nanoseconds; the
// time taken counts what was done since the last wait that asked.
struct QelGpuPostedTimes {
  std::int64_t arrived = 0, lastDone = 0, busy = 0;
};
// Returns once every job posted so far, from any thread, has run.
void qelGpuFinishPosted(QelGpuPostedTimes* times = nullptr);
// While held, work posted waits to run until something waits for it: in
// tests, a read or write of pixels that fails to wait for the workers then
// meets their rows undrawn every time, rather than only when they are late.
void qelGpuHoldPostedWork(bool hold);
// Waits for the draws of a device that the workers are still drawing, and
// forgets which rows of which targets each thread was drawing: before the
// device reads or writes pixels otherwise than by such a draw.
void qelGpuRasterSettle(QelGpuDeviceState& state);
// The most qelGpuWorkerLimit() answers, whatever the machine.
constexpr unsigned kQelGpuMaxThreads = 8;
void qelGpuClear(QelGpuDeviceState& state, std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil);
// The rectangle a clear covers: the viewport, within the scissor rectangle
// while the test is on; half-open, not yet limited to the surfaces.
struct QelGpuClearArea {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};
QelGpuClearArea qelGpuClearAreaOf(const QelGpuDeviceState& state);
// A clear of given surfaces (either may be null) over an area.
void qelGpuClearPixels(QelGpuPixels* target, QelGpuPixels* depth, const QelGpuClearArea& area, std::uint32_t flags,
                       std::uint32_t argb, float z, std::uint32_t stencil);
// A colour clear of the draw's target that has not been done yet.
struct QelGpuRowClear {
  QelGpuClearArea area;
  std::uint32_t argb = 0;
};
// The software rasteriser's draw of a checked call. With `clear`, the
// target is cleared first: where the draw allows, each row of the clear
// just before the draw first reaches it and the rows it never reaches
// after it, so that a cleared row is still in the cache when it is drawn.
void qelGpuRasterDraw(QelGpuDeviceState& state, const QelGpuDrawCall& call, std::uint64_t indexCount,
                      const QelGpuRowClear* clear = nullptr);
