/*
 * Follows a rendering pass from its raw records to the commands it issues. Records are copied into
 * a pass resource, which builds a pass list with its contexts for a graph; the renderer then draws
 * that list, and the tests compare the recorded command stream. Most of them clear the recorder
 * with takeCommands() before the step under test, because creating targets and textures also
 * issues commands. The last part builds a shader layout by hand and checks which uniforms and
 * textures get filled from it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "tests/engine/graphics/scene/SceneTestEnv.h"

namespace {

using SG = QelSceneGraph;
using P = SG::QelPassParams;

class RenderPassTest : public SceneTest {
 protected:
  // A render target filed in the pool under the hash of "RTarget" + name.
  QelTSharedPointer<G::QelResRTarget> makeTarget(const char* name, uint32_t w, uint32_t h) {
    QelTSharedPointer<G::QelResRTarget> t(new G::QelResRTarget());
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateRTarget(t.get(), 0, w, h));
    // Records name their target by hash alone, so the target must carry this hash before
    // createPassList looks it up.
    t->renameToHash(hashName((std::string("RTarget") + name).c_str()));
    return t;
  }
  SG::QelResRenderingPass::SPtr makePass(const std::vector<P>& passes) {
    SG::QelResRenderingPass::SPtr r(new SG::QelResRenderingPass("passes"));
    // The record size is passed along with the data because it is the stride between records and
    // may be smaller than the struct, as the short record test shows.
    r->setPassRecords(reinterpret_cast<const uint8_t*>(passes.data()), sizeof(P), static_cast<uint32_t>(passes.size()));
    return r;
  }
  static std::vector<float> rect(const float* r) { return {r[0], r[1], r[2], r[3]}; }
};

TEST_F(RenderPassTest, ScissorsComeFromTheRecordTheTargetOrTheDefault) {
  auto target = makeTarget("Main", 512, 256);
  P explicitScissor, targetScissor, missing, backBuffer;
  explicitScissor.renderTargetHash = targetScissor.renderTargetHash = hashName("RTargetMain");
  // Bit 0x80 says the record brings its own scissor. targetScissor uses the same target without
  // that bit, so its rectangle has to come from the target's size.
  explicitScissor.flags = 0x83;
  const float s[4] = {-100, -50, 200, 100};
  std::memcpy(explicitScissor.scissor, s, sizeof s);
  targetScissor.flags = 3;
  // No target has this hash, so the record yields no context: four records go in and three
  // contexts come out.
  missing.renderTargetHash = hashName("RTargetNone");
  backBuffer.flags = 1;
  explicitScissor.passKey = missing.passKey = backBuffer.passKey = 1;
  targetScissor.passKey = 2;
  auto pass = makePass({explicitScissor, targetScissor, missing, backBuffer});
  SG::SPtr graph(new SG());
  auto list = pass->createPassList(nullptr, nullptr, graph.get());
  ASSERT_EQ(list->mContexts.size(), 3u);
  auto it = list->mContexts.begin();
  EXPECT_EQ(rect((*it)->mScissor), (std::vector<float>{-100, -50, 200, 100}));
  EXPECT_EQ((*it)->mRenderTarget.get(), target.get());
  ++it;
  // The target's 512 x 256 area centred on the origin: x starts at -512 / 2 = -256 and y at -256 /
  // 2 = -128, followed by the full width and height.
  EXPECT_EQ(rect((*it)->mScissor), (std::vector<float>{-256, -128, 512, 256}));
  EXPECT_EQ((*it)->mMatricesDirty, 1);
  ++it;
  // With neither a target nor a scissor of its own, the context keeps the default rectangle.
  EXPECT_EQ(rect((*it)->mScissor), (std::vector<float>{0, 0, 256, 256}));
  EXPECT_FALSE((*it)->mRenderTarget);
  // Both contexts of key 1 render; the key map holds the later one.
  EXPECT_EQ(list->findPass(1), it->get());
  EXPECT_EQ(list->mRenderingPass.get(), pass.get());
}

TEST_F(RenderPassTest, ShortRecordsKeepTheDefaultsBehindThem) {
  P rec;
  rec.passKey = 7;
  rec.flags = 0x10;
  rec.spriteScale[0] = 3;
  SG::QelResRenderingPass pass("short");
  // Only the first 52 bytes of the record are read. The key and flags lie inside them; spriteScale
  // and clearColor lie behind, so the 3 written above is ignored and the default 1 stays.
  pass.setPassRecords(reinterpret_cast<const uint8_t*>(&rec), 52, 1);
  ASSERT_EQ(pass.mPasses.size(), 1u);
  EXPECT_EQ(pass.mPasses[0].passKey, 7u);
  EXPECT_EQ(pass.mPasses[0].flags, 0x10u);
  EXPECT_EQ(pass.mPasses[0].spriteScale[0], 1.0f);
  EXPECT_EQ(pass.mPasses[0].clearColor[3], 1.0f);
}

TEST_F(RenderPassTest, PassListsRunInsideTheirParentAndSelectItAgain) {
  auto target = makeTarget("Inner", 128, 64);
  P inner;
  inner.passKey = hashName("Diffuse");
  inner.renderTargetHash = hashName("RTargetInner");
  // 0x1b = 0x01 + 0x02 + 0x08 + 0x10, in the order listed.
  inner.flags = 0x1b;  // clear colour and depth, parent scissor, target sprite
  auto pass = makePass({inner});
  SG::SPtr outerGraph(new SG()), innerGraph(new SG());
  QelObjParams root;
  auto list = pass->createPassList(&root, outerGraph.get(), innerGraph.get());
  SG::QelSO* sprite = list->mContexts.front()->mTargetSprite.get();
  ASSERT_NE(sprite, nullptr);
  // The pass list first, then its target sprite, both in layer 0.
  EXPECT_EQ(outerGraph->layerHead(0)->mPrev, list.get());
  // A layer's ring draws from its oldest object to its newest, so the target is filled before the
  // sprite shows it.
  EXPECT_EQ(list->mPrev, sprite);
  EXPECT_EQ(sprite->mParams.mParent, &root);
  EXPECT_EQ(static_cast<QelSOSprite*>(sprite)->textureSet(), target->getTextureSet());

  SG::QelPassContext::SPtr outer(new SG::QelPassContext());
  outer->mPassKey = hashName("Nothing");
  // This rectangle differs from the 128 x 64 target's own one, so finding it in the commands
  // proves that it came from the outer pass.
  const float s[4] = {-10, -10, 20, 20};
  std::memcpy(outer->mScissor, s, sizeof s);
  // Drops the commands left over from creating the target, so that the indices below start at the
  // renderer's first command.
  takeCommands();
  SG::QelSORendererPassList renderer;
  renderer.draw(outer.get(), list.get());
  const auto cmds = takeCommands();
  // The first six commands set up the inner pass, whose graph is empty and adds no draws. The last
  // four select the outer pass again: display, target, scissor and render state, without a second
  // clear.
  EXPECT_EQ(ids(cmds), (std::vector<uint32_t>{G::CmdSetCurrentDisplay::kId, G::CmdSetCurrentRTarget::kId,
                                              G::CmdSetCissorRect::kId, G::CmdSetRenderState::kId, G::CmdClear::kId,
                                              G::CmdTransferBuffer::kId, G::CmdSetCurrentDisplay::kId,
                                              G::CmdSetCurrentRTarget::kId, G::CmdSetCissorRect::kId,
                                              G::CmdSetRenderState::kId}));
  EXPECT_EQ(cmds[1].handle, target->handle());
  EXPECT_EQ(rect(cmds[2].rect), (std::vector<float>{-10, -10, 20, 20}));
  // The colour and depth bits of the flags: 0x01 + 0x02 = 3.
  EXPECT_EQ(cmds[4].a, 3u);
  // The outer context has no render target, so the null handle puts drawing back on the back
  // buffer.
  EXPECT_EQ(cmds[7].handle, nullptr);

  // At the top level the pass keeps its own scissor.
  const float own[4] = {1, 2, 3, 4};
  std::memcpy(list->mContexts.front()->mScissor, own, sizeof own);
  renderer.draw(nullptr, list.get());
  const auto top = takeCommands();
  // With no outer pass there is nothing to select again, so the four closing commands drop out: 10
  // - 4 = 6.
  EXPECT_EQ(top.size(), 6u);
  EXPECT_EQ(rect(top[2].rect), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(RenderPassTest, BlendModeNamesAreExact) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"Normal", 0}, {"Alpha", 1},     {"AlphaNoZWrite", 2}, {"Add", 3},     {"Sub", 4},  {"Modulate", 5},
      {"ModulateAlpha", 6}, {"Lighten", 7}, {"Exclusion", 8}, {"Invert", 9}, {"Keep", 10}, {"add", 0},
      {"", 0},       {"Additive", 0}};
  // Unknown names, a different case and longer names that start with a known one all fall back to
  // 0, the same value as "Normal".
  for (const auto& [name, mode] : cases) EXPECT_EQ(SG::parseBlendMode(name), mode) << name;
  EXPECT_EQ(SG::parseBlendMode(nullptr), 0u);
}

TEST_F(RenderPassTest, DefaultPassDrawsEveryObjectWithoutAShaderSetOfItsOwn) {
  mEng->createDefaultRenderers();
  SG::QelResRenderingPass* pass = mEng->defaultRenderingPass();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->name(), "RenderingPassIMPEDefault");
  EXPECT_EQ(QelSResPool::getInstance()->find("RenderingPassIMPEDefault"), pass);
  ASSERT_EQ(pass->mPasses.size(), 1u);
  EXPECT_EQ(pass->mPasses[0].passKey, hashName("Diffuse"));
  EXPECT_EQ(pass->mPasses[0].flags, 3u);
  const SG::QelShaderSet::Entry* e = mEng->defaultShaderSet()->find(hashName("Diffuse"));
  ASSERT_NE(e, nullptr);
  // The entry exists but has no vertex shader. Finding an entry under the pass key is enough for
  // an object to take part in the pass.
  EXPECT_FALSE(e->vertex);
  EXPECT_EQ(mEng->defaultShaderSet(), pass->shaderSet(hashName("Default")));
  for (int32_t kind : {1, 2, 3}) EXPECT_EQ(mEng->renderer(kind)->kind(), kind);
  EXPECT_EQ(mEng->renderer(0), nullptr);
  EXPECT_EQ(mEng->renderer(16), nullptr);
}

// A uniform layout: header, index tree (unused here), uniform list, slots.
QelSharedBuffer* makeLayout(const std::vector<uint32_t>& uniformHashes, const std::vector<uint32_t>& slotHashes,
                            uint32_t targetHash) {
  std::vector<uint32_t> w(9, 0);
  w[3] = 256;
  w[4] = static_cast<uint32_t>(uniformHashes.size());
  // Offsets are in bytes from the start of the buffer. The header is 9 words, so the uniform list
  // begins at 9 * 4 = 36.
  w[6] = 36;
  for (uint32_t i = 0; i < uniformHashes.size(); ++i) {
    const uint32_t rec[6] = {uniformHashes[i], i * 64, 0, 0, 64, 1};
    w.insert(w.end(), rec, rec + 6);
  }
  w[7] = static_cast<uint32_t>(slotHashes.size());
  // Must be taken after the uniforms are appended and before the slots are. With six uniforms of
  // six words each it is (9 + 36) * 4 = 180.
  w[8] = static_cast<uint32_t>(w.size() * 4);
  for (uint32_t h : slotHashes) {
    const uint32_t rec[6] = {targetHash, h, 0, 1, 1, 0};
    w.insert(w.end(), rec, rec + 6);
  }
  return qelNewSharedBuffer(w.data(), static_cast<int32_t>(w.size() * 4));
}

TEST_F(RenderPassTest, ApplyingAShaderSetFillsEngineValuesObjectUniformsAndTextures) {
  auto target = makeTarget("Fx", 64, 32);
  const std::vector<uint32_t> uniforms = {hashName("VIEW_PROJ_MATRIX"), hashName("VIEW_SIZE"), hashName("TIMER"),
                                          hashName("INV_VIEW_MATRIX"), hashName("tint"), hashName("absent")};
  // Each slot carries the target's hash, yet they resolve differently: "diffuse" is found in the
  // texture set, "TARGET" takes the target's colour texture and "gone" finds nothing.
  QelSharedBuffer::SPtr layout(makeLayout(uniforms, {hashName("diffuse"), hashName("TARGET"), hashName("gone")},
                                          target->nameHash()));
  QelTSharedPointer<G::QelResSeparateShader> vs(new G::QelResSeparateShader(0, layout.get()));
  SG::QelShaderSet::Entry entry;
  entry.vertex = vs;
  entry.flags = 1;
  SG::QelPassContext::SPtr ctx(new SG::QelPassContext());
  ctx->mRenderTarget = target;
  ctx->mCameraMatrix.scale({2, 2, 2});
  ctx->mViewMatrix.translate({5, 0, 0});
  ctx->mMatricesDirty = 1;
  auto textures = makeTexture(1, 1, {0xffffffffu});
  SG::QelSO::SPtr object(new SG::QelSO(2));
  const float tint[4] = {0.5f, 0.25f, 1, 1};
  object->setUniformData(hashName("tint"), reinterpret_cast<const uint32_t*>(tint), 4);
  takeCommands();

  mEng->applyShaderSet(ctx.get(), entry, textures.get(), &object->uniforms());
  const auto cmds = takeCommands();
  std::vector<uint32_t> uniformHashes;
  for (const RecordedCmd& c : cmds)
    if (c.id == G::CmdSetUniformData::kId) uniformHashes.push_back(c.b);
  // The uniforms go up in layout order. "absent" is neither an engine value nor set on the object,
  // so no command is issued for it.
  EXPECT_EQ(uniformHashes, (std::vector<uint32_t>(uniforms.begin(), uniforms.end() - 1)));
  ASSERT_EQ(cmds[0].id, G::CmdSetCurrentSeparateShader::kId);
  // Full screen: the identity whatever the camera.
  EXPECT_EQ(cmds[1].value[0], 1.0f);
  EXPECT_EQ(cmds[1].c, 64u);
  EXPECT_EQ(std::vector<float>(cmds[2].value, cmds[2].value + 4), (std::vector<float>{64, 32, 256, 256}));
  // The view matrix moves x by 5, so its inverse moves it by -5; element 12 holds the x
  // translation.
  EXPECT_EQ(cmds[4].value[12], -5.0f);
  EXPECT_EQ(std::vector<float>(cmds[5].value, cmds[5].value + 4), (std::vector<float>{0.5f, 0.25f, 1, 1}));
  // The size follows the stored value, four words of four bytes, and not the 64 given in the
  // layout.
  EXPECT_EQ(cmds[5].c, 16u);
  // Two bound slots, each a texture and four sampler states; the missing one is skipped.
  std::vector<const void*> bound;
  for (const RecordedCmd& c : cmds)
    if (c.id == G::CmdSetCurrentTex::kId) bound.push_back(c.handle);
  EXPECT_EQ(bound, (std::vector<const void*>{textures->getTexture(hashName("diffuse"))->handle(),
                                             target->colourTexture()->handle()}));
  // One shader selection, five uniforms and two slots of five commands each: 1 + 5 + 10 = 16.
  EXPECT_EQ(cmds.size(), 1u + 5 + 2 * 5);

  // Without the full-screen flag the pass camera goes up.
  entry.flags = 0;
  mEng->applyShaderSet(ctx.get(), entry, textures.get(), nullptr);
  // Element 0 is now the camera's x scale of 2 instead of the identity's 1.
  EXPECT_EQ(takeCommands()[1].value[0], 2.0f);
}

}  // namespace
