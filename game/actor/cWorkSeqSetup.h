#pragma once
// How works and their helpers make object sequences: the sequence takes the
// owner's context word, hangs from `parent` (or the owner's own node when
// the owner is a work), is bound to the current scene context's graph and
// the package by its name hash, samples by point, and becomes the owner's
// child task (threaded first with `runFirst`).
#include <cstdint>

class QelObjParams;
class QelObjSeq;
class QelTaskNode;

// Binds the sequence to the current scene context's graphs and the package
// of that name hash, sampling by point.
void qelBindSceneSeq(QelObjSeq& seq, uint32_t objectHash);
void qelSetUpWorkSeq(QelTaskNode& owner, QelObjSeq& seq, const char* fileName, QelObjParams* parent, bool runFirst);
