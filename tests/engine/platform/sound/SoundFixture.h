/*
 * Gives sound tests an engine whose reads, bank and output are all under the test's control. SetUp
 * creates the engine and hooks its read and bank functions to the members here, but does not start
 * the output; a test fills files and bank first as needed and then calls boot(). TearDown destroys
 * the engine.
 */
#pragma once
// A sound engine in pull mode with in-memory group files and a bank, and
// helpers that step frames and render the mix.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"
#include "port/audio/QelAudioMixer.h"
#include "tools/sound/QelSoundWriter.h"

class SoundFixture : public ::testing::Test {
 protected:
  using PlayerSPtr = QelSSoundEng::QelPlayerSPtr;
  using P = QelSSoundEng::QelPlayer;

  // Keyed by the full name the engine asks for, including the .bigrp ending.
  std::map<std::string, QelBytes> files;
  std::vector<std::string> requested;
  // Passed on to the read results to delay them; it is picked up when a read is requested, so set
  // it before play() or loadGroup().
  uint32_t loadPolls = 0;
  QelBytes bank;
  QelSSoundEng* eng = nullptr;
  bool startSequencer = false;

  void SetUp() override {
    QelSSoundEng::QelOptions o;
    o.pullMode = true;
    o.startSequencer = startSequencer;
    eng = QelSSoundEng::create(o);
    eng->setReadFunc([this](const std::string& name) -> QelTSharedPointer<QelSoundReadRequest> {
      requested.push_back(name);
      auto it = files.find(name);
      // An unknown name still yields a request object, one that reports failure.
      if (it == files.end()) return new QelSoundReadResult(false, {}, loadPolls);
      return new QelSoundReadResult(true, it->second, loadPolls);
    });
    eng->setBankFunc([this](std::vector<uint8_t>& b) {
      if (bank.empty()) return false;
      b = bank;
      return true;
    });
  }
  void TearDown() override { QelSSoundEng::destroy(); }

  void boot() { eng->createXAudio2(); }

  void frame() {
    eng->updateFrame();
  }

  std::vector<float> render(uint32_t frames) {
    std::vector<float> out(frames * 2);
    eng->mixer()->render(out.data(), frames);
    return out;
  }

  QelTSharedPointer<QelResSoundData> loadGroup(const std::string& name, const QelBytes& bytes) {
    files[name + ".bigrp"] = bytes;
    auto r = eng->loadGroup(name);
    // One update lets the load finish when loadPolls is 0. The caller must keep the returned
    // handle for as long as it needs the cues.
    frame();
    return r;
  }

  // A DCT cue of constant parts (a constant survives the codec exactly).
  static QelPcmCueSpec constantCue(uint32_t key, uint32_t introFrames, int16_t introValue, uint32_t loopFrames,
                                   int16_t loopValue, bool loop) {
    QelPcmCueSpec c;
    c.key = key;
    c.kind = 3;
    c.rate = 48000;
    c.channels = 1;
    c.flags = loop ? 1 : 0;
    c.introFrames = introFrames;
    c.loopFrames = loopFrames;
    std::vector<int16_t> a(introFrames, introValue), b(loopFrames, loopValue);
    // A part with no frames stays empty rather than being encoded.
    if (introFrames) c.intro = qelEncodeDct(a.data(), introFrames, 1, 1, 16);
    if (loopFrames) c.loop = qelEncodeDct(b.data(), loopFrames, 1, 1, 16);
    return c;
  }
};
