// Shader byte code of any content through the decoder and the interpreter:
// the first byte picks the profile and the lane inputs, the rest is the token
// stream. Whatever decodes must decode the same way without the rewrites
// that only save work, and both programs must write the same outputs.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "port/gpu/QelGpuInternal.h"

namespace {

void fill(float* p, std::size_t n, std::uint32_t seed) {
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    p[i] = static_cast<float>(static_cast<int>(seed >> 20) - 2048) / 256.0f;
  }
}

void run(const QelGpuProgram& program, std::uint32_t seed, QelGpuLaneBank& bank) {
  static float constants[256][4];
  fill(&constants[0][0], 256 * 4, seed);
  for (const auto& d : program.defs) std::memcpy(constants[d.first], d.second.data(), 16);
  static QelGpuSamplerSetup samplers[16];
  QelGpuRunContext context;
  context.constants = constants;
  context.constantCount = program.pixel ? 32 : 256;
  context.samplers = samplers;
  bank = QelGpuLaneBank{};
  fill(&bank.input[0][0][0], sizeof(bank.input) / sizeof(float), seed ^ 0x55u);
  fill(&bank.texture[0][0][0], sizeof(bank.texture) / sizeof(float), seed ^ 0xAAu);
  qelGpuRunProgram(program, context, bank, kQelGpuLanes);
}

bool same(float a, float b) {
  if (a != a && b != b) return true;  // any NaN matches any NaN
  return std::memcmp(&a, &b, 4) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  const bool pixel = data[0] & 1;
  QelGpuProgram fast, plain;
  const bool decoded = qelGpuDecodeShader(data + 1, size - 1, pixel, fast, nullptr);
  if (decoded != qelGpuDecodeShader(data + 1, size - 1, pixel, plain, nullptr, QelGpuDecodeMode::Plain))
    __builtin_trap();
  if (!decoded) return 0;
  if (fast.outputsWritten != plain.outputsWritten) __builtin_trap();
  static QelGpuLaneBank a, b;
  run(fast, data[0], a);
  run(plain, data[0], b);
  if (a.killMask != b.killMask) __builtin_trap();
  for (std::uint32_t slot = 0; slot < kQelGpuOutSlots; ++slot) {
    if ((fast.outputsWritten & (1u << slot)) == 0) continue;
    for (int c = 0; c < 4; ++c)
      for (std::uint32_t i = 0; i < kQelGpuLanes; ++i)
        if ((a.killMask & (1u << i)) == 0 && !same(a.out[slot][c][i], b.out[slot][c][i])) __builtin_trap();
  }
  return 0;
}
