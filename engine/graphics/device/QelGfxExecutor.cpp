// The executor's device side: creation, reset and lost-device recovery, and
// the handlers of the frame, draw and render-state commands.
#include <algorithm>
#include <cmath>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/platform/resource/QelRes.h"

using G = QelSGraEng;
using Dev = QelSGraEng::QelDevice;

// Only stores the two pointers. The device itself is created by onInit, and until that succeeds
// mDevice is empty, which the drawing and state handlers test before they touch it.
QelSGraEng::QelDevice::QelDevice(QelSGraEng* engine, QelCmdQueue* queue) : mEngine(engine), mQueue(queue) {}

QelSGraEng::QelDevice::~QelDevice() {
  // Shaders and surfaces belong to the device and the device comes from the adapter, so they are
  // released in that order, independent of the order in which the members are declared.
  mCurrentShader[0].reset();
  mCurrentShader[1].reset();
  mBackBuffer.reset();
  mDepthStencil.reset();
  mDevice.reset();
  mAdapter.reset();
}

// The command id is the index into kHandlers. An id at or past kCmdCount is ignored, which keeps
// the lookup inside the table.
void QelSGraEng::QelDevice::execute(QelGraCmd::Cmd& cmd) {
  if (cmd.mId < QelGraCmd::kCmdCount) QelGfxExec::kHandlers[cmd.mId](*this, cmd);
}

void QelSGraEng::QelDevice::clearCachedIds() {
  // Zero stands for nothing bound. The set-current handlers skip the device call when the id
  // matches, so a stale id here would leave a resource unbound after a reset.
  mCachedIB = mCachedVB = mCachedDecl = mCachedVS = mCachedPS = 0;
  std::fill(std::begin(mCachedTex), std::end(mCachedTex), 0);
  // Nothing is bound any more, so no draw may count on the old buffers.
  mCurrentVertexCount = 0;
  // With both counts at zero, onDraw and onDrawIndexed reject a draw of one or more primitives
  // until a buffer has been bound again.
  mCurrentIndexCount = 0;
}

// Sends both constant areas to the device, kind 0 to the vertex shader and kind 1 to the pixel
// shader. Both draw handlers call it first, so a draw sees the values the areas hold at that
// moment.
void QelSGraEng::QelDevice::uploadConstants() {
  if (!mDevice) return;
  for (uint32_t kind = 0; kind < 2; ++kind) {
    const uint32_t size = mEngine->constantAreaSize(kind);
    if (size == 0) continue;
    // A shader register is four floats, 16 bytes, so an area of 64 fills 4 registers from register
    // 0. The division rounds down, so a tail shorter than a register is not sent.
    const float* values = reinterpret_cast<const float*>(mEngine->constantArea(kind).data());
    if (kind == 0)
      mDevice->setVertexShaderConstantF(0, values, size / 16);
    else
      mDevice->setPixelShaderConstantF(0, values, size / 16);
  }
}

