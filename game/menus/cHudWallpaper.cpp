/*
 * Builds the backdrop sequence from the kVariants row that the first constructor argument picks,
 * and leaves the fading to the base class through setFadePalette.
 */
#include "game/menus/cHudWallpaper.h"

#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cHudWallpaper, cHudWork)

const cHudWallpaper::Variant cHudWallpaper::kVariants[kVariantCount] = {
    {"Wallpaper01.osb", "Wall01", "Wallpaper01_P.osp", "In", "Out"},
};

cHudWallpaper::cHudWallpaper(int32_t variant, int32_t b, int32_t c, int32_t d) : cHudWork(variant, b, c, d) {
  // With one row only variant 0 passes. Any other value returns before mSeq is set, so seq() gives
  // null.
  if (variant < 0 || variant >= kVariantCount) {
    // Shared by all instances, so later bad variants are not reported.
    static bool reported = false;
    if (!reported) std::fprintf(stderr, "wallpaper: variant %d does not exist; nothing is drawn\n", variant);
    reported = true;
    return;
  }
  const Variant& v = kVariants[variant];
  mSeq = createObjSeq(v.package, nullptr, false);
  mSeq->playTrack(hashName(v.track), mTrackName.c_str(), true);
  mSeq->setLayer(0);
  setFadePalette(mSeq.get(), hashName(v.paletteGroup), hashName(v.fadeIn), hashName(v.fadeOut));
}
