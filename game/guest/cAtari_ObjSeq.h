#pragma once
// The guest's hit shapes: one object sequence whose nodes "AtariDef" and
// "AtariAtk" carry the defence and attack shapes as sub-sequences, each
// set to the track the player's state asks for.
#include <cstdint>

#include "engine/core/object/QelObject.h"
#include "game/actor/cObjSeq.h"

class cAtari_ObjSeq : public QelObject {
  QEL_DECLARE_DTI(cAtari_ObjSeq)
 public:
  using SPtr = QelTSharedPointer<cAtari_ObjSeq>;
  cAtari_ObjSeq();

  // Plays each wanted track on its node's sub-sequence unless that is
  // already the sub-sequence's current track; a node or sub-sequence the
  // sequence lacks is passed over.
  void update(uint32_t defenceTrack, uint32_t attackTrack);

  cObjSeq mSeq;
  uint32_t mDefenceNode;
  uint32_t mAttackNode;
};
