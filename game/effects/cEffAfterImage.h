#pragma once
// After-images of a moving sprite: copies of the source's current animation
// frame, each a sequence of the source's package frozen at the source's
// pose and place, tinted and faded out. Types 0 to 2 and 5 to 6 spawn them
// at a steady rhythm while the source lives, types 3 and 4 make a short
// burst of blinking copies. The effect stays at the origin of its task
// group and ends once it is finished and its last image has gone.
#include <cstdint>
#include <string>

#include "engine/core/math/QelVec3.h"
#include "engine/core/text/QelString.h"
#include "game/actor/cEffWork.h"

class QelObjSeq;
class cObjSeq;

class cEffAfterImage : public cEffWork {
  QEL_DECLARE_DTI(cEffAfterImage)
 public:
  using SPtr = QelTSharedPointer<cEffAfterImage>;
  static constexpr uint32_t kWorkDef = 3;
  static constexpr int32_t kNoPalette = -1;
  static constexpr int32_t kImageLayer = 23;
  static constexpr uint32_t kMainPriority = 1;
  static constexpr uint32_t kImagePriority = 2;
  // The image styles by type; 7 and above show nothing.
  enum Type : int32_t {
    kBlueSilhouette = 0,
    kRedSilhouette = 1,
    kOwnColours = 2,
    kBlink = 3,
    kBlinkSpread = 4,
    kBlueTint = 5,
    kRedTint = 6,
  };

  // Hooks on each image of types 5 and 6; the results are not used.
  class cControlBase : public QelObject {
    QEL_DECLARE_DTI(cControlBase)
   public:
    using SPtr = QelTSharedPointer<cControlBase>;
    // Once for each new image.
    virtual bool isEnabled(cObjSeq& image);
    // Every frame of an image; changes to the scale and the position show
    // from the next frame.
    virtual bool acceptFrame(cEffAfterImage& effect, cWork* source, cObjSeq& image, QelVec3& scale,
                             QelVec3& position);
  };

  // The spawn record; create() makes the effect from it.
  struct cCreateInfo {
    cWork* mSource = nullptr;
    // The source's package; every image loads it.
    const char* mFile = nullptr;
    QelObjSeq* mSourceSeq = nullptr;
    QelString mTrackName = "main";
    int32_t mType = kRedSilhouette;
    // 1: the dense trail (an image every 2 frames living 16).
    int32_t mMode = 0;
    int32_t mContext = 0;
    int32_t mGroupIndex = 8;
    // The spread direction of type 4.
    QelVec3 mDirection{1.0f, 0.0f, 0.0f};
    // Both set: each image plays this palette animation on its own palette.
    int32_t mPaletteGroup = kNoPalette;
    int32_t mPaletteAnime = kNoPalette;
    // Types 5 and 6 mirror the image by the source's facing.
    bool mFlipByFacing = false;
    cControlBase::SPtr mControl;

    // The effect, last in the task group of the record.
    cEffAfterImage* create() const;
  };

  struct QelCoArgsImage : QelTask::QelCoArgs {
    explicit QelCoArgsImage(float life, const QelVec3& offset = QelVec3(), float moveTime = 0.0f)
        : life(life), offset(offset), moveTime(moveTime) {}
    float life;
    QelVec3 offset;
    float moveTime;
  };

  cEffAfterImage() : cEffAfterImage(0, 0, 0, 0, 0) {}
  cEffAfterImage(int32_t a, int32_t b, int32_t c, int32_t d, int32_t context);

  static cEffAfterImage* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  void setup(const cCreateInfo& info);
  // Stopped, or the source or its sequence gone.
  bool isFinished();
  int32_t type() const { return mCreateArgs[0]; }
  int32_t liveImages() const { return mLiveImages; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coMainType00(QEL_CO_PARAMS);
  bool coMainType01(QEL_CO_PARAMS);
  bool coMainType02(QEL_CO_PARAMS);
  bool coAfterImage00(QEL_CO_PARAMS);
  bool coAfterImage01(QEL_CO_PARAMS);
  bool coAfterImage02(QEL_CO_PARAMS);

  QelTWeakPointer<cWork> mSource;
  // A copy: the caller's text need not outlive the effect.
  std::string mFile;
  QelTWeakPointer<QelObjSeq> mSourceSeq;
  QelString mTrackName;
  QelVec3 mDirection{1.0f, 0.0f, 0.0f};
  int32_t mLiveImages = 0;
  int32_t mMode = 0;
  int32_t mPaletteGroup = kNoPalette;
  int32_t mPaletteAnime = kNoPalette;
  cControlBase::SPtr mControl;
  bool mFlipByFacing = false;
  bool mStop = false;

 private:
  // One frame of the spawner of types 0 to 2 and 5 to 6.
  void stepSpawner(float& countdown, Coroutine image);
  // An image: counted, loaded, posed and placed as the source is now.
  void startImage(cObjSeq& image, QelVec3& position);
  void endImage(cObjSeq& image);
  // The source's draw layer less one, as images are drawn behind it.
  int32_t imageLayer();
};
