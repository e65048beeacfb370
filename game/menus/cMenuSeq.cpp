/*
 * Two stateless helpers: one asks a player whether its time is up, the other reads a node's
 * translation from its local matrix.
 */
#include "game/menus/cMenuSeq.h"

#include "engine/core/math/QelVec3.h"

bool isTrackDone(const QelObjSeq::QelPlayer* player) {
  return QelObjSeq::QelPlayer::isTimeUp(player);
}

bool getNodeLocalPos(QelObjSeq* seq, uint32_t nodeHash, QelVec3& out) {
  // A null sequence is treated like a missing node.
  QelObjSeq::QelNode* node = seq ? seq->findNode(nodeHash, true) : nullptr;
  if (!node) return false;
  const QelMatrix& m = node->mParams.mLocalMatrix;
  out = QelVec3(m[12], m[13], m[14]);
  return true;
}
