/*
 * Writes what the program needs from its start: the black overlay and the sprite shaders, the boot
 * cards, the menu data, the common sound group and the default font. writeFrontEndData runs these
 * steps in order and gives up at the first that fails, passing its message back through error.
 * writeResidentPackages is the first of them and can also be called alone. The sounds are computed
 * as 16-bit samples, except that the opening tune comes from the event code.
 */
#include "tools/demo/QelDemoFrontEnd.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoContent.h"
#include "tools/demo/QelDemoEvents.h"
#include "tools/demo/QelDemoMenus.h"
#include "tools/demo/QelDemoWriter.h"
#include "tools/objseq/QelFaceFontWriter.h"
#include "tools/objseq/QelOsbShader.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/sound/QelSoundWriter.h"

namespace qeldemo {
namespace {

namespace w = qelosbwriter;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The render pass the scenes draw through into their "Diffuse" target.
bool shaderPackage(qelosbwriter::Package& p, std::string* error) {
  // The tint is handed on unchanged, and both pixel shaders multiply their result by it.
  static const char kVs[] =
      "float4x4 viewProj : register(c0);\n"
      "void main(float3 pos : POSITION, float2 uv : TEXCOORD0, float4 tint : COLOR0,\n"
      "          out float4 oPos : POSITION, out float2 oUv : TEXCOORD0, out float4 oTint : COLOR0) {\n"
      "  oPos = mul(float4(pos, 1.0), viewProj);\n"
      "  oUv = uv;\n"
      "  oTint = tint;\n"
      "}\n";
  static const char kPs[] =
      "sampler2D diffuse : register(s0);\n"
      "float4 main(float2 uv : TEXCOORD0, float4 tint : COLOR0) : COLOR0 {\n"
      "  return tex2D(diffuse, uv) * tint;\n"
      "}\n";
  // The palette's sprites: their texels blended toward the first colour of
  // their palette row by its alpha, which the package's palette animations
  // set (an enemy's damage blink); a clear colour leaves them as drawn.
  static const char kPalettePs[] =
      "sampler2D diffuse : register(s0);\n"
      "sampler2D palette : register(s1);\n"
      "float4 main(float2 uv : TEXCOORD0, float4 tint : COLOR0) : COLOR0 {\n"
      "  float4 texel = tex2D(diffuse, uv);\n"
      "  float4 flash = tex2D(palette, float2(0.001953125, 0.5));\n"
      "  return float4(lerp(texel.rgb, flash.rgb, flash.a), texel.a) * tint;\n"
      "}\n";
  p.longForm = true;
  // The target is named here by its text, while the shader sets and the pass below refer to it by
  // the hash of the same name. Renaming it means changing both.
  p.targets.push_back({"Diffuse", 416, 240, 0});
  w::Shader vs, ps, palettePs;
  std::string why;
  // The compiles stop at the first failure, so why still holds that shader's message. The package
  // then already has its target but no shaders, and the caller must not write it.
  if (!w::compileShader({"sprite_vs", 0, kVs, {{"VIEW_PROJ_MATRIX", 0, 0, 64, 1}}, {}, w::spriteVertexAttrs()}, vs,
                        why) ||
      !w::compileShader({"sprite_ps", 1, kPs, {}, {{"diffuse"}}, {}}, ps, why) ||
      !w::compileShader({"sprite_palette_ps", 1, kPalettePs, {}, {{"diffuse"}, {"PALETTE"}}, {}}, palettePs, why)) {
    if (error) *error = "the demo's sprite shaders do not compile: " + why;
    return false;
  }
  p.shaders = {vs, ps, palettePs};
  const uint32_t diffuse = hashName("Diffuse");
  // Both sets use the same vertex shader and differ in the pixel shader alone. They find the
  // shaders by the names given to compileShader above, so the spellings have to agree.
  p.shaderSets = {{"Default", {{diffuse, "sprite_vs", "sprite_ps", 0}}},
                  {kPaletteShaderSet, {{diffuse, "sprite_vs", "sprite_palette_ps", 0}}}};
  QelSceneGraph::QelPassParams pass;
  pass.passKey = diffuse;
  pass.renderTargetHash = diffuse;
  // The target sprite shows the scene's picture in the window.
  pass.flags = QelSceneGraph::QelPassParams::kClearColor | QelSceneGraph::QelPassParams::kClearDepth |
               QelSceneGraph::QelPassParams::kTargetSprite;
  // The record is the struct's bytes as they lie in memory, so a change to the fields of
  // QelPassParams also changes the package written here.
  w::Bytes record(sizeof pass);
  std::memcpy(record.data(), &pass, sizeof pass);
  p.passes.push_back(record);
  return true;
}

namespace {

// Makes a short struck sound. The amplitude is the highest level a sample can reach, so it has to
// stay within 32767.
std::vector<int16_t> tone(double hz, double seconds, double amplitude) {
  std::vector<int16_t> pcm(size_t(kSampleRate * seconds));
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double t = double(i) / kSampleRate;
    // Three factors shape the level: a rise over the first 64 samples, a steady decay, and a fall
    // over the last 128. The decay alone leaves e^-1.6, about a fifth, after 0.2 seconds, and over
    // half after 0.08, so without the last factor the sound would end in a click.
    const double env = std::min(1.0, i / 64.0) * std::exp(-t * 8.0) * std::min(1.0, double(pcm.size() - i) / 128.0);
    pcm[i] = int16_t(amplitude * env * std::sin(2 * kPi * hz * t));
  }
  return pcm;
}

// A slow four-chord pad, two seconds a chord, looping.
std::vector<int16_t> titleMusic() {
  const double chords[4][3] = {{220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}, {196.0, 246.9, 293.7},
                               {164.8, 207.7, 246.9}};
  const size_t chord = kSampleRate * 2;
  std::vector<int16_t> pcm(chord * 4);
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double t = double(i) / kSampleRate;
    const double local = double(i % chord) / chord;
    // Each chord rises and falls over an eighth of its length, a quarter of a second, which brings
    // the level down to nothing at the chord changes and at the loop's seam.
    const double env = std::min(1.0, local * 8) * std::min(1.0, (1 - local) * 8);
    double s = 0;
    // The three notes together reach 3 at most, so a sample stays within 9000.
    for (double hz : chords[i / chord]) s += std::sin(2 * kPi * hz * t);
    pcm[i] = int16_t(3000 * env * s);
  }
  return pcm;
}

// The default font: printable ASCII from the distribution's Gothic face.
bool writeFont(const QelDataPathContext& ctx, std::string* error) {
  // The folder from the environment is tried before the system's own path. The first face that
  // exists is the one used: if it cannot be rendered, the function fails and does not try the
  // next.
  std::vector<std::string> faces;
  if (const char* dir = std::getenv("QEL_FONTS_DIR")) faces.push_back(std::string(dir) + "/VL-Gothic-Regular.ttf");
  faces.push_back("/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf");
  std::string ascii;
  // The loop ends with c at 127, one past '~', which still fits a signed char.
  for (char c = ' '; c <= '~'; ++c) ascii += c;
  for (const std::string& face : faces) {
    if (!std::filesystem::exists(face)) continue;
    qelgfxwriter::Font font;
    std::string why;
    // The Japanese column also carries the menu screens' words.
    if (!qelgfxwriter::renderFaceFont({face, 12, 256, {{"ja", ascii + menuTableCharacters()}, {"en", ascii}}, true},
                                      font, why)) {
      if (error) *error = "the default font: " + why;
      return false;
    }
    // Stored as white texels with the coverage as alpha, so text takes its colour.
    qelgfxwriter::whiteFontPage(font);
    return put(ctx, "bfb", kBitmapFontFile, qelgfxwriter::writeFont(font), error);
  }
  // Reached only when none of the paths exists.
  if (error) *error = "the default font needs VL Gothic (Debian fonts-vlgothic) or QEL_FONTS_DIR";
  return false;
}

}  // namespace

