#pragma once
// The title menu: the title logo, one entry per item (a track of the title
// package at the item's position), the cursor (a line under the selected
// entry with a wheel at each end), the line's decide animation and the
// build-date version text. The title scene drives all of it; the fades play
// the palette animations "In" and "Out" on every sequence.
#include <cstdint>
#include <vector>

#include "engine/core/text/QelString.h"
#include "game/actor/cHudWork.h"

struct QelVec3;

class cHudTitleMenu : public cHudWork {
  QEL_DECLARE_DTI(cHudTitleMenu)
 public:
  using SPtr = QelTSharedPointer<cHudTitleMenu>;
  class cHudTitleMenuCursor;

  static constexpr const char* kPartsPackage = "parts.osb";
  static constexpr int32_t kMaxItems = 6;
  static constexpr int32_t kLogoLayer = 28;
  static constexpr int32_t kItemLayerOffset = 3;
  static constexpr const char* kVersion = "20191129";

  cHudTitleMenu() : cHudTitleMenu(0, 0, 0, 0) {}
  cHudTitleMenu(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudTitleMenu() override;

  // Names the package, makes the cursor and the title logo and starts the
  // version display.
  void setup(const char* package);
  // An entry playing the package's track at the position; false, adding
  // nothing, once six are there.
  bool addItem(uint32_t trackHash, const QelVec3& position);
  // Puts the cursor under the entry; an index past the entries is ignored.
  void selectItem(int32_t index);
  // The decide animation of the cursor line, as the menu's action: a
  // running one starts again from its beginning.
  void startDecide();

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;
  struct QelCoArgscoAnimCursor : QelTask::QelCoArgs {
    explicit QelCoArgscoAnimCursor(uint32_t track = 0) : track(track) {}
    uint32_t track;
  };
  bool coAnimCursor(QEL_CO_PARAMS);
  bool coVersionDisp(QEL_CO_PARAMS);

  cHudTitleMenuCursor* cursor() const { return mCursor.get(); }
  int32_t itemCount() const { return mItemCount; }
  QelObjSeq* item(int32_t index) const;
  QelObjSeq* logo() const;

  QelString mOsbName;
  int32_t mBaseLayer = 24;

 private:
  struct QelCoArgscoFadeMenu : QelTask::QelCoArgs {
    explicit QelCoArgscoFadeMenu(uint32_t anime = 0) : anime(anime) {}
    uint32_t anime;
  };
  // Both fades: the cursor's own, then the animation on every sequence,
  // held until the first one started (the logo's) has ended.
  bool coFadeMenu(QEL_CO_PARAMS);

  QelTSharedPointer<cHudTitleMenuCursor> mCursor;
  std::vector<QelTSharedPointer<QelObjSeq>> mSeqList;
  QelTSharedPointer<QelObjSeq> mItems[kMaxItems];
  int32_t mItemCount = 0;
};

class cHudTitleMenu::cHudTitleMenuCursor : public cHudWork {
  QEL_DECLARE_DTI(cHudTitleMenuCursor)
 public:
  using SPtr = QelTSharedPointer<cHudTitleMenuCursor>;
  static constexpr int32_t kLineLayer = 29;
  static constexpr int32_t kWheelLayer = 30;

  cHudTitleMenuCursor() : cHudTitleMenuCursor(0, 0, 0, 0) {}
  cHudTitleMenuCursor(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudTitleMenuCursor() override;

  // The line from the package and the two wheels from "parts.osb".
  void load(const char* package);
  // Each wheel at its anchor node ("Null01", "Null02") of the entry's
  // current track; a wheel whose node is missing stays where it was.
  void placeWheels(QelObjSeq* entry);

  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;

  QelObjSeq* line() const;
  QelObjSeq* wheel(int32_t k) const;

 private:
  bool coFadeCursor(QEL_CO_PARAMS);

  QelTSharedPointer<QelObjSeq> mLine;
  QelTSharedPointer<QelObjSeq> mWheels[2];
};
