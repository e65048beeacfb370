#pragma once
// What a player reads, checked on the picture. A capture records what one
// frame drew into the game's 416 x 240 view (every text the game laid out,
// every other sprite, the headings) and the frame's pixels; the checks then
// hold each text to the screen and to its window's frame, ask that no frame
// line crosses it, that a text box shown is not empty, that the screen
// speaks one language, that the glyphs stand out from what is behind them,
// and compare the frame with its golden. Failures name the screen and the
// text. Logs name their screens by "screen <frame> <name>" lines; a run
// that plays one in a setting checks each screen after its frame.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "port/gpu/QelGpuTypes.h"
#include "tests/game/replay/GameReplay.h"

class cDataManager;
class QelObjSeq;
class cTextSprite;

// A rectangle in the scenes' units: the origin at the view's centre, y up.
struct ScreenBox {
  float left = 0, right = 0, bottom = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
  bool inside(const ScreenBox& outer, float slack = 0.0f) const {
    return left >= outer.left - slack && right <= outer.right + slack && bottom >= outer.bottom - slack &&
           top <= outer.top + slack;
  }
  bool contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
  bool crosses(const ScreenBox& other, float slack) const {
    return left + slack < other.right && other.left < right - slack && bottom + slack < other.top &&
           other.bottom < top - slack;
  }
  std::string describe() const;
};

inline constexpr ScreenBox kScreenView = {-208.0f, 208.0f, -120.0f, 120.0f};

// How the game shows its screens: its language and its window.
struct ScreenSetting {
  const char* name;
  // Appended to a screen's name for its golden.
  const char* suffix;
  bool japanese;
  // Full screen on a 1920 x 1080 display, else the 1248 x 720 window.
  bool fullScreen;
};
void PrintTo(const ScreenSetting& s, std::ostream* out);
extern const ScreenSetting kScreenSettings[4];

// A text the frame drew: the words and their laid-out box, and the HUD
// element it belongs to; or the words of a package's picture (the demo
// lists which pictures show words, tools/demo/QelDemoWordNodes.h), with
// the package and track for owner and the words' language ("ja", "en" or
// "*" for alike in every language, "ja+en" for one language's half of a
// pair drawn in both).
struct ScreenText {
  std::string text;
  std::string owner;
  std::string pictureLanguage;
  bool picture = false;
  ScreenBox box;
  cTextSprite* sprite = nullptr;
  // Its place in the frame's drawing order.
  size_t order = 0;
};
// Any other sprite the frame drew into the view: a thin one is a line of a
// frame, a larger one a panel that may hold texts.
struct ScreenShape {
  ScreenBox box;
  bool line = false;
  // The sequence it belongs to (frames are a sequence's lines), or null.
  const void* sequence = nullptr;
  std::string package;
  // The hashed name of the track its sequence plays; 0 for none.
  uint32_t track = 0;
  // The HUD element it belongs to; empty for a sprite of the world (the
  // stage, its works), which is never a text's frame.
  std::string owner;
  size_t order = 0;
  // How much of what lies under it shows: 0 for none (the mean alpha of its
  // texels times its colour's).
  float opacity = 1.0f;
};

struct ScreenShot {
  std::vector<ScreenText> texts;
  std::vector<ScreenShape> shapes;
  // The menu headings drawn (the heading package's sprites).
  std::vector<ScreenBox> headings;
  // Packages drawn in the other language's form, by name.
  std::vector<std::string> otherLanguagePackages;
  // Strings of the tables the texts came from: only in Japanese, only in
  // English, and the same in both.
  std::vector<std::string> japaneseOnly, englishOnly, shared;
  QelGpuImage image;
  // Where the view lies in the picture: its pixels per unit and top-left.
  float scale = 1.0f, originX = 0.0f, originY = 0.0f;
};

