/*
 * Restarts palette animations on a list of sequences held by weak pointers, so a record does not
 * keep its sequence alive. add binds a record, playAll starts an animation and stores each player,
 * and findPlayer hands a stored player out.
 */
#include "game/menus/cSeqPaletteAnimeData.h"

#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cSeqPaletteAnimeData, QelObject)
QEL_DEFINE_DTI(cSeqPaletteAnimeDataListControl, QelObject)

cSeqPaletteAnimeData::cSeqPaletteAnimeData() = default;

cSeqPaletteAnimeData::~cSeqPaletteAnimeData() {
  mPlayer.reset();
  mTarget.reset();
}

void cSeqPaletteAnimeData::bind(QelObjSeq* seq, uint32_t group) {
  mTarget = seq;
  mGroup = group;
}

bool cSeqPaletteAnimeData::play(uint32_t anime) {
  // The strong handle keeps the sequence alive while the animation is started.
  QelObjSeq::SPtr seq = mTarget.lock();
  if (!seq) return false;
  // A player the package gives no animation ends at its first step: it is
  // kept as none, as a package without palette data gives.
  QelPaletteAnimePlayer* player = seq->playPaletteAnime(mGroup, anime);
  mPlayer = player && player->hasAnime() ? player : nullptr;
  return true;
}

void cSeqPaletteAnimeDataListControl::add(QelObjSeq* seq, uint32_t group) {
  cSeqPaletteAnimeData::SPtr record(new cSeqPaletteAnimeData);
  record->bind(seq, group);
  mList.push_back(record);
}

void cSeqPaletteAnimeDataListControl::playAll(uint32_t anime) {
  for (auto it = mList.begin(); it != mList.end();) {
    // play is false only when the sequence has gone; a record whose package lacks the animation
    // stays in the list.
    if ((*it)->play(anime)) ++it;
    else it = mList.erase(it);
  }
}

QelPaletteAnimePlayer::SPtr cSeqPaletteAnimeDataListControl::findPlayer(const QelObjSeq* seq) const {
  // The null check keeps a null seq from matching a record whose sequence has gone.
  for (const cSeqPaletteAnimeData::SPtr& record : mList)
    if (record->target() && record->target() == seq) return record->getPlayer();
  return {};
}

void cSeqPaletteAnimeDataListControl::prune() {
  mList.remove_if([](const cSeqPaletteAnimeData::SPtr& record) { return record->target() == nullptr; });
}
