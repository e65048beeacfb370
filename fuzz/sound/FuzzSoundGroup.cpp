// Group-file and bank parsing, then playing every cue of the group: the cue
// table, every record's fields, chunk feeding over whatever the parts hold,
// MIDI cues over whatever their files hold, and the bank's group table.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundGroupData.h"
#include "engine/platform/sound/QelSoundMIDIPlayer.h"
#include "port/audio/QelAudioMixer.h"

namespace {
QelSSoundEng* engine() {
  // Built on the first input and never deleted, so later inputs share one engine and its state;
  // that is why each input ends by stopping its players and releasing its group.
  static QelSSoundEng* eng = [] {
    QelSSoundEng::QelOptions o;
    // The harness itself pulls the sound through render() and steps the sequencer, which ties
    // progress to the loop below instead of to real time.
    o.pullMode = true;
    o.startSequencer = false;
    QelSSoundEng* e = QelSSoundEng::create(o);
    e->setBankFunc([](std::vector<uint8_t>&) { return false; });
    e->setReadFunc([](const std::string&) -> QelTSharedPointer<QelSoundReadRequest> {
      return new QelSoundReadResult(false, {});
    });
    e->createXAudio2();
    return e;
  }();
  return eng;
}

// Players are updated and groups pruned before queued releases are handled. The player lock is
// dropped before the cue lock is taken, so this function never holds both.
void frame(QelSSoundEng* eng) {
  {
    std::lock_guard<std::recursive_mutex> lock(eng->playerLock());
    eng->updatePlayers();
    eng->pruneGroups();
  }
  std::lock_guard<std::recursive_mutex> lock(eng->cueLock());
  eng->releaseQueuedGroups();
}
}  // namespace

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
  QelSSoundEng* eng = engine();
  eng->loadBankData(data, size);
  {
    std::lock_guard<std::recursive_mutex> lock(eng->cueLock());
    eng->registerCues(g);
  }
  std::vector<QelSSoundEng::QelPlayerSPtr> players;
  // With i at most 5, the cast to uint8_t loses nothing and the last float argument runs from 1.0
  // to 6.0.
  for (size_t i = 0; i < g->cues().size() && i < 6; ++i)
    players.push_back(eng->play(static_cast<uint8_t>(i), 128, g->cues()[i].key, 1.0f, 1.0f + i, nullptr));
  std::vector<float> out(800 * 2);
  for (int f = 0; f < 6; ++f) {
    eng->mixer()->render(out.data(), 800);
    QelSoundMIDIPlayer::getInstance()->sequencerStep(0.05);
    frame(eng);
  }
  for (auto& p : players) p->stopWithFade(0);
  eng->queueGroupRelease(g);
  // Drops the harness's own reference before the closing frames, so it can't keep the group alive
  // through them; begin and end must not be used from here on.
  g = nullptr;
  QelSoundMIDIPlayer::getInstance()->sequencerStep(0.0);
  QelSoundMIDIPlayer::getInstance()->sequencerStep(0.0);
  frame(eng);
  frame(eng);
  players.clear();
  return 0;
}
