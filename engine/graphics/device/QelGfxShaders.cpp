// Shader compilation and binding, and the constant-area commands.
#include <cstring>

#include "engine/graphics/device/QelGfxBuiltinShaders.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "port/shader/QelShaderCompiler.h"

using G = QelSGraEng;
using Dev = QelSGraEng::QelDevice;

// Compiles from the entry point "main" and returns null if the compiler reports failure or yields
// no tokens. The message is written only on failure, and only if the compiler gave one; otherwise
// the caller's text stays as it was.
QelSharedBufferPtr QelSGraEng::compileShader(QelString& profile, QelString& source, QelString& message) {
  const std::string text = source.toStdString();
  const std::string prof = profile.toStdString();
  QelShaderCompileResult result = qelCompileShader(text, prof, "main");
  if (result.failed || result.tokens.empty()) {
    if (!result.message.empty()) message = QelString(result.message);
    return nullptr;
  }
  const std::vector<uint8_t> bytes = result.bytes();
  return QelSharedBufferPtr(qelNewSharedBuffer(bytes.data(), static_cast<int32_t>(bytes.size())));
}

void QelSGraEng::setPresenter(QelGpuPresenter* presenter) { mDevice->mPresenter = presenter; }

namespace QelGfxExec {

namespace {
// An unchecked downcast: a handler may name only the command type whose kId it is registered under
// in kHandlers.
template <class T>
T& as(QelGraCmd::Cmd& c) {
  return static_cast<T&>(c);
}

// The 16 floats of a row-vector matrix, column by column.
void writeTransposed(std::vector<uint8_t>& area, uint32_t offset, const float* m) {
  // Element m[1] (row 0, column 1) goes to t[4], and a translation in m[12] to m[14] ends up in
  // t[3], t[7] and t[11]. The caller must have made sure that the area holds offset + 64 bytes.
  float t[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t[c * 4 + r] = m[r * 4 + c];
  std::memcpy(area.data() + offset, t, sizeof t);
}

// Bytes the fixed writes below cover: two matrices of 64 at offsets 0 and 64, then two colours of
// 16 at 128 and 144, which makes 160.
constexpr uint32_t kDefaultRegisters = 160;

// The stated size and the backing vector must both be large enough, since the writes below are raw
// copies. On a smaller area the handlers skip the write.
bool hasDefaultRegisters(Dev& d) {
  return d.mEngine->constantAreaSize(0) >= kDefaultRegisters &&
         d.mEngine->constantAreaBytes(0).size() >= kDefaultRegisters;
}

// Null when there is no shader or it has no vertex half; setCurrentSeparateShader then returns
// early and the shader bound before stays.
G::QelHandleSeparateShader* vertexOf(G::QelHandleShader* h) {
  if (h == nullptr || !h->data().vertex) return nullptr;
  return h->data().vertex->handle();
}
}  // namespace

void compileShaderSource(Dev& d, G::QelResShaderSource& source) {
  QelTSharedPointer<G::QelResSeparateShader> shader(new G::QelResSeparateShader(source.mKind, source.mUniformLayout.get()));
  // Set before compiling, so even a failed source leaves a shader object behind. Its record then
  // holds no device shader, and binding it does nothing.
  source.mCompiled = shader;
  G::QelSeparateShaderData& rec = shader->handle()->data();
  rec.attrs = source.mAttrs;
  QelSharedBufferPtr code = G::compileShader(source.mProfile, source.mSource, source.mMessage);
  if (code) {
    source.mByteCode = code;
    G::CmdCreateSeparateShader create(shader->handle(), code.get());
    // Run on the spot through the handler table instead of being pushed, because the record's
    // result is read in the next lines.
    kHandlers[G::CmdCreateSeparateShader::kId](d, create);
    source.mMessage = rec.message;
    source.mFailed = rec.failed;
  } else {
    source.mFailed = 1;
  }
  // Set on success and failure alike; mFailed tells the two apart.
  source.mCompiledFlag = 1;
}

// Binds one stage and changes the cached id, uniform layout and current shader only once the
// device has accepted the shader. After a failed bind all three still describe the previous
// shader, and the next request tries again.
void setCurrentSeparateShader(Dev& d, G::QelHandleSeparateShader* h) {
  if (h == nullptr || !d.mDevice) return;
  G::QelSeparateShaderData& r = h->data();
  // Any kind other than 0 counts as pixel, which also keeps the index into mCurrentShader at 0 or
  // 1.
  const uint32_t kind = r.kind == 0 ? 0 : 1;
  if (kind == 0) {
    if (r.resourceId == d.mCachedVS) return;
    if (!r.vertexShader || !qelGpuSucceeded(d.mDevice->setVertexShader(r.vertexShader))) return;
    d.mCachedVS = r.resourceId;
  } else {
    if (r.resourceId == d.mCachedPS) return;
    if (!r.pixelShader || !qelGpuSucceeded(d.mDevice->setPixelShader(r.pixelShader))) return;
    d.mCachedPS = r.resourceId;
  }
  d.mEngine->setUniformLayout(r.layout.get(), kind);
  d.mCurrentShader[kind] = h;
}

void onCompileShader(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdCompileShader>(c);
  if (cmd.mSource) compileShaderSource(d, *cmd.mSource);
}

// Compiles both halves before returning, vertex first; only the vertex source gets the attributes.
// The sources are temporary, while the record keeps the compiled halves.
void onCreateShader(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdCreateShader>(c);
  if (!cmd.mHandle) return;
  G::QelShaderData& rec = cmd.mHandle->data();
  QelTSharedPointer<G::QelResShaderSource> vs(new G::QelResShaderSource(cmd.mVertexSource, cmd.mVertexProfile, 0));
  vs->mAttrs = cmd.mAttrs;
  QelTSharedPointer<G::QelResShaderSource> ps(new G::QelResShaderSource(cmd.mPixelSource, cmd.mPixelProfile, 1));
  G::CmdCompileShader compileVs(vs.get());
  kHandlers[G::CmdCompileShader::kId](d, compileVs);
  rec.vertex = vs->mCompiled;
  G::CmdCompileShader compilePs(ps.get());
  kHandlers[G::CmdCompileShader::kId](d, compilePs);
  rec.pixel = ps->mCompiled;
}

// Failure is reported only through the record's failed flag, which is set here but not cleared on
// success. A missing device or missing code counts as failure.
void onCreateSeparateShader(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdCreateSeparateShader>(c);
  if (!cmd.mHandle) return;
  G::QelSeparateShaderData& r = cmd.mHandle->data();
  const QelSharedBuffer* code = cmd.mCode.get();
  if (!d.mDevice || code == nullptr) {
    r.failed = 1;
    return;
  }
  const QelGpuResult result =
      r.kind == 0 ? d.mDevice->createVertexShader(code->data(), static_cast<size_t>(code->size()), r.vertexShader)
                  : d.mDevice->createPixelShader(code->data(), static_cast<size_t>(code->size()), r.pixelShader);
  if (!qelGpuSucceeded(result)) r.failed = 1;
}

void onSetCurrentSeparateShader(Dev& d, QelGraCmd::Cmd& c) {
  setCurrentSeparateShader(d, as<G::CmdSetCurrentSeparateShader>(c).mHandle.get());
}

// Lets go of the device shaders but keeps the record, so a handle that is still referenced stays
// valid to read.
void onDeleteSeparateShader(Dev&, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdDeleteSeparateShader>(c);
  if (!cmd.mHandle) return;
  cmd.mHandle->data().vertexShader.reset();
  cmd.mHandle->data().pixelShader.reset();
}

void onDeleteShader(Dev&, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdDeleteShader>(c);
  if (!cmd.mHandle) return;
  for (G::QelResSeparateShader* s : {cmd.mHandle->data().vertex.get(), cmd.mHandle->data().pixel.get()}) {
    if (s == nullptr) continue;
    s->handle()->data().vertexShader.reset();
    s->handle()->data().pixelShader.reset();
  }
}

// Each half is optional: a shader without a pixel half leaves the current pixel shader in place.
void onSetCurrentShader(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdSetCurrentShader>(c);
  if (!cmd.mHandle) return;
  G::QelShaderData& rec = cmd.mHandle->data();
  if (rec.vertex) setCurrentSeparateShader(d, rec.vertex->handle());
  if (rec.pixel) setCurrentSeparateShader(d, rec.pixel->handle());
}

void onSetViewProjMat(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdSetViewProjMat>(c);
  G::CmdSetCurrentSeparateShader bind(vertexOf(cmd.mHandle.get()));
  kHandlers[G::CmdSetCurrentSeparateShader::kId](d, bind);
  // Checked after the bind, so the test applies to the constant area as the bind left it.
  if (!hasDefaultRegisters(d)) return;
  writeTransposed(d.mEngine->constantAreaBytes(0), 0, cmd.mViewProj.values());
  // The view matrix shares bytes 64 to 127 with the model matrix of onSetModelMat, so whichever
  // command runs last decides what the shader reads there.
  writeTransposed(d.mEngine->constantAreaBytes(0), 64, cmd.mView.values());
}

void onSetModelMat(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdSetModelMat>(c);
  G::CmdSetCurrentSeparateShader bind(vertexOf(cmd.mHandle.get()));
  kHandlers[G::CmdSetCurrentSeparateShader::kId](d, bind);
  if (!hasDefaultRegisters(d)) return;
  writeTransposed(d.mEngine->constantAreaBytes(0), 64, cmd.mModel.values());
}

// Unlike the matrix handlers, the two colour handlers bind no shader; they write straight to the
// vertex constant area, at bytes 128 to 143 here and 144 to 159 below.
void onSetModColor(Dev& d, QelGraCmd::Cmd& c) {
  if (hasDefaultRegisters(d))
    std::memcpy(d.mEngine->constantAreaBytes(0).data() + 128, as<G::CmdSetModColor>(c).mColor, 16);
}

void onSetAddColor(Dev& d, QelGraCmd::Cmd& c) {
  if (hasDefaultRegisters(d))
    std::memcpy(d.mEngine->constantAreaBytes(0).data() + 144, as<G::CmdSetAddColor>(c).mColor, 16);
}

void onSetUniformData(Dev& d, QelGraCmd::Cmd& c) {
  auto& cmd = as<G::CmdSetUniformData>(c);
  d.mEngine->setUniform(cmd.mKind, cmd.mNameHash, cmd.mValue, cmd.mByteCount, cmd.mElementIndex);
}

}  // namespace QelGfxExec

// The four colour entries share their first two numbers; the third, 0 to 3, and the name tell them
// apart.
QelVertexAttrList qelSpriteVertexLayout() {
  QelVertexAttrList a(6);
  a[0] = {2, 0, 0, "position"};
  a[1] = {1, 4, 0, "uv"};
  a[2] = {3, 5, 0, "modColor"};
  a[3] = {3, 5, 1, "addColor"};
  a[4] = {3, 5, 2, "color2"};
  a[5] = {3, 5, 3, "color3"};
  return a;
}
