#pragma once
// The instruction pages of one pilot set: one full-screen picture at a time
// with left and right page arrows, framed and titled on the how-to-play
// screen or embedded (no title, no frame) in the extra screen. The scene
// reads the keys and turns the pages; the element swaps the picture,
// animates the arrows and keeps them in step with the page.
#include <cstdint>
#include <vector>

#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHudWork.h"

class cHudHowToPlay : public cHudWork {
  QEL_DECLARE_DTI(cHudHowToPlay)
 public:
  using SPtr = QelTSharedPointer<cHudHowToPlay>;
  static constexpr int32_t kVariantCount = 4;

  // One variant's pages: track names of the package.
  struct PageList {
    const char* const* tracks;
    int32_t count;
  };
  struct CreateParam {
    int32_t variant = 0;
    // 1: embedded, without title and frame.
    int32_t embedded = 0;
    uint32_t contextWord = 0;
  };

  cHudHowToPlay() : cHudHowToPlay(0, 0, 0, 0) {}
  // a the variant (0 to 3; any other has no pages), b 1 for embedded.
  cHudHowToPlay(int32_t a, int32_t b, int32_t c, int32_t d, uint32_t contextWord = 0);
  ~cHudHowToPlay() override;

  static SPtr create(const CreateParam& param);
  // The package and pages of a variant in a language; a variant outside 0
  // to 3 gives an empty package and no pages.
  static const char* packageOf(int32_t variant, int32_t language);
  static PageList pagesOf(int32_t variant, int32_t language);
  // Appends the page packages (mode 1: all; otherwise the pilot set's),
  // then the wallpaper, parts and heading packages.
  static void makeResourceList(std::vector<QelString>& list, int32_t mode, uint8_t pilotSet);

  // Moves every part above the extra screen's layers.
  void raiseLayers();
  // Turns the page by the direction, wrapping at both ends.
  void changePage(int32_t direction);

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;
  bool coChangePage(QEL_CO_PARAMS);

  int32_t page() const { return mPage; }
  int32_t pageCount() const { return mPages.count; }
  const QelString& package() const { return mPackage; }
  QelObjSeq* title() const { return mTitle.get(); }
  QelObjSeq* frame() const { return mFrame.get(); }
  QelObjSeq* picture() const { return mPicture.get(); }
  QelObjSeq* background() const { return mBackground.get(); }
  QelObjSeq* leftArrow() const { return mLeft.get(); }
  QelObjSeq* rightArrow() const { return mRight.get(); }

 private:
  void updateArrows();

  QelString mPackage;
  QelObjSeq::SPtr mTitle;
  QelObjSeq::SPtr mFrame;
  QelObjSeq::SPtr mPicture;
  QelObjSeq::SPtr mBackground;
  QelObjSeq::SPtr mLeft;
  QelObjSeq::SPtr mRight;
  int32_t mPage = 0;
  PageList mPages{nullptr, 0};
  int8_t mDirection = 0;
};
