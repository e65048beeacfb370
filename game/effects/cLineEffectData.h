#pragma once
// Line effects: a sprite strip stretched between two points. The strip is
// one node of an object sequence whose point list the line rewrites every
// frame; the package gives the look, the line the geometry. A straight line
// spaces its points evenly; an electrical line is a chain of segments of at
// most 64 pixels, each bent by its own random angle, so the arc flickers.
// Lines are plain objects updated by a host effect work.
#include <cstdint>
#include <string>

#include "engine/core/math/QelObjParams.h"
#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cLineObjSeq.h"

class cWork;

// What a line plays: the package, its draw layer, the track and the node
// that holds the strip.
struct cLineEffectSetup {
  const char* mFile = nullptr;
  int32_t mDrawLayer = 0;
  uint32_t mTrack = 0;
  uint32_t mNode = 0;
};

class cLineEffectBaseData : public QelObject {
  QEL_DECLARE_DTI(cLineEffectBaseData)
 public:
  using SPtr = QelTSharedPointer<cLineEffectBaseData>;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // The depth of the strip's points by draw layer: 1000 less this per layer.
  static constexpr float kDepthPerLayer = 64.51613f;

  cLineEffectBaseData() = default;
  // The sprite goes with the line.
  ~cLineEffectBaseData() override;

  // Hangs the line's transform where the host's hangs and plays the track
  // of the package on the record's layer.
  void setup(cWork* host, const cLineEffectSetup& setup);
  // Restarts the sequence on the track and takes its strip node over from
  // the track's animation.
  void playTrack(uint32_t track);
  virtual void startFadeOut() { mFading = true; }
  virtual void changeTrack(uint32_t track);
  // One frame; false once the line has faded out or played its pending
  // track out.
  virtual bool update(cWork* host);
  // Alpha lost per frame while fading.
  virtual float getFadeSpeed() { return 0.2f; }

  QelObjSeq* seq() const { return mSeq.get(); }
  QelObjSeq::QelNode* strip() const { return mStrip; }
  // The strip's points (40-byte records, x, y, z first); empty without a
  // strip.
  std::vector<QelObjSeq::TrailPoint>* points() { return mStrip != nullptr ? &mStrip->mTrail : nullptr; }
  // The depth every point takes.
  float pointDepth() const;

  // A copy: the caller's text need not outlive the line.
  std::string mFile;
  cWork::cTweenedObjSeq::SPtr mSeq;
  QelObjSeq::QelPlayer* mPlayer = nullptr;
  QelObjParams mParams;
  // Lives as long as the sequence, which holds it.
  QelObjSeq::QelNode* mStrip = nullptr;
  uint32_t mNodeHash = kNone;
  float mAlpha = 1.0f;
  uint32_t mPendingTrack = kNone;
  bool mFading = false;
  bool mTrackChange = false;

 protected:
  // Whether the strip has the two points a geometry needs.
  bool hasGeometry() const { return mStrip != nullptr && mStrip->mTrail.size() >= 2; }
  void setPoint(size_t i, const QelVec3& p);
};

// A straight line: its points evenly from the start to the end point.
class cLineEffectData : public cLineEffectBaseData {
  QEL_DECLARE_DTI(cLineEffectData)
 public:
  using SPtr = QelTSharedPointer<cLineEffectData>;
  bool update(cWork* host) override;

  QelVec3 mStart;
  QelVec3 mEnd;
};

// An electrical arc: this segment runs up to 64 pixels towards the end
// point (the first one a random 24 to 64), bent by up to 10 degrees when
// the whole way left is longer than 64; what is left is the next segment's.
class cLineElectricalEffectData : public cLineEffectBaseData {
  QEL_DECLARE_DTI(cLineElectricalEffectData)
 public:
  using SPtr = QelTSharedPointer<cLineElectricalEffectData>;
  static constexpr float kSegment = 64.0f;
  static constexpr float kMaxBend = 10.0f;

  void changeTrack(uint32_t track) override;
  bool update(cWork* host) override;
  float getFadeSpeed() override { return 1.0f; }

  SPtr mNext;
  QelVec3 mStart;
  QelVec3 mEnd;
  bool mFirst = true;
};
