// GPU resources, their handles and device records, and the executor's
// handlers of the buffer, texture and render-target commands.
#include "engine/graphics/device/QelGfxResources.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/core/text/QelHashName.h"

using G = QelSGraEng;
using Dev = QelSGraEng::QelDevice;

// --- Handles -------------------------------------------------------------------

#define QEL_GFX_HANDLE_IMPL(Name, Record)                                                 \
  QelSGraEng::Name::Name(int32_t resourceId) : mData(std::make_unique<Record>()) {         \
    mData->resourceId = resourceId;                                                        \
  }                                                                                        \
  QelSGraEng::Name::~Name() = default;

// Each handle allocates its own record and stamps it with the resource's serial. The binding
// handlers compare that number with the cached ids to skip repeated binds. The destructors are
// defined here because destroying the unique_ptr needs the complete record type.
QEL_GFX_HANDLE_IMPL(QelHandleIB, QelIBData)
QEL_GFX_HANDLE_IMPL(QelHandleVB, QelVBData)
QEL_GFX_HANDLE_IMPL(QelHandleShader, QelShaderData)
QEL_GFX_HANDLE_IMPL(QelHandleSeparateShader, QelSeparateShaderData)
QEL_GFX_HANDLE_IMPL(QelHandleTexture, QelTextureData)
#undef QEL_GFX_HANDLE_IMPL

QelSGraEng::QelHandleRTarget::QelHandleRTarget(int32_t resourceId, QelHandleTexture* colour)
    : mData(std::make_unique<QelRTargetData>()), mColour(colour) {
  mData->resourceId = resourceId;
}
QelSGraEng::QelHandleRTarget::~QelHandleRTarget() = default;

// --- Resources -----------------------------------------------------------------

namespace {
// Gives null when no engine exists. The reset callbacks test for this and then leave their
// resource unrestored.
Dev* currentDevice() {
  QelSGraEng* engine = QelSGraEng::getInstance();
  return engine != nullptr ? &engine->device() : nullptr;
}
}  // namespace

// Construction makes just the handle with an empty record. The device buffer appears later, when
// the executor runs the create command.
QelSGraEng::QelResIB::QelResIB() : QelRes(""), mHandle(new QelHandleIB(serial())) {}
QelSGraEng::QelResIB::~QelResIB() {
  // The device buffer is released by the executor, not here. The command takes its reference to
  // the handle before this object drops its own, so commands already recorded for the buffer still
  // find a valid record.
  QelGraCmd::QelCmdBuffer::push(CmdDeleteIB(mHandle.get()));
  mHandle.reset();
}
void QelSGraEng::QelResIB::onDeviceLost() {
  QelIBData& r = mHandle->data();
  // createIB puts dynamic buffers in the default pool, which does not survive a device reset, and
  // the others in the managed pool, which does. So only dynamic ones are released.
  if (r.dynamic && r.buffer) r.buffer.reset();
}
void QelSGraEng::QelResIB::onDeviceReset() {
  QelIBData& r = mHandle->data();
  Dev* d = currentDevice();
  if (!r.dynamic || d == nullptr) return;
  // Re-creation gives the record a fresh shadow; the old one holds the data.
  QelSharedBufferPtr shadow = r.shadow;
  // The arguments are the record's own values, so the buffer comes back with the same size and
  // kind. Without flag 1 there is no shadow, and the contents have to be written again by the
  // owner.
  QelGfxExec::createIB(*d, r, r.dynamic, r.wide, r.count, r.flags);
  if (r.flags & 1) {
    // The saved shadow goes back into the record before writing. writeBuffer then sees that source
    // and shadow are the same and skips the copy onto itself.
    r.shadow = shadow;
    QelGfxExec::writeIB(*d, r, shadow.get());
  }
}

