#pragma once
// The save-file tasks. A scene hangs one under the application's root task,
// where it runs every frame apart from the scene, and polls it until done;
// the file is read and written by the storage engine's threads, so no frame
// ever waits for the disk. The file "SystemData.bin" is the save-data image
// with two checksums in its head and everything after the first 16 bytes
// scrambled with two keys.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/task/QelCoroutine.h"

class cDataManager;

class cTaskBackup : public QelTask {
 public:
  using SPtr = QelTSharedPointer<cTaskBackup>;

  enum Status : uint32_t {
    kOk = 0,          // also: an auto-save with nothing modified
    kNoFile = 1,      // load: there is no save file
    kIoError = 2,     // the file could not be read or written (or is too large to be one)
    kBadChecksum = 4, // load: the stored or the plain checksum differs
    kBadHead = 5,     // load: the head is cut short or its length word exceeds 40
    kRefused = 6,     // load: the image refused the content, or there is no image
    kPending = 8,     // a save that has not finished
  };
  static constexpr const char* kFileName = "SystemData.bin";
  // No save file comes near this; a larger file is not read at all.
  static constexpr int64_t kMaxFileSize = 1 << 20;
  static constexpr uint32_t kMaxHeadLength = 40;
  // The slot word of a save of the current slot.
  static constexpr uint32_t kCurrentSlot = 0xFFFFFFFFu;

  // The task is not yet in the tree; a null data manager makes every
  // operation fail.
  explicit cTaskBackup(cDataManager* data);
  ~cTaskBackup() override;

  // The base only marks the task done.
  bool main(QEL_CO_PARAMS) override;

  bool isDone() const { return mDone; }
  // The status of a finished task; reading it ends the task, which then
  // leaves the tree on its next update. kPending while not done.
  uint32_t takeStatus();

  // The 16-bit checksum of the save file's head: the carry out of bit 15 is
  // OR-ed into bit 0, not added, so it differs from a ones'-complement sum.
  static uint16_t checksum(const uint8_t* data, size_t size);
  // The save file's stored form from the image's bytes, in place: the plain
  // checksum, both scramble passes, then the stored checksum.
  static void encodeSystemFile(uint8_t* file, uint32_t size);
  // The stored bytes of a save file into `data`, unscrambled in place: the
  // head length, the stored checksum, both unscramble passes, the plain
  // checksum, then the image's own checks. kOk, kBadHead, kBadChecksum or
  // kRefused; the image changes only with kOk.
  static uint32_t decodeSystemFile(uint8_t* file, uint32_t size, cDataManager* data);
  // Where the save file lives: the writable data folder.
  static std::string filePath();
  // A save file that failed to load is never written over: it is moved to
  // the first free name of keptFilePath(1), (2), ... (an earlier kept file is
  // never replaced), or, when it cannot be moved, every save of this image
  // is refused (status 2) for the rest of the run. False in that case; the
  // number of the kept name goes to `keptNumber` (0 when nothing was kept).
  static bool keepUnloadableFile(cDataManager& data, uint32_t* keptNumber = nullptr);
  static constexpr uint32_t kMaxKeptFiles = 100;
  static std::string keptFilePath(uint32_t number);

  // The coroutines the kinds run; each hands its status back.
  struct SaveArgs : QelCoResultArgs<uint32_t> {
    explicit SaveArgs(bool onlyIfModified) : onlyIfModified(onlyIfModified) { result = kPending; }
    bool onlyIfModified;
  };
  struct LoadArgs : QelCoResultArgs<uint32_t> {};
  bool saveSystem(QEL_CO_PARAMS);
  bool loadSystem(QEL_CO_PARAMS);

  // When set, a load fills this image instead of the linked one.
  cDataManager* mExplicitData = nullptr;

 protected:
  // Stores the status and marks the task done.
  void finish(uint32_t status);
  cDataManager* dataManager() const;

 private:
  bool mDone = false;
  uint32_t mStatus = kOk;
  QelTWeakPointer<QelObject> mData;
};

// Loads the file into the image.
class cTaskBackupSystemLoad : public cTaskBackup {
 public:
  using cTaskBackup::cTaskBackup;
  bool main(QEL_CO_PARAMS) override;
};

// Writes the image as a new file (a first run), with its checksums.
class cTaskBackupCreate : public cTaskBackup {
 public:
  cTaskBackupCreate(cDataManager* data, uint32_t slot) : cTaskBackup(data), mSlot(slot) {}
  bool main(QEL_CO_PARAMS) override;
  // Given by the creator; the file always receives the whole image.
  uint32_t mSlot;
};

// Writes the image during play, only when something was stored since the
// last save.
class cTaskBackupAutoSave : public cTaskBackup {
 public:
  cTaskBackupAutoSave(cDataManager* data, uint32_t slot) : cTaskBackup(data), mSlot(slot) {}
  bool main(QEL_CO_PARAMS) override;
  uint32_t mSlot;
};

// A save task a scene started under the application's root task. Reading the
// status ends the task; so does dropping the holder, which also covers a
// scene ended while its task still runs.
class cTaskBackupRun {
 public:
  cTaskBackupRun() = default;
  cTaskBackupRun(const cTaskBackupRun&) = delete;
  cTaskBackupRun& operator=(const cTaskBackupRun&) = delete;
  ~cTaskBackupRun() { reset(); }

  // Adds the task under the root task; an earlier task is ended.
  void start(cTaskBackup* task);
  bool done() const { return !mTask || mTask->isDone(); }
  // The finished task's status, kIoError without a task.
  uint32_t takeStatus();
  void reset();

 private:
  cTaskBackup::SPtr mTask;
};
