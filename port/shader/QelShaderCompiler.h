#pragma once
// The run-time shader compiler: HLSL text of the supported subset to
// shader-model-2 byte code (profiles "vs_2_0" and "ps_2_0"), and a
// disassembler that turns byte code back into readable text.
//
// The language: float/half scalars, vectors and matrices (column-major: a
// matrix at cN keeps column j in register N + j), sampler/sampler2D and
// texture globals, structs of semantic-tagged members, uniforms with optional
// register(cN) / register(sN) (unbound ones take the lowest free registers),
// static const scalars and vectors, and one entry function whose inputs and
// outputs are parameters (in/out) or struct members with semantics. Bodies
// hold declarations, assignments (=, +=, -=, *=, /=, swizzled targets),
// expression statements and return; no branches or loops. Expressions: + - * /,
// unary minus, constructors, swizzles, mul, dot, saturate, lerp, min, max,
// tex2D and clip (pixel shaders). Literals are folded and placed by def in
// the constant registers above every uniform.
// Semantics: vs_2_0 inputs POSITION, BLENDWEIGHT, BLENDINDICES, NORMAL, PSIZE,
// TEXCOORDn, TANGENT, BINORMAL, COLORn become dcl'd v# in parameter order;
// outputs POSITION (oPos), COLORn (oDn), TEXCOORDn (oTn), PSIZE, FOG.
// ps_2_0 inputs TEXCOORDn (tn) and COLORn (vn); outputs COLORn (oCn), DEPTH.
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
