/*
 * Fills the data panel of the selected planet with its name, item icons and brackets that group
 * neighbouring icons of one kind. coInitialize prepares the window, text and icon source; onOpened
 * then lays out the parts through setupContent, layoutGroup and makePart. The parts live in three
 * maps that onFrame advances and onClose releases. The text and icon source outlast onClose, so a
 * later onOpened can use them again.
 */
#include "game/menus/cHudStageSelectDataInfo.h"

#include <cstdio>
#include <iterator>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelHashName.h"
#include "game/flow/cGameManager.h"
#include "game/menus/cHudTextBase.h"
#include "game/menus/cStageSelectView.h"

QEL_DEFINE_DTI(cHudStageSelectDataInfo, cHudStageSelectInfoBase)

namespace {

using Data = cHudStageSelectDataInfo;
using Info = cHudStageSelectIconInfo;

constexpr cHudStageSelectInfoBase::PanelStyle kDataStyle = {false, 0.0f, true};
// Bracket tracks by the length of the run they cover.
constexpr const char* kBrackets[] = {"Base01", "Base02", "Base03", "Base04"};
constexpr int32_t kGuestPilotSet = 2;

}  // namespace

Data::cHudStageSelectDataInfo(int32_t variant, int32_t b, int32_t c, int32_t d)
    : cHudStageSelectInfoBase(&kDataStyle, variant, b, c, d) {}

Data::~cHudStageSelectDataInfo() = default;

// Variant 1 takes the medium window's tracks, any other value the main window's.
uint32_t Data::getTrackHash(uint8_t kind) {
  static constexpr const char* kMain[] = {"Main_Window_In", "Main_Window", "Main_Window_Out"};
  static constexpr const char* kMedium[] = {"Medium_Window_In", "Medium_Window", "Medium_Window_Out"};
  return trackOf(mCreateArgs[0] == 1 ? kMedium : kMain, kind);
}

bool Data::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    const QelVec3 at = reloadWindow(kWindowLayer);
    const cStageSelectView* scene = getStageSelectView();
    const int32_t index = scene ? scene->selectedPlanetIndex() : 0;
    // Stays in place when the window is neither large nor variant 1, or when variant 1 finds no
    // scene to ask.
    const char* label = kUnknownPlanet;
    if (isLarge()) label = largePlanetName(index);
    else if (mCreateArgs[0] == 1 && scene) label = mediumPlanetName(index);
    mText = makeText(kTextLayer, at);
    mText->setText(label);
    const cGameManager* game = getGameManager();
    // The whole-number division sends player kinds 6, 7 and 8 to the other icon source.
    if (game && game->playerKind() / 3 == kGuestPilotSet) mIconInfo = new cHudStageSelect_Skarle_IconInfo;
    else mIconInfo = new cHudStageSelectIconInfo;
  }
  QEL_CO_END();
}

void Data::onOpened() {
  if (mText) mText->QelObjParams::mVisible = 1;
  setupContent();
}

void Data::onFrame() {
  const float step = getDeltaTime();
  // onClose goes through the same three maps; a further map has to be added to both lists.
  for (HudPartsMap* map : {&mGotIcons, &mBaseIcons, &mBrackets}) updateHudPartsMap(*map, step);
}

void Data::onClose() {
  if (mText) mText->QelObjParams::mVisible = 0;
  for (HudPartsMap* map : {&mGotIcons, &mBaseIcons, &mBrackets}) releaseHudPartsMap(*map);
}

cHudWorkParts::SPtr Data::makePart(const char* nodePrefix, int32_t group, int32_t number, const char* package,
                                   uint32_t track, int32_t layer) {
  char node[16];
  // Groups count from 0 and numbers from 1: prefix "I", group 1, number 4 gives "I_01_04". The
  // zeros are fixed text, so the two-digit form holds only for values below 10.
  std::snprintf(node, sizeof node, "%s_0%d_0%d", nodePrefix, int(group), int(number));
  cHudWorkPartsObjSeq::SPtr part(new cHudWorkPartsObjSeq(mWindow.get(), hashName(node), package));
  part->mSeq.play(track);
  part->setLayer(layer);
  part->attach();
  return part;
}

// previousKind and bracket are passed by reference so that they carry on from one group to the
// next; a bracket number starting again at 0 would replace the first group's map entries. A
// previousKind of -1 means no slot has been read yet.
void Data::layoutGroup(int32_t layout, int32_t planet, int32_t group, int32_t slots, int32_t firstSlot,
                       int32_t& previousKind, uint32_t& bracket) {
  int32_t runLength = 0, runStart = 0;
  // Leaves runLength as it is; both places that call it set a new value right after.
  auto closeRun = [&] {
    if (runLength <= 0) return;
    // No group in the tables is longer than the longest bracket.
    const int32_t length = runLength <= int32_t(std::size(kBrackets)) ? runLength : int32_t(std::size(kBrackets));
    mBrackets[bracket] = makePart("B", group, runStart + 1, kPackage, hashName(kBrackets[length - 1]), kBracketLayer);
    runStart += runLength;
    ++bracket;
  };
  // Kinds a, a, b, none in group 0: the b closes a run of two, putting "Base02" at "B_00_01", and
  // the empty slot closes a run of one, putting "Base01" at "B_00_03".
  for (int32_t j = 0; j < slots; ++j) {
    const uint32_t slot = uint32_t(firstSlot + j);
    const int32_t flag = mIconInfo->getItemFlag(layout, planet, int32_t(slot));
    int32_t icon = 0;
    const int32_t kind = flag > 0 ? mIconInfo->classifyItemFlag(uint32_t(flag), icon) : int32_t(Info::kNone);
    if (kind == Info::kNone) {
      closeRun();
      previousKind = Info::kNone;
      runLength = 0;
      continue;
    }
    const char* package = mIconInfo->getOsbName();
    mBaseIcons[slot] = makePart("I", group, j + 1, package, mIconInfo->getIconTrack(icon, 0), kIconLayer);
    // An item whose game flag is set gets a second icon at the same node, in addition to the base
    // icon.
    if (isGameFlagSet(flag)) mGotIcons[slot] = makePart("I", group, j + 1, package, mIconInfo->getIconTrack(icon, 1), kIconLayer);
    if (previousKind < 0) {
      previousKind = kind;
      ++runLength;
    } else if (previousKind != kind) {
      closeRun();
      previousKind = kind;
      runLength = 1;
    } else {
      ++runLength;
    }
  }
}

void Data::setupContent() {
  const cStageSelectView* scene = getStageSelectView();
  if (!scene || !mIconInfo) return;
  const int32_t planet = scene->selectedPlanetIndex();
  int32_t previousKind = -1;
  uint32_t bracket = 0;
  if (isLarge()) {
    for (int32_t group = 0; group < 2; ++group)
      layoutGroup(Info::kLargeLayout, planet, group, Info::kGroupSlots, group * Info::kGroupSlots, previousKind,
                  bracket);
  } else {
    layoutGroup(Info::kMediumLayout, planet, 0, Info::kMediumSlots, 0, previousKind, bracket);
  }
}
