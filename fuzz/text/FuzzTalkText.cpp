// A talk page of any bytes through the markup parser: the speaker and the
// portrait stay inside their tables, the text never outgrows the page by
// more than the rewritten emoji tags allow, and a page without tags comes
// back as it stood, carriage returns dropped, with its zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/menus/cTalkText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the page and its zero byte, so a read past it is caught.
  const std::string page(reinterpret_cast<const char*>(data), size);
  const HudWorkTalk::cTalkText out = HudWorkTalk::parseTalkText(page.c_str());
  if (out.mSpeaker != 0 && out.mSpeaker != 1) std::abort();
  if (out.mFace < 0 || out.mFace >= HudWorkTalk::kFaceCount) std::abort();
  const std::string read = page.substr(0, page.find('\0'));
  // "<EMOJI/" becomes "<emoji/": only the closing '>' and the zero are added.
  if (out.mText.size() > read.size() + 1) std::abort();
  if (read.find('<') == std::string::npos) {
    std::string plain;
    for (char c : read)
      if (c != '\r') plain.push_back(c);
    plain.push_back('\0');
    if (out.mText != plain || out.mSpeaker != 0 || out.mFace != 0) std::abort();
  }
  return 0;
}
