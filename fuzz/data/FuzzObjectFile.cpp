// Applies arbitrary bytes as an object file to a small registered class family
// from memory; one input in eight (its size a multiple of eight) also as a
// file through the reader the game's loaders step each frame, which must
// finish, loaded, for any file that holds a byte. The reader decodes on a
// thread of its own, so every input through it would slow the run tenfold.
// Another one in eight is applied from memory as text, as a loader does with
// a file it already holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <system_error>
#include <map>
#include <string>
#include <vector>

#include "engine/core/data/QelJSONDecoder.h"
#include "engine/core/data/QelPropertyBuild.h"
#include "engine/core/data/QelStringSlots.h"
#include "engine/core/task/QelQueuedWork.h"
#include "engine/platform/resource/QelObjectFileReader.h"
#include "engine/platform/resource/QelObjectSerializer.h"
#include "engine/platform/storage/QelDataFolder.h"

class FuzzLeaf : public QelObject {
  QEL_DECLARE_DTI(FuzzLeaf)
 public:
  FuzzLeaf() : mSlot(allocStringSlot()) {}
  ~FuzzLeaf() override { freeStringSlot(mSlot); }
  int8_t mS8 = 0;
  uint16_t mU16[3] = {0, 0, 0};
  int64_t mS64 = 0;
  double mD = 0;
  bool mB = false;
  QelVec3 mV;
  QelFloat4 mF4;
  QelString mQs;
  std::string mStr;
  uint32_t mSlot;
  QelTWeakPointer<FuzzLeaf> mBuddy;
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mS8", &mS8));
    list.push_back(qelProperty(this, "mU16", mU16, 3));
    list.push_back(qelProperty(this, "mS64", &mS64));
    list.push_back(qelProperty(this, "mD", &mD));
    list.push_back(qelProperty(this, "mB", &mB));
    list.push_back(qelProperty(this, "mV", &mV));
    list.push_back(qelFloat4Property(this, "mF4", &mF4));
    list.push_back(qelProperty(this, "mQs", &mQs));
    list.push_back(qelProperty(this, "mStr", &mStr));
    list.push_back(qelStringSlotProperty(this, "mSlot", &mSlot));
    list.push_back(qelObjectProperty(this, "mBuddy", &mBuddy));
  }
};

class FuzzRoot : public QelObject {
  QEL_DECLARE_DTI(FuzzRoot)
 public:
  int32_t mHp = 0;
  QelTSharedPointer<FuzzLeaf> mOne[2];
  std::vector<QelTSharedPointer<FuzzLeaf>> mVec;
  std::vector<QelTWeakPointer<FuzzLeaf>> mWeakVec;
  std::list<QelTSharedPointer<FuzzLeaf>> mList;
  std::map<int32_t, QelTSharedPointer<FuzzLeaf>> mTbl;
  std::map<std::string, QelTSharedPointer<FuzzLeaf>> mNamed;
  FuzzLeaf mParts[2];
  FuzzLeaf mPart;
  void collectProperties(std::vector<QelPropertyInfo>& list) override {
    list.push_back(qelProperty(this, "mHp", &mHp));
    list.push_back(qelObjectProperty(this, "mOne", mOne, 2));
    list.push_back(qelObjectProperty(this, "mVec", &mVec));
    list.push_back(qelObjectProperty(this, "mWeakVec", &mWeakVec));
    list.push_back(qelObjectProperty(this, "mList", &mList));
    list.push_back(qelObjectProperty(this, "mTbl", &mTbl));
    list.push_back(qelObjectProperty(this, "mNamed", &mNamed));
    list.push_back(qelEmbeddedProperty(this, "mParts", mParts, 2));
    list.push_back(qelEmbeddedProperty(this, "mPart", &mPart));
  }
};

QEL_DEFINE_DTI(FuzzLeaf, QelObject)
QEL_DEFINE_DTI(FuzzRoot, QelObject)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  QelJSONValue::SPtr tree;
  const bool decodedOnce = QelJSONDecoder::decode(text.c_str(), tree);
  QelTSharedPointer<FuzzRoot> root(new FuzzRoot());
  QelObjectSerializer serializer(size % 2 == 0 ? 0 : 1);
  serializer.readObjects(root.get(), tree.get());
  // One input in eight goes through the text path a loader takes for a file
  // already in memory: decoded and applied to a fresh object at once.
  if (size % 8 == 4) {
    QelTSharedPointer<FuzzRoot> fromText(new FuzzRoot());
    const bool decoded = QelObjectFileReader::applyText(fromText.get(), text.c_str(), "fuzz");
    if (decoded != decodedOnce) std::abort();
  }
  if (size % 8 != 0) return 0;

  // The same bytes as a file, by its own path, for the whole run.
  static const std::string* path = [] {
    std::error_code ec;
    auto* p = new std::string(
        (std::filesystem::temp_directory_path(ec) / ("qel_fuzz_object_file." + std::to_string(::getpid()))).string());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove(*path, ignored);
    });
    return p;
  }();
  {
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) std::abort();
  }
  QelTSharedPointer<FuzzRoot> read(new FuzzRoot());
  QelObjectFileReader reader(read.get(), *path, kQelPathAbsolute);
  for (int frames = 0; !reader.step(); ++frames) {
    if (frames > 1000) std::abort();
    qelWaitQueuedWork();
  }
  if ((reader.status() == QelObjectFileReader::kLoaded) != (size != 0)) std::abort();
  return 0;
}
