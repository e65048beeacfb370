// The storage engine's chunked read, unscramble and inflate over a memory
// file of any content. Every read must finish, and agree with the one-call
// unscramble and block inflate of the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/storage/QelStorageEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static QelSStorageEng* engine = QelSStorageEng::create();
  // The first byte picks the flags; the rest is the file.
  const int flags = (data[0] & 1) ? (kQelReadScrambled | kQelReadCompressed) : kQelReadCompressed;
  std::vector<uint8_t> file(data + 1, data + size);
  std::vector<uint8_t> copy = file;
  FILE* mem = file.empty() ? std::tmpfile() : fmemopen(file.data(), file.size(), "rb");
  if (mem == nullptr) return 0;
  auto reader = engine->requestRead(QelTSharedPointer<QelFile>(new QelFile(mem)), flags, kQelKeySpritePackage);
  // Waited for, not polled: a read is seen finished only on a later frame
  // where another target of the process has turned frame-exact stepping on.
  reader->waitFinished();

  if (flags & kQelReadScrambled)
    unscrambleData(kQelKeySpritePackage, copy.data(), static_cast<uint32_t>(copy.size()));
  QelSharedBuffer::SPtr expected;
  const QelInflateError e = inflateSharedBuffer(expected, copy.data(), copy.size());
  if (reader->isFailed() != (e != QelInflateError::kNone)) std::abort();
  if (!reader->isFailed()) {
    const auto& got = reader->data();
    if (!got || got->size() != expected->size()) std::abort();
    if (got->size() != 0 && std::memcmp(got->data(), expected->data(), got->size()) != 0) std::abort();
  }
  return 0;
}
