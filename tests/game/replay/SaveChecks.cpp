/*
 * Reads what a save left behind from two sides: the live scene's file select panel and popups, and
 * the save file's bytes on disk. The two screen readers return nothing until their screen stands
 * still, and they run their layout checks as they read, so a test calls them through
 * SaveScreens::look once a frame and afterwards compares the lists it gathered. On the disk side,
 * raw bytes are decoded into an image, and two images are compared block by block. FullDisk
 * changes limits of the whole process for as long as it lives.
 */
#include "tests/game/replay/SaveChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/menus/cHudFileSelect.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/menus/cHudPopupWindow.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneFileSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/support/SpriteArea.h"
#include "tools/demo/QelDemoWindows.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using spritearea::Area;

// A missing text, a missing sprite and a blank string all come back as "", so the callers'
// emptiness checks catch the three alike.
std::string textOf(cHudTextBase* text) {
  cTextSprite* sprite = text ? text->textSprite() : nullptr;
  return sprite ? sprite->mText.c_str() : "";
}

// The laid-out text's area, empty when it has no sprite.
Area textArea(cHudTextBase* text) {
  cTextSprite* sprite = text ? text->textSprite() : nullptr;
  if (!sprite || !sprite->sprite() || !sprite->sprite()->sprite) return Area{};
  return spritearea::spriteArea(*sprite->sprite()->sprite);
}

[[maybe_unused]] Area unionOf(const std::vector<Area>& areas) {
  Area all;
  for (const Area& a : areas) {
    all.left = std::min(all.left, a.left);
    all.right = std::max(all.right, a.right);
    all.bottom = std::min(all.bottom, a.bottom);
    all.top = std::max(all.top, a.top);
  }
  return all;
}

cSceneFileSelect* fileSelect() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? dynamic_cast<cSceneFileSelect*>(scenes->topScene()) : nullptr;
}

// Indexed by the same block number as systemBlock() and slotBlock(), so the order here must follow
// those numbers.
const char* const kSystemBlockNames[cDataManager::kSystemBlockCount] = {"settings", "assignment", "system flags",
                                                                        "last slot"};
const char* const kSlotBlockNames[cDataManager::kSlotBlockCount] = {"resume", "flags", "maps", "summary"};

// Sizes are compared first, so std::equal never reads past the end of b; two empty blocks match
// without their data pointers being touched.
bool sameBlock(const cSaveBlock& a, const cSaveBlock& b) {
  return a.size == b.size && (a.size == 0 || std::equal(a.data, a.data + a.size, b.data));
}

}  // namespace

std::optional<FileSelectPanel> fileSelectPanelStands(const std::string& what) {
  cSceneFileSelect* scene = fileSelect();
  // On the copy and delete buttons the panel keeps the last slot shown.
  if (!scene || scene->mStep != cSceneFileSelect::kStepSelect || scene->mPopup ||
      scene->mRow >= cSceneFileSelect::kRowsPerPage)
    return std::nullopt;
  cHudFileSelect* hud = scene->mHud.get();
  cHudFileSelect::cHudFileSelectData* data = hud ? hud->data() : nullptr;
  if (!data || hud->isFading() || data->isFading() || !data->emptyMarker()) return std::nullopt;
  FileSelectPanel panel;
  panel.slot = scene->mSlot;
  panel.empty = data->emptyMarker()->mParams.mVisible != 0;
  using Data = cHudFileSelect::cHudFileSelectData;
  if (!panel.empty) {
    panel.area = textOf(data->text(Data::kAreaText));
    panel.time = textOf(data->text(Data::kTimeValue));
    QelObjSeq::QelNode* box = hud->window() ? hud->window()->findNode(hashName("data"), true) : nullptr;
    EXPECT_TRUE(box && box->mSprite) << what << ": the file select has no data box";
    // Without a box the failure is already recorded, and the screen's area stands in so that the
    // text checks below can still run.
    const Area inside = box && box->mSprite ? spritearea::spriteArea(*box->mSprite) : spritearea::screenArea();
    for (Data::Text t : {Data::kAreaText, Data::kTimeCaption, Data::kTimeValue}) {
      const std::string name = what + ": slot " + std::to_string(panel.slot) + " text \"" + textOf(data->text(t)) + "\"";
      EXPECT_FALSE(textOf(data->text(t)).empty()) << name << " is empty";
      spritearea::expectInside(textArea(data->text(t)), inside, name + " in the data box");
      spritearea::expectInside(textArea(data->text(t)), spritearea::screenArea(), name + " on the screen");
    }
  }
  // While copying the marker marks the source instead.
  const int32_t row = panel.slot - static_cast<int32_t>(hud->mFirstSlot);
  cHudFileSelect::cHudFileSelectSlot* slotRow =
      row >= 0 && hud->mCursorKind == cHudFileSelect::kSelect ? hud->row(static_cast<uint32_t>(row)) : nullptr;
  if (slotRow) {
    // The row's marker means "no data", as the panel's does, so both must be visible or both
    // hidden; a row without a marker counts as holding data.
    EXPECT_EQ(slotRow->marker() && slotRow->marker()->mParams.mVisible != 0, panel.empty)
        << what << ": slot " << panel.slot << "'s row and panel disagree on its data";
  }
  return panel;
}

