#pragma once
// The markup of a talk page. A page of a talk label is display text with
// tags in angle brackets: <MAIN> or <SUB> picks the speaker slot,
// <TFACE/name> the portrait, and <EMOJI/id> places a pictograph, which the
// parser rewrites into the font engine's own inline tag <emoji/id>. Keywords
// and portrait names match in either letter case and may be broken up by
// whitespace; a tag that begins with anything else is dropped whole.
#include <cstdint>
#include <string>

namespace HudWorkTalk {

// The portraits a page can name; index 0 shows none.
constexpr int32_t kFaceCount = 21;
// The portrait's name in the markup and its package (null for index 0).
struct cTalkFaceName {
  const char* markup;
  const char* package;
};
extern const cTalkFaceName kTalkFaces[kFaceCount];

struct cTalkText {
  // 0 the MAIN slot, 1 the SUB slot.
  int32_t mSpeaker = 0;
  // Index into kTalkFaces.
  int32_t mFace = 0;
  // The characters to show, UTF-8, with the markup gone but for the
  // rewritten emoji tags. It ends with a zero byte when the page ended
  // outside a tag; a page cut off inside a tag has none (or, inside an emoji
  // tag, the bytes read so far and then the zero).
  std::string mText;
};

// Parses one zero-terminated page (null reads as an empty page).
cTalkText parseTalkText(const char* page);

}  // namespace HudWorkTalk
