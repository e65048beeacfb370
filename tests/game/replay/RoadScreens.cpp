#include "tests/game/replay/RoadScreens.h"

std::map<std::string, RoadScreen>& roadScreens() {
  static std::map<std::string, RoadScreen> screens = [] {
    std::map<std::string, RoadScreen> t;
    return t;
  }();
  return screens;
}
