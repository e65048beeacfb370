#pragma once
// The receiver's hints from the pause sub-screen that no area's own talks
// carry: the base's tips on foot and in the tank, its advice in each boss
// and mid-boss fight, and the calls of area G and of the final area.
#include <string>
#include <utility>
#include <vector>

#include "tools/demo/QelDemoWindows.h"

namespace qeldemo {

using ReceiverLines = std::vector<std::pair<std::string, std::vector<Bilingual>>>;

// "RCV-DORRAN01".."19", "RCV-VANTOR01".."10" and the fights' "RCV-BSnn"
// of the receiver's own table.
ReceiverLines receiverHintLines();
// "RCV-G-01" of area G's table.
ReceiverLines areaGReceiverLines();
// "RCV-OMEGA01".."03" and the rival's call "RCV-OMEGA04-1"/"-2" of the final
// area's table.
ReceiverLines omegaReceiverLines();

// The lines followed by the others.
inline ReceiverLines withLines(ReceiverLines lines, const ReceiverLines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

}  // namespace qeldemo
