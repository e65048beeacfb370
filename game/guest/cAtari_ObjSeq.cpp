/*
 * Switches the sub-sequences under two nodes of one object sequence to the tracks a caller passes
 * in, so that the hit shapes follow the caller's state.
 */
#include "game/guest/cAtari_ObjSeq.h"

#include <utility>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"

QEL_DEFINE_DTI(cAtari_ObjSeq, QelObject)

cAtari_ObjSeq::cAtari_ObjSeq() : mDefenceNode(hashName("AtariDef")), mAttackNode(hashName("AtariAtk")) {}

void cAtari_ObjSeq::update(uint32_t defenceTrack, uint32_t attackTrack) {
  QelObjSeq* seq = mSeq.get();
  if (seq == nullptr) return;
  const std::pair<uint32_t, uint32_t> parts[2] = {{mDefenceNode, defenceTrack}, {mAttackNode, attackTrack}};
  for (const auto& [node, wanted] : parts) {
    QelObjSeq::QelNode* found = seq->findNode(node);
    QelObjSeq* sub = found != nullptr ? found->mSubSequence.get() : nullptr;
    // The comparison lets an update with unchanged hashes leave a running track alone.
    if (sub != nullptr && sub->trackHash() != wanted) sub->playTrack(wanted);
  }
}
