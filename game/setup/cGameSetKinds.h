#pragma once
// The create functions of the set kinds whose classes the game builds, in
// one table. The engine's set-kind table names every kind; the game fills
// in the functions of its own classes at program start.

// Installs every function of the table, and the items as the actors' drop
// service; a second call changes nothing.
void installGameSetKinds();
