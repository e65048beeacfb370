#pragma once
// A full-screen tinted layer a work or scene element hangs under itself to
// darken or tint the picture at one draw layer, faded in and out apart from
// the scene manager's overlays. The fades count application frame steps, so
// neither the scene's time scale nor slow motion changes their length.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"

class QelObjParams;

class cScreenMask : public QelTask {
  QEL_DECLARE_DTI(cScreenMask)
 public:
  using SPtr = QelTSharedPointer<cScreenMask>;
  static constexpr int32_t kDefaultLayer = 31;
  // The black image scaled by this covers the logical screen.
  static constexpr float kScaleX = 160.25f, kScaleY = 90.25f;
  // Layer 0 lies at depth 1000 and layer 31 at -1000 (2000 / 31 as a float).
  static constexpr float kLayerDepth = 64.51613f;

  struct CreateParams {
    QelTaskNode* owner = nullptr;
    QelObjParams* parent = nullptr;
    int32_t layer = kDefaultLayer;
    // The owner's context word, copied to the sequence.
    uint32_t taskGroup = 0;
  };

  // The mask is not put in the tree: its owner adds it as a child.
  explicit cScreenMask(const CreateParams& params);
  // A mask with the default record, for the class registry.
  cScreenMask();
  ~cScreenMask() override;

  // Shows the mask with the add colour and raises its alpha to `alpha`; the
  // mask stays shown.
  void startFadeOut(float frames, float red, float green, float blue, float alpha);
  // Lowers the alpha from where it stands to 0, then hides the mask.
  void startFadeIn(float frames);
  // The draw priority of the sprite of the sequence's node "Root"; nothing
  // when there is no such node.
  void setDrawPriority(int32_t value);

  // True from a fade start until that fade ends. Fades started together all
  // write the alpha, so owners wait for this before starting the next one.
  bool isFading() const { return mFading; }
  QelObjSeq* mask() const { return mMask.get(); }
  QelTaskNode* owner() const { return mOwner; }

  struct FadeOutArgs : QelCoArgs {
    FadeOutArgs(float frames, float red, float green, float blue, float alpha)
        : frames(frames), red(red), green(green), blue(blue), alpha(alpha) {}
    float frames, red, green, blue, alpha;
  };
  struct FadeInArgs : QelCoArgs {
    explicit FadeInArgs(float frames) : frames(frames) {}
    float frames;
  };
  bool coFadeOut(QEL_CO_PARAMS);
  bool coFadeIn(QEL_CO_PARAMS);

 private:
  void setAlpha(float alpha);

  QelObjSeq::SPtr mMask;
  // Only named for the owner's sake; the owner holds the mask, not the reverse.
  QelTaskNode* mOwner = nullptr;
  bool mFading = false;
};
