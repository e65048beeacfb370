/*
 * Turns three kinds of scrambled, compressed files into engine resources. A loader's constructor
 * looks the resource up by name and starts a read unless findOrCreate() returns true; its main()
 * waits for the read, hands the bytes to a build function and ends with finishLoad(). The build
 * functions finish all their checks before they change the resource, so a refused file leaves it
 * as it was, and the reason goes to refuseData(). Set layers reach two of the loaders through one
 * installed function.
 */
#include "engine/graphics/objseq/QelObjSeqLoaders.h"

#include <cstring>
#include <thread>

#include "engine/core/data/QelByteReader.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/objseq/QelObjSeqFormat.h"
#include "engine/graphics/objseq/QelSetLayerLoaders.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "port/spritekit/QelSpriteKit.h"

namespace {
using G = QelSGraEng;
constexpr uint32_t kDiffuse = hashName("diffuse");
constexpr uint32_t kNormal = hashName("normal");
constexpr uint32_t kPalette = hashName("PALETTE");

// The next power of two at or above n (n >= 1).
uint32_t roundUpPow2(uint32_t n) {
  // Needs n of 2^31 or less: above that p would shift to 0 and the loop would never end. 5 gives
  // 8, and 8 stays 8.
  uint32_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Relies on a Layout that parsePackage accepted, as it adds the offsets to `file` without testing
// them. Each shader's attributes are put into its handle before the create command for that handle
// is pushed; keep that order, so that the command never refers to a half-filled record.
void buildRenderingPass(QelResObjSeq& res, const uint8_t* file, const qelosb::Layout& layout) {
  QelSceneGraph::QelResRenderingPass::SPtr pass(new QelSceneGraph::QelResRenderingPass(""));
  for (const qelosb::Shader& s : layout.shaders) {
    QelSharedBuffer::SPtr uniforms(qelCopyBuffer(file + s.layoutOffset, s.layoutSize));
    QelTSharedPointer<G::QelResSeparateShader> shader(new G::QelResSeparateShader(static_cast<int32_t>(s.kind), uniforms.get()));
    G::QelSeparateShaderData& rec = shader->handle()->data();
    for (const qelosb::VertexAttr& a : s.attrs) {
      G::QelVertexAttr attr;
      attr.type = static_cast<int32_t>(a.type);
      attr.usage = static_cast<int32_t>(a.usage);
      attr.usageIndex = static_cast<int32_t>(a.usageIndex);
      attr.name = QelString(a.name.c_str());
      rec.attrs.push_back(attr);
    }
    QelSharedBuffer::SPtr code(qelCopyBuffer(file + s.codeOffset, s.codeSize));
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateSeparateShader(shader->handle(), code.get()));
    pass->setShader(s.hash, shader.get());
  }
  for (const qelosb::ShaderSet& set : layout.shaderSets)
    pass->addShaderSet(set.hash, set.stride, file + set.entriesOffset, set.count);
  pass->setPassRecords(file + layout.passOffset, layout.passStride, layout.passCount);
  res.setRenderingPass(pass.get());
}

bool refuse(std::string& reason, const QelByteReader& r, const char* why) {
  reason = r.ok() ? why : r.failure().describe();
  return false;
}

// A texture whose pixels lie in the file; false when they do not.
bool checkedPixels(QelByteReader& r, uint64_t offset, uint64_t bytes) { return r.has(offset, bytes); }
}  // namespace

