// A shader's uniform layout as a package gives it: the header names the
// constant area's size and the index tree, whose nodes lead by name hash to
// the record that says where and how a constant is written. The input is
// one control byte (bit 0 the shader kind, bits 1-2 the element index), the
// name hash to look up, then the layout. Every name the tree holds is set
// too, with every write size the executor uses and one past the largest;
// what is written stays inside the constant area.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/platform/storage/QelSharedBuffer.h"
#include "engine/graphics/device/QelSGraEng.h"

namespace {
uint32_t word(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5 || size > (1u << 16)) return 0;
  static QelSGraEng* engine = QelSGraEng::create();
  const uint32_t kind = data[0] & 1;
  const uint32_t index = (data[0] >> 1) & 3;
  const uint32_t asked = word(data + 1);
  const size_t n = size - 5;
  QelSharedBuffer::SPtr layout(new QelSharedBuffer(static_cast<int32_t>(n)));
  if (n > 0) std::memcpy(layout->data(), data + 5, n);
  engine->setUniformLayout(layout.get(), kind);

  // The names of the tree's first nodes, read as the walk reads them.
  uint32_t names[33] = {asked};
  uint32_t count = 1;
  if (n >= 24) {
    const uint64_t tree = word(layout->data() + 20);
    for (uint64_t at = tree; count < 33 && at + 16 <= n; at += 16) names[count++] = word(layout->data() + at);
  }
  float value[16];
  for (int i = 0; i < 16; ++i) value[i] = static_cast<float>(i) - 7.5f;
  for (uint32_t c = 0; c < count; ++c)
    for (uint32_t bytes : {0u, 4u, 16u, 36u, 48u, 64u, 65u}) engine->setUniform(kind, names[c], value, bytes, index);
  if (engine->constantAreaSize(kind) > engine->constantArea(kind).size()) std::abort();
  engine->setUniformLayout(nullptr, kind);
  return 0;
}
