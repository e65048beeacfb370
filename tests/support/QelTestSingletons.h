#pragma once
// Engine singletons for tests that need a few services but not the frame
// loop: the named ones are created in the start-up table's order and, when
// the helper goes, destroyed newest first. Sound mixes on demand and its MIDI
// sequencer is stepped by the test unless the test asks for the thread.
#include <string>
#include <vector>

class QelTestSingletons {
 public:
  explicit QelTestSingletons(std::vector<std::string> names, bool sequencerThread = false);
  ~QelTestSingletons();
  QelTestSingletons(const QelTestSingletons&) = delete;
  QelTestSingletons& operator=(const QelTestSingletons&) = delete;

  // Destroys them now (tests of a service's shutdown); a singleton the test
  // destroyed itself is skipped.
  void destroy();

 private:
  std::vector<std::string> mNames;
};