QelSGraEng::QelResVB::QelResVB() : QelRes(""), mHandle(new QelHandleVB(serial())) {}
QelSGraEng::QelResVB::~QelResVB() {
  QelGraCmd::QelCmdBuffer::push(CmdDeleteVB(mHandle.get()));
  mHandle.reset();
}
void QelSGraEng::QelResVB::onDeviceLost() {
  QelVBData& r = mHandle->data();
  // The vertex declaration is kept here; createVB replaces it when the device returns.
  if (r.dynamic && r.buffer) r.buffer.reset();
}
void QelSGraEng::QelResVB::onDeviceReset() {
  QelVBData& r = mHandle->data();
  Dev* d = currentDevice();
  if (!r.dynamic || d == nullptr) return;
  // A copy, so the layout passed to createVB does not alias the record that createVB is changing.
  const QelVertexAttrList attrs = r.attrs;
  QelSharedBufferPtr shadow = r.shadow;
  QelGfxExec::createVB(*d, r, r.dynamic, attrs, r.count, r.flags);
  if (r.flags & 1) {
    r.shadow = shadow;
    QelGfxExec::writeVB(*d, r, shadow.get());
  }
}

QelSGraEng::QelResTexture::QelResTexture() : QelRes(""), mHandle(new QelHandleTexture(serial())) {}
QelSGraEng::QelResTexture::~QelResTexture() {
  QelGraCmd::QelCmdBuffer::push(CmdDeleteTex(mHandle.get()));
  mHandle.reset();
}
void QelSGraEng::QelResTexture::onDeviceLost() {
  QelTextureData& r = mHandle->data();
  // Flag 2 marks a render target texture. createTex places those in the default pool even when
  // they are not dynamic, so they have to go as well.
  if (r.texture && (r.dynamic || (r.flags & 2))) r.texture.reset();
}
void QelSGraEng::QelResTexture::onDeviceReset() {
  QelTextureData& r = mHandle->data();
  Dev* d = currentDevice();
  // Render target textures are skipped because their QelResRTarget recreates them through
  // createRTarget. Managed textures kept their contents and need nothing.
  if (!r.dynamic || (r.flags & 2) || d == nullptr) return;
  QelSharedBufferPtr shadow = r.shadow;
  QelGfxExec::createTex(*d, r, r.dynamic, r.format, r.width, r.height, r.flags);
  if (r.flags & 1) {
    r.shadow = shadow;
    // The shadow holds texels in the texture's own layout, so the whole area is written with
    // texels set to true, which turns off the three-byte conversion.
    QelGfxExec::writeTex(*d, r, shadow.get(), r.format, 0, 0, static_cast<int32_t>(r.width),
                         static_cast<int32_t>(r.height), true);
  }
}

// The handle is built from the colour texture's handle, so mColour must be declared before mHandle
// in the class: members are initialised in declaration order, whatever the order written here.
QelSGraEng::QelResRTarget::QelResRTarget()
    : QelRes(""),
      mColour(new QelResTexture()), mHandle(new QelHandleRTarget(serial(), mColour->handle())) {}
QelSGraEng::QelResRTarget::~QelResRTarget() {
  // This releases the target's surfaces only. The colour texture has its own resource, which
  // pushes its own delete command when its last reference goes.
  QelGraCmd::QelCmdBuffer::push(CmdDeleteRTarget(mHandle.get()));
  mHandle.reset();
}
QelSGraEng::QelTextureSet* QelSGraEng::QelResRTarget::getTextureSet() {
  // The set is built on first use and then reused. It is filled completely before it is stored in
  // mTextureSet under the lock.
  if (!mTextureSet) {
    QelTSharedPointer<QelTextureSet> set(new QelTextureSet());
    set->setTexture(hashName("diffuse"), mColour.get());
    QelSharedLockScope lock;
    mTextureSet = set;
  }
  return mTextureSet.get();
}

// Replaces whatever the slot held before. The map is changed under the shared lock.
void QelSGraEng::QelTextureSet::setTexture(uint32_t slotHash, QelResTexture* texture) {
  QelSharedLockScope lock;
  mTextures[slotHash] = texture;
}

