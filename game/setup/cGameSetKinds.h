#pragma once
// The create functions of the set kinds whose classes the game builds, in
// one table. The engine's set-kind table names every kind; the game fills
// in the functions of its own classes at program start, and the special-attack
// cut-in demo gets the makers of its allies.
#include <cstdint>

class cWork;
struct QelVec3;

// Installs every function of the table, and the items as the actors' drop
// service; a second call changes nothing.
void installGameSetKinds();

// The cut-in demo's ally of that number (0 Pellit, 1 Oyla, 2 Zudrel) at the
// demo's target point, not yet in a scene; null for another number.
cWork* createCutInAlly(int32_t ally, const QelVec3& at);
