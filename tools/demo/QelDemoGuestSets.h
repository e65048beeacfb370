#pragma once
// The guest pilot's object sets: a stage played by the guest loads
// "set_skarle_<key>.stb" in place of its standard set. Her maps hold the
// same triggers, items, enemies and doors as the standard ones, so every
// stage set the demo writes gets her copy, except where a writer of its own
// has already written hers (area A's two stages and the final area, whose
// guest sets add her rooms and doors).
#include <string>

struct QelDataPathContext;

namespace qeldemo {

// The keys of the stages whose sets the guest loads under her own name.
extern const char* const kGuestSetKeys[];
extern const int kGuestSetKeyCount;

// Writes the guest's set of every stage key whose standard set is written
// and whose guest set is not; run after every other writer of sets.
bool writeGuestSets(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
