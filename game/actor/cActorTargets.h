#pragma once
// What the actors' targeting queries need of the player classes, which sit
// above the actor framework: the facing vector of a player work.
#include "engine/core/math/QelVec3.h"

class cWork;

// Writes the facing vector of `work` and answers true when it is a player;
// answers false, leaving `out` alone, for any other work.
using cPlayerFacingFn = bool (*)(cWork* work, QelVec3& out);

// The player classes install their answer; until then no work is a player.
// Returns the previous answer (null for none).
cPlayerFacingFn setPlayerFacingQuery(cPlayerFacingFn query);
// The facing vector of a player work; the zero vector for any other work
// or none.
void getPlayerFacingVec(QelVec3& out, cWork* work);

// The direction of the vector in degrees counter-clockwise from +x, in
// [0, 360); 0 for the zero vector.
float getDirectionDeg360(const QelVec3& v);
