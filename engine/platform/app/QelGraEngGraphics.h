#pragma once
// The frame seam over the graphics engine: commands go into the engine's
// current write buffer and the buffer is handed over and executed on this
// thread. While no graphics engine exists every call does nothing.
#include "engine/platform/app/QelFrameGraphics.h"

class QelPortWindow;

class QelGraEngGraphics : public QelFrameGraphics {
 public:
  void beginBuffer() override;
  void recordInit() override;
  void recordBeginScene() override;
  void recordEndScene() override;
  void recordFlip() override;
  void recordReset(int32_t width, int32_t height, bool windowed) override;
  void submit() override;
  void execute() override;
  void waitRenderDone() override;
  bool executing() const override { return mExecuting; }
  void backBufferSize(int32_t& width, int32_t& height) const override;

 private:
  bool mExecuting = false;
};

// Creates the graphics engine and makes it the frame seam.
void qelCreateGraphicsEngine();
// Lets the device present into the main window (before the first frame).
void qelAttachGraphicsToWindow();
