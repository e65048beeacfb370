/*
 * Stores, layers and drives the sequences behind one window row. An equipment row is built in one
 * call by create(), which fills the members, sets the layers and then starts the tracks; hangOn()
 * afterwards ties the row to two nodes. A key-item row is assembled by its window through
 * setSequences(), setLayers() and playTrackAt(), in that order. The rows hold shared pointers, so
 * steering a copy steers the same sequences.
 */
#include "game/pause_screen/windows/cHudWorkSubWinItem.h"

#include "engine/core/text/QelHashName.h"
#include "game/pause_screen/windows/cSubScreenParts.h"

void cHudWorkSubWinEquipmentItem::setSequences(QelObjSeq::SPtr icon, QelObjSeq::SPtr back, QelObjSeq::SPtr label,
                                               QelObjSeq::SPtr mark) {
  mIconSeq = icon;
  mBackSeq = back;
  mLabelSeq = label;
  mMarkSeq = mark;
}

void cHudWorkSubWinEquipmentItem::create(cWork& window, const char* labelPackage, uint32_t labelTrack,
                                         uint32_t iconTrack, const char* backPackage, uint32_t backTrack) {
  setSequences(makeSubSeq(window, kSubIconPackage, kSubLayerBody), makeSubSeq(window, backPackage, kSubLayerBody),
               makeSubSeq(window, labelPackage, kSubLayerBody), makeSubSeq(window, kSubIconPackage, kSubLayerMark));
  setLayers();
  // The tracks come after setSequences(), because the play methods act on the sequences the row
  // holds at that moment.
  playLabelTrack(labelTrack);
  playIconTrack(iconTrack);
  if (backTrack != 0) playBackTrack(backTrack);
  playMarkTrack(hashName("Equipment_Icon"));
}

void cHudWorkSubWinEquipmentItem::setLayers() {
  for (QelObjSeq* s : {mIconSeq.get(), mBackSeq.get(), mLabelSeq.get()})
    if (s) s->setLayer(kSubLayerBody);
  if (mMarkSeq) mMarkSeq->setLayer(kSubLayerMark);
}

void cHudWorkSubWinEquipmentItem::playIconTrack(uint32_t track) { playSubTrack(mIconSeq.get(), track); }
void cHudWorkSubWinEquipmentItem::playBackTrack(uint32_t track) { playSubTrack(mBackSeq.get(), track); }
void cHudWorkSubWinEquipmentItem::playLabelTrack(uint32_t track) { playSubTrack(mLabelSeq.get(), track); }
void cHudWorkSubWinEquipmentItem::playMarkTrack(uint32_t track) { playSubTrack(mMarkSeq.get(), track); }

void cHudWorkSubWinEquipmentItem::setColor(const SubColor& color) { setSubColor(mLabelSeq.get(), color); }

void cHudWorkSubWinEquipmentItem::hangOn(QelObjSeq* text, uint32_t textNode, uint32_t iconNode) {
  hangOnNode(mLabelSeq.get(), text, textNode);
  // Icon, frame and mark share one node, so a row needs just two nodes. The weapon windows call
  // this again with the same nodes when they close.
  for (QelObjSeq* s : {mIconSeq.get(), mBackSeq.get(), mMarkSeq.get()}) hangOnNode(s, text, iconNode);
}

void cHudWorkSubWinEquipmentItem::showMark(bool shown) { showSubSeq(mMarkSeq.get(), shown); }

void cHudWorkSubWinKeyItem::setSequences(QelObjSeq::SPtr icon, QelObjSeq::SPtr back, QelObjSeq::SPtr mark,
                                         QelObjSeq::SPtr label) {
  mIconSeq = icon;
  mBackSeq = back;
  mMarkSeq = mark;
  mLabelSeq = label;
}

void cHudWorkSubWinKeyItem::setLayers() {
  if (mBackSeq) mBackSeq->setLayer(kSubLayerBody);
  for (QelObjSeq* s : {mIconSeq.get(), mLabelSeq.get(), mMarkSeq.get()})
    if (s) s->setLayer(kSubLayerOverlay);
}

void cHudWorkSubWinKeyItem::playTrackAt(uint32_t track, int32_t index) {
  // This order is not that of setSequences(): index 2 is the label, its fourth argument, and index
  // 3 the mark, its third.
  QelObjSeq* const seqs[4] = {mIconSeq.get(), mBackSeq.get(), mLabelSeq.get(), mMarkSeq.get()};
  if (index >= 0 && index < 4) playSubTrack(seqs[index], track);
}
