// Signature texts of any bytes through the script-type layer's readers, as a
// type declares its fields and methods: the text before the first line break
// is the method's name, the rest its parameter list. A parameter list keeps
// at most one parameter for each comma and one more, each of a known type;
// the same text gives the same key; a parameter is a reference or a
// pointer, never both.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/kvr/QelKVRTypeInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  const size_t br = text.find('\n');
  const std::string name = text.substr(0, br);
  const std::string params = br == std::string::npos ? std::string() : text.substr(br + 1);

  std::vector<QelKVRParamDesc> signature, again;
  const uint32_t key = parseKVRMethodSignature(signature, name.c_str(), params.c_str());
  if (parseKVRMethodSignature(again, name.c_str(), params.c_str()) != key || again.size() != signature.size())
    std::abort();
  size_t commas = 0;
  for (char c : params) commas += c == ',';
  if (signature.size() > commas + 1) std::abort();
  for (const QelKVRParamDesc& p : signature) {
    if (QelKVRTypeInfo::find(p.typeHash) == nullptr || (p.isReference && p.isPointer)) std::abort();
  }

  QelKVRParamDesc desc;
  QelString typeName;
  parseKVRTypeName(desc, typeName, text.c_str());
  if (desc.isReference && desc.isPointer) std::abort();
  return 0;
}