// Rebuilds the device's surfaces for a new size or after a loss. The order matters: release what
// depends on the device, reset it, forget the cached ids, let the resources rebuild, then fetch
// the new surfaces. If the device refuses the reset, the function returns with the surfaces
// released and the ids untouched.
void QelSGraEng::QelDevice::reset(int32_t width, int32_t height, uint8_t windowed) {
  if (!mDevice) return;
  mBackBuffer.reset();
  mDepthStencil.reset();
  // Resources drop their default-pool objects here, because a Direct3D 9 style reset fails while
  // such objects are still alive.
  if (QelSResPool* pool = QelSResPool::getInstance()) pool->releaseDeviceObjects();

  const uint32_t modes = mAdapter->getModeCount(QelGpuFormat::X8R8G8B8);
  uint32_t bestW = 0, bestH = 0;
  // Full screen takes the display mode with the largest area among those at most 1920 wide, not
  // the requested size. From 1280x720, 1920x1080 and 2560x1440 it picks 1920x1080. On equal areas
  // the first one listed stays, as the comparison is strict.
  if (windowed == 0 && modes > 0) {
    uint64_t bestArea = 0;
    for (uint32_t i = 0; i < modes; ++i) {
      QelGpuDisplayMode mode;
      if (!qelGpuSucceeded(mAdapter->enumMode(QelGpuFormat::X8R8G8B8, i, mode))) continue;
      // Widened to 64 bits before multiplying, so the product cannot overflow.
      const uint64_t area = uint64_t{mode.width} * mode.height;
      if (mode.width <= 1920 && area > bestArea) {
        bestArea = area;
        bestW = mode.width;
        bestH = mode.height;
      }
    }
  }
  if (bestW != 0 && bestH != 0) {
    mParams.backBufferWidth = bestW;
    mParams.backBufferHeight = bestH;
    mParams.windowed = false;
    // mWindowed records the mode really chosen. onFlip passes it back in, so a recovery after a
    // lost device repeats this choice, not the original request.
    mWindowed = 0;
  } else {
    // Windowed, no modes, or no mode at most 1920 wide: the given size in a window.
    mParams.backBufferWidth = static_cast<uint32_t>(std::max(width, 0));
    mParams.backBufferHeight = static_cast<uint32_t>(std::max(height, 0));
    mParams.windowed = true;
    mWindowed = 1;
  }
  mParams.refreshRate = 0;
  if (!qelGpuSucceeded(mDevice->reset(mParams))) return;

  // The device forgot every binding, so none of the cached ids holds any more.
  clearCachedIds();
  // Must come after the successful device reset, because the resources create their buffers and
  // textures on this device.
  if (QelSResPool* pool = QelSResPool::getInstance()) pool->restoreDeviceObjects();
  // The old surfaces were released at the top, so new references are needed before
  // onSetCurrentRTarget can switch back to the back buffer.
  mDevice->getBackBuffer(0, mBackBuffer);
  mDevice->getDepthStencilSurface(mDepthStencil);
  QelGpuViewport vp;
  vp.width = static_cast<uint32_t>(std::max(width, 0));
  vp.height = static_cast<uint32_t>(std::max(height, 0));
  vp.minZ = 0.0f;
  vp.maxZ = 0.0f;
  mDevice->setViewport(vp);
  // onSetCissorRect measures from the centre of this size.
  mTargetWidth = width;
  mTargetHeight = height;
}

