// The scene tests' command recorder, built once for every test executable
// that draws through the scene graph.
#include "tests/engine/graphics/scene/SceneTestEnv.h"

// Drains the open write buffer into plain RecordedCmd values, one for each command and in the
// order drained, so that a test can compare them after the commands are gone. The command's id
// decides which fields are filled; the others keep their zero defaults. Nothing runs on the device
// on this path.
std::vector<RecordedCmd> SceneTest::takeCommands() {
  std::vector<RecordedCmd> out;
  QelGraCmd::QelCmdBuffer* buf = mGfx->queue().writeBuffer();
  // Holds a reference while the commands are read, since the buffer is otherwise reached here
  // through a raw pointer.
  QelTSharedPointer<QelGraCmd::QelCmdBuffer> keep(buf);
  buf->drain([&out](QelGraCmd::Cmd& c) {
    RecordedCmd r{c.mId};
    switch (c.mId) {
      case G::CmdDraw::kId: r.a = static_cast<G::CmdDraw&>(c).mPrimitiveCount; break;
      case G::CmdDrawIndexed::kId: r.a = static_cast<G::CmdDrawIndexed&>(c).mIndexCount; break;
      case G::CmdClear::kId: r.a = static_cast<G::CmdClear&>(c).mFlags; break;
      case G::CmdSetSamplerState::kId: {
        auto& s = static_cast<G::CmdSetSamplerState&>(c);
        r.a = s.mState;
        r.b = s.mValue;
        break;
      }
      case G::CmdSetBlendMode::kId: {
        auto& s = static_cast<G::CmdSetBlendMode&>(c);
        r.a = s.mColourMode;
        r.b = s.mAlphaMode;
        break;
      }
      case G::CmdSetCissorRect::kId: {
        auto& s = static_cast<G::CmdSetCissorRect&>(c);
        const float rect[4] = {s.mX, s.mY, s.mWidth, s.mHeight};
        std::copy(rect, rect + 4, r.rect);
        break;
      }
      case G::CmdSetCurrentRTarget::kId: r.handle = static_cast<G::CmdSetCurrentRTarget&>(c).mHandle.get(); break;
      case G::CmdSetCurrentTex::kId: r.handle = static_cast<G::CmdSetCurrentTex&>(c).mHandle.get(); break;
      case G::CmdSetUniformData::kId: {
        auto& s = static_cast<G::CmdSetUniformData&>(c);
        r.a = s.mKind;
        r.b = s.mNameHash;
        r.c = s.mByteCount;
        std::copy(s.mValue, s.mValue + 16, r.value);
        break;
      }
      case G::CmdWriteTex::kId: {
        auto& s = static_cast<G::CmdWriteTex&>(c);
        r.a = static_cast<uint32_t>(s.mX);
        r.b = static_cast<uint32_t>(s.mY);
        r.c = static_cast<uint32_t>(s.mWidth);
        r.handle = s.mHandle.get();
        // The value array has room for 64 bytes, so at most 16 four-byte texels are kept, as raw
        // bits and not as numbers. A write without pixels leaves the array zero.
        if (s.mPixels) std::memcpy(r.value, s.mPixels->data(), std::min<size_t>(64, s.mPixels->size()));
        break;
      }
      case G::CmdWriteVB::kId: {
        auto& s = static_cast<G::CmdWriteVB&>(c);
        r.a = static_cast<uint32_t>(s.mBytes->size());
        std::memcpy(r.value, s.mBytes->data(), std::min<size_t>(64, s.mBytes->size()));
        break;
      }
      // Other commands are logged by id alone, which is enough for checks of their order.
      default: break;
    }
    out.push_back(r);
  });
  mGfx->queue().beginBuffer();
  return out;
}
