/*
 * Compiles HLSL text and packs the result with a uniform layout block into a Shader that the
 * package writer can store. compileShader builds the block only after the compiler succeeds.
 * Offsets inside the block count from its own start, so it can be copied to any place in a package
 * unchanged.
 */
#include "tools/objseq/QelOsbShader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxBuiltinShaders.h"
#include "port/shader/QelShaderCompiler.h"

namespace qelosbwriter {
namespace {

void put(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4, 0);
  std::memcpy(&b[at], &v, 4);
}

// The layout block: a 36-byte head, the uniform records, the index tree and
// the texture-slot records. The tree is the records in hash order, each
// node's larger neighbour on its right: a valid search tree for any count.
Bytes uniformLayout(const ShaderSource& s) {
  // With two uniforms and one sampler the tree starts at 84, the slots at 116, and the block is
  // 140 bytes long.
  const uint32_t n = static_cast<uint32_t>(s.uniforms.size());
  const uint32_t list = 36, tree = list + 24 * n, slots = tree + 16 * n;
  Bytes b(slots + 24 * s.samplers.size(), 0);
  uint32_t area = 0;
  std::vector<uint32_t> order(n);
  for (uint32_t i = 0; i < n; ++i) {
    const Uniform& u = s.uniforms[i];
    const uint32_t at = list + 24 * i;
    put(b, at, hashName(u.name.c_str()));
    put(b, at + 4, u.reg * 16);
    put(b, at + 8, u.type);
    put(b, at + 16, u.elementSize);
    put(b, at + 20, u.count);
    // The area ends where the furthest uniform ends, at 16 bytes a register: a 64-byte matrix at
    // c4 gives 4 * 16 + 64 = 128. Gaps between registers count too.
    area = std::max(area, u.reg * 16 + u.elementSize * u.count);
    order[i] = i;
  }
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t c) {
    return hashName(s.uniforms[a].name.c_str()) < hashName(s.uniforms[c].name.c_str());
  });
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t at = tree + 16 * k;
    put(b, at, hashName(s.uniforms[order[k]].name.c_str()));
    // No node has a smaller child, so record 0 holds the lowest hash and a search steps through
    // the nodes in order. The uniform records stay in source order; the last field links a node to
    // its record.
    put(b, at + 4, 0xffffffffu);
    put(b, at + 8, k + 1 < n ? k + 1 : 0xffffffffu);
    put(b, at + 12, list + 24 * order[k]);
  }
  for (size_t i = 0; i < s.samplers.size(); ++i) {
    const Sampler& t = s.samplers[i];
    const size_t at = slots + 24 * i;
    put(b, at + 4, hashName(t.slot.c_str()));
    put(b, at + 8, t.minFilter);
    put(b, at + 12, t.magFilter);
    put(b, at + 16, t.addressU);
    put(b, at + 20, t.addressV);
  }
  put(b, 12, area);
  put(b, 16, n);
  put(b, 20, tree);
  put(b, 24, list);
  put(b, 28, static_cast<uint32_t>(s.samplers.size()));
  put(b, 32, slots);
  return b;
}

}  // namespace

// A kind other than 0 compiles as a pixel shader. On failure `out` is left as it was, and on
// success `error` is.
bool compileShader(const ShaderSource& s, Shader& out, std::string& error) {
  const QelShaderCompileResult r = qelCompileShader(s.hlsl, s.kind == 0 ? "vs_2_0" : "ps_2_0", "main", s.name);
  if (r.failed) {
    error = r.message;
    return false;
  }
  out = Shader{s.name, s.kind, uniformLayout(s), r.bytes(), s.attrs};
  return true;
}

// Copied from the engine's own sprite layout, so a package shader's attributes follow it when it
// changes.
std::vector<VertexAttr> spriteVertexAttrs() {
  std::vector<VertexAttr> out;
  for (QelSGraEng::QelVertexAttr& a : qelSpriteVertexLayout())
    out.push_back({static_cast<uint32_t>(a.type), static_cast<uint32_t>(a.usage), static_cast<uint32_t>(a.usageIndex),
                   a.name.toStdString()});
  return out;
}

}  // namespace qelosbwriter
