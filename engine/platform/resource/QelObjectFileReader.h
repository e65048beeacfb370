#pragma once
// Reads a JSON object file into a live object, one step per frame: the file is
// opened and read whole on the caller's thread, decoded on the decoder's own
// thread, then applied by a serializer in mode 0. What the decoder built is
// applied even when the text had a syntax error.
#include <cstdint>
#include <string>

#include "engine/core/data/QelJSONDecoder.h"
#include "engine/core/text/QelString.h"

class QelObjectBase;

class QelObjectFileReader {
 public:
  enum Status : uint8_t { kLoaded = 0, kUnreadable = 1 };

  // `target` must outlive the reader; `pathMode` as for QelFile.
  QelObjectFileReader(QelObjectBase* target, const std::string& name, int pathMode);

  // Returns true once finished; until then call it again next frame.
  bool step();
  uint8_t status() const { return mStatus; }

  // The apply step on a document already in memory (tests, tools, fuzzing).
  // Returns the decoder's outcome; the partial tree is applied either way.
  static bool applyText(QelObjectBase* target, const char* text, const char* name = "");

 private:
  QelObjectBase* mTarget;
  QelString mName;
  int mPathMode;
  uint8_t mStatus = kLoaded;
  bool mStarted = false;
  bool mDone = false;
  QelJSONDecoder::SPtr mDecoder;
};
