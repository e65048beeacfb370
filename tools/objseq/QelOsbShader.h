#pragma once
// Package shaders from HLSL text: compiled with the run-time shader compiler
// and given the uniform layout the engine binds them through (uniforms by
// hashed name at their registers, texture slots by sampler stage).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/objseq/QelOsbWriter.h"

namespace qelosbwriter {

struct Uniform {
  std::string name;  // hashed: "VIEW_PROJ_MATRIX" and the like
  uint32_t reg = 0;  // the constant register c<reg>
  uint32_t type = 0; // 0 4x4 matrix, 1 3x3, 2 2x2, 3 raw
  uint32_t elementSize = 64;
  uint32_t count = 1;
};
// The texture of a sampler stage s<i> (the list order): a texture-set slot,
// with its sampler states (filters 0 point, 1 linear; address 0 wrap, 1 clamp).
struct Sampler {
  std::string slot = "diffuse";
  uint32_t minFilter = 0, magFilter = 0, addressU = 1, addressV = 1;
};
struct ShaderSource {
  std::string name;
  uint32_t kind = 0;  // 0 vertex ("vs_2_0"), 1 pixel ("ps_2_0")
  std::string hlsl;
  std::vector<Uniform> uniforms;
  std::vector<Sampler> samplers;
  std::vector<VertexAttr> attrs;  // vertex shaders: the vertex layout
};

// False with the compiler's message when the text does not compile.
bool compileShader(const ShaderSource& source, Shader& out, std::string& error);
// The sprite renderer's vertex: position, uv and four colours.
std::vector<VertexAttr> spriteVertexAttrs();

}  // namespace qelosbwriter
