#include "game/pause_screen/cHudWorkPauseMenuSkarle.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/flow/cGameManager.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/pause_screen/cHudWorkGPibboSub.h"
#include "game/pause_screen/cHudWorkSkarleSub.h"
#include "game/pause_screen/windows/cHudWorkSubTextWin.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

QEL_DEFINE_DTI(cHudWorkPauseMenuSkarle, cHudWorkPauseMenuBase)
QEL_DEFINE_DTI(cHudWorkPauseMenuSkarleSlash, cHudWork)

namespace {
constexpr float kRestX[3] = {cHudWorkPauseMenuSkarle::kPageWidth, 0.0f, -cHudWorkPauseMenuSkarle::kPageWidth};
constexpr uint32_t kButtonLIn = hashName("L_button01_In"), kButtonLSelect = hashName("L_button01_Select"),
                   kButtonLOut = hashName("L_button01_Out");
constexpr uint32_t kButtonRIn = hashName("R_button01_In"), kButtonRSelect = hashName("R_button01_Select"),
                   kButtonROut = hashName("R_button01_Out");

constexpr const char* kPartsPackage = "Sub_Pl03_Parts.osb";

void setX(cWork* work, float x) {
  if (!work) return;
  QelVec3 at = work->mObjController.mPosition;
  at.x = x;
  work->setControllerPosition(at);
}
}  // namespace

float cHudWorkPauseMenuSkarle::baseXFor(int32_t page) { return page >= 0 && page <= 2 ? kRestX[page] : kRestX[1]; }

cHudWorkPauseMenuSkarle::cHudWorkPauseMenuSkarle(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudWorkPauseMenuBase(a, b, c, d) {
  // A page the table has no rest for opens as the vehicle's middle page.
  if (mPage > 2) mPage = 1;
  mBaseX = baseXFor(mPage);
  // The hosts take the page order as their first creation value.
  mPilotSub = createSubPanel<cHudWorkSkarleSub>(this, b);
  mVehicleSub = createSubPanel<cHudWorkGPibboSub>(this, b);
  mMiniMap = cHudMiniMap::createForPause();
  if (mMiniMap) attachSubPanel(*this, mMiniMap.get());
  mTextWin = cHudWorkSubTextWin::create(this, 2);
  mButtonL = makeSubSeq(*this, kPartsPackage, kSubLayerOverlay, kButtonLIn);
  mButtonR = makeSubSeq(*this, kPartsPackage, kSubLayerOverlay, kButtonRIn);
  mSlash = new cHudWorkPauseMenuSkarleSlash;
  attachSubPanel(*this, mSlash.get());
  mSlash->mSlashSeq = makeSubSeq(*mSlash, kPartsPackage, kSubLayerBody, hashName("Slash"));
  cHudWork* pilot = mPilotSub.get();
  cHudWork* vehicle = mVehicleSub.get();
  if (b == 0) {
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
  if (mPage == 0) showSubSeq(mButtonL.get(), false);
  if (mPage == 2) {
    showSubSeq(mButtonR.get(), false);
    setMapInput(1);
  }
}

cHudWorkPauseMenuSkarle::~cHudWorkPauseMenuSkarle() {
  for (auto& page : mPages) page.reset();
  mSlash.reset();
  mButtonR.reset();
  mButtonL.reset();
  mTextWin.reset();
  mMiniMap.reset();
  mVehicleSub.reset();
  mPilotSub.reset();
}

cHudWorkPauseMenuBase* cHudWorkPauseMenuSkarle::create(cHudWork* owner, int32_t a, int32_t b, int32_t c, int32_t d) {
  auto* menu = new cHudWorkPauseMenuSkarle(a, b, c, d);
  if (owner) {
    menu->setContextWord(owner->getContextWord());
    menu->mLayerIndex = owner->mLayerIndex;
  }
  return menu;
}

void cHudWorkPauseMenuSkarle::install() { setPauseMenuCreator(2, &cHudWorkPauseMenuSkarle::create); }

cHudWorkPauseMenuSkarleSlash::~cHudWorkPauseMenuSkarleSlash() { mSlashSeq.reset(); }

cHudWorkPoseMenuBase* cHudWorkPauseMenuSkarle::hostOn(int32_t page) const {
  if (page < 0 || page > 1) return nullptr;
  return mPageKind[page] == kPagePilot ? static_cast<cHudWorkPoseMenuBase*>(mPilotSub.get()) : mVehicleSub.get();
}

void cHudWorkPauseMenuSkarle::placePages(float baseX) {
  mBaseX = baseX;
  for (int32_t i = 0; i < 3; ++i) {
    mPageX[i] = baseX + float(i - 1) * kPageWidth;
    setX(mPages[i].get(), mPageX[i]);
  }
  setX(mSlash.get(), kSlashRate * baseX);
}

void cHudWorkPauseMenuSkarle::setMapInput(uint8_t active) {
  if (!mMiniMap) return;
  mMiniMap->mInputActive = active;
}

void cHudWorkPauseMenuSkarle::deactivateHosts() {
  if (mPilotSub) mPilotSub->mIsActive = 0;
  if (mVehicleSub) mVehicleSub->mIsActive = 0;
}

void cHudWorkPauseMenuSkarle::setInfoText(const QelString& text) {
  if (mTextWin) mTextWin->setText(text);
}

bool cHudWorkPauseMenuSkarle::vehicleBusy() const { return mVehicleSub && mVehicleSub->isBusy(); }

bool cHudWorkPauseMenuSkarle::vehicleCloses() const { return mVehicleSub && mVehicleSub->mCloseRequest != 0; }

bool cHudWorkPauseMenuSkarle::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cHudWorkPauseMenuSkarle::coActionMain, hashName("coActionMain"));
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cHudWorkPauseMenuSkarle::coActionMain(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelString blank;);
  QEL_CO_BEGIN();
  // Only the pilot's host is waited for.
  while (mPilotSub && !mPilotSub->mIsOpened) QEL_CO_YIELD();
  for (;;) {
    if (mPage <= 1 && mPageKind[mPage] == kPagePilot && mPilotSub) setInfoText(mPilotSub->getInfoText());
    if (mPage <= 1 && mPageKind[mPage] == kPageVehicle && mVehicleSub) setInfoText(mVehicleSub->getInfoText());
    if (isKeyInput(kSubKeyPrevPage) && mPage > 0 && !vehicleBusy() && !vehicleCloses()) {
      playSubSound(*this, kSubSoundPage);
      playSubTrack(mButtonL.get(), kButtonLSelect);
      deactivateHosts();
      setMapInput(0);
      setInfoText(L.blank);
      --mPage;
      if (cHudWorkPoseMenuBase* host = hostOn(mPage)) host->resetFocus();
      QEL_CO_CALL_ARGS(lerp, new LerpArgs(1.0f));
      showSubSeq(mButtonR.get(), true);
      if (mPage == 0) {
        playSubTrack(mButtonL.get(), kButtonLSelect);
        showSubSeq(mButtonL.get(), false);
      }
      if (cHudWorkPoseMenuBase* host = hostOn(mPage)) host->mIsActive = 1;
    } else if (isKeyInput(kSubKeyNextPage) && mPage < 2 && !vehicleBusy() && !vehicleCloses()) {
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
      // The pilot's host clears its end request once its closing has ended;
      // the others close alongside and are not waited for.
      while (mPilotSub && mPilotSub->mEndRequest) QEL_CO_YIELD();
      mFinished = 1;
      for (;;) QEL_CO_YIELD();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cHudWorkPauseMenuSkarle::lerp(QEL_CO_PARAMS) {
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
