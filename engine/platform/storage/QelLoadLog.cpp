/*
 * Puts storage failures into words and prints them to standard error, one line per failure.
 * qelLogReadFailure drops reads that need no line, gets the reason from qelReadFailureText and
 * hands both name and reason to qelLogLoadFailure, which adds the resolved path.
 */
#include "engine/platform/storage/QelLoadLog.h"

#include <cstdio>

#include "engine/platform/storage/QelDataFolder.h"

namespace {
const char* inflateText(QelInflateError e) {
  switch (e) {
    // Reached when the reader reports an inflate failure but keeps no closer cause.
    case QelInflateError::kNone: return "compressed data is damaged";
    case QelInflateError::kTooShort: return "compressed data is shorter than its size field";
    case QelInflateError::kTooLarge: return "compressed data announces more than it could hold";
    case QelInflateError::kBadStream: return "compressed data is not a valid stream";
    case QelInflateError::kSizeMismatch: return "compressed data does not inflate to its announced size";
  }
  // Covers a value outside the listed ones, so the caller never gets a null text.
  return "compressed data is damaged";
}
}  // namespace

std::string qelReadFailureText(const QelSStorageEng::QelReader& reader) {
  switch (reader.error()) {
    case QelStorageError::kNone: return "could not be read";
    case QelStorageError::kNotFound: return "the file is missing or cannot be opened";
    case QelStorageError::kTooLarge: return "the file is too large";
    case QelStorageError::kReadError: return "the file ended early or could not be read";
    case QelStorageError::kInflate: return inflateText(reader.inflateError());
    case QelStorageError::kWriteError: return "the file could not be written";
    case QelStorageError::kAborted: return "the read was cut short";
  }
  return "could not be read";
}

void qelLogLoadFailure(const std::string& logicalName, int pathMode, const std::string& reason) {
  // Resolved again with the engine's own context; an empty result prints as "no such path".
  const std::string file = qelResolveDataPath(logicalName, pathMode);
  std::fprintf(stderr, "Cannot load %s (%s): %s\n", logicalName.c_str(), file.empty() ? "no such path" : file.c_str(),
               reason.c_str());
}

void qelLogReadFailure(const QelSStorageEng::QelReader& reader) {
  // A reader with an empty path has no file to name, so it is skipped like an aborted read.
  if (reader.error() == QelStorageError::kAborted || reader.path().empty()) return;
  qelLogLoadFailure(reader.path(), reader.mode(), qelReadFailureText(reader));
}
