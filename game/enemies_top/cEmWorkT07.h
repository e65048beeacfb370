#pragma once
// Top-view enemy T07: a stationary turret. Every cycle it winds up for 20
// frames, open to counters, then fires a pair of shells out of opposite
// sides along one axis, and rests 60 frames after the volley's track. A
// standing turret alternates between its base axis and the axis 90 degrees
// from it; a rotating one advances its axis by 45 degrees every volley,
// clockwise or, for the third creation value 2, the other way. It never
// moves and never aims.
//
// Creation values: first 1 starts on the diagonal axes; second 1 makes the
// first volley of the second kind; third 0 stands, anything else rotates;
// fourth picks the sprite variant (1 and 2, else the first).
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEmWork.h"

class cEmWorkT07 : public cEmWork {
  QEL_DECLARE_DTI(cEmWorkT07)
 public:
  using SPtr = QelTSharedPointer<cEmWorkT07>;

  static constexpr uint32_t kWorkDef = 0x107;
  // Track table indices; a mode is the offset of its wait pose.
  enum Track : int32_t {
    kWait = 0, kTateShot, kYokoShot, kNanameWait, kNanameShot1, kNanameShot2, kTrackCount
  };
  static constexpr int32_t kStraight = kWait;
  static constexpr int32_t kDiagonal = kNanameWait;
  static constexpr uint32_t kSecondKind = 1u << 1;
  static constexpr float kWindUp = 20.0f;
  static constexpr float kRest = 60.0f;
  static constexpr float kMuzzle = 18.0f;
  static constexpr uint32_t kVolleySound = 0xE1681426u;
  static constexpr uint32_t kSoundGroup = 0x8001;
  static constexpr int32_t kSoundPriority = 128;

  cEmWorkT07() : cEmWorkT07(0, 0, 0, 0, 0) {}
  cEmWorkT07(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cEmWorkT07() override;

  static cEmWorkT07* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }
  static QelWorkBase* createFromSet(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                    int32_t c, uint32_t setName);

  const char* getHitParamLabel() override { return "EMH07_01"; }
  int32_t getViewType() override { return kViewTop; }
  bool coMain(QEL_CO_PARAMS) override;
  int32_t getSpriteSizeClass() override { return 1; }
  bool getStopClothOption() override { return false; }
  // Stands still in the wait pose of the current mode.
  void freezeSeq() override;

  void playTrackByIndex(int32_t index);
  // One volley: the sound, then a shell 18 pixels out on each side of the
  // axis (degrees, direction (sin a, cos a)), flying apart. A shell that
  // cannot be made is not fired.
  void fireShellPair(float angleDeg);

  bool coActionStand(QEL_CO_PARAMS);
  bool coActionRotate(QEL_CO_PARAMS);

  int32_t mMode = kStraight;
  float mBaseAngle = 0.0f;
  uint32_t mStateFlags = 0;

 private:
  void switchMode();
};