bool qelBuildObjSeq(QelResObjSeq& res, const QelSharedBuffer& file, std::string& reason) {
  const uint8_t* bytes = file.data();
  qelosb::Layout layout;
  // Parsing comes before any change to `res`. Everything below uses the layout's offsets and sizes
  // directly and depends on this having returned true.
  if (!qelosb::parsePackage(bytes, static_cast<uint64_t>(file.size()), layout, reason)) return false;
  // Targets are found by name in the resource pool, where the newest name
  // wins: a target named like its own package would hide the package for
  // good, so nothing could play it.
  for (const qelosb::RenderTarget& rt : layout.targets)
    if (rt.hash != 0 && rt.hash == res.nameHash()) {
      reason = "render target has the package's own name";
      return false;
    }
  // The object data is the first D bytes of the file, header included, so offsets stored in the
  // package stay valid in the copy. The cell block goes in separately, since its offsets count
  // from its own records.
  QelSharedBuffer::SPtr object(qelCopyBuffer(bytes, layout.objectSize));
  res.setObjectData(object.get());
  res.setData(bytes + layout.cellOffset, layout.cellSize);
  QelTSharedPointer<G::QelTextureSet> set(new G::QelTextureSet);
  for (const qelosb::Texture& t : layout.textures)
    set->setTexture(t.slotHash, qelMakeTexture(0, t.format, t.width, t.height, 0, bytes + t.offset, t.size).get());
  if (layout.paletteRows > 0)
    set->setTexture(kPalette, qelMakeTexture(1, 0, 256, layout.paletteRows, 1, bytes + layout.paletteOffset,
                                             layout.paletteRows * 256u * 4u)
                                  .get());
  res.setTextureSet(set.get());
  for (const qelosb::RenderTarget& rt : layout.targets) {
    // The target gets its name before it is handed to the command and to the resource.
    QelTSharedPointer<G::QelResRTarget> target(new G::QelResRTarget);
    target->renameToHash(rt.hash);
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateRTarget(target.get(), rt.format, rt.width, rt.height));
    res.addRenderTarget(target.get());
  }
  if (layout.hasRenderingPass) buildRenderingPass(res, bytes, layout);
  return true;
}

bool qelBuildScroll(QelResScroll& res, const QelSharedBuffer& file, std::string& reason) {
  QelByteReader r(file.data(), static_cast<uint64_t>(file.size()));
  const uint32_t header = r.u32(0, "scroll header size");
  const uint32_t width = r.u16(72, "scroll texture width");
  const uint32_t height = r.u16(74, "scroll texture height");
  const uint32_t diffuse = r.u32(76, "scroll diffuse offset");
  const uint32_t normal = r.u32(80, "scroll normal offset");
  const uint32_t diffuseFormat = r.u8(84, "scroll diffuse format");
  const uint32_t normalFormat = r.u8(85, "scroll normal format");
  uint32_t rows = 0, paletteOffset = 0;
  // The palette fields exist only in headers of 132 bytes or more. With a shorter one `rows` stays
  // 0, which skips every palette step below.
  if (header >= 132) {
    rows = r.u32(112, "scroll palette rows");
    paletteOffset = r.u32(116, "scroll palette offset");
  }
  if (!r.ok()) return refuse(reason, r, "");
  // The layer's textures are stored 4 bytes a pixel whatever their format.
  const uint64_t pixels = uint64_t{width} * height * 4;
  // The byte count was worked out in 64 bits because two u16 sides can overflow 32: 65,535 *
  // 65,535 * 4 is about 17 thousand million. A normal offset of 0 means that there is no normal
  // map, so neither its pixels nor its format are tested.
  if (!checkedPixels(r, diffuse, pixels)) return refuse(reason, r, "diffuse pixels outside the file");
  if (normal != 0 && !checkedPixels(r, normal, pixels)) return refuse(reason, r, "normal-map pixels outside the file");
  if (qelosb::sourceBytesPerPixel(diffuseFormat) == 0 || (normal != 0 && qelosb::sourceBytesPerPixel(normalFormat) == 0))
    return refuse(reason, r, "unknown texture format");
  // Rows of a palette texture are at most a texture's height.
  if (rows > qelosb::kMaxTextureSide) return refuse(reason, r, "too many palette rows");
  if (rows > 0 && !checkedPixels(r, paletteOffset, uint64_t{rows} * 256 * 4))
    return refuse(reason, r, "palette outside the file");
  // Keeps only the bytes ahead of the diffuse pixels, so the pixels themselves are not held twice.
  QelSharedBuffer::SPtr data(qelCopyBuffer(file.data(), diffuse));
  res.setData(data.get());
  QelTSharedPointer<G::QelTextureSet> set(new G::QelTextureSet);
  set->setTexture(kDiffuse, qelMakeTexture(0, diffuseFormat, width, height, 0, file.data() + diffuse,
                                           static_cast<uint32_t>(pixels)).get());
  // Format 0 keeps each texel's alpha in its fourth byte.
  if (diffuseFormat == 0) {
    // Builds a mask with one bit per texel, set where alpha is 0. Texel 10 has its alpha at byte
    // 43 and maps to bit 2 of mask byte 1. The size is rounded up, so 10 texels take 2 bytes, and
    // the buffer is zeroed first because the loop only ever sets bits.
    const uint64_t texels = uint64_t{width} * height;
    QelSharedBuffer::SPtr bits(new QelSharedBuffer(static_cast<int32_t>((texels + 7) / 8)));
    std::memset(bits->data(), 0, static_cast<size_t>(bits->size()));
    const uint8_t* px = file.data() + diffuse;
    for (uint64_t k = 0; k < texels; ++k)
      if (px[4 * k + 3] == 0) bits->data()[k / 8] |= static_cast<uint8_t>(1u << (k % 8));
    res.setClearTexels(bits.get());
  }
  if (normal != 0)
    set->setTexture(kNormal, qelMakeTexture(0, normalFormat, width, height, 0, file.data() + normal,
                                            static_cast<uint32_t>(pixels)).get());
  if (rows > 0)
    set->setTexture(kPalette, qelMakeTexture(1, 0, 256, rows, 1, file.data() + paletteOffset, rows * 256u * 4u,
                                             roundUpPow2(rows)).get());
  res.setTextureSet(set.get());
  return true;
}

