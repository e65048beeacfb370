#include "engine/graphics/device/QelSGraEng.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/object/QelAssert.h"
#include "engine/graphics/device/QelGfxDevice.h"

// --- Hand-off record ----------------------------------------------------------

struct QelSGraEng::QelCmdQueue::Event::State {
  std::mutex mutex;
  std::condition_variable cond;
  bool set = false;
};

QelSGraEng::QelCmdQueue::Event::Event() : mState(std::make_unique<State>()) {}
QelSGraEng::QelCmdQueue::Event::~Event() = default;

void QelSGraEng::QelCmdQueue::Event::set() {
  std::lock_guard<std::mutex> lock(mState->mutex);
  mState->set = true;
  mState->cond.notify_all();
}
void QelSGraEng::QelCmdQueue::Event::reset() {
  std::lock_guard<std::mutex> lock(mState->mutex);
  mState->set = false;
}
void QelSGraEng::QelCmdQueue::Event::wait() {
  std::unique_lock<std::mutex> lock(mState->mutex);
  mState->cond.wait(lock, [this] { return mState->set; });
}
bool QelSGraEng::QelCmdQueue::Event::isSet() {
  std::lock_guard<std::mutex> lock(mState->mutex);
  return mState->set;
}

QelSGraEng::QelCmdQueue::QelCmdQueue() {
  // The first hand-off must not wait: nothing is being executed yet.
  mRenderDone.set();
}

QelSGraEng::QelCmdQueue::~QelCmdQueue() {
  mRenderDone.set();
  mRenderGo.set();
  // Emptied before the release: destructors of unexecuted records may push
  // delete commands, which then find no write buffer.
  QelTSharedPointer<QelGraCmd::QelCmdBuffer> consumer = std::move(mConsumerBuffer);
  QelTSharedPointer<QelGraCmd::QelCmdBuffer> write = std::move(mWriteBuffer);
  consumer.reset();
  write.reset();
  mSpareBuffer.reset();
}

void QelSGraEng::QelCmdQueue::beginBuffer() {
  // A frame's buffer is large: taking the last one back spares the
  // allocator a fresh mapping every frame.
  QelTSharedPointer<QelGraCmd::QelCmdBuffer> spare = std::move(mSpareBuffer);
  QelSharedLockScope lock;
  if (spare && spare->capacity() == mBufferSize && spare->refCount() == 1) mWriteBuffer = std::move(spare);
  else mWriteBuffer = new QelGraCmd::QelCmdBuffer(mBufferSize);
}

QelGraCmd::QelCmdBuffer* QelGraCmd::QelCmdBuffer::currentWriteBuffer() {
  QelSGraEng* engine = QelSGraEng::getInstance();
  return engine != nullptr ? engine->queue().writeBuffer() : nullptr;
}

// --- Engine -------------------------------------------------------------------

QelSGraEng::QelSGraEng() : mDevice(std::make_unique<QelDevice>(this, &mQueue)) {}

QelSGraEng::~QelSGraEng() {
  // No render thread is ever attached, so the quit flag stays clear. Pending
  // records go first: they may still reach the device records of handles.
  {
    QelTSharedPointer<QelGraCmd::QelCmdBuffer> consumer = std::move(mQueue.mConsumerBuffer);
    QelTSharedPointer<QelGraCmd::QelCmdBuffer> write = std::move(mQueue.mWriteBuffer);
  }
  mDevice.reset();
  mUniformLayout[0].reset();
  mUniformLayout[1].reset();
}

void QelSGraEng::submitCmdBuffer() {
  mQueue.mRenderDone.wait();
  if (mQueue.mQuit) return;
  mQueue.mRenderDone.reset();
  QelTSharedPointer<QelGraCmd::QelCmdBuffer> released;
  {
    QelSharedLockScope lock;
    released = std::move(mQueue.mConsumerBuffer);
    mQueue.mConsumerBuffer = mQueue.mWriteBuffer;
  }
  // What the released buffer never ran is destroyed here, as its
  // destructor would; the buffer waits for the next frame.
  if (released && released != mQueue.mWriteBuffer && released->refCount() == 1) {
    released->recycle();
    mQueue.mSpareBuffer = std::move(released);
  }
  released.reset();
  mQueue.mRenderGo.set();
}

bool QelSGraEng::consumeCmdBuffer() {
  mQueue.mRenderGo.wait();
  mQueue.mRenderGo.reset();
  if (mQueue.mQuit) return true;
  // Held for the whole run: a handler may replace the consumer slot.
  QelTSharedPointer<QelGraCmd::QelCmdBuffer> buffer = mQueue.mConsumerBuffer;
  if (buffer) buffer->drain([this](QelGraCmd::Cmd& cmd) { mDevice->execute(cmd); });
  mQueue.mRenderDone.set();
  return false;
}

