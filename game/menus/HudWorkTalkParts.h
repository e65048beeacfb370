#pragma once
// The parts of the talk window: the frame of one speaker slot
// ("Window.osb") and the portrait inside it. Each opens and closes through
// one action coroutine and reports where it stands in mState; the talk
// controller (HudWorkTalk.h) drives them.
#include <cstdint>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

struct QelVec3;

namespace HudWorkTalk {

class cHudWorkTalkBase : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkTalkBase)
 public:
  using SPtr = QelTSharedPointer<cHudWorkTalkBase>;
  using WPtr = QelTWeakPointer<cHudWorkTalkBase>;
  enum State : int32_t { kOpening = 0, kOpen = 1, kClosing = 2, kClosed = 3 };
  // Every part draws on this layer.
  static constexpr int32_t kDrawLayer = 33;
  static constexpr uint32_t kActionPriority = 128, kSidePriority = 384;

  cHudWorkTalkBase() : cHudWorkTalkBase(0, 0, 0, 0, 0) {}
  cHudWorkTalkBase(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord) : cHudWork(a, b, c, d, userWord) {}

  virtual void startOpen() {}
  virtual void startClose() {}

  int32_t mState = kClosed;

 protected:
  // Stops the running action and starts the named one in its place.
  void startAction(Coroutine action, const char* name);
};

class cTalkFace : public cHudWorkTalkBase {
  QEL_DECLARE_DTI(cTalkFace)
 public:
  using SPtr = QelTSharedPointer<cTalkFace>;
  using WPtr = QelTWeakPointer<cTalkFace>;

  cTalkFace() : cTalkFace(0) {}
  explicit cTalkFace(int32_t userWord) : cHudWorkTalkBase(0, 0, 0, 0, userWord) {}

  void startOpen() override;
  void startClose() override;
  // Shows the portrait of the type (0 none); the same type again changes
  // nothing.
  void setFaceType(int32_t type);
  int32_t faceType() const { return mType; }
  QelObjSeq* portrait() const { return mSeq.get(); }

  bool coActionOpen(QEL_CO_PARAMS);
  bool coActionClose(QEL_CO_PARAMS);

 private:
  void endPortrait();

  QelObjSeq::SPtr mSeq;
  int32_t mType = 0;
};

class cTalkWindow : public cHudWorkTalkBase {
  QEL_DECLARE_DTI(cTalkWindow)
 public:
  using SPtr = QelTSharedPointer<cTalkWindow>;
  using WPtr = QelTWeakPointer<cTalkWindow>;
  static constexpr uint32_t kOpenSound = 0xe6ab987c, kCloseSound = 0xfa2702cc;
  static constexpr uint32_t kSoundGroup = 0x8002;

  cTalkWindow() : cTalkWindow(0) {}
  // Made hidden, with its frame on the parts' layer.
  explicit cTalkWindow(int32_t userWord);

  void startOpen() override;
  void startClose() override;
  // Where the portrait goes: the frame's node "Face", else the origin.
  QelVec3 getFacePos();
  QelObjSeq* frame() const { return mSeq.get(); }

  bool coActionOpen(QEL_CO_PARAMS);
  bool coActionClose(QEL_CO_PARAMS);

 private:
  QelObjSeq::SPtr mSeq;
};

}  // namespace HudWorkTalk
