/*
 * Keeps only hashes of the names, so clearing matches by hash, not by text.
 */
#include "game/flow/cMultilayerFlag.h"

#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(cMultilayerFlag, QelObject)

void cMultilayerFlag::setFlag(const char* name) { mFlags.push_back(hashName(name)); }

void cMultilayerFlag::clearFlag(const char* name) { std::erase(mFlags, hashName(name)); }
