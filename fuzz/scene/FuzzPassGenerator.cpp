// The pass and shader-set builders as a script calls them: each method that
// takes a name, found through the script type by its declared signature,
// called with the input's text (the first byte picks the method; the text
// ends at its first zero byte or the input's end). A blend mode name reads
// as one of the eleven modes, and the generated records keep the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/kvr/QelKVRTypeInfo.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelPassGenerator.h"

namespace {
using SG = QelSceneGraph;

void check(bool ok) {
  if (!ok) std::abort();
}

struct Method {
  const char* type;
  const char* name;
  const char* params;
};
const Method kMethods[] = {
    {"QelSceneGraph::QelPassGenerator", "setRenderTarget", "sint8& rTargetName"},
    {"QelSceneGraph::QelPassGenerator", "setForceColorBlendMode", "sint8& rBlendMode"},
    {"QelSceneGraph::QelPassGenerator", "setForceAlphaBlendMode", "sint8& rBlendMode"},
    {"QelSceneGraph::QelPassGenerator", "createSprite", "sint8& rBlendMode"},
    {"QelSceneGraph::QelShaderSetGenerator", "setVertexShader", "sint8& rShaderName"},
    {"QelSceneGraph::QelShaderSetGenerator", "setPixelShader", "sint8& rShaderName"},
};
constexpr size_t kMethodCount = sizeof kMethods / sizeof kMethods[0];

const QelKVRMethodDesc* find(const Method& m) {
  auto* type = const_cast<QelKVRTypeInfo*>(QelKVRTypeInfo::find(hashName(m.type)));
  check(type != nullptr);
  type->registerMembers();
  std::vector<QelKVRParamDesc> signature;
  const uint32_t key = parseKVRMethodSignature(signature, m.name, m.params);
  const QelKVRTypeInfo* owner = nullptr;
  const QelKVRMethodDesc* method = type->findMethod(key, &owner);
  check(method != nullptr && method->func != nullptr);
  return method;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::vector<const QelKVRMethodDesc*> methods = [] {
    // A direct call links in the builders' file, which registers their
    // script types.
    SG::QelPassGenerator().setRenderTarget(nullptr);
    std::vector<const QelKVRMethodDesc*> out;
    for (const Method& m : kMethods) out.push_back(find(m));
    return out;
  }();
  const size_t pick = data[0] % kMethodCount;
  // The text as a script holds it: its bytes and a closing zero.
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.c_str();
  std::vector<char> chars(text.begin(), text.end());
  chars.push_back('\0');
  QelKVRValue arg{nullptr, 1, 0, chars.data(), true};

  if (pick < 4) {
    SG::QelPassGenerator g;
    methods[pick]->func(&g, nullptr, &arg);
    SG::GeneratedPassInfo info = g.getPassInfo();
    const uint32_t mode = SG::parseBlendMode(text.c_str());
    check(mode <= 10);
    switch (pick) {
      case 0:
        check(info.mRenderTargetName.toStdString() == text);
        check(info.mParams.renderTargetHash == hashName(("RTarget" + text).c_str()));
        break;
      case 1: check(info.mParams.forcedColorBlend == mode); break;
      case 2: check(info.mParams.forcedAlphaBlend == mode); break;
      default: check(info.mParams.targetSpriteBlend == mode); break;
    }
  } else {
    SG::QelShaderSetGenerator g;
    methods[pick]->func(&g, nullptr, &arg);
    SG::GeneratedShaderSetInfo info = g.getShaderSetInfo();
    check((pick == 4 ? info.mVertexShaderName : info.mPixelShaderName).toStdString() == text);
  }
  return 0;
}
