/*
 * Turns a text log into key and pad input for the test engine and folds the state hash of each
 * frame into one running value, which is sampled at the checkpoint frames. Parsing refuses unknown
 * names and frames out of order, so playback can walk the changes with a single index. The key
 * resolver is shared state: parsing asks it whether a name exists, playback which key it means at
 * the press. The check at the end joins the steps: load, play through the caller's function, then
 * compare or rewrite the log.
 */
#include "tests/support/QelReplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/task/QelStateHash.h"
#include "port/input/QelPortKeys.h"
#include "port/input/QelPortPad.h"
#include "tests/support/QelTestEngine.h"

namespace {

// Built once, at the first call. The loops rely on consecutive codes within letters, digits and
// function keys: "C" becomes kA + 2 and "F12" kF1 + 11.
const std::map<std::string, int>& keyNames() {
  static const std::map<std::string, int> names = [] {
    std::map<std::string, int> m;
    for (int i = 0; i < 26; ++i) m[std::string(1, char('A' + i))] = qelvk::kA + i;
    for (int i = 0; i < 10; ++i) m[std::string(1, char('0' + i))] = qelvk::k0 + i;
    for (int i = 0; i < 12; ++i) {
      std::string name = "F";
      name += std::to_string(i + 1);
      m[name] = qelvk::kF1 + i;
    }
    m["Left"] = qelvk::kLeft;
    m["Right"] = qelvk::kRight;
    m["Up"] = qelvk::kUp;
    m["Down"] = qelvk::kDown;
    m["Return"] = qelvk::kReturn;
    m["Escape"] = qelvk::kEscape;
    m["Space"] = qelvk::kSpace;
    m["Tab"] = qelvk::kTab;
    m["Shift"] = qelvk::kLShift;
    m["Control"] = qelvk::kLControl;
    m["Alt"] = qelvk::kLMenu;
    return m;
  }();
  return names;
}

const std::map<std::string, int>& padButtonNames() {
  static const std::map<std::string, int> names = {
      {"A", qelpad::kA}, {"B", qelpad::kB}, {"X", qelpad::kX}, {"Y", qelpad::kY},
      {"Back", qelpad::kBack}, {"Guide", qelpad::kGuide}, {"Start", qelpad::kStart},
      {"LeftStick", qelpad::kLeftStick}, {"RightStick", qelpad::kRightStick},
      {"LeftShoulder", qelpad::kLeftShoulder}, {"RightShoulder", qelpad::kRightShoulder},
      {"Up", qelpad::kDpadUp}, {"Down", qelpad::kDpadDown}, {"Left", qelpad::kDpadLeft},
      {"Right", qelpad::kDpadRight},
  };
  return names;
}

// A pad button name: "Pad<N>.<Button>"; false when `name` is none.
bool parsePadButton(const std::string& name, int& pad, int& button) {
  if (name.rfind("Pad", 0) != 0) return false;
  const size_t dot = name.find('.');
  // A dot at index 3 means that no number stands between "Pad" and the dot, as in "Pad.A".
  if (dot == std::string::npos || dot == 3) return false;
  const std::string number = name.substr(3, dot - 3);
  // Two digits at most keep the pad within 0 to 99, so the stoi below cannot throw.
  if (number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos) return false;
  auto it = padButtonNames().find(name.substr(dot + 1));
  if (it == padButtonNames().end()) return false;
  pad = std::stoi(number);
  button = it->second;
  return true;
}

QelReplayKeyResolver sResolver = nullptr;

// The keyboard key of a name: a key name, else the program's own name of a
// key as its resolver answers it now (0: nothing is bound to it); -1 for
// neither.
int keyboardKey(const std::string& name) {
  auto it = keyNames().find(name);
  if (it != keyNames().end()) return it->second;
  return sResolver ? sResolver(name) : -1;
}

// A program's key with nothing bound to it answers 0 and still counts as known, so a log may name
// it; a negative answer is refused.
bool knownName(const std::string& name) {
  int pad = 0, button = 0;
  return parsePadButton(name, pad, button) || keyboardKey(name) >= 0;
}

// A keyboard key (pad -1) or a pad button.
struct PhysicalInput {
  int pad = -1;
  int code = 0;
  // std::set needs this order; it compares the pad first, then the code.
  auto operator<=>(const PhysicalInput&) const = default;
};

PhysicalInput physicalInput(const std::string& name) {
  PhysicalInput input;
  if (!parsePadButton(name, input.pad, input.code)) {
    input.pad = -1;
    input.code = keyboardKey(name);
  }
  return input;
}

// Reduces the held names to distinct inputs, so two names on one key give one entry, and that
// entry goes only when both names have gone. A keyboard code of 0 or less presses nothing and is
// dropped, while a pad button counts whatever its code.
std::set<PhysicalInput> inputsOf(const std::map<std::string, PhysicalInput>& held) {
  std::set<PhysicalInput> inputs;
  for (const auto& [name, input] : held)
    if (input.pad >= 0 || input.code > 0) inputs.insert(input);
  return inputs;
}

void apply(QelTestEngine& engine, const PhysicalInput& input, bool down) {
  if (input.pad >= 0) engine.padButton(input.pad, input.code, down);
  else if (down) engine.keyDown(input.code);
  else engine.keyUp(input.code);
}

// Nine digits at most: 999999999 fits in 32 bits, so nothing can overflow. Signs and an empty word
// are refused, and `out` then keeps its value.
bool parseUnsigned(const std::string& s, uint32_t& out) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = static_cast<uint32_t>(std::stoul(s));
  return true;
}

