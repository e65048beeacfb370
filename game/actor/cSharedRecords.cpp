#include "game/actor/cSharedRecords.h"

#include "engine/core/task/QelWorkBase.h"
#include "engine/platform/resource/QelSSetEng.h"

QEL_DEFINE_DTI(cDataBaseBase, QelObject)
QEL_DEFINE_DTI(cTargetInfo, QelObject)

QelWorkBase* cEmSpawnParam::spawn(const QelVec3& position, uint32_t userWord) const {
  const QelSetKindRecord record =
      QelSSetEng::findSetKind(static_cast<uint32_t>(category), static_cast<uint32_t>(number));
  // An absent kind reads as an all-zero record: there is nothing to call.
  if (record.create == nullptr) return nullptr;
  // Made unreferenced: the layer task takes the first reference, or, without
  // a scene context, the caller does.
  QelWorkBase* work = record.create(position, static_cast<uint32_t>(number), static_cast<uint8_t>(args[0]), args[1],
                                    args[2], args[3], userWord);
  if (!work) return nullptr;
  work->attachToLayer(static_cast<int32_t>(record.layer), nullptr);
  return work;
}