QelSGraEng::QelResTexture* QelSGraEng::QelTextureSet::getTexture(uint32_t slotHash) const {
  // An unknown slot gives null. The result is a plain pointer that adds no reference, so a caller
  // that keeps it must take its own.
  auto it = mTextures.find(slotHash);
  return it != mTextures.end() ? it->second.get() : nullptr;
}

QelTSharedPointer<QelSGraEng::QelTextureSet> QelSGraEng::QelTextureSet::clone() const {
  QelTSharedPointer<QelTextureSet> copy(new QelTextureSet());
  QelSharedLockScope lock;
  // Copies the slots, not the textures: both sets refer to the same textures, but later setTexture
  // calls on one do not show in the other.
  copy->mTextures = mTextures;
  return copy;
}

// Drops the surfaces alone; the colour texture releases its device texture in its own
// onDeviceLost.
void QelSGraEng::QelResRTarget::onDeviceLost() { QelGfxExec::releaseRTarget(mHandle->data()); }
void QelSGraEng::QelResRTarget::onDeviceReset() {
  Dev* d = currentDevice();
  // Rebuilds texture and surfaces from the stored format and size. The contents are not restored,
  // since no shadow is kept for a target, so it has to be drawn again.
  if (d != nullptr) QelGfxExec::createRTarget(*d, *this, mFormat, mWidth, mHeight);
}

QelSGraEng::QelResSeparateShader::QelResSeparateShader(int32_t kind, QelSharedBuffer* layout)
    : QelRes(""), mHandle(new QelHandleSeparateShader(serial())), mLayout(layout) {
  // Kind and layout are copied into the record so that the executor can work from the handle
  // without reaching back to this resource.
  mHandle->data().kind = kind;
  mHandle->data().layout = layout;
}
QelSGraEng::QelResSeparateShader::~QelResSeparateShader() {
  QelGraCmd::QelCmdBuffer::push(CmdDeleteSeparateShader(mHandle.get()));
  mHandle.reset();
}

QelSGraEng::QelResShader::QelResShader() : QelRes(""), mHandle(new QelHandleShader(serial())) {}
QelSGraEng::QelResShader::~QelResShader() {
  // As with the other resources, the executor gets its reference to the handle before this one is
  // dropped.
  QelGraCmd::QelCmdBuffer::push(CmdDeleteShader(mHandle.get()));
  mHandle.reset();
}

// Keeps source text, profile and kind only; unlike the other resources here it creates no handle.
QelSGraEng::QelResShaderSource::QelResShaderSource(const QelString& source, const QelString& profile, int32_t kind)
    : QelRes(""), mSource(source), mProfile(profile), mKind(kind) {}

// --- Executor: buffers -----------------------------------------------------------

