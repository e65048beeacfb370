/*
 * Gathers, in one list for the whole process, the track nodes that show pictures of words, and
 * writes it out as tab-separated text. A mutex guards the list, while the current package name is
 * kept per thread, so a scope must be alive on the thread that notes. Writing leaves the list
 * filled; only forgetting empties it.
 */
#include "tools/demo/QelDemoWordNodes.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace qeldemo {
namespace {

struct Noted {
  std::string track, node;
  uint32_t cell;
  std::string package, language, text;
};
std::mutex sMutex;
std::vector<Noted> sNoted;
thread_local std::string tPackage;

}  // namespace

// One byte of 0x80 or more settles on Japanese at once; failing that, two ASCII letters in a row
// mean English. "OK" gives "en", while "Q / E" has no such pair and stays shared.
std::string wordsLanguage(const std::string& text) {
  bool latin = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return "ja";
    if (i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) &&
        std::isalpha(static_cast<unsigned char>(text[i + 1])))
      latin = true;
  }
  return latin ? "en" : kSharedWords;
}

WordPackageScope::WordPackageScope(const std::string& name) : mPrevious(tPackage) { tPackage = name; }
WordPackageScope::~WordPackageScope() { tPackage = mPrevious; }

void noteWordNodes(const qelosbwriter::Package& p, uint32_t first, const std::vector<WordPicture>& pictures) {
  if (pictures.empty()) return;
  std::lock_guard<std::mutex> lock(sMutex);
  for (const qelosbwriter::Track& track : p.tracks)
    for (const qelosbwriter::Node& node : track.nodes)
      for (const qelosbwriter::KeyTrack& keys : node.tracks) {
        if (keys.slot != qelosbwriter::kCell) continue;
        // Keys often repeat a cell, so it is taken once per key track. Negative values are dropped
        // before the cast to unsigned.
        std::vector<uint32_t> cells;
        for (const qelosbwriter::Key& k : keys.keys)
          if (k.value >= 0 && std::find(cells.begin(), cells.end(), uint32_t(k.value)) == cells.end())
            cells.push_back(uint32_t(k.value));
        for (uint32_t cell : cells)
          for (const WordPicture& w : pictures)
            if (first + w.index == cell)
              sNoted.push_back({track.name, node.name, cell, tPackage.empty() ? "*" : tPackage, w.language, w.text});
      }
}

bool writeWordNodes(const std::string& dir, std::string* error) {
  std::lock_guard<std::mutex> lock(sMutex);
  const std::string path = (std::filesystem::path(dir) / kWordNodesFile).string();
  std::ofstream out(path);
  for (const Noted& n : sNoted) {
    std::string text;
    for (char c : n.text) text += c == '\n' ? std::string("\\n") : std::string(1, c);
    out << n.track << '\t' << n.node << '\t' << n.cell << '\t' << n.package << '\t' << n.language << '\t' << text
        << '\n';
  }
  // Closing flushes the stream, so a write that fails only then is still caught by the test below.
  out.close();
  if (!out && error) *error = "cannot write " + path;
  return bool(out);
}

void forgetWordNodes() {
  std::lock_guard<std::mutex> lock(sMutex);
  sNoted.clear();
}

}  // namespace qeldemo