namespace {

// The cast is unchecked. It is right only because execute picks the handler by the command's id,
// so a handler must sit in the table slot of the command type it casts to.
template <class T>
T& as(QelGraCmd::Cmd& c) {
  return static_cast<T&>(c);
}

// Integer part of v (toward zero), kept inside [lo, hi].
int32_t truncClamp(double v, int32_t lo, int32_t hi) {
  // Written as a negated test so that NaN, which fails every comparison, also ends up at lo and
  // never reaches the integer cast.
  if (!(v >= lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int32_t>(std::trunc(v));
}

// Creates the adapter and then the device, first with hardware and then with software vertex
// processing. If both fail, mDevice stays empty and later commands that need it return early.
void onInit(Dev& d, QelGraCmd::Cmd&) {
  d.mAdapter = std::make_unique<QelGpuAdapter>();
  // The hook runs before the format check and device creation, so whatever it changes on the
  // adapter affects both.
  if (d.mAdapterHook != nullptr) d.mAdapterHook(*d.mAdapter);
  QelGpuPresentParams p;
  p.backBufferWidth = 0;
  p.backBufferHeight = 0;
  p.backBufferFormat = QelGpuFormat::X8R8G8B8;
  p.backBufferCount = 1;
  p.windowed = true;
  p.enableAutoDepthStencil = true;
  p.discardDepthStencil = true;
  p.refreshRate = 0;
  p.presentInterval = QelGpuPresentInterval::One;
  p.swapEffect = QelGpuSwapEffect::Discard;
  p.window = d.mPresenter;
  p.autoDepthStencilFormat =
      qelGpuSucceeded(d.mAdapter->checkDepthStencilFormat(QelGpuFormat::X8R8G8B8, QelGpuFormat::D24S8))
          ? QelGpuFormat::D24S8
          : QelGpuFormat::D16;
  d.mParams = p;
  if (!qelGpuSucceeded(d.mAdapter->createDevice(QelGpuVertexProcessing::Hardware, d.mParams, d.mDevice))) {
    // mParams was handed to the failed attempt, so it is filled from p again and the second
    // attempt starts from the same values.
    d.mParams = p;
    if (!qelGpuSucceeded(d.mAdapter->createDevice(QelGpuVertexProcessing::Software, d.mParams, d.mDevice))) {
      d.mDevice.reset();
      return;
    }
  }
  d.mDevice->getBackBuffer(0, d.mBackBuffer);
  d.mDevice->getDepthStencilSurface(d.mDepthStencil);
  QelGpuViewport vp;
  // The size is read from mParams after creation, because p still holds the zeros that leave the
  // size open.
  vp.width = d.mParams.backBufferWidth;
  vp.height = d.mParams.backBufferHeight;
  vp.minZ = 0.0f;
  vp.maxZ = 0.0f;
  d.mDevice->setViewport(vp);
  d.mTargetWidth = static_cast<int32_t>(d.mParams.backBufferWidth);
  d.mTargetHeight = static_cast<int32_t>(d.mParams.backBufferHeight);
}

// Sets the states a scene starts from: depth test off until onSetRenderState turns it on,
// scissoring on, and an alpha test that drops pixels whose alpha is 0. Separate alpha blending is
// enabled so that onSetBlendMode can give colour and alpha different factors.
void onBeginScene(Dev& d, QelGraCmd::Cmd&) {
  if (!d.mDevice) return;
  QelGpuDevice& g = *d.mDevice;
  g.beginScene();
  g.setRenderState(QelGpuRenderState::ZEnable, 0u);
  g.setRenderState(QelGpuRenderState::ScissorTestEnable, 1u);
  g.setRenderState(QelGpuRenderState::AlphaTestEnable, 1u);
  g.setRenderState(QelGpuRenderState::AlphaFunc, QelGpuCmp::Greater);
  g.setRenderState(QelGpuRenderState::AlphaRef, 0u);
  g.setRenderState(QelGpuRenderState::SeparateAlphaBlendEnable, 1u);
  g.setRenderState(QelGpuRenderState::ZFunc, QelGpuCmp::LessEqual);
}

void onEndScene(Dev& d, QelGraCmd::Cmd&) {
  if (d.mDevice) d.mDevice->endScene();
}

// Scales to 255, cuts the fraction and keeps the low eight bits: 0.5 gives 127, 1.0 gives 255, and
// 2.0 gives 510, which wraps to 254.
uint32_t colourByte(float v) {
  const double x = static_cast<double>(v) * 255.0;
  // Converting a float outside the int32 range is undefined in C++. Such values and NaN give 0
  // instead.
  if (!(x > -2147483648.0 && x < 2147483648.0)) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(x)) & 0xFFu;
}

void onClear(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdClear>(c);
  // Bit 1 clears colour, bit 2 depth and bit 4 stencil. The colour is packed as ARGB, so opaque
  // red becomes 0xFFFF0000.
  uint32_t flags = 0;
  if (cmd.mFlags & 1) flags |= kQelGpuClearTarget;
  if (cmd.mFlags & 2) flags |= kQelGpuClearZBuffer;
  if (cmd.mFlags & 4) flags |= kQelGpuClearStencil;
  const uint32_t argb = colourByte(cmd.mAlpha) << 24 | colourByte(cmd.mRed) << 16 | colourByte(cmd.mGreen) << 8 |
                        colourByte(cmd.mBlue);
  d.mDevice->clear(flags, argb, cmd.mDepth, static_cast<uint32_t>(cmd.mStencil));
}

void onFlip(Dev& d, QelGraCmd::Cmd&) {
  if (!d.mDevice) return;
  // A lost device can be reset only once it reports DeviceNotReset. While it is still lost nothing
  // happens here, and the next flip asks again.
  if (d.mDevice->present() == QelGpuResult::DeviceLost &&
      d.mDevice->testCooperativeLevel() == QelGpuResult::DeviceNotReset) {
    d.reset(static_cast<int32_t>(d.mParams.backBufferWidth), static_cast<int32_t>(d.mParams.backBufferHeight),
            d.mWindowed);
  }
}

void onReset(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdReset>(c);
  d.reset(cmd.mWidth, cmd.mHeight, cmd.mWindowed);
  // reset returns early when the device refuses, before its own clearing. Clearing here as well
  // makes sure no cached id or count survives a failed reset.
  d.clearCachedIds();
}

// Returns false for an unknown type and leaves out unset, so callers must check the result before
// using it.
bool primitive(uint32_t type, QelGpuPrimitive& out) {
  switch (type) {
    case 0: out = QelGpuPrimitive::PointList; return true;
    case 1: out = QelGpuPrimitive::LineList; return true;
    case 2: out = QelGpuPrimitive::TriangleList; return true;
    case 3: out = QelGpuPrimitive::TriangleStrip; return true;
    default: return false;
  }
}

// Vertices (or indices) that `count` primitives of the type read.
uint64_t elementsRead(uint32_t type, uint32_t count) {
  // A strip shares vertices, so n triangles read n + 2: ten triangles need 30 elements as a list
  // but 12 as a strip. The 64-bit results keep large counts from wrapping past the range checks.
  switch (type) {
    case 0: return count;
    case 1: return uint64_t{count} * 2;
    case 2: return uint64_t{count} * 3;
    default: return count == 0 ? 0 : uint64_t{count} + 2;
  }
}

void onDraw(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdDraw>(c);
  d.uploadConstants();
  QelGpuPrimitive type;
  if (!primitive(cmd.mType, type)) return;
  // The draw must end inside the bound vertex buffer. With 12 vertices, two listed triangles from
  // vertex 6 reach exactly 12 and pass; from vertex 7 they reach 13 and are counted as rejected.
  if (uint64_t{cmd.mFirst} + elementsRead(cmd.mType, cmd.mPrimitiveCount) > d.mCurrentVertexCount) {
    ++d.mRejectedDraws;
    return;
  }
  d.mDevice->drawPrimitive(type, cmd.mFirst, cmd.mPrimitiveCount);
}

void onDrawIndexed(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdDrawIndexed>(c);
  d.uploadConstants();
  QelGpuPrimitive type;
  if (!primitive(cmd.mType, type)) return;
  const uint32_t n = cmd.mIndexCount;
  // Turns indices into whole primitives and drops leftovers: 7 indices make 2 listed triangles, 5
  // make 3 in a strip, and a strip of fewer than 2 makes none, which avoids unsigned wraparound.
  const uint32_t prims = cmd.mType == 0 ? n : cmd.mType == 1 ? n / 2 : cmd.mType == 2 ? n / 3 : (n >= 2 ? n - 2 : 0);
  if (uint64_t{cmd.mFirstIndex} + elementsRead(cmd.mType, prims) > d.mCurrentIndexCount) {
    ++d.mRejectedDraws;
    return;
  }
  // The range of vertices the indices may name is given as the whole bound vertex buffer.
  d.mDevice->drawIndexedPrimitive(type, 0, 0, d.mCurrentVertexCount, cmd.mFirstIndex, prims);
}

void onSetCissorRect(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdSetCissorRect>(c);
  const uint32_t w = static_cast<uint32_t>(d.mTargetWidth);
  const uint32_t h = static_cast<uint32_t>(d.mTargetHeight);
  const int32_t wi = static_cast<int32_t>(std::min<uint32_t>(w, INT32_MAX));
  const int32_t hi = static_cast<int32_t>(std::min<uint32_t>(h, INT32_MAX));
  // The command gives the lower left corner relative to the target's centre with y pointing up,
  // while the device counts from the top left with y down. On a 1280x720 target, a 200x100 box at
  // (-100, -50) becomes left 540, right 740, top 310, bottom 410.
  const double l = static_cast<double>(static_cast<float>(w / 2) + cmd.mX + static_cast<float>(w % 2));
  const double t = static_cast<double>(static_cast<float>(h / 2) - cmd.mY - cmd.mHeight);
  QelGpuRect r;
  // Left and top are held at 0 or above, right and bottom at the target's size or below, so a box
  // that sticks out is cut at the edge.
  r.left = truncClamp(l, 0, INT32_MAX);
  r.right = truncClamp(static_cast<float>(l) + cmd.mWidth, INT32_MIN, wi);
  r.top = truncClamp(t, 0, INT32_MAX);
  r.bottom = truncClamp(static_cast<float>(t) + cmd.mHeight + static_cast<float>(h % 2), INT32_MIN, hi);
  d.mDevice->setScissorRect(r);
}

// One blend equation; a row serves either the colour or the alpha channel.
struct BlendRow {
  QelGpuBlendOp op;
  QelGpuBlend src;
  QelGpuBlend dest;
};
// Indexed by mode. Rows 1 and 2 are equal here and differ only in onSetBlendMode, where colour
// mode 1 keeps depth writes. Row 4 subtracts the source from the target, and row 10 leaves the
// target as it is.
constexpr BlendRow kBlend[11] = {
    {QelGpuBlendOp::Add, QelGpuBlend::One, QelGpuBlend::Zero},
    {QelGpuBlendOp::Add, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha},
    {QelGpuBlendOp::Add, QelGpuBlend::SrcAlpha, QelGpuBlend::InvSrcAlpha},
    {QelGpuBlendOp::Add, QelGpuBlend::SrcAlpha, QelGpuBlend::One},
    {QelGpuBlendOp::RevSubtract, QelGpuBlend::SrcAlpha, QelGpuBlend::One},
    {QelGpuBlendOp::Add, QelGpuBlend::Zero, QelGpuBlend::SrcColor},
    {QelGpuBlendOp::Add, QelGpuBlend::DestColor, QelGpuBlend::InvSrcAlpha},
    {QelGpuBlendOp::Add, QelGpuBlend::InvDestColor, QelGpuBlend::One},
    {QelGpuBlendOp::Add, QelGpuBlend::InvDestColor, QelGpuBlend::InvSrcColor},
    {QelGpuBlendOp::Add, QelGpuBlend::InvDestColor, QelGpuBlend::Zero},
    {QelGpuBlendOp::Add, QelGpuBlend::Zero, QelGpuBlend::One},
};

void onSetBlendMode(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdSetBlendMode>(c);
  // Modes outside the table are not a blend the engine knows: leave the state.
  if (cmd.mColourMode > 10 || cmd.mAlphaMode > 10) return;
  QelGpuDevice& g = *d.mDevice;
  // Two zero modes mean plain replacement, so blending is switched off and depth writes come back
  // on. The factors need no change, as they are set again when blending returns.
  if (cmd.mColourMode == 0 && cmd.mAlphaMode == 0) {
    g.setRenderState(QelGpuRenderState::AlphaBlendEnable, 0u);
    g.setRenderState(QelGpuRenderState::ZWriteEnable, 1u);
    return;
  }
  g.setRenderState(QelGpuRenderState::AlphaBlendEnable, 1u);
  // While blending is on, depth is written for colour mode 1 and not for the other modes.
  g.setRenderState(QelGpuRenderState::ZWriteEnable, cmd.mColourMode == 1 ? 1u : 0u);
  const BlendRow& col = kBlend[cmd.mColourMode];
  const BlendRow& alpha = kBlend[cmd.mAlphaMode];
  g.setRenderState(QelGpuRenderState::BlendOp, col.op);
  g.setRenderState(QelGpuRenderState::SrcBlend, col.src);
  g.setRenderState(QelGpuRenderState::DestBlend, col.dest);
  g.setRenderState(QelGpuRenderState::BlendOpAlpha, alpha.op);
  g.setRenderState(QelGpuRenderState::SrcBlendAlpha, alpha.src);
  g.setRenderState(QelGpuRenderState::DestBlendAlpha, alpha.dest);
}

void onSetSamplerState(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdSetSamplerState>(c);
  // Both filter and address settings have two values, so a larger one is ignored, as is an unknown
  // state.
  if (cmd.mValue > 1) return;
  switch (cmd.mState) {
    case 0:
    case 1:
      d.mDevice->setSamplerState(cmd.mSampler, cmd.mState == 0 ? QelGpuSamplerState::MinFilter : QelGpuSamplerState::MagFilter,
                                 cmd.mValue == 0 ? QelGpuFilter::Point : QelGpuFilter::Linear);
      break;
    case 2:
    case 3:
      d.mDevice->setSamplerState(cmd.mSampler, cmd.mState == 2 ? QelGpuSamplerState::AddressU : QelGpuSamplerState::AddressV,
                                 cmd.mValue == 0 ? QelGpuAddress::Wrap : QelGpuAddress::Clamp);
      break;
    default:
      break;
  }
}

void onSetFaceCullingMode(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  const uint32_t mode = as<G::CmdSetFaceCullingMode>(c).mMode;
  // Checked before the lookup, since mode indexes a table of three; a larger mode keeps the
  // current culling.
  if (mode > 2) return;
  constexpr QelGpuCull kCull[3] = {QelGpuCull::None, QelGpuCull::CW, QelGpuCull::CCW};
  d.mDevice->setRenderState(QelGpuRenderState::CullMode, kCull[mode]);
}

// Fills table slots whose commands need no device work, so that execute always finds a function to
// call.
void onNothing(Dev&, QelGraCmd::Cmd&) {}

void onSetColorMask(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdSetColorMask>(c);
  uint32_t mask = 0;
  if (cmd.mMask[0]) mask |= kQelGpuWriteRed;
  if (cmd.mMask[1]) mask |= kQelGpuWriteGreen;
  if (cmd.mMask[2]) mask |= kQelGpuWriteBlue;
  if (cmd.mMask[3]) mask |= kQelGpuWriteAlpha;
  d.mDevice->setRenderState(QelGpuRenderState::ColorWriteEnable, mask);
}

void onSetRenderState(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdSetRenderState>(c);
  // Only the exact value 1 switches a state on; 2, for instance, switches it off.
  const uint32_t on = cmd.mValue == 1 ? 1u : 0u;
  if (cmd.mState == 0) d.mDevice->setRenderState(QelGpuRenderState::StencilEnable, on);
  if (cmd.mState == 1) d.mDevice->setRenderState(QelGpuRenderState::ZEnable, on);
}

// The position is the command's function number, so the order must not change. The operation table
// below works the same way; there 3 and 5 stop at the limit while 4 and 6 wrap around.
constexpr QelGpuCmp kStencilCmp[8] = {QelGpuCmp::Never,   QelGpuCmp::Less,         QelGpuCmp::LessEqual,
                                      QelGpuCmp::Greater, QelGpuCmp::GreaterEqual, QelGpuCmp::Equal,
                                      QelGpuCmp::NotEqual, QelGpuCmp::Always};
constexpr QelGpuStencilOp kStencilOp[8] = {QelGpuStencilOp::Keep,    QelGpuStencilOp::Zero,
                                           QelGpuStencilOp::Replace, QelGpuStencilOp::IncrSat,
                                           QelGpuStencilOp::Incr,    QelGpuStencilOp::DecrSat,
                                           QelGpuStencilOp::Decr,    QelGpuStencilOp::Invert};

void onSetStencilFunc(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdSetStencilFunc>(c);
  // An unknown function keeps the current comparison, yet the reference and mask are still
  // applied.
  if (cmd.mFunc < 8) d.mDevice->setRenderState(QelGpuRenderState::StencilFunc, kStencilCmp[cmd.mFunc]);
  d.mDevice->setRenderState(QelGpuRenderState::StencilRef, cmd.mRef);
  d.mDevice->setRenderState(QelGpuRenderState::StencilMask, cmd.mMask);
}

void onSetStencilOp(Dev& d, QelGraCmd::Cmd& c) {
  if (!d.mDevice) return;
  auto& cmd = as<G::CmdSetStencilOp>(c);
  // The three operations are checked one by one, so an unknown value in one does not hold back the
  // others.
  if (cmd.mFail < 8) d.mDevice->setRenderState(QelGpuRenderState::StencilFail, kStencilOp[cmd.mFail]);
  if (cmd.mDepthFail < 8) d.mDevice->setRenderState(QelGpuRenderState::StencilZFail, kStencilOp[cmd.mDepthFail]);
  if (cmd.mPass < 8) d.mDevice->setRenderState(QelGpuRenderState::StencilPass, kStencilOp[cmd.mPass]);
}

}  // namespace

namespace QelGfxExec {
// The position must equal the command id: slot 3 is onClear, slot 17 onDraw. execute and
// createRTarget both index it by id, so a new command needs its handler at the matching place.
const Handler kHandlers[QelGraCmd::kCmdCount] = {
    onInit,           onBeginScene,     onEndScene,
    onClear,          onFlip,           onReset,
    onCreateIB,       onWriteIB,        onDeleteIB,
    onSetCurrentIB,   onCreateVB,       onWriteVB,
    onDeleteVB,       onSetCurrentVB,   onCreateShader,
    onDeleteShader,   onSetCurrentShader, onDraw,
    onDrawIndexed,    onCreateTex,      onWriteTex,
    onDeleteTex,      onSetCurrentTex,  onSetViewProjMat,
    onSetCissorRect,  onSetBlendMode,   onSetSamplerState,
    onCreateRTarget,  onSetCurrentRTarget, onDeleteRTarget,
    onSetFaceCullingMode, onNothing,    onNothing,
    onSetModColor,    onSetAddColor,    onSetModelMat,
    onSetColorMask,   onSetRenderState, onSetStencilFunc,
    onSetStencilOp,   onCompileShader,  onCreateSeparateShader,
    onSetCurrentSeparateShader, onDeleteSeparateShader, onSetUniformData,
};
}  // namespace QelGfxExec
