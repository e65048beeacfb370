#pragma once
// Event backgrounds: pictures shown behind or in front of the talk window.
// Each is a HUD work that shows one sprite package and either plays tracks
// on request (palette group 0) or fades itself in and out with the palette
// animations "In" and "Out" of its group. Event scripts address them by an
// integer id through the event commands 18 to 24; cBg, one per demo
// controller, keeps the id table.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelResObjSeq.h"
#include "game/actor/cHudWork.h"

class QelObjSeq;
class QelResUpdater;

namespace EvCmdSeq {

class cEvCmdParam;

class cHudWorkBg : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkBg)
 public:
  using SPtr = QelTSharedPointer<cHudWorkBg>;
  static constexpr uint32_t kActionPriority = 128, kSidePriority = 384;

  cHudWorkBg();
  // The package name, the track hash, the draw layer and the palette group.
  cHudWorkBg(std::string package, uint32_t track, int32_t layer, uint32_t paletteGroup);
  ~cHudWorkBg() override;

  bool main(QEL_CO_PARAMS) override;
  bool coResLoad(QEL_CO_PARAMS);
  bool coObjSeqSeqanim(QEL_CO_PARAMS);
  bool coObjSeqPalanim(QEL_CO_PARAMS);

  QelObjSeq* sequence() const { return mSeq.get(); }

  std::string mPackage;
  uint32_t mTrack = 0;
  int32_t mLayer = 0;
  uint32_t mPaletteAnime = 0;
  uint32_t mPaletteGroup = 0;
  QelResObjSeq::SPtr mRes;
  QelTSharedPointer<QelObjSeq> mSeq;
  QelString mTrackName;
  bool mBusy = true;
  bool mEndRequest = false;

 private:
  void startAction(Coroutine action, const char* name);
  QelTSharedPointer<QelResUpdater> mLoader;
};

class cBg : public QelTask, public QelObjParams {
 public:
  using SPtr = QelTSharedPointer<cBg>;

  // A new task on layer 1 of the current scene context, its transform
  // hanging from `parent` or from layer 1's node.
  static SPtr create(QelObjParams* parent);

  // Values 1 to 4 of the create command: package name, track, layer and
  // palette group. A work already under the id keeps running unlisted.
  cHudWorkBg* createBg(int32_t id, const cEvCmdParam* values);
  void playTrack(int32_t id, uint32_t track);
  void setLayer(int32_t id, int32_t layer);
  void playPalette(int32_t id, uint32_t anime);
  void endBg(int32_t id);
  void endAll();
  bool isBusy(int32_t id);
  bool isGone(int32_t id);
  // Drops the entries of ended works; true when none is left.
  bool isEmpty();
  cHudWorkBg* find(int32_t id) const;

 private:
  std::map<int32_t, QelTWeakPointer<cHudWorkBg>> mBgs;
};

}  // namespace EvCmdSeq
