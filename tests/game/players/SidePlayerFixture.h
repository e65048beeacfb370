#pragma once
// The newer side-view framework on a fixture stage: a concrete player of
// the framework standing in for its real user (one body track per state
// code, the pilot's hit-point byte), placed on the pilots' stage fixture.
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/players/cPlSideBase.h"
#include "game/players/cPlSideHumanBase.h"
#include "tests/game/players/PilotFixture.h"

namespace sidetest {

constexpr const char* kPackage = "TestSidePlayer.osb";
constexpr float kTrackLength = 30.0f;
// The body track of each level-0 state code (0 to 14).
inline const std::vector<std::string>& trackNames() {
  static const std::vector<std::string> names = {"Stand",    "Walk",     "Rise",     "Fall",   "Swim",
                                                 "Damage",   "Dead",     "FallDead", "BackDoor", "SideDoor",
                                                 "Crouch",   "Crawl",    "Ladder",   "Climb",  "Board",
                                                 "Walk_L"};
  return names;
}

}  // namespace sidetest

// A framework player on the base: the body track names the state; with
// `facingTracks` walking to the left plays a track of its own.
template <class Base>
class cTestSide : public Base {
 public:
  void setupResources() override {
    typename Base::cSetupParam param;
    this->getSetupParam(param);
    param.mSeqFile = sidetest::kPackage;
    param.mPaletteHash = hashName("TestSidePlayer.osp");
    this->setupWork(param);
  }
  uint32_t getSeqTrack() override {
    const uint8_t state = this->mStateCode[0];
    if (facingTracks && state == cPlSideBase::kStateWalk && this->mDirection == cActWork::kDirLeft)
      return hashName("Walk_L");
    return state < sidetest::trackNames().size() ? hashName(sidetest::trackNames()[state].c_str()) : 0;
  }
  uint8_t* getHpRef() override {
    cGameManager* gm = getGameManager();
    return gm != nullptr ? &gm->mGameRecord[cPlWork::kRecordPilotHp] : nullptr;
  }
  bool facingTracks = false;
};
using cTestSidePlayer = cTestSide<cPlSideBase>;

// The on-foot base's stand-in for the guest: the ladder, crouch and
// boarding checks started next to the base's.
class cTestSideHuman : public cTestSide<cPlSideHumanBase> {
 public:
  void startNormalChecks() override {
    cPlSideHumanBase::startNormalChecks();
    startCheck(&cPlSideHumanBase::coSubAction_ChangeCheck_To_Ladder);
    startCheck(&cPlSideHumanBase::coSubAction_ChangeCheck_To_Crouch);
    startCheck(&cPlSideHumanBase::coSubAction_ChangeCheck_To_GetOnTheVehicle);
  }
};

class SidePlayerTest : public PilotTest {
 protected:
  void SetUp() override {
    PilotTest::SetUp();
    addPackage(sidetest::kPackage, movingPackage(sidetest::trackNames(), sidetest::kTrackLength));
  }
  // The player placed at the point; it sets itself up on the next frame.
  template <class P = cTestSidePlayer>
  P* side(const QelVec3& at, int32_t facing = cActWork::kDirRight) {
    return pilot<P>(at, false, facing);
  }
  cPlSideMoveControl* move(cPlSideBase* p) { return p->moveControl(); }
  // A hit from the right as the hit pass delivers it: filtered ones did no
  // damage, and reaction 1 launches.
  static void hitFromTheRight(cPlSideBase* p, bool filtered = false, bool launch = false) {
    QelHitContact contact;
    contact.mOwn.mX = p->mObjController.mPosition.x;
    contact.mOther.mX = contact.mOwn.mX + 10.0f;
    cHitResultData result;
    result.mDamage = filtered ? 0 : 1;
    result.mFlags = filtered ? cHitResultData::kFiltered : 0;
    result.mReaction = launch ? 1 : 0;
    p->onDamage(contact, 1, result, 0);
  }
};
