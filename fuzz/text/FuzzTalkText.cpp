// A talk page of any bytes through the markup parser: the speaker and the
// portrait stay inside their tables, the text never outgrows the page by
// more than the rewritten emoji tags allow, and a page without tags comes
// back as it stood, carriage returns dropped, with its zero byte. What
// follows the page's zero byte is a text tag's argument list, split at
// commas, through each record a tag fills: each takes it or, short of its
// first argument, leaves itself as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/events/cTextInfo.h"
#include "game/menus/cTalkText.h"

namespace {

void tagArguments(const std::string& rest) {
  cTextInfo::Args args;
  size_t from = 0;
  for (size_t comma; (comma = rest.find(',', from)) != std::string::npos; from = comma + 1)
    args.emplace_back(rest.substr(from, comma - from).c_str());
  args.emplace_back(rest.substr(from).c_str());
  // Numbers as the tag parser caches them, as well as texts.
  if (!rest.empty() && (rest[0] & 1)) {
    for (QelString& a : args) a.setInt64(a.toInt64());
  }
  cTextInfo_Select select;
  cTextInfo_TalkerName name;
  cTextInfo_TalkerFace face;
  const bool enough = args.size() >= 2;
  if (select.parseArgs(args) != enough || name.parseArgs(args) != enough || face.parseArgs(args) != enough)
    std::abort();
  if (!enough && (select.mValues[0] != 0 || select.mValues[2] != -1)) std::abort();
}

}  // namespace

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
  const size_t zero = page.find('\0');
  if (zero != std::string::npos) tagArguments(page.substr(zero + 1));
  return 0;
}