namespace QelGfxExec {

namespace {
// Unchecked cast, valid because a handler runs only for the command id of its table slot.
template <class T>
T& as(QelGraCmd::Cmd& c) {
  return static_cast<T&>(c);
}

QelSharedBufferPtr newShadow(uint64_t size) {
  // A size no texture or buffer could have is not allocated.
  if (size == 0 || size > 0x7FFFFFFF) return nullptr;
  // Zeroed so that a restore before the first upload writes defined bytes.
  QelSharedBufferPtr shadow(new QelSharedBuffer(static_cast<int32_t>(size)));
  std::memset(shadow->data(), 0, static_cast<size_t>(size));
  return shadow;
}

// Copies the upload into a locked buffer. An upload larger than the buffer is
// refused as a whole, as a lock past the buffer's end would be.
void writeBuffer(QelGpuBuffer* buffer, int32_t dynamic, uint32_t flags, QelSharedBuffer* shadow,
                 const QelSharedBuffer* bytes) {
  if (buffer == nullptr || bytes == nullptr || bytes->size() <= 0) return;
  const uint32_t n = static_cast<uint32_t>(bytes->size());
  // The comparison is with the buffer's real size, so the lock and the copy below stay inside it.
  // A smaller upload is allowed and always starts at byte 0.
  if (n > buffer->size()) return;
  void* data = nullptr;
  // Dynamic buffers are locked with discard, which lets the driver hand out fresh memory instead
  // of waiting for draws that still read the old contents.
  if (!qelGpuSucceeded(buffer->lock(0, n, data, dynamic ? kQelGpuLockDiscard : 0))) return;
  std::memcpy(data, bytes->data(), n);
  // The shadow follows each upload so that onDeviceReset can replay it. The pointer test covers
  // that replay, where the shadow itself is the source and memcpy must not overlap.
  if ((flags & 1) && shadow != nullptr && shadow != bytes && static_cast<uint32_t>(shadow->size()) >= n)
    std::memcpy(shadow->data(), bytes->data(), n);
  buffer->unlock();
}
}  // namespace

// Creates the device buffer and fills the record. The old buffer goes first, and the descriptive
// fields change only after success, so a failure leaves an empty buffer that writeIB and
// onSetCurrentIB skip.
void createIB(Dev& d, G::QelIBData& r, int32_t dynamic, int32_t wide, uint32_t count, uint32_t flags) {
  r.buffer.reset();
  // Wide indices take 4 bytes and the others 2, so 6 narrow indices need 12 bytes. The product is
  // 64 bits wide so that a size beyond the device's 32-bit parameter is noticed and refused.
  const uint64_t size = uint64_t{count} * (wide ? 4 : 2);
  if (!d.mDevice || size > 0xFFFFFFFFu) return;
  std::shared_ptr<QelGpuIndexBuffer> ib;
  if (!qelGpuSucceeded(d.mDevice->createIndexBuffer(
          static_cast<uint32_t>(size), dynamic ? kQelGpuUsageDynamic | kQelGpuUsageWriteOnly : 0,
          wide ? QelGpuFormat::Index32 : QelGpuFormat::Index16, dynamic ? QelGpuPool::Default : QelGpuPool::Managed,
          ib)))
    return;
  r.buffer = std::move(ib);
  r.dynamic = dynamic;
  r.wide = wide;
  r.count = count;
  r.flags = flags;
  if (flags & 1) r.shadow = newShadow(size);
}

void writeIB(Dev&, G::QelIBData& r, const QelSharedBuffer* bytes) {
  // The lock mode and shadow handling follow the flags stored at creation, not values from the
  // command.
  writeBuffer(r.buffer.get(), r.dynamic, r.flags, r.shadow.get(), bytes);
}

// Builds the vertex declaration from the attribute list, then a buffer of stride times count
// bytes. The declaration is stored before the buffer is tried, so it can remain even when the
// buffer cannot be made.
void createVB(Dev& d, G::QelVBData& r, int32_t dynamic, const QelVertexAttrList& attrs, uint32_t count,
              uint32_t flags) {
  r.buffer.reset();
  r.decl.reset();
  if (!d.mDevice) return;
  // Bytes per attribute type, in the same order as kType; the two tables must stay in step.
  static constexpr uint32_t kTypeSize[5] = {4, 8, 12, 16, 4};
  static constexpr QelGpuDeclType kType[5] = {QelGpuDeclType::Float1, QelGpuDeclType::Float2,
                                              QelGpuDeclType::Float3, QelGpuDeclType::Float4,
                                              QelGpuDeclType::UByte4};
  static constexpr QelGpuDeclUsage kUsage[6] = {QelGpuDeclUsage::Position, QelGpuDeclUsage::BlendWeight,
                                                QelGpuDeclUsage::BlendIndices, QelGpuDeclUsage::Normal,
                                                QelGpuDeclUsage::TexCoord, QelGpuDeclUsage::Color};
  std::vector<QelGpuVertexElement> elements;
  uint32_t stride = 0;
  for (const G::QelVertexAttr& a : attrs) {
    // A type or usage the layout cannot express makes no declaration.
    if (a.type < 0 || a.type > 4 || a.usage < 0 || a.usage > 5) return;
    QelGpuVertexElement e;
    e.stream = 0;
    // Attributes are packed in list order without padding, each starting at the stride summed so
    // far. A float3 position, a float2 coordinate and four bytes start at 0, 12 and 20 and give a
    // stride of 24.
    e.offset = static_cast<uint16_t>(stride);
    e.type = kType[a.type];
    e.usage = kUsage[a.usage];
    e.usageIndex = static_cast<uint8_t>(a.usageIndex);
    elements.push_back(e);
    stride += kTypeSize[a.type];
  }
  std::shared_ptr<QelGpuVertexDecl> decl;
  if (!qelGpuSucceeded(d.mDevice->createVertexDeclaration(elements.data(), elements.size(), decl))) return;
  r.decl = std::move(decl);
  const uint64_t size = uint64_t{stride} * count;
  if (size > 0xFFFFFFFFu) return;
  std::shared_ptr<QelGpuVertexBuffer> vb;
  if (!qelGpuSucceeded(d.mDevice->createVertexBuffer(static_cast<uint32_t>(size),
                                                    dynamic ? kQelGpuUsageDynamic | kQelGpuUsageWriteOnly : 0,
                                                    dynamic ? QelGpuPool::Default : QelGpuPool::Managed, vb)))
    return;
  r.buffer = std::move(vb);
  r.dynamic = dynamic;
  // Skips the self-assignment when the caller passes the record's own list.
  if (&attrs != &r.attrs) r.attrs = attrs;
  r.count = count;
  // onSetCurrentVB needs this value to bind the stream, since the buffer itself does not know its
  // layout.
  r.stride = stride;
  r.flags = flags;
  if (flags & 1) r.shadow = newShadow(size);
}

void writeVB(Dev&, G::QelVBData& r, const QelSharedBuffer* bytes) {
  writeBuffer(r.buffer.get(), r.dynamic, r.flags, r.shadow.get(), bytes);
}

// --- Executor: textures ----------------------------------------------------------

uint32_t sourceBytes(uint32_t format) {
  static constexpr uint32_t kBytes[7] = {4, 3, 2, 2, 2, 1, 1};
  return format < 7 ? kBytes[format] : 0;
}
// Bytes per texel in the texture and its shadow.
uint32_t texelBytes(uint32_t format) {
  static constexpr uint32_t kBytes[7] = {4, 4, 2, 2, 2, 1, 1};
  return format < 7 ? kBytes[format] : 0;
}

namespace {
// Format 1 shares the four-byte device format of format 0, which is why writeTex has to widen its
// pixels. Formats 5 and 6 both become A8.
QelGpuFormat gpuFormat(uint32_t format) {
  static constexpr QelGpuFormat kFormats[7] = {QelGpuFormat::A8R8G8B8, QelGpuFormat::A8R8G8B8,
                                               QelGpuFormat::A1R5G5B5, QelGpuFormat::R5G6B5,
                                               QelGpuFormat::A4R4G4B4, QelGpuFormat::A8,
                                               QelGpuFormat::A8};
  return format < 7 ? kFormats[format] : QelGpuFormat::Unknown;
}
}  // namespace

// Creates a one-level texture. Unlike the buffer versions, it records size, format and flags even
// when creation fails, so the record describes the request while texture stays empty.
void createTex(Dev& d, G::QelTextureData& r, int32_t dynamic, uint32_t format, uint32_t width, uint32_t height,
               uint32_t flags) {
  r.texture.reset();
  if (d.mDevice && format < 7) {
    const uint32_t usage = (dynamic ? kQelGpuUsageDynamic : 0) | ((flags & 2) ? kQelGpuUsageRenderTarget : 0);
    // Only a texture that is neither dynamic nor a render target can be managed; the others are
    // lost with the device and follow the onDeviceLost path.
    const QelGpuPool pool = (!dynamic && !(flags & 2)) ? QelGpuPool::Managed : QelGpuPool::Default;
    std::shared_ptr<QelGpuTexture> tex;
    if (qelGpuSucceeded(d.mDevice->createTexture(width, height, 1, usage, gpuFormat(format), pool, tex)))
      r.texture = std::move(tex);
  }
  r.width = width;
  r.height = height;
  r.format = format;
  r.dynamic = dynamic;
  r.flags = flags;
  if (flags & 1) r.shadow = newShadow(uint64_t{height} * width * texelBytes(format));
}

// Writes a rectangle of pixels, clipped to the texture, and mirrors it into the shadow if there is
// one. With texels set, the source is already in the texture's layout. The format must equal the
// one at creation, as no other conversion exists.
void writeTex(Dev&, G::QelTextureData& r, const QelSharedBuffer* pixels, uint32_t format, int32_t x, int32_t y,
              int32_t width, int32_t height, bool texels) {
  if (format != r.format || format > 6 || pixels == nullptr || width <= 0 || height <= 0) return;
  const int64_t tw = r.width, th = r.height;
  // Refuses rectangles wholly outside the texture, so the clipped area below is at least one texel
  // in both directions.
  if (x <= -width || x >= tw || y <= -height || y >= th) return;
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + width, tw);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, th);
  const uint32_t tb = texelBytes(format);
  const uint32_t sb = texels ? tb : sourceBytes(format);
  const int64_t srcRow = int64_t{width} * sb;
  // Skips the source rows and pixels clipped away at the top and left. An 8x8 upload of format 0
  // at (-2, -1) has rows of 32 bytes and starts at 1 * 32 + 2 * 4 = 40.
  const int64_t srcStart = (top - y) * srcRow + (left - x) * sb;
  // The source must hold every byte the clipped rows read.
  if (srcStart + (bottom - top - 1) * srcRow + (right - left) * sb > pixels->size()) return;
  if (!r.texture) return;
  QelGpuRect rect;
  rect.left = static_cast<int32_t>(left);
  rect.top = static_cast<int32_t>(top);
  rect.right = static_cast<int32_t>(right);
  rect.bottom = static_cast<int32_t>(bottom);
  QelGpuLockedRect locked;
  // The lock covers just the clipped rectangle, so locked.bits already points at its top left
  // texel and dst needs no further offset.
  if (!qelGpuSucceeded(r.texture->lockRect(0, locked, &rect, 0))) return;
  const bool convert = format == 1 && !texels;
  const size_t rowBytes = static_cast<size_t>((right - left) * tb);
  uint8_t* shadow = nullptr;
  // Shadow rows are packed tightly, while the device may pad its rows, so the two destinations
  // advance by different pitches.
  const int64_t shadowPitch = tw * tb;
  // Skipped when the shadow is itself the source, and when it is too small to hold the whole
  // texture.
  if ((r.flags & 1) && r.shadow && pixels != r.shadow.get() &&
      static_cast<uint64_t>(r.shadow->size()) >= static_cast<uint64_t>(th * shadowPitch))
    shadow = r.shadow->data() + (top * tw + left) * tb;
  const uint8_t* src = pixels->data() + srcStart;
  uint8_t* dst = static_cast<uint8_t*>(locked.bits);
  for (int64_t row = top; row < bottom; ++row) {
    if (convert) {
      uint32_t* out = reinterpret_cast<uint32_t*>(dst);
      for (int64_t i = 0; i < right - left; ++i) {
        const uint8_t* p = src + i * 3;
        // The first byte goes to the red position and alpha is set to full: bytes 0x10, 0x20, 0x30
        // become 0xFF102030.
        const uint32_t texel = 0xFF000000u + uint32_t{p[0]} * 65536u + uint32_t{p[1]} * 256u + p[2];
        std::memcpy(out + i, &texel, 4);
      }
    } else {
      std::memcpy(dst, src, rowBytes);
    }
    // The shadow keeps texels, so a restore writes them back unconverted.
    if (shadow != nullptr) {
      std::memcpy(shadow, dst, rowBytes);
      shadow += shadowPitch;
    }
    dst += locked.pitch;
    src += srcRow;
  }
  // Reached by each path that got the lock, because the checks that can return come before
  // lockRect.
  r.texture->unlockRect(0);
}