// What a screen may show beyond the common rules.
struct ScreenRules {
  // Owners (HUD element classes) whose texts may stand empty on the screen.
  std::vector<std::string> mayBeEmpty;
  // Owners whose texts are dimmed on purpose while something else is read
  // (a panel behind a question): not held to the contrast floor.
  std::vector<std::string> dimmed;
  // Owners of pictures that go with a thing of the world (a button prompt
  // over it) and may stand past the screen's edge with it: a frame of play.
  std::vector<std::string> mayRunOff;
  // A page laid over the stage: the packages (by name's start) of its
  // background, one sprite of which, drawn after every sprite of the world
  // and of the cockpit, covers the whole view opaque, so that nothing of
  // the stage shows round the page or through it. Empty for a screen that
  // lets the stage be seen.
  std::vector<std::string> hidesStage;
  // Panels that hold a line for the player on this screen, by package (by
  // name's start) and track: each must be drawn, and some word read on the
  // screen must stand in it.
  struct Panel {
    std::string package, track;
  };
  std::vector<Panel> holdWords;
  // A screen that shows no words at all (a picture alone); any other screen
  // must show some, so that a window caught before its words come fails.
  bool wordless = false;
  // The screen's own checks, after the common ones, while the game still
  // stands at the captured frame: `where` names the screen and the setting
  // for failures. Null for none.
  std::function<void(const std::string& where, const ScreenShot& shot)> check;
};

// Starts recording what the next frame draws; the frame must rasterise.
void beginScreenCapture();
// Stops recording and takes what the frame drew and its picture.
ScreenShot endScreenCapture(bool japanese);

// Stops recording and takes the sprites the sequence drew into the view,
// alone, and with `picture` the frame's picture: a reading of one element
// of the HUD without the cost of the whole shot's (ScreenShot::shapes holds
// those sprites only). Without the picture the frame need not rasterise:
// the scene's draw commands are enough.
ScreenShot endSequenceCapture(QelObjSeq* seq, bool picture);

// Checks the shot; failures name the screen, the setting and the text. The
// golden is tests/golden/game/screens/<screen><the setting's suffix>.png.
void checkScreen(const std::string& screen, const ScreenSetting& setting, const ScreenShot& shot,
                 const ScreenRules& rules = {});
// The contrast ratio of a text's ink (the twentieth of its box's pixels that
// differ most from the rest) against what is behind it (the middle of its
// box's pixels), below which it counts as unreadable. A text under a later
// opaque sprite is hidden and not read.
inline constexpr float kScreenContrastFloor = 4.0f;
float screenTextContrast(const ScreenShot& shot, const ScreenBox& box);

// Where the frame shows a stand-in pattern rather than art: a checkerboard
// of two colours in squares of 4 view pixels, at least three squares across
// and two down (the view filling the frame as endScreenCapture places it).
// Empty when there is none, else the view point of its top-left corner.
std::string findCheckerboard(const QelGpuImage& image);

// The picture's pixel under a point in the scenes' units; 0, with `inside`
// false, off the picture.
uint32_t screenPixelAt(const ScreenShot& shot, float x, float y, bool* inside);
// The boss gauge's life bar as the frame drew it, in the scenes' units: the
// run of its gold along the middle of the sprite drawn for `bar`, from its
// right end leftward; -1 when the frame drew no sprite of it.
float drawnLifeBarLength(const ScreenShot& shot, const void* bar);

// A run of a log that looks at its screens.
struct ScreenTour {
  // Scratch folder's name.
  std::string name = "screen-tour";
  // The save file the game boots on, written with the setting's language
  // and window; null boots on none (a first start, in the window alone).
  std::function<void(cDataManager&)> save;
  std::map<std::string, ScreenRules> rules;
};
// The frame watch that checks the log's screens: it lets the frame before a
// screen rasterise and checks the screen after its frame. The names checked,
// in order, go to `seen`.
QelReplayFrameWatch screenWatch(const QelReplayLog& log, const ScreenSetting& setting, const ScreenTour& tour,
                                std::vector<std::string>* seen);
// Plays the log in the setting, checking each screen it names; every screen
// must have been reached.
void checkScreenTour(const std::string& logName, const ScreenSetting& setting, const ScreenTour& tour);
