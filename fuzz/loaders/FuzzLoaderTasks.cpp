// A file of the data folder through the loader task that reads it in the
// game: the storage engine's read (unscrambling and inflating as the file's
// kind asks), then the loader's check and build or its refusal. Packages,
// scroll layers, effect data and bitmap fonts come through their engine
// loaders, text tables and stage maps through the game's, the sound bank
// through the sound engine's own read. A loader that
// reports its file loaded has built its resource; one that refuses it
// leaves the resource empty; and on the decoded bytes its verdict is the
// builder's own.
//
// The first byte picks the loader (bits 0-2) and the form of the rest:
// bit 3 clear, the decoded file, which is stored here as the tools store its
// kind; set, the bytes as they lie on disk. Loader 7 is the set layers'
// loader, which starts the package loader (bit 4 clear) or the effect
// data's (set) for a name of a kind's resource list.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/task/QelQueuedWork.h"
#include "engine/core/task/QelTask.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/font/QelResBMPFont.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/objseq/QelSetLayerLoaders.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "engine/platform/storage/QelStorageEngine.h"
#include "game/events/cTextRes.h"
#include "game/events/cTextResUpdater.h"
#include "game/scenes/cResUpdaterLoadMap.h"
#include "tools/datafile/QelDataTool.h"

namespace {
namespace fs = std::filesystem;

void check(bool ok) {
  if (!ok) std::abort();
}

enum Loader { kPackage, kScroll, kEffect, kFont, kText, kMap, kBank, kSetLayer, kLoaderCount };

struct Kind {
  const char* name;
  const char* kind;
};
constexpr Kind kFiles[kLoaderCount] = {
    {"fuzz.osb", "osb"},           {"fuzz.scb", "scb"},   {"fx/fuzz.ssbpi", "ssbpi"},
    {"BMPFont12.bfb", "bfb"},      {"fuzz.tb2", "text"},  {"Map/fuzz.mapb", "plain"},
    {"Sounds/TRV2.bisar", "bank"}, {"fuzz.osb", "osb"},
};

// The sound engine, mixing on demand; another target of the process may
// have made it already.
QelSSoundEng* soundEngine() {
  if (QelSSoundEng* e = QelSSoundEng::getInstance()) return e;
  QelSSoundEng::QelOptions o;
  o.pullMode = true;
  o.startSequencer = false;
  return QelSSoundEng::create(o);
}

// The engines a loader needs and a data root of their own, for the whole run.
struct Engines {
  Engines() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "qel_fuzz_loaders.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    // The folder goes with the process.
    static std::string folder = dir;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    });
    QelSResPool::create();
    QelSGraEng::create();
    QelDataFolder::setDataRoot(setFolderFromSystemPath(dir));
    QelSStorageEng::create();
    root = new QelTask;
    QelResUpdater::setRootTask(root.get());
  }
  // Runs the loaders under the root until `done`, as frames do.
  template <class F>
  void run(F done) {
    for (int frames = 0; !done() && frames < 100; ++frames) {
      QelTaskNode::updateTree(root.get());
      qelWaitQueuedWork();
      // What ended during a frame is seen from the next one on, in the
      // frame-exact mode a target run earlier in the process may have left.
      qelQueuedWorkNextEpoch();
    }
    check(done());
  }
  std::string dir;
  QelTask::SPtr root;
};

