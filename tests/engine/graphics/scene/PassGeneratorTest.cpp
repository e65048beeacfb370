/*
 * Runs the pass and shader set generators as a script would, first by calling their methods
 * directly and then through the type registry. The calls fill fields and flag bits inside the
 * generator, and the info getter hands them over in one piece. The registry test looks a method up
 * by its signature key and invokes it on a plain local object, so both routes must store the same
 * value.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelPassGenerator.h"

namespace {

using SG = QelSceneGraph;

TEST(PassGenerator, ScriptCallsFillTheDescriptionAndItsFlags) {
  SG::QelPassGenerator g;
  g.setRenderTarget("Glow");
  g.clearStencil(300);
  g.createSprite("add");
  g.setForceColorBlendMode("Add");
  g.setScissorRect(-100, -50, 200, 100);
  SG::GeneratedPassInfo info = g.getPassInfo();
  EXPECT_EQ(info.mRenderTargetName.toStdString(), "Glow");
  EXPECT_EQ(info.mParams.renderTargetHash, hashName("RTargetGlow"));
  // The stencil value keeps its low eight bits: 300 - 256 = 44.
  EXPECT_EQ(info.mParams.clearStencil, 44);
  // Blend names are case-sensitive: "add" matches nothing and gives 0, while "Add" gives 3 on the
  // next line.
  EXPECT_EQ(info.mParams.targetSpriteBlend, 0u);
  EXPECT_EQ(info.mParams.forcedColorBlend, 3u);
  EXPECT_EQ(info.mParams.flags, 0x04u | 0x10 | 0x20 | 0x80);
  EXPECT_EQ(info.mParams.clearColor[3], 1.0f);

  SG::QelShaderSetGenerator s;
  s.setVertexShader("blurV");
  s.setFullScreen();
  SG::GeneratedShaderSetInfo set = s.getShaderSetInfo();
  EXPECT_EQ(set.mVertexShaderName.toStdString(), "blurV");
  EXPECT_EQ(set.mFlags, 1u);
}

TEST(PassGenerator, TheFourScriptTypesAreRegisteredWithTheirMethods) {
  for (const char* name : {"QelSceneGraph::QelPassGenerator", "QelSceneGraph::GeneratedPassInfo",
                           "QelSceneGraph::QelShaderSetGenerator", "QelSceneGraph::GeneratedShaderSetInfo"}) {
    const QelKVRTypeInfo* t = QelKVRTypeInfo::find(hashName(name));
    ASSERT_NE(t, nullptr) << name;
    EXPECT_NE(t->findOperator(kKVROpAssign, t->getNameHash()), nullptr) << name;
    EXPECT_NE(t->findOperator(kKVROpConditional, 0), nullptr) << name;
  }
  auto* gen = const_cast<QelKVRTypeInfo*>(QelKVRTypeInfo::find(hashName("QelSceneGraph::QelPassGenerator")));
  gen->registerMembers();
  std::vector<QelKVRParamDesc> sig;
  const uint32_t key = parseKVRMethodSignature(sig, "clearStencil", "sint32 stencil");
  const QelKVRTypeInfo* owner = nullptr;
  const QelKVRMethodDesc* m = gen->findMethod(key, &owner);
  ASSERT_NE(m, nullptr);
  SG::QelPassGenerator g;
  int32_t value = 300;
  // The argument holds a pointer to value, so value must stay alive until the call returns.
  QelKVRValue arg{nullptr, 1, 0, &value, true};
  m->func(&g, nullptr, &arg);
  EXPECT_EQ(g.mParams.clearStencil, 44);
}

}  // namespace
