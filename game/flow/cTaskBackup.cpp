#include "game/flow/cTaskBackup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/task/QelCoroutine.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelFile.h"
#include "engine/platform/storage/QelScramble.h"
#include "engine/platform/storage/QelScrambleKeys.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cSaveBytes.h"

namespace {
using cSaveBytes::get32;
using cSaveBytes::put32;

// What lies at the save path before a read.
enum class FileCheck { kReadable, kMissing, kUnusable };
FileCheck checkFile(const std::string& path) {
  if (path.empty()) return FileCheck::kMissing;
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (st.type() == std::filesystem::file_type::not_found) return FileCheck::kMissing;
  // Anything that is there but cannot be looked at, or is no regular file,
  // is not "no file": the boot would write defaults over it.
  if (ec || st.type() != std::filesystem::file_type::regular) return FileCheck::kUnusable;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > static_cast<std::uintmax_t>(cTaskBackup::kMaxFileSize)) return FileCheck::kUnusable;
  return FileCheck::kReadable;
}
}  // namespace

cTaskBackup::cTaskBackup(cDataManager* data) : mData(data) {}

cTaskBackup::~cTaskBackup() = default;

uint16_t cTaskBackup::checksum(const uint8_t* data, size_t size) {
  uint32_t s = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint32_t t = s + data[i];
    s = (t | (t >> 16)) & 0xFFFFu;
  }
  return static_cast<uint16_t>(s);
}

std::string cTaskBackup::filePath() { return qelResolveDataPath(kFileName, kQelPathWritable); }

std::string cTaskBackup::keptFilePath(uint32_t number) {
  const std::string path = filePath();
  if (path.empty()) return path;
  const size_t dot = path.rfind('.');
  return path.substr(0, dot) + ".kept" + std::to_string(number) + path.substr(dot);
}

bool cTaskBackup::keepUnloadableFile(cDataManager& data, uint32_t* keptNumber) {
  const std::string path = filePath();
  if (keptNumber) *keptNumber = 0;
  // A hard link never replaces an existing name, so an earlier kept file
  // survives; only once the content has a second name is the first dropped.
  for (uint32_t n = 1; !path.empty() && n <= kMaxKeptFiles; ++n) {
    const std::string kept = keptFilePath(n);
    if (::link(path.c_str(), kept.c_str()) == 0) {
      ::unlink(path.c_str());
      std::fprintf(stderr, "Save file: \"%s\" could not be loaded and was kept as \"%s\"\n", path.c_str(),
                   kept.c_str());
      if (keptNumber) *keptNumber = n;
      return true;
    }
    if (errno == ENOENT) return true;  // nothing left to keep
    if (errno != EEXIST) break;
  }
  data.mFileProtected = 1;
  std::fprintf(stderr, "Save file: \"%s\" could not be loaded or moved aside; nothing will be saved over it\n",
               path.c_str());
  return false;
}

cDataManager* cTaskBackup::dataManager() const { return static_cast<cDataManager*>(mData.get()); }

void cTaskBackup::finish(uint32_t status) {
  mStatus = status;
  mDone = true;
}

uint32_t cTaskBackup::takeStatus() {
  if (!mDone) return kPending;
  setKill(true);
  return mStatus;
}

