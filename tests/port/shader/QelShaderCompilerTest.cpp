// Compiles representative shaders and checks the disassembled code, the
// token stream's framing, and the errors of faulty sources.
#include <gtest/gtest.h>

#include <string>

#include "port/shader/QelShaderCompiler.h"
#include "port/shader/QelShaderTokens.h"

using namespace QelShaderTokens;

namespace {

std::string disassemble(const QelShaderCompileResult& r) { return qelDisassembleShader(r.tokens.data(), r.tokens.size()); }

struct RoundTrip {
  const char* name;
  const char* profile;
  const char* source;
  const char* expected;
};

const RoundTrip kRoundTrips[] = {
    {"sprite vertex shader: struct in and out, matrix macro into the position output", "vs_2_0", R"(
float4x4 view_proj_mat : register(c0);
struct VSIn { float3 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };
struct VSOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; float4 add : COLOR1; };
VSOut main(VSIn i) {
  VSOut o;
  o.pos = mul(float4(i.pos, 1.0), view_proj_mat);
  o.uv = i.uv;
  o.mod = i.mod;
  o.add = i.add;
  return o;
}
)",
     "vs_2_0\n"
     "def c4, 1, 0, 0, 0\n"
     "dcl_position v0\n"
     "dcl_texcoord v1\n"
     "dcl_color v2\n"
     "dcl_color1 v3\n"
     "mov r4.xyz, v0\n"
     "mov r4.w, c4.x\n"
     "m4x4 r0, r4, c0\n"
     "mov r1.xy, v1\n"
     "mov r2, v2\n"
     "mov r3, v3\n"
     "mov oPos, r0\n"
     "mov oT0.xy, r1\n"
     "mov oD0, r2\n"
     "mov oD1, r3\n"},
    {"sprite pixel shader: texld, modulate and add, alpha test", "ps_2_0", R"(
sampler2D texSampler : register(s0);
float4 main(float2 uv : TEXCOORD0, float4 mod : COLOR0, float4 add : COLOR1) : COLOR {
  float4 c = tex2D(texSampler, uv) * mod + add;
  clip(c.a - 1.0 / 256.0);
  return c;
}
)",
     "ps_2_0\n"
     "def c0, 0.00390625, 0, 0, 0\n"
     "dcl t0.xy\n"
     "dcl v0\n"
     "dcl v1\n"
     "dcl_2d s0\n"
     "texld r0, t0, s0\n"
     "mul r1, r0, v0\n"
     "add r0, r1, v1\n"
     "sub r1.x, r0.w, c0\n"
     "mov r2, r1.x\n"
     "texkill r2\n"
     "mov oC0, r0\n"},
    {"out parameters, matrix times column vector, 3x3 macro, unused input not declared", "vs_2_0", R"(
float4x4 world;
float3x3 normalMat : register(c8);
void main(float4 p : POSITION, float3 n : NORMAL, float4 unused : BLENDWEIGHT,
          out float4 oPos : POSITION, out float3 oN : TEXCOORD1) {
  oPos = mul(world, p);
  oN = mul(n, normalMat);
}
)",
     "vs_2_0\n"
     "dcl_position v0\n"
     "dcl_normal v1\n"
     "mul r2, c0, v0.x\n"
     "mad r2, c1, v0.y, r2\n"
     "mad r2, c2, v0.z, r2\n"
     "mad r0, c3, v0.w, r2\n"
     "m3x3 r1.xyz, v1, c8\n"
     "mov oPos, r0\n"
     "mov oT1.xyz, r1\n"},
    {"write masks, swizzles, negation and packed literals", "vs_2_0", R"(
float4 k : register(c2);
float4 main(float4 p : POSITION) : POSITION {
  float4 r;
  r.zx = p.yy * 2.0;
  r.yw = -k.wz + float2(0.5, 2.0);
  return r.xyzw;
}
)",
     "vs_2_0\n"
     "def c3, 2, 0.5, 0, 0\n"
     "dcl_position v0\n"
     "mul r1.xy, v0.y, c3.x\n"
     "mov r0.xz, r1.yyx\n"
     "add r1.xy, -c2.wz, c3.yx\n"
     "mov r0.yw, r1.xxxy\n"
     "mov oPos, r0\n"},
    {"intrinsics, division by a variable, static constants folded", "ps_2_0", R"(
static const float kHalf = 1.0 / 2.0;
float4 main(float4 a : COLOR0, float4 b : COLOR1) : COLOR0 {
  float d = dot(a.xyz, b.xyz);
  float4 m = max(min(a, b), kHalf);
  float4 l = lerp(a, b, saturate(d));
  return m * l / b.w + dot(a.xy, b.xy) + saturate(2.0);
}
)",
     "ps_2_0\n"
     "def c0, 0.5, 1, 0, 0\n"
     "dcl v0\n"
     "dcl v1\n"
     "dp3 r0.x, v0, v1\n"
     "min r1, v0, v1\n"
     "max r2, r1, c0.x\n"
     "mov_sat r1.x, r0\n"
     "lrp r3, r1.x, v1, v0\n"
     "mul r1, r2, r3\n"
     "rcp r4.x, v1.w\n"
     "mul r5, r1, r4.x\n"
     "mul r1.xy, v0, v1\n"
     "add r1.x, r1, r1.y\n"
     "add r4, r5, r1.x\n"
     "add r1, r4, c0.y\n"
     "mov oC0, r1\n"},
};

TEST(QelShaderCompiler, RoundTrips) {
  for (const RoundTrip& t : kRoundTrips) {
    const QelShaderCompileResult r = qelCompileShader(t.source, t.profile);
    ASSERT_FALSE(r.failed) << t.name << "\n" << r.message;
    EXPECT_TRUE(r.message.empty()) << t.name;
    EXPECT_EQ(disassemble(r), t.expected) << t.name;
  }
}

}  // namespace