bool writeResidentPackages(const QelDataPathContext& ctx, std::string* error) {
  // The overlays scale this by (160.25, 90.25): 4 x 4 covers 416 x 240.
  if (!put(ctx, "osb", "black.osb", w::writePackage(picture({"BlackBg"}, 4, 4, [](uint32_t, uint32_t) {
             return 0xFF000000u;
           })),
           error))
    return false;
  w::Package shaders;
  // The order matters: shaderPackage fills the package that writePackage then reads, and on
  // failure nothing is written for it.
  return shaderPackage(shaders, error) && put(ctx, "osb", "Shader.osb", w::writePackage(shaders), error);
}

bool writeFrontEndData(const QelDataPathContext& ctx, std::string* error) {
  if (!writeResidentPackages(ctx, error)) return false;

  // One boot card: its file, the tracks that play it, its size and the two colours handed to card.
  struct Card {
    const char* file;
    std::vector<std::string> tracks;
    uint32_t width, height, from, to;
  };
  // The English card sits in a file of its own but keeps the track name "Boot01", so the same name
  // plays in either file.
  const Card cards[] = {
      {"Boot01.osb", {"Boot01"}, 160, 80, 0xFFD04040u, 0xFF802020u},
      {"Boot01_En.osb", {"Boot01"}, 160, 80, 0xFF4060D0u, 0xFF203080u},
      {"Boot02.osb", {"Boot02"}, 160, 80, 0xFF40B060u, 0xFF206030u},
  };
  for (const Card& c : cards)
    if (!put(ctx, "osb", c.file, w::writePackage(picture(c.tracks, c.width, c.height, card(c.width, c.height, c.from,
                                                                                                 c.to, 0xFFFFFFFFu))),
             error))
      return false;
  if (!writeMenuData(ctx, error)) return false;

  // The two tunes are added as looping, the decide and cursor sounds as playing once. The group's
  // bytes are taken with finish after the last cue is in.
  QelSoundGroupWriter common;
  common.addPcm(rangeCue(kTitleMusicCue, titleMusic(), true));
  common.addPcm(rangeCue(kOpeningMusicCue, openingMusic(), true));
  common.addPcm(rangeCue(kDecideSoundCue, tone(880.0, 0.2, 9000), false));
  common.addPcm(rangeCue(kCursorSoundCue, tone(660.0, 0.08, 7000), false));
  const std::vector<uint8_t> group = common.finish();
  if (!put(ctx, "plain", std::string(kCommonSoundGroup) + ".bigrp", group, error)) return false;
  // Comes last, so when no font face is installed the call fails with the other data already
  // written.
  return writeFont(ctx, error);
}

}  // namespace qeldemo
