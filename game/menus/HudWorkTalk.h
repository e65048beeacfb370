#pragma once
// The talk window's controller. It plays one talk at a time: the pages of a
// label of a text table one after the other, each parsed for its speaker
// slot (MAIN below, SUB above), portrait and text. It opens the speaker's
// window and closes the other's, shows the portrait, types the text out one
// character every 3 frames, and turns the page on the decide key or, in the
// automatic mode, after 240 frames. mBusy is set while a talk runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/text/QelString.h"
#include "game/menus/HudWorkTalkParts.h"

class cHudTextBase;

namespace HudWorkTalk {

class cHudWorkTalk : public cHudWorkTalkBase {
  QEL_DECLARE_DTI(cHudWorkTalk)
 public:
  using SPtr = QelTSharedPointer<cHudWorkTalk>;
  using WPtr = QelTWeakPointer<cHudWorkTalk>;

  enum Slot : int32_t { kMain = 0, kSub = 1, kSlotCount = 2 };
  enum Mode : int32_t { kManual = 0, kAutomatic = 1 };
  // The scene layer the event HUD runs on.
  static constexpr int32_t kSceneLayer = 1;
  static constexpr float kRevealFrames = 3.0f;
  static constexpr float kAutoPageFrames = 240.0f;
  static constexpr float kPageLockFrames = 6.0f;
  static constexpr float kTextSize = 12.0f;
  static constexpr uint32_t kPageSound = 0x10cd29fa;
  static constexpr uint32_t kSoundGroup = 0x8002;
  static constexpr int32_t kKeyDecide = 36;

  struct QelCoArgscoActionText : QelTask::QelCoArgs {
    QelCoArgscoActionText(const char* table, const char* label, int32_t mode, bool closeAtEnd)
        : table(table), label(label), mode(mode), closeAtEnd(closeAtEnd) {}
    QelString table;
    QelString label;
    int32_t mode;
    bool closeAtEnd;
  };

  cHudWorkTalk();
  cHudWorkTalk(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord);
  ~cHudWorkTalk() override;

  // A controller on the event HUD's layer of the current scene, its
  // transform the scene's (fixed on the screen, its origin the screen's
  // centre), as the event sequence keeps one; null without a scene.
  static cHudWorkTalk* create(int32_t userWord);

  // Each ends the running talk at once and starts this one; windows and
  // portraits already open stay open.
  void startText(const char* tableName, const char* label, bool closeAtEnd);
  void startAutoText(const char* tableName, const char* label, bool closeAtEnd);
  // Closes both windows and portraits, removes both texts and ends the talk.
  void closeAll();

  // Slot operations; a slot without its part skips them.
  void openWindow(int32_t slot);
  void openFace(int32_t slot);
  void closeWindow(int32_t slot);
  void closeFace(int32_t slot);
  // True also for a slot without a window, so no talk waits for ever.
  bool isWindowOpen(int32_t slot) const;
  bool isAllClosed() const;
  void placeFace(int32_t slot);
  void setFace(int32_t slot, int32_t type);
  // Makes the slot's text for the table unless it has one for it.
  void prepareText(int32_t slot, const char* tableName);
  void showText(int32_t slot, const char* text);
  void removeText(int32_t slot);

  cTalkWindow* window(int32_t slot) const;
  cTalkFace* face(int32_t slot) const;
  cHudTextBase* text(int32_t slot) const;

  // Makes both slots' windows and portraits, closed.
  bool coInitialize(QEL_CO_PARAMS) override;
  bool coMain(QEL_CO_PARAMS) override;
  bool coActionText(QEL_CO_PARAMS);

  bool mBusy = false;

 private:
  void start(const char* tableName, const char* label, int32_t mode, bool closeAtEnd);
  static bool validSlot(int32_t slot) { return slot == kMain || slot == kSub; }

  cTalkWindow::WPtr mWindows[kSlotCount];
  cTalkFace::WPtr mFaces[kSlotCount];
  uint32_t mTableHashes[kSlotCount] = {0, 0};
  QelTWeakPointer<cHudTextBase> mTexts[kSlotCount];
};

// The byte length of the UTF-8 character that starts with the byte: 1 to 6
// by its leading bits, 0 for a byte that starts none.
int32_t utf8CharLength(uint8_t lead);
// One reveal step over a page's display characters (which end at a zero
// byte or at their end): appends the character at `pos` to `revealed`, and
// while that opens an inline tag the characters up to its close, and
// answers the position after them. A byte that starts no character counts
// as one; a character cut off by the page's end takes the bytes present.
size_t revealNext(const std::string& chars, size_t pos, std::string& revealed);
// Whether characters remain at `pos`.
bool hasCharsAt(const std::string& chars, size_t pos);

}  // namespace HudWorkTalk
