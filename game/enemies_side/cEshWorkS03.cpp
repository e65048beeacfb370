/*
 * Hands spawn blocks to one process-wide maker pointer, which a later setMaker call replaces.
 */
#include "game/enemies_side/cEshWorkS03.h"

namespace {
cEshWorkS03::Maker gMaker = nullptr;
}  // namespace

cWork* cEshWorkS03::create(const cCreateInfo& info) { return gMaker != nullptr ? gMaker(info) : nullptr; }

void cEshWorkS03::setMaker(Maker maker) { gMaker = maker; }
