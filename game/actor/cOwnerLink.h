#pragma once
// A work hung under another work, its owner: the owner's task takes it into
// its child list, so it runs after the owner and goes when the owner goes.
// Linking to null takes the work back out into its own scene layer group.
class cWork;

// A null work, a work linked to itself, or an owner that already hangs
// under the work (which would close a loop) changes nothing.
void linkToOwner(cWork* work, cWork* owner);
