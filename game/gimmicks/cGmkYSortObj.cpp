/*
 * Shows one depth-sorted sprite chosen from a per-class table. Each derived constructor passes its
 * file and rows to the shared setup, which picks the row by creation value 0.
 */
#include "game/gimmicks/cGmkYSortObj.h"

#include <cstdio>
#include <iterator>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cGmkYSortObjBase, cGmkWork)
QEL_DEFINE_DTI(cGmkYSortObjMapA, cGmkYSortObjBase)
QEL_DEFINE_DTI(cGmkYSortObjMapF, cGmkYSortObjBase)

namespace {

constexpr cGmkYSortObjBase::Row kMapARows[] = {{"MapEff_A01", 0.0f}};
constexpr cGmkYSortObjBase::Row kMapFRows[] = {{"SandPillar", 0.0f}, {"SnowPillar", 0.0f}};

}  // namespace

void cGmkYSortObjBase::setup(const Setup& setup) {
  const int32_t row = mCreateArgs[0];
  if (row < 0 || static_cast<size_t>(row) >= setup.rowCount) {
    // Set data must not name such a row; one that does shows nothing.
    static bool logged = false;
    // The flag belongs to the base class's function, so both derived classes share it and only the
    // first bad row is reported.
    if (!logged) std::fprintf(stderr, "%s: no scenery row %d\n", setup.fileName, row);
    logged = true;
    return;
  }
  mSeq.load(setup.fileName, this, kSpriteLayer);
  mSeq.play(hashName(setup.rows[row].track));
  // The sequence is tested because there may be none after the load; sorting is then skipped.
  if (QelObjSeq* seq = mSeq.get()) addDispSortObjSeqLayer(this, seq, setup.rows[row].sortKey, kSortLayer);
}

cGmkYSortObjMapA::cGmkYSortObjMapA(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkYSortObjBase(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  // The base constructor has already stored the creation values by now, so setup can read the row
  // number.
  setup({"MapEff_A.osb", kMapARows, std::size(kMapARows)});
}

cGmkYSortObjMapF::cGmkYSortObjMapF(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cGmkYSortObjBase(a, b, c, d, userWord) {
  setWorkDef(kWorkDef);
  setup({"MapEff_F.osb", kMapFRows, std::size(kMapFRows)});
}
