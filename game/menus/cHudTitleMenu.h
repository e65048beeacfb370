#pragma once
// The title menu: the title logo, one entry per item (a track of the title
// package at the item's position) and the cursor line under the selected
// entry. The whole menu fades by its alpha.
#include <cstdint>
#include <string>
#include <vector>

#include "game/actor/cWork.h"

class cHudTitleMenu : public cWork {
  QEL_DECLARE_DTI(cHudTitleMenu)
 public:
  using SPtr = QelTSharedPointer<cHudTitleMenu>;

  static constexpr const char* kPartsPackage = "parts.osb";
  static constexpr float kFadeFrames = 16.0f;
  static constexpr uint32_t kDecidePriority = 128;
  static constexpr uint32_t kSecondPriority = 384;

  // The cursor line; the menu takes input only while it is enabled, and it
  // is shown only then.
  struct Cursor {
    bool mEnabled = false;
    int32_t mIndex = 0;
    QelObjSeq* mLine = nullptr;
  };

  cHudTitleMenu() : cHudTitleMenu(0, 0, 0, 0) {}
  cHudTitleMenu(int32_t a, int32_t b, int32_t c, int32_t d);

  // Shows the title logo of the package; the entries come from it too.
  void setup(const char* titlePackage);
  // Adds an entry that plays the package's track at the position.
  void addItem(uint32_t trackHash, float x, float y, float z);
  // Moves the cursor line under the entry; an index past the entries is
  // ignored.
  void setCursor(int32_t index);
  // Ends the menu's running animations and blinks the cursor line.
  void decide();

  // Fades the menu in from transparent or out to transparent over
  // kFadeFrames, run by a coroutine of the priority.
  void startFadeIn(uint32_t priority);
  void startFadeOut(uint32_t priority);
  bool isFading() const { return mFading; }

  void setCursorEnabled(bool enabled);
  const Cursor& cursor() const { return mCursor; }
  int32_t itemCount() const { return static_cast<int32_t>(mItems.size()); }
  QelObjSeq* item(int32_t index) const { return mItems[index]; }
  QelObjSeq* logo() const { return mLogo; }
  float alpha() const { return mObjController.mColor[3]; }

  struct FadeArgs : QelCoArgs {
    explicit FadeArgs(float from, float to) : from(from), to(to) {}
    float from, to;
  };
  bool coFade(QEL_CO_PARAMS);
  bool coDecide(QEL_CO_PARAMS);

 private:
  void startFade(uint32_t priority, float from, float to);

  std::string mPackage;
  QelObjSeq* mLogo = nullptr;
  std::vector<QelObjSeq*> mItems;
  Cursor mCursor;
  bool mFading = false;
};
