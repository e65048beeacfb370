/*
 * Splits a talk page into plain text, a speaker and a face in one pass over its bytes. A small
 * stack of modes decides what a byte means, and matchers spot keywords and face names byte by byte
 * without buffering the tag. Emoji tags are written back into the text, while other tags leave
 * nothing in it.
 */
#include "game/menus/cTalkText.h"

#include <array>

namespace HudWorkTalk {

// A row's position is the number parseTalkText stores in mFace, so reordering rows changes what a
// face number means. Names have to be upper case, because the matcher raises the page's letters
// but not the table's.
const cTalkFaceName kTalkFaces[kFaceCount] = {
    {"FACE_NAZO_00", nullptr},           {"FACE_DORRAN_00", "Face01_01.osb"},  {"FACE_DORRAN_01", "Face01_02.osb"},
    {"FACE_DORRAN_02", "Face01_03.osb"}, {"FACE_LISME_00", "Face02_01.osb"},   {"FACE_LISME_01", "Face02_02.osb"},
    {"FACE_LISME_02", "Face02_03.osb"},  {"FACE_LISME_03", "Face02_04.osb"},   {"FACE_LISME_04", "Face02_05.osb"},
    {"FACE_HOBB_00", "Face03_01.osb"},   {"FACE_PUKKAA_00", "Face04_01.osb"},  {"FACE_RIVO_00", "Face05_01.osb"},
    {"FACE_RIVO_01", "Face05_02.osb"},   {"FACE_CASTELL_00", "Face06_01.osb"}, {"FACE_MERVA_00", "Face07_01.osb"},
    {"FACE_MERVA_01", "Face07_02.osb"},  {"FACE_HALDERN_00", "Face08_01.osb"}, {"FACE_TUVIS_00", "Face09_01.osb"},
    {"FACE_PRENDO_00", "Face10_01.osb"}, {"FACE_OSTRIL_00", "Face11_01.osb"},  {"FACE_NUBI_00", "Face12_01.osb"},
};

namespace {

enum class Mode { Text, Tag, Face, Emoji };

// Follows one keyword from the first byte of a tag: it dies at the first
// byte that differs and completes once, after the keyword's last byte.
struct Matcher {
  const char* word = "";
  int32_t pos = 0;
  bool live = false;

  void restart(const char* w) {
    word = w;
    pos = 0;
    live = true;
  }
  // True when this byte completed the keyword.
  bool offer(uint8_t c) {
    if (!live) return false;
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    // The first wrong byte kills the matcher until restart, so a keyword counts only at the start
    // of a tag: "<xMAIN>" sets no speaker.
    if (static_cast<uint8_t>(word[pos]) != c) {
      live = false;
      return false;
    }
    if (word[++pos] != '\0') return false;
    live = false;
    return true;
  }
};

constexpr const char* kKeywords[] = {"MAIN", "SUB", "TFACE/", "EMOJI/"};
enum Keyword { kMain, kSub, kTFace, kEmoji, kKeywordCount };

bool isSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

cTalkText parseTalkText(const char* page) {
  cTalkText out;
  if (!page) page = "";
  // TEXT at the bottom, then at most TAG and one of FACE or EMOJI on it.
  std::array<Mode, 3> stack{Mode::Text};
  int32_t depth = 1;
  Matcher keywords[kKeywordCount];
  Matcher faces[kFaceCount];
  for (const char* p = page;; ++p) {
    const uint8_t c = static_cast<uint8_t>(*p);
    switch (stack[depth - 1]) {
      case Mode::Text:
        if (c == '<') {
          stack[depth++] = Mode::Tag;
          for (int32_t k = 0; k < kKeywordCount; ++k) keywords[k].restart(kKeywords[k]);
        } else if (c != '\r') {
          out.mText.push_back(static_cast<char>(c));
        }
        break;
      case Mode::Tag:
        if (isSpace(c)) break;
        if (c == '>') {
          --depth;
          break;
        }
        for (int32_t k = 0; k < kKeywordCount; ++k) {
          // The four keywords start with different letters, so at most one is still live after the
          // first byte and the loop can stop at a match.
          if (!keywords[k].offer(c)) continue;
          if (k == kMain) out.mSpeaker = 0;
          if (k == kSub) out.mSpeaker = 1;
          if (k == kTFace) {
            stack[depth++] = Mode::Face;
            for (int32_t f = 0; f < kFaceCount; ++f) faces[f].restart(kTalkFaces[f].markup);
          }
          if (k == kEmoji) {
            // The prefix is written in lower case whatever the page used, and the name follows
            // with its case kept: "<EMOJI/A>" becomes "<emoji/A>".
            out.mText += "<emoji/";
            stack[depth++] = Mode::Emoji;
          }
          break;
        }
        break;
      case Mode::Face:
        if (isSpace(c)) break;
        if (c == '>') {
          // One '>' closes both the face and the tag around it. In "<TFACE/FACE_LISME_01>Hi" the
          // last '1' sets mFace to 5, depth goes from 3 to 1, and "Hi" is text again.
          depth -= 2;
          break;
        }
        for (int32_t f = 0; f < kFaceCount; ++f)
          if (faces[f].offer(c)) out.mFace = f;
        break;
      case Mode::Emoji:
        if (isSpace(c)) break;
        if (c == '>') {
          depth -= 2;
          out.mText.push_back('>');
          break;
        }
        out.mText.push_back(static_cast<char>(c));
        break;
    }
    // Checked in every mode, so a tag that is never closed still ends with the page.
    if (c == '\0') break;
  }
  return out;
}

}  // namespace HudWorkTalk
