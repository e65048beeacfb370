/*
 * Builds and draws one tree row from three sprites, a background, an icon and a label, which are
 * parented to the item and so move with it. measure has to run before draw, and again after a
 * change of label, icon or size, because it lays out the text and derives the row height and
 * sprite positions from the label's bounds. draw then colours the row and links the sprites into
 * two layers.
 */
#include "engine/graphics/wnd/QelWndTreeItem.h"

#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndHandler.h"

QelWndTreeView::QelItem::QelItem(const QelString& key, const char* label)
    : QelTNamedNode<QelItem>(key),
      mLabel(label),
      mLabelSprite(new QelSFontEng::QelTextSprite()),
      mRowSprite(new QelSOSprite()),
      mIconSprite(new QelSOSprite()) {
  mLabelSprite->sprite->mParams.mParent = this;
  mRowSprite->mParams.mParent = this;
  mIconSprite->mParams.mParent = this;
}

QelWndTreeView::QelItem::~QelItem() {
  // A task without a parent is already out of the task tree and needs no detaching.
  if (QelTask* task = mTask.get())
    if (task->getParent() != nullptr) task->detach(true);
}

QelWndTreeView::QelItem* QelWndTreeView::QelItem::missingChild() {
  // Kept for the whole run on purpose: trees hand it out until exit.
  static SPtr* const empty = new SPtr(new QelItem());
  // Every caller gets this same object, so a change made through it is seen by all the others.
  return empty->get();
}

QelWndTreeView::QelItem::Size QelWndTreeView::QelItem::getSize() {
  // With mSize 16 and label bounds of 50 and 14 the row is 94 by 16.
  return {mLabelSprite->bounds[2] + 24 + mSize + 4, mLabelSprite->bounds[3] + 2};
}

void QelWndTreeView::QelItem::measure() {
  mLabelSprite->style.size = mSize;
  if (QelSFontEng* fonts = QelSFontEng::getInstance()) fonts->layoutVectorText(mLabelSprite.get(), 0, 1, mLabel, 0);
  const float height = getSize().height;
  // Both sit at the middle of the row's height. With mSize 16 the icon's centre is at 32, so it
  // fills 24 to 40, and the label is placed at 44.
  mIconSprite->mParams.mLocalMatrix.setTranslation({mSize / 2 + 24, -height / 2, 0});
  mLabelSprite->sprite->mParams.mLocalMatrix.setTranslation({mSize + 28, -height / 2, 0});
  QelSWndEng* eng = QelSWndEng::getInstance();
  QelSGraEng::QelTextureSet* skin = eng != nullptr ? eng->skinTextureSet() : nullptr;
  const float white[4] = {1, 1, 1, 1};
  std::vector<QelSOSprite::PartQuad> row(1), icon(1);
  if (!qelWndPartQuad("QelWndPartsFace", 0, -height / 2, 3000, height, white, row[0])) row.clear();
  mRowSprite->setCellQuads(row, skin);
  if (mIconPart.c_str()[0] == '\0' || !qelWndPartQuad(mIconPart.c_str(), 0, 0, mSize, mSize, white, icon[0]))
    icon.clear();
  mIconSprite->setCellQuads(icon, skin);
}

void QelWndTreeView::QelItem::draw(QelSceneGraph* graph, int32_t first, int32_t second) {
  QelSWndEng* eng = QelSWndEng::getInstance();
  if (eng != nullptr) {
    // The row's quad stays white and the colour is set at each draw, so selecting an item needs no
    // new measure.
    const float* c = eng->metrics() + (selected() ? 38 : 26);
    for (int i = 0; i < 4; ++i) mRowSprite->mParams.mLocalColor[i] = c[i];
  }
  if (graph == nullptr) return;
  graph->linkToPassList(mRowSprite.get(), first);
  graph->linkToPassList(mIconSprite.get(), first);
  // The final 1 builds the glyphs, which measure leaves out with 0, so that work waits until there
  // is a graph to draw into.
  if (QelSFontEng* fonts = QelSFontEng::getInstance()) fonts->layoutVectorText(mLabelSprite.get(), 0, 1, mLabel, 1);
  graph->linkToPassList(mLabelSprite->sprite.get(), second);
}

void QelWndTreeView::QelItem::releaseGlyphs() { mLabelSprite->releaseGlyphs(); }

void QelWndTreeView::QelItem::unlink() {
  mRowSprite->unlink();
  mIconSprite->unlink();
  mLabelSprite->sprite->unlink();
}
