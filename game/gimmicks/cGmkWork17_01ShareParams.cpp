#include "game/gimmicks/cGmkWork17_01ShareParams.h"

#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cGmkWork17_01ShareParams, cSceneShareParams)

cGmkWork17_01ShareParams* cGmkWork17_01ShareParams::current() {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr) return nullptr;
  return dtiCast(scene->getShareParams(&sDTI, kShareKey));
}

cGmkWork17_01ShareParams* cGmkWork17_01ShareParams::find() {
  cScene* scene = ::getCurrentScene();
  if (scene == nullptr) return nullptr;
  return dtiCast(scene->getShareParams(nullptr, kShareKey));
}

QelVec3 cGmkWork17_01ShareParams::getGimmickPos() const {
  cWork* gimmick = mGimmick.get();
  return gimmick != nullptr ? gimmick->mObjController.mPosition : QelVec3();
}
