#pragma once
// The fight check of a replay that claims a fight is won: a watch that sees
// every hit point a boss or mid-boss (and its parts) loses while the log
// plays, and faults each loss that did not come from a hit of the player's
// own shots, that met the fighter off the screen, or that its life gauge
// did not follow; at the end the fighter must have fallen. Nothing here
// touches the game's state: the watch only reads, and the hook it sets on
// each hit work's hit parameters hands every contact on to the work's own
// callback unchanged.
//
// A loss counts as the player's when it happens while the hit engine hands
// a work its contacts and one of them is with a work of the player shots'
// family (cPshWork), a forced hit of the player's own weapons (the guest's
// locked laser, the stinger's link), or one a fighter counts as the
// player's doing, whose meeting point (for a forced hit, the work's centre)
// lies inside the camera's view; a part's hit may pass
// damage on to a body. Hit points lost any other way
// (a test's work striking, hit points set) are told as lost outside any
// hit, before the frame the watch saw them in.
//
// A road leg names its fights in the leg table, one line each:
//   legs[1].fights = {{"the first boss", isWork<cBsWork01>}};
// and a replay of its own arms them on its setup before it plays:
//   armFights(setup, "mid-boss-arena.replay", {{"mid-boss A01", isWork<cMBsWorkA01>}});
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/maps/hit/QelHitParams.h"
#include "tests/game/replay/GameReplay.h"

class QelWorkBase;
class cHitWork;

// Whether the work is of the class (or derives from it).
template <class T>
bool isWork(QelWorkBase* work) {
  return T::dtiCast(work) != nullptr;
}
// Whether the work's class is the named one or derives from it.
bool isWorkNamed(QelWorkBase* work, const std::string& className);

struct RoadFighter {
  RoadFighter(std::string name, std::function<bool(QelWorkBase*)> body, std::function<bool(QelWorkBase*)> part = {},
              int32_t falls = 1, bool gauge = true, std::function<bool(QelWorkBase*)> counter = {})
      : name(std::move(name)),
        body(std::move(body)),
        part(std::move(part)),
        falls(falls),
        gauge(gauge),
        counter(std::move(counter)) {}
  // How the failures name it: "the first boss".
  std::string name;
  // The fighter's bodies: the works whose fall wins the fight.
  std::function<bool(QelWorkBase*)> body;
  // Its parts, whose hit points are checked as the bodies' are and whose
  // hits may pass damage on to a body; empty for none.
  std::function<bool(QelWorkBase*)> part;
  // How many bodies must fall (each seen at no hit points).
  int32_t falls = 1;
  // Whether the boss gauge shows the fighter: then a gauge must show a body
  // when one is hit, and its life bar must close on the body's hit points
  // by at least a step a frame.
  bool gauge = true;
  // The works, no player shots, whose hits count as the player's: the game
  // makes them only of the player's own doing, for a fighter the player's
  // shots cannot hurt (the sixth boss hits itself when the player lands
  // hard on it); empty for none.
  std::function<bool(QelWorkBase*)> counter;
  // Whether the bodies keep the sum of their parts' hit points (the fourth
  // boss's body the sum of its heads'): a body then loses hit points
  // outside a hit of its own as far as its parts lost them to the player's
  // shots, and no further.
  bool followsParts = false;
  // Whether a body has begun a fall that is not its hit points' end; empty
  // for bodies that fall at no hit points. The final boss's first form never
  // loses its last points to a hit: the ninth hit it takes starts its
  // scripted death. Such a fall counts when it begins while a player's shot
  // that met the body on the screen is resolved; begun any other way it is
  // told, and the body has not fallen. The hit points the death takes after
  // a fall that counted are its own.
  std::function<bool(QelWorkBase*)> fell;
};

// The watch of one log's fights. Frames count the log's frames from 0.
class RoadFight : public ReplayWatch {
 public:
  RoadFight(std::string log, std::vector<RoadFighter> fighters);
  ~RoadFight() override;
  void look() override;

  // What went wrong, each naming the log, the fighter and the frame; the
  // first few of each fighter only.
  const std::vector<std::string>& faults() const { return mFaults; }
  // The hit points the fighter's bodies and parts lost to the player's
  // shots, and how many bodies fell.
  int32_t lost(size_t fighter) const { return mSeen[fighter].lost; }
  int32_t fallen(size_t fighter) const { return mSeen[fighter].fallen; }
  // The first and last frames in which the fighter lost hit points to the
  // player's shots or began its fall to one; -1 before its first loss.
  int32_t firstHitFrame(size_t fighter) const { return mSeen[fighter].firstHit; }
  int32_t lastHitFrame(size_t fighter) const { return mSeen[fighter].lastHit; }
  // Reports every fault and every fighter that did not fall as a test
  // failure.
  void expectWon() const;
  // The frame the watch is in.
  int32_t frame() const { return mFrame; }
  // The watch of the fights being played now, or null.
  static RoadFight* watching();

  // Called by the hook around one hit work's resolution (internal).
  void aroundResolution(cHitWork* work, const void* results, bool before);

 private:
  struct Tracked {
    size_t fighter = 0;
    bool body = false;
    int32_t hp = 0;
    bool fell = false;
    // Whether the fighter's own fall rule held when last seen.
    bool falling = false;
  };
  struct Seen {
    int32_t lost = 0, fallen = 0, firstHit = -1, lastHit = -1, faults = 0, gaugeStall = 0;
    // What the parts lost to the player's shots, and what the bodies of a
    // fighter that follows its parts lost after them.
    int32_t partsLost = 0, followed = 0;
    bool gaugeSeen = false;
    float gaugeGap = -1.0f, gaugeTarget = -1.0f;
  };
  // What one resolution's contacts say of the work's hits: whether one of
  // the player's shots hit it and met it on the screen, the other works
  // that hit it, and where an off-screen shot met it.
  struct Pass {
    bool byShot = false, onScreen = false;
    std::string others, where;
    float view[4] = {0, 0, 0, 0};
  };
  Pass readContacts(cHitWork* work, const QelHitParams::Results& results) const;
  void fault(size_t fighter, const std::string& what);
  void track();
  void checkGauge(size_t fighter);
  // Whether the fighter's fall rule says the work has begun to fall.
  bool falling(size_t fighter, QelWorkBase* work) const;
  // The tracked works by their hit-parameter serial, with a weak hold.
  std::map<uint64_t, std::pair<QelTWeakPointer<QelWorkBase>, Tracked>> mTracked;
  std::string mLog;
  std::vector<RoadFighter> mFighters;
  std::vector<Seen> mSeen;
  std::vector<std::string> mFaults;
  // Each tracked work's hit points, and whether its fall had begun, before
  // the resolution under way.
  std::map<uint64_t, std::pair<int32_t, bool>> mBefore;
  Pass mPass;
  int32_t mFrame = -1;
};

// Arms the fights on a replay's setup: the watch is made and attached after
// the setup's own start, detached before its own end checks, and its
// faults and falls are reported once the log has played. The watch, for
// checks of its own.
std::shared_ptr<QelTSharedPointer<RoadFight>> armFights(GameReplaySetup& setup, const std::string& log,
                                                         std::vector<RoadFighter> fighters);
