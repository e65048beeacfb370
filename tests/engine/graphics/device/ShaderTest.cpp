/*
 * Runs graphics commands through the fixture and checks what they leave in the constant areas, the
 * shader records and the call counts. Two tests build uniform layout blocks by hand and bind them
 * to slot 1, so that a write by name hash can be followed to exact bytes. The other two open a
 * device and compile shader text, with and without errors. Slot 0 holds vertex constants, slot 1
 * pixel constants.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxBuiltinShaders.h"
#include "tests/engine/graphics/device/GfxTestEnv.h"

using G = QelSGraEng;

namespace {

struct Uniform {
  uint32_t hash, offset, type, elementSize, elementCount;
};

// A uniform layout block: header, an index tree in the given order of
// uniforms (each node's right child the next one: hashes must ascend), and the
// uniform records.
QelSharedBuffer* makeLayout(uint32_t areaSize, const std::vector<Uniform>& u) {
  // Offsets are in bytes while w is indexed in words, hence the divisions by 4. The header takes
  // 36 bytes, a node 16 and a record 24: two uniforms put the tree at 36, the records at 68 and
  // the end at 116.
  const uint32_t tree = 36, list = tree + 16 * uint32_t(u.size());
  std::vector<uint32_t> w((list + 24 * u.size()) / 4, 0);
  w[3] = areaSize;
  w[4] = uint32_t(u.size());
  w[5] = tree;
  w[6] = list;
  for (size_t i = 0; i < u.size(); ++i) {
    uint32_t* node = &w[tree / 4 + 4 * i];
    node[0] = u[i].hash;
    // All ones means no child. The left side stays empty, so a lookup walks the chain to the right
    // until the last node ends it.
    node[1] = 0xFFFFFFFFu;
    node[2] = i + 1 < u.size() ? uint32_t(i + 1) : 0xFFFFFFFFu;
    node[3] = list + 24 * uint32_t(i);
    uint32_t* rec = &w[list / 4 + 6 * i];
    rec[0] = u[i].hash;
    rec[1] = u[i].offset;
    rec[2] = u[i].type;
    rec[4] = u[i].elementSize;
    rec[5] = u[i].elementCount;
  }
  return qelNewSharedBuffer(w.data(), int32_t(w.size() * 4));
}

std::vector<float> floatsAt(const std::vector<uint8_t>& area, uint32_t offset, uint32_t count) {
  std::vector<float> out(count);
  std::memcpy(out.data(), area.data() + offset, count * 4);
  return out;
}

QelVertexAttrList spriteLayout() {
  QelVertexAttrList a(4);
  a[0] = {2, 0, 0, "position"};
  a[1] = {1, 4, 0, "uv"};
  a[2] = {3, 5, 0, "modColor"};
  a[3] = {3, 5, 1, "addColor"};
  return a;
}

// Sixteen different values, so a transposed, shifted or cut-off write shows in the numbers.
const float kM[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

}  // namespace

TEST_F(GfxTest, UniformWritesFollowTheLayout) {
  const uint32_t mat3 = 100, mats = 200;
  // mat3 fills bytes 16 to 63 and mats 64 to 255, three elements of 64 bytes, which leaves room in
  // the 512-byte area to see a write that runs past the array.
  QelSharedBufferPtr layout(makeLayout(512, {{mat3, 16, 1, 48, 1}, {mats, 64, 0, 64, 3}}));
  mEng->setUniformLayout(layout.get(), 1);
  EXPECT_EQ(mEng->constantAreaSize(1), 512u);
  exec(G::CmdSetUniformData(1, mat3, kM, 48, 0), G::CmdSetUniformData(1, mats, kM, 64, 2),
       // Too many bytes for the element, an element past the array, an unknown name.
       G::CmdSetUniformData(1, mat3, kM, 64, 0), G::CmdSetUniformData(1, mats, kM, 64, 3),
       G::CmdSetUniformData(1, 300, kM, 16, 0));
  const std::vector<uint8_t>& area = mEng->constantArea(1);
  const std::vector<float> threeRows = {1, 5, 9, 0, 2, 6, 10, 0, 3, 7, 11, 0};
  EXPECT_EQ(floatsAt(area, 16, 12), threeRows) << "a 3x3 fills three registers, columns as rows";
  // A 64-byte write at offset 16 would run to byte 79 and so into the first element of mats, which
  // no accepted write touches.
  EXPECT_EQ(floatsAt(area, 64, 1), std::vector<float>{0}) << "nothing of the refused 64-byte write";
  const std::vector<float> transposed = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
  EXPECT_EQ(floatsAt(area, 64 + 128, 16), transposed) << "element 2 lands at offset + 128";
  EXPECT_EQ(floatsAt(area, 64 + 192, 1), std::vector<float>{0});
}

TEST_F(GfxTest, MalformedLayoutsNameNoUniforms) {
  // A tree whose nodes point at each other, a record past the block's end and
  // a block too short for its header: writes find nothing and change nothing.
  QelSharedBufferPtr cyclic(makeLayout(64, {{10, 0, 3, 16, 1}, {20, 0, 3, 16, 1}}));
  uint32_t* w = reinterpret_cast<uint32_t*>(cyclic->data());
  // Word 15 is the right child of node 1. Hash 30 is above both 10 and 20, so the search goes
  // right each time and would circle for good without a bound.
  w[36 / 4 + 4 + 2] = 0;  // node 1's right child back to node 0
  QelSharedBufferPtr farRecord(makeLayout(64, {{10, 0, 3, 16, 1}}));
  // Node 0 still matches hash 10, so the lookup gets as far as the record offset, which is far
  // outside the block.
  reinterpret_cast<uint32_t*>(farRecord->data())[36 / 4 + 3] = 0x7FFFFFF0u;
  // Twenty bytes end after the uniform count, before the tree and record offsets.
  QelSharedBufferPtr tooShort(qelNewSharedBuffer(w, 20));
  const std::pair<QelSharedBuffer*, uint32_t> cases[] = {{cyclic.get(), 30}, {farRecord.get(), 10}, {tooShort.get(), 10}};
  for (const auto& [layout, hash] : cases) {
    mEng->setUniformLayout(layout, 1);
    exec(G::CmdSetUniformData(1, hash, kM, 16, 0));
  }
  EXPECT_EQ(floatsAt(mEng->constantArea(1), 0, 4), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(GfxTest, ShaderFromTextUsesTheDefaultRegisters) {
  initDevice(8, 8);
  G::QelResShader shader;
  exec(G::CmdCreateShader(shader.handle(), kQelSpriteVertexShaderSource, spriteLayout()));
  const G::QelShaderData& rec = shader.handle()->data();
  ASSERT_TRUE(rec.vertex && rec.pixel);
  ASSERT_EQ(rec.vertex->handle()->data().failed, 0) << rec.vertex->handle()->data().message.toStdString();
  ASSERT_EQ(rec.pixel->handle()->data().failed, 0) << rec.pixel->handle()->data().message.toStdString();

  QelMatrix view, viewProj;
  viewProj.assign(kM);
  exec(G::CmdSetViewProjMat(shader.handle(), view, viewProj), G::CmdSetCurrentShader(shader.handle()),
       G::CmdSetModColor(0.25f, 0.5f, 0.75f, 1.0f),
       // No layout: every vertex uniform write is ignored.
       G::CmdSetUniformData(0, hashName("VIEW_PROJ_MATRIX"), kM, 64, 0));
  // Ten registers of 16 bytes. Byte 64 is therefore c4 and byte 128 is c8, where the mod colour
  // lands.
  EXPECT_EQ(mEng->constantAreaSize(0), 160u);
  EXPECT_EQ(mEng->constantAreaSize(1), 0u) << "no pixel constants without a layout";
  const std::vector<uint8_t>& area = mEng->constantArea(0);
  EXPECT_EQ(floatsAt(area, 0, 4), (std::vector<float>{1, 5, 9, 13})) << "c0 is the first column";
  EXPECT_EQ(floatsAt(area, 64, 4), (std::vector<float>{1, 0, 0, 0})) << "c4 from the view matrix";
  EXPECT_EQ(floatsAt(area, 128, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(counts().setVertexShader, 1u) << "the second bind of the same shader is skipped";
}

TEST_F(GfxTest, CompileErrorsSetTheFailedFlagAndKeepTheMessage) {
  initDevice(8, 8);
  G::QelResShader shader;
  exec(G::CmdCreateShader(shader.handle(), "float4 main(float4 p : POSITION) : POSITION { return q; }", {}));
  QelTSharedPointer<G::QelResShaderSource> src(
      new G::QelResShaderSource("float4 main( : POSITION {", "vs_2_0", 0));
  G::CmdCompileShader compile(src.get());
  dev().execute(compile);
  EXPECT_EQ(src->mFailed, 1);
  // The compiled flag is set after a failure too, so success has to be read from mFailed.
  EXPECT_EQ(src->mCompiledFlag, 1);
  EXPECT_FALSE(src->mMessage.toStdString().empty());
  EXPECT_NE(src->mMessage.toStdString().find("error"), std::string::npos) << src->mMessage.toStdString();
  EXPECT_FALSE(src->mByteCode);
  // The created shader keeps no device shader; binding it leaves nothing bound.
  const G::QelShaderData& rec = shader.handle()->data();
  EXPECT_FALSE(rec.vertex->handle()->data().vertexShader);
  exec(G::CmdSetCurrentShader(shader.handle()));
  EXPECT_EQ(dev().mCachedVS, 0);
}
