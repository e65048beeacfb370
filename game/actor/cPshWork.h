#pragma once
// The base of every shot the player fires. A player shot is on the player's
// side of the hit groups, mirrors its sprite with its facing, moves free of
// the terrain unless a derived shot says otherwise, joins the game's
// player-shot group and hands its own list of fixed hit rectangles to the
// hit engine every frame.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "game/actor/cActWork.h"
#include "game/actor/cHitRectList.h"

class cPshWork : public cActWork {
  QEL_DECLARE_DTI(cPshWork)
 public:
  using SPtr = QelTSharedPointer<cPshWork>;

  // The hit-rectangle list runs in the bucket of the hit work's post
  // process, after it (the post process empties the rectangle sets).
  static constexpr uint32_t kRegistHitRectPriority = kPostProcPriority;

  cPshWork() : cPshWork(0, 0, 0, 0, 0) {}
  // The user word goes to the task node's user word, which effects spawned
  // for the shot take over.
  cPshWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cPshWork() override;

  static cPshWork* dtiCast(QelObjectBase* object) { return object ? castFrom(object) : nullptr; }

  // Only waits: the shot bases that move replace it with their own movement.
  bool coAdjust(QEL_CO_PARAMS) override;
  // Every frame hands mHitRectList to the hit engine under the shot's hit
  // parameters, following the shot's own node.
  bool coRegistHitRect(QEL_CO_PARAMS);

  // Coroutine bodies the side-view and top-view shot bases share: each base's
  // watcher or action of that purpose runs one on its own fields.
  // Takes the time step off the limit each frame and sets the flag once the
  // limit is used up.
  bool coCountDownEnd(QEL_CO_PARAMS, float& timeLimit, uint8_t& timedOut);
  // Sets the flag once the terrain step reports a contact.
  bool coTerrainContactEnd(QEL_CO_PARAMS, uint8_t& terrainHit);
  // Ends the shot once it is no longer near the screen.
  bool coScreenOutKill(QEL_CO_PARAMS);
  // Yields every frame and never ends by itself.
  bool coIdle(QEL_CO_PARAMS);
  // Ends the shot.
  bool coKill(QEL_CO_PARAMS);

  // The track name of the shot's sequence.
  QelString mSeqName;
  // Left to the derived shots; false at construction.
  bool mSpareFlag = false;
  // The shot's fixed attack and defence rectangles, declared by the derived
  // shots.
  cHitRectList mHitRectList;
};
