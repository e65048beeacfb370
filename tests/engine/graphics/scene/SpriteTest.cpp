/*
 * Draws sprites and map chips through one scene-graph pass and checks the commands this records:
 * how triangles are batched, what ends a batch, and what the vertex data holds. The sprite tests
 * share one path: add() builds a cell block with quadStrip() and links the sprite, and draw()
 * records the pass and takes the log back. Most checks read that log, in which a quad counts as
 * two triangles. The map-chip culling tests need no fixture: they call the culling function
 * directly on quads built by chipQuads().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSOMapChip.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "tests/engine/graphics/scene/SceneTestEnv.h"

namespace {

using SG = QelSceneGraph;

// A kind-0 cell block of `quads` quads of 8 x 8 units side by side.
QelSharedBuffer* quadStrip(uint32_t quads) {
  // A quad has four stored vertices but six indices, as its two triangles share two corners.
  const uint32_t vertices = quads * 4, indices = quads * 6;
  // Seven header words take 28 bytes, a vertex is five floats (20 bytes) and an index is two
  // bytes. Two quads give 28 + 160 + 24 = 212 bytes.
  std::vector<uint8_t> b(4 + 24 + vertices * 20 + indices * 2);
  // The offsets in the header count from byte 4, after the first word: 24 stands for byte 28,
  // where the vertices are copied. For two quads the index offset is 184, which is byte 188.
  const uint32_t head[7] = {1, 24, 0, 24, 24 + vertices * 20, vertices, indices};
  std::memcpy(b.data(), head, sizeof head);
  for (uint32_t q = 0; q < quads; ++q) {
    const float x = static_cast<float>(q * 8);
    // Each row is x, y, z, u, v. The corners run around the quad from (x, 0), and v falls from 1
    // to 0 as y rises.
    const float v[4][5] = {{x, 0, 0, 0, 1}, {x, 8, 0, 0, 0}, {x + 8, 8, 0, 1, 0}, {x + 8, 0, 0, 1, 1}};
    std::memcpy(b.data() + 28 + q * 80, v, sizeof v);
    const uint16_t base = static_cast<uint16_t>(q * 4);
    // Both triangles start at corner 0 and share the diagonal to corner 2. Indices count from the
    // start of the whole strip, hence the base of four per quad.
    const uint16_t idx[6] = {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)};
    std::memcpy(b.data() + 28 + vertices * 20 + q * 12, idx, sizeof idx);
  }
  return qelNewSharedBuffer(b.data(), static_cast<int32_t>(b.size()));
}

// Fixture with one graph, one pass and one white texture set. The sprites vector owns what add()
// made, so a returned pointer is good until that vector is cleared, which is also how tests take
// their sprites out of the picture.
class SpriteTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    mEng->createDefaultRenderers();
    // Setting up the renderers may record commands of its own; they are dropped so that the tests'
    // logs start empty.
    takeCommands();
    pass = new SG::QelPassContext();
    // The same name keys the shader set entries that tests add, so those entries apply to this
    // pass.
    pass->mPassKey = hashName("Diffuse");
    textures = makeTexture(2, 2, {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu});
    // Drops the texture's create and write commands, which would otherwise head the first log.
    takeCommands();
  }
  // Makes a sprite showing a strip of quads with the shared textures and links it behind those
  // already in the layer. Sprites added in a row with nothing changed have equal state and can
  // share a batch.
  QelSOSprite* add(uint32_t quads, int layer = 0) {
    sprites.emplace_back(new QelSOSprite());
    QelSharedBuffer::SPtr cells(quadStrip(quads));
    sprites.back()->setCell(cells.get(), 0);
    sprites.back()->setTextureSet(textures.get());
    graph->linkToPassList(sprites.back().get(), layer);
    return sprites.back().get();
  }
  std::vector<RecordedCmd> draw() {
    // World values are cached per frame, so without a new frame a sprite moved between two draws
    // would be recorded at its old place.
    newFrame();
    SG::drawPass(graph.get(), pass.get());
    return takeCommands();
  }

  SG::SPtr graph{new SG()};
  SG::QelPassContext::SPtr pass;
  QelTSharedPointer<G::QelTextureSet> textures;
  std::vector<QelSOSprite::SPtr> sprites;
};

using Sizes = std::vector<uint32_t>;

TEST_F(SpriteTest, BatchesHoldWholeTrianglesUpToTheVertexLimit) {
  // 200 quads are 400 triangles. A full batch takes 340 of them (1020 vertices) and leaves 60.
  add(200);  // 1200 indices
  EXPECT_EQ(drawSizes(draw()), (Sizes{340, 60}));
  add(1);
  add(1);
  // The two single quads join the open batch of the big sprite: 60 + 2 + 2 = 64.
  EXPECT_EQ(drawSizes(draw()), (Sizes{340, 64}));
}

TEST_F(SpriteTest, VertexBytesOfAFrameNotYetRunStayAsRecorded) {
  QelSOSprite* s = add(200);  // a full batch of 1020 vertices and one of 180
  using Held = std::vector<QelSharedBuffer::SPtr>;
  // Records the pass as draw() does, but keeps references to the vertex buffers themselves in
  // place of copies, so that a later write to them would show.
  const auto frame = [&] {
    newFrame();
    SG::drawPass(graph.get(), pass.get());
    Held held;  // as the executor holds them until the frame has run
    QelTSharedPointer<QelGraCmd::QelCmdBuffer> buf(mGfx->queue().writeBuffer());
    buf->drain([&held](QelGraCmd::Cmd& c) {
      if (c.mId == G::CmdWriteVB::kId) held.emplace_back(static_cast<G::CmdWriteVB&>(c).mBytes.get());
    });
    mGfx->queue().beginBuffer();
    return held;
  };
  // Gives the x of the first vertex in each batch. For the unmoved sprite that is 0 and 1360, as
  // the second batch starts at quad 170 and quads are 8 wide.
  const auto firstX = [](const Held& h) {
    std::vector<float> x;
    for (const auto& b : h) x.push_back(reinterpret_cast<const QelSpriteVertex*>(b->data())->x);
    return x;
  };
  Held first = frame();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->size(), int32_t(1020 * sizeof(QelSpriteVertex)));
  EXPECT_EQ(first[1]->size(), int32_t(180 * sizeof(QelSpriteVertex)));
  const std::vector<float> recorded = firstX(first);
  // Moves each vertex by 100, so the second frame should start its batches at 100 and 1460.
  s->mParams.mLocalMatrix.translate({100, 0, 0});
  Held second = frame();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(firstX(first), recorded) << "bytes of a frame not yet run were written again";
  EXPECT_NE(firstX(second), recorded);
  // While the first frame is still held, the second must get other buffers, not just other
  // contents.
  for (const auto& b : second) EXPECT_TRUE(b != first[0] && b != first[1]);
  // Let go, the first frame's bytes may serve a later frame, which then
  // carries its own vertices.
  first.clear();
  // The second frame stays held for the last comparison. The third should read 200 and 1560, so
  // bytes left over in a reused buffer would match one of the older frames and fail.
  s->mParams.mLocalMatrix.translate({100, 0, 0});
  const std::vector<float> third = firstX(frame());
  EXPECT_NE(third, recorded);
  EXPECT_NE(third, firstX(second));
}

TEST_F(SpriteTest, BatchesBreakExactlyWhereTheStateChanges) {
  // One state change, applied to the second of two otherwise equal sprites. The lambdas capture
  // nothing, which lets them convert to a plain function pointer.
  struct Case {
    const char* what;
    void (*change)(QelSOSprite&);
  };
  const Case cases[] = {
      {"nothing", [](QelSOSprite&) {}},
      {"mag filter", [](QelSOSprite& s) { s.mMagFilter = 0; }},
      {"min filter", [](QelSOSprite& s) { s.mMinFilter = 0; }},
      {"blend", [](QelSOSprite& s) { s.mState.colorBlend = 3; }},
      {"stencil", [](QelSOSprite& s) { s.mState.stencilRef = 1; }},
      {"colour mask", [](QelSOSprite& s) { s.mState.colorMask = 7; }},
      {"scissor", [](QelSOSprite& s) { s.mScissor[2] = 10; }},
      {"texture set", [](QelSOSprite& s) { s.setTextureSet(s.textureSet()->clone().get()); }},
      {"uniforms", [](QelSOSprite& s) { const uint32_t w = 1; s.setUniformData(5, &w, 1); }},
      {"shader set", [](QelSOSprite& s) {
         QelSceneGraph::QelShaderSet::SPtr set(new QelSceneGraph::QelShaderSet());
         QelSceneGraph::QelShaderSet::Entry e;
         e.pixel = new G::QelResSeparateShader(1, nullptr);
         set->setEntry(hashName("Diffuse"), e);
         s.setShaderSet(set.get());
       }},
  };
  for (const Case& c : cases) {
    // Releases the pair of the previous case; were it still drawn, its triangles would add to the
    // expected sizes.
    sprites.clear();
    add(1);
    c.change(*add(1));
    // Two equal sprites merge into one draw of four triangles; any listed difference must give two
    // draws of two.
    const Sizes expected = std::strcmp(c.what, "nothing") == 0 ? Sizes{4} : Sizes{2, 2};
    EXPECT_EQ(drawSizes(draw()), expected) << c.what;
  }
}

TEST_F(SpriteTest, HiddenSpritesKeepTheRunAndPointLightsEndIt) {
  add(1);
  // The hidden sprite lies between two visible ones and must neither add triangles nor split them,
  // so one draw of 2 + 2 is expected.
  add(1)->mParams.mVisible = 0;
  add(1);
  EXPECT_EQ(drawSizes(draw()), (Sizes{4}));
  SG::QelSO::SPtr light(new SG::QelSO(SG::QelSO::kPointLight));
  // Linked behind the three sprites and before the next one. The fourth sprite has the same state
  // as the others, so the split into 4 and 2 comes from the light alone.
  graph->linkToPassList(light.get(), 0);
  add(1);
  EXPECT_EQ(drawSizes(draw()), (Sizes{4, 2}));
}

TEST_F(SpriteTest, UntexturedTrianglesAreNeverDrawn) {
  add(200)->setTextureSet(nullptr);
  add(1)->setTextureSet(nullptr);
  add(1);
  // The 402 untextured triangles leave no draw at all, not even one with a count of zero.
  EXPECT_EQ(drawSizes(draw()), (Sizes{2}));
  // A sprite without a cell draws nothing but still ends the batch before it.
  sprites.clear();
  add(1);
  add(1)->setCell(nullptr, 0);
  // The blend change sits on the sprite without a cell. Its neighbours are equal and would merge
  // into one draw of four if it were passed over like a hidden sprite.
  sprites.back()->mState.colorBlend = 3;
  add(1);
  EXPECT_EQ(drawSizes(draw()), (Sizes{2, 2}));
}

TEST_F(SpriteTest, AStencilClearFlushesPendingTrianglesFirst) {
  add(1);
  // The clear belongs to the second sprite, so the first one's triangles must be drawn before it.
  // Cleared earlier, the stencil would no longer be the one they were queued under.
  add(1)->mState.clearStencilFirst = 1;
  const auto cmds = draw();
  std::vector<uint32_t> order;
  for (const RecordedCmd& c : cmds)
    if (c.id == G::CmdDraw::kId || c.id == G::CmdClear::kId) order.push_back(c.id == G::CmdClear::kId ? 100 + c.a : c.a);
  // Clears are listed as 100 plus their flags to tell them from triangle counts: 104 is a clear
  // with flags 4, between the two draws.
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 104, 2}));
}

TEST_F(SpriteTest, VerticesCarryTheWorldTransformAndColours) {
  QelSOSprite* s = add(1);
  s->mParams.mLocalMatrix.translate({10.7f, -3.6f, 0});
  const float mod[4] = {0.5f, 1, 1, 0.5f}, addc[4] = {0.25f, 0, 0, 0};
  std::memcpy(s->mParams.mLocalColor, mod, sizeof mod);
  std::memcpy(s->mParams.mLocalAddColor, addc, sizeof addc);
  s->mPixelSnap = 1;
  // Draws anew on each call, so a change made to the sprite in between shows. The 13 floats are
  // position (3), texture coordinates (2), modulate colour (4) and add colour (4).
  const auto firstVertex = [this] {
    for (const RecordedCmd& c : draw())
      if (c.id == G::CmdWriteVB::kId) return std::vector<float>(c.value, c.value + 13);
    return std::vector<float>();
  };
  // Snapping cuts toward zero: 10.7 -> 10, -3.6 -> -3.
  EXPECT_EQ(firstVertex(), (std::vector<float>{10, -3, 0, 0, 1, 0.5f, 1, 1, 0.5f, 0.25f, 0, 0, 0}));
  s->mPixelSnap = 0;
  EXPECT_FLOAT_EQ(firstVertex()[0], 10.7f);
  // Kind-1 vertices multiply their own colour in; a pass may force the blend pair.
  const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, uvs[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  // Multiplied by the sprite's modulate colour (0.5, 1, 1, 0.5) this gives the (0.5, 0.5, 0, 0.5)
  // expected in floats 5 to 8.
  const float red[4] = {1, 0.5f, 0, 1};
  QelSharedBuffer::SPtr quad(qelNewQuadCells(corners, uvs, red));
  s->setCell(quad.get(), 0);
  pass->mFlags |= SG::QelPassParams::kForceColorBlend;
  pass->mForcedColorBlend = 4;
  const auto cmds = draw();
  for (const RecordedCmd& c : cmds) {
    if (c.id == G::CmdWriteVB::kId) {
      EXPECT_EQ(std::vector<float>(c.value + 5, c.value + 9), (std::vector<float>{0.5f, 0.5f, 0, 0.5f}));
    }
    if (c.id == G::CmdSetBlendMode::kId) {
      EXPECT_EQ(c.a, 4u);
    }
  }
}

TEST_F(SpriteTest, BatchesOfOneSpriteDrawBeforeItsOwnCell) {
  QelSOSprite* s = add(1);
  s->mState.colorBlend = 3;
  // Puts the cell and its state aside as a batch of the sprite and leaves the sprite ready for the
  // next one: no cell, and the colour blend back at 1.
  s->commitBatch();
  EXPECT_EQ(s->cells(), nullptr);
  EXPECT_EQ(s->mState.colorBlend, 1);
  QelSharedBuffer::SPtr cells(quadStrip(2));
  s->setCell(cells.get(), 0);
  s->setTextureSet(textures.get());
  std::vector<uint32_t> blends;
  for (const RecordedCmd& c : draw())
    if (c.id == G::CmdSetBlendMode::kId) blends.push_back(c.a);
  // The committed batch comes first with its own blend 3, then the current cell with blend 1.
  EXPECT_EQ(blends, (std::vector<uint32_t>{3, 1}));
  // A second draw gives both parts again, so drawing does not use up a committed batch. One quad
  // makes 2 triangles, the new cell's two make 4.
  EXPECT_EQ(drawSizes(draw()), (Sizes{2, 4}));
}

TEST_F(SpriteTest, AMapChipDrawsWithItsOwnShaderColoursAndOneIndexedDraw) {
  QelSOMapChip::SPtr chip(new QelSOMapChip());
  chip->mVertexBuffer = new G::QelResVB();
  chip->mIndexBuffer = new G::QelResIB();
  chip->mIndexCount = 96;
  chip->mTextures = textures;
  // add() has already linked this sprite; linking it again must not draw it twice, or the first
  // size below would be 4.
  graph->linkToPassList(add(1), 0);
  // The chip stands between two equal sprites. Its draw has to come between theirs, which keeps
  // them from merging.
  graph->linkToPassList(chip.get(), 0);
  add(1);
  pass->mFlags |= SG::QelPassParams::kForceAlphaBlend;
  pass->mForcedAlphaBlend = 2;
  const auto cmds = draw();
  const std::vector<uint32_t> order = ids(cmds);
  EXPECT_EQ(std::count(order.begin(), order.end(), G::CmdDrawIndexed::kId), 1);
  EXPECT_EQ(drawSizes(cmds), (Sizes{2, 2}));
  // The chip's run: begin, its own shader and camera, texture, samplers,
  // model matrix, colours, blend, buffers, draw.
  const auto draw = std::find(order.begin(), order.end(), G::CmdDrawIndexed::kId);
  // The 13 commands before the indexed draw and the draw itself. From here on the name draw means
  // this iterator, not the fixture's method. The blend command is three places before it, and its
  // b field holds the alpha mode.
  const std::vector<uint32_t> tail(draw - 13, draw + 1);
  EXPECT_EQ(tail, (std::vector<uint32_t>{G::CmdSetCurrentShader::kId, G::CmdSetViewProjMat::kId,
                                         G::CmdSetCurrentTex::kId, 26, 26, 26, 26, G::CmdSetModelMat::kId,
                                         G::CmdSetModColor::kId, G::CmdSetAddColor::kId, G::CmdSetBlendMode::kId,
                                         G::CmdSetCurrentVB::kId, G::CmdSetCurrentIB::kId, G::CmdDrawIndexed::kId}));
  EXPECT_EQ(*(draw - 14), G::CmdSetFaceCullingMode::kId);
  // The pass forces the alpha blend mode.
  EXPECT_EQ(cmds[static_cast<size_t>(draw - order.begin()) - 3].b, 2u);
}

// Map-chip quads in the chip's layout: corners bottom-left, top-left,
// top-right, bottom-right at depth 0.
std::vector<float> chipQuads(const std::vector<std::array<float, 4>>& boxes) {
  // Each box is left, bottom, right, top and becomes 20 floats: four corners of x, y, z and two
  // texture coordinates, which stay zero because culling looks at positions.
  std::vector<float> v;
  for (const auto& b : boxes) {
    const float x0 = b[0], y0 = b[1], x1 = b[2], y1 = b[3];
    v.insert(v.end(), {x0, y0, 0, 0, 0, x0, y1, 0, 0, 0, x1, y1, 0, 0, 0, x1, y0, 0, 0, 0});
  }
  return v;
}

// Units to clip space for a 416 x 240 target centred on the origin.
QelMatrix targetClip() {
  QelMatrix m;
  // Maps the target's edges to -1 and 1: 208 * 2 / 416 = 1 and 120 * 2 / 240 = 1.
  m.setScaling({2.0f / 416, 2.0f / 240, 1});
  return m;
}

TEST(MapChipCulling, KeepsEveryQuadThatCanCoverAPixelAndNoOther) {
  // The target spans x -208..208 and y -120..120; the margin is 4 pixels.
  struct Case {
    const char* what;
    std::array<float, 4> box;
    bool kept;
  };
  const Case cases[] = {
      {"inside", {-8, -8, 8, 8}, true},
      {"across the left edge", {-216, 0, -200, 16}, true},
      {"across the top right corner", {200, 112, 216, 128}, true},
      {"just left, within the margin", {-227, 0, -211, 16}, true},
      {"wholly left", {-229, 0, -213, 16}, false},
      {"wholly right", {213, 0, 229, 16}, false},
      {"wholly below", {0, -141, 16, -125}, false},
      {"wholly above", {0, 125, 16, 141}, false},
      {"beyond two edges at once", {300, 300, 316, 316}, false},
      {"larger than the target", {-1000, -1000, 1000, 1000}, true},
  };
  // With the margin the left limit is -212: a quad ending at -211 is kept, one ending at -213 is
  // dropped. The quad larger than the target has all four corners outside and is still kept, so
  // corners outside alone must not drop a quad.
  for (const Case& c : cases) {
    const std::vector<float> v = chipQuads({c.box});
    std::vector<QelQuadRun> runs;
    EXPECT_EQ(QelSOMapChip::collectVisibleQuads(v.data(), 1, targetClip(), 416, 240, runs), c.kept ? 1u : 0u)
        << c.what;
  }
}

TEST(MapChipCulling, KeepsTheOrderInRunsAndJudgesNoQuadBehindTheEye) {
  // Quads 0, 1, 3 and 4 lie in the view, 2 and 5 far to the right.
  const std::vector<float> v =
      chipQuads({{0, 0, 16, 16}, {16, 0, 32, 16}, {900, 0, 916, 16}, {32, 0, 48, 16}, {48, 0, 64, 16}, {900, 0, 916, 16}});
  std::vector<QelQuadRun> runs;
  EXPECT_EQ(QelSOMapChip::collectVisibleQuads(v.data(), 6, targetClip(), 416, 240, runs), 4u);
  // Neighbouring kept quads share a run, and the dropped quad 2 splits them: quads 0 and 1, then 3
  // and 4. Quad 5 is dropped at the end and opens no run.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].first, 0u);
  EXPECT_EQ(runs[0].count, 2u);
  EXPECT_EQ(runs[1].first, 3u);
  EXPECT_EQ(runs[1].count, 2u);
  // With w = -1 every corner is behind the eye: the quad is kept whatever
  // its coordinates say.
  QelMatrix behind = targetClip();
  behind.setElement(15, -1);
  runs.clear();
  EXPECT_EQ(QelSOMapChip::collectVisibleQuads(v.data(), 6, behind, 416, 240, runs), 6u);
}

TEST_F(SpriteTest, AMapChipSendsOnlyItsQuadsInTheViewPackedInOrder) {
  // Gives the back buffer the size that targetClip() is made for.
  initDevice(416, 240);
  takeCommands();
  pass->mCameraMatrix.assign(targetClip());
  // Marks the pass's matrices for renewal after the camera matrix was replaced by hand.
  pass->mMatricesDirty = 1;
  // Three quads: one far left, one in the view, one far right.
  QelSOMapChip::SPtr chip(new QelSOMapChip(3));
  const std::vector<float> v = chipQuads({{-900, 0, -884, 16}, {5, 6, 21, 22}, {900, 0, 916, 16}});
  // Fills all three quads in one copy, 60 floats from the first vertex on.
  std::memcpy(chip->vertex(0), v.data(), v.size() * sizeof(float));
  chip->mTextures = textures;
  graph->linkToPassList(chip.get(), 0);
  auto cmds = draw();
  // Searches cmds by reference, so after the second draw is assigned to it the same lambda looks
  // through the new log.
  auto find = [&](uint32_t id) {
    return std::find_if(cmds.begin(), cmds.end(), [&](const RecordedCmd& c) { return c.id == id; });
  };
  ASSERT_NE(find(G::CmdWriteVB::kId), cmds.end());
  // One quad's bytes for a chip of three. The first vertex is (5, 6), the middle quad's corner, so
  // the kept quad was moved to the front of the written data.
  EXPECT_EQ(find(G::CmdWriteVB::kId)->a, QelSOMapChip::kQuadBytes);
  EXPECT_EQ(std::vector<float>(find(G::CmdWriteVB::kId)->value, find(G::CmdWriteVB::kId)->value + 2),
            (std::vector<float>{5, 6}));
  ASSERT_NE(find(G::CmdDrawIndexed::kId), cmds.end());
  EXPECT_EQ(find(G::CmdDrawIndexed::kId)->a, 6u);
  // Out of the view altogether: the state is set as before, nothing drawn.
  chip->mParams.mLocalMatrix.setTranslation({2000, 0, 0});
  cmds = draw();
  EXPECT_EQ(find(G::CmdWriteVB::kId), cmds.end());
  EXPECT_EQ(find(G::CmdDrawIndexed::kId), cmds.end());
  EXPECT_NE(find(G::CmdSetBlendMode::kId), cmds.end());
  EXPECT_NE(find(G::CmdSetCurrentIB::kId), cmds.end());
}

TEST_F(SpriteTest, ABatchWithNoAlphaInAnyVertexSetsItsStateButDrawsNothing) {
  QelSOSprite* fade = add(2);
  // Modulate alpha 0, with the add alpha also at 0, leaves nothing visible in either quad.
  fade->mParams.mLocalColor[3] = 0;
  auto cmds = draw();
  EXPECT_TRUE(drawSizes(cmds).empty());
  const std::vector<uint32_t> order = ids(cmds);
  EXPECT_EQ(std::count(order.begin(), order.end(), G::CmdWriteVB::kId), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), G::CmdSetBlendMode::kId), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), G::CmdSetCurrentVB::kId), 1);
  // Alpha in the add colour, or in one vertex of the batch, is drawn.
  fade->mParams.mLocalAddColor[3] = 1.0f / 256;
  EXPECT_EQ(drawSizes(draw()), (Sizes{4}));
  fade->mParams.mLocalAddColor[3] = 0;
  add(1);
  // The opaque sprite shares the batch, and the batch is judged as a whole: the faded sprite's 4
  // triangles are sent along with its 2.
  EXPECT_EQ(drawSizes(draw()), (Sizes{6}));
}

TEST_F(SpriteTest, AFullScreenEntryCoversThePassRectangleInClipSpaceAndFlushesAtOnce) {
  initDevice(416, 240);
  QelSceneGraph::QelShaderSet::SPtr set(new QelSceneGraph::QelShaderSet());
  QelSceneGraph::QelShaderSet::Entry e;
  e.flags = QelSceneGraph::QelShaderSet::kFullScreen;
  set->setEntry(hashName("Diffuse"), e);
  add(1)->setShaderSet(set.get());
  // The same shader set and state as the sprite before, which would normally merge into one draw
  // of four; a full-screen entry must give each sprite its own draw.
  add(1)->setShaderSet(set.get());
  // Left, bottom, width and height: x from -208 to 0 over the full height. The left edge maps to
  // -208 / 208 = -1, the first corner expected below.
  const float scissor[4] = {-208, -120, 208, 240};  // the left half
  std::memcpy(pass->mScissor, scissor, sizeof scissor);
  const auto cmds = draw();
  EXPECT_EQ(drawSizes(cmds), (Sizes{2, 2}));
  for (const RecordedCmd& c : cmds) {
    if (c.id != G::CmdWriteVB::kId) continue;
    // Two triangles written out as six vertices, whatever the sprite's own cell size; this holds
    // for both writes.
    EXPECT_EQ(c.a, 6u * sizeof(QelSpriteVertex));
    // First corner (-1, -1) in clip space; the back buffer gets no half-texel shift.
    EXPECT_EQ(std::vector<float>(c.value, c.value + 5), (std::vector<float>{-1, -1, 0, 0, 1}));
    // The third colour carries the corner's signs.
    EXPECT_EQ(c.value[13], -1.0f);
  }
}

}  // namespace
