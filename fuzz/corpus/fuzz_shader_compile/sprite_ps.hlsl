sampler2D texSampler : register(s0);
struct PS_INPUT { float2 uv : TEXCOORD0; float4 modColor : COLOR0; float4 addColor : COLOR1; };
float4 main(PS_INPUT input) : COLOR0 {
  float4 color = tex2D(texSampler, input.uv) * input.modColor + input.addColor;
  clip(color.a - 0.00390625);
  return color;
}
