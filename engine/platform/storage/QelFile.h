#pragma once
// The engine's open-file object: one per access, held through shared handles
// by whichever thread reads or writes it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/object/QelSharedInstance.h"

class QelFile : public QelTSharedInstanceAtomic<QelFile> {
 public:
  enum : int { kOpenRead = 0, kOpenWrite = 1 };

  // Resolves `name` in path `mode` (see QelDataFolder.h) and opens it: kind 0
  // reads, kind 1 writes, any other kind only resolves. The object exists even
  // when the open failed; test stream() before use.
  QelFile(const std::string& name, int mode, int openKind);
  // Wraps an already open stream (memory files in tests and fuzzing).
  explicit QelFile(FILE* stream);
  ~QelFile() override;
  QelFile(const QelFile&) = delete;
  QelFile& operator=(const QelFile&) = delete;

  FILE* stream() const { return mStream; }
  const std::string& path() const { return mPath; }
  // Byte size of the open stream, 0 when there is none.
  int64_t getSize();
  // Closes the stream. A write that was not committed is thrown away.
  void close();

  // A write goes to a temporary file beside the target; commitWrite flushes
  // it to disk and renames it over the target, so the target only ever holds
  // the old or the whole new content. False (and no change) on any failure.
  bool commitWrite();
  // The system's error number of the last open or commit that failed, 0
  // while none did.
  int lastError() const { return mError; }

  // Removes what writes of the file at `path` left behind when their process
  // died: names "<file>.tmp<pid>-<n>" in its own folder whose process no
  // longer runs. A temporary of a live process (one still writing) stays, and
  // so does every other name.
  static void removeStaleTemporaries(const std::string& path);

 private:
  // Resolves `name` in `mode` into the real path and opens it as `openKind`
  // asks; a failed open leaves the stream null.
  void resolvePath(const std::string& name, int mode, int openKind);

  FILE* mStream = nullptr;
  std::string mPath;
  std::string mTempPath;  // set while a write is pending: "<path>.tmp<pid>-<n>"
  int mError = 0;
};
