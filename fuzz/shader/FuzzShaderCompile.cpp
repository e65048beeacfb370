// Arbitrary text through the shader compiler for both profiles; whatever
// compiles must disassemble cleanly, and whatever fails must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "port/shader/QelShaderCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* profile : {"vs_2_0", "ps_2_0"}) {
    const QelShaderCompileResult r = qelCompileShader(text, profile);
    if (r.failed) {
      if (r.message.empty() || !r.tokens.empty()) std::abort();
      continue;
    }
    const std::string listing = qelDisassembleShader(r.tokens.data(), r.tokens.size());
    if (listing.find("error:") != std::string::npos) std::abort();
  }
  return 0;
}
