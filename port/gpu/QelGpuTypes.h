#pragma once
// Value types of the software rendering device: results, formats, states and
// the small records that creation and drawing calls take. The states follow
// the usual fixed-function pipeline of a shader-model-2 device; each enum
// value is ours, only its meaning is the familiar one.
#include <cstdint>
#include <vector>

enum class QelGpuResult : std::uint32_t {
  Ok,
  InvalidCall,     // bad argument or call out of order
  OutOfMemory,     // a size that would need an unbounded allocation
  NotAvailable,    // format or capability this device does not offer
  DeviceLost,      // the device is lost and cannot be reset yet
  DeviceNotReset,  // the device is lost and may be reset now
};

constexpr bool qelGpuSucceeded(QelGpuResult r) { return r == QelGpuResult::Ok; }

enum class QelGpuFormat : std::uint32_t {
  Unknown,
  A8R8G8B8,
  X8R8G8B8,
  A1R5G5B5,
  R5G6B5,
  A4R4G4B4,
  A8,
  D24S8,
  D16,
  Index16,
  Index32,
};

// Bytes per element of a colour, depth or index format; 0 for Unknown.
std::uint32_t qelGpuFormatBytes(QelGpuFormat format);

enum class QelGpuPool : std::uint32_t {
  Default,  // lost with the device: must be released before a reset
  Managed,  // survives a reset
};

// Usage bits of createTexture, createVertexBuffer and createIndexBuffer.
constexpr std::uint32_t kQelGpuUsageDynamic = 1u << 0;
constexpr std::uint32_t kQelGpuUsageRenderTarget = 1u << 1;
constexpr std::uint32_t kQelGpuUsageWriteOnly = 1u << 2;

// Lock flags.
constexpr std::uint32_t kQelGpuLockDiscard = 1u << 0;
constexpr std::uint32_t kQelGpuLockReadOnly = 1u << 1;

// Clear flags.
constexpr std::uint32_t kQelGpuClearTarget = 1u << 0;
constexpr std::uint32_t kQelGpuClearZBuffer = 1u << 1;
constexpr std::uint32_t kQelGpuClearStencil = 1u << 2;

// Colour write mask bits (the ColorWriteEnable render state).
constexpr std::uint32_t kQelGpuWriteRed = 1u << 0;
constexpr std::uint32_t kQelGpuWriteGreen = 1u << 1;
constexpr std::uint32_t kQelGpuWriteBlue = 1u << 2;
constexpr std::uint32_t kQelGpuWriteAlpha = 1u << 3;

enum class QelGpuPrimitive : std::uint32_t { PointList, LineList, TriangleList, TriangleStrip };

enum class QelGpuRenderState : std::uint32_t {
  ZEnable,                   // bool, default true when the device has an automatic depth surface
  ZWriteEnable,              // bool, default true
  ZFunc,                     // QelGpuCmp, default LessEqual
  AlphaTestEnable,           // bool, default false
  AlphaFunc,                 // QelGpuCmp, default Always
  AlphaRef,                  // 0-255, default 0
  AlphaBlendEnable,          // bool, default false
  SeparateAlphaBlendEnable,  // bool, default false
  SrcBlend,                  // QelGpuBlend, default One
  DestBlend,                 // QelGpuBlend, default Zero
  BlendOp,                   // QelGpuBlendOp, default Add
  SrcBlendAlpha,             // QelGpuBlend, default One
  DestBlendAlpha,            // QelGpuBlend, default Zero
  BlendOpAlpha,              // QelGpuBlendOp, default Add
  CullMode,                  // QelGpuCull, default CCW
  ColorWriteEnable,          // kQelGpuWrite* bits, default all four
  ScissorTestEnable,         // bool, default false
  StencilEnable,             // bool, default false
  StencilFunc,               // QelGpuCmp, default Always
  StencilRef,                // default 0
  StencilMask,               // default 0xFFFFFFFF
  StencilWriteMask,          // default 0xFFFFFFFF
  StencilFail,               // QelGpuStencilOp, default Keep
  StencilZFail,              // QelGpuStencilOp, default Keep
  StencilPass,               // QelGpuStencilOp, default Keep
  Count,
};

enum class QelGpuCmp : std::uint32_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