// Only the two surfaces are dropped, and calling it twice does no harm. The colour texture is left
// to its own resource.
void releaseRTarget(G::QelRTargetData& r) {
  r.colour.reset();
  r.depthStencil.reset();
}

// Creates the colour texture, then takes its top level as the surface to draw into, so what is
// rendered can be sampled from the texture. Used both by the create command and by device
// recovery.
void createRTarget(Dev& d, G::QelResRTarget& target, uint32_t format, uint32_t width, uint32_t height) {
  G::QelResTexture* colour = target.colourTexture();
  G::CmdCreateTex create(colour->handle(), 0, format, width, height, 2);
  // The handler is called directly, not through the command buffer, because the texture has to
  // exist before getSurfaceLevel is asked for it below. The last argument, 2, is the render target
  // flag.
  kHandlers[G::CmdCreateTex::kId](d, create);
  colour->mWidth = width;
  colour->mHeight = height;
  // Old surfaces go first, so a failed creation leaves them empty and not pointing at the previous
  // texture.
  G::QelRTargetData& r = target.handle()->data();
  r.colour.reset();
  r.depthStencil.reset();
  G::QelTextureData& tex = colour->handle()->data();
  if (tex.texture) tex.texture->getSurfaceLevel(0, r.colour);
  if (d.mDevice) d.mDevice->createDepthStencilSurface(width, height, QelGpuFormat::D24S8, true, r.depthStencil);
}