// --- Uniforms -------------------------------------------------------------------

namespace {
constexpr uint32_t kDefaultVertexArea = 160;
// Shader model 2 has 256 vertex constant registers; a layout asking for more
// is cut to that instead of growing the area without bound.
constexpr uint32_t kMaxConstantArea = 256 * 16;

bool readU32(const QelSharedBuffer* b, uint64_t offset, uint32_t& out) {
  if (b == nullptr) return false;
  QelByteReader r(b->data(), b->size());
  out = r.u32(offset, "uniform layout");
  return r.ok();
}
}  // namespace

void QelSGraEng::setConstantAreaSize(uint32_t kind, uint32_t size) {
  if (!QEL_ASSERT(kind <= 1, "uniform kind is 0 for the vertex shader or 1 for the pixel shader")) kind &= 1;
  size = std::min(size, kMaxConstantArea);
  mConstantAreaSize[kind] = size;
  if (mConstantArea[kind].size() < size) mConstantArea[kind].resize(size, 0);
}

void QelSGraEng::setUniformLayout(QelSharedBuffer* layout, uint32_t kind) {
  if (!QEL_ASSERT(kind <= 1, "uniform kind is 0 for the vertex shader or 1 for the pixel shader")) kind &= 1;
  {
    QelSharedLockScope lock;
    mUniformLayout[kind] = layout;
  }
  uint32_t tree = 0, size = 0;
  if (layout != nullptr && readU32(layout, 20, tree) && readU32(layout, 12, size)) {
    mUniformTree[kind] = tree;
    setConstantAreaSize(kind, size);
  } else {
    // Also a layout too short to hold its header: it names no uniforms.
    mUniformTree[kind] = -1;
    if (layout == nullptr) setConstantAreaSize(kind, kind == 0 ? kDefaultVertexArea : 0);
  }
}

void QelSGraEng::setUniform(uint32_t kind, uint32_t nameHash, const float* v, uint32_t n, uint32_t index) {
  if (!QEL_ASSERT(kind <= 1, "uniform kind is 0 for the vertex shader or 1 for the pixel shader")) kind &= 1;
  const QelSharedBuffer* layout = mUniformLayout[kind].get();
  if (layout == nullptr || mUniformTree[kind] < 0) return;
  // Walk the index tree; a malformed tree ends the walk after as many steps as
  // the layout could hold nodes.
  uint64_t node = 0;
  uint32_t record = 0;
  bool found = false;
  for (int32_t steps = layout->size() / 16 + 1; steps > 0; --steps) {
    const uint64_t at = static_cast<uint64_t>(mUniformTree[kind]) + node * 16;
    uint32_t hash = 0, left = 0, right = 0;
    if (!readU32(layout, at, hash) || !readU32(layout, at + 4, left) || !readU32(layout, at + 8, right) ||
        !readU32(layout, at + 12, record))
      return;
    if (nameHash == hash) {
      found = true;
      break;
    }
    const int32_t next = static_cast<int32_t>(nameHash < hash ? left : right);
    if (next < 0) return;
    node = static_cast<uint64_t>(next);
  }
  if (!found) return;
  uint32_t offset = 0, type = 0, elementSize = 0, elementCount = 0;
  if (!readU32(layout, uint64_t{record} + 4, offset) || !readU32(layout, uint64_t{record} + 8, type) ||
      !readU32(layout, uint64_t{record} + 16, elementSize) || !readU32(layout, uint64_t{record} + 20, elementCount))
    return;
  if (index >= elementCount || n > elementSize || n > 64) return;
  float c[16];
  const auto m = [v](int row, int col) { return v[row * 4 + col]; };
  switch (type) {
    case 0:
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) c[r * 4 + k] = m(k, r);
      break;
    case 1: {
      const float t[16] = {m(0, 0), m(1, 0), m(2, 0), 0, m(0, 1), m(1, 1), m(2, 1), 0,
                           m(0, 2), m(1, 2), m(2, 2), 0, 0, 0, 0, 0};
      std::memcpy(c, t, sizeof c);
      break;
    }
    case 2: {
      const float t[16] = {m(0, 0), m(1, 0), 0, 0, m(0, 1), m(1, 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
      std::memcpy(c, t, sizeof c);
      break;
    }
    default:
      std::memcpy(c, v, sizeof c);
      break;
  }
  const uint64_t dest = uint64_t{offset} + uint64_t{n} * index;
  std::vector<uint8_t>& area = mConstantArea[kind];
  if (dest + n > area.size()) return;
  std::memcpy(area.data() + dest, c, n);
}
