/*
 * Gives parts a base class whose setters do nothing and a sequence-backed class that overrides
 * them. A part is built under its window, hangs from its node at the first update and ends with
 * release; the two map functions drive update and release for a whole screen.
 */
#include "game/menus/cHudWorkParts.h"

#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cHudWorkParts, QelObject)
QEL_DEFINE_DTI(cHudWorkPartsObjSeq, cHudWorkParts)

void cHudWorkParts::attach() { mFlags |= kAttached; }

void cHudWorkParts::update(float) {
  if (!isAttached()) attach();
}

void cHudWorkParts::setPosition(float, float) {}
QelVec3 cHudWorkParts::getPosition() const { return QelVec3(); }
void cHudWorkParts::setColor(float, float, float, float) {}
void cHudWorkParts::setVisible(bool) {}
void cHudWorkParts::release() {}
void cHudWorkParts::setLayer(int32_t) {}

cHudWorkPartsObjSeq::cHudWorkPartsObjSeq(QelObjSeq* window, uint32_t nodeHash, const char* package, uint32_t) {
  mNodeHash = nodeHash;
  mParentSeq = window;
  if (window) mSeq.loadUnderTask(package, window, &window->mParams);
}

void cHudWorkPartsObjSeq::attach() {
  // The flag is set before any check, so update tries the node only once; if it is not found then,
  // the part stays on the window's transform.
  cHudWorkParts::attach();
  QelObjSeq* window = mParentSeq.get();
  if (!window || !mNodeHash || !mSeq.get()) return;
  if (QelObjSeq::QelNode* node = window->findNode(mNodeHash, true)) mSeq.get()->mParams.mParent = &node->mParams;
}

void cHudWorkPartsObjSeq::setPosition(float x, float y) {
  // x and y are relative to what the sequence hangs from, the window at first and the node once
  // attached to it; z goes back to 0.
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalMatrix.setTranslation(QelVec3(x, y, 0.0f));
}

QelVec3 cHudWorkPartsObjSeq::getPosition() const {
  const QelObjSeq* seq = mSeq.get();
  if (!seq) return QelVec3();
  const QelMatrix& m = seq->mParams.mLocalMatrix;
  return QelVec3(m[12], m[13], m[14]);
}

void cHudWorkPartsObjSeq::setColor(float r, float g, float b, float a) {
  QelObjSeq* seq = mSeq.get();
  if (!seq) return;
  const float colour[4] = {r, g, b, a};
  for (int i = 0; i < 4; ++i) seq->mParams.mLocalColor[i] = colour[i];
}

void cHudWorkPartsObjSeq::setVisible(bool visible) {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = visible ? 1 : 0;
}

void cHudWorkPartsObjSeq::release() { mSeq.end(); }

void cHudWorkPartsObjSeq::setLayer(int32_t layer) {
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(layer);
}

void updateHudPartsMap(HudPartsMap& map, float step) {
  for (auto& [key, part] : map)
    if (part) part->update(step);
}

void releaseHudPartsMap(HudPartsMap& map) {
  // release comes before clear because it ends the sequence even when someone else still holds the
  // part.
  for (auto& [key, part] : map)
    if (part) part->release();
  map.clear();
}