// --- Handlers ------------------------------------------------------------------------

void onCreateIB(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdCreateIB>(c);
  if (cmd.mHandle) createIB(d, cmd.mHandle->data(), cmd.mDynamic, cmd.mWide, cmd.mCount, cmd.mFlags);
}
void onWriteIB(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdWriteIB>(c);
  if (cmd.mHandle) writeIB(d, cmd.mHandle->data(), cmd.mBytes.get());
}
void onDeleteIB(Dev&, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdDeleteIB>(c);
  // Only the device buffer goes. The record lives on until the last reference to the handle is
  // released.
  if (cmd.mHandle) cmd.mHandle->data().buffer.reset();
}
void onSetCurrentIB(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdSetCurrentIB>(c);
  if (!cmd.mHandle || !d.mDevice) return;
  G::QelIBData& r = cmd.mHandle->data();
  // Binds only when the buffer exists and is not already bound. The id and index count change only
  // after the device accepts, so they always describe the buffer really in use, and onDrawIndexed
  // can check against the count.
  if (r.buffer && r.resourceId != d.mCachedIB && qelGpuSucceeded(d.mDevice->setIndices(r.buffer))) {
    d.mCachedIB = r.resourceId;
    d.mCurrentIndexCount = r.count;
  }
}

void onCreateVB(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdCreateVB>(c);
  if (cmd.mHandle) createVB(d, cmd.mHandle->data(), cmd.mDynamic, cmd.mAttrs, cmd.mCount, cmd.mFlags);
}
void onWriteVB(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdWriteVB>(c);
  if (cmd.mHandle) writeVB(d, cmd.mHandle->data(), cmd.mBytes.get());
}
void onDeleteVB(Dev&, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdDeleteVB>(c);
  if (!cmd.mHandle) return;
  cmd.mHandle->data().buffer.reset();
  cmd.mHandle->data().decl.reset();
}
void onSetCurrentVB(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdSetCurrentVB>(c);
  if (!cmd.mHandle || !d.mDevice) return;
  G::QelVBData& r = cmd.mHandle->data();
  // Declaration and buffer are cached under separate ids, so if one call fails, the next command
  // retries that part alone.
  if (r.decl && r.resourceId != d.mCachedDecl && qelGpuSucceeded(d.mDevice->setVertexDeclaration(r.decl)))
    d.mCachedDecl = r.resourceId;
  if (r.buffer && r.resourceId != d.mCachedVB &&
      qelGpuSucceeded(d.mDevice->setStreamSource(0, r.buffer, 0, r.stride))) {
    // onDraw checks its range against this count, and onDrawIndexed passes it on as the number of
    // vertices.
    d.mCurrentVertexCount = r.count;
    d.mCachedVB = r.resourceId;
  }
}

