#pragma once
// What a player reads in a replay, as it stands on the screen: the open talk
// windows and the message box, followed frame by frame, and the checks that
// a window lies on the screen and holds its text inside its frame.
#include <cstdint>
#include <string>
#include <vector>

class cHudTextBase;

// A rectangle on the screen in the scenes' units: the origin at the
// screen's centre, y up.
struct RoadPictureBox {
  float left, right, bottom, top;
  bool inside(const RoadPictureBox& outer) const {
    return left >= outer.left && right <= outer.right && bottom >= outer.bottom && top <= outer.top;
  }
};

inline constexpr RoadPictureBox kRoadPictureScreen = {-208.0f, 208.0f, -120.0f, 120.0f};

// What stands on the screen for the player to read: a window's frame and
// its text.
struct Shown {
  std::string what;
  RoadPictureBox frame;
  cHudTextBase* text = nullptr;
};

// The open talk windows, then the message box once it waits for the key.
std::vector<Shown> shownNow();
std::string textOf(const Shown& s);

// Follows what is shown frame by frame: a page or message counts as shown
// once it has stood unchanged for longer than a talk's reveal step, whether
// the player waited for it or cut it short.
struct PageWatch {
  static constexpr int kStableFrames = 4;
  std::string last;
  int stable = 0;
  std::string pictured;
  int pages = 0;
  int messages = 0;
  bool stands(const std::vector<Shown>& shown);
  // Whether the next frame is the one a page still unpictured is caught on,
  // should it stay unchanged: only that frame needs its pixels.
  bool picturesNext() const { return !last.empty() && stable == kStableFrames - 1 && last != pictured; }
};

// Each window shown lies on the screen, and its text is there and lies
// inside the window's frame; failures name the page and the frame.
void checkShown(const std::string& name, uint32_t frame, const std::vector<Shown>& shown);
// Whether the text holds a character beyond ASCII: a Japanese page does.
bool roadPictureBeyondAscii(const std::string& text);