bool qelBuildEffectData(QelResSSBPI& res, const std::string& name, const QelSharedBuffer& file, std::string& reason) {
  QelByteReader r(file.data(), static_cast<uint64_t>(file.size()));
  const uint16_t stride = r.u16(2, "effect texture stride");
  const uint32_t records = r.u32(4, "effect texture records");
  const uint32_t projectOffset = r.u32(8, "effect project offset");
  const uint32_t projectSize = r.u32(12, "effect project size");
  const uint32_t count = r.u8(16, "effect texture count");
  const uint32_t effectOffset = r.u32(20, "effect data offset");
  const uint32_t effectSize = r.u32(24, "effect data size");
  if (!r.ok()) return refuse(reason, r, "");
  if (!r.has(projectOffset, projectSize)) return refuse(reason, r, "project bytes outside the file");
  if (!r.has(effectOffset, effectSize)) return refuse(reason, r, "effect data outside the file");
  // A record's last field is the byte at 24, hence the minimum stride of 25. With no textures the
  // stride and the table offset are not tested.
  if (count > 0 && (stride < 25 || !r.has(records, uint64_t{count} * stride)))
    return refuse(reason, r, "texture records outside the file");
  struct Tex {
    uint32_t offset, size, path, slot, width, height, format;
  };
  std::vector<Tex> textures;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t rec = records + uint64_t{i} * stride;
    Tex t{r.u32(rec, "texture pixels"), r.u32(rec + 4, "texture size"), r.u32(rec + 8, "texture cell map"),
          r.u32(rec + 12, "texture slot"), r.u32(rec + 16, "texture width"), r.u32(rec + 20, "texture height"),
          r.u8(rec + 24, "texture format")};
    if (!r.ok()) return refuse(reason, r, "");
    if (!r.has(t.offset, t.size)) return refuse(reason, r, "texture pixels outside the file");
    if (qelosb::sourceBytesPerPixel(t.format) == 0 || t.width > qelosb::kMaxTextureSide ||
        t.height > qelosb::kMaxTextureSide)
      return refuse(reason, r, "texture of a bad size or format");
    textures.push_back(t);
  }
  // The project is named after the effect file, and the hash of that name ties the pieces
  // together: the project is registered under it first, and each texture is then placed under the
  // same hash with its cell map and slot.
  const std::string projectName = extractFileName(name) + ".ssbp";
  const uint32_t projectHash = hashName(projectName.c_str());
  QelResSSBP::SPtr project(new QelResSSBP(projectName));
  QelSharedBuffer::SPtr projectBytes(qelCopyBuffer(file.data() + projectOffset, projectSize));
  project->setData(projectBytes.get());
  std::string kitError;
  // The last step that can refuse the file. It comes before `res` is given its effect data or
  // project, so a failure here leaves `res` unchanged.
  if (!ss::ResourceManager::getInstance()->addData(projectHash, projectBytes->data(), projectSize,
                                                   extractFolderPath(name), 0, &kitError)) {
    reason = "project: " + kitError;
    return false;
  }
  QelSharedBuffer::SPtr effect(qelCopyBuffer(file.data() + effectOffset, effectSize));
  res.setEffectData(effect.get());
  for (const Tex& t : textures)
    placeKitTexture(projectHash, t.path, t.slot,
                    qelMakeTexture(0, t.format, t.width, t.height, 0, file.data() + t.offset, t.size).get());
  res.setProject(project.get());
  return true;
}