// Gives 16 lowercase digits with leading zeros, the form the parser demands of a "hash" line.
std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof(buf), "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Hashing the old running value together with the new one makes the order of the frames count and
// carries a difference on into later checkpoints.
void fold(uint64_t& running, uint64_t value) {
  QelStateHasher h;
  h.addValue(running);
  h.addValue(value);
  running = h.value();
}

}  // namespace

// Replaces whatever the log held before. The first bad line ends the parse with its number in
// `error`, and what stood before it stays in the log. A first word that is no keyword must be the
// frame number of a change.
bool QelReplayLog::parse(const std::string& text, std::string* error) {
  *this = QelReplayLog();
  std::istringstream in(text);
  std::string line;
  int number = 0, endsLine = 0, screenLine = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // Stored before the comment is cut off, because withCheckpoints writes these lines back.
    lines.push_back(line);
    const std::string content = line.substr(0, line.find('#'));
    std::istringstream words(content);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    if (w[0] == "frames") {
      if (w.size() != 2 || !parseUnsigned(w[1], frames)) return fail("\"frames\" takes one count");
    } else if (w[0] == "ends") {
      if (w.size() != 2 || !parseUnsigned(w[1], endFrame)) return fail("\"ends\" takes one frame");
      ends = true;
      endsLine = number;
    } else if (w[0] == "screen") {
      Screen sc;
      if (w.size() != 3 || !parseUnsigned(w[1], sc.frame)) return fail("\"screen\" takes a frame and a name");
      // Strictly rising frames make the last screen the furthest one, so the range check after the
      // loop needs to look at that one alone.
      if (!screens.empty() && sc.frame <= screens.back().frame) return fail("screens must follow one another");
      sc.name = w[2];
      screens.push_back(std::move(sc));
      screenLine = number;
    } else if (w[0] == "hash") {
      Checkpoint c;
      if (w.size() != 3 || !parseUnsigned(w[1], c.frame) || w[2].size() != 16 ||
          w[2].find_first_not_of("0123456789abcdef") != std::string::npos)
        return fail("\"hash\" takes a frame and 16 hex digits");
      // 16 hex digits fill 64 bits exactly, so stoull cannot go out of range here.
      c.hash = std::stoull(w[2], nullptr, 16);
      checkpoints.push_back(c);
    } else {
      Change c;
      if (!parseUnsigned(w[0], c.frame)) return fail("expected a frame number, \"frames\" or \"hash\"");
      // Playback compares just the next change with the current frame. A repeated or lower frame
      // would never match and would hold up every change after it.
      if (!changes.empty() && c.frame <= changes.back().frame) return fail("frames must increase");
      for (size_t i = 1; i < w.size(); ++i) {
        if (!knownName(w[i])) return fail("unknown key " + w[i]);
        c.held.push_back(w[i]);
      }
      changes.push_back(std::move(c));
    }
  }
  // Checks against the frame count wait until the whole text is read, since "frames" may stand
  // below the lines it limits. With "frames 240" the last frame is 239, so a screen or an end at
  // 240 is refused.
  if (frames == 0) return fail("the log has no \"frames\" line");
  if (!screens.empty() && screens.back().frame >= frames) {
    // Makes the message name the line of the last screen, not the end of the text.
    number = screenLine;
    return fail("a screen stands beyond the last frame");
  }
  if (ends && endFrame >= frames) {
    number = endsLine;
    return fail("\"ends\" names a frame beyond the last");
  }
  return true;
}

bool QelReplayLog::load(const std::string& path, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << f.rdbuf();
  return parse(text.str(), error);
}

std::string QelReplayLog::withCheckpoints(const std::vector<Checkpoint>& recorded) const {
  std::string out;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    // Old hash lines go and the new ones are gathered at the end. A commented "#hash" line stays,
    // as its first word is "#hash".
    if (first == "hash") continue;
    out += line + "\n";
  }
  for (const Checkpoint& c : recorded) out += "hash " + std::to_string(c.frame) + " " + hex(c.hash) + "\n";
  return out;
}

int QelReplayLog::padCount() const {
  int count = 0;
  for (const Change& c : changes) {
    for (const std::string& name : c.held) {
      int pad = 0, button = 0;
      // The highest pad number decides, not how many pads are used: a log that names just Pad2.A
      // gives 3.
      if (parsePadButton(name, pad, button) && pad + 1 > count) count = pad + 1;
    }
  }
  return count;
}