enum class QelGpuBlend : std::uint32_t {
  Zero,
  One,
  SrcColor,
  InvSrcColor,
  SrcAlpha,
  InvSrcAlpha,
  DestAlpha,
  InvDestAlpha,
  DestColor,
  InvDestColor,
  SrcAlphaSat,
};

enum class QelGpuBlendOp : std::uint32_t { Add, Subtract, RevSubtract, Min, Max };

enum class QelGpuStencilOp : std::uint32_t { Keep, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };

// Which winding is culled; the front face is clockwise on screen.
enum class QelGpuCull : std::uint32_t { None, CW, CCW };

enum class QelGpuSamplerState : std::uint32_t { MinFilter, MagFilter, AddressU, AddressV };
enum class QelGpuFilter : std::uint32_t { Point, Linear };
enum class QelGpuAddress : std::uint32_t { Wrap, Clamp };

// Vertex layout. Usage codes are those of the shader byte code's dcl tokens.
enum class QelGpuDeclType : std::uint8_t { Float1, Float2, Float3, Float4, UByte4 };
enum class QelGpuDeclUsage : std::uint8_t {
  Position = 0,
  BlendWeight = 1,
  BlendIndices = 2,
  Normal = 3,
  TexCoord = 5,
  Color = 10,
};

struct QelGpuVertexElement {
  std::uint16_t stream = 0;  // only stream 0 exists
  std::uint16_t offset = 0;  // bytes from the vertex start
  QelGpuDeclType type = QelGpuDeclType::Float4;
  QelGpuDeclUsage usage = QelGpuDeclUsage::Position;
  std::uint8_t usageIndex = 0;
};

struct QelGpuRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

struct QelGpuViewport {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
};

struct QelGpuLockedRect {
  std::int32_t pitch = 0;  // bytes from one row to the next
  void* bits = nullptr;
};

struct QelGpuDisplayMode {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t refreshRate = 0;
  QelGpuFormat format = QelGpuFormat::X8R8G8B8;
};

enum class QelGpuPresentInterval : std::uint32_t { Immediate, One };
// What the back buffer holds after present: Copy keeps the picture; with
// Discard it is undefined (the OpenGL device then draws the back buffer
// straight into its window, and the back buffer reads as black until drawn
// again).
enum class QelGpuSwapEffect : std::uint32_t { Discard, Copy };
enum class QelGpuVertexProcessing : std::uint32_t { Hardware, Software };

class QelGpuPresenter;

struct QelGpuPresentParams {
  std::uint32_t backBufferWidth = 0;   // 0: the presenter's client width
  std::uint32_t backBufferHeight = 0;  // 0: the presenter's client height
  QelGpuFormat backBufferFormat = QelGpuFormat::X8R8G8B8;
  std::uint32_t backBufferCount = 1;
  bool windowed = true;
  bool enableAutoDepthStencil = false;
  QelGpuFormat autoDepthStencilFormat = QelGpuFormat::D24S8;
  bool discardDepthStencil = false;
  std::uint32_t refreshRate = 0;
  QelGpuPresentInterval presentInterval = QelGpuPresentInterval::One;
  QelGpuSwapEffect swapEffect = QelGpuSwapEffect::Copy;
  QelGpuPresenter* window = nullptr;  // may be null: rendering stays in memory
};

// Pixels read back from a surface: one 0xAARRGGBB word per pixel, rows top
// to bottom. Surfaces without alpha read back with alpha 0xFF; A8 surfaces
// as black with their alpha.
struct QelGpuImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

// How often the device did the work that callers are expected to save by
// caching what is bound. Tests of callers read these.
struct QelGpuCallCounts {
  std::uint64_t setIndices = 0;
  std::uint64_t setStreamSource = 0;
  std::uint64_t setVertexDeclaration = 0;
  std::uint64_t setVertexShader = 0;
  std::uint64_t setPixelShader = 0;
  std::uint64_t setTexture = 0;
  std::uint64_t setRenderTarget = 0;
  std::uint64_t clear = 0;
  std::uint64_t draw = 0;
  std::uint64_t present = 0;
  // Time spent inside present, for benchmarks that split a frame's cost.
  std::uint64_t presentNanoseconds = 0;
  std::uint64_t reset = 0;
};
