#pragma once
// Draw-depth records of the display sort: one group per owner object, one
// entry per registered object sequence, and the display rectangle a work may
// give an entry. Entries write a depth into the z of their sequence's local
// position each frame; nothing is reordered.
#include <cstdint>
#include <list>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"

class QelObjSeq;
class cTextSprite;
class cWork;

// A display rectangle of a work, read by effects that pick points inside it.
class cDispRectData : public QelObject {
  QEL_DECLARE_DTI(cDispRectData)
 public:
  using SPtr = QelTSharedPointer<cDispRectData>;
  // A random point of the rectangle from the current scene's generator
  // (first draw y, then x; z 0), relative to the owner's position; zero
  // without a scene. An axis less than 1 wide gives its centre.
  QelVec3 getRandomPosInRect() const;
  // The local translation of the rectangle's sequence; zero once it is gone.
  QelVec3 getAnchorPosition() const;

  cWork* mOwner = nullptr;
  // Weak: the sequence may end while its entry's rectangle is still held.
  QelTWeakPointer<QelObjSeq> mSeq;
  // Centre x, centre y, width and height as the owner gives them.
  int32_t mRect[4] = {0, 0, 0, 0};
  int32_t mSortKey = 0;
};

class cObjSeqSortData : public QelObject {
  QEL_DECLARE_DTI(cObjSeqSortData)
 public:
  using SPtr = QelTSharedPointer<cObjSeqSortData>;
  enum Kind : int32_t { kFixed = 0, kYSort = 1 };
  // One layer of depth: the 2000 units of depth over 31 draw layers.
  static constexpr float kLayerStep = 64.51613f;
  // The Y-sort window is 368 units, centred 184 above the origin.
  static constexpr float kYWindow = 368.0f;
  static constexpr float kYCentre = 184.0f;

  // Writes the depth into the sequence and its followers; false once the
  // sequence is gone.
  bool update();
  float computeDepth();
  float getLayerDepth();
  float getYSortDepth();
  // Registration: kind, owner and key; the key also goes to the rectangle.
  void set(int32_t kind, QelObject* owner, float key);
  void setRect(const int32_t rect[4]);
  // Adds a follower unless it is there already.
  void addFollower(QelObjSeq* seq);

  int32_t mKind = kFixed;
  // Not owned: the group's owner link tells when it is gone.
  QelObject* mOwner = nullptr;
  QelTWeakPointer<QelObjSeq> mSeq;
  float mSortKey = 0.0f;
  cDispRectData::SPtr mRect;
  std::list<QelTWeakPointer<QelObjSeq>> mFollowers;
};

// One registered text sprite: its depth comes from its pass index (draw
// layer) and its parent's world depth.
class cTextSpriteSortData : public QelObject {
  QEL_DECLARE_DTI(cTextSpriteSortData)
 public:
  using SPtr = QelTSharedPointer<cTextSpriteSortData>;
  cTextSpriteSortData();
  ~cTextSpriteSortData() override;
  // Writes the depth into the sprite's local z; false once the sprite is gone.
  bool update();
  QelTWeakPointer<cTextSprite> mSprite;
};

class cDispSortData : public QelObject {
  QEL_DECLARE_DTI(cDispSortData)
 public:
  using SPtr = QelTSharedPointer<cDispSortData>;

  // The entry of that sequence, created empty and appended when missing.
  cObjSeqSortData* getObjSeqData(QelObjSeq* seq);
  // Null when the sequence has no entry here.
  cObjSeqSortData* findObjSeqData(QelObjSeq* seq) const;
  // Moves the follower under the main sequence's entry.
  void linkObjSeq(QelObjSeq* main, QelObjSeq* follower);
  // Removes every entry of that sequence.
  void removeObjSeq(QelObjSeq* seq);
  // The entry of that text sprite, created and appended when missing.
  cTextSpriteSortData* getTextSpriteData(cTextSprite* sprite);
  // The sequence entries in order, then the text entries.
  void update();

  QelTWeakPointer<QelObject> mOwner;
  std::list<cObjSeqSortData::SPtr> mSeqEntries;
  std::list<cTextSpriteSortData::SPtr> mTextEntries;
};
