#pragma once
// Palette animations started on many sprites at once: a record remembers,
// for one sequence, the palette group to animate and the player last
// started on it; the list control restarts one animation on every record
// and forgets the records whose sequence has gone.
#include <cstdint>
#include <list>

#include "engine/core/object/QelObject.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"

class QelObjSeq;

class cSeqPaletteAnimeData : public QelObject {
  QEL_DECLARE_DTI(cSeqPaletteAnimeData)
 public:
  using SPtr = QelTSharedPointer<cSeqPaletteAnimeData>;

  cSeqPaletteAnimeData();
  ~cSeqPaletteAnimeData() override;

  // Links the record to the sequence (none for null) and its group.
  void bind(QelObjSeq* seq, uint32_t group);
  // False once the sequence is gone; otherwise starts the animation and
  // keeps its player, none when the package has no such animation.
  bool play(uint32_t anime);
  QelPaletteAnimePlayer::SPtr getPlayer() const { return mPlayer; }

  QelObjSeq* target() const { return mTarget.get(); }
  uint32_t group() const { return mGroup; }

 private:
  // Cleared when the sequence is destroyed.
  QelTWeakPointer<QelObjSeq> mTarget;
  uint32_t mGroup = 0;
  QelPaletteAnimePlayer::SPtr mPlayer;
};

class cSeqPaletteAnimeDataListControl : public QelObject {
  QEL_DECLARE_DTI(cSeqPaletteAnimeDataListControl)
 public:
  cSeqPaletteAnimeDataListControl() = default;

  void add(QelObjSeq* seq, uint32_t group);
  // Starts the animation on every record in order and drops those whose
  // sequence has gone.
  void playAll(uint32_t anime);
  // The player of the first record of the sequence; empty when none.
  QelPaletteAnimePlayer::SPtr findPlayer(const QelObjSeq* seq) const;
  // Drops the records whose sequence has gone, starting nothing.
  void prune();
  void clear() { mList.clear(); }

  const std::list<cSeqPaletteAnimeData::SPtr>& records() const { return mList; }

 private:
  std::list<cSeqPaletteAnimeData::SPtr> mList;
};
