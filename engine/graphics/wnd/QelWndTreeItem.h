#pragma once
// The row of a tree view: a named node (its name is the item's key) with a
// label, an optional icon and a row background, each a sprite hanging on
// the item's transform. No tree-view window exists here; the item is kept
// for the empty item every named-node tree of items hands out.
#include <cstdint>

#include "engine/core/data/QelNamedNode.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/core/task/QelTask.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/scene/QelSOSprite.h"

class QelSceneGraph;

class QelWndTreeView {
 public:
  class QelItem;
};

class QelWndTreeView::QelItem : public QelObjParams, public QelTNamedNode<QelWndTreeView::QelItem> {
 public:
  using SPtr = QelTSharedPointer<QelItem>;
  struct Size { float width, height; };

  explicit QelItem(const QelString& key = QelString(), const char* label = "");
  ~QelItem() override;

  // The one empty item, made on first use and kept for the whole run.
  static QelItem* missingChild();

  virtual Size getSize();
  // Lays the label out without building and places the sprites.
  virtual void measure();
  // Row and icon into `first`'s layer, the built label into `second`'s.
  virtual void draw(QelSceneGraph* graph, int32_t first, int32_t second);
  virtual void releaseGlyphs();
  virtual void unlink();

  bool selected() const { return mFlags[2] != 0; }
  void setSelected(bool on) { mFlags[2] = on ? 1 : 0; }

  // The task the item stands for, detached when the item dies.
  QelTWeakPointer<QelTask> mTask;
  QelString mLabel;
  QelString mIconPart;
  QelSFontEng::QelTextSprite::SPtr mLabelSprite;
  QelSOSprite::SPtr mRowSprite;
  QelSOSprite::SPtr mIconSprite;
  // Byte 2 marks the item selected.
  uint8_t mFlags[4] = {1, 1, 0, 1};
  uint8_t mMoreFlags[2] = {1, 1};
  // The icon size and the label's text size.
  float mSize = 16.0f;
};
