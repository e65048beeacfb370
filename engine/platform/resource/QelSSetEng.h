#pragma once
// The set registry: for every set kind, the class of work made for it, the
// scene-context layer it lives under, how far beyond the screen it stays and
// which files must be loaded before it can appear. Set kinds are plain
// numbers: category in the high 16 bits, number within it in the low 16.
#include <cstdint>
#include <map>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelSingleton.h"
#include "engine/platform/resource/QelResSetData.h"

class QelWorkBase;

// Makes the work of a kind at `pos`, unreferenced: the caller takes the first
// reference. Null when no work was made.
using QelSetCreateFunc = QelWorkBase* (*)(const QelVec3& pos, uint32_t kind, uint8_t param, int32_t a, int32_t b,
                                          int32_t c, uint32_t setName);

struct QelSetKindRecord {
  uint32_t kind;
  // The scene-context layer (0-31) the work is added under.
  uint32_t layer;
  // File names joined by "|"; empty when nothing is loaded.
  const char* resources;
  QelSetCreateFunc create;
  // World units beyond half the screen within which the kind spawns.
  float margin;
};

// The scene's record the registry points at while the scene is current.
struct QelSetState {
  QelResSetData::SPtr mAreaHolder;
  // Set layers run a new work's tree in the frame it is made.
  uint8_t mStartAtOnce = 0;
  // While set (the game menu is open) set layers place no new works.
  uint8_t mPause = 0;
};

// The static table, in its fixed order; only the game's create functions
// are written into it, once, at program start.
const QelSetKindRecord* qelSetKindTable();
int qelSetKindCount();
// Gives the table's record of `kind` the create function of the class the
// game makes for it (the engine knows no game class). The game fills its
// functions in at program start, before the first scene; false for a kind
// the table lacks or a null function, which leave the table as it was.
bool qelSetKindInstallCreate(uint32_t kind, QelSetCreateFunc create);

class QelSSetEng : public QelTSingleton<QelSSetEng> {
 public:
  QelSSetEng() = default;
  ~QelSSetEng() override;

  // Indexes every record of the table by kind; again gives the same index.
  void registerSetKinds();
  // Indexes a record that is not in the table, over any of the same kind:
  // for tests and tools that bring kinds of their own. The record must
  // outlive the registry.
  void overrideRecord(const QelSetKindRecord* record) { mIndex[record->kind] = record; }
  // The record of `kind`, or null when the index has none.
  const QelSetKindRecord* find(uint32_t kind) const;
  // A copy of the record of (category << 16) | number, searched from the
  // last record towards the first; all zero when the table has none.
  static QelSetKindRecord findSetKind(uint32_t category, uint32_t number);

  QelSetState* currentSetState() const { return mCurrent; }
  void setCurrentSetState(QelSetState* state) { mCurrent = state; }

 private:
  QelSetState* mCurrent = nullptr;
  std::map<uint32_t, const QelSetKindRecord*> mIndex;
};
