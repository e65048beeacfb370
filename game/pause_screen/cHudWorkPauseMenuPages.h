#pragma once
// What the three pilot sets' pause menus share: three pages side by side,
// each one screen wide (the pilot's host, the vehicle's host, the area map),
// slid between by the page keys, the two page buttons and the text window
// under them. A menu makes its hosts and parts, then opens its pages; the
// page on screen when the menu has closed is what the game menu hands back
// for the next opening.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/menus/cHudMiniMap.h"
#include "game/pause_screen/cHudWorkPauseMenuBase.h"
#include "game/pause_screen/cHudWorkPoseMenuBase.h"
#include "game/pause_screen/windows/cHudWorkSubTextWin.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

template <class PilotHost, class VehicleHost>
class cHudWorkPauseMenuPages : public cHudWorkPauseMenuBase {
 public:
  static constexpr float kPageWidth = 416.0f;
  static constexpr float kSlideFrames = 30.0f;
  static constexpr uint32_t kButtonLIn = hashName("L_button01_In"), kButtonLSelect = hashName("L_button01_Select"),
                            kButtonLOut = hashName("L_button01_Out");
  static constexpr uint32_t kButtonRIn = hashName("R_button01_In"), kButtonRSelect = hashName("R_button01_Select"),
                            kButtonROut = hashName("R_button01_Out");

  using cHudWorkPauseMenuBase::cHudWorkPauseMenuBase;
  ~cHudWorkPauseMenuPages() override {
    for (auto& page : mPages) page.reset();
    mButtonR.reset();
    mButtonL.reset();
    mTextWin.reset();
    mMiniMap.reset();
    mVehicleSub.reset();
    mPilotSub.reset();
  }

