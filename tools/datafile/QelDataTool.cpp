#include "tools/datafile/QelDataTool.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "engine/platform/storage/QelStorageEngine.h"

namespace qeldatatool {

namespace {
std::mutex gWrittenMutex;
std::set<std::string> gWritten;
}  // namespace

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"osb", kQelPathPlatform, kQelReadScrambled | kQelReadCompressed, kQelKeySpritePackage},
      {"scb", kQelPathPlatform, kQelReadScrambled | kQelReadCompressed, kQelKeyScrollLayer},
      {"ssbpi", kQelPathPlatform, kQelReadScrambled | kQelReadCompressed, kQelKeyEffectData},
      {"stb", kQelPathShared, kQelReadScrambled, kQelKeyObjectSet},
      {"bfb", kQelPathShared, kQelReadScrambled | kQelReadCompressed, kQelKeyBitmapFont},
      {"bank", kQelPathShared, kQelReadScrambled, kQelKeySoundBank},
      {"text", kQelPathShared, kQelReadScrambled | kQelReadCompressed, kQelKeyTextTable},
      {"plain", kQelPathShared, kQelReadPlain, nullptr},
  };
  return k;
}

const Kind* findKind(const std::string& name) {
  for (const Kind& k : kinds())
    if (name == k.name) return &k;
  return nullptr;
}

Bytes compressBlock(const Bytes& raw, int level) {
  uLongf bound = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(kQelBlockHeaderSize + bound);
  const uint32_t n = static_cast<uint32_t>(raw.size());
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(n >> (8 * i));
  compress2(out.data() + kQelBlockHeaderSize, &bound, raw.data(), static_cast<uLong>(raw.size()), level);
  out.resize(kQelBlockHeaderSize + bound);
  return out;
}

Bytes encode(const Bytes& raw, int flags, const char* key) {
  Bytes out = (flags & kQelReadCompressed) ? compressBlock(raw) : raw;
  if (flags & kQelReadScrambled) scrambleData(key, out.data(), static_cast<uint32_t>(out.size()));
  return out;
}

bool decode(const Bytes& file, int flags, const char* key, Bytes& out, std::string* error) {
  Bytes bytes = file;
  if (flags & kQelReadScrambled) unscrambleData(key, bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (!(flags & kQelReadCompressed)) {
    out.swap(bytes);
    return true;
  }
  QelSharedBuffer::SPtr buffer;
  if (inflateSharedBuffer(buffer, bytes.data(), bytes.size()) != QelInflateError::kNone) {
    if (error) *error = "not a valid compressed block (wrong kind or key?)";
    return false;
  }
  out.assign(buffer->data(), buffer->data() + buffer->size());
  return true;
}

QelDataPathContext folderContext(const std::string& dataRoot, const std::string& programFolder) {
  QelDataPathContext ctx;
  ctx.dataRoot = dataRoot;
  ctx.programFolder = programFolder;
  ctx.platformName = "Win";
  ctx.patchSwitch = true;
  return ctx;
}

bool writeFile(const std::string& path, const Bytes& bytes, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  if (f != nullptr) ok = std::fclose(f) == 0 && ok;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

bool readFile(const std::string& path, Bytes& out, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  out.clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) != 0) out.insert(out.end(), buf, buf + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok && error) *error = "cannot read " + path;
  return ok;
}

bool writeDataFile(const QelDataPathContext& ctx, const std::string& name, int mode, const Bytes& raw, int flags,
                   const char* key, std::string* error) {
  const std::string path = qelResolveDataPath(ctx, name, mode);
  if (path.empty()) {
    if (error) *error = "name cannot be resolved: " + name;
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!writeFile(path, encode(raw, flags, key), error)) return false;
  std::lock_guard<std::mutex> lock(gWrittenMutex);
  gWritten.insert(path);
  return true;
}

std::vector<std::string> writtenDataPaths() {
  std::lock_guard<std::mutex> lock(gWrittenMutex);
  return {gWritten.begin(), gWritten.end()};
}

bool readDataFile(const QelDataPathContext& ctx, const std::string& name, int mode, int flags, const char* key,
                  Bytes& out, std::string* error) {
  const std::string path = qelResolveDataPath(ctx, name, mode);
  if (path.empty()) {
    if (error) *error = "name cannot be resolved: " + name;
    return false;
  }
  Bytes file;
  return readFile(path, file, error) && decode(file, flags, key, out, error);
}

}  // namespace qeldatatool
