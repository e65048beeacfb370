/*
 * Answers whether a key or mouse button is down, from SDL or from a scripted table, and remembers
 * presses between samples. One shared state holds the scripted flag, the scripted table and the
 * press table. A frame reads its keys first and then calls qelPortKeysSampled, which empties the
 * press table; called earlier it would drop short taps. Each flag is atomic by itself, but no lock
 * ties them together.
 */
#include "port/input/QelPortKeys.h"

#include <SDL.h>

#include <array>
#include <atomic>

namespace {

struct KeysState {
  std::atomic<bool> scripted{false};
  std::array<std::atomic<bool>, 256> scriptedDown{};
  // Pressed since the last sample, platform and scripted keys alike.
  std::array<std::atomic<bool>, 256> pressed{};
};

KeysState& keys() {
  static KeysState s;
  return s;
}

// Virtual key to scancode for the keys that have exactly one.
SDL_Scancode scancodeOf(int vk) {
  using namespace qelvk;
  // Letters are consecutive in both numberings, so an offset is enough: 0x43 is kA + 2 and gives
  // SDL_SCANCODE_C.
  if (vk >= kA && vk < kA + 26) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - kA));
  if (vk == k0) return SDL_SCANCODE_0;
  // SDL puts 0 after 9, on the main row and on the keypad, so zero is handled apart: 0x35 gives
  // SDL_SCANCODE_1 + 4, which is SDL_SCANCODE_5.
  if (vk > k0 && vk <= k0 + 9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - k0 - 1));
  if (vk == kNumpad0) return SDL_SCANCODE_KP_0;
  if (vk > kNumpad0 && vk <= kNumpad0 + 9) return static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (vk - kNumpad0 - 1));
  if (vk >= kF1 && vk <= kF12) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - kF1));
  switch (vk) {
    case kBack: return SDL_SCANCODE_BACKSPACE;
    case kTab: return SDL_SCANCODE_TAB;
    case kReturn: return SDL_SCANCODE_RETURN;
    case kEscape: return SDL_SCANCODE_ESCAPE;
    case kSpace: return SDL_SCANCODE_SPACE;
    case kEnd: return SDL_SCANCODE_END;
    case kHome: return SDL_SCANCODE_HOME;
    case kLeft: return SDL_SCANCODE_LEFT;
    case kUp: return SDL_SCANCODE_UP;
    case kRight: return SDL_SCANCODE_RIGHT;
    case kDown: return SDL_SCANCODE_DOWN;
    case kDelete: return SDL_SCANCODE_DELETE;
    case kLShift: return SDL_SCANCODE_LSHIFT;
    case kRShift: return SDL_SCANCODE_RSHIFT;
    case kLControl: return SDL_SCANCODE_LCTRL;
    case kRControl: return SDL_SCANCODE_RCTRL;
    case kLMenu: return SDL_SCANCODE_LALT;
    case kRMenu: return SDL_SCANCODE_RALT;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

// The generic modifiers have no scancode of their own and recurse into their two sides; mouse
// buttons come from SDL's button mask instead of the keyboard array.
bool platformDown(int vk) {
  using namespace qelvk;
  switch (vk) {
    case kShift: return platformDown(kLShift) || platformDown(kRShift);
    case kControl: return platformDown(kLControl) || platformDown(kRControl);
    case kMenu: return platformDown(kLMenu) || platformDown(kRMenu);
    case kLButton: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    case kRButton: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
    case kMButton: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_MMASK) != 0;
    case kXButton1: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_X1MASK) != 0;
    case kXButton2: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_X2MASK) != 0;
    default: break;
  }
  SDL_Scancode sc = scancodeOf(vk);
  if (sc == SDL_SCANCODE_UNKNOWN) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  return state != nullptr && sc < count && state[sc] != 0;
}

// A key of the table, the generic modifiers standing for either side's.
bool anyOf(const std::array<std::atomic<bool>, 256>& table, int vk) {
  using namespace qelvk;
  auto at = [&](int v) { return v >= 0 && v < 256 && table[v].load(); };
  switch (vk) {
    case kShift: return at(kShift) || at(kLShift) || at(kRShift);
    case kControl: return at(kControl) || at(kLControl) || at(kRControl);
    case kMenu: return at(kMenu) || at(kLMenu) || at(kRMenu);
    default: return at(vk);
  }
}

}  // namespace

int16_t qelPortGetAsyncKeyState(int virtualKey) {
  KeysState& k = keys();
  // While scripted, the platform is not asked at all. The press bit comes from the same table in
  // both modes.
  const bool down = k.scripted.load() ? anyOf(k.scriptedDown, virtualKey) : platformDown(virtualKey);
  return static_cast<int16_t>((down ? 0x8000 : 0) | (anyOf(k.pressed, virtualKey) ? 1 : 0));
}

void qelPortNoteKeyPressed(int virtualKey) {
  if (virtualKey > 0 && virtualKey < 256) keys().pressed[virtualKey].store(true);
}

void qelPortKeysSampled() {
  for (auto& p : keys().pressed) p.store(false);
}

int qelPortVirtualKeyFromScancode(int scancode) {
  // Reverse of the table above; linear, used once per key message.
  for (int vk = 1; vk < 256; ++vk) {
    // Generic modifiers map to no scancode, so a left shift comes back as kLShift and not as
    // kShift.
    if (scancodeOf(vk) == scancode) return vk;
  }
  return 0;
}

void qelPortSetScriptedKeys(bool scripted) {
  KeysState& k = keys();
  k.scripted.store(scripted);
  // Leaving scripted mode lets go of every scripted key, so the next script starts from released
  // keys. Presses are dropped in both directions, so none crosses the switch.
  if (!scripted) {
    for (auto& d : k.scriptedDown) d.store(false);
  }
  qelPortKeysSampled();
}

void qelPortSetScriptedKey(int virtualKey, bool down) {
  if (virtualKey < 0 || virtualKey >= 256) return;
  KeysState& k = keys();
  // Tested before the store below: a press is noted on the change from up to down, and repeating
  // down adds none.
  if (down && !k.scriptedDown[virtualKey].load()) qelPortNoteKeyPressed(virtualKey);
  k.scriptedDown[virtualKey].store(down);
}
