#pragma once
// The command record head and the frame's command buffer.
//
// Every producer describes what it wants of the graphics device as a small
// polymorphic record and appends it to the current write buffer; the executor
// later runs the buffer front to back and destroys each record in place.
//
// Capacity is counted in the records' nominal byte sizes (the 12-byte head plus
// the payload widths of the command table), so how many commands fit in a
// frame does not depend on how this build lays the records out. The records are
// stored in a byte area twice the nominal capacity: no record is more than
// twice its nominal size here (checked at compile time per command type).
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/platform/storage/QelSharedBuffer.h"

namespace QelGraCmd {

constexpr uint32_t kCmdCount = 45;
constexpr uint32_t kCmdHeadSize = 12;

class Cmd {
 public:
  Cmd(uint32_t id, uint32_t size) : mId(id), mSize(size) {}
  Cmd(const Cmd&) = default;
  Cmd& operator=(const Cmd&) = default;
  virtual ~Cmd() = default;

  uint32_t mId;
  // Nominal byte size of the whole record, head included.
  uint32_t mSize;
};

// Byte step of a record of the given id inside the storage area (defined with
// the command classes).
uint32_t cmdStride(uint32_t id);

// Commands that must survive a full buffer: the end of the frame and the
// release of device objects. Losing EndScene/Flip leaves the device inside a
// scene for good; losing a delete leaks the device object.
constexpr bool isProtectedCmd(uint32_t id) {
  switch (id) {
    case 2: case 4: case 8: case 12: case 15: case 21: case 29: case 43: return true;
    default: return false;
  }
}

// The byte area of the shared buffer is the record storage.
class QelCmdBuffer : public QelSharedBuffer {
 public:
  // Nominal bytes kept free for protected commands at the end of a buffer.
  static constexpr uint32_t kDefaultReserve = 0x1000;

  explicit QelCmdBuffer(uint32_t capacity, uint32_t reserve = kDefaultReserve);
  ~QelCmdBuffer() override;
  QelCmdBuffer(const QelCmdBuffer&) = delete;
  QelCmdBuffer& operator=(const QelCmdBuffer&) = delete;

  // Appends a copy of the command to this buffer. An ordinary command goes in
  // only while used + size < capacity - reserve; a protected one may use the
  // reserve, and when even the whole capacity is spent it goes to an overflow
  // list that runs after the buffer. Returns false when the command was
  // dropped (counted in droppedCount).
  template <class T>
  bool append(const T& cmd) {
    static_assert(std::is_base_of_v<Cmd, T>);
    static_assert(alignof(T) <= kAlign);
    static_assert(strideOf<T>() <= 2 * T::kSize, "record too large for the storage area");
    void* slot = reserveSlot(cmd.mId, cmd.mSize, strideOf<T>());
    if (slot == nullptr) return false;
    new (slot) T(cmd);
    return true;
  }

  // Appends to the current write buffer of the graphics engine; without one
  // the command is dropped.
  template <class T>
  static bool push(const T& cmd) {
    QelCmdBuffer* b = currentWriteBuffer();
    return b != nullptr && b->append(cmd);
  }

  static QelCmdBuffer* currentWriteBuffer();

  // Runs every record not yet executed, in push order, then destroys it in
  // place. Records pushed while draining run in the same pass.
  template <class F>
  void drain(F&& run) {
    while (mReadCursor < mUsed) {
      Cmd* c = reinterpret_cast<Cmd*>(data() + mReadPos);
      mReadCursor += c->mSize;
      mReadPos += cmdStride(c->mId);
      run(*c);
      c->~Cmd();
    }
    while (mOverflowRead < mOverflow.size()) {
      Cmd* c = mOverflow[mOverflowRead++];
      run(*c);
      c->~Cmd();
    }
  }

  // Destroys the records that never ran, as the destructor does, and
  // empties the buffer for the next frame's recording: the storage stays.
  void recycle();

  uint32_t capacity() const { return mCapacity; }
  uint32_t reserve() const { return mReserve; }
  uint32_t used() const { return mUsed; }
  uint32_t readCursor() const { return mReadCursor; }
  uint32_t droppedCount() const { return mDropped; }
  size_t overflowCount() const { return mOverflow.size(); }

 private:
  static constexpr size_t kAlign = 8;
  template <class T>
  static constexpr uint32_t strideOf() {
    return static_cast<uint32_t>((sizeof(T) + kAlign - 1) & ~(kAlign - 1));
  }
  void* reserveSlot(uint32_t id, uint32_t size, uint32_t stride);

  uint32_t mCapacity;
  uint32_t mReserve;
  uint32_t mUsed = 0;
  uint32_t mReadCursor = 0;
  uint32_t mWritePos = 0;
  uint32_t mReadPos = 0;
  uint32_t mDropped = 0;
  // Protected records that found the buffer full; each in its own block.
  std::vector<Cmd*> mOverflow;
  size_t mOverflowRead = 0;
};

}  // namespace QelGraCmd
