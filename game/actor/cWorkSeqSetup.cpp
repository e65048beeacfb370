#include "game/actor/cWorkSeqSetup.h"

#include "engine/core/text/QelString.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSceneContext.h"

void qelBindSceneSeq(QelObjSeq& seq, uint32_t objectHash) {
  if (QelSSceneContext* scenes = QelSSceneContext::getInstance()) {
    if (QelSceneContext* context = scenes->current()) {
      seq.setSceneGraph(context->mSceneGraph);
      seq.setLightGraph(context->mLightGraph);
    }
  }
  seq.bindObject(objectHash);
  seq.setMinFilter(0);
  seq.setMagFilter(0);
}

void qelSetUpWorkSeq(QelTaskNode& owner, QelObjSeq& seq, const char* fileName, QelObjParams* parent, bool runFirst) {
  seq.setContextWord(owner.getContextWord());
  seq.mParams.mParent = parent ? parent : dynamic_cast<QelObjParams*>(&owner);
  // Packages are pooled under their file name without folders ("Addon:1:"
  // included), so that is the name the sequence asks for.
  qelBindSceneSeq(seq, fileName ? hashName(extractFileName(fileName).c_str()) : 0);
  if (runFirst) owner.addChildFront(&seq);
  else owner.addChild(&seq);
}
