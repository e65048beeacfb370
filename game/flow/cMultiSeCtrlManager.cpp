/*
 * Starts sound effects and stores each under its label and group, so a repeated request returns
 * the stored sound.
 */
#include "game/flow/cMultiSeCtrlManager.h"

#include "engine/platform/sound/QelSoundPlayer.h"

QEL_DEFINE_DTI(cMultiSeCtrlManager, QelObject)

QelSSoundEng::QelPlayerSPtr qelGamePlaySE(uint32_t label, uint32_t group) {
  if (label == 0xFFFFFFFFu && group == 0xFFFFFFFFu) return nullptr;
  QelSSoundEng* sound = QelSSoundEng::getInstance();
  if (!sound) return nullptr;
  // A group of 0x0205 plays in slot 5 with priority 2.
  return sound->play(static_cast<uint8_t>(group), static_cast<uint8_t>(group >> 8), label, 1.0f, 1.0f, nullptr);
}

cMultiSeCtrlManager::~cMultiSeCtrlManager() {
  for (auto& [key, sound] : mRequests)
    if (sound) sound->stopWithFade(0.0f);
  mRequests.clear();
}

cMultiSeCtrlManager::SoundSPtr cMultiSeCtrlManager::startSE(uint32_t label, uint32_t group) {
  auto [it, added] = mRequests.try_emplace({label, group});
  // A start that yields nothing is stored as well, so it is not retried before clearRequests.
  if (added) it->second = qelGamePlaySE(label, group);
  return it->second;
}
