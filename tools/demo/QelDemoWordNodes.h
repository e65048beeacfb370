#pragma once
// The words the demo's pictures show. Every node of a package track whose
// cell is a picture of words is noted while the data is written, and the
// list is filed beside the data folder: the screen checks read it to know
// which sprites a player reads, what they say and in which language.
#include <cstdint>
#include <string>

#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

// The language a picture's words are in: the one of their letters, or
// "*" for words every language shows alike (names, keys, digits).
inline constexpr const char* kSharedWords = "*";
// One language's form of words that a package the game reads in every
// language draws beside the other's (the Japanese over the English): the
// pair reads alike in both, its halves do not.
inline constexpr const char* kPairedWords = "ja+en";
std::string wordsLanguage(const std::string& text);

// Notes the nodes of the package's tracks that show one of the word
// pictures: cell first + index, with its words and their language.
struct WordPicture {
  uint32_t index;
  std::string text;
  std::string language;
};
// While one lives, the word pictures noted on its thread belong to the
// package of that name: pictures that packages of one layout put at the
// same track, node and cell are told apart by it.
class WordPackageScope {
 public:
  explicit WordPackageScope(const std::string& name);
  ~WordPackageScope();
  WordPackageScope(const WordPackageScope&) = delete;
  WordPackageScope& operator=(const WordPackageScope&) = delete;

 private:
  std::string mPrevious;
};
void noteWordNodes(const qelosbwriter::Package& p, uint32_t first, const std::vector<WordPicture>& pictures);

// The file beside DataHash, one line per node noted since the last write:
// "track<TAB>node<TAB>cell<TAB>package<TAB>language<TAB>words", the
// package "*" where no WordPackageScope named it; a line break in the words
// written as "\n".
inline constexpr const char* kWordNodesFile = "DemoWords.txt";
bool writeWordNodes(const std::string& dir, std::string* error);
void forgetWordNodes();

}  // namespace qeldemo
