#pragma once
// The alarm before a boss, a mid-boss or an enemy rush: the screen flashes
// red with a siren while a frame opens, the "Warning" text fades in and
// out, the boss's name plate and the "Lair" text show in the opened frame,
// and everything closes again. The element ends after its last flash,
// wherever its frame stands. The rush (index 26) flashes once and plays a
// short frame of its own without a name.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/hud/cHudBossBase.h"

class cHudBossWarning : public cHudBossBase {
  QEL_DECLARE_DTI(cHudBossWarning)
 public:
  using SPtr = QelTSharedPointer<cHudBossWarning>;

  enum Seq : int32_t { kFrame = 0, kText = 1, kName = 2, kSeqCount = 3 };
  static constexpr int32_t kSceneLayer = 18;
  static constexpr int32_t kDrawLayer = 31;
  static constexpr int32_t kMaskPriority = 3;
  static constexpr float kFlashFrames = 32.0f;
  static constexpr float kFlashAlpha = 0.8f;
  static constexpr float kSeqFadeFrames = 18.0f;
  // The wait while the name and "Lair" show: long and short form.
  static constexpr float kLongShow = 210.0f, kShortShow = 90.0f;
  static constexpr uint32_t kSirenSound = 0x4B24709Au, kSirenSoundMA = 0x3BC6B9C4u;
  static constexpr uint32_t kNameSound = 0xA76CE232u, kNameSoundMA = 0x9A2AC915u;
  static constexpr uint32_t kStingerSound = 0xBF481F4Cu;

  struct SeqFadeArgs : QelCoArgs {
    SeqFadeArgs(int32_t seq, float frames) : seq(seq), frames(frames) {}
    int32_t seq;
    float frames;
  };

  cHudBossWarning() : cHudBossWarning(0, 0, 0, 0) {}
  // The first spawn value is the warning index.
  cHudBossWarning(int32_t a, int32_t b, int32_t c, int32_t d);

  // A new warning of the index on HUD layer 18 of the current scene.
  static SPtr create(int32_t index);

  int32_t warningIndex() const { return mCreateArgs[0]; }
  QelObjSeq* seq(int32_t which) const { return which >= 0 && which < kSeqCount ? mSeqs[which].get() : nullptr; }
  // The number of red flashes: 5 for the long form, 1 for the rush, else 3.
  int32_t flashCount() const;

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionZakorush(QEL_CO_PARAMS);
  bool coText_Warning(QEL_CO_PARAMS);
  bool coText_Lair(QEL_CO_PARAMS);
  bool coName_Boss(QEL_CO_PARAMS);
  bool coSeqIn(QEL_CO_PARAMS);
  bool coSeqOut(QEL_CO_PARAMS);

  QelObjSeq::SPtr mSeqs[kSeqCount];
  uint8_t mLongForm = 0;
  uint8_t mMaVariant = 0;
  uint8_t mRush = 0;
  uint8_t mClosing = 0;

 private:
  // The track of the frame or text, in the MA variant when it applies.
  uint32_t track(const char* normal, const char* ma) const;
  void startSeqFade(bool in, int32_t which);
};