std::vector<QelReplayLog::Checkpoint> qelPlayReplay(QelTestEngine& engine, const QelReplayLog& log,
                                                    std::string* error, const QelReplayFrameWatch& watch,
                                                    const std::vector<QelReplayLog::Checkpoint>* stopOnceParted) {
  std::vector<QelReplayLog::Checkpoint> out;
  // Each held name with the input it pressed: a program's own key name keeps
  // the keyboard key it was given at its press, so a key configuration that
  // changes meanwhile cannot leave a key held. Two names on one input hold it
  // until both are let go.
  std::map<std::string, PhysicalInput> held;
  size_t next = 0;
  uint64_t running = 0;
  for (uint32_t frame = 0; frame < log.frames; ++frame) {
    if (next < log.changes.size() && log.changes[next].frame == frame) {
      std::map<std::string, PhysicalInput> now;
      for (const std::string& name : log.changes[next++].held) {
        auto kept = held.find(name);
        now[name] = kept != held.end() ? kept->second : physicalInput(name);
      }
      const std::set<PhysicalInput> before = inputsOf(held), after = inputsOf(now);
      // Releases come before presses, and both before the frame runs. Going from "Right" to "Right
      // Z" presses Z alone, as an input in both sets is left untouched.
      for (const PhysicalInput& input : before)
        if (after.count(input) == 0) apply(engine, input, false);
      for (const PhysicalInput& input : after)
        if (before.count(input) == 0) apply(engine, input, true);
      held = std::move(now);
    }
    // The frame in which the loop ends adds no hash, and frames since the last checkpoint make
    // none. A log with "ends 200" therefore yields the checkpoints 60, 120 and 180, and stopping
    // in any other frame is an error.
    if (engine.stepFrames(1) != 1) {
      if (error && (!log.ends || frame != log.endFrame))
        *error = "the loop ended at frame " + std::to_string(frame);
      return out;
    }
    fold(running, qelStateHash());
    if (watch) watch(frame);
    // Frames count from 0, so after frame 59 sixty hashes are folded in and the checkpoint is
    // labelled 60.
    if ((frame + 1) % kQelReplayCheckpointFrames == 0) {
      out.push_back({frame + 1, running});
      const size_t at = out.size() - 1;
      // The checkpoint that parted is already in `out`, so a comparison can still name it. Running
      // past the end of the given list counts as parting too.
      if (stopOnceParted && (at >= stopOnceParted->size() || !((*stopOnceParted)[at] == out.back()))) return out;
    }
  }
  // Reached when all the frames ran, which a log that names an end does not allow.
  if (error && log.ends) *error = "the loop did not end at frame " + std::to_string(log.endFrame);
  return out;
}

::testing::AssertionResult qelReplayCheckpointsMatch(const std::vector<QelReplayLog::Checkpoint>& recorded,
                                                     const std::vector<QelReplayLog::Checkpoint>& played) {
  // The common part is compared first, so a differing state is reported ahead of a mere difference
  // in length.
  const size_t n = std::min(recorded.size(), played.size());
  for (size_t i = 0; i < n; ++i) {
    if (recorded[i].frame != played[i].frame || recorded[i].hash != played[i].hash) {
      return ::testing::AssertionFailure() << "the state first differs at frame " << played[i].frame
                                           << ": recorded " << hex(recorded[i].hash) << ", played "
                                           << hex(played[i].hash);
    }
  }
  if (recorded.size() != played.size()) {
    return ::testing::AssertionFailure() << "the log records " << recorded.size() << " checkpoints, the replay made "
                                         << played.size() << " (re-record with scripts/record-replays)";
  }
  return ::testing::AssertionSuccess();
}

void qelCheckReplayLog(const std::string& path,
                       const std::function<std::vector<QelReplayLog::Checkpoint>(const QelReplayLog&)>& play) {
  QelReplayLog log;
  std::string error;
  ASSERT_TRUE(log.load(path, &error)) << error;
  const std::vector<QelReplayLog::Checkpoint> played = play(log);
  // A failed ASSERT inside `play` returns from that function alone. Without this line a broken
  // replay would go on to be compared, or be written into the log.
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  if (qelReplayRecording()) {
    std::ofstream(path) << log.withCheckpoints(played);
    GTEST_SKIP() << "recorded " << played.size() << " checkpoints into " << path;
  }
  EXPECT_TRUE(qelReplayCheckpointsMatch(log.checkpoints, played)) << path;
}

void qelSetReplayKeyResolver(QelReplayKeyResolver resolver) { sResolver = resolver; }

// Unset, empty or beginning with "0" means compare: "1" records, "0" and "01" do not.
bool qelReplayRecording() {
  const char* v = std::getenv("QEL_REPLAY_RECORD");
  return v != nullptr && v[0] != '\0' && v[0] != '0';
}
