#pragma once
// The hit engine: once per frame it tests the attack rectangles of one group
// against the defence rectangles of another and hands every participant the
// list of its contacts in one callback. With no current context every
// operation does nothing.
#include <cstdint>
#include <vector>

#include "engine/core/object/QelSingleton.h"
#include "engine/maps/hit/QelHitContext.h"
#include "engine/maps/hit/QelHitParams.h"

class QelSHitEng : public QelTSingleton<QelSHitEng> {
 public:
  using QelHitParams = ::QelHitParams;

  QelSHitEng();
  ~QelSHitEng() override;

  QelHitContext* getContext() const { return mContext; }
  // The running scene points the engine at its own context every frame.
  void setContext(QelHitContext* context) { mContext = context; }

  // Empties every registration list of both maps.
  void clearGroups();
  // Lists the set under its attack group and its defence group. A set
  // registered twice in a frame is listed twice.
  void registerHitParams(QelHitParams* params);

  // The pass: begin every group, test the pairs, end every group.
  void beginGroup(uint32_t group);
  void checkGroupPair(uint32_t attackGroup, uint32_t defenceGroup);
  // Delivers each listed set's results to its callback (once: the map is
  // emptied) and forgets partners that were not touched again.
  void endGroup(uint32_t group);

 private:
  // A world box as the overlap test reads it, and apart from it what a
  // contact reports of it.
  struct Box {
    float mLeft, mBottom, mRight, mTop;
  };
  struct BoxInfo {
    float mX, mY, mWidth, mHeight;
    QelHitRectSet* mSet;
    QelHitRect* mRect;
    QelHitParams* mParams;
    QelWorkBase* mOwner;
  };
  static constexpr uint32_t kBlock = 8;

  void prepare(QelHitRectSet& set) const;
  static Box boxOf(QelHitRectSet& set, QelHitRect& rect, BoxInfo& info);
  static void fillSide(QelHitContactSide& side, QelHitParams* params, const BoxInfo& info);
  static void addContacts(QelHitParams* a, const BoxInfo& aInfo, uint32_t aKey, const BoxInfo& dInfo,
                          uint32_t dKey);

  QelHitContext* mContext = nullptr;
  // Scratch of one pair test, kept to reuse its storage.
  // Left, bottom, right and top edges of the defence boxes, one array each.
  std::vector<float> mEdges[4];
  std::vector<BoxInfo> mInfos;
};
