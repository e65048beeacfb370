#pragma once
// The window engine: runs the in-engine window toolkit. Every top-level
// window is a child of the root view, which is the one child of the root
// task. The engine owns the skin atlas (the toolkit's small images, called
// parts) and the skin metrics, and keeps the toolkit's input state: the
// window that captured the pointer, the one under it, the one with the
// keyboard focus and the button that caused the capture.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/object/QelSingleton.h"
#include "engine/core/task/QelTask.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/font/QelRectAllocator.h"

class QelWnd;
class QelWndView;

class QelSWndEng : public QelTSingleton<QelSWndEng> {
 public:
  static constexpr uint32_t kSkinSize = 512;
  static constexpr int kMetricCount = 47;
  using Rect = QelRectAllocator::QelRect;

  QelSWndEng();
  ~QelSWndEng() override;

  // The first frame, once the device exists: the skin atlas with the
  // built-in parts, and the root view.
  void buildSkinTexture();
  // Texels in red, green, blue, alpha order; the atlas keeps blue first.
  Rect* registerIconPart(const char* name, const uint8_t* rgba, uint32_t width, uint32_t height);
  // Texels in blue, green, red, alpha order. Null, registering nothing, when
  // the atlas has no room.
  Rect* registerPart(const char* name, const uint8_t* bgra, uint32_t width, uint32_t height);
  Rect* findIconPart(const char* name) const;

  void update();
  // Draws the root view's pass list (the frame step's draw).
  void drawRoot();

  // The top-level window of w, moved in front of every other one.
  QelWnd* bringToFront(QelWnd* w);
  void activate(QelWnd* w);
  void setFocus(QelWnd* w);

  // The window that receives key and text events, or null. The game's views
  // take the keyboard only while it is theirs.
  QelWnd* focusWindow() const { return mFocus; }
  QelWnd* hoveredWindow() const { return mHovered; }
  QelWnd* capturedWindow() const { return mCaptured.get(); }
  int32_t pressedButton() const { return mPressedButton; }
  QelWndView* rootView() const { return mRootView; }
  QelTask* rootTask() const { return mRootTask.get(); }
  void screenSize(float& width, float& height) const { width = mScreenWidth; height = mScreenHeight; }
  QelSGraEng::QelTextureSet* skinTextureSet() const { return mSkinTextureSet.get(); }
  QelSGraEng::QelResTexture* skinTexture() const { return mSkinTexture.get(); }
  const float* metrics() const { return mMetrics; }
  float metric(int i) const { return i >= 0 && i < kMetricCount ? mMetrics[i] : 0.0f; }

  // A window leaving the tree is no longer hovered or focused.
  void forget(QelWnd* w);

  // Shows a cursor of the frame window by kind (0 arrow, 2 west-east, 3 and
  // 5 diagonals, 4 north-south); set by the shell.
  void (*mSetCursor)(int32_t kind) = nullptr;
  void setCursor(int32_t kind) { if (mSetCursor != nullptr) mSetCursor(kind); }

 private:
  void changeFocus(QelWnd* w);
  void dispatchPointer(const struct QelWindowEvent& e);

  QelTask::SPtr mRootTask;
  std::map<uint32_t, QelTSharedPointer<Rect>> mParts;
  QelTSharedPointer<QelSGraEng::QelResTexture> mSkinTexture;
  QelTSharedPointer<QelSGraEng::QelTextureSet> mSkinTextureSet;
  QelRectAllocator::SPtr mSkinPacker;
  float mMetrics[kMetricCount];
  QelTSharedPointer<QelWnd> mCaptured;
  QelWnd* mHovered = nullptr;
  QelWnd* mFocus = nullptr;
  QelWndView* mRootView = nullptr;
  float mScreenWidth = 0, mScreenHeight = 0;
  int32_t mPressedButton = 0;
};

// The built-in parts in registration order, as red, green, blue, alpha
// texels (QelWndSkinArt.cpp).
struct QelWndSkinPart {
  const char* name;
  uint32_t width, height;
  std::vector<uint8_t> rgba;
};
std::vector<QelWndSkinPart> qelWndBuiltinParts();
