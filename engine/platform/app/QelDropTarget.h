#pragma once
// The main window's drop target: every stage of a drag over the window
// becomes a window event of the input engine; entering and dropping carry the
// dragged file names.
#include <cstdint>
#include <string>
#include <vector>

class QelDropTarget {
 public:
  QelDropTarget() = default;

  // Points are in screen coordinates; names may be null (no file content).
  void dragEnter(const std::vector<std::string>* files, int32_t screenX, int32_t screenY);
  void dragOver(int32_t screenX, int32_t screenY);
  // Reports the last point seen.
  void dragLeave();
  void drop(const std::vector<std::string>* files, int32_t screenX, int32_t screenY);

  int32_t lastX() const { return mLastX; }
  int32_t lastY() const { return mLastY; }

 private:
  void push(int32_t kind, const std::vector<std::string>* files);
  int32_t mLastX = 0;
  int32_t mLastY = 0;
};
