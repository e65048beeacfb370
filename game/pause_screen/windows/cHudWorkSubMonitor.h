#pragma once
// The monitor panels: a picture of the pilot or the vehicle that shows which
// equipment the focused panel is about. The host writes mTargetPage and
// mChangeRequest = 1; the monitor animates the change and clears the
// request when it is done. The pilot-set-1 pilot's monitor slides its figure
// between the pages' places; the others swap the picture's track.
#include <cstdint>

#include "game/actor/cHudWork.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

class cHudWorkSubMonitor : public cHudWork {
  QEL_DECLARE_DTI(cHudWorkSubMonitor)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubMonitor>;
  // A page: the layout node where the figure stands, the part's highlight
  // track and the track it fades out with.
  struct MonitorPageRecord {
    uint32_t node, highlight, fade;
  };
  static constexpr int32_t kPageCount = 5;
  static const MonitorPageRecord monitorPageTable[kPageCount];
  static constexpr float kSlideFrames = 4.0f;

  struct QelCoArgslerp : QelTask::QelCoArgs {
    explicit QelCoArgslerp(uint8_t page = 0) : page(page) {}
    uint8_t page;
  };

  cHudWorkSubMonitor() : cHudWorkSubMonitor(0, 0, 0, 0) {}
  cHudWorkSubMonitor(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudWorkSubMonitor() override;
  static cHudWorkSubMonitor* create(cHudWork* host);

  bool coMain(QEL_CO_PARAMS) override;
  virtual bool coActionWait(QEL_CO_PARAMS);
  // Runs a change whenever one is asked for, then clears the request.
  virtual bool coActionMain(QEL_CO_PARAMS);
  virtual bool coActionChange(QEL_CO_PARAMS);
  virtual void setStartRequest(uint8_t request) { mStartRequest = request; }
  virtual void setFocusRequest(uint8_t request) { mFocusRequest = request; }
  // Page 0 at once, without an animation; mTargetPage is kept.
  virtual void resetPage();
  // Asks for the page: both bytes in one store.
  void requestPage(uint8_t page) {
    mTargetPage = page;
    mChangeRequest = 1;
  }
  // Slides node "Root" of the picture to the page's place over four frames
  // of the work's time.
  bool lerp(QEL_CO_PARAMS);

  QelObjSeq::SPtr mBaseSeq;
  QelObjSeq::SPtr mPictureSeq;
  QelObjSeq::SPtr mPartSeq;
  QelObjSeq::SPtr mLayoutSeq;
  uint8_t mStartRequest = 0;
  uint8_t mFocusRequest = 0;
  uint8_t mCurrentPage = 0;
  uint8_t mTargetPage = 0;
  uint8_t mChangeRequest = 0;

 protected:
  // The track-swap monitors make only the base and the picture.
  enum class Parts { kBaseAndPicture };
  cHudWorkSubMonitor(int32_t a, int32_t b, int32_t c, int32_t d, int32_t column, Parts);

 private:
  // The place of a page's figure; page 0's for a page outside the table.
  QelVec3 pagePos(uint8_t page);
  const MonitorPageRecord& page(uint8_t page) const;
};

// The track-swap monitor of the pilot-set-1 tank; the pilot-set-2 tank and
// pilot differ only in their look (package, tracks, page count). They keep
// the base and the picture only, and a change takes one frame.
class cHudWorkSubMaMonitor : public cHudWorkSubMonitor {
  QEL_DECLARE_DTI(cHudWorkSubMaMonitor)
 public:
  using SPtr = QelTSharedPointer<cHudWorkSubMaMonitor>;
  struct Look {
    int32_t column;
    const char* baseTrack;  // played on the base once the monitor is open
    bool baseShown;
    int32_t pageCount;
    const char* pages[4];
  };
  static const Look kMaLook, kOmlLook, kLismeLook;

  cHudWorkSubMaMonitor() : cHudWorkSubMaMonitor(0, 0, 0, 0) {}
  cHudWorkSubMaMonitor(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubMaMonitor(a, b, c, d, kMaLook) {}
  ~cHudWorkSubMaMonitor() override;
  static cHudWorkSubMaMonitor* create(cHudWork* host);

  bool coActionWait(QEL_CO_PARAMS) override;
  // The target page's track on the picture, shown; one frame.
  bool coActionChange(QEL_CO_PARAMS) override;
  // mTargetPage becomes 0 and page 0 shows at once.
  void resetPage() override;

 protected:
  cHudWorkSubMaMonitor(int32_t a, int32_t b, int32_t c, int32_t d, const Look& look);
  // The page's track; a page past the look's shows page 0's.
  void showPage(uint8_t page);
  const Look& mLook;
};

class cHudWorkSubOmlMonitor : public cHudWorkSubMaMonitor {
  QEL_DECLARE_DTI(cHudWorkSubOmlMonitor)
 public:
  cHudWorkSubOmlMonitor() : cHudWorkSubOmlMonitor(0, 0, 0, 0) {}
  cHudWorkSubOmlMonitor(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubMaMonitor(a, b, c, d, kOmlLook) {}
  static cHudWorkSubOmlMonitor* create(cHudWork* host);
};

class cHudWorkSubLismeMonitor : public cHudWorkSubMaMonitor {
  QEL_DECLARE_DTI(cHudWorkSubLismeMonitor)
 public:
  cHudWorkSubLismeMonitor() : cHudWorkSubLismeMonitor(0, 0, 0, 0) {}
  cHudWorkSubLismeMonitor(int32_t a, int32_t b, int32_t c, int32_t d) : cHudWorkSubMaMonitor(a, b, c, d, kLismeLook) {}
  static cHudWorkSubLismeMonitor* create(cHudWork* host);
};
