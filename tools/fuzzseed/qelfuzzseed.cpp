// Writes the seed inputs of the fuzz targets whose inputs the other tools
// make: qelfuzzseed <corpus folder> (the repository's fuzz/corpus). Each seed
// is a well-formed input, so fuzzing starts past the header checks.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxBuiltinShaders.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "game/flow/cDataManager.h"
#include "port/shader/QelShaderCompiler.h"
#include "tools/datafile/QelDataTool.h"
#include "tools/demo/QelDemoBs06Body.h"
#include "tools/demo/QelDemoRushRoom.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/gnrttable/QelGtbWriter.h"
#include "tools/mapb/QelMapbWriter.h"
#include "tools/objseq/QelGfxDataWriters.h"
#include "tools/objseq/QelOsbShader.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/savefile/QelSaveFileTool.h"
#include "tools/scroll/QelScrollWriter.h"
#include "tools/setdata/QelSetDataWriter.h"
#include "tools/sound/QelSoundWriter.h"
#include "tools/spritekit/QelKitProjectWriter.h"
#include "tools/texttable/QelTextTableWriter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

bool put(const fs::path& root, const std::string& target, const std::string& name, const Bytes& bytes) {
  std::error_code ec;
  fs::create_directories(root / target, ec);
  std::ofstream out(root / target / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes prefixed(uint8_t first, const Bytes& rest) {
  Bytes b(rest.size() + 1);
  b[0] = first;
  std::copy(rest.begin(), rest.end(), b.begin() + 1);
  return b;
}

// Small shaders whose byte code reaches the matrix, cross-product and
// texture paths of the decoder.
const char kMatrixVs[] =
    "float4x4 world : register(c0);\n"
    "float3x3 normalMatrix : register(c4);\n"
    "void main(float4 pos : POSITION, float3 n : NORMAL, out float4 oPos : POSITION,\n"
    "          out float4 oColor : COLOR0) {\n"
    "  oPos = mul(pos, world);\n"
    "  oColor = float4(saturate(mul(n, normalMatrix)), 1);\n"
    "}\n";
const char kBlendPs[] =
    "sampler2D s0 : register(s0);\n"
    "float4 tint : register(c0);\n"
    "float4 main(float2 uv : TEXCOORD0, float4 c : COLOR0) : COLOR0 {\n"
    "  float4 t = tex2D(s0, uv);\n"
    "  clip(t.a - 0.5);\n"
    "  return lerp(t * c, tint, 0.25) + min(c, max(t, tint));\n"
    "}\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qelfuzzseed <corpus folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  bool ok = true;
  const Bytes raw = text("The quick brown fox jumps over the lazy dog. 0123456789 0123456789 0123456789");
  ok &= put(root, "fuzz_block_inflate", "text", qeldatatool::compressBlock(raw));
  ok &= put(root, "fuzz_block_inflate", "empty", qeldatatool::compressBlock({}));
  ok &= put(root, "fuzz_storage_pipeline", "compressed", prefixed(0, qeldatatool::compressBlock(raw)));
  ok &= put(root, "fuzz_storage_pipeline", "scrambled",
            prefixed(1, qeldatatool::encode(raw, kQelReadScrambled | kQelReadCompressed, kQelKeySpritePackage)));

  const struct {
    const char* name;
    const char* source;
    const char* profile;
  } shaders[] = {
      {"sprite_vs", kQelSpriteVertexShaderSource, "vs_2_0"},
      {"sprite_ps", kQelSpritePixelShaderSource, "ps_2_0"},
      {"matrix_vs", kMatrixVs, "vs_2_0"},
      {"blend_ps", kBlendPs, "ps_2_0"},
  };
  for (const auto& s : shaders) {
    const QelShaderCompileResult r = qelCompileShader(s.source, s.profile);
    if (r.failed) {
      std::fprintf(stderr, "qelfuzzseed: %s: %s\n", s.name, r.message.c_str());
      ok = false;
      continue;
    }
    const bool pixel = s.profile[0] == 'p';
    ok &= put(root, "fuzz_shader_bytecode", s.name, prefixed(pixel ? 1 : 0, r.bytes()));
  }

  // Route byte: low two bits the source encoding, the next two the target.
  const std::string japanese = "\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf \xf0\x9f\x8e\xae";
  ok &= put(root, "fuzz_text_encoding", "utf8_to_sjis", prefixed(0 | 3 << 2, text(japanese)));
  ok &= put(root, "fuzz_text_encoding", "utf8_to_utf16", prefixed(0 | 1 << 2, text(japanese)));
  ok &= put(root, "fuzz_text_encoding", "sjis_to_utf8", prefixed(3 | 0 << 2, text("\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd ABC \xb1")));
  // Talk pages as the demo's talks write them.
  ok &= put(root, "fuzz_talk_text", "main_face", text("<MAIN><TFACE/FACE_DORRAN_00>The gate is shut.\r\nThe core lies below."));
  ok &= put(root, "fuzz_talk_text", "sub_emoji", text("< sub >< tface / face_lisme_03 >Look <EMOJI/heart> there"));
  ok &= put(root, "fuzz_talk_text", "cut_in_tag", text("Wait<EMOJI/sta"));
  // A page, its zero byte, then a tag's arguments.
  const std::string selectTag("Which way?\0select,7,-2,3", 25);
  ok &= put(root, "fuzz_talk_text", "tag_arguments", Bytes(selectTag.begin(), selectTag.end()));
  // Signature texts as types declare their methods: the name, a line break,
  // the parameters.
  ok &= put(root, "fuzz_kvr_signature", "method", text("test\nsint8& pStr, sint32 b, sint32 c"));
  ok &= put(root, "fuzz_kvr_signature", "spaces", text("construct\n const sint32 a ,sint32* b,  bool  "));
  ok &= put(root, "fuzz_kvr_signature", "empty", text("isEnd\n"));
  ok &= put(root, "fuzz_text_encoding", "utf32_to_utf8", prefixed(2 | 0 << 2, Bytes{0x42, 0, 0, 0, 0x53, 0x30, 0, 0}));

  {
    // Two groups with float and integer delays, an empty group and a group
    // id given twice; the second cut inside a row.
    using qelgtb::Delay;
    const qelgtb::Row t01{257, {0, 0, 0, 0}, 0, Delay::frames(30.0f)};
    const qelgtb::Row t04{260, {1, 0, 0, 0}, -1, Delay::frames(-1.0f)};
    const qelgtb::Row t08{264, {0, 2, 0, 0}, 3, Delay::integer(-1)};
    const Bytes table = qelgtb::writeGeneratorTable({{0, {t01, t04}}, {1, {}}, {7, {t08, t01}}, {0, {t08}}});
    ok &= put(root, "fuzz_gnrt_table", "groups", table);
    ok &= put(root, "fuzz_gnrt_table", "cut", Bytes(table.begin(), table.end() - 10));
    // The demo's own rush tables, whose rows name enemies the game has.
    ok &= put(root, "fuzz_gnrt_rush", "common", qeldemo::gnrtCommonTable());
    ok &= put(root, "fuzz_gnrt_rush", "area_a", qeldemo::gnrtAreaATable());
    ok &= put(root, "fuzz_gnrt_rush", "bs06", qeldemo::bs06RushTable());
    ok &= put(root, "fuzz_gnrt_rush", "groups", table);
  }
  ok &= put(root, "fuzz_settings_file", "placement",
            text("X=10\nY = -20\nWidth=1024\nHeight=4294967295\n# note=1\nno equals sign\n=empty key\n"));
  {
    using qelsetdata::Entry;
    qelsetdata::Set a{"Set_A", {0x10001, 0x600E9}, {Entry{0x10001, 10, 20}, Entry{0x600E9, -5, 0, 2, 1, 4, 5, 6, 7}}};
    qelsetdata::Set b{"Set_B", {}, {Entry{0x70000, 0, 0}}};
    b.recordSize = 32;
    ok &= put(root, "fuzz_set_data", "two_sets",
              qelsetdata::writeSetData({a, b}, {{"Start", 1, 2, 0}, {"Goal", 3, 4, -1}, {"Mid", 5, 6, 1}}));
    ok &= put(root, "fuzz_set_data", "empty", qelsetdata::writeSetData({}));
    // Sets the set-layer target asks for, of its own kinds and one unknown.
    qelsetdata::Set main{"main",
                         {0x10001, 0x10002, 0x10003, 0x10004, 0x70000},
                         {Entry{0x10001, -900, 0}, Entry{0x10002, -10, 30, 1, 2}, Entry{0x10003, 0, -200},
                          Entry{0x10004, 150, 0}, Entry{0x70000, 400, 0}, Entry{0x10001, 2500, 60, 0, 0, 1, 2, 3, 4}}};
    qelsetdata::Set sub{"sub", {0x10002}, {Entry{0x10002, 16, 0}, Entry{0x10002, 17, 0}}};
    qelsetdata::Set layer{"Layer1", {0x10001}, {Entry{0x10001, 1e6f, 0}}};
    ok &= put(root, "fuzz_set_layer", "three_sets", qelsetdata::writeSetData({main, sub, layer}));
  }
  {
    // A package whose cells carry hit rectangles and whose palette has an
    // animation: the player reads both every frame.
    namespace w = qelosbwriter;
    w::Package p;
    p.textures.push_back({"diffuse", 2, 2, 0, w::solidPixels(2, 2, 0xffffffff)});
    p.cells = {w::quadCell(8, 8), w::quadCell(4, 4)};
    p.cellRects = {{{{0, 0, 8, 8, 0x10000000u}}, {}}, {{}, {{1, 2, 4, 4, 0x20000000u}, {0, 0, 2, 2, 0}}}};
    p.paletteRows = 1;
    p.palette.assign(256 * 4, 0x80);
    p.paletteGroups = {{hashName("body.osp"), 0, 4, 2, {1, 2, 3, 4}, {{hashName("glow"), 0, {{0, 2}, {1, 3}}}}}};
    w::Node body;
    body.name = "body";
    body.tracks = {{w::kCell, {{0, w::kStep, 0}, {2, w::kStep, 1}, {4, w::kStep, 1}, {5, w::kStep, 0}}, true, 0}};
    p.tracks = {{"main", 4, {body}}};
    ok &= put(root, "fuzz_objseq_package", "hit_palette", w::writePackage(p));
    // A node that emits particles of the package itself, which fade in,
    // hold, fade out and fall while the target plays it.
    w::Emitter e;
    e.object = "fuzz.osb";
    e.track = "main";
    e.rate = 120;
    e.fadeIn = 1;
    e.hold = 2;
    e.fadeOut = 1;
    e.minSpeed = 1;
    e.speedRange = 2;
    e.accel[1] = -0.5f;
    e.flags = 2;
    p.emitters = {e};
    p.tracks[0].nodes[0].emitter = 0;
    ok &= put(root, "fuzz_objseq_package", "emitter", w::writePackage(p));
  }
  {
    qelkitwriter::Project p = qelkitwriter::projectOfImages({"spark.png", "/abs/glow.png"});
    p.packs = {{"spark", {"core", "ring"}, {"Setup", "burst", "fade"}}, {"glow", {}, {"loop"}}};
    ok &= put(root, "fuzz_kit_project", "two_packs", qelkitwriter::writeProject(p));
    ok &= put(root, "fuzz_kit_project", "empty", qelkitwriter::writeProject({}));
    qelgfxwriter::Effect e;
    e.folder = "fx";
    e.project = p;
    e.effectData = {1, 2, 3, 4};
    e.textures.push_back({"spark.png", "diffuse", 2, 2, 0, Bytes(16, 0xff)});
    ok &= put(root, "fuzz_objseq_effect", "effect", qelgfxwriter::writeEffect(e));
  }
  {
    // The save image takes unscrambled file content. Its area-map blocks are
    // cut to one record, which keeps the seeds small.
    cDataManager image;
    qelsave::buildDefaultImage(image);
    qelsave::setSlotBytes(image, 3, cDataManager::kResume, 0, {1, 2, 3, 4});
    qelsave::Layout small;
    small.slotSize[cDataManager::kAreaMaps] = cDataManager::kAreaMapRecordSize;
    qelsave::Layout moved = small;
    moved.moved = true;
    ok &= put(root, "fuzz_save_image", "small", qelsave::arrange(image, small));
    ok &= put(root, "fuzz_save_image", "moved", qelsave::arrange(image, moved));
    const qelsave::Bytes whole = qelsave::arrange(image, {});
    ok &= put(root, "fuzz_save_image", "cut", qelsave::Bytes(whole.begin(), whole.begin() + 2000));
    // The save file takes a form byte first: 0 the stored file as the game
    // writes it, 1 its plain content, which the target scrambles itself.
    qelsave::FileOptions smallFile;
    smallFile.layout = small;
    ok &= put(root, "fuzz_save_file", "stored_whole", prefixed(0, qelsave::encodeSaveFile(image)));
    ok &= put(root, "fuzz_save_file", "stored_small", prefixed(0, qelsave::encodeSaveFile(image, smallFile)));
    ok &= put(root, "fuzz_save_file", "plain_small", prefixed(1, qelsave::arrange(image, small)));
    ok &= put(root, "fuzz_save_file", "plain_moved", prefixed(1, qelsave::arrange(image, moved)));
    // The save on disk takes a case byte first: bit 0 as above, bits 1-2
    // what lies at the path (0 the file), bits 3-4 the kept files already
    // there (0 none, 1 the first, 2 every name).
    const qelsave::Bytes stored = qelsave::encodeSaveFile(image, smallFile);
    ok &= put(root, "fuzz_save_disk", "stored_small", prefixed(0, stored));
    ok &= put(root, "fuzz_save_disk", "plain_moved", prefixed(1, qelsave::arrange(image, moved)));
    ok &= put(root, "fuzz_save_disk", "cut_first_kept", prefixed(1 << 3, qelsave::Bytes(stored.begin(), stored.begin() + 600)));
    ok &= put(root, "fuzz_save_disk", "cut_every_kept", prefixed(2 << 3, qelsave::Bytes(stored.begin(), stored.begin() + 600)));
    ok &= put(root, "fuzz_save_disk", "no_file", prefixed(1 << 1, {}));
    ok &= put(root, "fuzz_save_disk", "folder", prefixed(2 << 1, {}));
    ok &= put(root, "fuzz_save_disk", "too_large", prefixed(3 << 1, qelsave::Bytes(stored.begin(), stored.begin() + 64)));
    // The data panel draws used slots: the demo's, one of each pilot set
    // with keys and extras, and the edges of what a slot holds.
    cDataManager demo;
    qelsave::buildDemoImage(demo);
    ok &= put(root, "fuzz_save_panel", "plain_demo", prefixed(1, qelsave::arrange(demo, small)));
    cDataManager edges;
    qelsave::buildDefaultImage(edges);
    ok &= qelsave::setUsedSlot(edges, 0, {0, 255, 255, 255, 255, 255, 8, 1, 1, 3.6e9f, {248, 249, 250, 251, 252, 253}});
    ok &= qelsave::setUsedSlot(edges, 1, {3, 8, 8, 8, 7, 7, 0, 0, 0, -1.0f, {}});
    ok &= qelsave::setUsedSlot(edges, 17, {6, 1, 0, 1, 0, 0, 7, 2, 2, 600.0f, {248}});
    ok &= put(root, "fuzz_save_panel", "plain_edges", prefixed(1, qelsave::arrange(edges, small)));
    ok &= put(root, "fuzz_save_panel", "stored_edges", prefixed(0, qelsave::encodeSaveFile(edges, smallFile)));
  }
  {
    // Uniform layouts as the package tool gives its shaders: a control byte
    // (kind, element index), the name hash to set, then the layout.
    qelosbwriter::ShaderSource vs;
    vs.name = "fuzz_vs";
    vs.hlsl = kMatrixVs;
    vs.uniforms = {{"WORLD_MATRIX", 0, 0, 64, 1}, {"NORMAL_MATRIX", 4, 1, 48, 1}, {"TINTS", 8, 3, 16, 4}};
    qelosbwriter::Shader shader;
    std::string why;
    if (qelosbwriter::compileShader(vs, shader, why)) {
      for (const auto& [name, control] : {std::pair{"WORLD_MATRIX", 0}, std::pair{"TINTS", 4}}) {
        const uint32_t h = hashName(name);
        Bytes b{static_cast<uint8_t>(control), uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), uint8_t(h >> 24)};
        b.insert(b.end(), shader.uniformLayout.begin(), shader.uniformLayout.end());
        ok &= put(root, "fuzz_uniform_layout", std::string("vertex_") + name, b);
      }
    } else {
      std::fprintf(stderr, "qelfuzzseed: the uniform seed shader: %s\n", why.c_str());
      ok = false;
    }
    // Shader-set layouts as the package tool gives them: a control byte
    // (kind, full-screen flag), then the layout. The vertex shader takes the
    // engine's matrices and an object's tint; the pixel shader a set's
    // texture and a render target's.
    qelosbwriter::ShaderSource engineVs = vs;
    engineVs.name = "fuzz_engine_vs";
    engineVs.uniforms = {{"VIEW_PROJ_MATRIX", 0, 0, 64, 1}, {"INV_VIEW_MATRIX", 4, 0, 64, 1},
                         {"VIEW_SIZE", 8, 3, 16, 1},        {"TIMER", 9, 3, 16, 1},
                         {"tint", 10, 3, 16, 1}};
    qelosbwriter::ShaderSource ps;
    ps.name = "fuzz_ps";
    ps.kind = 1;
    ps.hlsl = kBlendPs;
    ps.uniforms = {{"tint", 0, 3, 16, 1}};
    qelosbwriter::Sampler target;
    target.slot = "TARGET";
    target.magFilter = 1;
    ps.samplers = {qelosbwriter::Sampler{}, target};
    for (const auto& [source, control, name] : {std::tuple{&engineVs, 0, "vertex"}, std::tuple{&engineVs, 2, "full_screen"},
                                                std::tuple{&ps, 1, "pixel"}}) {
      qelosbwriter::Shader compiled;
      if (!qelosbwriter::compileShader(*source, compiled, why)) {
        std::fprintf(stderr, "qelfuzzseed: the shader-set seed shader: %s\n", why.c_str());
        ok = false;
        continue;
      }
      ok &= put(root, "fuzz_shader_set_layout", name, prefixed(static_cast<uint8_t>(control), compiled.uniformLayout));
    }
  }
  {
    // Songs for the sequencer's passes: a looping one with bends, vibrato
    // and a tempo change, and one that ends; a bank of one instrument. The
    // passes: the thread's 8 ms, a frame's hitch, an hour's sleep.
    QelSmfWriter loop;
    loop.beginTrack();
    loop.tempo(0, 500000);
    loop.program(0, 0, 0);
    loop.controller(0, 0, 1, 127);
    loop.noteOn(0, 0, 62, 100);
    loop.pitchBend(96, 0, 8191);
    loop.tempo(48, 250000);
    loop.noteOff(96, 0, 62);
    loop.marker(240, "]");
    QelSmfWriter once;
    once.beginTrack();
    once.noteOn(0, 0, 60, 90);
    once.beginTrack();
    once.controller(100, 1, 11, 100);
    once.noteOff(200, 1, 60);
    const Bytes bank = qelWriteInstrumentBank({{0, 127, {{60, {{hashName("fuzz_note")}}}, {62, {{hashName("fuzz_note")}}}}}});
    Bytes passes{4};
    for (const auto& [micros, shift] : {std::pair{8000u, 0}, std::pair{8000u, 0}, std::pair{70000u, 0}, std::pair{3515625u, 10}}) {
      for (int i = 0; i < 4; ++i) passes.push_back(static_cast<uint8_t>(micros >> (8 * i)));
      passes.push_back(static_cast<uint8_t>(shift));
    }
    for (const auto& [name, song] : {std::pair{"loop", loop.finish()}, std::pair{"once", once.finish()}}) {
      Bytes b{static_cast<uint8_t>(bank.size() / 8), 0};
      b.insert(b.end(), passes.begin(), passes.end());
      b.insert(b.end(), bank.begin(), bank.begin() + (bank.size() / 8) * 8);
      b.insert(b.end(), song.begin(), song.end());
      ok &= put(root, "fuzz_sound_sequencer", name, b);
    }
  }
  // Names as scripts give the pass and shader-set builders: the first byte
  // picks the method.
  ok &= put(root, "fuzz_pass_generator", "target", prefixed(0, text("Glow")));
  ok &= put(root, "fuzz_pass_generator", "colour_blend", prefixed(1, text("ModulateAlpha")));
  ok &= put(root, "fuzz_pass_generator", "alpha_blend", prefixed(2, text("Keep")));
  ok &= put(root, "fuzz_pass_generator", "sprite_blend", prefixed(3, text("Add")));
  ok &= put(root, "fuzz_pass_generator", "vertex_shader", prefixed(4, text("blurV")));
  ok &= put(root, "fuzz_scroll", "sample", qelscroll::writeMap(qelscroll::sampleMap()));
  ok &= put(root, "fuzz_scroll", "basic_v108", [] {
    qelscroll::Map m = qelscroll::basicMap(3, 2);
    m.version = 108;
    return qelscroll::writeMap(m);
  }());
  {
    // Text tables take the image itself, as the loader hands it over.
    qeltexttable::Source talk;
    talk.languages = {"ja", "en", "fr"};
    talk.sections.push_back(qeltexttable::section("A-01", talk.languages,
                                                  {{"<name/a>", {"ja", "Hello", "Salut"}}, {"", {"ni", ""}}}));
    talk.sections.push_back(qeltexttable::section("B-02", talk.languages, {{"<face/2>", {"only ja"}}}));
    ok &= put(root, "fuzz_text_table", "talk", qeltexttable::image(talk));
    ok &= put(root, "fuzz_text_table", "empty", qeltexttable::image({}));
  }
  {
    qelmapb::Map map;
    map.width = 3;
    map.height = 2;
    map.word = 7;
    map.cellWords = {qelmapb::cellWord(1, 2, 0, 1, 2, 0), 0, qelmapb::cellWord(0, 0, 3, 3, 1, 4)};
    map.cellValues = {5, 0, 9};
    map.icons = {{16, -8, 6, 1, 3, 0}, {40, 12, 9, 2, 0, 1}};
    ok &= put(root, "fuzz_stage_map", "grid", qelmapb::write(map));
    ok &= put(root, "fuzz_stage_map", "single", qelmapb::write({}));
  }
  if (!ok) std::fprintf(stderr, "qelfuzzseed: some seeds were not written\n");
  return ok ? 0 : 1;
}
