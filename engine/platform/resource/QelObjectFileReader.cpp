/*
 * Loads a JSON file and applies its tree to a target object in steps. The first step() reads the
 * whole file and starts the decoder, later calls return false until it has finished, and the call
 * that finds it finished applies the result. applyText() does the same for text in memory within
 * one call.
 */
#include "engine/platform/resource/QelObjectFileReader.h"

#include <cstdio>
#include <vector>

#include "engine/platform/resource/QelObjectSerializer.h"
#include "engine/platform/storage/QelFile.h"

namespace {
void applyTree(QelObjectBase* target, QelJSONValue* root, const QelString& name) {
  // Without a tree the target stays untouched.
  if (root == nullptr) return;
  root->setName(name);
  QelObjectSerializer::SPtr serializer(new QelObjectSerializer(0));
  serializer->readObjects(target, root);
}
}  // namespace

QelObjectFileReader::QelObjectFileReader(QelObjectBase* target, const std::string& name, int pathMode)
    : mTarget(target), mName(name), mPathMode(pathMode) {}

bool QelObjectFileReader::step() {
  if (mDone) return true;
  if (!mStarted) {
    mStarted = true;
    QelTSharedPointer<QelFile> file(new QelFile(mName.toStdString(), mPathMode, QelFile::kOpenRead));
    const int64_t size = file->getSize();
    // An empty file counts as unreadable too.
    if (file->stream() == nullptr || size <= 0) {
      mStatus = kUnreadable;
      mDone = true;
      return true;
    }
    // Four zero bytes after the text terminate it.
    std::vector<char> buffer(static_cast<size_t>(size) + 4, '\0');
    const size_t got = std::fread(buffer.data(), 1, static_cast<size_t>(size), file->stream());
    file->close();
    if (got != static_cast<size_t>(size)) {
      mStatus = kUnreadable;
      mDone = true;
      return true;
    }
    mDecoder = new QelJSONDecoder();
    mDecoder->startDecode(QelString(buffer.data()));
  }
  // The first call also gets here, so a decoder that is already finished completes in that same
  // step.
  if (!mDecoder->isFinished()) return false;
  QelJSONValue::SPtr root = mDecoder->result();
  mDecoder.reset();
  applyTree(mTarget, root.get(), mName);
  mDone = true;
  return true;
}

bool QelObjectFileReader::applyText(QelObjectBase* target, const char* text, const char* name) {
  QelJSONValue::SPtr root;
  const bool ok = QelJSONDecoder::decode(text, root);
  // The tree alone decides whether something is applied; ok only informs the caller.
  applyTree(target, root.get(), QelString(name));
  return ok;
}