  // x of the page slot 1 at rest on the page; a page outside 0 to 2 rests
  // as page 1.
  static float baseXFor(int32_t page) {
    constexpr float kRestX[3] = {kPageWidth, 0.0f, -kPageWidth};
    return page >= 0 && page <= 2 ? kRestX[page] : kRestX[1];
  }

  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    changeAction(&cHudWorkPauseMenuPages::coActionMain, hashName("coActionMain"));
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }

  bool coActionMain(QEL_CO_PARAMS) {
    QEL_CO_LOCALS(QelString blank;);
    QEL_CO_BEGIN();
    // Only the pilot's host is waited for.
    while (mPilotSub && !mPilotSub->mIsOpened) QEL_CO_YIELD();
    for (;;) {
      if (mPage <= 1 && mPageKind[mPage] == kPagePilot && mPilotSub) setInfoText(mPilotSub->getInfoText());
      if (mPage <= 1 && mPageKind[mPage] == kPageVehicle && mVehicleSub) setInfoText(mVehicleSub->getInfoText());
      if (isKeyInput(kSubKeyPrevPage) && mPage > mFirstPage && pageKeysOpen()) {
        playSubSound(*this, kSubSoundPage);
        playSubTrack(mButtonL.get(), kButtonLSelect);
        deactivateHosts();
        setMapInput(0);
        setInfoText(L.blank);
        --mPage;
        if (cHudWorkPoseMenuBase* host = hostOn(mPage)) host->resetFocus();
        QEL_CO_CALL_ARGS(lerp, new LerpArgs(1.0f));
        showSubSeq(mButtonR.get(), true);
        if (mPage == mFirstPage) {
          playSubTrack(mButtonL.get(), kButtonLSelect);
          showSubSeq(mButtonL.get(), false);
        }
        if (cHudWorkPoseMenuBase* host = hostOn(mPage)) host->mIsActive = 1;
      } else if (isKeyInput(kSubKeyNextPage) && mPage < 2 && pageKeysOpen()) {
        playSubSound(*this, kSubSoundPage);
        playSubTrack(mButtonR.get(), kButtonRSelect);
        deactivateHosts();
        setMapInput(0);
        setInfoText(L.blank);
        ++mPage;
        if (cHudWorkPoseMenuBase* host = hostOn(mPage)) host->resetFocus();
        QEL_CO_CALL_ARGS(lerp, new LerpArgs(-1.0f));
        showSubSeq(mButtonL.get(), true);
        if (cHudWorkPoseMenuBase* host = hostOn(mPage)) host->mIsActive = 1;
        if (mPage == 2) {
          showSubSeq(mButtonR.get(), false);
          setMapInput(1);
        }
      } else if ((isKeyInput(kSubKeyClose) || isKeyInput(kSubKeyCancel) || vehicleCloses()) && !vehicleBusy()) {
        playSubSound(*this, kSubSoundClear);
        playSubTrack(mButtonR.get(), kButtonROut);
        playSubTrack(mButtonL.get(), kButtonLOut);
        if (mPilotSub) mPilotSub->mEndRequest = 1;
        if (mVehicleSub) mVehicleSub->mEndRequest = 1;
        if (mTextWin) mTextWin->mEndRequest = 1;
        if (mMiniMap) mMiniMap->mCloseRequest = 1;
        QEL_CO_CALL(coAwaitClosed);
        QEL_CO_RETURN();
      }
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }

  struct LerpArgs : QelTask::QelCoArgs {
    explicit LerpArgs(float direction = 0.0f) : direction(direction) {}
    float direction;
  };
  // Slides the three pages one page width in the direction (LerpArgs, +1
  // right) over 30 frames of scaled time, exact at the end.
  bool lerp(QEL_CO_PARAMS) {
    QEL_CO_LOCALS(float elapsed = 0.0f; float start = 0.0f; float target = 0.0f;);
    QEL_CO_BEGIN_ARGS(LerpArgs);
    L.start = mBaseX;
    L.target = L.start + A.direction * kPageWidth;
    for (;;) {
      {
        const float t = L.elapsed / kSlideFrames;
        placePages((1.0f - t) * L.start + t * L.target);
      }
      if (!(kSlideFrames > L.elapsed)) break;
      L.elapsed += getDeltaTime();
      QEL_CO_YIELD();
    }
    placePages(L.target);
    QEL_CO_END();
  }

  // The host on the page, null for the map page and an absent host.
  cHudWorkPoseMenuBase* hostOn(int32_t page) const {
    if (page < 0 || page > 1) return nullptr;
    return mPageKind[page] == kPagePilot ? static_cast<cHudWorkPoseMenuBase*>(mPilotSub.get()) : mVehicleSub.get();
  }

  QelTSharedPointer<PilotHost> mPilotSub;
  QelTSharedPointer<VehicleHost> mVehicleSub;
  QelTSharedPointer<cHudMiniMap> mMiniMap;
  QelTSharedPointer<cHudWorkSubTextWin> mTextWin;
  QelTSharedPointer<QelObjSeq> mButtonL;
  QelTSharedPointer<QelObjSeq> mButtonR;
  float mBaseX = 0.0f;
  float mPageX[3] = {};
  QelTSharedPointer<cHudWork> mPages[3];
  // The lowest page the player can reach.
  uint8_t mFirstPage = 0;

 protected:
  // The area map, the text window of the pilot set and the two page buttons
  // from the set's parts package.
  void makePageParts(int32_t textWindow, const char* partsPackage) {
    mMiniMap = cHudMiniMap::createForPause();
    if (mMiniMap) attachSubPanel(*this, mMiniMap.get());
    mTextWin = cHudWorkSubTextWin::create(this, textWindow);
    mButtonL = makeSubSeq(*this, partsPackage, kSubLayerOverlay, kButtonLIn);
    mButtonR = makeSubSeq(*this, partsPackage, kSubLayerOverlay, kButtonRIn);
  }

  // Puts the hosts on pages 0 and 1 (the pilot's first or second) and the
  // map on page 2, places them at the opening page's rest, activates its
  // host and hides the buttons that lead nowhere.
  void openPages(bool pilotFirst) {
    cHudWork* pilot = mPilotSub.get();
    cHudWork* vehicle = mVehicleSub.get();
    if (pilotFirst) {
      mPageKind[0] = kPagePilot, mPageKind[1] = kPageVehicle;
      mPages[0] = pilot, mPages[1] = vehicle;
    } else {
      mPageKind[0] = kPageVehicle, mPageKind[1] = kPagePilot;
      mPages[0] = vehicle, mPages[1] = pilot;
    }
    mPageKind[2] = kPageMap;
    mPages[2] = mMiniMap.get();
    placePages(mBaseX);
    setMapInput(0);
    deactivateHosts();
    if (cHudWorkPoseMenuBase* host = hostOn(mPage)) host->mIsActive = 1;
    if (mPage <= mFirstPage) showSubSeq(mButtonL.get(), false);
    if (mPage == 2) {
      showSubSeq(mButtonR.get(), false);
      setMapInput(1);
    }
  }

  // Whether the page keys may slide the pages: not while the vehicle's host
  // is busy or asks the menu to close.
  virtual bool pageKeysOpen() const { return !vehicleBusy() && !vehicleCloses(); }
  // After the close was asked for: the pilot's host clears its end request
  // once its closing has ended; the others close alongside and are not
  // waited for. The menu then stays finished.
  virtual bool coAwaitClosed(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    while (mPilotSub && mPilotSub->mEndRequest) QEL_CO_YIELD();
    mFinished = 1;
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  // What else slides with the pages, at the pages' base x.
  virtual void placeExtras(float baseX) { (void)baseX; }

  void placePages(float baseX) {
    mBaseX = baseX;
    for (int32_t i = 0; i < 3; ++i) {
      mPageX[i] = baseX + float(i - 1) * kPageWidth;
      setPageX(mPages[i].get(), mPageX[i]);
    }
    placeExtras(baseX);
  }
  static void setPageX(cWork* work, float x) {
    if (!work) return;
    QelVec3 at = work->mObjController.mPosition;
    at.x = x;
    work->setControllerPosition(at);
  }
  void setMapInput(uint8_t active) {
    if (mMiniMap) mMiniMap->mInputActive = active;
  }
  void deactivateHosts() {
    if (mPilotSub) mPilotSub->mIsActive = 0;
    if (mVehicleSub) mVehicleSub->mIsActive = 0;
  }
  void setInfoText(const QelString& text) {
    if (mTextWin) mTextWin->setText(text);
  }
  bool vehicleBusy() const { return mVehicleSub && mVehicleSub->isBusy(); }
  bool vehicleCloses() const { return mVehicleSub && mVehicleSub->mCloseRequest != 0; }
};
