// Decodes arbitrary bytes as a JSON document and walks the tree it builds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/data/QelJSONDecoder.h"

namespace {
size_t walk(QelJSONValue* node, int depth) {
  size_t n = 1;
  node->c_str();
  node->toInt64();
  if (depth > QelJSONDecoder::kMaxDepth + 2) __builtin_trap();
  for (const QelJSONValue::SPtr& child : node->children()) {
    if (child->getParent() != node) __builtin_trap();
    n += walk(child.get(), depth + 1);
  }
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  QelJSONValue::SPtr root;
  QelJSONDecoder::decode(text.c_str(), root);
  if (!root) __builtin_trap();
  size_t nodes = walk(root.get(), 0);
  // The pre-order thread visits exactly the nodes of the tree.
  size_t threaded = 1;
  for (QelJSONValue* n = root->threadNext(); n != root.get(); n = n->threadNext()) ++threaded;
  if (threaded != nodes) __builtin_trap();
  return 0;
}
