#pragma once
// What the shell records into a frame's command buffer and how it hands the
// buffer over: the frame step, the window's device resets and the first
// frame's device creation all go through this one seam.
#include <cstdint>
#include <vector>

class QelFrameGraphics {
 public:
  virtual ~QelFrameGraphics() = default;
  // Makes a fresh command buffer the current write buffer.
  virtual void beginBuffer() = 0;
  virtual void recordInit() = 0;
  virtual void recordBeginScene() = 0;
  virtual void recordEndScene() = 0;
  virtual void recordFlip() = 0;
  virtual void recordReset(int32_t width, int32_t height, bool windowed) = 0;
  // Waits for render-done, hands the buffer over and sets render-go.
  virtual void submit() = 0;
  // Runs the handed-over buffer on this thread and sets render-done.
  virtual void execute() = 0;
  virtual void waitRenderDone() = 0;
  // True while a buffer is being executed (a nested reset must not wait).
  virtual bool executing() const = 0;
  virtual void backBufferSize(int32_t& width, int32_t& height) const = 0;
};

// Command ids as the command set numbers them.
enum : uint32_t {
  kQelCmdInit = 0, kQelCmdBeginScene = 1, kQelCmdEndScene = 2, kQelCmdFlip = 4, kQelCmdReset = 5,
};

// Accepts every command and discards it when executed; it keeps a log of the
// ids it saw and follows resets for the back-buffer size. Stands in until a
// graphics engine is attached, and serves tests.
class QelDiscardFrameGraphics : public QelFrameGraphics {
 public:
  struct Entry {
    uint32_t id;
    int32_t width, height;
    bool windowed;
  };
  void beginBuffer() override { mPending.clear(); ++buffers; }
  void recordInit() override { mPending.push_back({kQelCmdInit, 0, 0, true}); }
  void recordBeginScene() override { mPending.push_back({kQelCmdBeginScene, 0, 0, true}); }
  void recordEndScene() override { mPending.push_back({kQelCmdEndScene, 0, 0, true}); }
  void recordFlip() override { mPending.push_back({kQelCmdFlip, 0, 0, true}); }
  void recordReset(int32_t w, int32_t h, bool windowed) override { mPending.push_back({kQelCmdReset, w, h, windowed}); }
  void submit() override { mSubmitted = std::move(mPending); mPending.clear(); ++submits; }
  void execute() override;
  void waitRenderDone() override { ++waits; }
  bool executing() const override { return mExecuting; }
  void backBufferSize(int32_t& w, int32_t& h) const override { w = width; h = height; }

  // Executed commands are logged only when asked, so a long run stays flat.
  bool keepLog = false;
  std::vector<Entry> executed;
  int32_t width = 1024, height = 768;
  int buffers = 0, submits = 0, waits = 0;

 private:
  std::vector<Entry> mPending, mSubmitted;
  bool mExecuting = false;
};

// The graphics seam the shell uses; never null (a discarding one by default).
QelFrameGraphics& qelFrameGraphics();
void qelSetFrameGraphics(QelFrameGraphics* graphics);
