float4x4 view_proj_mat : register(c0);
static const float kOne = 1.0;
struct VSOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 mod : COLOR0; };
VSOut main(float3 pos : POSITION, float2 uv : TEXCOORD0, float4 mod : COLOR0, out float3 n : TEXCOORD1) {
  VSOut o;
  o.pos = mul(float4(pos, kOne), view_proj_mat);
  o.uv = uv.yx / 2 + lerp(uv, -uv, saturate(dot(uv, uv)));
  o.mod = max(min(mod, 1), 0);
  n = mul(view_proj_mat, o.pos).xyz;
  o.mod.zx *= 2;
  return o;
}