bool cTaskBackup::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  finish(kOk);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cTaskBackupSystemLoad::main(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t status = kOk;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_RESULT(loadSystem, LoadArgs, L.status);
  finish(L.status);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cTaskBackupCreate::main(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t status = kPending;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_RESULT(saveSystem, SaveArgs, L.status, false);
  finish(L.status);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cTaskBackupAutoSave::main(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t status = kPending;);
  QEL_CO_BEGIN();
  QEL_CO_CALL_RESULT(saveSystem, SaveArgs, L.status, true);
  finish(L.status);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// The image is never scrambled: a private copy is, and only the copy goes to
// the writer, so the game may go on changing the image meanwhile. The
// modified flag drops when the copy is taken, so a change made during the
// write is saved next time, and comes back when the write fails. The writer
// replaces the file as a whole or not at all.
bool cTaskBackup::saveSystem(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelSStorageEng::QelWriter::SPtr writer;);
  QEL_CO_BEGIN_ARGS(SaveArgs);
  {
    cDataManager* data = dataManager();
    QelSStorageEng* storage = QelSStorageEng::getInstance();
    if (!data || !data->image() || !storage || data->mFileProtected) QEL_CO_RETURN_RESULT(kIoError);
    if (A.onlyIfModified && !data->mModified) QEL_CO_RETURN_RESULT(kOk);
    const uint32_t size = data->imageSize();
    QelSharedBuffer::SPtr copy(new QelSharedBuffer(static_cast<int32_t>(size)));
    uint8_t* file = copy->data();
    std::memcpy(file, data->image(), size);
    data->mModified = 0;
    encodeSystemFile(file, size);
    L.writer = storage->requestWrite(kQelPathWritable, kFileName, file, size);
  }
  while (!L.writer->isFinished()) QEL_CO_YIELD();
  if (L.writer->isFailed()) {
    if (cDataManager* data = dataManager()) data->mModified = 1;
    const std::string& path = L.writer->path();
    std::fprintf(stderr, "Save file: \"%s\" could not be written: %s\n", path.empty() ? kFileName : path.c_str(),
                 L.writer->failureText().c_str());
    QEL_CO_RETURN_RESULT(kIoError);
  }
  QEL_CO_RETURN_RESULT(kOk);
  QEL_CO_END();
}

// Every failure leaves the image as it was. Only a file that is not there
// counts as missing: the boot writes a new file for that status alone.
bool cTaskBackup::loadSystem(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelSStorageEng::QelReader::SPtr reader;);
  QEL_CO_BEGIN_ARGS(LoadArgs);
  {
    QelSStorageEng* storage = QelSStorageEng::getInstance();
    const std::string path = filePath();
    // Saves of runs that were killed while writing leave their temporaries.
    QelFile::removeStaleTemporaries(path);
    const FileCheck check = checkFile(path);
    if (check == FileCheck::kMissing) QEL_CO_RETURN_RESULT(kNoFile);
    if (check == FileCheck::kUnusable) QEL_CO_RETURN_RESULT(kIoError);
    QelTSharedPointer<QelFile> file(new QelFile(path, kQelPathAbsolute, QelFile::kOpenRead));
    if (!file->stream() || !storage) QEL_CO_RETURN_RESULT(kIoError);
    L.reader = storage->requestRead(file, kQelReadPlain, nullptr);
  }
  while (!L.reader->isFinished()) QEL_CO_YIELD();
  {
    const QelSharedBuffer::SPtr& buffer = L.reader->data();
    if (L.reader->isFailed() || !buffer || buffer->size() > kMaxFileSize) QEL_CO_RETURN_RESULT(kIoError);
    cDataManager* data = mExplicitData ? mExplicitData : dataManager();
    const uint32_t status = decodeSystemFile(buffer->data(), static_cast<uint32_t>(buffer->size()), data);
    if (status != kOk) QEL_CO_RETURN_RESULT(status);
    L.reader->releaseData();
  }
  QEL_CO_RETURN_RESULT(kOk);
  QEL_CO_END();
}

void cTaskBackup::encodeSystemFile(uint8_t* file, uint32_t size) {
  if (size < cDataManager::kFileHeadSize) return;
  uint8_t* payload = file + cDataManager::kFileHeadSize;
  const uint32_t n = size - cDataManager::kFileHeadSize;
  put32(file + cDataManager::kHeadPlainSum, checksum(payload, n));
  scrambleData(kQelKeySaveA, payload, n);
  scrambleData(kQelKeySaveB, payload, n);
  put32(file + cDataManager::kHeadStoredSum, checksum(payload, n));
}

uint32_t cTaskBackup::decodeSystemFile(uint8_t* file, uint32_t size, cDataManager* data) {
  if (size < cDataManager::kFileHeadSize || get32(file + cDataManager::kHeadLength) > kMaxHeadLength) return kBadHead;
  uint8_t* payload = file + cDataManager::kFileHeadSize;
  const uint32_t n = size - cDataManager::kFileHeadSize;
  if (checksum(payload, n) != get32(file + cDataManager::kHeadStoredSum)) return kBadChecksum;
  unscrambleData(kQelKeySaveB, payload, n);
  unscrambleData(kQelKeySaveA, payload, n);
  if (checksum(payload, n) != get32(file + cDataManager::kHeadPlainSum)) return kBadChecksum;
  // The magic is not examined: the checksums vouch for the content.
  if (!data || !data->load(file, size)) return kRefused;
  return kOk;
}

void cTaskBackupRun::start(cTaskBackup* task) {
  reset();
  mTask = task;
  if (!mTask) return;
  if (QelSApplication* app = QelSApplication::getInstance()) app->rootTask()->addChild(mTask.get());
}

uint32_t cTaskBackupRun::takeStatus() {
  if (!mTask) return cTaskBackup::kIoError;
  const uint32_t status = mTask->takeStatus();
  if (status != cTaskBackup::kPending) mTask.reset();
  return status;
}

void cTaskBackupRun::reset() {
  if (mTask) mTask->setKill(true);
  mTask.reset();
}