// In the asynchronous mode the constructor returns once the read is started. Otherwise it requests
// the read itself, waits for it and drives update() until main() has run to its end, so the load
// has finished, well or badly, when the constructor returns. A resource that was already there
// needs neither.
QelResUpdaterLoadOSB::QelResUpdaterLoadOSB(const std::string& name, Mode mode) {
  if (findOrCreate(name, mRes)) return;
  if (mode == Mode::kAsynchronous) {
    startRead(kQelPathPlatform, kQelReadScrambled | kQelReadCompressed, kQelKeySpritePackage);
    return;
  }
  mReadMode = kQelPathPlatform;
  if (QelSStorageEng* storage = QelSStorageEng::getInstance())
    mReader = storage->requestRead(kQelPathPlatform, mName, kQelReadScrambled | kQelReadCompressed, kQelKeySpritePackage);
  // The task's own update, not the tree's: the caller waits for the read.
  if (mReader) mReader->waitFinished();
  while (!update()) std::this_thread::yield();
}

bool QelResUpdaterLoadOSB::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coWaitRead);
  if (mStatus == kStatusLoaded) {
    std::string reason;
    if (!qelBuildObjSeq(*mRes, *readData(), reason)) refuseData(reason);
  }
  // Runs for a failed read or a refused package as well, so the load is brought to an end in every
  // case.
  finishLoad(mRes.get());
  QEL_CO_RETURN();
  QEL_CO_END();
}

QelResUpdaterLoadSCB::QelResUpdaterLoadSCB(const std::string& name) {
  if (findOrCreate(name, mRes)) return;
  startRead(kQelPathPlatform, kQelReadScrambled | kQelReadCompressed, kQelKeyScrollLayer);
}

bool QelResUpdaterLoadSCB::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coWaitRead);
  if (mStatus == kStatusLoaded) {
    std::string reason;
    if (!qelBuildScroll(*mRes, *readData(), reason)) refuseData(reason);
  }
  finishLoad(mRes.get());
  // A scroll that did not load is dropped here, unlike in the other two loaders, which keep their
  // resource. It has to follow finishLoad(), which still needs the pointer.
  if (mStatus != kStatusLoaded) mRes.reset();
  QEL_CO_RETURN();
  QEL_CO_END();
}

QelResUpdaterLoadSSBPI::QelResUpdaterLoadSSBPI(const std::string& name) {
  if (findOrCreate(name, mRes)) return;
  startRead(mPathMode, kQelReadScrambled | kQelReadCompressed, kQelKeyEffectData);
}

bool QelResUpdaterLoadSSBPI::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coWaitRead);
  if (mStatus == kStatusLoaded) {
    std::string reason;
    if (!qelBuildEffectData(*mRes, mName, *readData(), reason)) refuseData(reason);
  }
  finishLoad(mRes.get());
  QEL_CO_RETURN();
  QEL_CO_END();
}

// Any kind other than an object sequence goes to the effect loader. This function does not wait
// for the effect's read, so the resource it returns may not be filled yet.
QelRes::SPtr qelLoadForSetLayer(const std::string& name, QelSetLayer::ResourceKind kind) {
  // A loader that starts a read hangs itself under the root task, which keeps
  // it until the load is done.
  if (kind == QelSetLayer::ResourceKind::kObjectSequence) {
    QelResUpdaterLoadOSB::SPtr loader(new QelResUpdaterLoadOSB(name));
    return QelRes::SPtr(loader->resource().get());
  }
  QelResUpdaterLoadSSBPI::SPtr loader(new QelResUpdaterLoadSSBPI(name));
  return QelRes::SPtr(loader->resource().get());
}

void qelInstallSetLayerLoaders() { QelSetLayer::setResourceLoader(&qelLoadForSetLayer); }
