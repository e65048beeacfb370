#pragma once
// The rows of the sub-screen's windows: value objects that steer a few
// sequences (the sequences are child tasks of their window) and keep the
// information-text label of the row. Windows keep them by value in maps; a
// copy shares the sequences, and the last row holding a sequence lets it go.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

class cWork;

class cHudWorkSubWinItemBase {
 public:
  QelString getText() const { return mText; }
  void setText(QelString text) { mText = text; }

  QelObjSeq::SPtr mIconSeq;
  QelObjSeq::SPtr mBackSeq;
  QelString mText;
  QelString mTrackName{"main"};
};

// The row of the main-weapon, sub-weapon and counter windows: icon, icon
// frame, name and equipped mark; only the name takes the row colour.
class cHudWorkSubWinEquipmentItem : public cHudWorkSubWinItemBase {
 public:
  virtual ~cHudWorkSubWinEquipmentItem() = default;
  cHudWorkSubWinEquipmentItem() = default;
  cHudWorkSubWinEquipmentItem(const cHudWorkSubWinEquipmentItem&) = default;
  cHudWorkSubWinEquipmentItem& operator=(const cHudWorkSubWinEquipmentItem&) = default;

  void setSequences(QelObjSeq::SPtr icon, QelObjSeq::SPtr back, QelObjSeq::SPtr label, QelObjSeq::SPtr mark);
  // The row's four sequences as children of the window, hung from its
  // transform, on their layers and playing from their start: the icon and
  // the mark ("Equipment_Icon") from the icon package, the frame and the
  // name from the packages given (a frame track of 0 plays none).
  void create(cWork& window, const char* labelPackage, uint32_t labelTrack, uint32_t iconTrack,
              const char* backPackage, uint32_t backTrack);
  // 28 for icon, frame and name, 29 for the mark.
  void setLayers();
  void playIconTrack(uint32_t track);
  void playBackTrack(uint32_t track);
  void playLabelTrack(uint32_t track);
  void playMarkTrack(uint32_t track);
  virtual void setColor(const SubColor& color);
  // Hangs the name on the text node and the other three on the icon node.
  void hangOn(QelObjSeq* text, uint32_t textNode, uint32_t iconNode);
  void showMark(bool shown);

  QelObjSeq::SPtr mLabelSeq;
  QelObjSeq::SPtr mMarkSeq;
  uint8_t mId = 0;
};

// The row of the key-item and extra-item windows: pictures, no colour, no id.
class cHudWorkSubWinKeyItem : public cHudWorkSubWinItemBase {
 public:
  // Mind the order: mark before label.
  void setSequences(QelObjSeq::SPtr icon, QelObjSeq::SPtr back, QelObjSeq::SPtr mark, QelObjSeq::SPtr label);
  // 28 for the base, 30 for the others.
  void setLayers();
  // 0 icon, 1 base, 2 label, 3 mark; any other index does nothing.
  void playTrackAt(uint32_t track, int32_t index);

  QelObjSeq::SPtr mLabelSeq;
  QelObjSeq::SPtr mMarkSeq;
};

// The colour rule of the windows with equipment rows: every name plain, the
// equipped row's in the equipped colour, then the cursor row's white (a
// missing key colours nothing, a negative cursor key none).
template <class Map>
void paintSubRows(Map& rows, int64_t equipped, int64_t cursor) {
  for (auto& entry : rows) entry.second.setColor(kSubPlain);
  for (auto& entry : rows)
    if (static_cast<int64_t>(entry.first) == equipped) entry.second.setColor(kSubFocusIn);
  if (cursor < 0) return;
  for (auto& entry : rows)
    if (static_cast<int64_t>(entry.first) == cursor) entry.second.setColor(kSubCursor);
}

// Hides every equipped mark and shows the one of the key (none when absent).
template <class Map>
void markSubRow(Map& rows, int64_t key) {
  for (auto& entry : rows) entry.second.showMark(false);
  for (auto& entry : rows)
    if (static_cast<int64_t>(entry.first) == key) entry.second.showMark(true);
}
