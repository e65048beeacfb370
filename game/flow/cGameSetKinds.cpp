/*
 * Pairs set kinds with the functions that create their works and installs each pair in turn; a
 * kind the install call refuses is reported on stderr and the rest still go in.
 */
#include "game/flow/cGameSetKinds.h"

#include <cstdio>

#include "engine/platform/resource/QelSSetEng.h"
#include "game/gimmicks/cGmkWorkff.h"
#include "game/gimmicks/cNpcWork00.h"

namespace {

struct SetKindCreate {
  uint32_t kind;
  QelSetCreateFunc create;
};

const SetKindCreate kGameSetKinds[] = {
    {0x600FF, &cGmkWorkff::createFromSet},
    {0xA0000, &cNpcWork00::createFromSet},
};

}  // namespace

void installGameSetKinds() {
  for (const SetKindCreate& entry : kGameSetKinds)
    if (!qelSetKindInstallCreate(entry.kind, entry.create))
      std::fprintf(stderr, "Set kind 0x%x is not in the set-kind table\n", entry.kind);
}