std::optional<std::string> popupStands(const std::string& what) {
  cHudPopupWindow* popup = liveOnLayers<cHudPopupWindow>();
  // A closed window waits too, hidden, until its owner ends it.
  if (!popup || !popup->isAction("coWait") || !popup->QelObjParams::mVisible || !popup->message() ||
      !popup->message()->QelObjParams::mVisible)
    return std::nullopt;
  const std::string text = textOf(popup->message());
  // The window is the frame node's picture, the demo's popup size, under
  // the node's scale and place.
  Area frame;
  for (QelObjSeq::QelNode* node : popup->frame() ? popup->frame()->usedNodes() : std::vector<QelObjSeq::QelNode*>{})
    if (node->mNameHash == hashName("frame") && node->mSprite) {
      // Elements 0 and 5 are the scale and 12 and 13 the centre, which holds for a window that is
      // not rotated. A width of 400 at scale 0.5 centred on x 100 would span 0 to 200.
      const float* m = node->mSprite->mParams.getWorldMatrix().values();
      const float w = qeldemo::kPopupWidth * m[0] / 2.0f, h = qeldemo::kPopupHeight * m[5] / 2.0f;
      frame = Area{m[12] - w, m[12] + w, m[13] - h, m[13] + h};
    }
  const std::string name = what + ": the popup \"" + text + "\"";
  EXPECT_FALSE(text.empty()) << name << " says nothing";
  spritearea::expectInside(frame, spritearea::screenArea(), name + "'s window on the screen");
  spritearea::expectInside(textArea(popup->message()), frame, name + "'s text in its window");
  return text;
}

void SaveScreens::look(uint32_t frame) {
  const std::string at = "frame " + std::to_string(frame);
  if (const std::optional<FileSelectPanel> p = fileSelectPanelStands(at)) {
    // An empty slot 2 gives the key "2", a used one "2 <area> <time>", so a change of slot, area
    // or time counts as a new panel.
    const std::string key = std::to_string(p->slot) + (p->empty ? "" : " " + p->area + " " + p->time);
    if (key != mLastPanel) panels.push_back(*p);
    mLastPanel = key;
  } else {
    // Forgetting the key when the panel goes makes the same panel count again when it returns;
    // popups work the same way.
    mLastPanel.clear();
  }
  if (const std::optional<std::string> text = popupStands(at)) {
    // A popup without words equals the cleared state and is not listed; popupStands has already
    // failed on it.
    if (*text != mLastPopup) popups.push_back(*text);
    mLastPopup = *text;
  } else {
    mLastPopup.clear();
  }
}

std::vector<uint8_t> saveFileBytes() {
  std::vector<uint8_t> bytes;
  if (!qelsave::readFile(cTaskBackup::filePath(), bytes)) bytes.clear();
  return bytes;
}

bool readSaveFileImage(cDataManager& out) {
  const std::vector<uint8_t> file = saveFileBytes();
  std::vector<uint8_t> plain;
  std::string error;
  if (file.empty() || !qelsave::decodeSaveFile(file, plain, error)) return false;
  // Reached only once the file has decoded, so a missing or undecodable file leaves `out` as it
  // was.
  out.init();
  return out.load(plain.data(), plain.size());
}

std::vector<std::string> imageDifferences(const cDataManager& before, const cDataManager& after) {
  std::vector<std::string> names;
  for (int32_t b = 0; b < cDataManager::kSystemBlockCount; ++b)
    if (!sameBlock(before.systemBlock(b), after.systemBlock(b))) names.push_back(kSystemBlockNames[b]);
  for (int32_t slot = 0; slot < cDataManager::kSlotCount; ++slot)
    for (int32_t b = 0; b < cDataManager::kSlotBlockCount; ++b)
      if (!sameBlock(before.slotBlock(slot, b), after.slotBlock(slot, b)))
        names.push_back("slot " + std::to_string(slot) + " " + kSlotBlockNames[b]);
  return names;
}

struct FullDisk::State {
  struct rlimit old {};
  void (*handler)(int) = nullptr;
};

FullDisk::FullDisk() : mState(new State) {
  getrlimit(RLIMIT_FSIZE, &mState->old);
  // Copying the old limits keeps the hard one, and only the soft one is lowered: a process may
  // raise its soft limit back up to the hard one without privileges.
  struct rlimit small = mState->old;
  // A save file is some 245 kilobytes: its write stops well before the end.
  small.rlim_cur = 4096;
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error instead, which the save code then meets.
  mState->handler = std::signal(SIGXFSZ, SIG_IGN);
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0) << "the file size limit for a full disk";
}

FullDisk::~FullDisk() {
  // The limit goes back before the handler, so the signal stays ignored while the small limit is
  // in force.
  setrlimit(RLIMIT_FSIZE, &mState->old);
  std::signal(SIGXFSZ, mState->handler);
  delete mState;
}
