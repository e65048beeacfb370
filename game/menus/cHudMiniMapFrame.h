#pragma once
// Two decorative parts of the mini-map screen: the frame round the map
// window with its bottom bar, and the background with the area's planet and
// the base-information panel, busy while it opens and closes.
#include <cstdint>
#include <vector>

#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

class cHudMiniMapFrame : public cHudWork {
  QEL_DECLARE_DTI(cHudMiniMapFrame)
 public:
  using SPtr = QelTSharedPointer<cHudMiniMapFrame>;
  cHudMiniMapFrame() : cHudMiniMapFrame(0, 0, 0, 0) {}
  // The mode, the pilot set, the bottom bar's layer and the frame's layer.
  cHudMiniMapFrame(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudMiniMapFrame() override;

  static const char* partsPackage(int32_t pilotSet);
  void open();
  void close();
  bool coMain(QEL_CO_PARAMS) override;

  QelObjSeq* frame() const { return mFrame.get(); }
  QelObjSeq* bottomBar() const { return mBottom.get(); }

 private:
  QelObjSeq::SPtr mFrame;
  QelObjSeq::SPtr mBottom;
};

class cHudMiniMapBg : public cHudWork {
  QEL_DECLARE_DTI(cHudMiniMapBg)
 public:
  using SPtr = QelTSharedPointer<cHudMiniMapBg>;
  static constexpr int32_t kBaseInfoFlag = 305;
  static constexpr uint32_t kBackingTrack = 0x7363559a;

  cHudMiniMapBg() : cHudMiniMapBg(0, 0, 0, 0) {}
  // b the pilot set.
  cHudMiniMapBg(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudMiniMapBg() override;

  // The planet package of an area group; null past the groups.
  static const char* planetPackage(uint32_t group);
  void setup(uint32_t map, int32_t layer);
  void startClose();
  void showBaseInfo();
  bool isBusy() const { return mBusy != 0; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionOpen(QEL_CO_PARAMS);
  bool coActionClose(QEL_CO_PARAMS);

  QelObjSeq* backing() const { return mBacking.get(); }
  QelObjSeq* baseMap() const { return mBaseMap.get(); }
  QelObjSeq* planet() const { return mPlanet.get(); }
  uint32_t group() const { return mGroup; }

 private:
  void addPlanet();
  QelString mPackage;
  int32_t mLayer = 28;
  std::vector<QelObjSeq::SPtr> mPlanets;
  QelObjSeq::SPtr mBacking;
  QelObjSeq::SPtr mBaseMap;
  QelObjSeq::SPtr mPlanet;
  uint32_t mGroup = 0;
  uint8_t mBusy = 0;
};