QelSharedBuffer::SPtr bufferOf(const uint8_t* data, size_t size) {
  QelSharedBuffer::SPtr b(new QelSharedBuffer(static_cast<int32_t>(size)));
  if (size != 0) std::memcpy(b->data(), data, size);
  return b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static Engines* engines = new Engines;
  const Loader loader = static_cast<Loader>((data[0] & 7) % kLoaderCount);
  const bool stored = data[0] & 8;
  const uint8_t* file = data + 1;
  const size_t length = size - 1;

  const bool setEffect = loader == kSetLayer && (data[0] & 16) != 0;
  const Kind& k = kFiles[setEffect ? kEffect : loader];
  const qeldatatool::Kind* kind = qeldatatool::findKind(k.kind);
  check(kind != nullptr);
  const QelDataPathContext ctx = qeldatatool::folderContext(engines->dir);
  const qeldatatool::Bytes bytes(file, file + length);
  std::string error;
  if (stored) {
    check(qeldatatool::writeFile(qelResolveDataPath(ctx, k.name, kind->mode), bytes, &error));
  } else {
    check(qeldatatool::writeDataFile(ctx, k.name, kind->mode, bytes, kind->flags, kind->key, &error));
  }
  // The builder's verdict on the decoded bytes, where the loader is one.
  std::string reason;
  bool builds = false;
  const QelSharedBuffer::SPtr decoded = bufferOf(file, length);
  switch (loader) {
    case kPackage: {
      QelResUpdaterLoadOSB::SPtr task(new QelResUpdaterLoadOSB(k.name, QelResUpdaterLoadOSB::Mode::kSynchronous));
      const QelResObjSeq::SPtr res = task->resource();
      check(res && res->isReady());
      check((task->status() == QelResUpdater::kStatusLoaded) == static_cast<bool>(res->objectData()));
      if (!stored) {
        QelResObjSeq other("other.osb");
        builds = qelBuildObjSeq(other, *decoded, reason);
        check(builds == (task->status() == QelResUpdater::kStatusLoaded));
      }
      break;
    }
    case kScroll: {
      QelResUpdaterLoadSCB::SPtr task(new QelResUpdaterLoadSCB(k.name));
      engines->run([&] { return !task->resource() || task->resource()->isReady(); });
      const bool loaded = task->status() == QelResUpdater::kStatusLoaded;
      check(loaded == (task->resource() && task->resource()->data()));
      if (!stored) {
        QelResScroll other("other.scb");
        check(qelBuildScroll(other, *decoded, reason) == loaded);
      }
      break;
    }
    case kEffect: {
      QelResUpdaterLoadSSBPI::SPtr task(new QelResUpdaterLoadSSBPI(k.name));
      const QelResSSBPI::SPtr res = task->resource();
      engines->run([&] { return res->isReady(); });
      const bool loaded = task->status() == QelResUpdater::kStatusLoaded;
      check(loaded == static_cast<bool>(res->effectData()));
      if (!stored) {
        QelResSSBPI other("fx/other.ssbpi");
        check(qelBuildEffectData(other, k.name, *decoded, reason) == loaded);
      }
      break;
    }
    case kFont: {
      QelResUpdaterLoadBFB::SPtr task(new QelResUpdaterLoadBFB());
      const QelResBMPFont::SPtr res = task->resource();
      engines->run([&] { return res->isReady(); });
      const bool loaded = task->status() == QelResUpdater::kStatusLoaded;
      check(loaded == static_cast<bool>(res->header()));
      if (!stored) {
        QelResBMPFont other("other.bfb");
        check(qelBuildBMPFont(other, *decoded, reason) == loaded);
      }
      break;
    }
    case kText: {
      QelTSharedPointer<cTextResUpdater> task(new cTextResUpdater(k.name, cTextResUpdater::kWaited));
      cTextRes* table = task->table();
      check(table != nullptr);
      if (!stored) {
        cTextRes other;
        QelSharedBuffer::SPtr image = decoded;
        check(other.setImage(image, &reason) == (task->status() == QelResUpdater::kStatusLoaded));
      }
      break;
    }
    case kMap: {
      QelTSharedPointer<cResUpdaterLoadMap> task(new cResUpdaterLoadMap(k.name, cResUpdaterLoadMap::kWaited));
      // A map the layout refuses is still there, empty: the stage goes on.
      check(static_cast<bool>(task->result()));
      break;
    }
    case kBank: {
      // The engine reads the bank file itself: no bank function.
      QelSSoundEng* sound = soundEngine();
      sound->setBankFunc(nullptr);
      sound->loadBank();
      if (!stored && length != 0) {
        const std::string read = sound->bankFailure().describe();
        sound->loadBankData(file, length);
        check(sound->bankFailure().describe() == read);
      }
      break;
    }
    case kSetLayer: {
      const QelRes::SPtr res = qelLoadForSetLayer(
          k.name, setEffect ? QelSetLayer::ResourceKind::kSpriteKit : QelSetLayer::ResourceKind::kObjectSequence);
      check(res != nullptr);
      engines->run([&] { return res->isReady(); });
      if (setEffect) {
        auto* effect = dynamic_cast<QelResSSBPI*>(res.get());
        check(effect != nullptr);
        if (!stored) {
          QelResSSBPI other("fx/other.ssbpi");
          check(qelBuildEffectData(other, k.name, *decoded, reason) == static_cast<bool>(effect->effectData()));
        }
      } else {
        auto* package = dynamic_cast<QelResObjSeq*>(res.get());
        check(package != nullptr);
        if (!stored) {
          QelResObjSeq other("other.osb");
          check(qelBuildObjSeq(other, *decoded, reason) == static_cast<bool>(package->objectData()));
        }
      }
      break;
    }
    case kLoaderCount:
      break;
  }
  return 0;
}
