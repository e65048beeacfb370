#pragma once
// The game's work groups: membership lists that game code walks every frame.
// A walk survives its callback removing any member, not only the current
// one: each running walk keeps a cursor on its current member, and a
// removal steps every cursor that points at the leaving member past it.
#include <cstdint>
#include <vector>

#include "engine/core/math/QelVec3.h"
#include "engine/core/task/QelWorkGroup.h"

class cActWork;
class cEmWork;
class cGmkWork;
class cGmkWork25Slime;
class cMBsWorkB01;

class cWorkGroup : public QelWorkGroup {
 public:
  // The groups of the game in progress, by index.
  enum Index : int32_t {
    kPlayers = 0,
    kEnemies = 1,
    kHitWorks = 2,
    kPlayerShots = 3,
    kEnemyShots = 4,
    kPlayerSide = 5,
    kGimmicks = 6,
    // The torch bombs, each for its life.
    kTorches = 7,
    kCount = 8,
  };

  cWorkGroup() = default;
  ~cWorkGroup() override = default;

  // Calls f(work) for every member in list order. Each work is held for
  // the call; members added during the walk are reached as well.
  template <class F>
  void forEach(F&& f) {
    Cursor cursor(*this);
    while (cursor.it != mMembers.end()) {
      QelWorkBase::SPtr work(*cursor.it);
      cursor.stepped = false;
      f(work.get());
      if (!cursor.stepped) ++cursor.it;
    }
  }
  // Takes every member out, each with its group-leave hook.
  void removeAll();
  // Appends every boss and mid-boss member (node type 2) in list order.
  void collectBsWorks(std::vector<QelWorkBase*>& out);
  // Appends every member that is an enemy work or derived, in list order.
  void getEmWorkList(std::vector<cEmWork*>& out);
  // Appends, in list order, every enemy member whose centre lies strictly
  // closer to the point than the radius; FLT_MAX takes every enemy.
  void getEmWorkListInRange(float radius, const QelVec3& point, std::vector<cEmWork*>& out);
  // Appends, in list order, every action-actor member whose centre lies
  // strictly within `horizontal` of the point in x and strictly within
  // `vertical` in y; FLT_MAX takes any distance on its axis.
  void getActWorkListInRange(std::vector<cActWork*>& out, const QelVec3& point, float vertical, float horizontal);
  // Appends every member that is a gimmick work or derived, in list order.
  // Defined with the gimmick base (game/gimmicks/cGmkWork.cpp).
  void getGmkWorkList(std::vector<cGmkWork*>& out);
  // Appends every slime member (gimmick 25) in list order. Defined with the
  // slime (game/gimmicks/cGmkWork25.cpp).
  void getSlimeList(std::vector<cGmkWork25Slime*>& out);
  // Appends every mid-boss B01 member or derived in list order. Defined
  // with B01's shots (game/mid_bosses/cMBsWorkB01Shots.cpp).
  void getMBsWorkB01List(std::vector<cMBsWorkB01*>& out);

 protected:
  void eraseMember(List::iterator entry) override;

 private:
  struct Cursor {
    explicit Cursor(cWorkGroup& g);
    ~Cursor();
    cWorkGroup& group;
    List::iterator it;
    // Set when a removal already moved the cursor to the next member.
    bool stepped = false;
  };
  std::vector<Cursor*> mCursors;
};

// The group of that index (cWorkGroup::Index) of the game manager, or null
// outside 0 to 7 or without a game manager.
cWorkGroup* getWorkGroup(int32_t index);

