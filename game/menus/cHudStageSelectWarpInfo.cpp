/*
 * Builds and shows the warp-hole window, its title and the area it leads to. coInitialize loads
 * everything and places title and destination while both are hidden; the base's flag coroutines
 * then open the window, onOpened reveals the contents and onClose hides them again. The warp index
 * is read from the scene once, in coInitialize, so the destination is fixed for the panel's life.
 */
#include "game/menus/cHudStageSelectWarpInfo.h"

#include <cstdio>
#include <iterator>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/hud/cHudSeqTools.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cMenuSeq.h"
#include "game/menus/cStageSelectView.h"

QEL_DEFINE_DTI(cHudStageSelectWarpInfo, cHudStageSelectInfoBase)

namespace {

using Warp = cHudStageSelectWarpInfo;

// Opens without asking for the scene, after a fixed 7 frames, and ends itself after closing.
constexpr cHudStageSelectInfoBase::PanelStyle kWarpStyle = {false, Warp::kOpeningFrames, true};

// Each row links two planets; the destination shown is the area of row
// `to + offset`. The pair names the link (both directions share it) and
// decides, in the scene, whether the hole is open.
struct WarpRow {
  int32_t from, to, offset, pair, unused;
};
// The position is the warp index. Row 6 leads to 6 + 0, "AREA_F-1", while row 10 leads to 6 + 1,
// "AREA_F-2"; row 12 gives 7 + 1, "AREA_G".
constexpr WarpRow kWarpHoles[] = {{1, 2, 0, 6, 0}, {2, 1, 0, 6, 0}, {2, 3, 0, 0, 0}, {3, 2, 0, 0, 0},
                                  {3, 5, 0, 2, 0}, {5, 3, 0, 2, 0}, {3, 6, 0, 3, 0}, {6, 3, 0, 3, 0},
                                  {1, 4, 0, 1, 0}, {4, 1, 0, 1, 0}, {4, 6, 1, 4, 0}, {6, 4, 0, 4, 0},
                                  {6, 7, 1, 5, 0}, {7, 6, 0, 5, 0}};
// Not the area-name panel's order: F-2 comes before G here.
constexpr const char* kAreas[] = {"AREA_A", "AREA_A",   "AREA_B",   "AREA_C", "AREA_D",
                                  "AREA_E", "AREA_F-1", "AREA_F-2", "AREA_G"};

// Without a scene the hole counts as closed here, whereas getTrackHash then picks the open
// window's tracks.
bool isOpenOver(const cStageSelectView* scene) { return scene && scene->isSelectedPlanetOpen(); }

}  // namespace

Warp::cHudStageSelectWarpInfo(int32_t a, int32_t b, int32_t c, int32_t d)
    : cHudStageSelectInfoBase(&kWarpStyle, a, b, c, d) {}

Warp::~cHudStageSelectWarpInfo() = default;

// On null, coInitialize starts no area track.
const char* Warp::destinationTrack(int32_t warpIndex) {
  if (warpIndex < 0 || warpIndex >= int32_t(std::size(kWarpHoles))) {
    static bool reported = false;
    if (!reported) std::fprintf(stderr, "stage select: warp hole %d has no row; no destination shown\n", warpIndex);
    reported = true;
    return nullptr;
  }
  const WarpRow& row = kWarpHoles[warpIndex];
  return kAreas[row.to + row.offset];
}

uint32_t Warp::getTrackHash(uint8_t kind) {
  static constexpr const char* kOpen[] = {"Warp_Window_In", "Warp_Window", "Warp_Window_Out"};
  static constexpr const char* kLocked[] = {"Lock_Window_In", "Lock_Window", "Lock_Window_Out"};
  const cStageSelectView* scene = getStageSelectView();
  return trackOf(!scene || scene->isSelectedPlanetOpen() ? kOpen : kLocked, kind);
}

bool Warp::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    // Must come before makeText, because it returns the place of the title's node in the newly
    // loaded window.
    const QelVec3 at = reloadWindow(kDrawLayer);
    const cStageSelectView* scene = getStageSelectView();
    // Without a scene this falls back to row 0, whose area is "AREA_B".
    const int32_t index = scene ? scene->selectedWarpIndex() : 0;
    mText = makeText(kDrawLayer, at);
    mText->setText(kWarpHoleName);
    if (!isOpenOver(scene))
      if (cTextSprite* sprite = mText->textSprite())
        for (int i = 0; i < 4; ++i) sprite->mLocalColor[i] = kLockedColour[i];
    mAreaSeq.load(kPackage, this, kDrawLayer);
    if (const char* area = destinationTrack(index)) mAreaSeq.play(hashName(area));
    setHudSeqVisible(mAreaSeq.get(), false);
    // The destination stands where the open layout has it, while the window
    // itself starts from its in-track.
    playWindow(kTrackSteady);
    QelVec3 text;
    getNodeLocalPos(mWindow.get(), hashName("Area_Text"), text);
    if (QelObjSeq* areaSeq = mAreaSeq.get()) areaSeq->mParams.mLocalMatrix.setTranslation(text);
    playWindow(kTrackIn);
  }
  QEL_CO_END();
}

// The title appears for open and locked holes alike, the destination only if the hole is open at
// this moment.
void Warp::onOpened() {
  if (mText) mText->QelObjParams::mVisible = 1;
  if (isOpenOver(getStageSelectView())) setHudSeqVisible(mAreaSeq.get(), true);
}

// The base calls this one frame before it starts the out-track, so the contents are gone before
// the window begins to close.
void Warp::onClose() {
  if (mText) mText->QelObjParams::mVisible = 0;
  if (isOpenOver(getStageSelectView())) setHudSeqVisible(mAreaSeq.get(), false);
}
