// Group-file and bank parsing: the cue table, every record's fields and
// the bank's group table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundGroupData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QelSoundGroupDataSPtr g(new QelSoundGroupData(std::vector<uint8_t>(data, data + size)));
  const uint8_t* begin = g->bytes().data();
  const uint8_t* end = begin + g->bytes().size();
  for (const QelSoundCue& c : g->cues()) {
    // Every part a cue names lies inside the file.
    if (c.introData && (c.introData < begin || c.introData + c.introSize > end)) __builtin_trap();
    if (c.loopData && (c.loopData < begin || c.loopData + c.loopSize > end)) __builtin_trap();
    if (c.smfData && (c.smfData < begin || c.smfData + c.smfSize > end)) __builtin_trap();
    if (c.instrumentData && (c.instrumentData < begin || c.instrumentData + c.instrumentSize > end)) __builtin_trap();
  }
  static QelSSoundEng* eng = [] {
    QelSSoundEng::QelOptions o;
    o.pullMode = true;
    o.startSequencer = false;
    return QelSSoundEng::create(o);
  }();
  eng->loadBankData(data, size);
  return 0;
}
