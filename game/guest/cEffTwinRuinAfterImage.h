#pragma once
// The red trail of one TwinRuin image: every frame unit a ghost of the
// image's current track and time appears where the strike shot last put
// the trail, fades out over 8 frame units behind its image, and goes at
// once when the image's sequence goes. The end flag ends the trail and
// every ghost still showing with it.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cEffWork.h"

class QelObjSeq;

class cEffTwinRuinAfterImage : public cEffWork {
  QEL_DECLARE_DTI(cEffTwinRuinAfterImage)
 public:
  using SPtr = QelTSharedPointer<cEffTwinRuinAfterImage>;
  static constexpr int32_t kGroup = 8;
  static constexpr int32_t kGhostLayer = 23;
  static constexpr float kInterval = 1.0f;
  static constexpr float kGhostLife = 8.0f;
  static constexpr uint32_t kGhostPriority = 0;
  // The node whose blend a ghost changes, and the blend: added, by alpha.
  static constexpr uint32_t kRootNode = hashName("Root");
  static constexpr int32_t kGhostDrawMode = 3;

  struct cSetup {
    const char* mFile = nullptr;
    QelObjSeq* mSource = nullptr;
    QelVec3 mPosition;
  };

  cEffTwinRuinAfterImage() : cEffTwinRuinAfterImage(0, 0, 0, 0) {}
  cEffTwinRuinAfterImage(int32_t a, int32_t b, int32_t c, int32_t d);
  static cEffTwinRuinAfterImage* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A trail of the source sequence drawn from the file, in group 8.
  static cEffTwinRuinAfterImage* create(const QelVec3& position, const char* file, QelObjSeq* source);
  void setup(const cSetup& record);
  // The ghosts showing now.
  int32_t liveGhosts() const;

  struct QelCoArgsGhost : QelTask::QelCoArgs {
    explicit QelCoArgsGhost(float life) : life(life) {}
    float life;
  };
  bool coMain(QEL_CO_PARAMS) override;
  bool coAfterImage(QEL_CO_PARAMS);

  const char* mFile = nullptr;
  QelTWeakPointer<QelObjSeq> mSource;
  float mDrift[2] = {0.0f, 0.0f};
  QelVec3 mPosition;
  uint8_t mEnd = 0;
  // Every ghost's sequence, weakly: a ghost gone reads as empty.
  std::vector<QelTWeakPointer<QelObjSeq>> mGhosts;
};
