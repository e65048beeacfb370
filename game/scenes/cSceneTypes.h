#pragma once
// Every scene class the game requests by name, in one table. A class joins
// the type registry only when its object file is in the program, so the
// scene manager reaches this table before it looks a name up.
#include <cstddef>

class cSceneDTI;

struct cSceneTypeTable {
  const cSceneDTI* const* types;
  size_t count;
};
cSceneTypeTable gameSceneTypes();
