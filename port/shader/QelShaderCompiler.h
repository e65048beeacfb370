#pragma once
// The run-time shader compiler: HLSL text of the supported subset to
// shader-model-2 byte code (profiles "vs_2_0" and "ps_2_0"), and a
// disassembler that turns byte code back into readable text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct QelShaderCompileResult {
  // The token stream (version token first, end token last); empty on failure.
  std::vector<std::uint32_t> tokens;
  // On failure one line per error, "name(line,col): error Xnnnn: text".
  std::string message;
  bool failed = true;

  // The tokens as little-endian bytes, as a byte-code buffer holds them.
  std::vector<std::uint8_t> bytes() const;
};

// Compiles `source` for `profile` with `entry` as the entry point; `fileName`
// is the name error lines start with.
QelShaderCompileResult qelCompileShader(std::string_view source, std::string_view profile,
                                        std::string_view entry = "main",
                                        std::string_view fileName = "shader");

// One instruction per line ("vs_2_0", "dcl_position v0", "m4x4 oPos, v0, c0",
// ...). Malformed streams stop with a line starting "error:".
std::string qelDisassembleShader(const std::uint32_t* tokens, std::size_t count);
std::string qelDisassembleShaderBytes(const std::uint8_t* bytes, std::size_t size);
