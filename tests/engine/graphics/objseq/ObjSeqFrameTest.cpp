/*
 * Plays object sequences on a 160 x 120 back buffer and compares captured frames with golden
 * images. Packages are assembled in memory, written out and loaded by the synchronous loader, so
 * the way from bytes to pixels is covered. A test loads its packages first, then calls playMain,
 * which makes the pass and hangs the sequence in the task tree, then steps frames. Each frame
 * updates the tree, records the draw, executes it and captures the result. Emitter randomness is
 * reset in SetUp, as the goldens need the same particles on each run.
 */
#include <cstring>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/engine/graphics/objseq/ObjSeqTestEnv.h"
#include "tools/objseq/QelOsbShader.h"
#include "tools/objseq/QelOsbWriter.h"

namespace w = qelosbwriter;
using SG = QelSceneGraph;

namespace {
constexpr float kW = 160, kH = 120;

// A 4 x 4 texture: left half red, right half blue; a grey square for the
// others, so the cells and their changes show.
w::Bytes twoColour() {
  w::Bytes px(4 * 4 * 4);
  for (int i = 0; i < 16; ++i) {
    const uint32_t c = (i % 4) < 2 ? 0xffe03030u : 0xff3050e0u;
    std::memcpy(&px[4 * i], &c, 4);
  }
  return px;
}

w::Package fixture() {
  w::Package p;
  p.textures.push_back({"diffuse", 4, 4, 0, twoColour()});
  // Cell 0 maps u from 0 to 0.5, the red half, and cell 1 from 0.5 to 1, the blue half, so a
  // change of cell shows as a change of colour.
  p.cells = {w::quadCell(16, 16, 0, 0, 0.5f, 1), w::quadCell(16, 16, 0.5f, 0, 1, 1), w::quadCell(6, 6)};
  w::Track main{"main", 60, {}};
  w::Node linear;
  linear.name = "linear";
  // A track ends at its second-to-last key, so the extra key at 61 lets the motion run up to 60.
  // Frame 30 shows x = 0 and, from the cell track, the blue cell.
  linear.tracks = {{w::kPosX, {{0, w::kLinear, -60}, {60, w::kLinear, 60}, {61, w::kStep, 60}}},
                   {w::kPosY, {{0, w::kStep, 40}, {1, w::kStep, 40}}},
                   {w::kCell, {{0, w::kStep, 0}, {30, w::kStep, 1}, {60, w::kStep, 1}, {61, w::kStep, 1}}}};
  w::Node hermite;
  hermite.name = "hermite";
  // Zero slopes at both keys make the motion ease in and out: at time 15, a quarter of the way, x
  // is -60 + 120 * 0.15625 = -41.25 where the linear node has -30.
  hermite.tracks = {{w::kPosX, {{0, w::kHermite, -60, 0, 0}, {60, w::kHermite, 60, 0, 0}, {61, w::kStep, 60}}},
                    {w::kPosY, {{0, w::kStep, 15}, {1, w::kStep, 15}}},
                    {w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
  w::Node stepped;
  stepped.name = "step";
  stepped.tracks = {{w::kPosX, {{0, w::kStep, -60}, {20, w::kStep, 0}, {40, w::kStep, 60}, {60, w::kStep, 0}}},
                    {w::kPosY, {{0, w::kStep, -10}, {1, w::kStep, -10}}},
                    {w::kCell, {{0, w::kStep, 1}, {1, w::kStep, 1}}}};
  // Spins a quarter turn every 20 frames, looping from key 0.
  w::Node spin;
  spin.name = "spin";
  // The loop runs from key 0 to the key at 25: at time 30 the angle is that of time 5, a fifth of
  // a quarter turn, or 18 degrees.
  spin.tracks = {{w::kRotZ, {{0, w::kLinear, 0}, {25, w::kLinear, 1.5707964f}, {26, w::kStep, 0}}, true, 0},
                 {w::kPosX, {{0, w::kStep, -50}, {1, w::kStep, -50}}},
                 {w::kPosY, {{0, w::kStep, -40}, {1, w::kStep, -40}}},
                 {w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
  // Carries the sub-sequence "orbit" of the dot package, and an emitter.
  w::Node holder;
  holder.name = "holder";
  holder.attachObject = "dot.osb";
  holder.attachTrack = "orbit";
  holder.emitter = 0;
  holder.tracks = {{w::kPosX, {{0, w::kStep, 40}, {1, w::kStep, 40}}}, {w::kPosY, {{0, w::kStep, -40}, {1, w::kStep, -40}}}};
  w::Node tail;
  tail.name = "tail";
  tail.trailPoints = 12;
  tail.trailWidth = 4;
  tail.tracks = {{w::kPosX, {{0, w::kLinear, -70}, {60, w::kLinear, 70}, {61, w::kStep, 70}}},
                 {w::kPosY, {{0, w::kLinear, -55}, {30, w::kLinear, -20}, {60, w::kLinear, -55}, {61, w::kStep, 0}}},
                 {w::kCell, {{0, w::kStep, 1}, {1, w::kStep, 1}}}};
  main.nodes = {linear, hermite, stepped, spin, holder, tail};
  p.tracks.push_back(main);
  w::Emitter e;
  e.object = "dot.osb";
  e.track = "spark";
  // 60 / rate gives the frames between two particles, here 10.
  e.rate = 6;
  e.hold = 30;
  e.fadeOut = 20;
  e.cone = 1.0f;
  e.minSpeed = 1;
  e.speedRange = 0.5f;
  e.accel[1] = -0.02f;
  e.flags = 2;
  p.emitters.push_back(e);
  return p;
}

w::Package dot() {
  w::Package p;
  p.textures.push_back({"diffuse", 4, 4, 0, twoColour()});
  p.cells = {w::quadCell(6, 6, 0, 0, 0.5f, 1), w::quadCell(4, 4, 0.5f, 0, 1, 1)};
  w::Node orbit;
  orbit.name = "moon";
  orbit.tracks = {{w::kPosY, {{0, w::kLinear, 0}, {15, w::kLinear, 14}, {30, w::kLinear, 0}, {31, w::kStep, 0}}, true, 0},
                  {w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
  w::Node spark;
  spark.name = "spark";
  spark.tracks = {{w::kCell, {{0, w::kStep, 1}, {1, w::kStep, 1}}}};
  // The holder and the emitter in fixture() ask for these track names, not for node names, so the
  // node "moon" can differ from its track "orbit".
  p.tracks = {{"orbit", 30, {orbit}}, {"spark", 1, {spark}}};
  return p;
}

// An index texture drawn through the package's own shaders: the pixel
// shader reads each texel's red value as a palette column of the "PALETTE"
// texture. Columns 0 to 3 across a 4 x 4 texture.
const char kPaletteVs[] =
    "float4x4 viewProj : register(c0);\n"
    "void main(float3 pos : POSITION, float2 uv : TEXCOORD0, float4 tint : COLOR0,\n"
    "          out float4 oPos : POSITION, out float2 oUv : TEXCOORD0, out float4 oTint : COLOR0) {\n"
    "  oPos = mul(float4(pos, 1.0), viewProj);\n"
    "  oUv = uv;\n"
    "  oTint = tint;\n"
    "}\n";
// u = (index + 0.5) / 256 from red = index / 255.
const char kPalettePs[] =
    "sampler2D indexTex : register(s0);\n"
    "sampler2D palette : register(s1);\n"
    "float4 main(float2 uv : TEXCOORD0, float4 tint : COLOR0) : COLOR0 {\n"
    "  float4 i = tex2D(indexTex, uv);\n"
    "  return tex2D(palette, float2(i.r * 0.99609375 + 0.001953125, 0.5)) * tint;\n"
    "}\n";
// Index 3 arrives in the shader as 3 / 255 and comes out as u = 3.5 / 256, the centre of column 3,
// so neighbouring colours do not mix.
const uint32_t kPaletteColours[4] = {0xffe03030u, 0xff30c040u, 0xff3050e0u, 0xfff0f0f0u};

w::Package paletted() {
  w::Package p;
  w::Bytes index(4 * 4 * 4);
  for (int i = 0; i < 16; ++i) {
    const uint32_t texel = 0xff000000u | uint32_t(i % 4) << 16;
    std::memcpy(&index[4 * i], &texel, 4);
  }
  p.textures.push_back({"diffuse", 4, 4, 0, index});
  p.paletteRows = 1;
  p.palette.assign(256 * 4, 0);
  std::memcpy(p.palette.data(), kPaletteColours, sizeof kPaletteColours);
  // "turn" shows the colours as they are, then turned by one column at
  // frame 30 and by two at frame 60.
  w::PaletteGroup bars{hashName("bars.osp"), 0, 0, 4, {}, {{hashName("turn"), 0xFFFF, {{0, 30}, {1, 30}, {2, 60}}}}};
  // Palette 1 is colours 1, 2, 3, 0 and palette 2 is 2, 3, 0, 1. They go in before the group is
  // copied into the package below.
  for (uint32_t turn = 0; turn < 3; ++turn)
    for (uint32_t k = 0; k < 4; ++k) bars.palettes.push_back(kPaletteColours[(k + turn) % 4]);
  p.paletteGroups = {bars};
  p.cells = {w::quadCell(64, 48)};
  std::string error;
  w::Shader vs, ps;
  // EXPECT is needed here: ASSERT returns without a value and cannot stand in a function that
  // returns one.
  EXPECT_TRUE(w::compileShader({"pal_vs", 0, kPaletteVs, {{"VIEW_PROJ_MATRIX", 0, 0, 64, 1}}, {}, w::spriteVertexAttrs()},
                               vs, error))
      << error;
  // The sampler list follows the registers: diffuse at s0, PALETTE at s1.
  EXPECT_TRUE(w::compileShader({"pal_ps", 1, kPalettePs, {}, {{"diffuse"}, {"PALETTE"}}, {}}, ps, error)) << error;
  p.shaders = {vs, ps};
  p.shaderSets = {{"paletted", {{hashName("Diffuse"), "pal_vs", "pal_ps", 0}}}};
  p.passes = {w::Bytes(100, 0)};  // a package's shader sets come with its passes
  w::Node n;
  n.name = "bars";
  // The node takes its shaders from the package it lives in, so the package has to be loaded as
  // pal.osb.
  n.shaderObject = "pal.osb";
  n.shaderSet = "paletted";
  n.tracks = {{w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
  p.tracks = {{"main", 60, {n}}};
  return p;
}

// Holds one scene at a time: a task tree to update, and a scene graph with a pass list to draw.
// The packages stay referenced in mKeep while they play.
class ObjSeqFrameTest : public ObjSeqTest {
 protected:
  void SetUp() override {
    ObjSeqTest::SetUp();
    qelResetEmitterRandom();
    // These commands are only queued; runFrame executes them, so the back buffer has its size
    // before the default renderers are made.
    QelGraCmd::QelCmdBuffer::push(G::CmdInit());
    QelGraCmd::QelCmdBuffer::push(G::CmdReset(static_cast<int32_t>(kW), static_cast<int32_t>(kH), 1));
    runFrame();
    QelSSceneGraphEng::getInstance()->createDefaultRenderers();
  }
  void TearDown() override {
    mTree.reset();
    mTop.reset();
    mGraph.reset();
    ObjSeqTest::TearDown();
  }
  void load(const std::string& name, const w::Package& p) {
    putFile(name, w::writePackage(p));
    QelResUpdaterLoadOSB::SPtr l(new QelResUpdaterLoadOSB(name, QelResUpdaterLoadOSB::Mode::kSynchronous));
    // The load is synchronous, so the status can be read at once. A failed ASSERT leaves only this
    // function; the test goes on.
    ASSERT_EQ(l->status(), QelResUpdater::kStatusLoaded) << l->failureReason();
    mKeep.push_back(l->resource());
  }
  // The default pass over the back buffer, one unit per pixel, y up.
  void makePass() {
    mGraph = new SG();
    mTop = QelSSceneGraphEng::getInstance()->defaultRenderingPass()->createPassList(nullptr, nullptr, mGraph.get());
    SG::QelPassContext* ctx = mTop->mContexts.front().get();
    // Left, bottom, width, height: the view runs from -80 to 80 and from -60 to 60.
    const float scissor[4] = {-kW / 2, -kH / 2, kW, kH};
    std::memcpy(ctx->mScissor, scissor, sizeof scissor);
    // Scales x by 2 / 160 and y by 2 / 120, so 80 and 60 map to 1, the edge of clip space.
    const float ortho[16] = {2 / kW, 0, 0, 0, 0, 2 / kH, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ctx->mCameraMatrix.assign(ortho);
    ctx->mMatricesDirty = 1;
  }
  // One frame: the tree's update, then the draw recorded and executed.
  QelGpuImage frame() {
    // The update comes first so that the draw sees this frame's values. The capture waits for
    // runFrame, since until then the draw is only recorded.
    QelTaskNode::updateTree(mTree.get());
    QelGraCmd::QelCmdBuffer::push(G::CmdBeginScene());
    QelSSceneGraphEng::getInstance()->renderer(SG::QelSO::kPassList)->draw(nullptr, mTop.get());
    QelGraCmd::QelCmdBuffer::push(G::CmdEndScene());
    runFrame();
    ++qelFrameState().frameCounter;
    QelGpuImage img;
    EXPECT_TRUE(qelGpuSucceeded(mGfx->device().mDevice->capture(nullptr, img)));
    return img;
  }

  // A sequence of a loaded package playing "main" in the tree, over the pass.
  QelObjSeq::SPtr playMain(const char* package) {
    makePass();
    QelObjSeq::SPtr seq(new QelObjSeq);
    seq->setSceneGraph(mGraph.get());
    EXPECT_TRUE(seq->bindObject(hashName(package))) << package;
    EXPECT_TRUE(seq->playTrack(hashName("main"))) << package;
    // updateTree reaches the sequence only through this link, and the tree's reference keeps it
    // alive when the caller drops the result.
    mTree->addChild(seq.get());
    return seq;
  }
  // Runs frames 0 to 60, `before` ahead of each, and compares frames 0, 30
  // and 60 with the goldens "<prefix>_<frame>".
  template <class F>
  void expectGoldenFrames(const std::string& prefix, F before) {
    // All 61 frames are run, as trails and particles build on the frames before; only multiples of
    // 30 are compared.
    for (int f = 0; f <= 60; ++f) {
      before(f);
      const QelGpuImage img = frame();
      if (f % 30 != 0) continue;
      const std::string name = prefix + "_" + std::to_string(f);
      const std::string diff = qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/engine/graphics/objseq",
                                              QEL_BINARY_DIR "/testtmp", name, img.width, img.height, img.pixels);
      EXPECT_TRUE(diff.empty()) << name << ": " << diff;
    }
  }

  std::vector<QelResObjSeq::SPtr> mKeep;
  QelTask::SPtr mTree{new QelTask};
  SG::SPtr mGraph;
  SG::QelSOPassList::SPtr mTop;
};
}  // namespace

TEST_F(ObjSeqFrameTest, FixturePackagePlaysItsFramesAsTheGoldens) {
  // hero.osb names dot.osb for its sub-sequence and its particles, so both are loaded before
  // anything plays.
  load("dot.osb", dot());
  load("hero.osb", fixture());
  playMain("hero.osb");
  expectGoldenFrames("sequence_frame", [](int) {});
}

TEST_F(ObjSeqFrameTest, APaletteAnimationReadThroughAPackagePixelShaderTurnsTheColours) {
  load("pal.osb", paletted());
  QelObjSeq::SPtr seq = playMain("pal.osb");
  // Gives the sequence a palette of its own before the animation writes into it.
  seq->clonePalette();
  ASSERT_NE(seq->playPaletteAnime(hashName("bars.osp"), hashName("turn")), nullptr);
  // Palette animations go on while the sequence is paused.
  seq->pause();
  expectGoldenFrames("palette_frame", [](int) {});
  // The package's own palette is untouched by the sequence's writes.
  EXPECT_NE(seq->paletteTexture(), mKeep.back()->textureSet()->getTexture(hashName("PALETTE")));
}
