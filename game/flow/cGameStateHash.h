#pragma once
// The game's part of the replays' state hash: what a player could tell apart
// between two runs: the game manager's record and flags, the scene stack, the
// fade, the camera, and where the players and enemies are and how hurt.
class QelStateHasher;
class cApplication;

// Folds the application's game state into `hasher`. The application adds
// this to the state hash while it exists.
void hashGameState(QelStateHasher& hasher, const cApplication& app);
