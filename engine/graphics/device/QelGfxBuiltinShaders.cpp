#include "engine/graphics/device/QelGfxBuiltinShaders.h"

// Position by the view-projection registers (c0-c3, written transposed, so
// mul(row vector, matrix) is four dot products); the uv and both colours pass
// through.
const char kQelSpriteVertexShaderSource[] = R"(
float4x4 view_proj_mat : register(c0);

struct VS_INPUT {
  float3 position : POSITION;
  float2 uv : TEXCOORD0;
  float4 modColor : COLOR0;
  float4 addColor : COLOR1;
};

struct VS_OUTPUT {
  float4 position : POSITION;
  float2 uv : TEXCOORD0;
  float4 modColor : COLOR0;
  float4 addColor : COLOR1;
};

VS_OUTPUT main(VS_INPUT input) {
  VS_OUTPUT output;
  output.position = mul(float4(input.position, 1.0), view_proj_mat);
  output.uv = input.uv;
  output.modColor = input.modColor;
  output.addColor = input.addColor;
  return output;
}
)";

// Texture times the modulate colour plus the add colour; pixels whose alpha is
// below 1/256 are discarded, so fully transparent texels never touch the
// target even with blending off.
const char kQelSpritePixelShaderSource[] = R"(
texture tex : register(t0);
sampler2D texSampler : register(s0);

struct PS_INPUT {
  float2 uv : TEXCOORD0;
  float4 modColor : COLOR0;
  float4 addColor : COLOR1;
};

float4 main(PS_INPUT input) : COLOR0 {
  float4 color = tex2D(texSampler, input.uv) * input.modColor + input.addColor;
  clip(color.a - 0.00390625);
  return color;
}
)";
