#pragma once
// The event scenes' screen fade: a wipe of "Fade.osb" that closes over the
// screen or opens from it (centred on the player or across the screen), or
// a black rectangle of "black.osb" whose opacity is driven directly. It runs
// a queue of small commands, so an event script queues a whole fade in one
// step and polls mState. A new fade starts with the screen covered; while it
// is covered or changing, the game manager's flag "Hud Fade" is set.
#include <bit>
#include <cstdint>
#include <deque>

#include "engine/core/text/QelString.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cWork.h"

namespace HudWorkFade {

// One 32-bit argument word of a command, a float or an integer by kind.
struct FadeArg {
  FadeArg() = default;
  FadeArg(float v) : bits(std::bit_cast<uint32_t>(v)) {}
  FadeArg(int32_t v) : bits(static_cast<uint32_t>(v)) {}
  float asFloat() const { return std::bit_cast<float>(bits); }
  int32_t asInt() const { return static_cast<int32_t>(bits); }
  uint32_t bits = 0;
};

struct FadeCommand {
  int32_t kind = 0;
  FadeArg a, b, c, d;
};

class cFade : public cWork {
 public:
  using SPtr = QelTSharedPointer<cFade>;
  using WPtr = QelTWeakPointer<cFade>;

  enum State : int32_t { kClear = 0, kFadingOut = 1, kCovered = 2, kFadingIn = 3 };
  // Kinds and arguments: wait (a frames), draw layer (a), add colour
  // (red b, green c, blue d, alpha a), duration (a frames, negative for the
  // track's own length), pattern (a), fade out, fade in. Other kinds are
  // skipped.
  enum Kind : int32_t { kWait = 0, kLayer = 1, kColor = 2, kDuration = 3, kPattern = 4, kFadeOut = 5, kFadeIn = 6 };
  enum Pattern : int32_t { kCenter = 0, kBlack = 1, kSide = 2, kTop = 3 };
  static constexpr int32_t kDrawLayer = 34;
  static constexpr float kWipeLength = 36.0f;
  static constexpr const char* kFlagName = "Hud Fade";

  // Made at the origin, covered; the creator attaches it to a layer.
  static SPtr create();
  cFade();
  ~cFade() override;

  void pushCommand(int32_t kind, FadeArg a = {}, FadeArg b = {}, FadeArg c = {}, FadeArg d = {});
  // Each queues its command when the fade exists.
  static void setPattern(cFade* fade, int32_t pattern);
  static void requestFadeIn(cFade* fade);

  // Runs the queue: settings apply in the frame they are taken, a wait or a
  // fade runs to its end before the next command.
  bool main(QEL_CO_PARAMS) override;
  bool coActionFadeOut(QEL_CO_PARAMS);
  bool coActionFadeIn(QEL_CO_PARAMS);

  QelObjSeq* wipe() const { return mWipe.get(); }
  QelObjSeq* black() const { return mBlack.get(); }
  const std::deque<FadeCommand>& commands() const { return mCommands; }

  int32_t mState = kCovered;
  float mDuration = -1.0f;
  int32_t mPattern = kCenter;

 private:
  void apply(const FadeCommand& command);
  void updateCenter();
  // The wipe's speed for the duration, or its jump to the end at 0.
  void applyDuration(float length, QelObjSeq::QelPlayer* player);
  // The frames a wipe of that natural length lasts.
  float wipeFrames(float length) const { return mDuration < 0.0f ? length : mDuration; }
  void setBlackOpacity(float alpha) { mBlack->mParams.mLocalColor[3] = alpha; }
  void setCoverFlag(bool on);

  QelObjSeq::SPtr mWipe;
  QelObjSeq::SPtr mBlack;
  QelString mTrackName;
  std::deque<FadeCommand> mCommands;
  // Whether this fade has "Hud Fade" set, so its end can take it back.
  bool mHoldsFlag = false;
};

}  // namespace HudWorkFade
