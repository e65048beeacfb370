#pragma once
// The web the first boss spins in its web attack: four straight strands,
// each cutting off one corner of the view, shot one after the other along
// their own lines onto their places, where they stay and hurt the player
// through the hit rectangles of their animation until the boss ends the web
// (by raising its kill flag) or is defeated. The boss reads the strands back
// to run along them and to drop its spiders onto them. The web crackles
// with a held sound from 75 frames on.
#include <cstdint>
#include <string>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cEffWork.h"

class cWork;

class cEffBs01Yarn : public cEffWork {
  QEL_DECLARE_DTI(cEffBs01Yarn)
 public:
  using SPtr = QelTSharedPointer<cEffBs01Yarn>;
  static constexpr uint32_t kWorkDef = 6;
  static constexpr int32_t kLayer = 8;
  static constexpr int32_t kStrandCount = 4;
  static constexpr int32_t kStrandDrawLayer = 22;
  static constexpr const char* kPackage = "Bs01_01.osb";
  // Between two strands' shots; a strand's flight onto its place; from its
  // arrival to its idle animation; from the web's start to the crackle.
  static constexpr float kShotInterval = 15.0f, kFlightFrames = 15.0f, kIdleDelay = 60.0f, kCrackleDelay = 75.0f;
  static constexpr float kViewHalfWidth = 208.0f, kViewHalfHeight = 120.0f;
  static constexpr uint32_t kCrackleSound = 0xE0944D28u, kSoundGroup = 0x8001u;

  // One strand as stored: its kind (0 to 3, the corner it cuts) and its ends.
  struct cStrandData {
    int32_t kind = 0;
    QelVec3 start;
    QelVec3 end;
  };
  // What getStrand answers: the stored strand and the unit vector from its
  // start to its end (zero for a strand of no length).
  struct cStrand {
    int32_t kind = 0;
    QelVec3 start;
    QelVec3 end;
    QelVec3 direction;
  };

  struct QelCoArgscoActionYarnShot : QelTask::QelCoArgs {};
  struct QelCoArgscoSeBiribiri : QelTask::QelCoArgs {};
  struct QelCoArgscoObjSeqYarn : QelTask::QelCoArgs {
    explicit QelCoArgscoObjSeqYarn(int32_t index = 0) : index(index) {}
    int32_t index;
  };

  cEffBs01Yarn() : cEffBs01Yarn(0, 0, 0, 0) {}
  cEffBs01Yarn(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cEffBs01Yarn() override;

  static cEffBs01Yarn* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // A web of the owner at the camera position under the current scene's
  // layer 8; null when there is no current scene (it would never run).
  static cEffBs01Yarn* create(cWork* owner);
  // Strand 0 to 3 as stored; an index outside them answers a zero record.
  cStrand getStrand(int32_t index) const;

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionYarnShot(QEL_CO_PARAMS);
  bool coObjSeqYarn(QEL_CO_PARAMS);
  bool coSeBiribiri(QEL_CO_PARAMS);

  // Fills the four strands around the web's position inside the view
  // rectangle {left, top, right, bottom}, then swaps ends and shuffles
  // them by the random generator.
  void fillStrands(const float view[4]);

  QelTWeakPointer<cWork> mOwner;
  cStrandData mStrands[kStrandCount];
  std::string mTrackName = "main";
};
