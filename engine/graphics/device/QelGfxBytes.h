#pragma once
// Byte buffers that carry uploads (indices, vertices, pixels, shader byte code)
// and uniform layouts from producers to the executor.
#include <cstdint>

#include "engine/platform/storage/QelSharedBuffer.h"

using QelSharedBufferPtr = QelTSharedPointer<QelSharedBuffer>;

// A new buffer holding a copy of `size` bytes.
QelSharedBuffer* qelNewSharedBuffer(const void* bytes, int32_t size);