void onCreateTex(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdCreateTex>(c);
  if (cmd.mHandle) createTex(d, cmd.mHandle->data(), cmd.mDynamic, cmd.mFormat, cmd.mWidth, cmd.mHeight, cmd.mFlags);
}
void onWriteTex(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdWriteTex>(c);
  if (cmd.mHandle)
    writeTex(d, cmd.mHandle->data(), cmd.mPixels.get(), cmd.mFormat, cmd.mX, cmd.mY, cmd.mWidth, cmd.mHeight, false);
}
void onDeleteTex(Dev&, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdDeleteTex>(c);
  if (cmd.mHandle) cmd.mHandle->data().texture.reset();
}
void onSetCurrentTex(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdSetCurrentTex>(c);
  // The stage is checked before it is used as an index into mCachedTex.
  if (!cmd.mHandle || !d.mDevice || cmd.mStage >= 16) return;
  G::QelTextureData& r = cmd.mHandle->data();
  // The cache is kept per stage, so one texture can be bound to several stages at once.
  if (r.resourceId != d.mCachedTex[cmd.mStage] && qelGpuSucceeded(d.mDevice->setTexture(cmd.mStage, r.texture)))
    d.mCachedTex[cmd.mStage] = r.resourceId;
}

void onCreateRTarget(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdCreateRTarget>(c);
  if (cmd.mTarget) createRTarget(d, *cmd.mTarget, cmd.mFormat, cmd.mWidth, cmd.mHeight);
}
// Switches drawing to a render target, or back to the window's surfaces when the command has no
// handle. Surfaces, target size and viewport change together, since later scissor commands rely on
// the size.
void onSetCurrentRTarget(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdSetCurrentRTarget>(c);
  if (!d.mDevice) return;
  if (cmd.mHandle) {
    G::QelRTargetData& r = cmd.mHandle->data();
    if (r.colour) d.mDevice->setRenderTarget(0, r.colour);
    d.mDevice->setDepthStencilSurface(r.depthStencil);
    const G::QelTextureData& tex = cmd.mHandle->colourTexture()->data();
    // The size comes from the colour texture's record, which createTex fills.
    d.mTargetWidth = static_cast<int32_t>(tex.width);
    d.mTargetHeight = static_cast<int32_t>(tex.height);
  } else {
    if (d.mBackBuffer) d.mDevice->setRenderTarget(0, d.mBackBuffer);
    d.mDevice->setDepthStencilSurface(d.mDepthStencil);
    // Taken from the parameters used to create or reset the device, so it follows the back buffer
    // after a resize.
    d.mTargetWidth = static_cast<int32_t>(d.mParams.backBufferWidth);
    d.mTargetHeight = static_cast<int32_t>(d.mParams.backBufferHeight);
  }
  QelGpuViewport vp;
  // The viewport has to cover the new target; the one left from the previous target may be smaller
  // or larger.
  vp.width = static_cast<uint32_t>(d.mTargetWidth);
  vp.height = static_cast<uint32_t>(d.mTargetHeight);
  vp.minZ = 0.0f;
  vp.maxZ = 0.0f;
  d.mDevice->setViewport(vp);
}
void onDeleteRTarget(Dev&, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdDeleteRTarget>(c);
  // Releases the same surfaces as a device loss. Here no restore follows, as the resource that
  // owned the target is gone.
  if (cmd.mHandle) releaseRTarget(cmd.mHandle->data());
}

}  // namespace QelGfxExec
